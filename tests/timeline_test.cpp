// Timeline player: playing flag at start and end, pause, stop, time scale 0, tracks, bad data.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/animation.h"
#include "platform/timeline.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Sits on the Actor and notes what a component sees of the player from inside the physics step. It
// also counts the Ping signals that the timeline sends.
struct Probe : Component {
    ENGINE_COMPONENT(Probe)
    Handle<TimelinePlayer> player;
    std::vector<bool> playingAtStep;  // IsPlaying at each physics step
    int pings = 0;
    void FixedUpdate() override {
        // TryGet gives null when the handle has no player, and that step is then left out of the
        // list.
        if (auto* p = player.TryGet()) playingAtStep.push_back(p->IsPlaying());
    }
    void Ping() { ++pings; }
};

// One second of timeline with one track of each of four kinds. The position track names a slot,
// "Mover", instead of an object; the scene binds that slot to Walker. The signals sit at the very
// start and the very end, where they are easiest to miss or to fire twice.
const char* kTimeline = R"({
  "duration": 1.0,
  "tracks": [
    {"type": "activation", "object": "Prop", "spans": [[0.25, 0.5]]},
    {"type": "position", "name": "Mover", "keys": [{"time": 0, "position": [0, 0]},
                                                   {"time": 1, "position": [10, -20]}]},
    {"type": "parameter", "object": "Actor", "parameter": "Stage",
     "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]},
    {"type": "signal", "object": "Actor",
     "signals": [{"time": 0, "component": "Probe", "operation": "Ping"},
                 {"time": 1.0, "component": "Probe", "operation": "Ping"}]}
  ]
})";

