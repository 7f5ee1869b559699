// The Duke: one boss class for two fights, chosen per object by IsInvinciblePhase.
//
// The invincible fight gives every heart hit back and counts it in PhaseCount; nine hits drive
// a script of speech, an opening volley, the theft of spell slots 3, 2 and 1 and a final attack,
// after which a cutscene object takes over (story) or the run is won (rush). The normal fight
// costs lives; the hit that leaves one life shows the cutscene object and the framework's spare
// offer or death follows. Spare, started by level data, closes the normal fight.
//
// Every sequence runs on the Duke, so the framework's stop-all ends attacks, teleports, phrases
// and heart windows together; projectiles already made fly on. All waits count game time.
#pragma once

#include <vector>

#include "bosses/base_boss_class.h"
#include "platform/math.h"

class Duke : public BaseBossClass {
  public:
    ENGINE_COMPONENT(Duke)

    // Teleport points; element 0 is home, where the invincible fight rests. Required.
    std::vector<engine::Vec2> postions;
    // Heart hits taken so far: selects the scripted step.
    int PhaseCount = 0;
    bool IsInvinciblePhase = true;
    // Set by every hit reaction (or preset): the next attack choice runs the scripted step.
    bool ReadyToTalk = false;
    // The spell interface and the on-screen controls, hidden at the ninth invincible hit.
    engine::ObjectHandle SpellsToHide;
    engine::ObjectHandle ControlsToHide;
    // The effect shown for 1 s at each invincible hit, with its bool "Shift".
    engine::Handle<engine::Animator> GodAnimator;

    void BossAttack() override;
    engine::Seq BossDamaged() override;
    engine::Seq BossDeath() override;
    engine::Seq BossSpared() override;

    // Closes the normal fight; level data starts it.
    engine::Seq Spare();

    void Awake() override;
    void Start() override;
    void CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const override;

    // ---- attacks (duke_attacks.cpp) ----
    // A corner of the hero: 0 a (above right), 1 b (above left), 2 c (below right), 3 d.
    engine::Seq PyroblastAttackCombo(int corner, int count, float time);
    engine::Seq PyroblastAttackCombo0a(int count, float time) {
        return PyroblastAttackCombo(0, count, time);
    }
    engine::Seq PyroblastAttackCombo0b(int count, float time) {
        return PyroblastAttackCombo(1, count, time);
    }
    engine::Seq PyroblastAttackCombo0c(int count, float time) {
        return PyroblastAttackCombo(2, count, time);
    }
    engine::Seq PyroblastAttackCombo0d(int count, float time) {
        return PyroblastAttackCombo(3, count, time);
    }
    engine::Seq CrescentCombo(int corner, int count);
    engine::Seq RapierCombo(int corner, int count);
    engine::Seq CrescentCombo1a(int count) { return CrescentCombo(0, count); }
    engine::Seq CrescentCombo1b(int count) { return CrescentCombo(1, count); }
    engine::Seq CrescentCombo1c(int count) { return CrescentCombo(2, count); }
    engine::Seq CrescentCombo1d(int count) { return CrescentCombo(3, count); }
    engine::Seq RapierCombo2a(int count) { return RapierCombo(0, count); }
    engine::Seq RapierCombo2b(int count) { return RapierCombo(1, count); }
    engine::Seq RapierCombo2c(int count) { return RapierCombo(2, count); }
    engine::Seq RapierCombo2d(int count) { return RapierCombo(3, count); }
    engine::Seq ScytcheAttackCombo3a();
    engine::Seq ScytcheAttackCombo3b();
    engine::Seq BigPyroblastAttackCombo0(int count, int iterat, float time);
    engine::Seq FirstAttack(int count);
    engine::Seq FinalAttack(int count);

    // The attack points around hero position p (see duke_attacks.cpp).
    static engine::Vec2 NearPoint(engine::Vec2 p, float k, int corner, int i);
    static engine::Vec2 WidePoint(engine::Vec2 p, int corner, int i);
    static engine::Vec2 SidePoint(engine::Vec2 p, float sx, int i);

  private:
    // A teleport: home with AdditionalIE started after it (1 s steps), or a random point with
    // steps of `time` (AdditionalIE dropped). Never touches Active.
    void DukeShift(bool DefaultPose, engine::Seq AdditionalIE, float time);
    engine::Seq ShiftAnimation(engine::Vec2 pos, engine::Seq AdditionalIE, float time);
    // Shows Phrases[comment] for `wait` s, then starts `method` or sets Active.
    engine::Seq Phrase(int comment, float wait, engine::Seq method);
    // Phrase, then at once empties spell slot `spell`.
    engine::Seq StealSpell(int comment, int spell, float wait, engine::Seq method);
    engine::Seq ComboWithHeart(bool heart);

    void InvincibleAttack();
    void NormalAttack();
    // Starts the scripted step of PhaseCount; false when there is none.
    bool InvincibleStep();

    engine::GameObject& PhraseObject(int k);
    const engine::GameObject& Template(int k);
    void Spawn(int k, engine::Vec2 at);
    engine::Vec2 Hero() const;
    void SetAttack(int value);
};

void RegisterDuke(engine::ComponentRegistry& reg);
