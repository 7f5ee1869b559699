// The Procurator: a framework boss who dashes and creates swords, claws, shuriken, guns and walls
// of swords around himself or the hero. An opening combo at the first attack (which in the story
// marks his event and saves twice), random combos from a pool that grows in four bands of lives
// with a rest and a remark after every four, and the end when a hit reaction leaves 50 lives or
// fewer. Also his gun prop and his wall of swords.
#pragma once

#include <vector>

#include "bosses/base_boss_class.h"
#include "platform/handle.h"
#include "platform/math.h"

class Procurator : public BaseBossClass {
  public:
    ENGINE_COMPONENT(Procurator)

    std::vector<int> TargetEvents;  // never read
    int CommentCount = 1;           // never read
    // The opening combo has not been handed over yet.
    bool IsAFirstAttack = true;
    engine::ObjectHandle SceneIfTrue;
    engine::ObjectHandle SceneIfFalse;  // never read
    engine::ObjectHandle BossObject;    // never read

    static constexpr int kBullets = 12;
    static constexpr int kPhrases = 10;
    // The progress event marked (and saved) at the first attack in the story.
    static constexpr int kEvent = 33;

    void BossAttack() override;
    engine::Seq BossDamaged() override;
    engine::Seq BossSpared() override;

    // No caller in the code.
    engine::Seq Attack4v();
    engine::Seq Attack5f();
    engine::Seq Attack6w();
    // Started by the tornado combo.
    engine::Seq ShurikenForTornado();

    engine::Vec2 LastTarget() const { return transformPos; }

    void CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const override;

  private:
    friend void RegisterProcurator(engine::ComponentRegistry& reg);
    friend struct ProcuratorTestAccess;

    // Level data ends a story fight with it.
    void Spare();
    void Comment();

    void Make(int index, engine::Vec2 at);
    void Swords(engine::Vec2 at) { Make(0, at); }
    void Claws(engine::Vec2 at) { Make(1, at); }
    void BigClaws(engine::Vec2 at) { Make(2, at); }
    void GunLeft(engine::Vec2 at) { Make(4, at); }
    void GunRight(engine::Vec2 at) { Make(5, at); }
    void Rockets(engine::Vec2 at) { Make(7, at); }

    engine::Seq FirstAttackCombo0();
    engine::Seq ShiftAttackCombo1(int count);
    engine::Seq TornadoAttackCombo2(int count);
    engine::Seq ClawsAttackCombo3(int count);
    engine::Seq BigClawsAttackCombo4(int count);
    engine::Seq WallCombo5(int count);
    engine::Seq SwordCombo6(int count);
    engine::Seq GunCombo7(int count);
    engine::Seq RoyalCombo8(int count);
    engine::Seq SwordsCombo9(int count);

    engine::Seq DefaultShiftAttack(float time);
    engine::Seq DefaultTornadoAttack(float time);
    engine::Seq GunTornadoForCombo(float time, float value);
    // A dash toward `target` with force `force`, "Attack" set to `attack`.
    engine::Seq Dash(engine::Vec2 target, int attack, float force, float time);
    // Starts the combo `pick` of the pool for the current lives.
    void StartPick(int pool, int pick);

    engine::Vec2 Here() const;
    engine::Vec2 Hero() const;

    engine::Vec2 transformPos;
};

// A gun prop: shoots its shot whenever its animation allows it, stops after TimeShooting, and
// removes its parent (the gun template's root) when its animation says so.
class Tommygun : public engine::Component {
  public:
    ENGINE_COMPONENT(Tommygun)

    engine::ObjectHandle Bullets;
    float TimeShooting = 2;
    // Shoots to the left and is mirrored top to bottom.
    bool Inverse = false;
    // Set by the prop's animation.
    bool CanShoot = false;
    bool Shoot = false;
    bool DestroyIt = false;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Seq TimerShoot(float time);
    engine::Seq BulletShoot();

    engine::Handle<engine::Animator> Anim;
    engine::Vec2 PlayerPos;  // never read
};

// A wall of swords: moves along (x, y) at ForceD while CanMove, hurts the hero's hit-box on
// every entry, and goes after 15 s.
class WallOfSwords : public engine::Component {
  public:
    ENGINE_COMPONENT(WallOfSwords)

    float x = 0;
    float y = 0;
    bool CanMove = false;
    float multiplier = 1;  // never read
    float ForceD = 3;
    int Dmg = 25;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq WaitDelete();

    engine::ObjectHandle Player;
    engine::Vec2 Vec;
    engine::Handle<engine::Rigidbody2D> Rigi;
};

void RegisterProcurator(engine::ComponentRegistry& reg);
