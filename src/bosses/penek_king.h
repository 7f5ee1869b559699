// The PenekKing: a stand-alone boss with its own driver. It dashes at the hero, rains roots on
// him and shows its heart after some attacks; a heart hit costs a life and makes the roots
// denser, a dash into a "DamageForBoss" hazard costs three and stuns it. After every hit it
// dashes home. At 0 lives the story offers kill or spare; the rush is won 3.5 s after the end
// begins. Every sequence runs on the boss; all waits count game time except the hit reaction's.
#pragma once

#include <string>
#include <vector>

#include "bosses/boss_mode.h"
#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/tilemap.h"
#include "platform/ui.h"
#include "world/monster_life.h"

class PenekKing : public engine::Component {
  public:
    ENGINE_COMPONENT(PenekKing)

    static constexpr int kStartLifes = 25;
    static constexpr float kMaxXfast = 5;
    static constexpr int kBodyDamage = 30;
    static constexpr int kHazardLoss = 3;
    static constexpr float kSpareMargin = 3;
    static constexpr engine::Vec2 kHome{-16, 1};
    static constexpr int kKillEvent = 8;
    static constexpr int kSpareEvent = 9;

    engine::Handle<engine::Slider> slider;
    int Lifes = kStartLifes;
    float Xfast = 1;
    float Force = 0;
    int TypeAttack = 1;
    bool CanDoDamage = false;
    bool Active = false;
    bool LastStady = false;
    // An arena wall: shown at every attack, hidden at the end.
    engine::Handle<engine::TilemapCollider2D> TC5;
    // The root template.
    engine::ObjectHandle Koren;
    engine::Handle<MonsterLife> Heart;
    // Carries the step zone that starts a rush fight.
    engine::ObjectHandle ActiveArea;
    engine::Handle<::BossMode> BossModeObj;
    std::vector<engine::ObjectHandle> Phrases;
    bool BossModeflag = false;
    std::vector<engine::Handle<engine::Tilemap>> Tiles;
    std::string AchivId;

    bool Tilelocked() const { return Tilelock; }
    float SpareDistance() const { return Distance; }
    // The kill has been taken: neither kill nor spare happens again.
    bool ChoiceClosed() const { return Closed; }

    // The heart-hit reaction: knocked back from `pos` (the hero at the hit), real-time waits.
    engine::Seq Drag(engine::Vec2 pos);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Seq Attack1();
    engine::Seq Attack2();
    engine::Seq Attack3();
    engine::Seq Attack4();
    engine::Seq Attack5();
    engine::Seq SpareMe();
    engine::Seq SpareMe2();
    engine::Seq Bushed();
    engine::Seq Die();
    engine::Seq BossModeEnd();
    engine::Seq TileDissapear();
    engine::Seq TileAppear();

    // One dash round of Attack1 and Attack4: wind-up, dash at the hero, stop, 1 s of contact.
    engine::Seq DashRound();
    void Dash(engine::Vec2 target, float strength);
    void DashEnd();
    // A volley of roots in the square hero +- 1.
    void Volley(int X);
    void Root(engine::Vec2 at);
    void ShowBar(bool on);
    void ShowHeart(bool on);
    void ShowPhrase(std::size_t i);
    engine::Vec2 HeroPos() const;
    float HeroDistance() const;
    ::BossMode& RushController() const;
    void Music(int index);

    bool Tilelock = false;
    bool Closed = false;
    float Distance = 0;
    engine::Handle<engine::TilemapCollider2D> TC1, TC2, TC3, TC4;
    engine::Handle<engine::Rigidbody2D> Rigi;
    engine::Handle<engine::BoxCollider2D> Col;
    engine::Handle<engine::Animator> Anim;
    engine::ObjectHandle Player;
};

// The story trigger: when its object is destroyed the PenekKing of King[0] becomes ready and
// King[1] onward are shown. A target already gone (the scene unloading) is left alone.
class KingActive : public engine::Component {
  public:
    ENGINE_COMPONENT(KingActive)

    std::vector<engine::ObjectHandle> King;

    void OnDestroy() override;
};

// A root: it knocks the hero's body back and hurts it; it goes only when its animation sets
// Destr.
class KorenBullet1 : public engine::Component {
  public:
    ENGINE_COMPONENT(KorenBullet1)

    static constexpr int kDamage = 25;

    bool Destr = false;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::ObjectHandle Player;
};
