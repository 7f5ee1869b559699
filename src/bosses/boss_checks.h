// What level data must give the framework bosses and the rush controllers, for the asset
// validator: the heart, the rush start zone and controller with a loadout that can win, music
// indices inside the bank, valid event numbers and complete arena lists.
#pragma once

#include <string>
#include <vector>

#include "platform/world.h"

// Problems of the bosses and rush controllers among the world's objects (a scene just built
// for checking), one line each naming the object and the field.
std::vector<std::string> CheckBossData(const engine::World& world, int musicTracks);
