/*
 * Entry points that register the dialogue components and static resets.
 */
#pragma once

#include "platform/registry.h"

void RegisterDialogueComponents(engine::ComponentRegistry& registry);
void RegisterDialogueStatics();
