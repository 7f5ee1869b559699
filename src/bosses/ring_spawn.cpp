/*
 * Places a spawn point beside the hero on both axes: hero.x 10, a sign draw of 0.7 and distance
 * 1.2 give 8.8.
 */
#include "bosses/ring_spawn.h"

#include <cmath>

#include "platform/random.h"

namespace {

constexpr float kOuter = 1.5f;

float Offset(float inner) {
    float sign = engine::Random::U(0, 1) < 0.5f ? 1.f : -1.f;
    return sign * std::abs(engine::Random::U(inner, kOuter));
}

}  // namespace

engine::Vec2 RingSpawn(engine::Vec2 hero, float inner) {
    float x = hero.x + Offset(inner);
    float y = hero.y + Offset(inner);
    return engine::Vec2{x, y};
}
