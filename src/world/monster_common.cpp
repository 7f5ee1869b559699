/*
 * Gives monster code its shared steps for aiming, placing, pushing, taking hits and dying. A hit
 * travels from MonsterLife::Damaged through TakeHeartHit, which uses the flag up, to
 * CountHeartHit, which takes a point from the hp its caller owns. The helpers keep no state
 * between calls; what they change lives in the objects and handles passed in.
 */
#include "world/monster_common.h"

#include <cmath>

#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/tilemap.h"
#include "platform/world.h"
#include "world/monster_life.h"
#include "world/scene_utilities.h"

namespace world {

namespace {
constexpr int kDeadOrder = 2;
}  // namespace

engine::Vec2 RandomDirection() {
    float x = engine::Random::U(-1, 1);
    float y = engine::Random::U(-1, 1);
    return engine::Vec2{x, y}.Normalized();
}

bool InsideRoom(const engine::World& world, engine::Vec2 p) {
    const auto maps = world.FindObjectsOfType<engine::Tilemap>();
    if (maps.empty()) return true;
    bool onFloor = false;
    for (const engine::Tilemap* map : maps) {
        const engine::Vec2 size = map->CellSize();
        if (size.x <= 0 || size.y <= 0) continue;
        const engine::Vec2 corner = map->Object().Position().XY() + map->Origin();
        // Floor, not a plain cast, keeps points left of or below the map out: with corner 0 and
        // cell size 1, p.x = -0.5 gives cell -1, while a cast would give 0.
        const int cx = static_cast<int>(std::floor((p.x - corner.x) / size.x));
        const int cy = static_cast<int>(std::floor((p.y - corner.y) / size.y));
        if (cx < 0 || cy < 0 || cx >= map->Width() || cy >= map->Height()) continue;
        if (map->CellAt(cx, cy) == ' ') continue;
        // A wall in one map outweighs floor in another, so this returns at once while floor is
        // only noted.
        if (map->Solid(cx, cy) && map->Object().GetComponent<engine::TilemapCollider2D>())
            return false;
        onFloor = true;
    }
    return onFloor;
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
    // Hits that land between two polls share this flag and count as one.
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

engine::Seq Shove(engine::Handle<engine::Rigidbody2D> body, engine::Vec2 force) {
    body->AddForce(force);
    co_await engine::WaitForRealSeconds{0.1f};
    body->SetVelocity({0, 0});
    // Changes nothing itself; it keeps the sequence running for about 2.1 s in all.
    co_await engine::WaitForRealSeconds{2};
}

void LieDead(engine::GameObject& object) {
    object.RequireComponent<engine::SpriteRenderer>().sortingOrder = kDeadOrder;
    // Without this, ChangeOrderOnly would overwrite the order at its next update.
    StopSorting(object);
}

engine::GameObject& Spawn(const engine::ObjectHandle& templ, engine::Vec2 p) {
    return engine::World::Get().Instantiate(templ.Get(), engine::Vec3{p, 0});
}

}  // namespace world
