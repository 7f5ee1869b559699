// Registration of the level objects: puzzles, interactables, hazards and their monsters.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

void RegisterLevelObjectComponents(engine::ComponentRegistry& reg);
void RegisterLevelObjectStatics();

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Problems in the level objects of the trees under `roots` (a scene's objects or a template):
// references the components need, event numbers (which must be listed in `listedEvents`),
// spell types, template counts and the tile map a RLEnemy turns at. One line per problem,
// naming the object.
std::vector<std::string> CheckLevelObjects(const std::vector<engine::GameObject*>& roots,
                                           const std::vector<int>& listedEvents);
