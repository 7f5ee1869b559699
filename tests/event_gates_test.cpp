// Scene objects shown, removed or recording flags by the progress state.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

using P = EventSavingSystem;

// Each case builds its own world (fresh statics, data folder and log).
class EventGates : public ::testing::Test {
  protected:
    // GoogleTest constructs a new fixture object for each TEST_F, so the static progress state
    // behind P is reset before the body runs and again when tw is destroyed.
    testing_support::TestWorld tw;
};

// A plain TEST, since every row needs a world of its own: with a shared one, flags set by one row
// would still be set in the next.
TEST(EventGateTables, ActivateOnEventShowsAtTheFirstSetFlag) {
    struct Case {
        std::initializer_list<int> set;
        bool shown;
        const char* log;  // expected single "ev" line, or none
    };
    // The target list is [3, 7]. With both set the gate stops at 3, so "ev3 True" is logged and 7
    // is never reported. Flags 4 and 49 are outside the list and leave the door hidden without a
    // log line.
    const Case cases[] = {
        {{3, 7}, true, "ev3 True"},
        {{7}, true, "ev7 True"},
        {{}, false, nullptr},
        {{4, 49}, false, nullptr},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld world;
        // The constructor clears the log before it installs services and components. Clearing
        // again drops what that set-up logged, so the count below covers this scene only.
        engine::Log::ClearCapture();
        // Flags go in after the world is built, because its constructor resets the statics, and
        // before the scene loads, so the gate finds them in place.
        for (int n : c.set)
            P::UsedEvents[n] = true;
        world.LoadJson(R"({"objects": [
          {"name": "Door", "active": false},
          {"name": "Gate", "components": [{"type": "ActivateOnEvent", "TargetEvents": [3, 7],
                                           "ActiveIfTrue": ["Door"]}]}]})");
        world.Step();
        // Find passes over inactive objects, so a null Door means still hidden, not removed.
        EXPECT_EQ(world.Find("Door") != nullptr, c.shown);
        int lines = 0;
        // rfind with position 0 matches only at the start of the line, so "ev" further along is
        // not counted.
        for (auto& line : engine::Log::Captured())
            if (line.rfind("ev", 0) == 0) ++lines;
        EXPECT_EQ(lines, c.log ? 1 : 0);
        if (c.log) {
            EXPECT_TRUE(world.LogHas(c.log));
        }
    }
}

TEST(EventGateTables, IfEventsTrueRemovesOneListOrTheOther) {
    struct Case {
        std::initializer_list<int> set;
        bool trueListGone, falseListGone;
    };
    // One set flag of the two is enough for the true side, and exactly one of the two lists goes
    // in each row.
    const Case cases[] = {
        {{}, false, true},
        {{7}, true, false},  // the second in the list
        {{3, 7}, true, false},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld world;
        for (int n : c.set)
            P::UsedEvents[n] = true;
        world.LoadJson(R"({"objects": [
          {"name": "IfTrue"}, {"name": "IfFalse"},
          {"name": "Gate", "components": [{"type": "IfEventsTrue", "TargetEvents": [3, 7],
                                           "DestroyIfTrue": ["IfTrue"],
                                           "DestroyIfFalse": ["IfFalse"]}]}]})");
        world.Step();
        EXPECT_EQ(world.Find("IfTrue") == nullptr, c.trueListGone);
        EXPECT_EQ(world.Find("IfFalse") == nullptr, c.falseListGone);
    }
}

