// The Duke's test arena: the real hero, the Duke with his heart, health bar, speech objects,
// effect and interface objects, and stand-in projectile templates that record every creation
// with its place and frame time.
#pragma once

#include <string>
#include <vector>

#include "boss_scene.h"
#include "bosses/duke/duke.h"
#include "platform/world.h"

namespace duke_test {

// On the stand-in templates: notes each copy's template, place and game time when it is made.
struct CreationLog : engine::Component {
    // Static, so a test can read the log without reaching for the copies, and it outlives them.
    // Being shared by every test in the process, it has to be emptied: Prepare does so for each
    // arena, and DukeArena::Run before each attack.
    ENGINE_COMPONENT(CreationLog)
    struct Record {
        std::string templ;
        engine::Vec2 at;
        double time;
    };
    inline static std::vector<Record> records;
    void Awake() override {
        records.push_back({Object().Name(), Object().Position().XY(), GetWorld().Time().time});
    }
};

// Stand-in names of Bullets 0 to 3.
inline const char* const kStandIns[4] = {"Pyro", "Crescent", "Rapier", "Scythe"};

struct DukeOptions {
    bool invincible = true;
    // When set, the JSON gets the BossMode fields in place of "Active", so the active option below
    // has no effect.
    bool rush = false;
    int lifes = 3;
    bool active = true;
    // Real templates of the game in Bullets instead of the recording stand-ins.
    bool realTemplates = false;
    // Pasted straight after the last generated Duke field, inside the same JSON object; without
    // the leading comma the scene would not parse.
    std::string extra;  // more Duke fields, JSON, each with a leading comma
};

inline std::string DukeJson(const DukeOptions& o) {
    std::string phrases, phraseList;
    // Builds two texts in step: the hidden phrase objects, each ending in a comma because more
    // objects follow, and the name list for the Duke's Phrases field, where the comma comes before
    // every name but the first. The names run from Phrase0 to Phrase12, the same range HidePhrases
    // walks.
    for (int k = 0; k <= 12; ++k) {
        phrases += R"({"name": "Phrase)" + std::to_string(k) + R"(", "active": false},)";
        phraseList += std::string(k ? ", " : "") + "\"Phrase" + std::to_string(k) + "\"";
    }
    std::string bullets;
    for (int k = 0; k < 4; ++k) {
        static const char* const real[4] = {"DukePyroblast", "DukeCrescent", "DukeRapier",
                                            "DukeScythe"};
        bullets += std::string(k ? ", " : "") +
                   "\"template:" + (o.realTemplates ? real[k] : kStandIns[k]) + "\"";
    }
    std::string mode = o.rush ? R"(, "BossModeFlag": true, "BossModeActivator": "RushStart",
                    "BossModeObj": "BossMode")"
                              : std::string(R"(, "Active": )") + (o.active ? "true" : "false");
    std::string s = hero_test::AudioSystemJson() + R"(,
        {"name": "ArenaWalls", "active": false, "position": [-4, -6], "components": [
            {"type": "Tilemap", "rows": ["########"], "legend": {"#": "tiles/wall"},
             "solid": "#"}]},
        )" + phrases +
                    R"(
        {"name": "AfterFight", "active": false},
        {"name": "SpellsUi"}, {"name": "ControlsUi"},
        {"name": "GodEffect", "active": false, "components": [
            {"type": "Animator", "controller": "duke_god"}]},
        {"name": "BossCanvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "BossLife", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Slider", "maxValue": 10}]}]},
        {"name": "Duke", "tag": "Boss", "layer": "Monster", "position": [0, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "fixedRotation": true,
             "linearDrag": 5},
            {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
            {"type": "SpriteRenderer", "sprite": "props/figure"},
            {"type": "Animator", "controller": "duke_body"},
            {"type": "Duke", "Lifes": )" +
                    std::to_string(o.lifes) + R"(, "BossMusic": 10, "AchivId": "duke",
             "DeathId": 48, "SpareId": 49, "MonsterLife": "Duke/Heart",
             "Slider": "BossCanvas/BossLife", "MeleeAttacks": false,
             "TileMapSolid": ["ArenaWalls"], "CutsceneObj": "AfterFight",
             "GodAnimator": "GodEffect", "SpellsToHide": "SpellsUi", "ControlsToHide": "ControlsUi",
             "postions": [[0, 2], [3, 2], [-3, 2]], "Phrases": [)" +
                    phraseList + R"(], "Bullets": [)" + bullets + R"(], "IsInvinciblePhase": )" +
                    (o.invincible ? "true" : "false") + mode + o.extra + R"(}],
         "children": [
            {"name": "Heart", "layer": "Monster", "active": false, "components": [
                {"type": "SpriteRenderer", "sprite": "objects/heart"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                {"type": "MonsterLife", "MonsterPic": "Duke", "CountDmg": 3}]}]})";
    // Continues the object list, hence the leading comma. RushStart is the object that
    // BossModeActivator names above. Its 1 x 1 trigger is centred on (4, -3), so a hero starting
    // at (1, -3) stands 2.5 units left of its edge and has to be moved onto it.
    if (o.rush)
        s += R"(,
        {"name": "RushBanner", "active": false},
        {"name": "RushStart", "layer": "Zone", "position": [4, -3], "components": [
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "ActiveOnStep", "Obj": "RushBanner"}]},
        )" + boss_test::RushControllerJson();
    return s;
}

