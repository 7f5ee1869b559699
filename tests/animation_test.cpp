// Animator: transitions, clip events, sprite frames, parameters, normalised time, swapping.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame_clock.h"
#include "platform/animation.h"
#include "platform/sprite_target.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Stands in for a sprite and keeps every call in order, so a test sees repeated settings of the
// same frame as well as the last one.
struct FakeSprite : Component, SpriteFrameTarget {
    ENGINE_COMPONENT(FakeSprite)
    std::vector<std::string> shown;
    void SetSpriteFrame(const std::string& name) override { shown.push_back(name); }
};

// The target of clip events: Damage is set as a field and Die is called as an operation, with
// deaths counting the calls.
struct Beast : Component {
    ENGINE_COMPONENT(Beast)
    bool Damage = false;
    int deaths = 0;
    void Die() { ++deaths; }
};

// 60 frames per second; clips of 4 frames at 4 frames per second last 1 s.
const char* kController = R"({
  "parameters": {"Walk": {"type": "bool"}, "Stage": {"type": "int"},
                 "Speed": {"type": "float", "default": 0.5}, "Hit": {"type": "trigger"},
                 "Died": {"type": "bool"}},
  "clips": {
    "idle": {"frames": ["s/i0", "s/i1", "s/i2", "s/i3"], "frameRate": 4},
    "walk": {"frames": ["s/w0", "s/w1"], "frameRate": 4,
             "events": [{"time": 0.25, "component": "Beast", "field": "Damage", "value": true}]},
    "hurt": {"frames": [{"sprite": "s/h0", "time": 0}, {"sprite": "s/h1", "time": 0.25}],
             "length": 0.5, "loop": false},
    "die":  {"frames": ["s/d0"], "frameRate": 2, "loop": false,
             "events": [{"time": 0.5, "component": "Beast", "call": "Die"},
                        {"time": 0.5, "component": "Beast", "field": "Damage", "value": false}]}
  },
  "states": {"Idle": {"clip": "idle"}, "Walk": {"clip": "walk", "speed": 2},
             "Hurt": {"clip": "hurt"}, "Dead": {"clip": "die"}, "Fast": {"clip": "idle"}},
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [["Walk", "If"]]},
    {"from": "Walk", "to": "Idle", "conditions": [["Walk", "IfNot"]]},
    {"from": "any", "to": "Dead", "conditions": [["Died", "If"], ["Stage", "Equals", 5]]},
    {"from": "any", "to": "Hurt", "conditions": [["Hit", "trigger"]]},
    {"from": "Hurt", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Fast", "conditions": [["Speed", "Greater", 2]]},
    {"from": "Fast", "to": "Idle", "conditions": [["Speed", "Less", 1]]}
  ]
})";

// Each test gets a fresh world with one object that carries the sprite, the event target and the
// animator. The raw pointers belong to that world's object and are valid only as long as tw.
struct AnimFixture : ::testing::Test {
    TestWorld tw;
    Animator* anim = nullptr;
    FakeSprite* sprite = nullptr;
    Beast* beast = nullptr;
    void SetUp() override {
        tw.Registry().Add<FakeSprite>();
        // Types are registered before the controller is added, because adding it checks the clip
        // events against the registry, as the 'Fly' case further down shows.
        tw.Registry().Add<Beast>().Field("Damage", &Beast::Damage).Op("Die", &Beast::Die);
        Animations::Get().AddController("beast", Json::parse(kController));
        auto& o = tw.World().CreateObject("beast");
        sprite = &o.AddComponent<FakeSprite>();
        beast = &o.AddComponent<Beast>();
        anim = &o.AddComponent<Animator>();
        anim->SetController("beast");
    }
};

}  // namespace

