// Timed sequences: start, waits, nesting, stopping, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fixture.h"
#include "platform/sequence.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Component that the sequences run on and write to. Each mark ends in the frame number, as in
// "end@1", so one string comparison checks both what happened and when.
struct Host : Component {
    ENGINE_COMPONENT(Host)
    std::vector<std::string> trace;
    long long Frame() const { return GetWorld().Time().frameCount; }
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Frame())); }
};

struct SeqFixture : ::testing::Test {
    TestWorld tw;
    // Not owned here: the component belongs to its object in tw and is valid as long as that
    // object lives.
    Host* host = nullptr;
    void SetUp() override {
        tw.Registry().Add<Host>();
        auto& o = tw.World().CreateObject("host");
        host = &o.AddComponent<Host>();
    }
};

// "begin" is marked before the first wait, so the trace shows when the body was entered as well as
// when the wait ended.
Seq WaitGame(Host& h, float s) {
    h.Mark("begin");
    co_await WaitForSeconds{s};
    h.Mark("end");
}

Seq WaitReal(Host& h, float s) {
    co_await WaitForRealSeconds{s};
    h.Mark("real");
}

}  // namespace

TEST_F(SeqFixture, StartRunsToFirstWaitAndZeroWaitLastsOneFrame) {
    // The body runs up to its first wait inside this call, so "begin@0" is there before any Step.
    // A wait of 0 s still suspends, and the rest runs in frame 1.
    host->StartCoroutine(WaitGame(*host, 0));
    ASSERT_EQ(host->trace, (std::vector<std::string>{"begin@0"}));
    tw.Step();
    EXPECT_EQ(host->trace.back(), "end@1");
}

TEST_F(SeqFixture, GameTimeAgainstRealTimeAtTimeScales) {
    struct Case {
        double scale;
        // At 60 frames per second a wait of 1 s takes 60 / scale frames: 300 at 0.2 and 30 at 2.0.
        // At scale 0 game time stands still.
        int gameFrames;  // frames until a 1 s game-time wait ends (-1: never within budget)
    };
    for (Case c : {Case{0.0, -1}, Case{0.2, 300}, Case{2.0, 30}}) {
        TestWorld local;
        local.Registry().Add<Host>();
        auto& h = local.World().CreateObject("h").AddComponent<Host>();
        local.Time().timeScale = c.scale;
        h.StartCoroutine(WaitGame(h, 1.0f));
        h.StartCoroutine(WaitReal(h, 1.0f));
        // The budget has to exceed the longest finite wait, 300 frames, so that an empty result
        // means the wait was frozen.
        local.Step(400);
        std::string game, real;
        for (auto& t : h.trace) {
            // rfind with position 0 matches only at the start of the string, which makes it a
            // prefix test.
            if (t.rfind("end@", 0) == 0) game = t;
            if (t.rfind("real@", 0) == 0) real = t;
        }
        EXPECT_EQ(real, "real@60") << "scale " << c.scale;
        if (c.gameFrames < 0)
            EXPECT_EQ(game, "") << "scale " << c.scale;
        else
            EXPECT_EQ(game, "end@" + std::to_string(c.gameFrames)) << "scale " << c.scale;
    }
}

namespace {
// 0.05 s is three frames of 1/60 s, hence "inner-done@3" in the test.
Seq Inner(Host& h) {
    co_await WaitForSeconds{0.05f};
    h.Mark("inner-done");
}
Seq Outer(Host& h) {
    co_await h.StartCoroutine(Inner(h));
    h.Mark("outer-resumed");
}
// StopAllCoroutines doesn't cut off the step that is running. The body goes on to its next
// co_await and isn't resumed from there, so the last mark stays out of the trace.
Seq StopsItself(Host& h) {
    h.Mark("a");
    co_await NextFrame{};
    h.StopAllCoroutines();
    h.Mark("rest-of-step");
    co_await NextFrame{};
    h.Mark("never");
}
// Waits before it marks, so the first tick comes in the frame after the start. It has no end of
// its own and runs until something stops it.
Seq Ticker(Host& h) {
    for (;;) {
        co_await NextFrame{};
        h.Mark("tick");
    }
}
// The wait puts the throw into a later frame's resume instead of the StartCoroutine call.
Seq Throws(Host& h) {
    co_await NextFrame{};
    h.Mark("before-throw");
    throw Error("boom");
}
Seq PhysicsWait(Host& h) {
    co_await NextPhysicsStep{};
    h.Mark("physics");
}
// Each comparison adds 0 or 1. Passing a prefix without the frame number counts the marks of every
// frame.
int Count(const std::vector<std::string>& v, const std::string& prefix) {
    int n = 0;
    for (auto& s : v)
        n += s.rfind(prefix, 0) == 0;
    return n;
}
}  // namespace