struct TimelineFixture : ::testing::Test {
    TestWorld tw;
    TimelinePlayer* player = nullptr;
    Probe* probe = nullptr;
    Animator* actor = nullptr;
    void SetUp() override {
        // The scene JSON refers to Probe, "actor" and "cut" by name, so all three are registered
        // before LoadJson runs.
        tw.Registry().Add<Probe>().Field("player", &Probe::player).Op("Ping", &Probe::Ping);
        Animations::Get().AddController("actor",
                                        Json::parse(R"({"parameters": {"Stage": {"type": "int"}},
                                     "states": {"Idle": {}}})"));
        Timelines::Get().Add("cut", Json::parse(kTimeline));
        tw.LoadJson(R"({"objects": [
            {"name": "Prop", "active": false},
            {"name": "Walker", "position": [5, 5, 3]},
            {"name": "Actor", "components": [{"type": "Animator", "controller": "actor"},
                                             {"type": "Probe", "player": "Director"}]},
            {"name": "Director", "components": [{"type": "TimelinePlayer", "timeline": "cut",
                                                 "bindings": {"Mover": "Walker"}}]}]})");
        player = tw.Require("Director").GetComponent<TimelinePlayer>();
        probe = tw.Require("Actor").GetComponent<Probe>();
        actor = tw.Require("Actor").GetComponent<Animator>();
        // A fatal failure in SetUp keeps the test body from running with a null player.
        ASSERT_NE(player, nullptr);
    }
    // Finds inactive objects too, which Prop is for most of the timeline. Returns null when no
    // object has the name.
    GameObject* Any(const char* name) {
        for (auto& o : tw.World().AllObjects())
            if (o->Name() == name) return o.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(TimelineFixture, PlayingFromTheFirstPhysicsStepUntilTheEnd) {
    EXPECT_TRUE(player->IsPlaying());
    int frames = 0;
    // The limit of 200 frames ends the loop if the player never stops.
    while (player->IsPlaying() && frames < 200) {
        tw.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 60);  // 1 s at 60 frames per second
    ASSERT_FALSE(probe->playingAtStep.empty());
    EXPECT_TRUE(probe->playingAtStep.front());
    // A frame need not contain a physics step, so the test waits up to five frames for one more
    // entry before it looks at the last one.
    size_t steps = probe->playingAtStep.size();
    tw.StepUntil([&] { return probe->playingAtStep.size() > steps; }, 5);
    EXPECT_FALSE(probe->playingAtStep.back());  // the step after the end sees it stopped
    EXPECT_NEAR(player->Time(), 1.0, 1e-9);
    EXPECT_EQ(probe->pings, 2);  // time 0 and the end, once each
    EXPECT_EQ(tw.Require("Walker").Position(), (Vec3{10, -20, 3}));  // bound by name, z kept
}

// Frame n is time n / 60, and Walker covers 10 units in 60 frames, so its x is n / 6: 16 / 6 at
// frame 16 and 7.5 at frame 45. The frames stay clear of 15 and 30, where Prop and Stage change.
TEST_F(TimelineFixture, TracksAtTimes) {
    struct Case {
        int frame;  // total frames stepped
        bool propActive;
        float walkerX;
        int stage;
    };
    const Case cases[] = {
        {1, false, 1.f / 6, 1},   {16, true, 16.f / 6, 1}, {29, true, 29.f / 6, 1},
        {31, false, 31.f / 6, 2}, {45, false, 7.5f, 2},
    };
    int stepped = 0;
    for (const Case& c : cases) {
        // Steps only the difference to the last case, here 1, 15, 13, 2 and 14 frames, so the
        // cases must be in rising order of frame.
        tw.Step(c.frame - stepped);
        stepped = c.frame;
        EXPECT_EQ(Any("Prop")->ActiveSelf(), c.propActive) << "frame " << c.frame;
        EXPECT_NEAR(tw.Require("Walker").Position().x, c.walkerX, 1e-3) << "frame " << c.frame;
        EXPECT_EQ(actor->GetInteger("Stage"), c.stage) << "frame " << c.frame;
    }
}

TEST_F(TimelineFixture, PauseResumeStopAndTimeScaleZero) {
    tw.Step(12);
    double t = player->Time();
    EXPECT_NEAR(t, 0.2, 1e-9);

    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    tw.Step(10);
    EXPECT_EQ(player->Time(), t);
    player->Resume();
    EXPECT_TRUE(player->IsPlaying());

    tw.Time().timeScale = 0;
    tw.Step(10);
    EXPECT_EQ(player->Time(), t);
    // Time scale 0 freezes the time but not the playing flag, whereas Pause clears the flag as
    // well.
    EXPECT_TRUE(player->IsPlaying());
    tw.Time().timeScale = 1;
    tw.Step(3);
    // 12 and 3 frames make 15 / 60 = 0.25, so the 20 frames spent paused or at scale 0 added
    // nothing.
    EXPECT_NEAR(player->Time(), 0.25, 1e-9);

    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
    int pings = probe->pings;
    tw.Step(5);
    EXPECT_EQ(player->Time(), 0);
    player->Play();  // from the start again: the signal at 0 fires again
    tw.Step();
    EXPECT_EQ(probe->pings, pings + 1);

    // A jump fires nothing on the way.
    player->SetTime(0.9);
    // Three frames from 0.9 reach 0.95, still before the end signal. The key at 0.5 was jumped
    // over, so Stage keeps the 1 it got at the start.
    tw.Step(3);
    EXPECT_EQ(actor->GetInteger("Stage"), 1);
    EXPECT_EQ(probe->pings, pings + 1);
    // Four more frames pass 1.0, which fires the end signal once and stops the player.
    tw.Step(4);
    EXPECT_EQ(probe->pings, pings + 2);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(TimelineFixture, HoldKeepsTheLastFrameAndHidingStops) {
    // The span runs to 0.2, past the duration of 0.1, so Prop is active in the frame that is held.
    Timelines::Get().Add("held", Json::parse(R"({"duration": 0.1, "wrap": "hold", "tracks": [
        {"type": "activation", "object": "Prop", "spans": [[0, 0.2]]}]})"));
    player->timeline = Timelines::Get().Load("held");
    // The player is already playing "cut" since the scene loaded, so it is stopped first and then
    // started from 0 with the new timeline.
    player->Stop();
    player->Play();
    // The end comes after 6 frames; the other 24 show that the time stays at 0.1 and the player
    // still counts as playing.
    tw.Step(30);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 0.1, 1e-9);
    EXPECT_TRUE(Any("Prop")->ActiveSelf());
    Any("Prop")->SetActive(false);
    tw.Step();
    EXPECT_TRUE(Any("Prop")->ActiveSelf());  // held frame re-applied
    player->Object().SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    player->Object().SetActive(true);  // plays on enable again, from 0
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
}

