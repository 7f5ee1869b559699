// The base of the framework monsters: a sight zone that engages and calms the monster and raises
// and lowers the hero's alert counter, an attack loop driven by AttackReady, heart hits read from
// the monster's heart, contact damage with knock-back, and a timed death. Subclasses supply the
// attacks, the hit reaction and their own death; the base supplies the order they are called in.
//
// Every frame, in this order: engage, calm, heart hit, next attack.
//
// The alert counter is balanced per monster: a monster raises it once while it is engaged and
// lowers it only for a raise of its own. A monster that starts engaged (Active with the hero in
// sight on its first frame) raises it then; one that starts calm, or dies after calming, lowers
// nothing, so it can never hide the hit-box while another monster is still engaged.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Collider;
class Rigidbody2D;
}  // namespace engine
class AudioSystem;
class Character1;
class MonsterLife;

class BaseMonsterClass : public engine::Component {
  public:
    static constexpr const char* kTypeName = "BaseMonsterClass";

    static constexpr float kDeathPushWait = 1;  // game seconds
    static constexpr float kWallDrag = 20;      // a dash that meets a wall
    static constexpr float kSoundVolume = 0.7f;

    int Damage = 0;
    int Life = 0;
    float Die_force = 0;
    bool Active = true;
    bool AttackReady = true;
    bool Died = false;
    float Force = 0;
    std::vector<engine::ObjectHandle> Bullets;
    engine::Handle<::MonsterLife> MonsterLife;
    int CounterAttacks = 0;
    engine::Handle<engine::Collider> VisionCollider;
    bool HeartIsATrigger = false;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Rigidbody2D> rigi;
    engine::Handle<engine::BoxCollider2D> col1;
    engine::Handle<Character1> PlayerCharacter;
    engine::ObjectHandle PlayerTransform;
    engine::Handle<engine::Collider> PlayerCollider;
    engine::Handle<AudioSystem> AudioSystem1;
    engine::Vec2 vector;
    float Alert_distance = 3;
    bool Spared = false;
    std::vector<int> SoundIndex;

    virtual void EnemyAttack() {}
    virtual void Damaged();
    virtual engine::Seq Die();
    virtual void DoSound(int id);

    // This monster holds one raise of the alert counter.
    bool HoldsAlert() const { return alertHeld_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    // The hero hurt by a body contact, with the knock-back away from the monster.
    void HurtTarget();
    // A dash that met a solid collider: the body turns solid and stops.
    void StopAtWall(engine::Collider& other);
    bool TargetTouches(const engine::Collider* own) const;
    // Lowers the alert counter for this monster's own raise, if it holds one.
    void ReleaseAlert();
    void ShowHeart(bool on);
    // Unit vector from the target to the monster (zero when either is missing).
    engine::Vec2 AwayFromTarget() const;
    engine::Vec2 ToTarget() const;
    engine::Vec2 TargetPosition() const;
    void SetBool(const char* name, bool value);
    void SetInt(const char* name, int value);
    void SetSpeed(float speed);

  private:
    void StartAttack();
    void StopAttack();
    bool alertHeld_ = false;
};
