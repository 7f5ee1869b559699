// A small Procurator arena for the tests: the real hero at (0, -3), the Procurator at (0, 2)
// with his heart, health bar, ten remark objects, one wall and the end object; his twelve
// templates are empty templates that log their creations. In a rush, the start zone and the
// rush controller.
#pragma once

#include <string>

#include "boss_scene.h"
#include "bosses/procurator.h"
#include "creation_log.h"

namespace procurator_test {

// Splices its parts into raw JSON text. The mode and extra texts land inside the Procurator
// component right after a finished member, so a non-empty extra must start with a comma, as in `,
// "Field": 1`. The result is a comma-separated run of objects without an enclosing list.
inline std::string ProcuratorArenaJson(bool rush, int lifes, const std::string& extra = "") {
    std::string phrases, phraseList, bullets;
    for (int i = 0; i < 10; ++i) {
        // The comma goes in front of each entry but the first, since JSON allows none after the
        // last: i = 0 adds {"name": "R0", ...}, i = 1 adds ,{"name": "R1", ...}.
        phrases += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) +
                   R"(", "active": false})";
        // The paths "Speech/R0" to "Speech/R9" have to match the children built in the line above,
        // so both names change together.
        phraseList += std::string(i ? "," : "") + "\"Speech/R" + std::to_string(i) + "\"";
    }
    // Yields "template:PB0" to "template:PB11". ProcuratorArena makes templates under the same
    // names, so the two loops must keep the same count and prefix.
    for (int i = 0; i < 12; ++i)
        bullets += std::string(i ? "," : "") + "\"template:PB" + std::to_string(i) + "\"";
    std::string mode = rush ? R"(, "BossModeFlag": true, "BossModeActivator": "RushStart",
                 "BossModeObj": "BossMode")"
                            : "";
    std::string s = hero_test::AudioSystemJson() + R"(,
        {"name": "ArenaWalls", "active": false, "position": [-4, -6], "components": [
            {"type": "Tilemap", "rows": ["########"], "legend": {"#": "tiles/wall"},
             "solid": "#"}]},
        {"name": "Speech", "children": [)" +
                    phrases + R"(]},
        {"name": "Verdict", "active": false},
        {"name": "BossCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "BossLife", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 100}]}]},
        {"name": "Boss", "tag": "Boss", "layer": "Monster", "position": [0, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true, "mass": 10,
             "linearDrag": 100},
            {"type": "CircleCollider2D", "radius": 0.6},
            {"type": "SpriteRenderer", "sprite": "props/figure"},
            {"type": "Animator", "controller": "weiss_body"},
            {"type": "Procurator", "Lifes": )" +
                    std::to_string(lifes) + R"(, "BossMusic": 13, "AchivId": "procurator",
             "DeathId": 3, "SpareId": 4, "MonsterLife": "Boss/Heart", "Collider": "Boss",
             "Slider": "BossCanvas/BossLife", "TileMapSolid": ["ArenaWalls"],
             "Bullets": [)" +
                    bullets + R"(], "HealHeart": "template:PHeal", "Phrases": [)" + phraseList +
                    R"(], "SceneIfTrue": "Verdict")" + mode + extra + R"(}],
         "children": [
            {"name": "Heart", "layer": "Monster", "active": false, "components": [
                {"type": "SpriteRenderer", "sprite": "objects/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "Boss", "CountDmg": 3}]}]})";
    // The zone carries the name that BossModeActivator refers to. It is one unit wide around x =
    // 4, so it starts at 3.5 and a hero starting at x = 0 is outside it.
    if (rush)
        s += R"(,
        {"name": "RushStart", "layer": "Zone", "position": [4, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "ActiveOnStep", "Obj": "Verdict"}]},
        )" + boss_test::RushControllerJson();
    return s;
}

// Adds no data of its own: the accessors look their object up again on each call, so they follow
// the world as objects come and go.
struct ProcuratorArena : boss_test::BossWorld {
    // The lambda is handed to the base constructor, before the derived part exists. It therefore
    // uses just the inherited tw and a static function; keep it that way when adding to it.
    explicit ProcuratorArena(bool rush = false, int lifes = 100, const std::string& extra = "")
        : BossWorld(ProcuratorArenaJson(rush, lifes, extra), "[0, -3]", [this] {
              testing_support::Made::Register(tw.Registry());
              for (int i = 0; i < 12; ++i)
                  testing_support::MakeTemplate(tw.World(), "PB" + std::to_string(i));
              testing_support::MakeTemplate(tw.World(), "PHeal", "Life");
              weiss_like_controller();
          }) {}
    // Registers the controller that the Boss object's Animator names. It has the four parameters
    // but a single state with a one-frame clip and no transitions, so tests can read parameters
    // without the picture changing state.
    static void weiss_like_controller() {
        engine::Animations::Get().AddController("weiss_body", engine::Json::parse(R"({
            "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                           "Death": {"type": "bool"}, "Attack": {"type": "int"}},
            "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
    }
    Procurator& Boss() { return tw.Require("Boss").RequireComponent<Procurator>(); }
    // Takes the first live object of that name and gives null when there is none. It ignores the
    // active flag on purpose of its callers: Heart() must find the heart while it is still
    // inactive, and Shown() tests the flag itself.
    engine::GameObject* Named(const std::string& name) {
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    // Needs a living heart, because the result of the lookup is dereferenced without a test.
    // Life() and Hit() inherit this precondition.
    engine::GameObject& Heart() { return *Named("Heart"); }
    MonsterLife& Life() { return Heart().RequireComponent<MonsterLife>(); }
    engine::Animator& Anim() { return Named("Boss")->RequireComponent<engine::Animator>(); }
    bool Shown(const std::string& name) { return Named(name) && Named(name)->ActiveSelf(); }
    // Marks the heart as damaged directly, with no bullet or collision involved. It runs no step
    // itself, so the test has to step the world to see a reaction.
    void Hit() {
        Heart().SetActive(true);
        Life().Damaged = true;
    }
};

}  // namespace procurator_test
