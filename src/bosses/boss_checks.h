// What level data must give the framework bosses and the rush controllers, for the asset
// validator: the heart, the rush start zone and controller with a loadout that can win, music
// indices inside the bank, event numbers of the event table and complete arena lists.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/world.h"

// What the checks compare the level data with.
struct BossDataLimits {
    int musicTracks = 0;
    int sounds = 0;
    // The numbers of the event table; empty: only the range is checked.
    std::set<int> events;
    // The scene stands in the title's boss-rush table: its bosses must know it.
    bool rushScene = false;
};

// Problems of the bosses and rush controllers among the world's objects (a scene just built
// for checking), one line each naming the object and the field.
std::vector<std::string> CheckBossData(const engine::World& world, const BossDataLimits& limits);
