/*
 * Keeps a monster's hit points apart from its heart: MonsterLife raises Damaged, the monster polls
 * it through CountHeartHit, and the result tells it to recoil or die. Shove supplies the timed
 * push, while MarkDead and LieDead leave the dead flag and the final drawing order behind.
 */
#include "world/monster_common.h"

#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "world/monster_life.h"
#include "world/scene_utilities.h"

namespace world {

namespace {
constexpr int kDeadOrder = 2;
}  // namespace

// The draw covers a square, so after normalizing, diagonal directions turn up more often than
// those along the axes.
engine::Vec2 RandomDirection() {
    float x = engine::Random::U(-1, 1);
    float y = engine::Random::U(-1, 1);
    return engine::Vec2{x, y}.Normalized();
}

engine::Vec2 Toward(const engine::GameObject& from, const engine::GameObject& to) {
    return (to.Position().XY() - from.Position().XY()).Normalized();
}

MonsterLife& Heart(const engine::ObjectHandle& heart) {
    return heart.Get().RequireComponent<MonsterLife>();
}

void ShowHeart(const engine::ObjectHandle& heart, bool on) {
    if (auto* h = heart.TryGet()) h->SetActive(on);
}

bool TakeHeartHit(const engine::ObjectHandle& heart) {
    auto* h = heart.TryGet();
    if (!h) return false;
    auto& life = h->RequireComponent<MonsterLife>();
    if (!life.Damaged) return false;
    // Damaged is a flag, not a count, so two hits between polls cost one point.
    life.Damaged = false;
    return true;
}

HeartHit CountHeartHit(const engine::ObjectHandle& heart, int& hp) {
    if (!TakeHeartHit(heart)) return HeartHit::None;
    hp -= 1;
    return hp > 0 ? HeartHit::Recoil : HeartHit::Fatal;
}

void StopSorting(engine::GameObject& object) {
    if (auto* c = object.GetComponent<ChangeOrderOnly>()) c->SetEnabled(false);
}

void MarkDead(engine::GameObject& object) {
    object.RequireComponent<State>().dead = true;
}

// The handle is taken by value because the coroutine uses it again after its first wait.
engine::Seq Shove(engine::Handle<engine::Rigidbody2D> body, engine::Vec2 force) {
    body->AddForce(force);
    co_await engine::WaitForRealSeconds{0.1f};
    body->SetVelocity({0, 0});
    co_await engine::WaitForRealSeconds{2};
}

void LieDead(engine::GameObject& object) {
    object.RequireComponent<engine::SpriteRenderer>().sortingOrder = kDeadOrder;
    // Left running, ChangeOrderOnly would overwrite this order in its next Update.
    StopSorting(object);
}

engine::GameObject& Spawn(const engine::ObjectHandle& templ, engine::Vec2 p) {
    return engine::World::Get().Instantiate(templ.Get(), engine::Vec3{p, 0});
}

}  // namespace world
