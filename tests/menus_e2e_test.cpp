// Whole runs through the menus on the real scenes, with taps on the interface: the intro, the
// title, part 1 with a save in its second room, back to the title and continue; and a death
// reloaded from the death screen.
#include <gtest/gtest.h>

#include "fixture.h"
#include "hero/character1.h"
#include "menus/main_menu.h"
#include "menus/quick_menu.h"
#include "menus_support.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"

namespace {

using menus_test::At;
using menus_test::Shown;
using menus_test::Tap;

constexpr float kSaveX = 2, kSaveY = -2.5f;  // the save point of scene 2, the first room with one

bool InScene(testing_support::TestWorld& tw, int scene) {
    return tw.StepUntil(
        [&] { return tw.World().ActiveScene() == scene && tw.World().FindWithTag("Player"); }, 300);
}

engine::GameObject& Hero(testing_support::TestWorld& tw) {
    engine::GameObject* hero = tw.World().FindWithTag("Player");
    if (!hero) throw engine::Error("test: no hero");
    return *hero;
}

// Puts the hero into scene 1's exit east, then on scene 2's save point, and taps the use button.
void SaveAtThePoint(testing_support::TestWorld& tw) {
    Hero(tw).SetPosition(engine::Vec2{6.6f, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 2; }, 300));
    tw.Step(5);
    Hero(tw).SetPosition(engine::Vec2{kSaveX, kSaveY});
    tw.Step(5);
    Tap(tw, "TouchControls/PhoneControls/Action");
    tw.Step(5);
}

void ExpectHeroAtTheSave(testing_support::TestWorld& tw) {
    tw.Step(2);
    EXPECT_NEAR(Hero(tw).Position().x, kSaveX, 0.05);
    EXPECT_NEAR(Hero(tw).Position().y, kSaveY, 0.05);
}

TEST(MenusEndToEnd, IntroTitlePartOneSaveQuitAndContinue) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step(80);
    // The notice waits for a touch.
    EXPECT_TRUE(Shown(tw, "Menu/Cover"));
    tw.Step(120);
    ASSERT_TRUE(Shown(tw, "Menu/Cover"));
    Tap(tw, "Menu/Cover");
    ASSERT_TRUE(tw.StepUntil([&] { return At(tw, "Menu/Cover") == nullptr; }, 900));
    EXPECT_EQ(AudioSystem::indexMusicNow, AudioSystem::kMusicTitle);

    Tap(tw, "Menu/MainPage/Story");
    tw.Step(40);
    EXPECT_EQ(menus_test::Label(tw, "Menu/PartsPage/PartTitle"), "Part 1: The field by the woods");
    Tap(tw, "Menu/PartsPage/Start");
    ASSERT_TRUE(InScene(tw, 1));
    EXPECT_EQ(tw.World().Time().timeScale, 1);

    SaveAtThePoint(tw);
    EXPECT_EQ(EventSavingSystem::LastSaveX, kSaveX);

    Tap(tw, "HeroHud/PauseButton");
    Tap(tw, "HeroHud/PausePanel/Box/Title");
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 0; }, 10));
    // Back from a part started on the parts page: a short fade and that page.
    ASSERT_TRUE(tw.StepUntil([&] { return At(tw, "Menu/Cover") == nullptr; }, 60));
    tw.Step(30);
    ASSERT_TRUE(Shown(tw, "Menu/PartsPage/Start"));
    Tap(tw, "Menu/PartsPage/Back");
    tw.Step(40);
    Tap(tw, "Menu/MainPage/Load");
    ASSERT_TRUE(InScene(tw, 2));
    ExpectHeroAtTheSave(tw);
    EXPECT_EQ(MainMenu::category, MainMenu::kMenuPage);
}

TEST(MenusEndToEnd, DieAndReloadFromTheDeathScreen) {
    testing_support::TestWorld tw;
    MainMenu::PointerPart = 0;
    ASSERT_TRUE(menus_test::OpenTitle(tw));
    menus_test::Menu(tw).Play();
    ASSERT_TRUE(InScene(tw, 1));
    SaveAtThePoint(tw);
    Hero(tw).SetPosition(engine::Vec2{-2, 0});
    tw.Step(3);

    Character1::MinusHp(100);
    ASSERT_TRUE(tw.StepUntil([&] { return Shown(tw, "HeroHud/YouDead/Reload"); }, 600));
    EXPECT_FALSE(AudioSystem::enabled1);
    // No pause after death.
    Tap(tw, "HeroHud/PauseButton");
    EXPECT_FALSE(Shown(tw, "HeroHud/PausePanel"));
    EXPECT_FALSE(QuickMenu::pause_now);

    Tap(tw, "HeroHud/YouDead/Reload");
    ASSERT_TRUE(
        tw.StepUntil([&] { return !Character1::Death && tw.World().FindWithTag("Player"); }, 60));
    ExpectHeroAtTheSave(tw);
    EXPECT_EQ(Character1::HP, 5);
    EXPECT_TRUE(AudioSystem::enabled1);
    EXPECT_TRUE(QuickMenu::can_do_pause);
    EXPECT_FALSE(Shown(tw, "HeroHud/YouDead"));
    EXPECT_EQ(tw.World().Time().timeScale, 1);
}

}  // namespace