inline void Prepare(testing_support::TestWorld& tw) {
    tw.Registry().Add<CreationLog>();
    CreationLog::records.clear();
    for (const char* name : kStandIns) {
        auto root = tw.World().CreateTemplateObject(name, nullptr);
        root->AddComponent<CreationLog>();
        tw.World().AddTemplate(name, root);
    }
    // Both controllers declare the parameters but have a single state and no transitions, so a
    // test can look at parameter values without any state change following from them.
    engine::Animations::Get().AddController("duke_body", engine::Json::parse(R"({
        "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                       "Death": {"type": "bool"}, "Attack": {"type": "int"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
    engine::Animations::Get().AddController("duke_god", engine::Json::parse(R"({
        "parameters": {"Shift": {"type": "bool"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

// The arena with the real hero at (1, -3), one frame stepped.
struct DukeArena : boss_test::BossWorld {
    // The callback may run while the base class is still being constructed, so it must touch
    // nothing but base members such as tw.
    explicit DukeArena(const DukeOptions& o = {})
        : BossWorld(DukeJson(o), "[1, -3]", [this] { Prepare(tw); }) {}

    // Needs a living Duke: Named returns null once he is gone, and the accessors below all go
    // through this dereference.
    engine::GameObject& DukeObject() { return *Named("Duke"); }
    ::Duke& Boss() { return DukeObject().RequireComponent<::Duke>(); }
    engine::GameObject& Heart() { return *DukeObject().FindChild("Heart"); }
    MonsterLife& Life() { return Heart().RequireComponent<MonsterLife>(); }
    engine::Animator& Anim() { return DukeObject().RequireComponent<engine::Animator>(); }
    // False both for a hidden object and for one that doesn't exist, so a misspelt name looks the
    // same as a hidden object.
    bool Shown(const std::string& name) {
        engine::GameObject* o = Named(name);
        return o && o->ActiveInHierarchy();
    }
    void MoveHero(engine::Vec2 to) { hero->SetPosition(to); }
    bool PhraseShown(int k) { return Shown("Phrase" + std::to_string(k)); }
    void HidePhrases() {
        for (int k = 0; k <= 12; ++k)
            Named("Phrase" + std::to_string(k))->SetActive(false);
    }
    // Walks all objects instead of using the world's Find, because the phrases, the health bar and
    // others start inactive. Dead objects are skipped, and the first living match wins when names
    // repeat.
    engine::GameObject* Named(const std::string& name) {
        for (auto& obj : tw.World().AllObjects())
            if (obj->Alive() && obj->Name() == name) return obj.get();
        return nullptr;
    }
    // A heart hit as the heart reports it; false when the heart is hidden.
    bool Hit() {
        // Only raises the flag on the heart; no life is taken here. Step the world afterwards to
        // let the components react to it.
        if (!Heart().ActiveInHierarchy()) return false;
        Life().Damaged = true;
        return true;
    }
    // The default budget is 7200 frames, or 120 seconds at 60 frames a second. The condition is
    // checked before the first step, so an already visible heart returns true without advancing
    // time.
    bool WaitForHeart(int maxFrames = 60 * 120) {
        return tw.StepUntil([&] { return Heart().ActiveInHierarchy(); }, maxFrames);
    }
    // Starts an attack sequence on the Duke with the log cleared; returns the game time then.
    double Run(engine::Seq attack) {
        // Clearing the log and reading the clock both come before the start, so a creation made
        // while the coroutine is being started still counts. Subtract the returned time from a
        // Record's time to get its delay within the attack.
        CreationLog::records.clear();
        double t0 = tw.World().Time().time;
        Boss().StartCoroutine(std::move(attack));
        return t0;
    }
};

}  // namespace duke_test
