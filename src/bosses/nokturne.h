// Nokturne: a boss of the night among her pillars. The pillars orbit her, are flung at the hero
// and called back; chains fall from above and rise from below; slimes come out of fixed spawn
// points after her lines. After every five attacks (the first time after the opening attack and
// six more) she rests with her heart out for 6 s. A hit that leaves one life ends the fight:
// the kill-or-spare ending in the story, the win in a rush. She has no final attack and no
// Spare, and uses the framework's death and spare.
#pragma once

#include "bosses/base_boss_class.h"
#include "platform/math.h"

namespace engine {
class Animator;
class BoxCollider2D;
}  // namespace engine

class NocturnePillar;

class Nokturne : public BaseBossClass {
  public:
    ENGINE_COMPONENT(Nokturne)

    static constexpr float kHeartTime = 6;
    static constexpr float kSlimeReach = 3.5f;  // slimes come only out of points farther away

    // Worked through in this order.
    std::vector<engine::Handle<NocturnePillar>> Pillars;
    // Where slimes can be created.
    std::vector<engine::Vec2> SpawnPoints;

    int Attacks() const { return AttackCounter; }
    bool WantsToTalk() const { return ReadyToTalk; }

    void BossAttack() override;
    engine::Seq BossDamaged() override;

    void OnDisable() override;
    void CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const override;

  private:
    // The count parameters of the original calls are ignored and left out.
    engine::Seq FirstAttack();
    engine::Seq PillarPunchOrMagnet();
    engine::Seq PillarRotate(bool enable);
    engine::Seq PillarHeroPunch();
    engine::Seq ChainAttack();
    engine::Seq ChainAttackReverse();
    engine::Seq SpawnSlime();
    // Shows Phrases[comment], waits, then starts `method` on the boss (it sets Active itself);
    // without one, Active is set.
    engine::Seq Phrase(int comment, float wait, engine::Seq method);
    engine::Seq PushSomeTimes();

    // Every pillar not already sent to the boss is called back, 0.2 s apart (also after one
    // that is skipped); `stopOrbit` also ends the orbit of each one sent.
    engine::Seq CallBack(bool stopOrbit);
    // A volley of 6 to 8 chains of Bullets[bullet], `dy` above or below the boss.
    engine::Seq Chains(int bullet, float dy);
    void SetAllRotate(bool on);
    engine::Vec2 HeroPos() const;

    bool ReadyToTalk = false;
    // Her own counter: it hides the base class's float, which she never reads or writes.
    int AttackCounter = -2;
};

// A pillar of the arena: it orbits its Master while Rotate is set, and is flung at the hero or
// back to the boss. Dangerous while orbiting and while flung; it hurts the hero's body.
class NocturnePillar : public engine::Component {
  public:
    ENGINE_COMPONENT(NocturnePillar)

    static constexpr float kOrbitSpeed = 20;  // degrees per second of frame time
    static constexpr float kStopDrag = 100;

    float Force = 1;
    float Duration = 1;
    bool Rotate = false;
    bool GoToBoss = false;
    engine::ObjectHandle Master;
    engine::ObjectHandle Hero;
    bool Danger = false;
    int Damage = 20;

    // Fling toward Master with `Force` times `force`.
    void GoToMaster(float force);
    // Fling at the hero, three times as hard.
    void GoToHero();
    // Fling away from Master; no code calls it (an animation or level data may).
    void Punch();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collider& other) override;

  private:
    // The fling, a sequence of the pillar's own: the boss's stop-all never cancels it.
    engine::Seq GoToEnum(engine::ObjectHandle from, engine::ObjectHandle to, float forceMulti);
    void HurtHero(engine::Collider& other);

    engine::Vec3 zAxis{0, 0, 1};
    engine::Handle<engine::BoxCollider2D> Box;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::Animator> Anim;
};

// A chain, falling from above or rising from below: pushed every frame for 6.5 s, still, then
// gone 7.5 s after it appeared. It hurts through the hero hit-box and stays.
class NocturneChains : public engine::Component {
  public:
    ENGINE_COMPONENT(NocturneChains)

    int Dmg = 25;
    engine::Vec2 Vec{0, -1};
    float ForceD = 2;

    bool Pushing() const { return CanMove; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq Life();
    bool CanMove = true;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::Animator> Anim;
    engine::ObjectHandle Player;
};
