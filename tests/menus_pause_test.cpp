// The pause menu in a real level: opening and closing, the refusal after death, and its three
// ways out, each restoring the time scale and the audio before the next scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixture.h"
#include "hero/character1.h"
#include "hero/spells.h"
#include "menus/canvas_joystick_control.h"
#include "menus/quick_menu.h"
#include "menus_support.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "state/vesper_save_record.h"
#include "world/hazards.h"

namespace {

using menus_test::Shown;
using menus_test::Tap;

constexpr const char* kPanel = "HeroHud/PausePanel";

QuickMenu& Pause(testing_support::TestWorld& tw) {
    return tw.Require("HeroHud").RequireComponent<QuickMenu>();
}

// Scene 2 entered from a save made there, then a flag set in memory only.
void PlayFromSave(testing_support::TestWorld& tw) {
    EventSavingSystem::ThisLvl = 2;
    EventSavingSystem::SaveAll(2, -2.5f);
    ASSERT_TRUE(tw.LoadScene(2));
    tw.Step(3);
    EventSavingSystem::UsedEvents[4] = true;
    Spells::Pointer = 1;
}

TEST(PauseMenu, OpensAndClosesWithoutLeavingThePauseSet) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step(3);
    EXPECT_FALSE(Shown(tw, kPanel));
    Tap(tw, "HeroHud/PauseButton");
    EXPECT_TRUE(Shown(tw, kPanel));
    EXPECT_TRUE(QuickMenu::pause_now);
    EXPECT_EQ(tw.World().Time().timeScale, 0);
    // The pause button toggles, the panel's own button closes.
    Pause(tw).Pause();
    EXPECT_FALSE(Shown(tw, kPanel));
    EXPECT_FALSE(QuickMenu::pause_now);
    EXPECT_EQ(tw.World().Time().timeScale, 1);
    Tap(tw, "HeroHud/PauseButton");
    Tap(tw, "HeroHud/PausePanel/Box/Back");
    EXPECT_FALSE(Shown(tw, kPanel));
    EXPECT_FALSE(QuickMenu::pause_now);
    EXPECT_EQ(tw.World().Time().timeScale, 1);
}

TEST(PauseMenu, InGamepadModeThePanelOpensOnItsFirstControl) {
    testing_support::TestWorld tw;
    Options::IsRealJoystick = true;
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step(3);
    // The touch pause button is hidden; Start or the pause handler opens the panel.
    EXPECT_FALSE(Shown(tw, "HeroHud/PauseButton"));
    Pause(tw).Pause();
    auto& nav = tw.Require("HeroHud").RequireComponent<CanvasJoystickControl>();
    EXPECT_EQ(nav.PointerElement->Object().Name(), "Back");
    EXPECT_TRUE(Shown(tw, "HeroHud/PausePanel/Box/Back/Pointer"));
    EXPECT_FALSE(Shown(tw, "HeroHud/PausePanel/Box/Title/Pointer"));
}

TEST(PauseMenu, RefusedAfterDeathButAShownPanelStillWorks) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step(3);
    Pause(tw).Pause();
    ASSERT_TRUE(Shown(tw, kPanel));
    QuickMenu::can_do_pause = false;
    Pause(tw).Back();
    Pause(tw).Pause();
    EXPECT_FALSE(Shown(tw, kPanel));
    EXPECT_FALSE(QuickMenu::pause_now);
    EXPECT_EQ(tw.World().Time().timeScale, 1);
}