// Runs one animator through a chain of rows, so each row starts from the state and parameters the
// rows before it left behind. Moving or dropping a row changes what the later ones test.
TEST_F(AnimFixture, TransitionsTable) {
    struct Step {
        std::function<void(Animator&)> act;
        int frames;
        const char* state;
    };
    // Hurt lasts 0.5 s, or 30 frames: after 15 more frames it still runs, and after another 20 it
    // has passed its exit time. Speed 1.5 lies between the two limits, neither above 2 nor below
    // 1, so Fast holds. In the last rows Died and Stage stay set, which is why Dead returns one
    // frame after Hit has led to Hurt.
    const Step steps[] = {
        {[](Animator&) {}, 1, "Idle"},
        {[](Animator& a) { a.SetBool("Walk", true); }, 1, "Walk"},
        {[](Animator& a) { a.SetBool("Walk", false); }, 1, "Idle"},
        // Trigger: taken once and consumed; the exit time (one clip length) leads back.
        {[](Animator& a) { a.SetTrigger("Hit"); }, 1, "Hurt"},
        {[](Animator&) {}, 15, "Hurt"},
        {[](Animator&) {}, 20, "Idle"},
        {[](Animator& a) { EXPECT_FALSE(a.GetBool("Hit")); }, 1, "Idle"},
        // A reset trigger does nothing.
        {[](Animator& a) {
             // Set and reset happen before the next step, so no transition gets to see the
             // trigger.
             a.SetTrigger("Hit");
             a.ResetTrigger("Hit");
         },
         1, "Idle"},
        // Float conditions.
        {[](Animator& a) { a.SetFloat("Speed", 3); }, 1, "Fast"},
        {[](Animator& a) { a.SetFloat("Speed", 1.5f); }, 1, "Fast"},
        {[](Animator& a) { a.SetFloat("Speed", 0.5f); }, 1, "Idle"},
        // All conditions must hold; an any-state transition does not re-enter its target.
        {[](Animator& a) { a.SetBool("Died", true); }, 1, "Idle"},
        {[](Animator& a) { a.SetInteger("Stage", 5); }, 1, "Dead"},
        {[](Animator& a) { a.SetTrigger("Hit"); }, 1, "Hurt"},  // any state beats Dead's lack
        {[](Animator&) {}, 1, "Dead"},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.act(*anim);
        // Parameters only take effect on the state during a step, so the action must come first.
        tw.Step(s.frames);
        EXPECT_EQ(anim->CurrentStateName(), s.state) << "step " << i;
        ++i;
    }
}

// Follows the events of a looping clip played at double speed, then those of a one-shot that ends
// and holds.
TEST_F(AnimFixture, ClipEventsSetAFieldAndCallAnOperation) {
    anim->SetBool("Walk", true);
    tw.Step();  // enters Walk (0.5 s clip at speed 2: 0.25 s real per pass)
    ASSERT_EQ(anim->CurrentStateName(), "Walk");
    tw.Step(6);  // 0.1 s in: the event at 0.25 clip seconds (0.125 s real) not yet
    EXPECT_FALSE(beast->Damage);
    // 8 frames are now 0.133 s real, or 0.267 clip seconds, just past the event at 0.25.
    tw.Step(2);
    EXPECT_TRUE(beast->Damage);
    // Cleared by hand, so that a true value below can only come from a second firing.
    beast->Damage = false;
    // 23 frames in total give 0.767 clip seconds; with a loop of 0.5 the event is due again at
    // 0.75.
    tw.Step(15);  // the next loop passes the event again
    EXPECT_TRUE(beast->Damage);

    // A one-shot clip fires its end events once, however long it holds its last frame.
    anim->Play("Dead", 0);
    // One second is twice the length of this 0.5 s clip, so a clip that looped would have fired
    // its end events a second time.
    tw.Step(60);
    EXPECT_EQ(beast->deaths, 1);
    // Damage was left true above, so this shows that the second of two events at the same time
    // fires too.
    EXPECT_FALSE(beast->Damage);
    // Normalised time keeps counting after the end of a one-shot instead of stopping at 1.
    EXPECT_GT(anim->NormalizedTime(), 1.f);
}

