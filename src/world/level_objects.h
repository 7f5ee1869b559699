// Registration of the level objects: puzzles, interactables, hazards and their monsters.
#pragma once

#include "platform/registry.h"

void RegisterLevelObjectComponents(engine::ComponentRegistry& reg);
void RegisterLevelObjectStatics();