TEST_F(SeqFixture, AwaitedSequenceResumesWaiterInTheSameFrame) {
    host->StartCoroutine(Outer(*host));
    tw.Step(5);
    ASSERT_EQ(host->trace.size(), 2u);
    EXPECT_EQ(host->trace[0], "inner-done@3");
    EXPECT_EQ(host->trace[1], "outer-resumed@3");
}

TEST_F(SeqFixture, StopAllFromInsideAStepLetsTheStepFinish) {
    host->StartCoroutine(StopsItself(*host));
    tw.Step(4);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a@0", "rest-of-step@1"}));
    // The count covers the whole world, so a stopped sequence must be released and not merely
    // skipped.
    EXPECT_EQ(tw.World().SequenceCount(), 0u);
}

TEST_F(SeqFixture, HidingStopsSequencesButSwitchingOffDoesNot) {
    host->StartCoroutine(Ticker(*host));
    // Switching the component off leaves its sequence running, so frames 1 and 2 each add a tick.
    // Hiding the object ends the sequence, and showing it again doesn't bring it back, so the
    // count stays at 2.
    host->SetEnabled(false);
    tw.Step(2);
    EXPECT_EQ(Count(host->trace, "tick"), 2);
    host->Object().SetActive(false);
    host->Object().SetActive(true);
    tw.Step(2);
    EXPECT_EQ(Count(host->trace, "tick"), 2);
}

TEST_F(SeqFixture, StopAllStopsOnlyTheHostsSequences) {
    auto& other = tw.World().CreateObject("other").AddComponent<Host>();
    host->StartCoroutine(Ticker(*host));
    // Runs the other host's code, but is hosted here.
    host->StartCoroutine(Ticker(other));
    other.StartCoroutine(Ticker(other));
    tw.Step(1);
    host->StopAllCoroutines();
    tw.Step(1);
    // After frame 1 the host has one tick and the other has two, one of them from the sequence
    // hosted here. The stop ends both hosted here, so frame 2 adds one tick to the other alone.
    // What counts is the component StartCoroutine was called on, not the one passed to the body.
    EXPECT_EQ(Count(host->trace, "tick"), 1);
    EXPECT_EQ(Count(other.trace, "tick"), 3);
}

TEST_F(SeqFixture, DestroyAndRemovalStopSequences) {
    for (bool removeComponent : {false, true}) {
        auto& o = tw.World().CreateObject("victim");
        auto& h = o.AddComponent<Host>();
        // Keeps the component alive after it leaves the world, because its trace is read at the
        // end.
        auto keep = h.shared_from_this();
        h.StartCoroutine(Ticker(h));
        tw.Step(1);
        if (removeComponent)
            tw.World().RemoveComponent(h);
        else
            tw.World().Destroy(o);
        tw.Step(3);
        // One tick comes from the frame before the request. The second comes from the next frame,
        // since destruction and removal take effect at its end; the two frames after that add
        // none.
        EXPECT_EQ(Count(h.trace, "tick"), 2) << "remove component: " << removeComponent;
    }
}

TEST_F(SeqFixture, AnErrorInOneStepEndsOnlyThatSequence) {
    host->StartCoroutine(Throws(*host));
    host->StartCoroutine(Ticker(*host));
    tw.Step(3);
    EXPECT_EQ(Count(host->trace, "before-throw"), 1);
    EXPECT_EQ(Count(host->trace, "tick"), 3);
    EXPECT_TRUE(tw.LogHas("Error in sequence of Host on 'host': boom"));
}

