// Puzzles: the totem code and its door, the rose stones, the two-lever gate, spell switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects_scene.h"
#include "world/puzzles.h"

namespace {

using objects_test::ObjectWorld;

// Three totems worth 1, 2 and 3 along y = 2 and the door that their code opens (event 3).
const char* kTotemRoom = R"(
    {"name": "Opened", "active": false},
    {"name": "Door", "position": [0, -3], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "stone_door"},
      {"type": "BoxCollider2D", "size": [2, 0.5]},
      {"type": "Wall", "Num": 3, "Anim": "Door", "Wall1": "Door", "Comm": "Opened"}]},
    {"name": "Totem1", "position": [-3, 2], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "totem"},
      {"type": "Totemon", "key": 1}]},
    {"name": "Totem2", "position": [0, 2], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "totem"},
      {"type": "Totemon", "key": 2}]},
    {"name": "Totem3", "position": [3, 2], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "totem"},
      {"type": "Totemon", "key": 3}]})";

// Totems 1, 2 and 3 stand at x = -3, 0 and 3, and the hero stops 0.4 below the chosen one. For
// totem 3 that is -3 + 3 * 2 = 3.
void UseTotem(ObjectWorld& w, int which) {
    w.MoveHero({-3.0f + 3.0f * static_cast<float>(which - 1), 1.6f});
    w.Use();
}

// An open door has lost its collider component; one that was only disabled would still count as
// closed here. The door object must exist, since Require looks it up.
bool DoorOpen(ObjectWorld& w) {
    auto& door = w.tw.Require("Door");
    return door.GetComponent<engine::Collider>() == nullptr;
}

TEST(Totems, CodeTable) {
    struct Case {
        std::vector<int> presses;
        int code;
        bool open;
    };
    // Lighting a totem appends its key as a digit, and unlighting takes off the last digit,
    // whichever totem it came from. Presses 2, 1, 3 give 2, 21, 213; pressing 1 again leaves 21,
    // and once more gives 211.
    const Case cases[] = {
        {{1, 2, 3}, 123, true},
        {{2, 1, 3}, 213, false},
        {{2, 1, 3, 1}, 21, false},  // unlighting totem 1 drops the 3
        {{2, 1, 3, 1, 1}, 211, false},
        {{1, 1, 1}, 1, false},  // one change per press
        {{1, 1}, 0, false},
        {{3, 2, 1}, 321, false},
    };
    for (const Case& c : cases) {
        ObjectWorld w(kTotemRoom, "[0, -1]");
        for (int t : c.presses)
            UseTotem(w, t);
        EXPECT_EQ(Wall::counttoop, c.code) << c.presses.size();
        EXPECT_EQ(DoorOpen(w), c.open) << c.code;
        EXPECT_EQ(w.Shown("Opened"), c.open) << c.code;
        EXPECT_EQ(w.Event(3), c.open) << c.code;
        EXPECT_EQ(w.tw.Require("Door").RequireComponent<engine::Animator>().GetBool("Open"),
                  c.open);
        // The totem takes the pulse. If it stayed set, a single press would switch the totem again
        // on the next frame.
        EXPECT_FALSE(moveScript::activate);
    }
}

TEST(Totems, HintShowsNearAndHidesOncePerDeparture) {
    ObjectWorld w(kTotemRoom, "[0, -1]");
    EXPECT_FALSE(Character1::Indicator->ActiveSelf());
    w.MoveHero({0, 1.5f});
    EXPECT_TRUE(Character1::Indicator->ActiveSelf());
    w.MoveHero({0, -1});
    EXPECT_FALSE(Character1::Indicator->ActiveSelf());
    EXPECT_TRUE(w.tw.LogHas("Enabled"));
}

TEST(Totems, KeyELightsToo) {
    ObjectWorld w(kTotemRoom, "[0, -1]");
    w.MoveHero({-3, 1.6f});
    w.PressE();
    EXPECT_EQ(Wall::counttoop, 1);
    EXPECT_TRUE(w.tw.Require("Totem1").RequireComponent<Totemon>().Lit());
}

