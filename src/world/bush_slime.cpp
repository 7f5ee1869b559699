/*
 * Drives two monsters by per-frame checks in Update that start and stop coroutines. Update
 * compares the hero's distance with kReach, begins or ends the fighting sequence, then asks
 * CountHeartHit whether the heart was struck and starts a recoil or a death. IsAttacked keeps a
 * second sequence from starting over a running one, alert remembers that this monster raised the
 * hero's alert, and Alive, once false, shuts both distance branches. Start has to fill the handles
 * before Update or a sequence uses them.
 */
#include "world/bush_slime.h"

#include "hero/character1.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "world/level_common.h"
#include "world/monster_common.h"

namespace {

void KnockHeroBack(engine::GameObject& hero, engine::GameObject& from) {
    hero.RequireComponent<Character1>().DragStart(from.Position().XY());
}

}  // namespace

// ---- Bush --------------------------------------------------------------------------------

void Bush::Start() {
    Anim = Object().GetComponent<engine::Animator>();
    Col = Object().GetComponent<engine::Collider>();
    Rigi = Object().GetComponent<engine::Rigidbody2D>();
    Player = GetWorld().FindWithTag("Player");
    world::ShowHeart(MonsterLife, false);
    Anim->SetInteger("Vector", 0);
    StartCoroutine(Going());
}

void Bush::Update() {
    Rigi->SetVelocity(Vec * Force);
    engine::GameObject& hero = Player.Get();
    if (world::PlaneDistance(Object(), hero) < kReach && !IsAttacked && Alive) {
        // The walk has to end first, or Going would go on changing Vec and the animation in the
        // middle of the attack.
        StopAllCoroutines();
        StartCoroutine(Attack());
        Character1::Alert();
        IsAttacked = true;
        alert = true;
    }
    // At exactly kReach neither distance test holds, so the Bush keeps whatever state it had.
    if (world::PlaneDistance(Object(), hero) > kReach && Alive) {
        world::ShowHeart(MonsterLife, false);
        IsAttacked = false;
        // The distance test holds on every frame the hero is away, so alert limits the return to
        // wandering to once per departure. Without it Going would restart each frame and never
        // finish a walk.
        if (alert) {
            StopAllCoroutines();
            Character1::NoAlert();
            StartCoroutine(Going());
            alert = false;
            Vec = {};
        }
    }
    switch (world::CountHeartHit(MonsterLife, HP)) {
        case world::HeartHit::None:
            break;
        case world::HeartHit::Recoil:
            StartCoroutine(Drag());
            break;
        case world::HeartHit::Fatal:
            // Has to come before Die is started, since it would stop the death sequence too.
            StopAllCoroutines();
            Alive = false;
            IsAttacked = true;
            StartCoroutine(Die());
            Character1::NoAlert();
            world::MarkDead(Object());
            break;
    }
}

engine::Seq Bush::Going() {
    world::ShowHeart(MonsterLife, false);
    Vec = world::RandomDirection();
    // A direction with y of 0 counts as downward here: y = 0.5 gives 2, while y = 0 or -0.5 gives
    // 1.
    Anim->SetInteger("Vector", Vec.y > 0 ? 2 : 1);
    co_await engine::WaitForSeconds{1};
    Anim->SetInteger("Vector", 0);
    Vec = {};
    co_await engine::WaitForSeconds{engine::Random::U(1, 5)};
    StartCoroutine(Going());
}

void Bush::Throw() {
    float x = engine::Random::U(-0.3f, 0.3f);
    float y = engine::Random::U(-0.3f, 0.3f);
    world::Spawn(Bullet, Object().Position().XY() + engine::Vec2{x, y});
}

// Picks between a burst of three shots at once and a slower series, then shows the heart as the
// hero's chance to strike. Each round starts the next one, so attacks repeat until Update stops
// all coroutines.
engine::Seq Bush::Attack() {
    Vec = {};
    if (engine::Random::R(0, 2) == 1) {
        Anim->SetInteger("Vector", 3);
        for (int i = 0; i < 3; ++i)
            Throw();
        co_await engine::WaitForSeconds{1};
        Anim->SetInteger("Vector", 0);
        co_await engine::WaitForSeconds{1};
    } else {
        int made = 0;
        // The limit is drawn again on each pass. It is at least 2, so two shots are certain and
        // later ones depend on a fresh draw.
        while (made < engine::Random::R(2, 4)) {
            Anim->SetInteger("Vector", 3);
            co_await engine::WaitForSeconds{0.3f};
            Throw();
            ++made;
        }
        Anim->SetInteger("Vector", 0);
        co_await engine::WaitForSeconds{1};
    }
    world::ShowHeart(MonsterLife, true);
    co_await engine::WaitForSeconds{3};
    StartCoroutine(Attack());
    world::ShowHeart(MonsterLife, false);
}

// Contains no co_await, so it is a plain function handing on Shove's sequence. The direction is
// therefore worked out when Drag is called, at the moment of the hit.
engine::Seq Bush::Drag() {
    return world::Shove(Rigi, world::Toward(Player.Get(), Object()) * kRecoilForce);
}

