// The behaviour the framework bosses derive from: the per-frame fight driver, the body's contact
// damage, heart windows, the kill-or-spare ending with its progress events, music and
// achievement, and the arena closing and opening. A subclass supplies BossAttack and, where it
// needs them, its own hit reaction, death and spare sequences.
//
// Every sequence here runs on the boss, so the boss's stop-all ends every attack, heart window,
// hit reaction, arena fade and heart blink, and nothing else (the rush clock runs on the rush
// controller). All waits count game time.
#pragma once

#include <string>
#include <vector>

#include "bosses/boss_mode.h"
#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/tilemap.h"
#include "platform/ui.h"
#include "world/monster_life.h"
#include "world/step_trigger.h"

struct BossDataLimits;

class BaseBossClass : public engine::Component {
  public:
    ENGINE_COMPONENT(BaseBossClass)

    int EventId = 999;
    // Heart hits the boss can still take: 0 is the spare offer (story), below 0 death.
    int Lifes = 10;
    // Music index requested at the end; 0 keeps the last track started (the boss track).
    int MusicAfterEnd = 0;
    bool MeleeAttacks = true;
    int MeleeDmg = 30;
    std::string AchivId;
    // Event numbers set by the spare and by the kill.
    int SpareId = 1;
    int DeathId = 1;
    // Ready for the next attack: BossAttack is called in every frame in which it is set.
    bool Active = false;
    // The fight is over.
    bool Defeated = false;
    // Not killed.
    bool Alive = true;
    int TypeAttack = 0;
    float posX = 0;
    float posY = 0;
    engine::Handle<engine::Animator> Animator;
    engine::Handle<engine::Rigidbody2D> Rigibody;
    engine::Handle<engine::Collider> Collider;
    // Health bar, shown during heart windows.
    engine::Handle<engine::Slider> Slider;
    std::vector<engine::ObjectHandle> Bullets;
    float WaitBetweenAttacks = 1;
    float AttackCounter = 0;
    // Shown once the arena has closed, hidden when it opens.
    std::vector<engine::ObjectHandle> ActivateObj;
    // The heart. Required.
    engine::Handle<::MonsterLife> MonsterLife;
    engine::ObjectHandle PlayerTransform;
    engine::ObjectHandle Player;
    engine::ObjectHandle HealHeart;
    // 1-based: the driver requests music index BossMusic - 1.
    int BossMusic = 0;
    std::vector<engine::ObjectHandle> Phrases;
    float StartMusicWith = 0;
    // A boss-rush scene: the step zone starts the fight and the rush controller scores it.
    bool BossModeFlag = false;
    engine::Handle<ActiveOnStep> BossModeActivator;
    engine::Handle<::BossMode> BossModeObj;
    // Dimmed while the arena is closed.
    std::vector<engine::Handle<engine::Tilemap>> TileMapShadow;
    // Arena walls, shown while the arena is closed.
    std::vector<engine::Handle<engine::Tilemap>> TileMapSolid;
    // Shown when the arena has opened again in story mode. Optional.
    engine::ObjectHandle CutsceneObj;

    // Chooses and starts the next attack; an attack clears Active at its first step and sets it
    // at its end. Starting nothing leaves Active set, so it is called again next frame.
    virtual void BossAttack() {}
    // The reaction to a heart hit that leaves at least one life.
    virtual engine::Seq BossDamaged();
    // The kill.
    virtual engine::Seq BossDeath();
    // The spare.
    virtual engine::Seq BossSpared();

    // The spare offer: the boss waits with its heart blinking while the arena opens.
    void BossSpare();
    void EndFight();
    // Heart and health bar shown for `time` seconds.
    engine::Seq EnableHeart(float time);
    // Tells the rush controller the run is won.
    void BossModeEnd();
    // The validator's checks of what this boss's own code needs from the level data (list
    // sizes, sound indices); each problem names the boss and the field.
    virtual void CheckLevelData(const BossDataLimits& limits, std::vector<std::string>& out) const;
    // "Type on 'path': " for those lines.
    std::string CheckPrefix() const;

