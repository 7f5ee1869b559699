// Hazards, heals, alert zones and breakables: spike traps, damaging solids, heal pick-ups, zones
// that raise or lower the alert counter, and vases that break and may release a treasure.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

class BaseMonsterClass;
class Character1;

// Spikes whose own animation raises and lowers Damage; they hurt a hero standing in them while
// it is up, and hold one count of the alert counter while he is inside.
class spikes : public engine::Component {
  public:
    ENGINE_COMPONENT(spikes)

    static constexpr int kDamage = 15;

    int Dmg = kDamage;  // per trap, so a level can tune it
    bool Damage = false;
    bool HeroIsHere = false;
    float Speed = 1;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    engine::Handle<Character1> hero_;
};

// A solid that hurts the hero each time he bumps into it.
class DamageOnStep : public engine::Component {
  public:
    ENGINE_COMPONENT(DamageOnStep)

    static constexpr int kDamage = 15;

    int Dmg = kDamage;  // per object, so a level can tune it

    void OnCollisionEnter(engine::Collider& other) override;
};

// A heal pick-up, taken by the hero's hit-box (and his body with WithoutAlert); it vanishes.
class HpOnStep : public engine::Component {
  public:
    ENGINE_COMPONENT(HpOnStep)

    static constexpr int kMaxHp = 100;
    static constexpr float kVolume = 0.7f;

    int hp = 33;
    bool WithoutAlert = false;

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    // The hit-box and the body can enter in the same step; the pick-up heals once.
    bool taken_ = false;
};

// An ambush: its monsters and objects are hidden until the hero enters its zone; once every
// monster has died the objects are hidden again and the trap is gone. Monsters are held by handle:
// one that was removed counts as died.
class MonsterTrap : public engine::Component {
  public:
    ENGINE_COMPONENT(MonsterTrap)

    static constexpr int kAlertsPerEntry = 3;

    std::vector<engine::Handle<BaseMonsterClass>> Monsters;
    std::vector<engine::ObjectHandle> Objects;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void ShowAll(bool on);
};

// Raises (on) or lowers the alert counter when the hero enters.
class AlertPlayerTrigger : public engine::Component {
  public:
    ENGINE_COMPONENT(AlertPlayerTrigger)

    bool on = true;

    void OnTriggerEnter(engine::Collider& other) override;
};

// A vase that breaks under a hero projectile or an "enemy" object, releasing its treasure.
class Vase : public engine::Component {
  public:
    ENGINE_COMPONENT(Vase)

    static constexpr float kVolume = 0.7f;
    static constexpr int kBrokenOrder = 3;
    static constexpr float kRemoveSeconds = 1.0f;

    engine::ObjectHandle treasure;
    engine::ObjectHandle light;

    bool Broken() const { return Destroyed; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collider& other) override;
    void Break();

  private:
    engine::Seq BreakWait();
    bool Destroyed = false;
};
