/*
 * Moves, turns, fades and removes the Duke's projectiles. In each one a timed sequence started in
 * Start changes the direction and the may-move switch, and Update turns them into a velocity every
 * frame, so the sequences never touch the body themselves. Aim is taken at single moments, which
 * lets the hero dodge. The removal sequence is the only thing that ends a projectile, so it has to
 * be started in every Start.
 */
#include "bosses/duke/kinetic.h"

#include <cmath>

#include "hero/facing.h"
#include "platform/animation.h"
#include "platform/error.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "world/enemy_projectiles.h"

using engine::Vec2;
using engine::WaitForSeconds;

// ---- shared ----

void KineticProjectile::Find(bool withAnim) {
    Rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    if (withAnim)
        Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
}

Vec2 KineticProjectile::ToHero() const {
    const engine::GameObject* hero = Player.TryGet();
    return hero ? (hero->Position().XY() - Object().Position().XY()).Normalized() : Vec2{};
}

// Not-a-number also stands for a missing hero, so callers test the result with isfinite before
// they store it or turn by it.
float KineticProjectile::DegToHero() const {
    const engine::GameObject* hero = Player.TryGet();
    if (!hero) return std::nanf("");
    Vec2 d = hero->Position().XY() - Object().Position().XY();
    return Degree::GetDegree(d.x, d.y);
}

void KineticProjectile::SetVelocity(Vec2 v) {
    if (auto* body = Rigi.TryGet()) body->SetVelocity(v);
}

void KineticProjectile::Disappear() {
    if (auto* a = Anim.TryGet()) a->SetBool("Disappear", true);
}

void KineticProjectile::SetAnimSpeed(float speed) {
    if (auto* a = Anim.TryGet()) a->SetSpeed(speed);
}

void KineticProjectile::DestroySelf() {
    GetWorld().Destroy(Object());
}

void KineticProjectile::OnTriggerEnter(engine::Collider& other) {
    if (world::IsHeroHitBox(other)) world::HurtHero(Player, Dmg, Object().Position().XY());
}

namespace {

// Turns `o` so that its up side faces along `deg`; no angle (on the hero) keeps the rotation.
void Face(engine::GameObject& o, float deg) {
    // The up side points along 90 degrees at rotation 0, hence the offset: an angle of 90 gives
    // rotation 0, an angle of 0 gives -90.
    if (std::isfinite(deg)) o.SetRotation(deg - 90);
}

}  // namespace

// ---- KineticBullet1 ----

void KineticBullet1::Start() {
    Find(false);
    // Both sequences wait before they act, so Vec is aimed below well before Start_Bullet lets
    // Update use it.
    StartCoroutine(WaitDelete());
    StartCoroutine(WaitPlee());
    Vec = ToHero();
    float deg = DegToHero();
    if (std::isfinite(deg)) Deg = deg;
    Face(Object(), deg);
}

void KineticBullet1::Update() {
    if (Start_Bullet) SetVelocity(Vec * (multiplier * ForceD));
}

engine::Seq KineticBullet1::WaitPlee() {
    co_await WaitForSeconds{kHold};
    Start_Bullet = true;
}

engine::Seq KineticBullet1::WaitDelete() {
    // Counted from the start, hold included: 1 s still and 4 s of flight, about 24 units at the
    // default speed of 6.
    co_await WaitForSeconds{kLifetime};
    DestroySelf();
}

// ---- KineticBullet2 ----

void KineticBullet2::Start() {
    Find(true);
    StartCoroutine(WaitDelete());
    NewDirection();
}

void KineticBullet2::NewDirection() {
    // R(-1, 1) is -1 or 0: never right or up.
    int a = engine::Random::R(-1, 1);
    int b = engine::Random::R(-1, 1);
    // Normalizing keeps the diagonal as fast as the straight directions. When both draws are 0 the
    // projectile stands still until the next change.
    Vec = Vec2{static_cast<float>(a), static_cast<float>(b)}.Normalized();
}

void KineticBullet2::Update() {
    SetVelocity(CanMove ? Vec * ForceD : Vec2{});
}

// New directions come at 2, 4, 6, 8 and 10 s, on top of the one from Start. The last also begins
// the fade, so the projectile drifts on until it is removed at 13 s.
engine::Seq KineticBullet2::WaitDelete() {
    co_await WaitForSeconds{kStep};
    for (int n = 1; n <= kChanges; ++n) {
        NewDirection();
        if (n < kChanges) {
            co_await WaitForSeconds{kStep};
        } else {
            Disappear();
            co_await WaitForSeconds{kFade};
        }
    }
    DestroySelf();
}

// ---- KineticCrescent ----

void KineticCrescent::Start() {
    Find(true);
    StartCoroutine(WaitDelete());
}

void KineticCrescent::Update() {
    SetVelocity(Vec * ForceD);
}

// Stands for 1 s, flies out for 3 s, back for 3 s and fades for 3 s, 10 s in all. At the default
// speed of 3 that is 9 units out and the same 9 back.
engine::Seq KineticCrescent::WaitDelete() {
    Vec = Vec2{};
    co_await WaitForSeconds{0.5f};
    SetAnimSpeed(1);
    co_await WaitForSeconds{0.5f};
    SetAnimSpeed(2);
    Vec = ToHero();
    co_await WaitForSeconds{3};
    Vec = Vec * -1.0f;
    co_await WaitForSeconds{3};
    Vec = Vec2{};
    Disappear();
    co_await WaitForSeconds{3};
    DestroySelf();
}

