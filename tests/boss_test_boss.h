// A small framework boss for the tests, and its arena: two quick swings, then a heart window;
// in a rush its kill ends the run. Lives only in the tests.
#pragma once

#include <string>

#include "boss_scene.h"
#include "bosses/base_boss_class.h"
#include "world_test_support.h"

namespace boss_test {

class TestBoss : public BaseBossClass {
  public:
    ENGINE_COMPONENT(TestBoss)

    float SwingTime = 1.5f;  // longer than the arena closing
    float HeartTime = 1.5f;
    // Starts nothing when set: the driver calls BossAttack again in the next frame.
    bool Idle = false;
    int calls = 0;
    int swings = 0;
    int windows = 0;
    int spares = 0;

    void BossAttack() override {
        ++calls;
        if (Idle) return;
        if (AttackCounter >= 2) {
            AttackCounter = 0;
            ++windows;
            StartCoroutine(EnableHeart(HeartTime));
            return;
        }
        StartCoroutine(Swing());
    }
    engine::Seq BossSpared() override {
        ++spares;
        return BaseBossClass::BossSpared();
    }
    engine::Seq BossDeath() override {
        if (!BossModeFlag) return BaseBossClass::BossDeath();
        return RushDeath();
    }

  private:
    engine::Seq Swing() {
        Active = false;
        ++swings;
        co_await engine::WaitForSeconds{SwingTime};
        AttackCounter += 1;
        Active = true;
    }
    // A rush kill ends the run and touches no story event.
    engine::Seq RushDeath() {
        Alive = false;
        Animator->SetBool("Death", true);
        SetHeart(false);
        EndFight();
        co_await engine::WaitForSeconds{1};
        BossModeEnd();
    }
};

inline void RegisterTestBoss(engine::ComponentRegistry& reg) {
    AddBossType<TestBoss>(reg)
        .Field("SwingTime", &TestBoss::SwingTime)
        .Field("HeartTime", &TestBoss::HeartTime)
        .Field("Idle", &TestBoss::Idle);
}

struct ArenaOptions {
    bool rush = false;
    int lifes = 3;
    bool active = true;     // story: the boss is shown ready, so the fight starts at once
    std::string bossExtra;  // more TestBoss fields, JSON, each with a leading comma
};

// The arena: walls shown while closed, a shadow layer, a gate among the arena objects, the
// boss at (0, 2) with its heart and health bar, the title's audio service; in a rush the start
// zone at (4, -3) and the rush controller. The hero stands at (0, -3).
inline std::string ArenaJson(const ArenaOptions& o) {
    std::string rushFields = o.rush ? R"(, "BossModeFlag": true, "BossModeActivator": "RushStart",
                    "BossModeObj": "BossMode")"
                                    : std::string(R"(, "CutsceneObj": "AfterFight", "Active": )") +
                                          (o.active ? "true" : "false");
    std::string s = hero_test::AudioSystemJson() + R"(,
        {"name": "ArenaWalls", "active": false, "position": [-4, -4], "components": [
            {"type": "Tilemap", "rows": ["########"], "legend": {"#": "tiles/wall"},
             "solid": "#"}]},
        {"name": "ArenaShadow", "position": [-4, 4], "components": [
            {"type": "Tilemap", "rows": ["~~~~~~~~"], "legend": {"~": "tiles/floor_1"}}]},
        {"name": "Gate", "active": false, "position": [0, 5], "components": [
            {"type": "SpriteRenderer", "sprite": "props/crate"}]},
        {"name": "AfterFight", "active": false},
        {"name": "BossCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "BossLife", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 10}]}]},
        {"name": "Boss", "tag": "Boss", "layer": "Monster", "position": [0, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true,
             "linearDrag": 5},
            {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
            {"type": "SpriteRenderer", "sprite": "props/figure"},
            {"type": "Animator", "controller": "boss_body"},
            {"type": "TestBoss", "Lifes": )" +
                    std::to_string(o.lifes) + R"(, "BossMusic": 13, "AchivId": "test_boss",
             "DeathId": 3, "SpareId": 4, "MonsterLife": "Boss/Heart", "Slider": "BossCanvas/BossLife",
             "TileMapSolid": ["ArenaWalls"], "TileMapShadow": ["ArenaShadow"],
             "ActivateObj": ["Gate"])" +
                    rushFields + o.bossExtra + R"(}],
         "children": [
            {"name": "Heart", "layer": "Monster", "active": false, "components": [
                {"type": "SpriteRenderer", "sprite": "objects/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "Boss", "CountDmg": 3}]}]})";
    if (o.rush)
        s += R"(,
        {"name": "RushBanner", "active": false},
        {"name": "RushStart", "layer": "Zone", "position": [4, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "ActiveOnStep", "Obj": "RushBanner"}]},
        )" + RushControllerJson();
    return s;
}

// The arena with the real hero, one frame stepped.
struct Arena : BossWorld {
    explicit Arena(const ArenaOptions& o = {})
        : BossWorld(ArenaJson(o), "[0, -3]", [this] { RegisterTestBoss(tw.Registry()); }) {}

    engine::GameObject& BossObject() { return tw.Require("Boss"); }
    TestBoss& Boss() { return BossObject().RequireComponent<TestBoss>(); }
    engine::GameObject& Heart() { return *BossObject().FindChild("Heart"); }
    MonsterLife& Life() { return Heart().RequireComponent<MonsterLife>(); }
    engine::Animator& BossAnim() { return BossObject().RequireComponent<engine::Animator>(); }
    engine::GameObject& Walls() { return *Named("ArenaWalls"); }
    engine::GameObject& Gate() { return *Named("Gate"); }
    engine::GameObject& Cutscene() { return *Named("AfterFight"); }
    engine::GameObject& BossLife() { return *tw.Require("BossCanvas").FindChild("BossLife"); }
    float Shade() { return tw.Require("ArenaShadow").RequireComponent<engine::Tilemap>().color.r; }
    // Any object by name, shown or hidden.
    engine::GameObject* Named(const std::string& name) {
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    // A sword shot into the shown heart; true when the heart counted it.
    bool HitHeart() {
        if (!Heart().ActiveInHierarchy()) return false;
        engine::GameObject& shot =
            world_test::Shot(tw.World(), "PlayerBullet2", Heart().Position().XY());
        shot.SetLayer(tw.World().LayerIndex("HeroProjectile"));
        engine::ObjectHandle h(&shot);
        tw.StepUntil([&] { return !h.Valid() || shot.DestroyPending(); }, 3);
        return !h.Valid() || h->DestroyPending();
    }
    // Steps until the heart is shown (a heart window or the spare offer).
    bool WaitForHeart(int maxFrames = 600) {
        return tw.StepUntil([&] { return Heart().ActiveInHierarchy(); }, maxFrames);
    }
    void MoveHero(engine::Vec2 to) { hero->SetPosition(to); }
};

}  // namespace boss_test
