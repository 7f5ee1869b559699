// Vortex: a whirlwind boss that dashes at the hero, throws five-pointed bursts of star bullets
// and drops spray shots. The pool and the pause between attacks change with the lives left; at
// two lives a long scripted final attack ends with the heart shown, and at one life Spare ends
// the fight (story: the kill-or-spare ending; rush: the win).
#pragma once

#include <array>

#include "bosses/base_boss_class.h"
#include "platform/math.h"

class Vortex : public BaseBossClass {
  public:
    ENGINE_COMPONENT(Vortex)

    // The point the final attack flies to twice.
    float endX = 0;
    float endY = 0;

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
    engine::Seq Attack3();
    engine::Seq Attack4();
    engine::Seq Attack5();

    // Whirlwind on, one continuous force of `force` along `dir` (a unit vector), trigger mode,
    // drag 0 and mass 1.
    void DashAlong(engine::Vec2 dir, float force);
    void DashTo(engine::Vec2 point, float force);
    // Whirlwind off, still, heavy and damped.
    void Stop();
    void SprayShot();
    void StarBurst(int pattern, int bullet);
    // `count` copies of Bullets[bullet] launched in random directions.
    void RandomBurst(int bullet, int count);
    void SetPose(int pose);
    void Whirl(bool on);
    engine::Vec2 HeroPos() const;
    engine::Vec2 BossPos() const;
};

// A star bullet: launched by one impulse, along a star point or in a random direction, gone
// 6 s after its launch. It hurts through the hero hit-box and stays.
class VortexBullet : public engine::Component {
  public:
    ENGINE_COMPONENT(VortexBullet)

    static constexpr float kLifetime = 6;
    // Unit vectors, clockwise from the top: a star pointing up, and the same turned by 36°.
    static constexpr std::array<std::array<engine::Vec2, 5>, 2> kPatterns = {{
        {{{0, 1},
          {0.9510565f, 0.309017f},
          {0.5877852f, -0.809017f},
          {-0.5877852f, -0.809017f},
          {-0.9510565f, 0.309017f}}},
        {{{0.5877852f, 0.809017f},
          {0.9510565f, -0.309017f},
          {0, -1},
          {-0.9510565f, -0.309017f},
          {-0.5877852f, 0.809017f}}},
    }};

    int Dmg = 20;
    float ForceD = 5000;

    // Random launch: turned to its heading.
    void Init();
    // Star launch along point `pos` (0 to 4) of star `pattern` (0 or 1); not turned.
    void Init(int pos, int pattern);
    engine::Vec2 Heading() const { return Vec; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    void Fetch();

    engine::Vec2 Vec;
    engine::ObjectHandle Player;
    engine::Handle<engine::Rigidbody2D> Rigi;
};
