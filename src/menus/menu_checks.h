// Checks of the menus' level data for the asset validator: what the title menu, the pause menu
// and the gamepad navigation index or expect to find.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

// One line per problem found on the menu components of the world's objects. `scenes` is the
// scene list, for the boss-rush table.
std::vector<std::string> CheckMenuData(const engine::World& world, const std::set<int>& scenes);
