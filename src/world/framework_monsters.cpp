/*
 * Runs the attacks, pauses, hits and deaths of three monsters as coroutines over state they share
 * with their base class. EnemyAttack picks a routine, which lowers AttackReady when it begins and
 * raises it again as its last step. Damaged cuts off whatever is running and starts either the
 * recoil or the death. Die is one fixed sequence, and each kind fills in its own part through
 * BeginDeath, Split and EndDeath.
 */
#include "world/framework_monsters.h"

#include <cmath>

#include "hero/character1.h"
#include "hero/facing.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "world/monster_common.h"
#include "world/monster_life.h"

using engine::GameObject;
using engine::Random;
using engine::Vec2;
using engine::WaitForSeconds;

// ---- shared ----

void FrameworkMonster::Damaged() {
    Life -= 1;
    MonsterLife->Damaged = false;
    // An attack or pause stops wherever it was waiting and its closing steps never run, so the
    // recoil and the death must themselves reset what it may have left behind, such as a shown
    // heart or a high drag.
    StopAllCoroutines();
    if (Life > 0) {
        StartCoroutine(DamagedEnemy());
    } else {
        // Set before the death starts, because Nautilus contacts and MonsterTrap read Died while
        // the death is still playing.
        Died = true;
        StartCoroutine(Die());
    }
}

// turnBack undoes the rotation an attack has left; Enemy passes false because its attacks do not
// turn it. The high drag holds the monster still while its heart is shown.
engine::Seq FrameworkMonster::HearthPause(bool turnBack) {
    if (turnBack) Object().SetRotation(0);
    AttackReady = false;
    rigi->SetLinearDrag(kStopDrag);
    SetInt("Move", 0);
    ShowHeart(true);
    co_await WaitForSeconds{kHeartPause};
    ShowHeart(false);
    AttackReady = true;
}

engine::Seq FrameworkMonster::DamagedEnemy() {
    AttackReady = false;
    SetBool("Damaged", true);
    ShowHeart(false);
    // Drag must be off before the push, or the braking value of 100 would swallow it. The monster
    // drifts for 0.5 s, then brakes and rests for 1.5 s, so it cannot attack for 2 s.
    rigi->SetLinearDrag(0);
    rigi->AddForce(AwayFromTarget() * kRecoilForce, engine::ForceMode::Force);
    co_await WaitForSeconds{kRecoilPush};
    rigi->SetLinearDrag(kStopDrag);
    co_await WaitForSeconds{kRecoilRest};
    SetBool("Damaged", false);
    AttackReady = true;
}

engine::Seq FrameworkMonster::Die() {
    BeginDeath();
    // Taken once, so both pushes go the same way even if the hero moves in between.
    const Vec2 away = AwayFromTarget();
    // The death may have cut off a dash, which leaves the collider a trigger; this makes it solid
    // again.
    col1->SetTrigger(false);
    rigi->AddForce(away * Die_force, engine::ForceMode::Force);
    SetBool("Dead", true);
    Split();
    ShowHeart(false);
    rigi->SetLinearDrag(0);
    rigi->AddForce(away * kRecoilForce, engine::ForceMode::Force);
    co_await WaitForSeconds{kDeathPush};
    rigi->SetLinearDrag(kStopDrag);
    co_await WaitForSeconds{kDeathRest};
    rigi->SetSimulated(false);
    EndDeath();
}

void FrameworkMonster::EndDeath() {
    ReleaseAlert();
    // Only this component goes; the object stays in the world as the body. It comes last because
    // the component must not be used afterwards.
    GetWorld().RemoveComponent(*this);
}

// Alternates between the two: at CounterAttacks 0 the attack starts and the counter becomes 1, and
// the next call pauses and sets it back to 0. On a pause turn the attack passed in is discarded
// without reaching StartCoroutine.
void FrameworkMonster::AttackOrPause(engine::Seq attack) {
    if (CounterAttacks <= 0) {
        CounterAttacks += 1;
        StartCoroutine(std::move(attack));
    } else {
        CounterAttacks = 0;
        StartCoroutine(HearthPause(true));
    }
}

void FrameworkMonster::DashOff() {
    rigi->SetLinearDrag(0);
    rigi->AddImpulse(ToTarget() * Force);
}

void FrameworkMonster::DashStop() {
    col1->SetTrigger(false);
    rigi->SetVelocity({0, 0});
    rigi->SetLinearDrag(kStopDrag);
}

