// The hero's main component: health and mana, damage and its invulnerability window, knock-back,
// placement at creation, the health bar, the alert counter that shows the hit-box, the use hint
// and death.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Rigidbody2D;
class Slider;
}  // namespace engine

class Character1 : public engine::Component {
  public:
    ENGINE_COMPONENT(Character1)

    static constexpr int kStartHp = 10;
    static constexpr int kStartMp = 100;

    // Health; lowered only by MinusHp, may go below 0.
    inline static int HP = kStartHp;
    // Whole part of the mana, refreshed by the mana regeneration.
    inline static int MP = kStartMp;
    // False during the short phase of a knock-back: movement input is not applied.
    inline static bool CanWalk = true;
    // The death sequence has begun.
    inline static bool Death = false;
    // Copy of the facing code, refreshed every frame.
    inline static int AttackDirection = 1;
    // The invulnerability window is open.
    inline static bool HitTime = false;
    // A knock-back has happened in the current window.
    inline static bool Pushed = false;
    // The use hint ("Indicator") and the health bar ("HeroLife").
    inline static engine::ObjectHandle Indicator;
    inline static engine::Handle<engine::Slider> LifeSlider;

    // Taken at creation: receives the knock-back force and the linear drag.
    engine::Handle<engine::Rigidbody2D> Rigi;
    // The flash for the current window has been started.
    bool StopHitTime = false;
    // Direction source of DragBack; nothing sets it.
    engine::Vec2 VecTest;
    // The death screen text ("YouDead").
    engine::ObjectHandle DeathText;
    // Set by the hero's death animation when it has played.
    bool BlackImg = false;

    // The only way the hero loses health.
    static void MinusHp(int x);
    // The alert counter: threats engaged with the hero; above 0 the hit-box is shown.
    static void Alert();
    static void NoAlert();
    static int AlertCount() { return AlertPoints; }
    static void IndicatorOn();
    static void IndicatorOff();

    // Knock-back away from `pos`, at most once per invulnerability window.
    engine::Seq Drag(engine::Vec2 pos);
    void DragStart(engine::Vec2 pos);
    // A knock-back without a push: takes the window's knock-back and holds the hero briefly.
    engine::Seq DragBack();
    // Starts DragBack on this component (the damaging floor asks for it).
    void DragBackStart();

    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Seq WaitForHit();
    engine::Seq BlackImgFun();
    engine::Seq Push(engine::Vec2 direction);
    static void ShowLifepoint(bool on);
    void StopBody();
    bool deathStopped_ = false;  // the body was stopped when death took over

    inline static engine::ObjectHandle _Lifepoint;
    inline static int AlertPoints = 0;
    engine::ObjectHandle Player;
};
