// Two stand-alone monsters hurt only through their heart. The Bush wanders, and while the hero is
// within 3 units it throws shots and then shows its heart for 3 s. The Slime waits until the hero
// comes within 5 units, then jumps about, drops shots at each landing and shows its heart after
// every second jump.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody2D;
}  // namespace engine

class Bush : public engine::Component {
  public:
    ENGINE_COMPONENT(Bush)

    static constexpr float kReach = 3;
    static constexpr int kContactDamage = 20;
    static constexpr float kRecoilForce = 120;
    static constexpr float kDeathForce = 200;

    int HP = 5;
    int Dmg = kContactDamage;  // contact damage, per object
    float Force = 0;
    engine::ObjectHandle Bullet;
    engine::ObjectHandle MonsterLife;

    bool IsAlive() const { return Alive; }
    bool HoldsAlert() const { return alert; }
    engine::Vec2 Direction() const { return Vec; }

    void Start() override;
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Seq Going();
    engine::Seq Attack();
    engine::Seq Drag();
    engine::Seq Die();

  private:
    void Throw();
    bool Alive = true;
    bool IsAttacked = false;
    bool alert = false;
    engine::Vec2 Vec;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<engine::Collider> Col;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::ObjectHandle Player;
};

class Slime : public engine::Component {
  public:
    ENGINE_COMPONENT(Slime)

    static constexpr float kReach = 5;

    int HP = 5;
    float Force = 0;
    float JumpWait = 2;
    engine::ObjectHandle Bullet;
    engine::ObjectHandle MonsterLife;

    bool IsAlive() const { return Alive; }
    bool HoldsAlert() const { return alert; }
    int Jumps() const { return Count; }

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

    engine::Seq Jump();
    engine::Seq Drag();
    engine::Seq Die();
    engine::Seq SlimeOnDie();

  private:
    int Count = 0;
    bool Alive = true;
    bool IsAttacked = false;
    bool alert = false;
    engine::Vec2 Vec;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<engine::Collider> Col;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::ObjectHandle Player;
};