void FrameworkMonster::CleanUp() {
    for (auto& o : DeleteAfterDefeat)
        if (auto* obj = o.TryGet()) GetWorld().Destroy(*obj);
}

void FrameworkMonster::DropHeal() {
    // An unset heal is logged and the death goes on, whereas an unset bullet in Spawn throws.
    const GameObject* heal = HpRegen.TryGet();
    if (!heal) {
        engine::Log::Line(TypeName(), " on '", Object().Name(), "': no HpRegen to drop");
        return;
    }
    GetWorld().Instantiate(*heal, Scatter(0.5f, 0.5f));
}

GameObject& FrameworkMonster::Spawn(std::size_t index, Vec2 at) {
    const GameObject* t =
        Bullets[engine::CheckIndex(static_cast<long long>(index), Bullets.size(), "Bullets")]
            .TryGet();
    if (!t)
        throw engine::Error(std::string(TypeName()) + " on '" + Object().Name() +
                            "': Bullets element " + std::to_string(index) + " is not set");
    return GetWorld().Instantiate(*t, at);
}

Vec2 FrameworkMonster::Scatter(float dx, float dy) const {
    float x = Random::U(-dx, dx);
    float y = Random::U(-dy, dy);
    return Object().Position().XY() + Vec2{x, y};
}

// ---- Enemy ----

void Enemy::EnemyAttack() {
    // Calls that find the counter at 0, 1, 2 or 3 attack and raise it; the fifth finds 4, pauses
    // and starts over.
    if (CounterAttacks > 3) {
        CounterAttacks = 0;
        lastChoice_ = 0;
        StartCoroutine(HearthPause(false));
        return;
    }
    CounterAttacks += 1;
    int r = Random::R(1, 5);
    // The single shot answers to two values, 1 and 2, the volley to 3 and the dash to anything
    // higher.
    if (r <= 2) {
        lastChoice_ = 1;
        StartCoroutine(Volley(1, 1, {0.2f, 0.5f}, kShotWait));
    } else if (r == 3) {
        lastChoice_ = 2;
        StartCoroutine(Volley(0, 3, {0.5f, 0.5f}, kVolleyWait));
    } else {
        lastChoice_ = 3;
        StartCoroutine(Attack3());
    }
}

// All copies appear at once, each with its own scatter; the wait only holds the attack pose. The
// callers use Bullets elements 0 and 1, so an Enemy needs both.
engine::Seq Enemy::Volley(std::size_t bullet, int count, Vec2 spread, float wait) {
    AttackReady = false;
    vector = {0, 0};
    SetBool("Attack", true);
    for (int i = 0; i < count; ++i)
        Spawn(bullet, Scatter(spread.x, spread.y));
    co_await WaitForSeconds{wait};
    SetBool("Attack", false);
    AttackReady = true;
}

engine::Seq Enemy::Attack3() {
    AttackReady = false;
    SetBool("Attack", false);
    SetInt("Move", -1);
    DoSound(AudioSystem::kSoundWindUp);
    SetSpeed(0);
    SetSpeed(1);
    co_await WaitForSeconds{0.3f};
    SetSpeed(2);
    co_await WaitForSeconds{0.3f};
    // As a trigger the collider no longer blocks, so the dash can pass through the hero; DashStop
    // makes it solid again.
    col1->SetTrigger(true);
    DoSound(AudioSystem::kSoundDash);
    SetInt("Move", TargetPosition().y > Object().Position().y ? 1 : -1);
    DashOff();
    co_await WaitForSeconds{1};
    DashStop();
    SetSpeed(1);
    SetInt("Move", 0);
    co_await WaitForSeconds{1.2f};
    AttackReady = true;
}

void Enemy::BeginDeath() {
    EventSavingSystem::UsedEvents[kDeathEvent] = true;
    CleanUp();
    DropHeal();
}

// ---- Nautilus ----

void Nautilus::OnEnable() {
    Sprite =
        engine::Handle<engine::SpriteRenderer>(Object().GetComponent<engine::SpriteRenderer>());
}

void Nautilus::EnemyAttack() {
    AttackOrPause(MeleeAttack());
}

void Nautilus::Aim(bool log) {
    Vec2 d = TargetPosition() - Object().Position().XY();
    float deg = Degree::GetDegree(d.x, d.y);
    if (std::isfinite(deg)) Deg = deg;
    Vec = d.Normalized();
    if (log) engine::Log::Line(Deg);
    // A Deg of 180 gives rotation 0, the pose that HearthPause(true) returns to.
    Object().SetRotation(Deg - 180);
}

