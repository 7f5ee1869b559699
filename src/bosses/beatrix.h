// Beatrix: a stand-alone boss with its own driver. Four phases chosen by the lives left, each a
// fixed opening list of attacks, speeches and heart showings indexed by StageCount, then (phases
// 1 to 3) random attacks with a 6 s heart window on every eighth step. The attacks place
// templates around the hero on points of a square, lay a row across the arena or teleport the
// boss for star volleys while a tile layer fades in and out. At 0 lives the end commits event 11
// and plays the closing cutscene; in the rush the win follows 5 s after the end.
// Every sequence runs on the boss and counts game time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bosses/boss_mode.h"
#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tilemap.h"
#include "platform/ui.h"
#include "world/monster_life.h"
#include "world/step_trigger.h"

class Beatrix : public engine::Component {
  public:
    ENGINE_COMPONENT(Beatrix)

    // Which of the eight points of a cross spawn get a copy (1) and which do not.
    using Mask = std::array<int, 8>;

    static constexpr int kStartLifes = 11;
    static constexpr int kEndEvent = 11;
    // The centre of every line spawn's row (world x).
    static constexpr float kLineCentre = -22.513f;
    static constexpr float kHeartWindow = 6;
    static constexpr int kTileLayers = 10;

    // Point k of a cross spawn around (x, y) at distance d.
    static engine::Vec2 CrossPoint(int k, engine::Vec2 at, float d);

    engine::ObjectHandle Director;
    int StageCount = 0;
    int Stage = 0;
    int Lifes = kStartLifes;
    bool CanDoDamage = false;
    engine::Handle<engine::Slider> slider;
    engine::Handle<MonsterLife> Heart;
    engine::ObjectHandle HpHeal;
    engine::Handle<StepTrigger> AreaTrigger;
    engine::Handle<engine::Tilemap> TC1, TC2, TC3, TC4;
    std::vector<engine::Handle<engine::Tilemap>> Tiles;
    std::vector<float> posX, posY;
    std::vector<engine::ObjectHandle> Phrases;
    std::vector<engine::ObjectHandle> Bullets;
    bool BossModeflag = false;
    engine::Handle<::BossMode> BossModeObj;
    std::string AchivId;

    // The end has been taken (it runs once).
    bool Ended() const { return ended_; }

    void Awake() override;
    void Update() override;

  private:
    void ChooseAttack1();
    void ChooseAttack2();
    void ChooseAttack3();
    void ChooseAttack4();
    // The heart window of phases 1 to 3; true when this choice opened one.
    bool HeartWindow();
    void End();

    engine::Seq CrossSpawn(engine::ObjectHandle Obj, Mask type, float Distance, float timeWait);
    engine::Seq LineObjectSpawn(engine::ObjectHandle Obj, float time, float step, float plusY,
                                float wait, float X);
    engine::Seq StarAttack(float x, float y, float wait, int iterations);
    engine::Seq TileDissapear();
    engine::Seq Bushed();
    engine::Seq EnableHeart();
    engine::Seq BossModeEnd();
    engine::Seq StartCutScn();
    // The end's hit pose: Bushed without the next attack.
    engine::Seq EndPose();

    void Cross(std::size_t bullet, const Mask& mask, float d, float wait);
    void Line(std::size_t bullet, float time, float step, float plusY, float wait);
    void Star(std::size_t point, int rounds);
    void ShowPhrase(std::size_t i);
    void ShowHeartAndBar(bool on);
    void SetStage(int value);
    const engine::ObjectHandle& Bullet(std::size_t i) const;
    void Spawn(const engine::ObjectHandle& templ, engine::Vec2 at);
    engine::Vec2 HeroPos() const;
    ::BossMode& RushController() const;

    bool ended_ = false;
    engine::Handle<engine::Animator> Anim;
    engine::ObjectHandle Player;
};