TEST(PauseMenu, EveryWayOutRestoresTimeAndAudio) {
    struct Case {
        const char* button;
        int scene;
        bool progressReloaded;
    };
    const Case cases[] = {
        {"Title", EventSavingSystem::kTitleScene, true},  // the title reloads it too
        {"Reload", 2, true},
        {"Retry", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        testing_support::TestWorld tw;
        PlayFromSave(tw);
        AudioSystem::enabled1 = false;  // as after the hero's death
        // Left in the middle of a cutscene dialogue: its scene goes, so must its flag, or the
        // pad's action button gives no use pulse in the next scene.
        CanvasJoystickControl::IsCutscene = true;
        Pause(tw).Pause();
        Tap(tw, std::string("HeroHud/PausePanel/Box/") + c.button);
        // Set before the load: the next scene starts running.
        EXPECT_EQ(tw.World().Time().timeScale, 1);
        EXPECT_TRUE(AudioSystem::enabled1);
        EXPECT_FALSE(QuickMenu::pause_now);
        EXPECT_FALSE(CanvasJoystickControl::IsCutscene);
        ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == c.scene; }, 10));
        tw.Step(2);
        EXPECT_EQ(EventSavingSystem::UsedEvents[4], !c.progressReloaded);
        if (c.scene == 2) {
            engine::GameObject* hero = tw.World().FindWithTag("Player");
            ASSERT_NE(hero, nullptr);
            EXPECT_FALSE(Shown(tw, kPanel));
        }
    }
}

TEST(PauseMenu, ReloadClearsTheSpellSelectionAndKeepsProgressOnADamagedFile) {
    testing_support::TestWorld tw;
    PlayFromSave(tw);
    Pause(tw).Load();
    EXPECT_EQ(Spells::Pointer, -1);
    tw.Step(3);

    // A damaged file: logged, the progress in memory kept, no scene change.
    EventSavingSystem::UsedEvents[4] = true;
    {
        std::ofstream f(VesperRoraSaving::Path(), std::ios::binary | std::ios::trunc);
        f << "not a save";
    }
    int frame = static_cast<int>(tw.World().Time().frameCount);
    Pause(tw).Pause();
    Tap(tw, "HeroHud/PausePanel/Box/Reload");
    tw.Step(3);
    EXPECT_TRUE(tw.LogHas("QuickMenu: the save file was not loaded"));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[4]);
    EXPECT_GT(tw.World().Time().frameCount, frame);
    EXPECT_EQ(tw.World().ActiveScene(), 2);
    // The panel stays open, so the game stays held under it.
    EXPECT_TRUE(Shown(tw, kPanel));
    EXPECT_EQ(tw.World().Time().timeScale, 0);
    EXPECT_TRUE(QuickMenu::pause_now);
}

}  // namespace

TEST(PauseMenu, LastSaveAfterADeathOnTheSpikesGivesTheSavedHealth) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 1;
    EventSavingSystem::SaveAll(-4, -2.5f);
    const int saved = Character1::HP;  // what the record holds
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step(3);
    auto& trap = tw.Require("Spikes").RequireComponent<spikes>();
    // Onto the spikes with one point left: their next rise kills.
    tw.World().FindWithTag("Player")->SetPosition(engine::Vec2{0, -2.5f});
    Character1::HP = 1;
    ASSERT_TRUE(tw.StepUntil([&] { return Shown(tw, "HeroHud/YouDead/Reload"); }, 900));
    ASSERT_TRUE(trap.HeroIsHere) << "the hero died on the spikes and lies there";
    // The spikes are up in the frames of the click: the old scene runs on until the load.
    auto up = [&] { trap.Damage = true; };
    engine::GameObject* reload = menus_test::At(tw, "HeroHud/YouDead/Reload");
    engine::Vec2 c = reload->RequireComponent<engine::RectTransform>().ScreenRect().Center();
    engine::Vec2 pixels{c.x, engine::UI::ToScreenPoint({0, 0}).y - c.y};
    engine::Input::Get().QueuePointer({engine::PointerEvent::Kind::Down, 0, pixels});
    up();
    tw.Step();
    engine::Input::Get().QueuePointer({engine::PointerEvent::Kind::Up, 0, pixels});
    up();
    tw.Step();
    ASSERT_TRUE(
        tw.StepUntil([&] { return tw.World().FindWithTag("Player") && !Character1::Death; }, 10));
    tw.Step(2);
    EXPECT_EQ(Character1::HP, saved);
    EXPECT_EQ(EventSavingSystem::RealHp, saved);
}
