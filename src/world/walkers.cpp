/*
 * Drives four small monsters from per-frame updates, trigger callbacks and coroutines, some of
 * which start a new copy of themselves as they end. Penek and AngryPlant share a pattern: noticing
 * the hero raises an alert in Character1, attacking leads to the MonsterLife heart being shown,
 * and a hit on that heart ends the monster. An Alert must be matched by one NoAlert, whether the
 * hero leaves or the monster dies, so the flags Active and Attack record whether one is owed.
 * Ghost and RLEnemy take no notice of the hero and only shift their own position.
 */
#include "world/walkers.h"

#include <cmath>

#include "hero/character1.h"
#include "hero/hero_common.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "world/level_common.h"
#include "world/monster_common.h"

// ---- Penek -------------------------------------------------------------------------------

void Penek::Start() {
    Audio = GetWorld().Find("AudioSystem");
    Player = GetWorld().FindWithTag("Player");
    Rigi = Object().GetComponent<engine::Rigidbody2D>();
    Anim = Object().GetComponent<engine::Animator>();
    Col = Object().GetComponent<engine::BoxCollider2D>();
    world::ShowHeart(MonsterLife, false);
    Anim->SetBool("Attack", false);
}

void Penek::Update() {
    engine::GameObject& hero = Player.Get();
    // The two distances leave a gap: at 4 units an idle stump stays idle and an engaged one keeps
    // attacking, so hovering at one edge does not flip it back and forth.
    if (world::PlaneDistance(Object(), hero) < kNotice && Active && !Died) {
        Character1::Alert();
        Active = false;
        StartCoroutine(Attack());
    }
    if (world::PlaneDistance(Object(), hero) > kGiveUp && !Active) {
        Active = true;
        world::ShowHeart(MonsterLife, false);
        Anim->SetBool("Attack", false);
        // A dying stump lowers the counter when its death ends; lowering it here too would hide
        // the hit-box while another threat still holds it.
        if (!Died) {
            Character1::NoAlert();
            StopAllCoroutines();
        }
        Rigi->SetVelocity({0, 0});
    }
    if (world::TakeHeartHit(MonsterLife)) {
        world::ShowHeart(MonsterLife, false);
        // Stopping comes before starting Die, because the other order would stop the death too. It
        // also keeps a waiting Attack from changing the body while the stump dies.
        StopAllCoroutines();
        Died = true;
        StartCoroutine(Die());
    }
}

// One round lasts 5 seconds: 1 of frozen wind-up, 1 of charge and 3 with the heart shown. Then the
// next round starts.
engine::Seq Penek::Attack() {
    Anim->SetBool("Attack", true);
    Audio->RequireComponent<AudioSystem>().CallSound(AudioSystem::kSoundWindUp, kVolume);
    world::ShowHeart(MonsterLife, false);
    Anim->SetSpeed(0);
    co_await engine::WaitForSeconds{1};
    Col->SetTrigger(true);
    Anim->SetSpeed(1);
    Audio->RequireComponent<AudioSystem>().CallSound(AudioSystem::kSoundDash, kVolume);
    // The direction is read once, as the charge starts, so a hero who moves during it is not
    // followed.
    Rigi->AddImpulse(world::Toward(Object(), Player.Get()) * Force);
    co_await engine::WaitForSeconds{1};
    Col->SetTrigger(false);
    Rigi->SetVelocity({0, 0});
    Anim->SetBool("Attack", false);
    world::ShowHeart(MonsterLife, true);
    co_await engine::WaitForSeconds{3};
    if (!Died) StartCoroutine(Attack());
}

// Pushes the body away from the hero and, a second later, takes it out of the simulation. Removing
// the component comes last; the object itself stays in the world.
engine::Seq Penek::Die() {
    Rigi->SetLinearDrag(0);
    Col->SetTrigger(false);
    Rigi->AddForce(world::Toward(Player.Get(), Object()) * Force);
    Anim->SetBool("Break", true);
    co_await engine::WaitForSeconds{1};
    Rigi->SetLinearDrag(20);
    Rigi->SetSimulated(false);
    Character1::NoAlert();
    GetWorld().RemoveComponent(*this);
}

// Harm is dealt when the Lifepoint collider leaves the stump, not when it enters, and only while
// the animator's Attack flag is set, from wind-up to the end of the charge.
void Penek::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Lifepoint") || !Anim->GetBool("Attack")) return;
    Character1::MinusHp(Dmg);
    Player->RequireComponent<Character1>().DragStart(Object().Position().XY());
}