// Each dash takes 0.5 s of aiming, 3 x 0.3 s of flight and 0.5 s of rest. With a 0.5 s wind-up
// before each of the three, the attack lasts 7.2 s and leaves nine shots.
engine::Seq Nautilus::MeleeAttack() {
    AttackReady = false;
    int dashes = 0;
    DoSound(AudioSystem::kSoundWindUp);
    SetSpeed(0.5f);
    co_await WaitForSeconds{0.5f};
    for (;;) {
        SetSpeed(2);
        Aim(true);
        co_await WaitForSeconds{0.5f};
        // Aims again because the target may have moved during the wait.
        Aim(false);
        DoSound(AudioSystem::kSoundWindUp);
        SetSpeed(3);
        col1->SetTrigger(true);
        DashOff();
        for (int i = 0; i < kShotsPerDash; ++i) {
            // Scatter reads the position at the moment of the call, so the shots form a trail
            // along the dash.
            Spawn(0, Scatter(0.2f, 0.5f));
            co_await WaitForSeconds{kShotGap};
        }
        Object().SetRotation(Deg - 180);
        SetSpeed(1);
        DashStop();
        co_await WaitForSeconds{0.5f};
        if (++dashes >= kDashes) break;
        DoSound(AudioSystem::kSoundWindUp);
        SetSpeed(0.5f);
        co_await WaitForSeconds{0.5f};
    }
    AttackReady = true;
}

void Nautilus::OnTriggerEnter(engine::Collider& other) {
    // While dying a touch of the hero does nothing.
    ContactEntry(other, !Died);
}

void Nautilus::BeginDeath() {
    if (auto* s = Sprite.TryGet()) s->sortingOrder = 2;
    CleanUp();
    DropHeal();
}

// ---- NebulaSlime ----

void NebulaSlime::EnemyAttack() {
    AttackOrPause(MeleeAttack());
}

engine::Seq NebulaSlime::MeleeAttack() {
    AttackReady = false;
    DoSound(AudioSystem::kSoundWindUp);
    int dashes = 0;
    for (;;) {
        SetSpeed(2);
        Vec = ToTarget();
        co_await WaitForSeconds{0.5f};
        Vec = ToTarget();
        DoSound(AudioSystem::kSoundWindUp);
        SetSpeed(3);
        col1->SetTrigger(true);
        DashOff();
        // The random flight time makes the dash length hard to predict; five rounds of 0.5 s plus
        // 0.2 to 0.8 s last between 3.5 and 6.5 s.
        co_await WaitForSeconds{Random::U(0.2f, 0.8f)};
        SetSpeed(1);
        DashStop();
        if (++dashes >= kDashes) break;
    }
    AttackReady = true;
}

// No heal is dropped here: Split either makes copies or drops the heal in their place.
void NebulaSlime::BeginDeath() {
    CleanUp();
}

void NebulaSlime::Split() {
    const GameObject* copy = Bullets.empty() ? nullptr : Bullets[0].TryGet();
    if (!copy) {
        // No split template: the heal drops at the slime itself.
        if (const GameObject* heal = HpRegen.TryGet())
            GetWorld().Instantiate(*heal, Object().Position().XY());
        else
            engine::Log::Line(TypeName(), " on '", Object().Name(), "': no HpRegen to drop");
        return;
    }
    const Vec2 target = TargetPosition();
    auto offset = [] {
        // Each axis is 1.5 to 2.25 away from the target on either side, so no copy is placed on
        // top of it. A side of -1.5 and a draw of 1.2 give -1.8.
        float side = Random::U(0, 1) < 0.5f ? 1.5f : -1.5f;
        return side * std::fabs(Random::U(1, 1.5f));
    };
    for (int i = 0; i < kSplitCopies; ++i) {
        float x = offset();
        float y = offset();
        Vec2 at = target + Vec2{x, y};
        // A copy that would land in a wall or beyond the room starts where the slime died.
        if (!world::InsideRoom(GetWorld(), at)) at = Object().Position().XY();
        GetWorld().Instantiate(*copy, at);
    }
}

void NebulaSlime::EndDeath() {
    // With ShouldStopAlert false the slime goes without lowering the alert counter. Unlike the
    // other kinds, its whole object is destroyed.
    if (ShouldStopAlert) ReleaseAlert();
    GetWorld().Destroy(Object());
}