TEST(Timeline, BadDataIsAClearError) {
    TestWorld tw;
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each case has one mistake and names the part of the message that must point to it.
    // TimelinePlayer is a known component without an operation "Go", so that case gets past the
    // component check and fails on the operation.
    const Case cases[] = {
        {R"({"tracks": [{"type": "wobble", "object": "A"}]})", "track 0: unknown track type"},
        {R"({"tracks": [{"type": "activation", "object": "A", "spans": [[2, 1]]}]})",
         "ends before it starts"},
        {R"({"tracks": [{"type": "position", "object": "A", "keys": [{"time": 0,
             "position": [1]}]}]})",
         "a position is"},
        {R"({"tracks": [{"type": "position", "object": "A", "keys": [{"time": 1,
             "position": [1, 1]}, {"time": 0, "position": [1, 1]}]}]})",
         "must not go down"},
        {R"({"tracks": [{"type": "signal", "object": "A", "signals": [{"time": 0,
             "component": "Nope", "operation": "Go"}]}]})",
         "unknown component type 'Nope'"},
        {R"({"tracks": [{"type": "signal", "object": "A", "signals": [{"time": 0,
             "component": "TimelinePlayer", "operation": "Go"}]}]})",
         "no operation 'Go'"},
        {R"({"tracks": [{"type": "activation", "spans": []}]})", "needs an \"object\""},
        {R"({"tracks": [{"type": "clip", "object": "A", "controller": "example",
             "clips": [{"start": 0, "end": 1, "clip": "spin"}]}]})",
         "no clip 'spin'"},
        {R"({"wrap": "loop"})", "expected \"none\" or \"hold\""},
    };
    for (const Case& c : cases) {
        // The message has to be searched as well as the type, so the error is caught by hand.
        // ADD_FAILURE records a failure without throwing and marks the case where no error came.
        try {
            Timelines::Get().Add("bad", Json::parse(c.json));
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // The example file loads, and a missing timeline named in a scene fails that scene.
    EXPECT_GT(Timelines::Get().Load("example")->duration, 0);
    try {
        LevelData::BuildSceneJson(tw.World(), Json::parse(R"({"objects": [{"name": "D",
            "components": [{"type": "TimelinePlayer", "timeline": "missing"}]}]})"),
                                  "bad.json");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("timeline"), std::string::npos) << e.what();
    }
}

namespace {
struct Clock : Component {
    ENGINE_COMPONENT(Clock)
    std::vector<long long> frames;
    // Stores the frame number of the world, so the test can tell in which frame a signal arrived
    // and not just that it did.
    void Tick() { frames.push_back(GetWorld().Time().frameCount); }
};
}  // namespace

// 0.1, 0.5 and 0.7 seconds are frames 6, 30 and 42. A sum of steps of 1 / 60 can fall a hair short
// of such a time, and a plain comparison would then act one frame late.
TEST(Timeline, SignalsAndTheEndLandInTheFrameThatReachesThem) {
    // At 60 frames per second, time t is reached in frame 60 t, as a wait of t would end.
    TestWorld tw;
    tw.Registry().Add<Clock>().Op("Tick", &Clock::Tick);
    Timelines::Get().Add("ticks", Json::parse(R"({"duration": 0.7, "tracks": [
        {"type": "signal", "object": "Clock", "signals": [
          {"time": 0.1, "component": "Clock", "operation": "Tick"},
          {"time": 0.5, "component": "Clock", "operation": "Tick"},
          {"time": 0.7, "component": "Clock", "operation": "Tick"}]}]})"));
    tw.LoadJson(R"({"objects": [
        {"name": "Clock", "components": [{"type": "Clock"}]},
        {"name": "Director", "components": [{"type": "TimelinePlayer", "timeline": "ticks"}]}]})");
    auto& player = tw.Require("Director").RequireComponent<TimelinePlayer>();
    long long ended = -1;
    // `ended` stays -1 if the player does not stop within 80 frames, which then fails the check
    // for 42.
    for (int i = 0; i < 80 && ended < 0; ++i) {
        tw.Step();
        if (!player.IsPlaying()) ended = tw.Time().frameCount;
    }
    EXPECT_EQ(tw.Require("Clock").RequireComponent<Clock>().frames,
              (std::vector<long long>{6, 30, 42}));
    EXPECT_EQ(ended, 42);
    // This comparison allows no rounding: at the end the player must report the duration itself,
    // where a running sum of frame times could differ in its last digits.
    EXPECT_EQ(player.Time(), 0.7);
}
