// Millbrook's square over the real frame loop and level data, played on the touch controls by an
// input script: the dusk cutscene starts on the way in and is skipped with Exit, then Berta is
// talked through to the end with Next speeding up her lines.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogue/comment1.h"
#include "dialogue/cutscene.h"
#include "dialogue/dialog.h"
#include "e2e_script.h"
#include "fixture.h"
#include "hero/move_script.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"

namespace {

// The dialogue controls of the interface, in top-left logical pixels.
constexpr int kControlX = 1190;
constexpr int kNextY = 720 - 76;
constexpr int kExitY = 720 - 156;

engine::GameObject* AnyObject(engine::World& w, const char* name) {
    for (auto& o : w.AllObjects())
        if (o->Name() == name && o->Alive()) return o.get();
    return nullptr;
}

void Play(testing_support::TestWorld& tw, const std::function<void(e2e::Script&)>& fill) {
    e2e::Script s;
    s.frame = tw.Time().frameCount + 2;
    fill(s);
    engine::Input::Get().Script(s.Text(), "millbrook script");
}

}  // namespace

TEST(EndToEnd, MillbrookSkipTheDuskCutsceneAndTalkToBerta) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 14;
    ASSERT_TRUE(tw.LoadScene(14));
    tw.Step(30);
    ASSERT_FALSE(EventSavingSystem::UsedEvents[7]);

    // West along the path into the starter in the middle of the square.
    Play(tw, [](e2e::Script& s) { s.Walk(-1, 0, 60); });
    auto* dusk = AnyObject(tw.World(), "Dusk");
    ASSERT_NE(dusk, nullptr);
    ASSERT_TRUE(tw.StepUntil([&] { return dusk->ActiveSelf(); }, 200));
    ASSERT_TRUE(tw.StepUntil([] { return !Dialog::TextArea->text.empty(); }, 120))
        << "the cutscene speaks";
    EXPECT_TRUE(moveScript::CSMoveLock);
    // The evening wind makes the lit lantern sputter while the dusk plays, and only then.
    auto& lantern = tw.Require("Lantern").RequireComponent<engine::Animator>();
    EXPECT_TRUE(lantern.IsInState("Lit"));
    EXPECT_EQ(lantern.Speed(), 3);
    // Exit skips it.
    Play(tw, [](e2e::Script& s) { s.Tap(kControlX, kExitY); });
    ASSERT_TRUE(tw.StepUntil([&] { return dusk->GetComponent<DirectorCutScene>()->Ended(); }, 20));
    ASSERT_TRUE(tw.StepUntil([&] { return !dusk->ActiveSelf(); }, 400));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[7]);
    EXPECT_TRUE(AnyObject(tw.World(), "LinaAfter")->ActiveSelf());
    EXPECT_EQ(lantern.Speed(), 1) << "the wind drops with the dusk scene";
    EXPECT_FALSE(moveScript::CSMoveLock);
    EXPECT_TRUE(moveScript::moveyes);
    auto* hero = tw.World().FindWithTag("Player");
    EXPECT_NEAR(hero->Position().x, 0, 0.01) << "put where the camera stood";

    // To Berta in front of the inn, and use.
    Play(tw, [](e2e::Script& s) {
        s.Walk(-1, 0, 38);
        s.Walk(0, 1, 5);
        s.Use();
    });
    ASSERT_TRUE(tw.StepUntil([] { return !comment1::IsLock; }, 200))
        << "hero at " << hero->Position().x << ", " << hero->Position().y;
    EXPECT_FALSE(moveScript::moveyes) << "Berta holds the hero";
    // Next speeds up each line; the dialogue runs to its own end.
    int spedUp = 0;
    for (int i = 0; i < 40 && !comment1::IsLock; ++i) {
        Play(tw, [](e2e::Script& s) { s.Tap(kControlX, kNextY); });
        for (int f = 0; f < 40 && !comment1::IsLock; ++f) {
            tw.Step();
            if (tw.Time().timeScale == 2) ++spedUp;
        }
    }
    EXPECT_TRUE(comment1::IsLock);
    EXPECT_GT(spedUp, 0);
    EXPECT_FALSE(AnyObject(tw.World(), "BertaTalk")->GetComponent<comment1>()->checkcomm);
    EXPECT_EQ(Dialog::TextArea->text, "");
    EXPECT_TRUE(moveScript::moveyes);
    EXPECT_EQ(tw.Time().timeScale, 1);
    EXPECT_FALSE(tw.LogHas("outside the line table"));
}

TEST(EndToEnd, MillbrookGateGivesTheHeroBackAfterItsArrivalAndOnEveryReturn) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 13;
    ASSERT_TRUE(tw.LoadScene(13));
    auto* arrival = AnyObject(tw.World(), "Arrival");
    ASSERT_NE(arrival, nullptr);
    ASSERT_TRUE(tw.StepUntil([&] { return arrival->ActiveSelf(); }, 10));
    EXPECT_FALSE(tw.Find("Action")) << "an unskippable cutscene hides the use button";
    ASSERT_TRUE(tw.StepUntil([&] { return !arrival->ActiveSelf(); }, 60 * 40));
    EXPECT_TRUE(tw.Find("Action")) << "back at the cutscene's end";

    // Out through the west exit to scene 14 and back through its east exit.
    auto walkOut = [&](engine::Vec2 from, int dx, int scene) {
        tw.World().FindWithTag("Player")->SetPosition(from);
        Play(tw, [dx](e2e::Script& s) { s.Walk(dx, 0, 60); });
        return tw.StepUntil([&] { return tw.World().ActiveScene() == scene; }, 300);
    };
    ASSERT_TRUE(walkOut({-6, 0}, -1, 14));
    tw.Step(30);
    ASSERT_TRUE(walkOut({6, 0}, 1, 13));
    tw.Step(30);

    // The hero's camera shows him, the cutscene's is off, and he walks.
    auto* cutCam = AnyObject(tw.World(), "CutsceneCamera");
    ASSERT_NE(cutCam, nullptr);
    EXPECT_FALSE(cutCam->ActiveSelf());
    engine::GameObject* cam = tw.Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    engine::GameObject* hero = tw.World().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const float halfHeight = cam->RequireComponent<engine::Camera>().orthographicSize;
    const engine::Vec2 off = hero->Position().XY() - cam->Position().XY();
    EXPECT_LT(std::abs(off.x), halfHeight * 16 / 9) << "the hero is in the view";
    EXPECT_LT(std::abs(off.y), halfHeight);
    EXPECT_TRUE(tw.Find("Action"));
    const engine::Vec2 at = hero->Position().XY();
    Play(tw, [](e2e::Script& s) { s.Walk(1, 0, 30); });
    tw.Step(40);
    EXPECT_GT(hero->Position().x - at.x, 1.f) << "the hero walks";
}