engine::Seq Bush::Die() {
    Col->SetEnabled(false);
    world::ShowHeart(MonsterLife, false);
    Anim->SetInteger("Vector", 99);
    co_await StartCoroutine(
        world::Shove(Rigi, world::Toward(Player.Get(), Object()) * kDeathForce));
    world::LieDead(Object());
    // Comes last because it removes the component this sequence belongs to. The object itself
    // stays in the world.
    GetWorld().RemoveComponent(*this);
}

void Bush::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Lifepoint") || !Anim->GetBool("Attack")) return;
    Character1::MinusHp(Dmg);
    KnockHeroBack(Player.Get(), Object());
}

// ---- Slime -------------------------------------------------------------------------------

void Slime::Start() {
    Anim = Object().GetComponent<engine::Animator>();
    Col = Object().GetComponent<engine::Collider>();
    Rigi = Object().GetComponent<engine::Rigidbody2D>();
    Player = GetWorld().FindWithTag("Player");
    world::ShowHeart(MonsterLife, false);
}

void Slime::Update() {
    engine::GameObject& hero = Player.Get();
    if (world::PlaneDistance(Object(), hero) < kReach && !IsAttacked && Alive) {
        // IsAttacked is cleared after each jump, so it can't tell whether the alert is already up.
        // The separate flag keeps a fight of many jumps to a single Alert call.
        if (!alert) {
            Character1::Alert();
            alert = true;
        }
        StartCoroutine(Jump());
        IsAttacked = true;
    }
    if (world::PlaneDistance(Object(), hero) > kReach && Alive) {
        world::ShowHeart(MonsterLife, false);
        Anim->SetInteger("Vector", 1);
        StopAllCoroutines();
        // A jump stopped midway never reaches its own reset, so the lock is released here.
        // Otherwise the Slime would ignore a returning hero.
        IsAttacked = false;
        if (alert) {
            Character1::NoAlert();
            alert = false;
        }
    }
    switch (world::CountHeartHit(MonsterLife, HP)) {
        case world::HeartHit::None:
            break;
        case world::HeartHit::Recoil:
            StartCoroutine(Drag());
            break;
        case world::HeartHit::Fatal:
            StopAllCoroutines();
            Alive = false;
            IsAttacked = true;
            StartCoroutine(Die());
            Character1::NoAlert();
            break;
    }
}

// One full jump: wind-up, flight, landing shots and rest. Clearing IsAttacked at the end lets
// Update start the next jump if the hero is still in reach.
engine::Seq Slime::Jump() {
    Count += 1;
    Vec = world::RandomDirection();
    Anim->SetInteger("Vector", 1);
    co_await engine::WaitForSeconds{1};
    world::ShowHeart(MonsterLife, false);
    Col->SetTrigger(true);
    Anim->SetInteger("Vector", 3);
    co_await engine::WaitForSeconds{0.2f};
    Rigi->AddForce(Vec * Force);
    co_await engine::WaitForSeconds{0.5f};
    Anim->SetInteger("Vector", 1);
    engine::Vec2 at = Object().Position().XY();
    world::Spawn(Bullet, at);
    // One shot is already out, so counting starts at 1. The limit is redrawn on each check and is
    // at least 3, which makes three shots the minimum.
    for (int made = 1; made < engine::Random::R(3, 6); ++made)
        world::Spawn(Bullet, at);
    // Count goes 1 on the first jump and 2 on the second, which shows the heart and resets it. The
    // next jump hides it after its 1 s wind-up, so with JumpWait at 2 it stays up about 3 s.
    if (Count > 1) {
        Count = 0;
        world::ShowHeart(MonsterLife, true);
    }
    Col->SetTrigger(false);
    Rigi->SetVelocity({0, 0});
    co_await engine::WaitForSeconds{JumpWait};
    IsAttacked = false;
}

engine::Seq Slime::Drag() {
    return world::Shove(Rigi, world::Toward(Player.Get(), Object()) * Force);
}

engine::Seq Slime::Die() {
    Col->SetEnabled(false);
    world::ShowHeart(MonsterLife, false);
    Anim->SetInteger("Vector", 99);
    // Started without waiting for it, so the shots appear while the shove below is still running.
    StartCoroutine(SlimeOnDie());
    co_await StartCoroutine(world::Shove(Rigi, world::Toward(Player.Get(), Object()) * Force));
    world::LieDead(Object());
    GetWorld().Destroy(Object());
}

engine::Seq Slime::SlimeOnDie() {
    engine::Vec2 at = Object().Position().XY();
    for (int i = 0; i < 6; ++i)
        world::Spawn(Bullet, at);
    co_await engine::WaitForRealSeconds{0.5f};
    // Read again because the shove may have moved the body since the first six shots.
    at = Object().Position().XY();
    for (int i = 0; i < 3; ++i)
        world::Spawn(Bullet, at);
}

// A trigger collider is not held back by solid objects, so the flight is stopped here on
// overlapping anything but the hero.
void Slime::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) Rigi->SetVelocity({0, 0});
}