TEST(Totems, OpeningAnOpenedOrMissingDoorIsHarmless) {
    ObjectWorld w(kTotemRoom, "[0, -1]");
    for (int t : {1, 2, 3})
        UseTotem(w, t);
    ASSERT_TRUE(DoorOpen(w));
    // Drops what the solving logged, so the check at the end sees only the two extra calls to
    // Open.
    engine::Log::ClearCapture();
    Wall::Open();  // already open
    w.tw.Step();
    // Followed by a step, so the door is really gone before Open is called again.
    w.tw.World().Destroy(w.tw.Require("Door"));
    w.tw.Step();
    Wall::Open();  // door gone
    w.tw.Step();
    EXPECT_FALSE(w.tw.LogHas("missing"));
}

TEST(Totems, CodeStartsEmptyInEachVisit) {
    ObjectWorld w(kTotemRoom, "[0, -1]");
    UseTotem(w, 1);
    UseTotem(w, 2);
    // Makes sure there is a half-entered code to lose. counttoop is static and would outlive the
    // scene, so loading the next one has to reset it.
    ASSERT_EQ(Wall::counttoop, 12);
    w.tw.AddScene(6, hero_test::HeroScene(hero_test::AudioSystemJson() + "," + kTotemRoom));
    ASSERT_TRUE(w.tw.LoadScene(6));
    EXPECT_EQ(Wall::counttoop, 0);
}

// Stones worth 1, 2 and 3 along y = 2, each with its symbol; the combination sets event 4.
std::string RoseRoom() {
    // Stains is shown and Bloom hidden at the start; solving the stones swaps them. The loop puts
    // stone i at x = -3 + 3 * (i - 1), each one beginning with the comma that joins it to the
    // list.
    std::string s = R"(
    {"name": "Bloom", "active": false},
    {"name": "Stains", "position": [0, 3]})";
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        s += R"(,
    {"name": "Symbol)" +
             n + R"(", "active": false},
    {"name": "Stone)" +
             n + R"(", "layer": "Zone", "position": [)" + std::to_string(-3 + 3 * (i - 1)) +
             R"(, 2], "components": [
      {"type": "BoxCollider2D", "size": [0.6, 0.6], "isTrigger": true},
      {"type": "RosesEvent", "X": )" +
             n + R"(, "Num": 4, "Symbol": "Symbol)" + n +
             R"(", "Comm": "Bloom", "stains": "Stains"}]})";
    }
    return s;
}

// Walks on and then off again, because a stone reacts to being entered. Without the second move,
// stepping twice on the same stone would be one entry.
void Step(ObjectWorld& w, int stone) {
    w.MoveHero({-3.0f + 3.0f * static_cast<float>(stone - 1), 2});
    w.MoveHero({0, -1});
}

TEST(Roses, StepTable) {
    struct Case {
        std::vector<int> steps;
        int combo, count;
        std::vector<bool> symbols;
        bool solved;
    };
    // A stone counts only when its X is one more than the count so far; otherwise combination and
    // symbols stay as they were. Steps 1, 3, 2, 3 give 1, still 1, 12 and 123.
    const Case cases[] = {
        {{1, 2, 3}, 123, 3, {true, true, true}, true},
        {{1, 3}, 1, 1, {true, false, false}, false},
        {{1, 3, 2, 3}, 123, 3, {true, true, true}, true},
        {{1, 1}, 1, 1, {true, false, false}, false},
        {{2}, 0, 0, {false, false, false}, false},
        {{1, 2, 2}, 12, 2, {true, true, false}, false},
        {{1, 2, 3, 1}, 123, 3, {true, true, true}, true},  // solved: later steps are undone
    };
    for (const Case& c : cases) {
        ObjectWorld w(RoseRoom(), "[0, -1]");
        for (int s : c.steps)
            Step(w, s);
        EXPECT_EQ(RosesEvent::NewCombo, c.combo) << c.steps.size();
        EXPECT_EQ(RosesEvent::count, c.count) << c.combo;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.Shown(("Symbol" + std::to_string(i + 1)).c_str()), c.symbols[i])
                << c.combo << " symbol " << i + 1;
        EXPECT_EQ(w.Shown("Bloom"), c.solved);
        // The stains go only with the full solution, not with a part of it.
        EXPECT_EQ(w.Shown("Stains"), !c.solved);
        EXPECT_EQ(w.Event(4), c.solved);
    }
}