namespace {
Seq ThrowsAtOnce(Host& h) {
    h.Mark("inner");
    throw Error("inner boom");
    // Not reached, but it makes this function a coroutine. Without it the throw would happen in
    // the plain call, before StartCoroutine received a sequence.
    co_return;
}
// Starts a sequence on another host that throws inside the start, then goes on waiting.
Seq StartsAThrower(Host& h, Host& other) {
    other.StartCoroutine(ThrowsAtOnce(other));
    h.Mark("outer");
    co_await NextFrame{};
    h.Mark("outer-after");
}
}  // namespace

TEST_F(SeqFixture, AnErrorInANestedStartIsTheInnerSequencesAlone) {
    auto& o = tw.World().CreateObject("other");
    Host& other = o.AddComponent<Host>();
    host->StartCoroutine(StartsAThrower(*host, other));
    tw.Step(2);
    // The inner "inner" mark goes to the other host's trace. The outer sequence carries on after
    // the nested call as if the start had succeeded, and waits its frame normally.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"outer@0", "outer-after@1"}));
    EXPECT_TRUE(tw.LogHas("Error in sequence of Host on 'other': inner boom"));
    EXPECT_FALSE(tw.LogHas("Error in sequence of Host on 'host'"));
    EXPECT_EQ(tw.World().SequenceCount(), 0u);
}

TEST_F(SeqFixture, PhysicsStepWaitIsFrozenAtTimeScaleZero) {
    tw.Time().timeScale = 0;
    host->StartCoroutine(PhysicsWait(*host));
    // No physics step happens in 30 frames at scale 0, so the sequence is still waiting when the
    // scale goes back to 1.
    tw.Step(30);
    EXPECT_TRUE(host->trace.empty());
    tw.Time().timeScale = 1;
    tw.Step(3);
    EXPECT_EQ(Count(host->trace, "physics"), 1);
}

TEST_F(SeqFixture, UnstartedSequenceCanBeHandedAround) {
    // Calling the function runs none of its body. The start, and with it "begin", comes with
    // StartCoroutine two frames later, after the sequence has been moved in.
    Seq later = WaitGame(*host, 0);
    EXPECT_TRUE(host->trace.empty());
    tw.Step(2);
    host->StartCoroutine(std::move(later));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"begin@2"}));
}

namespace {
// Calls Destroy(target, 0.5) and starts a 0.5 s wait in the same per-frame entry.
struct DelayedKiller : Host {
    ENGINE_COMPONENT(DelayedKiller)
    GameObject* target = nullptr;
    bool done = false;
    // Both delays start in the same Update, so they can be compared frame by frame. The flag keeps
    // later frames from starting them again.
    void Update() override {
        if (done) return;
        done = true;
        GetWorld().Destroy(*target, 0.5f);
        StartCoroutine(WaitGame(*this, 0.5f));
    }
};
}  // namespace

TEST_F(SeqFixture, DelayedDestroyFromAFrameEndsWithAWaitStartedThen) {
    tw.Registry().Add<DelayedKiller>();
    auto& victim = tw.World().CreateObject("victim");
    auto& k = tw.World().CreateObject("killer").AddComponent<DelayedKiller>();
    k.target = &victim;
    long long gone = -1;
    // Ends at the first frame without the victim, or after 60 frames if it is never destroyed, in
    // which case gone stays -1 and the checks fail.
    for (int i = 0; i < 60 && gone < 0; ++i) {
        tw.Step();
        if (!tw.Find("victim")) gone = tw.Time().frameCount;
    }
    ASSERT_EQ(k.trace.size(), 2u);
    EXPECT_EQ(k.trace[0], "begin@1");
    EXPECT_EQ(k.trace[1], "end@" + std::to_string(gone));
    // The delay starts in frame 1 and 0.5 s is 30 frames, so both end in frame 31.
    EXPECT_EQ(gone, 31);
}

