// The components on enemy shot and damage-zone templates. Each finds the hero when it starts,
// moves itself, hurts the hero only through the hero hit-box (tag "Lifepoint", shown while a
// threat is engaged) and removes its object after a fixed game time. A hit never removes a shot.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody2D;
}  // namespace engine

namespace world {
// Character1.MinusHp(damage), then the hero's knock-back away from `from` on the hero's own
// component (skipped when the hero is gone).
void HurtHero(const engine::ObjectHandle& hero, int damage, engine::Vec2 from);
bool IsHeroHitBox(const engine::Collider& other);
}  // namespace world

// A shot whose motion and removal come from its template or its creator. The base of further
// shots: a subclass brings its own Start and OnTriggerEnter.
class DefaultBullet : public engine::Component {
  public:
    ENGINE_COMPONENT(DefaultBullet)

    int damage = 20;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    engine::ObjectHandle player;
};

// The same, and it destroys DeleteObj (it may list itself) when it hits.
class DefaultBulletDelete : public engine::Component {
  public:
    ENGINE_COMPONENT(DefaultBulletDelete)

    int damage = 20;
    std::vector<engine::ObjectHandle> DeleteObj;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::ObjectHandle player;
};

// One impulse toward the hero at start; gone after 4 s.
class BulletTransform : public engine::Component {
  public:
    ENGINE_COMPONENT(BulletTransform)

    static constexpr int kDamage = 20;
    static constexpr float kLifetime = 4;

    int Dmg = kDamage;
    float ForceD = 2;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::ObjectHandle Player;
    engine::Vec2 Vec;
};

// A still damage zone: 5 s, then "Disappear" and 2 s more (it still hurts meanwhile).
class DamageDetail : public engine::Component {
  public:
    ENGINE_COMPONENT(DamageDetail)

    static constexpr float kLifetime = 5;
    static constexpr float kFade = 2;

    int Dmg = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    engine::ObjectHandle Player;
    engine::Handle<engine::Animator> Anim;
};

// Homes on the hero for 1 s, then flies straight on; gone 4 s later.
class LeavesBullet : public engine::Component {
  public:
    ENGINE_COMPONENT(LeavesBullet)

    static constexpr float kChase = 1;
    static constexpr float kLifetime = 4;  // after the chase

    int Dmg = 10;
    float ForceD = 2;

    bool Chasing() const { return Chase; }
    engine::Vec2 Heading() const { return Vec; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    void PointAtHero();
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::ObjectHandle Player;
    engine::Vec2 Vec;
    bool Chase = true;
    float Deg = 0;
};

// One impulse in a random direction at start; gone after 4 s.
class SlimeBullet : public engine::Component {
  public:
    ENGINE_COMPONENT(SlimeBullet)

    static constexpr float kLifetime = 4;

    int Dmg = 20;
    float ForceD = 2;

    engine::Vec2 Heading() const { return Vec; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::ObjectHandle Player;
    engine::Vec2 Vec;
};
