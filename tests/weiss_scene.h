// A small Weiss arena for the tests: the real hero at (0, -3), Weiss at (0, 2) with his heart,
// health bar, eleven phrase objects, one wall, the two follow-up objects and a heal in the
// room; his five projectile templates and the heal template are empty templates that log their
// creations. In a rush, the start zone and the rush controller.
#pragma once

#include <string>

#include "boss_scene.h"
#include "bosses/weiss.h"
#include "creation_log.h"
#include "state/event_saving_system.h"

// Gives a test the Seq of one attack, so that attack can be run without the boss having to pick
// it. The struct stands outside weiss_test on purpose of its name: moving it into the namespace
// would change the type that a friend declaration has to match.
struct WeissTestAccess {
    static engine::Seq Attack0(Weiss& w) { return w.Attack0(); }
    static engine::Seq Attack1(Weiss& w) { return w.Attack1(); }
};

namespace weiss_test {

// The name must match the controller given to the Boss's Animator in the arena text. The four
// parameters exist so they can be set and read, but there is one state and no transition, so
// setting them never changes the picture.
inline void AddWeissController() {
    engine::Animations::Get().AddController("weiss_body", engine::Json::parse(R"({
        "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                       "Death": {"type": "bool"}, "Attack": {"type": "int"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

struct WeissOptions {
    bool rush = false;
    int lifes = 100;
    bool active = false;     // the tests drive the attacks themselves unless set
    // Pasted unparsed just before the closing brace of the Weiss component, which is why the comma
    // has to lead; left empty, it adds nothing.
    std::string weissExtra;  // more Weiss fields, each with a leading comma
};

// Returns a comma-separated run of objects without enclosing brackets, so each optional part
// brings its own leading comma. Objects refer to each other by name or path, such as Boss/Heart,
// so a rename has to be made at every mention. The slider's maximum stays 100 whatever lifes is.
inline std::string WeissArenaJson(const WeissOptions& o) {
    std::string phrases;
    // The first pass adds no comma: the text grows as P0, then a comma and P1, up to P10. The
    // count has to agree with the Phrases list below and with HidePhrases.
    for (int i = 0; i < 11; ++i)
        phrases += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                   R"(", "active": false})";
    std::string bullets = R"(["template:WB0", "template:WB1", "template:WB2", "template:WB3",
                              "template:WB4"])";
    std::string mode = o.rush ? R"(, "BossModeFlag": true, "BossModeActivator": "RushStart",
                 "BossModeObj": "BossMode")"
                              : "";
    std::string s = hero_test::AudioSystemJson() + R"(,
        {"name": "ArenaWalls", "active": false, "position": [-4, -6], "components": [
            {"type": "Tilemap", "rows": ["########"], "legend": {"#": "tiles/wall"},
             "solid": "#"}]},
        {"name": "Speech", "children": [)" +
                    phrases + R"(]},
        {"name": "IfTrue", "active": false},
        {"name": "IfFalse", "active": false},
        {"name": "RoomHeal", "tag": "Life", "position": [6, 6]},
        {"name": "BossCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "BossLife", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 100}]}]},
        {"name": "Boss", "tag": "Boss", "layer": "Monster", "position": [0, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true,
             "linearDrag": 100},
            {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
            {"type": "SpriteRenderer", "sprite": "props/figure"},
            {"type": "Animator", "controller": "weiss_body"},
            {"type": "Weiss", "Lifes": )" +
                    std::to_string(o.lifes) + R"(, "BossMusic": 13, "AchivId": "weiss",
             "DeathId": 44, "SpareId": 45, "MonsterLife": "Boss/Heart",
             "Slider": "BossCanvas/BossLife", "TileMapSolid": ["ArenaWalls"],
             "Bullets": )" +
                    bullets +
                    R"(, "HealHeart": "template:WHeal",
             "Phrases": ["Speech/P0", "Speech/P1", "Speech/P2", "Speech/P3", "Speech/P4",
                         "Speech/P5", "Speech/P6", "Speech/P7", "Speech/P8", "Speech/P9",
                         "Speech/P10"],
             "SceneIfTrue": "IfTrue", "SceneIfFalse": "IfFalse", "BossObject": "Boss",
             "TargetEvents": [19, 20], "Active": )" +
                    (o.active ? "true" : "false") + mode + o.weissExtra + R"(}],
         "children": [
            {"name": "Heart", "layer": "Monster", "active": false, "components": [
                {"type": "SpriteRenderer", "sprite": "objects/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "Boss", "CountDmg": 3}]}]})";
    // RushStart is the object that BossModeActivator names, so both hang on the same flag.
    if (o.rush)
        s += R"(,
        {"name": "RushStart", "layer": "Zone", "position": [4, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "ActiveOnStep", "Obj": "IfFalse"}]},
        )" + boss_test::RushControllerJson();
    return s;
}

struct WeissArena : boss_test::BossWorld {
    // The scene text names the templates and the controller, so they are registered in this
    // callback; the constructor's own body would run only after BossWorld's constructor had
    // finished.
    explicit WeissArena(const WeissOptions& o = {})
        : BossWorld(WeissArenaJson(o), "[0, -3]", [this] {
              testing_support::Made::Register(tw.Registry());
              for (const char* t : {"WB0", "WB1", "WB2", "WB3", "WB4"})
                  testing_support::MakeTemplate(tw.World(), t);
              testing_support::MakeTemplate(tw.World(), "WHeal", "Life");
              AddWeissController();
          }) {}

    Weiss& Boss() { return tw.Require("Boss").RequireComponent<Weiss>(); }
    // The lookup is dereferenced unchecked, so the boss must still be alive here; once he may be
    // gone, call Named and test for null. The same holds for Heart.
    engine::GameObject& BossObj() { return *Named("Boss"); }
    engine::GameObject& Heart() { return *Named("Heart"); }
    MonsterLife& Life() { return Heart().RequireComponent<MonsterLife>(); }
    engine::Animator& Anim() { return BossObj().RequireComponent<engine::Animator>(); }
    // Valid for 0 to 10. It reads the phrase's own flag, so a phrase stays shown until something
    // switches it off.
    bool PhraseShown(int i) { return Named("P" + std::to_string(i))->ActiveSelf(); }
    // Clearing the flags between steps lets the next PhraseShown tell a new phrase from an earlier
    // one.
    void HidePhrases() {
        for (int i = 0; i < 11; ++i)
            Named("P" + std::to_string(i))->SetActive(false);
    }
    // Tests for being alive, not active, so the heart and the phrases are found while switched
    // off. With duplicate names the first living one wins.
    engine::GameObject* Named(const std::string& name) {
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    // A heart hit as the heart reports it: the driver counts it in the next frame.
    void Hit() {
        // The heart starts inactive in the scene, so it is switched on first. Two calls without a
        // frame between them set the same flag and do not add up to two hits.
        Heart().SetActive(true);
        Life().Damaged = true;
    }
};

}  // namespace weiss_test