namespace {

Seq Forever() {
    for (;;)
        co_await NextFrame{};
}
// The name and the reference are taken by value, so the suspended sequence holds its own copies.
// The Host is a plain reference and must outlive the wait.
Seq AwaitThen(Host& h, SeqRef target, std::string name) {
    co_await target;
    h.Mark(name);
}
Seq StopAfterAFrame(Host& h, const SeqRef* target) {
    co_await NextFrame{};
    h.StopCoroutine(*target);
    h.Mark("stop");
}
Seq Twice(Host& h, std::string name) {
    co_await NextFrame{};
    co_await NextFrame{};
    h.Mark(name);
}
// A negative time leaves that wait out, while 0 is still a wait and lasts until the next frame.
Seq Named(Host& h, std::string name, float gameSeconds, float realSeconds) {
    if (gameSeconds >= 0) co_await WaitForSeconds{gameSeconds};
    if (realSeconds >= 0) co_await WaitForRealSeconds{realSeconds};
    h.Mark(name);
}

// Runs the given step in its Update of frame 1.
struct AtFrameOne : Component {
    ENGINE_COMPONENT(AtFrameOne)
    std::function<void()> step;
    void Update() override {
        if (GetWorld().Time().frameCount == 1 && step) step();
    }
};

}  // namespace

// Whatever they wait for, sequences due in one frame resume in start order; a wait begun in a
// frame before its resume pass still lasts until the next frame.
TEST_F(SeqFixture, DueSequencesResumeInStartOrderWhateverTheirWait) {
    const float twoFrames = 2.f / 60.f;
    host->StartCoroutine(Named(*host, "real", -1, twoFrames));
    host->StartCoroutine(Twice(*host, "frames"));
    host->StartCoroutine(Named(*host, "game", twoFrames, -1));
    auto& later = tw.World().CreateObject("later").AddComponent<AtFrameOne>();
    // Starts in frame 1 during the updates, ahead of that frame's resume pass. A zero wait that
    // could end in the same frame would give "zero@1" instead of "zero@2".
    later.step = [&] { host->StartCoroutine(Named(*host, "zero", 0, -1)); };
    tw.Step(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"real@2", "frames@2", "game@2", "zero@2"}));
}

// A waiter on a sequence that is stopped goes on in the same frame when the stop comes before
// the resume pass reaches the waiter, else in the next frame.
TEST_F(SeqFixture, WaiterOnAStoppedSequenceResumesByWhereTheStopCame) {
    struct Case {
        const char* what;
        const char* order;  // start order: T target, W waiter, S stopper sequence
        bool fromUpdate;    // the stop comes from an Update instead of S
        long long resumesAt;
    } cases[] = {
        {"stopper started before the waiter", "TSW", false, 1},
        {"stopper started after the waiter", "TWS", false, 2},
        {"stop from an Update", "TW", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld local;
        local.Registry().Add<Host>();
        auto& h = local.World().CreateObject("h").AddComponent<Host>();
        SeqRef target;
        // The letters are walked in start order. T has to come before W because W copies the
        // reference when it is created.
        for (const char* k = c.order; *k; ++k) {
            if (*k == 'T') target = h.StartCoroutine(Forever());
            if (*k == 'W') h.StartCoroutine(AwaitThen(h, target, "waiter"));
            if (*k == 'S') h.StartCoroutine(StopAfterAFrame(h, &target));
        }
        if (c.fromUpdate)
            local.World().CreateObject("u").AddComponent<AtFrameOne>().step = [&] {
                h.StopCoroutine(target);
            };
        local.Step(3);
        EXPECT_FALSE(target.Running());
        const std::string want = "waiter@" + std::to_string(c.resumesAt);
        // Searches the trace instead of comparing it whole, because the S sequence adds its own
        // "stop" mark.
        EXPECT_NE(std::find(h.trace.begin(), h.trace.end(), want), h.trace.end())
            << ::testing::PrintToString(h.trace);
    }
}

namespace {
Seq WaitThenThrow(Host& h, float s) {
    co_await WaitForSeconds{s};
    h.Mark("waited");
    throw Error("late boom");
}
}  // namespace

// A world made after this one (a tool's or a test's) does not take over its sequences: waits
// still end and errors are logged for the sequence that threw.
TEST_F(SeqFixture, SequencesOfAnOlderWorldRunWhileANewerOneLives) {
    host->StartCoroutine(WaitThenThrow(*host, 2.f / 60.f));
    host->StartCoroutine(WaitGame(*host, 0));
    TestWorld newer;
    tw.Step(3);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"begin@0", "end@1", "waited@2"}));
    EXPECT_TRUE(tw.LogHas("Error in sequence of Host on 'host': late boom"));
    EXPECT_EQ(tw.World().SequenceCount(), 0u);
}

