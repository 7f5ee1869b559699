// Component types of the game state: progress holder, settings, audio service, event gates.
#pragma once

#include "platform/registry.h"

void RegisterStateComponents(engine::ComponentRegistry& reg);
