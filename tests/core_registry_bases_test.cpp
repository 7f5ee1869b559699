// Operations of a registered base type: callable by name on a derived component, found by the
// base's name from clip events, timeline signals and buttons; sequence operations start on the
// component they are called on and die with it.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/animation.h"
#include "platform/timeline.h"
#include "platform/ui.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Base type with a plain operation and a sequence. Both count their runs, so a test can tell how
// often a call arrived.
struct Walker : Component {
    ENGINE_COMPONENT(Walker)
    int steps = 0;
    int seqSteps = 0;
    void Step() { ++steps; }
    // A step per frame while its object is shown.
    Seq March() {
        for (;;) {
            // Counted before the wait, so the first step shows as soon as the sequence is started.
            ++seqSteps;
            co_await NextFrame{};
        }
    }
};

// Registers just Sprint as its own operation; Step and March reach it through Base<Walker>.
struct Runner : Walker {
    ENGINE_COMPONENT(Runner)
    int sprints = 0;
    void Sprint() { ++sprints; }
};

// Stands first on the Hero objects below, so a lookup by type name has to pass over a component
// that doesn't match.
struct Other : Component {
    ENGINE_COMPONENT(Other)
};

struct BasesFixture : ::testing::Test {
    TestWorld tw;
    void SetUp() override {
        tw.Registry().Add<Walker>().Op("Step", &Walker::Step).Op("March", &Walker::March);
        tw.Registry().Add<Runner>().Base<Walker>().Op("Sprint", &Runner::Sprint);
        tw.Registry().Add<Other>();
    }
};

}  // namespace

TEST_F(BasesFixture, BaseOperationsAreCalledOnTheDerivedTypeAndLookupsByBaseFindIt) {
    auto& obj = tw.World().CreateObject("Hero");
    obj.AddComponent<Other>();
    auto& runner = obj.AddComponent<Runner>();
    const ComponentRegistry& reg = tw.Registry();
    struct Case {
        const char* type;
        const char* op;
        bool known;
    };
    // The type that is asked decides, not the object: Walker doesn't know Sprint even though the
    // component it is called on has it.
    for (Case c : {Case{"Runner", "Step", true},
                   {"Runner", "Sprint", true},
                   {"Walker", "Step", true},
                   {"Walker", "Sprint", false},
                   {"Runner", "Fly", false}}) {
        const ComponentType& t = reg.Require(c.type);
        EXPECT_EQ(t.HasOperation(c.op), c.known) << c.type << "." << c.op;
        if (c.known)
            t.Call(runner, c.op);
        else
            EXPECT_THROW(t.Call(runner, c.op), Error) << c.type << "." << c.op;
    }
    // Step was called twice, once through Runner and once through Walker, and both calls landed on
    // the same component.
    EXPECT_EQ(runner.steps, 2);
    EXPECT_EQ(runner.sprints, 1);
    EXPECT_EQ(reg.FindOn(obj, "Walker"), &runner);
    EXPECT_EQ(reg.FindOn(obj, "Runner"), &runner);
    // A name that was not registered gives null here instead of throwing.
    EXPECT_EQ(reg.FindOn(obj, "Component"), nullptr);
    EXPECT_TRUE(reg.Require("Runner").Is("Walker"));
    EXPECT_FALSE(reg.Require("Walker").Is("Runner"));
}

TEST_F(BasesFixture, ASequenceOperationRunsOnItsComponentUntilTheObjectHides) {
    auto& obj = tw.World().CreateObject("Hero");
    auto& runner = obj.AddComponent<Runner>();
    tw.Registry().Require("Runner").Call(runner, "March");
    EXPECT_EQ(runner.seqSteps, 1);  // the first step runs inside the call
    tw.Step(3);
    // One step inside the call and one in each of the three frames.
    EXPECT_EQ(runner.seqSteps, 4);
    // Hiding the object ends the sequence's steps: the next three frames add nothing to the 4.
    obj.SetActive(false);
    tw.Step(3);
    EXPECT_EQ(runner.seqSteps, 4);
}

// Three callers that name their target by text, each using the base name Walker. The clip and the
// timeline also use Runner, so both names must lead to the one component.
TEST_F(BasesFixture, ClipEventsSignalsAndButtonsReachADerivedComponentByTheBaseName) {
    Animations::Get().AddController("stepper", Json::parse(R"({
        "clips": {"c": {"frames": ["s/x"], "loop": false,
                        "events": [{"time": 0, "component": "Walker", "call": "Step"},
                                   {"time": 0, "component": "Runner", "call": "Step"}]}},
        "states": {"S": {"clip": "c"}}})"));
    Timelines::Get().Add("steps", Json::parse(R"({"duration": 0.5, "tracks": [
        {"type": "signal", "object": "Hero",
         "signals": [{"time": 0, "component": "Walker", "operation": "Step"},
                     {"time": 0.1, "component": "Runner", "operation": "Step"}]}]})"));
    tw.LoadJson(R"({"objects": [
        {"name": "Hero", "components": [{"type": "Other"}, {"type": "Runner"},
                                        {"type": "Animator", "controller": "stepper"}]},
        {"name": "Director", "components": [{"type": "TimelinePlayer", "timeline": "steps"}]},
        {"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "onClickObject": "Hero", "onClickComponent": "Walker",
                 "onClickOp": "Step"}]}]}]})");
    auto& runner = tw.Require("Hero").RequireComponent<Runner>();
    // Runs long enough for the signal at 0.1 s. The clip doesn't loop, so its events at time 0
    // come once.
    tw.Step(30);
    EXPECT_EQ(runner.steps, 4);  // two clip events, two signals
    // Clicks through the component itself, so no pointer input or layout takes part.
    tw.Require("Go").RequireComponent<Button>().Click();
    EXPECT_EQ(runner.steps, 5);
}
