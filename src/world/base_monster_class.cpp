/*
 * Runs a monster's engagement from sight to death. Awake collects handles to the target, the hero
 * and the monster's own parts; Update then compares the sight zone with the target each frame and
 * starts or stops the attack, while trigger entries deal contact damage and stop dashes at walls.
 * Active, Died and alertHeld_ carry the state between these paths. Most handles are looked up
 * again at each use, so a missing animator, heart or sound service merely drops its effect.
 */
#include "world/base_monster_class.h"

#include <cmath>

#include "hero/character1.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "world/monster_life.h"

using engine::GameObject;
using engine::Vec2;

void BaseMonsterClass::Awake() {
    engine::World& world = GetWorld();
    if (MonsterLife)
        ShowHeart(false);
    else
        engine::Log::Line(TypeName(), " on '", Object().Name(), "': no heart (MonsterLife) set");
    if (!VisionCollider)
        engine::Log::Line(TypeName(), " on '", Object().Name(), "': no VisionCollider set");
    GameObject* player = world.FindWithTag("Player");
    // The target for sight, contact and direction may be the "Lifepoint" object, but
    // PlayerCharacter below is taken from the "Player" object in either case, as knock-back goes
    // to the hero.
    GameObject* target = HeartIsATrigger ? world.FindWithTag("Lifepoint") : player;
    if (!target) {
        engine::Log::Line(TypeName(), " on '", Object().Name(), "': no target tagged ",
                          HeartIsATrigger ? "'Lifepoint'" : "'Player'");
    } else {
        PlayerTransform = engine::ObjectHandle(target);
        PlayerCollider = engine::Handle<engine::Collider>(target->GetComponent<engine::Collider>());
    }
    if (player) PlayerCharacter = engine::Handle<Character1>(player->GetComponent<Character1>());
    rigi = engine::Handle<engine::Rigidbody2D>(Object().GetComponent<engine::Rigidbody2D>());
    anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    col1 = engine::Handle<engine::BoxCollider2D>(Object().GetComponent<engine::BoxCollider2D>());
    if (GameObject* audio = world.Find("AudioSystem"))
        AudioSystem1 = engine::Handle<AudioSystem>(audio->GetComponent<AudioSystem>());
    SetBool("Attack", false);
}

void BaseMonsterClass::Update() {
    const bool inSight = TargetTouches(VisionCollider.TryGet());
    // StartAttack already calls EnemyAttack, and the last line of Update calls it again in the
    // same frame if AttackReady is still true. An override that wants one attack at a time has to
    // clear AttackReady.
    if (inSight && !Died && !Active) StartAttack();
    // Engaged from the start: the raise this engagement never made.
    if (inSight && !Died && Active && !alertHeld_) {
        Character1::Alert();
        alertHeld_ = true;
    }
    if (!inSight && Active) StopAttack();
    // The heart only raises a flag; the reaction happens here. An override of Damaged has to clear
    // the flag, or it is called again every frame.
    if (auto* heart = MonsterLife.TryGet(); heart && heart->Damaged) Damaged();
    if (Active && AttackReady) EnemyAttack();
}

// A missing collider on either side counts as not touching, so a monster without a VisionCollider
// calms down on its first frame.
bool BaseMonsterClass::TargetTouches(const engine::Collider* own) const {
    const engine::Collider* target = PlayerCollider.TryGet();
    return own && target && own->IsTouching(*target);
}

void BaseMonsterClass::StartAttack() {
    Character1::Alert();
    alertHeld_ = true;
    Active = true;
    EnemyAttack();
}

void BaseMonsterClass::StopAttack() {
    CounterAttacks = 0;
    ShowHeart(false);
    SetBool("Attack", false);
    ReleaseAlert();
    // A dying monster keeps its coroutines, since Die is one of them and would otherwise never
    // reach its end when the hero walks away.
    if (!Died) StopAllCoroutines();
    if (auto* body = rigi.TryGet()) body->SetVelocity({0, 0});
    Active = false;
}

// Both StopAttack and Die come here. The flag lets the first one lower the counter and turns the
// second into a no-op.
void BaseMonsterClass::ReleaseAlert() {
    if (!alertHeld_) return;
    alertHeld_ = false;
    Character1::NoAlert();
}

