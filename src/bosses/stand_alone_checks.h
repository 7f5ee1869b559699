// Level-data checks of the PenekKing and Beatrix for the asset validator.
#pragma once

#include <string>
#include <vector>

#include "bosses/boss_checks.h"

// Problems of the stand-alone bosses among the world's objects, one line each.
void CheckStandAloneBosses(const engine::World& world, const BossDataLimits& limits,
                           std::vector<std::string>& out);
