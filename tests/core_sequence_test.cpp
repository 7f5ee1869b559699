// Timed sequences: start, waits, nesting, stopping, errors.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/sequence.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Host : Component {
    ENGINE_COMPONENT(Host)
    std::vector<std::string> trace;
    long long Frame() const { return GetWorld().Time().frameCount; }
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Frame())); }
};

struct SeqFixture : ::testing::Test {
    TestWorld tw;
    Host* host = nullptr;
    void SetUp() override {
        tw.Registry().Add<Host>();
        auto& o = tw.World().CreateObject("host");
        host = &o.AddComponent<Host>();
    }
};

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
    host->StartCoroutine(WaitGame(*host, 0));
    ASSERT_EQ(host->trace, (std::vector<std::string>{"begin@0"}));
    tw.Step();
    EXPECT_EQ(host->trace.back(), "end@1");
}

TEST_F(SeqFixture, GameTimeAgainstRealTimeAtTimeScales) {
    struct Case {
        double scale;
        int gameFrames;  // frames until a 1 s game-time wait ends (-1: never within budget)
    };
    for (Case c : {Case{0.0, -1}, Case{0.2, 300}, Case{2.0, 30}}) {
        TestWorld local;
        local.Registry().Add<Host>();
        auto& h = local.World().CreateObject("h").AddComponent<Host>();
        local.Time().timeScale = c.scale;
        h.StartCoroutine(WaitGame(h, 1.0f));
        h.StartCoroutine(WaitReal(h, 1.0f));
        local.Step(400);
        std::string game, real;
        for (auto& t : h.trace) {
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