TEST(EventGateTables, IsUsedSceneAndHeroWasHere) {
    struct Case {
        const char* component;
        bool flagOrVisited;
        bool survives;
    };
    // IsUsedScene removes its object when the flag equals DisAppear: false with false goes, true
    // with false stays. HeroWasHereScript removes a visited scene's object unless Destroy is
    // false.
    const Case cases[] = {
        {R"({"type": "IsUsedScene", "NumScene": 12, "DisAppear": true})", false, true},
        {R"({"type": "IsUsedScene", "NumScene": 12, "DisAppear": true})", true, false},
        {R"({"type": "IsUsedScene", "NumScene": 12, "DisAppear": false})", false, false},
        {R"({"type": "IsUsedScene", "NumScene": 12, "DisAppear": false})", true, true},
        {R"({"type": "HeroWasHereScript"})", false, true},
        {R"({"type": "HeroWasHereScript"})", true, false},
        {R"({"type": "HeroWasHereScript", "Destroy": false})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        testing_support::TestWorld world;
        P::ThisLvl = 4;
        // One column drives both components: NumScene 12 picks the event flag, while the current
        // scene, 4, picks the visited flag.
        P::UsedEvents[12] = c.flagOrVisited;
        P::HeroWasHere[4] = c.flagOrVisited;
        world.LoadJson(std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                       c.component + "]}]}");
        world.Step(2);
        EXPECT_EQ(world.Find("Thing") != nullptr, c.survives);
    }
}

// The bridge is removed on the first visit while flag 20 is clear. Leaving and returning builds
// the scene again from its JSON, so a new bridge exists and its component reads the flag afresh.
TEST_F(EventGates, IsUsedSceneDecidesAgainOnTheNextVisit) {
    tw.AddScene(5, R"({"objects": [{"name": "Bridge", "components": [
        {"type": "IsUsedScene", "NumScene": 20, "DisAppear": false}]}]})");
    tw.AddScene(6, R"({"objects": []})");
    ASSERT_TRUE(tw.LoadScene(5));
    tw.Step();
    EXPECT_EQ(tw.Find("Bridge"), nullptr);
    P::UsedEvents[20] = true;
    ASSERT_TRUE(tw.LoadScene(6));
    ASSERT_TRUE(tw.LoadScene(5));
    tw.Step(2);
    EXPECT_NE(tw.Find("Bridge"), nullptr);
}

TEST_F(EventGates, EnableEventOnEnableCommitsAtEveryEnabling) {
    P::ThisLvl = 9;
    // Puts a file with scene 9 on disk first, so the commits below have a stored scene to keep.
    P::SaveAll(0, 0);
    P::ThisLvl = 10;  // not saved: the commit keeps the file's scene
    tw.LoadJson(R"({"objects": [{"name": "Marker", "active": false, "components": [
        {"type": "EnableEventOnEnable", "EventId": 44, "value": false}]}]})");
    // The marker starts inactive, so a lookup by name would miss it; it is taken as the last
    // object in the world's full list.
    auto* marker = tw.World().AllObjects().back().get();

    // value false clears the flag and commits that; each enabling commits again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        P::UsedEvents[44] = true;
        // The component has no part in flag 45, which goes true, false, true. Finding each new
        // value on disk proves that every enabling writes the file again, not just the first.
        P::UsedEvents[45] = round % 2 == 0;
        marker->SetActive(true);
        EXPECT_FALSE(P::UsedEvents[44]);
        auto disk = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
        EXPECT_FALSE(disk._UsedEvents[44]);
        EXPECT_EQ(disk._UsedEvents[45], round % 2 == 0);
        EXPECT_EQ(disk._ThisLvl, 9);
        EXPECT_EQ(P::ThisLvl, 10);
        // Without this the next SetActive(true) would change nothing and would not count as an
        // enabling.
        marker->SetActive(false);
    }
}

TEST(EventGateTables, OutOfRangeNumbersAreLoggedErrors) {
    // 50 is the first number past the valid flags (49 is used as a valid one above), and -1 covers
    // the lower side.
    const char* components[] = {
        R"({"type": "ActivateOnEvent", "TargetEvents": [50], "ActiveIfTrue": []})",
        R"({"type": "IfEventsTrue", "TargetEvents": [-1]})",
        R"({"type": "IsUsedScene", "NumScene": 77})",
        R"({"type": "EnableEventOnEnable", "EventId": 50})",
    };
    for (const char* c : components) {
        SCOPED_TRACE(c);
        testing_support::TestWorld world;
        world.LoadJson(std::string(R"({"objects": [{"name": "Thing", "components": [)") + c +
                       "]}]}");
        world.Step(2);
        EXPECT_TRUE(world.LogHas("out of range for progress event")) << c;
        // A bad number is reported but must not make the gate remove its own object.
        EXPECT_TRUE(world.Find("Thing") != nullptr);
    }
    // A current scene outside the per-scene arrays.
    testing_support::TestWorld world;
    P::ThisLvl = 120;
    world.LoadJson(R"({"objects": [{"name": "Thing", "components": [
        {"type": "HeroWasHereScript"}]}]})");
    // Checked without a Step: the error has to be logged while the scene is being built.
    EXPECT_TRUE(world.LogHas("out of range for scene index"));
}

}  // namespace
