// The three monsters on the monster framework: Enemy (four random attacks, then a heart pause;
// its death records progress event 16), Nautilus (three aimed dashes that leave shots, then a
// heart pause) and NebulaSlime (five short dashes, then a heart pause; it splits when it dies).
// All three lose one life per heart hit, recoil from a hit and die pushed away from the hero,
// dropping a heal.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "world/base_monster_class.h"

namespace engine {
class SpriteRenderer;
}

// What the three share: the heart pause, the hit and its recoil, and the death.
class FrameworkMonster : public BaseMonsterClass {
  public:
    static constexpr float kHeartPause = 4;  // game seconds
    static constexpr float kStopDrag = 100;
    static constexpr float kRecoilForce = 60;
    static constexpr float kRecoilPush = 0.5f;
    static constexpr float kRecoilRest = 1.5f;
    static constexpr float kDeathPush = 0.5f;
    static constexpr float kDeathRest = 1;

    std::vector<engine::ObjectHandle> DeleteAfterDefeat;
    engine::ObjectHandle HpRegen;

    void Damaged() override;
    engine::Seq Die() override;

  protected:
    engine::Seq HearthPause(bool turnBack);
    engine::Seq DamagedEnemy();
    // The kind's own first steps of a death (progress, sprite, clean-up, drop).
    virtual void BeginDeath() = 0;
    // Between the death's pushes (NebulaSlime splits there).
    virtual void Split() {}
    // The death's last step after the body stops: lowers the alert counter and removes the
    // monster component (NebulaSlime: its own rules).
    virtual void EndDeath();
    void CleanUp();
    // A heal copy at the monster's position + up to 0.5 on each axis.
    void DropHeal();
    // A copy of Bullets[index] at a position (index and template checked).
    engine::GameObject& Spawn(std::size_t index, engine::Vec2 at);
    // The monster's position + (U(-dx, dx), U(-dy, dy)), x drawn first.
    engine::Vec2 Scatter(float dx, float dy) const;
};

class Enemy : public FrameworkMonster {
  public:
    ENGINE_COMPONENT(Enemy)

    static constexpr int kDeathEvent = 16;
    static constexpr float kShotWait = 4.5f;
    static constexpr float kVolleyWait = 1.2f;

    void EnemyAttack() override;

    // What the last selection started: 0 the heart pause, 1 to 3 the attacks.
    int LastChoice() const { return lastChoice_; }

  protected:
    void BeginDeath() override;

  private:
    engine::Seq Attack1();
    engine::Seq Attack2();
    engine::Seq Attack3();
    int lastChoice_ = -1;
};

class Nautilus : public FrameworkMonster {
  public:
    ENGINE_COMPONENT(Nautilus)

    static constexpr int kDashes = 3;
    static constexpr int kShotsPerDash = 3;
    static constexpr float kShotGap = 0.3f;

    float Angle() const { return Deg; }

    void EnemyAttack() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    void BeginDeath() override;

  private:
    engine::Seq MeleeAttack();
    // Deg toward the target and the turn to it; a target exactly on the monster keeps the last
    // angle (it has no direction).
    void Aim(bool log);
    engine::Handle<engine::SpriteRenderer> Sprite;
    float Deg = 0;
    engine::Vec2 Vec;
};

class NebulaSlime : public FrameworkMonster {
  public:
    ENGINE_COMPONENT(NebulaSlime)

    static constexpr int kDashes = 5;
    static constexpr int kSplitCopies = 3;

    bool ShouldStopAlert = true;

    void EnemyAttack() override;

  protected:
    void BeginDeath() override;
    void Split() override;
    void EndDeath() override;

  private:
    engine::Seq MeleeAttack();
    engine::Vec2 Vec;
};