// Waits that end at one clock reading are over in the same frame, however they got there; while
// time stands still, a wait begun in a later frame still lasts until the frame after it.
TEST_F(SeqFixture, TimedWaitsEndingTogetherAndWhileTimeStandsStill) {
    const float frame = 1.f / 60.f;
    host->StartCoroutine(Named(*host, "three", 3 * frame, -1));
    auto& later = tw.World().CreateObject("later").AddComponent<AtFrameOne>();
    later.step = [&] { host->StartCoroutine(Named(*host, "two-later", 2 * frame, -1)); };
    tw.Step(4);
    EXPECT_EQ(Count(host->trace, "three@3"), 1) << ::testing::PrintToString(host->trace);
    EXPECT_EQ(Count(host->trace, "two-later@3"), 1) << ::testing::PrintToString(host->trace);

    TestWorld still;
    still.Registry().Add<Host>();
    auto& h = still.World().CreateObject("h").AddComponent<Host>();
    still.Time().timeScale = 0;
    h.StartCoroutine(Named(h, "before", 0, -1));
    auto& inFrame = still.World().CreateObject("in-frame").AddComponent<AtFrameOne>();
    inFrame.step = [&] { h.StartCoroutine(Named(h, "in-frame-one", 0, -1)); };
    still.Step(3);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"before@1", "in-frame-one@2"}));
}

namespace {
struct EveryFrame : Component {
    ENGINE_COMPONENT(EveryFrame)
    std::function<void(long long)> step;
    void Update() override { step(GetWorld().Time().frameCount); }
};
}  // namespace

// Waits of one length begun in one frame share their end; begun in another frame (or between
// frames) they end by their own start, however many other waits the frame began between them.
TEST_F(SeqFixture, TimedWaitsOfOneLengthEndByWhenTheyBegan) {
    const float frame = 1.f / 60.f;
    tw.Registry().Add<EveryFrame>();
    host->StartCoroutine(Named(*host, "before-first", 3 * frame, -1));
    tw.World().CreateObject("starter").AddComponent<EveryFrame>().step = [&](long long f) {
        if (f == 1) host->StartCoroutine(Named(*host, "in-1", 3 * frame, -1));
        if (f != 2) return;
        host->StartCoroutine(Named(*host, "in-2", 3 * frame, -1));  // as long as frame 1's last
        for (int i = 0; i < 40; ++i)  // a group each, so the frame's groups outgrow their room
            host->StartCoroutine(
                Named(*host, i % 2 ? "three-2" : "two-2", (2 + i % 2) * frame, -1));
        host->StartCoroutine(Named(*host, "last-2", 3 * frame, -1));
    };
    tw.Step();
    host->StartCoroutine(Named(*host, "after-1", 3 * frame, -1));
    tw.Step(5);
    const std::pair<const char*, int> want[] = {
        {"before-first@3", 1}, {"in-1@4", 1}, {"after-1@4", 1}, {"two-2@4", 20},
        {"three-2@5", 20},     {"in-2@5", 1}, {"last-2@5", 1}};
    for (auto [what, n] : want)
        EXPECT_EQ(Count(host->trace, what), n) << what << ::testing::PrintToString(host->trace);
    EXPECT_EQ(host->trace.size(), 45u);
}
