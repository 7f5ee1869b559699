// Component types and statics of the boss fights.
#pragma once

#include "platform/registry.h"

void RegisterBossComponents(engine::ComponentRegistry& reg);
void RegisterBossStatics();