    bool Tilelocked() const { return Tilelock; }
    float SpareDistance() const { return Distance; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Endings told in lines, for bosses whose spare offer opens one of their walls.
    struct LineEnding {
        int spareMusic = 9;
        int endMusic = 16;
        float endVolume = 0.5f;
        // The TileMapSolid element the spare offer opens.
        std::size_t wall = 0;
        // Phrases shown at the offer, at the rush win, after the kill and after the spare.
        int offer = 0, rushEnd = 0, killed = 0, spared = 0;
        // Drag once the death push is over.
        float heavyDrag = 100;
    };

  protected:
    // Story: the offer's line, the wall opened and the spare offer; rush: a line, then the win.
    engine::Seq SpareWithLines(LineEnding e);
    // Pushed away from the hero, stopped a second later, the line and the death event.
    engine::Seq DeathWithLines(LineEnding e, engine::Vec2 heroPos);
    // The line and the spare event; the boss leaves three seconds later.
    engine::Seq SparedWithLines(LineEnding e);

    // Requests the end music (MusicAfterEnd, or the last track started when it is 0).
    static void EndMusic(int musicAfterEnd);
    // Boss-to-hero distance in the plane.
    float HeroDistance() const;
    void SetHeart(bool shown);

  private:
    engine::Seq TileDisappear();
    engine::Seq TileAppear();

    float Distance = 0;
    bool Tilelock = false;
    // The spare sequence has been started for the current offer.
    bool spareStarted_ = false;
    engine::SeqRef opening_;  // the arena opening at the fight's end
};

// The base fields of the level data, for BaseBossClass and every boss derived from it.
template <class T>
void AddBaseBossFields(engine::TypeBuilder<T>& b) {
    auto field = [&b]<class V>(const char* name, V BaseBossClass::*member) {
        b.Field(name, static_cast<V T::*>(member));
    };
    field("EventId", &BaseBossClass::EventId);
    field("Lifes", &BaseBossClass::Lifes);
    field("MusicAfterEnd", &BaseBossClass::MusicAfterEnd);
    field("MeleeAttacks", &BaseBossClass::MeleeAttacks);
    field("MeleeDmg", &BaseBossClass::MeleeDmg);
    field("AchivId", &BaseBossClass::AchivId);
    field("SpareId", &BaseBossClass::SpareId);
    field("DeathId", &BaseBossClass::DeathId);
    field("Active", &BaseBossClass::Active);
    field("Defeated", &BaseBossClass::Defeated);
    field("Alive", &BaseBossClass::Alive);
    field("TypeAttack", &BaseBossClass::TypeAttack);
    field("Collider", &BaseBossClass::Collider);
    field("Slider", &BaseBossClass::Slider);
    field("Bullets", &BaseBossClass::Bullets);
    field("WaitBetweenAttacks", &BaseBossClass::WaitBetweenAttacks);
    field("AttackCounter", &BaseBossClass::AttackCounter);
    field("ActivateObj", &BaseBossClass::ActivateObj);
    field("MonsterLife", &BaseBossClass::MonsterLife);
    field("HealHeart", &BaseBossClass::HealHeart);
    field("BossMusic", &BaseBossClass::BossMusic);
    field("Phrases", &BaseBossClass::Phrases);
    field("StartMusicWith", &BaseBossClass::StartMusicWith);
    field("BossModeFlag", &BaseBossClass::BossModeFlag);
    field("BossModeActivator", &BaseBossClass::BossModeActivator);
    field("BossModeObj", &BaseBossClass::BossModeObj);
    field("TileMapShadow", &BaseBossClass::TileMapShadow);
    field("TileMapSolid", &BaseBossClass::TileMapSolid);
    field("CutsceneObj", &BaseBossClass::CutsceneObj);
}

// Registers a boss derived from BaseBossClass: the base fields, and the base operations callable
// by name on it. Add the boss's own fields and operations to what it returns.
template <class T>
engine::TypeBuilder<T> AddBossType(engine::ComponentRegistry& reg) {
    engine::TypeBuilder<T> b = reg.Add<T>();
    b.template Base<BaseBossClass>();
    AddBaseBossFields(b);
    return b;
}
