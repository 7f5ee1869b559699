// A small arena for the fights of the derived bosses: the real hero, the boss with its heart,
// health bar, speech objects and walls, test templates for its projectiles, and a recorder of
// every object created with the frame it appeared in.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "boss_scene.h"
#include "bosses/base_boss_class.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "world_test_support.h"

namespace boss_test {

// One object that appeared during the recorded frames.
struct Spawn {
    std::string name;
    long long frame;
    engine::Vec2 at;
    engine::ObjectHandle obj;
};

// Notes each new live object after every frame it steps (objects that existed at its creation
// are not recorded).
class SpawnRecorder {
  public:
    explicit SpawnRecorder(testing_support::TestWorld& tw) : tw_(tw) { Poll(false); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tw_.Step();
            Poll(true);
        }
    }
    bool StepUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Step();
        }
        return cond();
    }
    // Records whose name starts with `prefix`.
    std::vector<Spawn> Of(const std::string& prefix) const {
        std::vector<Spawn> out;
        for (const Spawn& s : all)
            if (s.name.starts_with(prefix)) out.push_back(s);
        return out;
    }
    void Clear() { all.clear(); }
    // Records what appeared since the last look, without stepping (a pick-up may be gone by
    // the end of the next frame).
    void Look() { Poll(true); }
    long long Frame() const { return tw_.World().Time().frameCount; }

    std::vector<Spawn> all;

  private:
    void Poll(bool record) {
        for (auto& o : tw_.World().AllObjects()) {
            if (!o->Alive() || !seen_.insert(o.get()).second) continue;
            if (record && !o->IsTemplate())
                all.push_back(
                    {o->Name(), Frame(), o->Position().XY(), engine::ObjectHandle(o.get())});
        }
    }
    testing_support::TestWorld& tw_;
    std::set<const engine::GameObject*> seen_;
};

struct FightOptions {
    std::string bossType;    // the boss component's type
    std::string bossFields;  // its further fields, JSON, each with a leading comma
    int lifes = 12;
    bool rush = false;
    bool active = false;  // story: shown ready, so the fight starts at once
    int phrases = 15;
    int walls = 2;
    std::string controller;                        // the boss body's animation controller
    std::map<std::string, std::string> templates;  // name -> template JSON, added before loading
    std::vector<std::string> bullets;              // Bullets entries ("" leaves a gap)
    std::string heal = "THeal";
    std::string bodyCollider = R"({"type": "CircleCollider2D", "radius": 0.6})";
    std::string extra;  // more scene objects, JSON, each with a leading comma
    std::string heroAt = "[0, -3]";
    std::string bossTag = "Boss";
    std::function<void()> before;  // runs once the world exists, before the scene is built
};

// A heal pick-up like the real one, tagged "Life".
inline std::string HealTemplateJson() {
    return R"({"name": "THeal", "tag": "Life", "layer": "Zone", "components": [
        {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
        {"type": "HpOnStep", "WithoutAlert": true}]})";
}

