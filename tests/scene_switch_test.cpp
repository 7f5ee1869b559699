// Level exits and enable-driven switches: progress updates, one switch per exit, fades.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "state/event_saving_system.h"
#include "state/scene_switch.h"

using hero_test::HeroScene;

namespace {

// Builds the JSON of a 1 by 1 trigger that leads to scene `to`. `pos` is pasted in as JSON text,
// so it must be a complete array such as "[3, 0]". `nx` and `ny` are the return position for the
// scene being left, not a place in scene `to`.
std::string ExitAt(const std::string& pos, int to, float nx, float ny) {
    return R"({"name": "Exit", "layer": "Zone", "position": )" + pos +
           R"(, "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
              {"type": "Level", "NextLvlNum": )" +
           std::to_string(to) + R"(, "NextX": )" + std::to_string(nx) + R"(, "NextY": )" +
           std::to_string(ny) + R"(, "HeroWasHere": true}]})";
}

}  // namespace

TEST(SceneSwitch, ExitStoresTheReturnPositionAndComesBackThere) {
    testing_support::TestWorld tw;
    tw.AddScene(4, HeroScene(ExitAt("[3, 0]", 5, 12, -3)));
    tw.AddScene(5, HeroScene(ExitAt("[3, 0]", 4, 0, 9)));
    EventSavingSystem::ThisLvl = 4;
    EventSavingSystem::LastSaveX = 7;
    EventSavingSystem::LastSaveY = 7;
    ASSERT_TRUE(tw.LoadScene(4));
    EventSavingSystem::LastSaveX = 0;  // placement used it; a new pending save:
    // Non-zero values make the reset visible: the exit has to bring LastSaveX back to 0.
    EventSavingSystem::LastSaveX = EventSavingSystem::LastSaveY = 2;
    tw.Step();
    auto* hero = tw.World().FindWithTag("Player");
    hero->SetPosition(engine::Vec2{3, 0});
    // Two steps are enough for the exit to notice the hero and write its progress. The scene
    // itself changes later, so the checks here read the saved state while the fade is still to
    // finish.
    tw.Step(2);
    EXPECT_FALSE(moveScript::moveyes);
    EXPECT_EQ(EventSavingSystem::ThisLvl, 5);
    EXPECT_TRUE(EventSavingSystem::HeroWasHere[4]);
    EXPECT_EQ(EventSavingSystem::LevelCoordsX[4], 12);
    EXPECT_EQ(EventSavingSystem::LevelCoordsY[4], -3);
    EXPECT_EQ(EventSavingSystem::LastSaveX, 0);  // the pending save is dropped
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 5; }, 60));
    // Scene 5's exit stores x = 0: no return position for scene 5.
    tw.Step();
    // The earlier `hero` pointer came from scene 4, so the player is looked up again in the scene
    // that is now active.
    tw.World().FindWithTag("Player")->SetPosition(engine::Vec2{3, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 4; }, 60));
    EXPECT_EQ(EventSavingSystem::LevelCoordsX[5], 0);
    // The hero stands at the stored (12, -3), well clear of the exit box, which covers x from 2.5
    // to 3.5.
    EXPECT_EQ(tw.World().FindWithTag("Player")->Position().XY(), (engine::Vec2{12, -3}));
}

TEST(SceneSwitch, ExitActsOnce) {
    testing_support::TestWorld tw;
    tw.AddScene(4, HeroScene(ExitAt("[3, 0]", 5, 12, -3)));
    tw.AddScene(5, HeroScene());
    tw.AddScene(6, HeroScene());
    EventSavingSystem::ThisLvl = 4;
    ASSERT_TRUE(tw.LoadScene(4));
    tw.Step();
    auto* hero = tw.World().FindWithTag("Player");
    hero->SetPosition(engine::Vec2{3, 0});
    tw.Step(2);
    ASSERT_EQ(EventSavingSystem::ThisLvl, 5);
    // The hero leaves and enters again during the fade: nothing more is written.
    hero->SetPosition(engine::Vec2{-3, 0});
    tw.Step(2);
    hero->SetPosition(engine::Vec2{3, 0});
    tw.Step(2);
    EXPECT_EQ(EventSavingSystem::ThisLvl, 5);
    // ThisLvl alone could not show a second pass, since it would be set to 5 again. A pass that
    // stored under the current level would put 12 in slot 5, so the 0 here rules that out.
    EXPECT_EQ(EventSavingSystem::LevelCoordsX[5], 0);
}