TEST(Roses, AnyColliderLogsTheCombination) {
    ObjectWorld w(RoseRoom(), "[0, -1]");
    Step(w, 1);
    Step(w, 2);
    // The hero's own steps may have logged 12 already, so the log is emptied to leave only what
    // the crate causes.
    engine::Log::ClearCapture();
    w.tw.LoadJson(R"({"objects": [{"name": "Crate", "position": [0, 2], "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic"},
        {"type": "BoxCollider2D", "size": [0.4, 0.4]}]}]})");
    w.tw.Step(2);
    // The crate lies on stone 2 and is logged, but it must not add to the combination.
    EXPECT_EQ(RosesEvent::NewCombo, 12);
    const auto& lines = engine::Log::Captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "12"), lines.end());
}

TEST(Roses, SolvedAgainAfterAReload) {
    ObjectWorld w(RoseRoom(), "[0, -1]");
    w.tw.AddScene(7,
                  hero_test::HeroScene(hero_test::AudioSystemJson() + "," + RoseRoom(), "[0, -1]"));
    // The combination and count are static, so the second visit can be solved only if they start
    // again from zero.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(w.tw.LoadScene(7));
        // The load builds a new hero, so the old pointer must be replaced before Step moves him.
        w.hero = w.tw.World().FindWithTag("Player");
        w.tw.Step();
        // The event flag outlives the scene. Cleared, it can be true below only because this visit
        // solved the stones.
        EventSavingSystem::UsedEvents[4] = false;
        for (int s : {1, 2, 3})
            Step(w, s);
        EXPECT_TRUE(w.Event(4)) << visit;
        EXPECT_TRUE(w.Shown("Bloom")) << visit;
    }
}

// Gate watches both levers by name; when they are right it hides Rubble and sets event 5.
const char* kLeverRoom = R"(
    {"name": "Rubble", "position": [0, 3]},
    {"name": "Lever1", "position": [-2, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "lever"},
      {"type": "Leaver"}]},
    {"name": "Lever2", "position": [2, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "lever"},
      {"type": "Leaver"}]},
    {"name": "Gate", "components": [{"type": "Leavers_lvl3", "Obj1": "Lever1", "Obj2": "Lever2",
                                     "Tile": "Rubble", "NumScene": 5}]})";

TEST(Levers, GateTable) {
    struct Case {
        std::vector<int> flips;
        bool solved;
    };
    // The answer is the first lever off and the second on. Each use toggles, so 1, 1, 2 leaves the
    // first off again and solves it, while 1, 2 leaves both on and does not.
    const Case cases[] = {
        {{}, false},       {{2}, true},    {{1, 2}, false},
        {{1, 1, 2}, true}, {{2, 1}, true},  // moving the levers afterwards undoes nothing
        {{2, 2}, true},                     // solved while the second was on
    };
    for (const Case& c : cases) {
        ObjectWorld w(kLeverRoom, "[0, -2]");
        for (int l : c.flips) {
            w.MoveHero({l == 1 ? -2.0f : 2.0f, -0.4f});
            w.Use();
        }
        // Gives the gate a frame in which to see the last flip.
        w.tw.Step();
        EXPECT_EQ(!w.Shown("Rubble"), c.solved) << c.flips.size();
        EXPECT_EQ(w.Event(5), c.solved) << c.flips.size();
    }
}

