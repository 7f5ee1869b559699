// Small stand-alone monsters: the Penek stump that charges the hero, the AngryPlant that drops
// shots while he stands in its zone, and the Ghost and RLEnemy that only move.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
// Forward declarations are enough, as the classes below only hold handles to these types.
class Animator;
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class TilemapCollider2D;
}  // namespace engine

// Active and Died tell idle, engaged and dying apart, while Attack and Die run as coroutines over
// many frames.
class Penek : public engine::Component {
  public:
    ENGINE_COMPONENT(Penek)

    static constexpr float kNotice = 3;
    // Larger than kNotice, so a small step back does not end the fight.
    static constexpr float kGiveUp = 5;
    static constexpr int kContactDamage = 25;
    static constexpr float kVolume = 0.7f;

    int Dmg = kContactDamage;  // contact damage, per object
    // Scales both the charge and the push at death; at the default 0 the stump winds up but gets
    // no impulse.
    float Force = 0;
    engine::ObjectHandle MonsterLife;

    bool Engaged() const { return !Active; }
    bool Dead() const { return Died; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Seq Attack();
    engine::Seq Die();

  private:
    // True while idle; cleared on noticing the hero, set again once he is beyond kGiveUp.
    bool Active = true;
    bool Died = false;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::BoxCollider2D> Col;
    engine::ObjectHandle Player;
    engine::ObjectHandle Audio;
};

// Fights only while the hero is in its trigger zone; his leaving cancels waiting shots and hides
// the heart.
class AngryPlant : public engine::Component {
  public:
    ENGINE_COMPONENT(AngryPlant)

    static constexpr float kRhythm = 1.5f;
    static constexpr float kVolume = 0.8f;

    // True while waiting for the hero, false while he is inside.
    bool Attack = true;
    engine::ObjectHandle bullet;
    engine::ObjectHandle MonsterLife;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Seq WaitAttack();
    engine::Seq EnableLife();

  private:
    engine::Handle<engine::Animator> Anim;
};

class Ghost : public engine::Component {
  public:
    ENGINE_COMPONENT(Ghost)

    float Force = 0;

    int Direction() const { return direction; }

    void Start() override;
    void Update() override;

    engine::Seq Direct();

  private:
    // 1 is left, 2 up, 3 right and 4 down, along the object's own axes; 0 means no move.
    int direction = 0;
};

class RLEnemy : public engine::Component {
  public:
    ENGINE_COMPONENT(RLEnemy)

    static constexpr float kStep = 0.01f;

    // Picks the axis: up and down when true, sideways otherwise.
    bool isTopDown = false;

    void Awake() override;
    void Update() override;

  private:
    float x = kStep;
    float y = kStep;
    // Contact state of the previous frame, so that only a new contact turns it.
    bool touching_ = false;
    engine::Handle<engine::SpriteRenderer> SR;
    engine::Handle<engine::BoxCollider2D> bc;
    engine::Handle<engine::TilemapCollider2D> TC;
};
