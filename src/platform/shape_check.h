// The limits Box2D asserts on, checked before a shape reaches it (a level's collider too thin
// or too small would abort the game inside Box2D otherwise).
#pragma once

#include <string>

#include "platform/math.h"

namespace engine {

// Empty when Box2D takes the convex polygon; else why not. Box2D welds corners closer than half
// its linear slop (5 mm) and needs a hull of 3 to 8 corners with edges and an area above its
// epsilon.
std::string PolygonProblem(const Vec2* points, int count);
// Empty when the circle's centre is finite and its radius finite and above 0.
std::string CircleProblem(Vec2 center, float radius);

}  // namespace engine