// Checks which frame is shown for a given time, and how Play treats a given, a left-out and a late
// start time.
TEST_F(AnimFixture, SpriteFramesAndPlayAtANormalisedTime) {
    tw.Step();
    ASSERT_EQ(sprite->shown, (std::vector<std::string>{"s/i0"}));
    tw.Step(15);  // 0.25 s: the second frame, set once
    // Comparing the whole list also proves that the 15 steps did not set an unchanged frame again.
    EXPECT_EQ(sprite->shown, (std::vector<std::string>{"s/i0", "s/i1"}));

    struct Case {
        const char* state;
        float normalized;
        const char* frame;
    };
    // Idle lasts 1 s with a new frame every 0.25 s, so 0.5 shows the third. Hurt lasts 0.5 s, so
    // 0.6 means 0.3 s, past its second key at 0.25, while 0.2 means 0.1 s. For the looping Idle,
    // 1.3 wraps to 0.3 s and shows the second frame.
    const Case cases[] = {{"Idle", 0.5f, "s/i2"},
                          {"Idle", 0.99f, "s/i3"},
                          {"Hurt", 0.6f, "s/h1"},
                          {"Hurt", 0.2f, "s/h0"},
                          {"Idle", 1.3f, "s/i1"}};
    for (const Case& c : cases) {
        anim->Play(c.state, c.normalized);
        EXPECT_EQ(anim->CurrentStateName(), c.state);
        // The value is kept as given, so 1.3 reads back as 1.3 although the frame shown is that of
        // 0.3.
        EXPECT_NEAR(anim->NormalizedTime(), c.normalized, 1e-6);
        // A step is needed to show the frame, but would also move time: from 0.99 one frame of
        // 1/60 s leads past the end and wraps to the first picture.
        anim->SetSpeed(0);  // hold the frame
        tw.Step();
        EXPECT_EQ(sprite->shown.back(), c.frame) << c.state << " at " << c.normalized;
        anim->SetSpeed(1);
    }
    // Play without a time keeps a running state going and starts another at 0.
    anim->Play("Idle", 0.5f);
    // Without the early return for a running state this would jump back to 0.
    anim->Play("Idle");
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-6);
    anim->Play("Hurt");
    EXPECT_EQ(anim->NormalizedTime(), 0.f);

    // Playing a one-shot from its middle fires only the events from there on.
    anim->Play("Dead", 1.0f);
    tw.Step();
    // Starting at 1.0 puts the clip at 0.5 s, exactly where its events sit, so the start time
    // itself counts as reached.
    EXPECT_EQ(beast->deaths, 1);  // the event at exactly the start time fires
}

// Wrong names, wrong types and values out of range must leave the animator as it was, and a
// missing name must not flood the log.
TEST_F(AnimFixture, UnknownParametersAndStatesAreIgnored) {
    anim->SetBool("Nope", true);
    anim->SetBool("Nope", true);
    anim->SetInteger("Walk", 3);  // wrong type
    anim->SetTrigger("Walk");
    // A valid value comes first, so the test can tell a refused write from one that was clamped or
    // reset to 0.
    anim->SetParameter("Stage", 2);
    anim->SetParameter("Stage", 1e20);  // out of range (timeline key data)
    // Too large in size for a float; the default of 0.5 must survive.
    anim->SetParameter("Speed", -1e300);
    anim->Play("Flying", 0);
    tw.Step();
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // Walk is a bool, so neither the integer nor the trigger call may set it; otherwise the
    // animator would also have left Idle.
    EXPECT_FALSE(anim->GetBool("Walk"));
    EXPECT_FALSE(anim->GetBool("Nope"));
    EXPECT_EQ(anim->GetInteger("Nope"), 0);
    EXPECT_EQ(anim->GetInteger("Stage"), 2);
    EXPECT_EQ(anim->GetFloat("Speed"), 0.5f);
    int count = 0;
    for (auto& l : Log::Captured())
        if (l.find("parameter 'Nope'") != std::string::npos) ++count;
    // 'Nope' was used four times by now, by two writes and two reads of different types, yet it is
    // reported once.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(tw.LogHas("state 'Flying'"));

    // Detached: nothing plays or reads, nothing fails.
    anim->SetController(ControllerRef());
    anim->SetBool("Walk", true);
    anim->Play("Walk", 0);
    tw.Step();
    EXPECT_EQ(anim->CurrentStateName(), "");
    // The write after detaching was dropped, so the read falls back to false.
    EXPECT_FALSE(anim->GetBool("Walk"));
}

// Compares three ways to interrupt an animator: switching it off keeps everything, while hiding
// its object or swapping the controller starts it afresh.
TEST_F(AnimFixture, SwappingHidingAndSwitchingOff) {
    // 3 differs from the default 0, so a reset shows up, and it does not meet the condition for
    // Dead, which wants 5.
    anim->SetInteger("Stage", 3);
    anim->SetBool("Walk", true);
    tw.Step();
    ASSERT_EQ(anim->CurrentStateName(), "Walk");

    // Switched off: paused, parameters kept.
    anim->SetEnabled(false);
    float t = anim->NormalizedTime();
    tw.Step(10);
    // Exact equality is meant: no time at all may pass while it is switched off.
    EXPECT_EQ(anim->NormalizedTime(), t);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->GetInteger("Stage"), 3);
    EXPECT_EQ(anim->CurrentStateName(), "Walk");

    // Hidden and shown: default state and default parameters.
    anim->Object().SetActive(false);
    anim->Object().SetActive(true);
    // Checked without a step in between, so the reset happens as part of hiding and showing. Walk
    // was reset too, which keeps Idle from being left at once.
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(anim->GetInteger("Stage"), 0);
    EXPECT_EQ(anim->GetFloat("Speed"), 0.5f);

    // Detach and put back (a cutscene borrowing the hero): defaults again.
    ControllerRef own = anim->Controller();
    anim->SetInteger("Stage", 4);
    anim->SetController(nullptr);
    anim->SetController(own);
    EXPECT_EQ(anim->GetInteger("Stage"), 0);
    // An unknown name given in code is logged and leaves the animator without a controller; it
    // neither throws nor keeps the former one.
    anim->SetController("no-such-controller");
    EXPECT_EQ(anim->Controller(), nullptr);
    EXPECT_TRUE(tw.LogHas("no-such-controller"));
}

