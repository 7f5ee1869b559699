// The ring spawn shared by the Procurator and Weiss: a random point in one of the four
// diagonal squares around the hero, `inner` to 1.5 away on each axis.
#pragma once

#include "platform/math.h"

// Draws, in this order: the x sign (U(0, 1), +1 below 0.5, else -1), the x offset
// (U(inner, 1.5)), the y sign, the y offset.
engine::Vec2 RingSpawn(engine::Vec2 hero, float inner);
