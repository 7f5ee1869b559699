// Helpers shared by the stand-alone monsters of the levels: their hearts, random directions,
// pushes away from the hero and the markers a dying monster leaves.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

class MonsterLife;
namespace engine {
class Rigidbody2D;
class World;
}  // namespace engine

namespace world {

// The unit vector of (x, y), each a random float in [-1, 1], x drawn first.
engine::Vec2 RandomDirection();

// The unit vector from `from` to `to` in the plane (zero when they coincide).
engine::Vec2 Toward(const engine::GameObject& from, const engine::GameObject& to);

// The heart object's MonsterLife (an error when the heart or its component is missing).
MonsterLife& Heart(const engine::ObjectHandle& heart);
// Shows or hides the heart object; a missing heart is ignored (a dying monster may outlive it).
void ShowHeart(const engine::ObjectHandle& heart, bool on);
// The heart was hit since the last poll: clears the flag and says so.
bool TakeHeartHit(const engine::ObjectHandle& heart);

// A heart hit polled by a monster that counts its own points: each hit costs one; the hit that
// leaves none is fatal, the others make it recoil.
enum class HeartHit { None, Recoil, Fatal };
HeartHit CountHeartHit(const engine::ObjectHandle& heart, int& hp);

// Switches off the object's ChangeOrderOnly, so it keeps the sorting order it is given.
void StopSorting(engine::GameObject& object);
// Marks the object's State as dead.
void MarkDead(engine::GameObject& object);

// The recoil and death push of the stand-alone monsters, in real time: a continuous force, 0.1 s,
// the body stopped, then 2 s of rest.
engine::Seq Shove(engine::Handle<engine::Rigidbody2D> body, engine::Vec2 force);
// A dead monster's body lies flat: sorting order 2, no more sorting against the hero.
void LieDead(engine::GameObject& object);

// True when p lies on a floor cell of the scene: on a filled cell of one of its tile maps and on
// no solid cell of a tile map that has walls (a TilemapCollider2D). A scene without tile maps has
// no room to leave: every point is inside.
bool InsideRoom(const engine::World& world, engine::Vec2 p);

// A copy of the template at p (z = 0, no rotation).
engine::GameObject& Spawn(const engine::ObjectHandle& templ, engine::Vec2 p);

}  // namespace world
