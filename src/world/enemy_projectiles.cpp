/*
 * Gives enemy shots and damage zones their motion, their hits and their removal. Start looks the
 * hero up by tag, and the types with a lifetime constant also start a coroutine there that waits
 * and then destroys the object. Contacts pass through IsHeroHitBox before HurtHero takes health
 * and starts the knock-back from the shot's own position. The hero is held by handle, since he may
 * be gone while a shot still flies.
 */
#include "world/enemy_projectiles.h"

#include <cmath>

#include "hero/character1.h"
#include "hero/facing.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"

using engine::GameObject;
using engine::Vec2;

namespace world {

// The health loss is a static call, so it happens even when the handle no longer finds the hero;
// only the knock-back needs his object.
void HurtHero(const engine::ObjectHandle& hero, int damage, Vec2 from) {
    Character1::MinusHp(damage);
    if (auto* h = hero.TryGet())
        if (auto* c = h->GetComponent<Character1>()) c->DragStart(from);
}

bool IsHeroHitBox(const engine::Collider& other) {
    return other.Object().CompareTag("Lifepoint");
}

}  // namespace world

namespace {

engine::ObjectHandle FindHero() {
    return engine::ObjectHandle(engine::World::Get().FindWithTag("Player"));
}

engine::Handle<engine::Rigidbody2D> OwnBody(const GameObject& o) {
    return engine::Handle<engine::Rigidbody2D>(o.GetComponent<engine::Rigidbody2D>());
}

// A missing hero gives a zero vector, so a BulletTransform that starts without him gets an impulse
// of zero instead of failing.
Vec2 ToHero(const engine::ObjectHandle& hero, const GameObject& shot) {
    const GameObject* h = hero.TryGet();
    return h ? (h->Position().XY() - shot.Position().XY()).Normalized() : Vec2{};
}

}  // namespace

// ---- DefaultBullet, DefaultBulletDelete ----

void DefaultBullet::Start() {
    player = FindHero();
}

void DefaultBullet::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(player, damage, Object().Position().XY());
}

void DefaultBulletDelete::Start() {
    player = FindHero();
}

void DefaultBulletDelete::OnTriggerEnter(engine::Collider& other) {
    if (!world::IsHeroHitBox(other)) return;
    world::HurtHero(player, damage, Object().Position().XY());
    // The hit is dealt first because the list may hold this very object; entries that are already
    // gone are skipped.
    for (auto& o : DeleteObj)
        if (auto* obj = o.TryGet()) GetWorld().Destroy(*obj);
}

// ---- BulletTransform ----

void BulletTransform::Start() {
    Rigi = OwnBody(Object());
    Player = FindHero();
    StartCoroutine(WaitDelete());
    // The direction is taken once, from where the hero stands at the start, so he can step out of
    // the line.
    Vec = ToHero(Player, Object());
    Rigi->AddImpulse(Vec * ForceD);
}

engine::Seq BulletTransform::WaitDelete() {
    co_await engine::WaitForSeconds{kLifetime};
    GetWorld().Destroy(Object());
}

void BulletTransform::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}

// ---- DamageDetail ----

void DamageDetail::Start() {
    Player = FindHero();
    StartCoroutine(WaitDelete());
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
}

engine::Seq DamageDetail::WaitDelete() {
    co_await engine::WaitForSeconds{kLifetime};
    if (auto* a = Anim.TryGet()) a->SetBool("Disappear", true);
    // The zone lives 5 + 2 = 7 s in all; this second wait leaves the Animator time to react to the
    // flag.
    co_await engine::WaitForSeconds{kFade};
    GetWorld().Destroy(Object());
}

void DamageDetail::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}

// ---- LeavesBullet ----

void LeavesBullet::Start() {
    Rigi = OwnBody(Object());
    Player = FindHero();
    StartCoroutine(WaitDelete());
    Vec = ToHero(Player, Object());
}

void LeavesBullet::PointAtHero() {
    const GameObject* h = Player.TryGet();
    if (!h) return;
    Vec2 d = h->Position().XY() - Object().Position().XY();
    Vec = d.Normalized();
    // On the hero there is no direction: the heading stays as it was.
    float deg = Degree::GetDegree(d.x, d.y);
    // A result that is not finite is dropped, so the object keeps its last usable angle.
    if (std::isfinite(deg)) Deg = deg;
}

void LeavesBullet::Update() {
    if (Chase) PointAtHero();
    // The velocity is set again on each update, so ForceD is a speed here, not an impulse; once
    // Chase is false Vec no longer changes and the path is straight.
    if (auto* body = Rigi.TryGet()) body->SetVelocity(Vec * ForceD);
    // Set only when it turns: a set rotation is a move the physics follows at its next step.
    const float rotation = Deg + 90;
    if (Object().Rotation() != rotation) Object().SetRotation(rotation);
}

engine::Seq LeavesBullet::WaitDelete() {
    co_await engine::WaitForSeconds{kChase};
    Chase = false;
    co_await engine::WaitForSeconds{kLifetime};
    GetWorld().Destroy(Object());
}

void LeavesBullet::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}

// ---- SlimeBullet ----

void SlimeBullet::Start() {
    Rigi = OwnBody(Object());
    Player = FindHero();
    StartCoroutine(WaitDelete());
    float x = engine::Random::U(-1, 1);
    float y = engine::Random::U(-1, 1);
    // Normalizing keeps the push equally strong whatever the draw: (0.3, 0.4) has length 0.5 and
    // becomes (0.6, 0.8), which with ForceD 2 is an impulse of (1.2, 1.6).
    Vec = Vec2{x, y}.Normalized();
    Rigi->AddImpulse(Vec * ForceD);
}

engine::Seq SlimeBullet::WaitDelete() {
    co_await engine::WaitForSeconds{kLifetime};
    GetWorld().Destroy(Object());
}

void SlimeBullet::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}