// An event of one animator hides another object in the same pass: the hidden one does not
// advance, so its clip events do not fire on an inactive object.
namespace {
// Its operation switches off the object named other, and does nothing if there is none.
struct Hider : Component {
    ENGINE_COMPONENT(Hider)
    void HideOther() {
        if (GameObject* o = GetWorld().Find("other")) o->SetActive(false);
    }
};
}  // namespace

// Both clips have an event at time 0, so both are due in the very first step. The object that
// hides is created first, so that its event runs before the other animator gets its turn.
TEST_F(AnimFixture, AnEventThatHidesAnotherAnimatorStopsItThatFrame) {
    tw.Registry().Add<Hider>().Op("HideOther", &Hider::HideOther);
    Animations::Get().AddController("hider", Json::parse(R"({
        "clips": {"c": {"frames": ["s/x"], "events": [{"time": 0, "component": "Hider",
                                                        "call": "HideOther"}]}},
        "states": {"S": {"clip": "c"}}})"));
    Animations::Get().AddController("counted", Json::parse(R"({
        "clips": {"c": {"frames": ["s/y"], "events": [{"time": 0, "component": "Beast",
                                                        "call": "Die"}]}},
        "states": {"S": {"clip": "c"}}})"));
    auto& first = tw.World().CreateObject("first");
    first.AddComponent<Hider>();
    first.AddComponent<Animator>().SetController("hider");
    auto& other = tw.World().CreateObject("other");
    auto& counted = other.AddComponent<Beast>();
    other.AddComponent<Animator>().SetController("counted");
    tw.Step();
    // Checked first, since without the hiding a count of 0 would prove nothing about skipped
    // events.
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_EQ(counted.deaths, 0);
}