TEST(SceneSwitch, EnableDrivenSwitchActsOnceAndFadesOnlyInGameTime) {
    testing_support::TestWorld tw;
    tw.AddScene(8, HeroScene(R"({"name": "Switch", "active": false, "components": [
        {"type": "NextLevelOnEnable", "lvl": 9, "BlackImage": true, "HeroWasHere": true}]})"));
    tw.AddScene(9, HeroScene());
    EventSavingSystem::ThisLvl = 8;
    ASSERT_TRUE(tw.LoadScene(8));
    tw.Step();
    // The switch starts inactive, so it is picked by name from the list of all objects.
    engine::GameObject* sw = nullptr;
    for (auto& o : tw.World().AllObjects())
        if (o->Name() == "Switch") sw = o.get();
    ASSERT_NE(sw, nullptr);
    EventSavingSystem::LastSaveX = EventSavingSystem::LastSaveY = 2;
    sw->SetActive(true);
    // No Step has run since SetActive, so the progress must be written during the enable itself.
    EXPECT_EQ(EventSavingSystem::ThisLvl, 9);
    EXPECT_EQ(EventSavingSystem::LastSaveX, 0);  // the pending save is dropped
    EXPECT_EQ(EventSavingSystem::LastSaveY, 0);
    EXPECT_TRUE(EventSavingSystem::HeroWasHere[8]);
    // 3 is neither the old scene nor the target, so a second write of 9 would show.
    EventSavingSystem::ThisLvl = 3;
    sw->SetActive(false);
    sw->SetActive(true);
    EXPECT_EQ(EventSavingSystem::ThisLvl, 3);  // a second enable writes nothing
    tw.Time().timeScale = 0;
    // With time scale 0 even 120 frames do not finish the fade, while 60 frames at scale 1 are
    // enough below.
    tw.Step(120);
    EXPECT_EQ(tw.World().ActiveScene(), 8);
    tw.Time().timeScale = 1;
    EXPECT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 9; }, 60));
}

TEST(SceneSwitch, AnExitThatFailedPartWayDoesNotLoadWithoutItsProgress) {
    testing_support::TestWorld tw;
    tw.AddScene(4, HeroScene(ExitAt("[3, 0]", 5, 12, -3)));
    tw.AddScene(5, HeroScene());
    EventSavingSystem::ThisLvl = 4;
    ASSERT_TRUE(tw.LoadScene(4));
    tw.Step();
    auto* hero = tw.World().FindWithTag("Player");
    // Without the hit-box the exit's NoAlert fails, before any progress is written.
    tw.World().Destroy(*hero->FindChild("LifePoint"));
    tw.Step();
    hero->SetPosition(engine::Vec2{3, 0});
    tw.Step(2);
    ASSERT_EQ(EventSavingSystem::ThisLvl, 4);
    // Leaving and entering again gives the exit a second chance to act. The 60 steps that follow
    // leave time for a fade to end, so a load without progress would show as scene 5.
    hero->SetPosition(engine::Vec2{-3, 0});
    tw.Step(2);
    hero->SetPosition(engine::Vec2{3, 0});
    tw.Step(60);
    EXPECT_EQ(tw.World().ActiveScene(), 4);
    EXPECT_EQ(EventSavingSystem::LevelCoordsX[4], 0);
}