// ---- KineticRapier, KineticRapierDuke ----

void KineticRapier::Start() {
    Find(true);
    StartCoroutine(WaitDelete());
}

void KineticRapier::Update() {
    float deg = DegToHero();
    if (std::isfinite(deg)) Deg = deg;
    // The rotation is frozen while it moves; the back-step therefore still shows its point to the
    // hero.
    if (!CanMove) Face(Object(), deg);
    SetVelocity(CanMove ? Vec * ForceD : Vec2{});
}

// One lunge takes 2.1 s. At the default speed of 2 it steps back 0.2 units and thrusts 2 units.
// The thrust is aimed anew, so it follows a hero who moved after the back-step.
engine::Seq KineticRapier::Lunge() {
    co_await WaitForSeconds{0.5f};
    Vec = ToHero() * -1.0f;
    CanMove = true;
    co_await WaitForSeconds{0.1f};
    CanMove = false;
    co_await WaitForSeconds{0.5f};
    Vec = ToHero();
    CanMove = true;
    co_await WaitForSeconds{1};
}

engine::Seq KineticRapier::WaitDelete() {
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        co_await StartCoroutine(Lunge());
        // Lunge returns with CanMove set; without this the rapier would slide on through the next
        // cycle's first wait.
        CanMove = false;
    }
    Disappear();
    co_await WaitForSeconds{3};
    DestroySelf();
}

// The base WaitDelete is not virtual, so this Start is needed to launch the class's own one
// instead of the five cycles.
void KineticRapierDuke::Start() {
    Find(true);
    StartCoroutine(WaitDelete());
}

engine::Seq KineticRapierDuke::WaitDelete() {
    co_await StartCoroutine(Lunge());
    // It fades without stopping.
    Disappear();
    co_await WaitForSeconds{3};
    DestroySelf();
}

// ---- KineticReaper ----

void KineticReaper::Start() {
    Find(true);
    StartCoroutine(WaitDelete());
    Vec = ToHero();
}

void KineticReaper::Update() {
    SetVelocity(CanMove ? Vec * ForceD : Vec2{});
}

// A cycle takes 2.7 s; with the first second and the 3 s fade the reaper lives 12.1 s. Each dash
// is aimed just before CanMove is set.
engine::Seq KineticReaper::WaitDelete() {
    co_await WaitForSeconds{1};
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (auto* a = Anim.TryGet()) a->SetBool("Rotate", true);
        SetAnimSpeed(1);
        co_await WaitForSeconds{1};
        Vec = ToHero();
        CanMove = true;
        SetAnimSpeed(2);
        co_await WaitForSeconds{1};
        CanMove = false;
        SetAnimSpeed(1);
        co_await WaitForSeconds{0.5f};
        // The animation freezes for 0.2 s between cycles but not after the last one. The 2 is the
        // index of that last cycle and must follow kCycles.
        SetAnimSpeed(cycle == 2 ? 1.0f : 0.0f);
        co_await WaitForSeconds{0.2f};
    }
    SetAnimSpeed(2);
    if (auto* a = Anim.TryGet()) {
        a->SetBool("Rotate", false);
        a->SetBool("Disappear", true);
    }
    co_await WaitForSeconds{3};
    DestroySelf();
}

// ---- KineticStar ----

void KineticStar::Start() {
    Find(true);
    StartCoroutine(WaitDelete());
    Vec = ToHero();
}

void KineticStar::Update() {
    SetVelocity(Vec * ForceD);
}

// Nothing clears Vec, so the star keeps flying through its 2 s fade.
engine::Seq KineticStar::WaitDelete() {
    co_await WaitForSeconds{10};
    Disappear();
    co_await WaitForSeconds{2};
    DestroySelf();
}

// ---- KineticWall ----

void KineticWall::Start() {
    Find(false);
    StartCoroutine(WaitDelete());
    // Only the direction of (x, y) counts, and it is read once: (3, 4) becomes (0.6, 0.8), and
    // ForceD alone sets the speed.
    Vec = Vec2{x, y}.Normalized();
}

void KineticWall::Update() {
    SetVelocity(CanMove ? Vec * ForceD : Vec2{});
}

engine::Seq KineticWall::WaitDelete() {
    co_await WaitForSeconds{kLifetime};
    DestroySelf();
}

// ---- DukeSwordEpic ----

void DukeSwordEpic::Start() {
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    Aim();
}

void DukeSwordEpic::Aim() {
    const engine::GameObject* hero = Player.TryGet();
    if (!hero) return;
    Vec2 d = hero->Position().XY() - Object().Position().XY();
    float deg = Degree::GetDegree(d.x, d.y);
    // Without a usable angle the last one stays, so the sword holds its pose.
    if (std::isfinite(deg)) degree = deg;
}

void DukeSwordEpic::Update() {
    Aim();
    Object().SetRotation(degree - 90);
}

engine::Seq DukeSwordEpic::DestroyBullet() {
    auto* anim = Object().GetComponentInChildren<engine::Animator>();
    if (!anim)
        throw engine::Error("DukeSwordEpic on '" + Object().Path() +
                            "': no animation controller on the sword or its children");
    anim->SetBool("Disappear", true);
    co_await WaitForSeconds{kFade};
    GetWorld().Destroy(Object());
}
