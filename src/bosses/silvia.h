// Silvia: a sorceress who never moves. Every attack places projectiles at fixed offsets around
// the hero: a lopsided ring of four points, a cross or the diagonals. The pool and the pause
// change with the lives left; at two lives a long final attack ends with one more projectile
// above the hero and the heart shown, and at one life Spare ends the fight (story: the
// kill-or-spare ending; rush: the win).
#pragma once

#include <array>

#include "bosses/base_boss_class.h"
#include "platform/math.h"

namespace engine {
class Animator;
}

class Silvia : public BaseBossClass {
  public:
    ENGINE_COMPONENT(Silvia)

    // Offsets from the hero: the ring's points go to Bullets[0] to [3] in this order.
    static constexpr std::array<engine::Vec2, 4> kRing = {
        {{-4, 0}, {-0.8f, 4}, {4, 0}, {-0.8f, -4}}};
    static constexpr std::array<engine::Vec2, 4> kCross = {{{-3, 0}, {0, 3}, {3, 0}, {0, -3}}};
    // The cross all at once, in the order it is placed.
    static constexpr std::array<engine::Vec2, 4> kCrossAtOnce = {
        {{-3, 0}, {3, 0}, {0, 3}, {0, -3}}};
    static constexpr std::array<engine::Vec2, 4> kDiagonals = {
        {{-3, 3}, {3, -3}, {3, 3}, {-3, -3}}};

    void BossAttack() override;
    engine::Seq BossDamaged() override;
    engine::Seq BossDeath() override;
    engine::Seq BossSpared() override;
    // The end at one life.
    engine::Seq Spare();

    void CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const override;

  private:
    engine::Seq Attack1();
    engine::Seq Attack2();
    engine::Seq Attack4();
    engine::Seq Attack5();
    engine::Seq Attack6();

    void SetAttack(int pose);
    engine::Vec2 HeroPos() const;
    // Bullets[k] at the hero's position (read now) plus `offset`.
    void SpawnAtHero(int k, engine::Vec2 offset);
    void HealAt(engine::Vec2 at);
};

// The dashing shot: four dashes at the hero, each one push for a physics step, then it fades;
// gone 6 s after it starts.
class SilviaBullet1 : public engine::Component {
  public:
    ENGINE_COMPONENT(SilviaBullet1)

    int Dmg = 25;
    float ForceD = 2;
    // True while dashing; nothing reads it.
    bool CanMove = false;

    engine::Vec2 Heading() const { return Vec; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq Dashes();
    engine::Vec2 Vec;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::Animator> Anim;
    engine::ObjectHandle Player;
};

// The thrown knife: one impulse at the hero, turned along its flight; gone after 4 s. It always
// hurts for 20.
class SilviaKnifeBullet : public engine::Component {
  public:
    ENGINE_COMPONENT(SilviaKnifeBullet)

    static constexpr int kDamage = 20;
    static constexpr float kLifetime = 4;

    float ForceD = 2;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    engine::Vec2 Vec;
    float Deg = 0;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::ObjectHandle Player;
};

// The falling projectile: it hangs while CanMove is set (level data clears it), then falls
// faster and faster to the height the hero stood at when it appeared, stays there 1 s, fades
// for 3 s and goes.
class SilviaRoyale : public engine::Component {
  public:
    ENGINE_COMPONENT(SilviaRoyale)

    int Dmg = 25;
    float ForceD = 2;
    bool CanMove = true;
    // The landing height; the hero's y at the start.
    float Y = 25;

    bool Landed() const { return removing_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::Animator> Anim;
    engine::ObjectHandle Player;
    bool removing_ = false;
};