// Covers the scene file as a source of the controller, and the errors that bad scene or controller
// data must raise.
TEST_F(AnimFixture, SceneFieldNamesAControllerAndBadDataFails) {
    tw.LoadJson(R"({"objects": [{"name": "b2", "components": [
        {"type": "Beast"}, {"type": "Animator", "controller": "beast", "speed": 2}]}]})");
    auto* a = tw.Require("b2").GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Controller()->Name(), "beast");
    EXPECT_EQ(a->Speed(), 2.f);

    try {
        // Scene data is held to a stricter rule than SetController: a missing controller throws
        // here instead of being logged.
        LevelData::BuildSceneJson(tw.World(), Json::parse(R"({"objects": [{"name": "b3",
            "components": [{"type": "Animator", "controller": "missing"}]}]})"),
                                  "bad.json");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        std::string what = e.what();
        // The message must name both the object and the field, so that whoever edits the scene can
        // find the mistake.
        EXPECT_NE(what.find("b3"), std::string::npos) << what;
        EXPECT_NE(what.find("controller"), std::string::npos) << what;
    }

    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each entry breaks one rule and names a piece of the message it must cause. The event cases
    // rely on Beast being registered by the fixture, so that the missing operation or the wrong
    // time is what fails.
    const Case cases[] = {
        {R"({"states": {}})", "at least one state"},
        {R"({"states": {"A": {"clip": "x"}}})", "no clip named 'x'"},
        {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B"}]})",
         "no state named 'B'"},
        {R"({"parameters": {"p": {"type": "bool"}}, "states": {"A": {}},
             "transitions": [{"from": "A", "to": "A", "conditions": [["p", "Equals", 1]]}]})",
         "does not fit"},
        {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A",
             "conditions": [["q", "If"]]}]})",
         "no such parameter"},
        {R"({"clips": {"c": {"frames": ["a"], "events": [{"time": 0, "component": "Beast",
             "call": "Fly"}]}}, "states": {"A": {"clip": "c"}}})",
         "no operation 'Fly'"},
        {R"({"clips": {"c": {"frames": ["a"], "events": [{"time": 5, "component": "Beast",
             "call": "Die"}]}}, "states": {"A": {"clip": "c"}}})",
         "time outside the clip"},
        {R"({"parameters": {"p": {"type": "colour"}}, "states": {"A": {}}})", "type must be"},
    };
    for (const Case& c : cases) {
        try {
            Animations::Get().AddController("bad", Json::parse(c.json));
            // Reached only if loading did not throw; it marks the test as failed but lets the
            // remaining cases run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

// Uses a controller that is looked up by name instead of being added by the test, and asks only
// that one step shows some sprite.
TEST(Animation, ExampleControllerLoads) {
    TestWorld tw;
    tw.Registry().Add<FakeSprite>();
    auto c = Animations::Get().Controller("example");
    auto& o = tw.World().CreateObject("x");
    auto& s = o.AddComponent<FakeSprite>();
    auto& a = o.AddComponent<Animator>();
    a.SetController(c);
    tw.Step();
    EXPECT_FALSE(s.shown.empty());
}

TEST(Animation, ClipEventsLandInTheFrameThatReachesThem) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<long long> frames;  // at 60 frames per second: time t in frame 60 t
    };
    const Case cases[] = {
        {"one-shot", false, {6, 30}},
        // 0.6 s clip: the passes reach 0.1 and 0.5 again at 0.7 and 1.1 s.
        {"looping", true, {6, 30, 42, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        testing_support::FrameClock::Register(tw.Registry());
        Animations::Get().AddController("ticks",
                                        Json::parse(std::string(R"({"clips": {"c": {"frames": [
                {"sprite": "s/a", "time": 0}], "length": 0.6, "loop": )") +
                                                    (c.loop ? "true" : "false") + R"(, "events": [
                {"time": 0.1, "component": "FrameClock", "call": "Tick"},
                {"time": 0.5, "component": "FrameClock", "call": "Tick"}]}},
              "states": {"S": {"clip": "c"}}})"));
        auto& o = tw.World().CreateObject("clock");
        auto& clock = o.AddComponent<testing_support::FrameClock>();
        o.AddComponent<Animator>().SetController("ticks");
        tw.Step(70);
        EXPECT_EQ(clock.frames, c.frames);
    }
}

// A trigger on an "any" transition into the playing state restarts it only when the transition
// may re-enter its own target; otherwise the trigger waits, unconsumed, and the state's own
// transitions go on.
TEST(Animation, AnyTransitionIntoThePlayingState) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "can re-enter" : "cannot re-enter");
        TestWorld tw;
        Json j = Json::parse(R"({
          "parameters": {"Hit": {"type": "trigger"}},
          "clips": {"hurt": {"frames": ["s/h0", "s/h1"], "frameRate": 2, "loop": false}},
          "states": {"Hurt": {"clip": "hurt"}, "Idle": {}},
          "defaultState": "Hurt",
          "transitions": [{"from": "any", "to": "Hurt", "conditions": [["Hit", "trigger"]]},
                          {"from": "Hurt", "to": "Idle", "exitTime": 1}]})");
        j["transitions"][0]["canTransitionToSelf"] = toSelf;
        Animations::Get().AddController("hurt", j);
        auto& a = tw.World().CreateObject("o").AddComponent<Animator>();
        a.SetController("hurt");
        tw.Step(30);  // half of the one-second clip
        a.SetTrigger("Hit");
        tw.Step(1);
        EXPECT_EQ(a.CurrentStateName(), "Hurt");
        EXPECT_EQ(a.GetBool("Hit"), !toSelf);
        EXPECT_LT(a.NormalizedTime(), toSelf ? 0.1f : 0.6f);
        EXPECT_GE(a.NormalizedTime(), toSelf ? 0.f : 0.5f);
        tw.Step(31);
        // Restarted at 0.5 s, it is still short of its end; unrestarted, it left for Idle and
        // the waiting trigger brings it straight back.
        EXPECT_EQ(a.CurrentStateName(), "Hurt");
        EXPECT_FALSE(a.GetBool("Hit"));
        EXPECT_LT(a.NormalizedTime(), toSelf ? 0.6f : 0.1f);
    }
}
