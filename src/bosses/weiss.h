// Weiss: a framework boss that never moves by itself. His attacks create projectiles beside him
// or around the hero; a phrase marks each band of three lives, and about twenty heart hits in
// (81 to 79 lives) a scripted end records the end of the part, merges the events into the save
// file and hands over to one of two scene objects. Also his projectiles and the volley object.
#pragma once

#include <vector>

#include "bosses/base_boss_class.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "world/enemy_projectiles.h"

class Weiss : public BaseBossClass {
  public:
    ENGINE_COMPONENT(Weiss)

    // The story end shows SceneIfTrue at the first of these events that is set.
    std::vector<int> TargetEvents;
    engine::ObjectHandle SceneIfTrue;
    engine::ObjectHandle SceneIfFalse;
    // Destroyed 3 s after a story end that failed.
    engine::ObjectHandle BossObject;

    // Projectile templates (Bullets) and speech objects (Phrases) the fight addresses.
    static constexpr int kBullets = 5;
    static constexpr int kPhrases = 11;
    // The progress event of the end of the part.
    static constexpr int kEndEvent = 18;

    void BossAttack() override;
    engine::Seq BossDamaged() override;
    engine::Seq BossDeath() override;
    engine::Seq BossSpared() override;

    engine::Seq Attack2();
    engine::Seq Attack3();
    engine::Seq Attack4();
    engine::Seq Attack5();
    engine::Seq Attack6();
    engine::Seq Attack7();

    void CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const override;

  private:
    friend void RegisterWeiss(engine::ComponentRegistry& reg);
    friend struct WeissTestAccess;

    // Level data opens the kill-or-spare ending with it.
    void Spare();
    engine::Seq Attack0();
    engine::Seq Attack1();
    // The scripted end at 81 to 79 lives.
    engine::Seq End();
    engine::Seq EndFailed();
    // Creates Bullets[index] at `at`.
    void Spawn(int index, engine::Vec2 at);
    engine::Vec2 Here() const;
    engine::Vec2 Hero() const;
    engine::GameObject& Phrase(int index) const;
    void ShowPhrase(int index);
};

// The three projectiles: each waits, flies at the hero by impulses, stops, turns harmless and
// removes itself. Of DefaultBullet they keep only `damage`: their own start and contact replace
// the base's.
class WeissProjectile : public DefaultBullet {
  public:
    float multiplier = 1;
    float ForceD = 1;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Hurts only while set.
    bool Harmful() const { return Active; }

  protected:
    virtual engine::Seq Plee() = 0;
    // The impulse along Vec.
    void Kick();
    // Vec toward the hero's position now, then the impulse.
    void PushTowardHero();
    void SetStage(int stage);

    bool Active = true;
    engine::ObjectHandle Player;
    engine::Vec2 Vec;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::Animator> anim;
};

// Homes on the hero with nine pushes, then stops and stays 3 s harmless.
class WeissDoubleSwords : public WeissProjectile {
  public:
    ENGINE_COMPONENT(WeissDoubleSwords)

  protected:
    engine::Seq Plee() override;
};

// One impulse along the line to the hero at its start; harmless at 1.6 s while it flies on.
class WeissTeeth1 : public WeissProjectile {
  public:
    ENGINE_COMPONENT(WeissTeeth1)

  protected:
    engine::Seq Plee() override;
};

// Homes like the swords and leaves a heal where it stops; level data may make it throw a
// shuriken.
class WeissTeeth2 : public WeissProjectile {
  public:
    ENGINE_COMPONENT(WeissTeeth2)

    engine::ObjectHandle Heal;
    engine::ObjectHandle Shuriken;

    // Creates Shuriken here; nothing when it is not set.
    void SpawnShuriken();

  protected:
    engine::Seq Plee() override;
};

// While shown: endless volleys of Bullet above, below and right of the hero. Every showing
// raises the alert counter once more; nothing lowers it.
class WeissAppears : public engine::Component {
  public:
    ENGINE_COMPONENT(WeissAppears)

    engine::ObjectHandle Bullet;
    // Pause after the last shot of each volley; 0 is none.
    float TimeBetweenBullets = 0;

    void OnEnable() override;

  private:
    engine::Seq Attack();
    engine::Seq Attack2();
    void Shoot(engine::Vec2 offset);

    engine::ObjectHandle hero;
};

void RegisterWeiss(engine::ComponentRegistry& reg);