TEST(Levers, FlipWritesTheAnimatorAndTakesThePulse) {
    ObjectWorld w(kLeverRoom, "[0, -2]");
    w.MoveHero({-2, -0.4f});
    EXPECT_TRUE(Character1::Indicator->ActiveSelf());
    w.Use();
    auto& lever = w.tw.Require("Lever1");
    EXPECT_TRUE(lever.RequireComponent<Leaver>().On);
    EXPECT_TRUE(lever.RequireComponent<engine::Animator>().GetBool("On"));
    // The lever clears the pulse, so one use flips it once and not on every frame.
    EXPECT_FALSE(moveScript::activate);
    w.MoveHero({0, -2});
    EXPECT_FALSE(Character1::Indicator->ActiveSelf());
    // Away from every lever the pulse is left alone.
    moveScript::activate = true;
    w.tw.Step();
    EXPECT_TRUE(moveScript::activate);
}

// `settings` is pasted inside the SpellButton braces, so it must be empty or begin with a comma.
std::string SwitchRoom(const std::string& settings) {
    return R"(
    {"name": "Bridge", "active": false},
    {"name": "Switch", "layer": "Zone", "position": [3, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "spell_switch"},
      {"type": "BoxCollider2D", "size": [0.8, 0.8], "isTrigger": true},
      {"type": "SpellButton", "ActivateObj": "Bridge")" +
           settings + "}]}";
}

// A projectile with the tag overlapping the switch for two steps, then gone.
void Hit(ObjectWorld& w, const std::string& tag) {
    w.tw.LoadJson(R"({"objects": [{"name": "Shot", "tag": ")" + tag +
                  R"(", "layer": "HeroProjectile", "position": [3, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic"},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]}]})");
    w.tw.Step(3);
    // Removing the shot ends the contact, so a later Hit is a new entry, and Require can't pick up
    // an old shot of the same name.
    w.tw.World().Destroy(w.tw.Require("Shot"));
    w.tw.Step();
}

bool SwitchOn(ObjectWorld& w) {
    return w.tw.Require("Switch").RequireComponent<engine::Animator>().GetBool("On");
}

TEST(SpellSwitches, HitTable) {
    struct Case {
        std::string settings;
        std::vector<std::pair<std::string, float>> hits;  // tag, then seconds waited
        bool on, shown;
    };
    // The first matching hit turns the switch on. A second one 0.2 s later is ignored, but after
    // 1.1 s it turns the switch off, unless CanBeOff is false. With WhenOffDeactiveObj false the
    // bridge stays when the switch goes off. With preset true the switch starts on, so a single
    // hit turns it off.
    const Case cases[] = {
        {R"(, "SpellType": 2)", {{"PlayerBullet1", 0}}, false, false},
        {R"(, "SpellType": 2)", {{"PlayerBullet2", 0}}, true, true},
        {R"(, "SpellType": 2)", {{"PlayerBullet2", 0.2f}, {"PlayerBullet2", 0}}, true, true},
        {R"(, "SpellType": 2)", {{"PlayerBullet2", 1.1f}, {"PlayerBullet2", 0}}, false, false},
        {R"(, "SpellType": 3, "CanBeOff": false)",
         {{"PlayerBullet3", 1.1f}, {"PlayerBullet3", 0}},
         true,
         true},
        {R"(, "WhenOffDeactiveObj": false)",
         {{"PlayerBullet1", 1.1f}, {"PlayerBullet1", 0}},
         false,
         true},
        {R"(, "preset": true)", {{"PlayerBullet1", 0}}, false, false},
    };
    for (const Case& c : cases) {
        ObjectWorld w(SwitchRoom(c.settings), "[-3, -2]");
        for (const auto& [tag, wait] : c.hits) {
            Hit(w, tag);
            // Seconds become frames at 60 a second: 0.2 is about 12 and 1.1 about 66, on top of
            // the frames Hit itself steps.
            w.tw.Step(static_cast<int>(wait * 60));
        }
        EXPECT_EQ(SwitchOn(w), c.on) << c.settings << " " << c.hits.size();
        EXPECT_EQ(w.Shown("Bridge"), c.shown) << c.settings << " " << c.hits.size();
    }
}

}  // namespace