void BaseMonsterClass::Damaged() {
    MonsterLife->Damaged = false;
    ShowHeart(false);
    // Must precede StartCoroutine below, or it would stop the death just started.
    StopAllCoroutines();
    if (Life <= 0) {
        Died = true;
        StartCoroutine(Die());
    }
}

void BaseMonsterClass::OnTriggerEnter(engine::Collider& other) {
    ContactEntry(other, true);
}

// With `hurts` false a caller gets the wall handling without the damage.
void BaseMonsterClass::ContactEntry(engine::Collider& other, bool hurts) {
    if (TargetTouches(col1.TryGet())) {
        if (hurts) HurtTarget();
        // A wall met while the dash also touches the hero still stops it; otherwise the body
        // dashes on through the wall and out of the level.
        if (!IsTargetPart(other)) StopAtWall(other);
        return;
    }
    StopAtWall(other);
}

// Compares root objects, so a collider on any child of the hero counts as the hero and not as a
// wall.
bool BaseMonsterClass::IsTargetPart(const engine::Collider& other) const {
    const GameObject* target = PlayerTransform.TryGet();
    return target && &other.Object().Root() == &const_cast<GameObject*>(target)->Root();
}

void BaseMonsterClass::HurtTarget() {
    Character1::MinusHp(Damage);
    PlayerCharacter->DragStart(Object().Position().XY());
}

void BaseMonsterClass::StopAtWall(engine::Collider& other) {
    auto* own = col1.TryGet();
    // Triggers never stop a dash. The touch test ties the stop to the body collider, so an entry
    // that does not involve it is ignored.
    if (!own || other.IsTrigger() || !own->IsTouching(other)) return;
    own->SetTrigger(false);
    rigi->SetLinearDrag(kWallDrag);
}

engine::Seq BaseMonsterClass::Die() {
    col1->SetTrigger(false);
    // Drag left over from a wall stop, 20, would swallow the push, so it is cleared before the
    // force is applied.
    rigi->SetLinearDrag(0);
    rigi->AddForce(AwayFromTarget() * Die_force, engine::ForceMode::Force);
    SetBool("Dead", true);
    co_await engine::WaitForSeconds{kDeathPushWait};
    rigi->SetLinearDrag(kWallDrag);
    rigi->SetSimulated(false);
    ReleaseAlert();
    // Stays last: the component is being removed, so nothing after it may use its members.
    GetWorld().RemoveComponent(*this);
}

void BaseMonsterClass::DoSound(int id) {
    // The sound is optional: a service gone or a clip missing never stops an attack.
    try {
        if (auto* audio = AudioSystem1.TryGet()) audio->CallSound(id, kSoundVolume);
    } catch (const std::exception& e) {
        engine::Log::Line(TypeName(), " on '", Object().Name(), "': no sound ", id, ": ", e.what());
    }
}

void BaseMonsterClass::ShowHeart(bool on) {
    if (auto* heart = MonsterLife.TryGet()) heart->Object().SetActive(on);
}

Vec2 BaseMonsterClass::TargetPosition() const {
    const GameObject* t = PlayerTransform.TryGet();
    return t ? t->Position().XY() : Object().Position().XY();
}

Vec2 BaseMonsterClass::AwayFromTarget() const {
    // On the full three-component positions, as the push is computed.
    const GameObject* t = PlayerTransform.TryGet();
    if (!t) return {};
    engine::Vec3 d = Object().Position() - t->Position();
    float len = d.Length();
    // The depth difference counts in the length but is dropped from the result: an offset of (3,
    // 0, 4) has length 5 and gives (0.6, 0). Coinciding positions give zero, which avoids a
    // division by zero and means no push.
    return len > 1e-6f ? Vec2{d.x / len, d.y / len} : Vec2{};
}

Vec2 BaseMonsterClass::ToTarget() const {
    return (TargetPosition() - Object().Position().XY()).Normalized();
}

void BaseMonsterClass::SetBool(const char* name, bool value) {
    if (auto* a = anim.TryGet()) a->SetBool(name, value);
}

void BaseMonsterClass::SetInt(const char* name, int value) {
    if (auto* a = anim.TryGet()) a->SetInteger(name, value);
}

void BaseMonsterClass::SetSpeed(float speed) {
    if (auto* a = anim.TryGet()) a->SetSpeed(speed);
}