inline std::string FightArenaJson(const FightOptions& o) {
    std::string phrases, walls, bullets;
    std::string objects;
    for (int i = 0; i < o.phrases; ++i) {
        phrases += (i ? ", " : "") + std::string("\"Phrase") + std::to_string(i) + "\"";
        objects += R"(,
        {"name": "Phrase)" +
                   std::to_string(i) + R"(", "active": false})";
    }
    for (int i = 0; i < o.walls; ++i) {
        walls += (i ? ", " : "") + std::string("\"Wall") + std::to_string(i) + "\"";
        objects += R"(,
        {"name": "Wall)" +
                   std::to_string(i) + R"(", "active": false, "position": [-6, )" +
                   std::to_string(4 - 9 * i) + R"(], "components": [
            {"type": "Tilemap", "rows": ["############"], "legend": {"#": "tiles/wall"},
             "solid": "#"}]})";
    }
    for (std::size_t i = 0; i < o.bullets.size(); ++i)
        bullets += (i ? ", " : "") + (o.bullets[i].empty() ? std::string("null")
                                                           : "\"template:" + o.bullets[i] + "\"");
    std::string mode = o.rush ? R"(, "BossModeFlag": true, "BossModeActivator": "RushStart",
                    "BossModeObj": "BossMode")"
                              : std::string(R"(, "Active": )") + (o.active ? "true" : "false");
    std::string s = hero_test::AudioSystemJson() + R"(,
        {"name": "BossCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "BossLife", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 12}]}]},
        {"name": "Boss", "tag": ")" + o.bossTag + R"(", "layer": "Monster", "position": [0, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true,
             "linearDrag": 100, "mass": 10},
            )" + o.bodyCollider +
                    R"(,
            {"type": "SpriteRenderer", "sprite": "props/figure"},
            {"type": "Animator", "controller": ")" +
                    o.controller + R"("},
            {"type": ")" +
                    o.bossType + R"(", "Lifes": )" + std::to_string(o.lifes) +
                    R"(, "BossMusic": 15, "AchivId": "test_boss", "DeathId": 40, "SpareId": 41,
             "MonsterLife": "Boss/Heart", "Slider": "BossCanvas/BossLife", "Collider": "Boss",
             "HealHeart": "template:)" +
                    o.heal + R"(", "TileMapSolid": [)" + walls + R"(], "Phrases": [)" + phrases +
                    R"(], "Bullets": [)" + bullets + "]" + mode + o.bossFields + R"(}],
         "children": [
            {"name": "Heart", "layer": "Monster", "active": false, "components": [
                {"type": "SpriteRenderer", "sprite": "objects/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "Boss", "CountDmg": 3}]}]})" +
                    objects + o.extra;
    if (o.rush)
        s += R"(,
        {"name": "RushStart", "layer": "Zone", "position": [4, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "ActiveOnStep", "Obj": "RushBanner"}]},
        {"name": "RushBanner", "active": false},
        )" + RushControllerJson();
    return s;
}

// The arena, one frame stepped; spawns are recorded from then on.
struct FightArena : BossWorld {
    explicit FightArena(const FightOptions& o)
        : BossWorld(FightArenaJson(o), o.heroAt, [this, o] { AddTemplates(o); }), spawns(tw) {}

    template <class Boss>
    Boss& BossAs() {
        return tw.Require("Boss").RequireComponent<Boss>();
    }
    engine::GameObject& BossObject() { return tw.Require("Boss"); }
    engine::Animator& Anim() { return BossObject().RequireComponent<engine::Animator>(); }
    engine::Rigidbody2D& Body() { return BossObject().RequireComponent<engine::Rigidbody2D>(); }
    engine::Collider& Collider() {
        return BossObject().RequireComponent<engine::CircleCollider2D>();
    }
    engine::GameObject& Heart() { return *BossObject().FindChild("Heart"); }
    engine::GameObject& BossLife() { return *tw.Require("BossCanvas").FindChild("BossLife"); }
    engine::GameObject& Phrase(int k) { return *Named("Phrase" + std::to_string(k)); }
    engine::GameObject& Wall(int k) { return *Named("Wall" + std::to_string(k)); }
    // Indices of the speech objects shown now.
    std::vector<int> ShownPhrases() {
        std::vector<int> out;
        for (int k = 0; Named("Phrase" + std::to_string(k)); ++k)
            if (Phrase(k).ActiveSelf()) out.push_back(k);
        return out;
    }
    void HidePhrases() {
        for (int k = 0; Named("Phrase" + std::to_string(k)); ++k)
            Phrase(k).SetActive(false);
    }
    engine::GameObject* Named(const std::string& name) {
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && !obj->IsTemplate() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    // The heart takes a hit as the framework sees it (a hero projectile would set the flag).
    void HitHeart() {
        Heart().SetActive(true);
        Heart().RequireComponent<MonsterLife>().Damaged = true;
    }
    void MoveHero(engine::Vec2 to) { hero->SetPosition(to); }
    // Frames until `cond` holds, stepping with the recorder; -1 when the budget ran out.
    int FramesUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int f = 0; f <= maxFrames; ++f) {
            if (cond()) return f;
            spawns.Step();
        }
        return -1;
    }

    SpawnRecorder spawns;

  private:
    void AddTemplates(const FightOptions& o) {
        if (o.before) o.before();
        std::map<std::string, std::string> all = o.templates;
        all.emplace("THeal", HealTemplateJson());
        for (auto& [name, json] : all)
            tw.World().AddTemplate(name, engine::LevelData::BuildTemplateJson(
                                             tw.World(), engine::Json::parse(json), name));
    }
};

inline long LogCount(const std::string& line) {
    const auto& lines = engine::Log::Captured();
    return std::count(lines.begin(), lines.end(), line);
}

}  // namespace boss_test
