// The Duke's projectiles, the Kinetic family, and his sword prop. Each projectile finds the hero
// when it starts, runs its own course (a direction and a may-move switch changed over game
// time), sets its body's velocity from them every frame, hurts the hero only through the hero
// hit-box and removes itself at a fixed time. A hit never removes a projectile.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody2D;
}  // namespace engine

// What every Kinetic projectile shares: its settings, the hero, its body and the hit.
class KineticProjectile : public engine::Component {
  public:
    int Dmg = 25;
    // Units per second.
    float ForceD = 2;
    // Read only by KineticBullet1.
    float multiplier = 1;

    engine::Vec2 Heading() const { return Vec; }

    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    // Body, hero and (withAnim) animation controller of the own object.
    void Find(bool withAnim);
    // Unit vector from here to the hero now; zero on the hero or without one.
    engine::Vec2 ToHero() const;
    // Angle to the hero from Degree::GetDegree; not-a-number on the hero.
    float DegToHero() const;
    void SetVelocity(engine::Vec2 v);
    void Disappear();
    void SetAnimSpeed(float speed);
    void DestroySelf();

    engine::Vec2 Vec;
    engine::ObjectHandle Player;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::Animator> Anim;
};

// Aimed shot: turned toward the hero, still for 1 s, then straight at where he was.
class KineticBullet1 : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticBullet1)
    static constexpr float kHold = 1;
    static constexpr float kLifetime = 5;

    KineticBullet1() {
        Dmg = 10;
        ForceD = 6;
    }
    bool Started() const { return Start_Bullet; }

    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitDelete();
    engine::Seq WaitPlee();
    float Deg = 0;
    bool Start_Bullet = false;
};

// Wanderer: a new direction every 2 s, five times, only left, down, down-left or none.
class KineticBullet2 : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticBullet2)
    static constexpr float kStep = 2;
    static constexpr int kChanges = 5;
    static constexpr float kFade = 3;

    bool CanMove = true;

    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitDelete();
    void NewDirection();
};

// Boomerang: out toward the hero for 3 s, back along the same line for 3 s.
class KineticCrescent : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticCrescent)
    KineticCrescent() {
        Dmg = 20;
        ForceD = 3;
    }

    // Never read: the crescent always flies.
    bool CanMove = false;

    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitDelete();
};

// Fencer: five cycles of a back-step and a thrust at the hero; it faces him while it stands.
class KineticRapier : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticRapier)
    static constexpr int kCycles = 5;

    bool CanMove = false;

    void Start() override;
    void Update() override;

  protected:
    // One back-step and thrust; ends with the thrust's second gone and CanMove still set.
    engine::Seq Lunge();

  private:
    engine::Seq WaitDelete();
    float Deg = 0;
};

// One back-step and thrust, still flying along the thrust while it fades.
class KineticRapierDuke : public KineticRapier {
  public:
    ENGINE_COMPONENT(KineticRapierDuke)

    void Start() override;

  private:
    engine::Seq WaitDelete();
};

// Reaper: three cycles of a spin, a dash at the hero and a pause.
class KineticReaper : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticReaper)
    static constexpr int kCycles = 3;

    bool CanMove = false;

    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitDelete();
};

// Straight at where the hero was when it was made.
class KineticStar : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticStar)
    KineticStar() { Dmg = 10; }

    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitDelete();
};

// Straight along (x, y) while CanMove is set; with the defaults it stands still.
class KineticWall : public KineticProjectile {
  public:
    ENGINE_COMPONENT(KineticWall)
    static constexpr float kLifetime = 5;

    bool CanMove = false;
    float x = 0;
    float y = 0;

    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitDelete();
};

// A sword that keeps pointing at the hero; it does no damage and goes only when level data
// starts DestroyBullet.
class DukeSwordEpic : public engine::Component {
  public:
    ENGINE_COMPONENT(DukeSwordEpic)
    static constexpr float kFade = 1;

    // Fades the first animation controller on the sword or its children, then removes it.
    engine::Seq DestroyBullet();

    void Start() override;
    void Update() override;

  private:
    void Aim();
    float degree = 0;
    engine::ObjectHandle Player;
};