void Penek::OnTriggerEnter(engine::Collider& other) {
    // A charge ends at the walls of the tile map.
    if (other.Object().GetComponent<engine::TilemapCollider2D>()) {
        Col->SetTrigger(false);
        Rigi->SetVelocity({0, 0});
    } else {
        Col->SetTrigger(true);
    }
}

// ---- AngryPlant --------------------------------------------------------------------------

void AngryPlant::Start() {
    world::ShowHeart(MonsterLife, false);
    Anim = Object().GetComponent<engine::Animator>();
}

// Attack doubles as the ready flag: once cleared, further entries do nothing until the hero has
// left, so one visit raises one alert.
void AngryPlant::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player") || !Attack) return;
    Character1::Alert();
    Anim->SetInteger("Stage", 1);
    StartCoroutine(WaitAttack());
    StartCoroutine(EnableLife());
    Attack = false;
}

void AngryPlant::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    Character1::NoAlert();
    Attack = true;
    Anim->SetInteger("Stage", 2);
    world::ShowHeart(MonsterLife, false);
    StopAllCoroutines();
}

void AngryPlant::Update() {
    if (!world::TakeHeartHit(MonsterLife)) return;
    StopAllCoroutines();
    Anim->SetInteger("Stage", 5);
    Anim->SetSpeed(2);
    // Attack is false only between an entry and the exit, so the alert is lowered only if this
    // plant still holds one.
    if (!Attack) Character1::NoAlert();
    GetWorld().Destroy(MonsterLife.Get());
    GetWorld().RemoveComponent(*this);
}

// The first three shots come 1.5 seconds after entry, and the chain repeats at that spacing until
// it is stopped.
engine::Seq AngryPlant::WaitAttack() {
    co_await engine::WaitForSeconds{kRhythm};
    if (Anim->GetInteger("Stage") == 1) {
        hero::Sound(AudioSystem::kSoundPlantAttack, kVolume);
        engine::Vec2 at = Object().Position().XY();
        for (float dx : {-0.3f, 0.0f, 0.3f})
            world::Spawn(bullet, at + engine::Vec2{dx, 1});
    }
    StartCoroutine(WaitAttack());
}

engine::Seq AngryPlant::EnableLife() {
    co_await engine::WaitForSeconds{kRhythm};
    world::ShowHeart(MonsterLife, true);
}

// ---- Ghost -------------------------------------------------------------------------------

void Ghost::Start() {
    if (auto* anim = Object().GetComponent<engine::Animator>()) anim->SetBool("Attack", false);
    StartCoroutine(Direct());
}

// direction is 0 until the first draw, so the ghost stands still for its first second. Force is
// the distance moved per frame.
void Ghost::Update() {
    engine::Vec2 step;
    switch (direction) {
        case 1:
            step = {-Force, 0};
            break;
        case 2:
            step = {0, Force};
            break;
        case 3:
            step = {Force, 0};
            break;
        case 4:
            step = {0, -Force};
            break;
        default:
            return;
    }
    // Along its own axes: the step turns with the object.
    float r = Object().Rotation() * 3.14159265f / 180.0f;
    // A plain 2D rotation: at 90 degrees, direction 3 with Force 0.1 turns the step (0.1, 0) into
    // (0, 0.1).
    engine::Vec2 turned{step.x * std::cos(r) - step.y * std::sin(r),
                        step.x * std::sin(r) + step.y * std::cos(r)};
    Object().SetPosition(Object().Position().XY() + turned);
}

engine::Seq Ghost::Direct() {
    co_await engine::WaitForSeconds{1};
    direction = engine::Random::R(1, 5);
    StartCoroutine(Direct());
}

// ---- RLEnemy -----------------------------------------------------------------------------

void RLEnemy::Awake() {
    SR = Object().GetComponent<engine::SpriteRenderer>();
    bc = Object().GetComponent<engine::BoxCollider2D>();
    if (auto* walls = GetWorld().Find("solidmiddle"))
        TC = walls->GetComponent<engine::TilemapCollider2D>();
}

void RLEnemy::Update() {
    // It turns when a touch begins: the contacts of the last physics step outlast the frames in
    // which it backs out, and turning on each of them would hold it against the wall.
    const bool touching = bc->IsTouching(TC.Get());
    if (touching && !touching_) {
        if (!isTopDown) SR->flipX = !SR->flipX;
        x = -x;
        y = -y;
    }
    touching_ = touching;
    engine::Vec2 p = Object().Position().XY();
    Object().SetPosition(isTopDown ? p + engine::Vec2{0, y} : p + engine::Vec2{x, 0});
}
