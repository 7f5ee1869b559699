// Gamepad navigation through SDL's own game controller layer: a virtual controller is attached
// in the test and its buttons are set, so the input map's "DpadX", "ActiveButton", "StartButton"
// and so on are read exactly as from a real pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogue/dialog.h"
#include "fixture.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "menus/canvas_joystick_control.h"
#include "menus/main_menu.h"
#include "menus/menu_appearance.h"
#include "menus/quick_menu.h"
#include "menus_support.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"

namespace {

using menus_test::At;
using menus_test::Shown;

// A virtual game controller on a world whose input reads SDL.
class VirtualPad {
  public:
    explicit VirtualPad(testing_support::TestWorld& tw) : tw_(tw) {
        auto& world = tw.World();
        world.AddService(
            std::make_unique<engine::Input>(world, engine::InputOptions{.headless = false}));
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
        tw.Step();  // the controller is opened by the input service
    }
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    }
    bool Ready() const { return joystick_ && engine::Input::Get().JoystickConnected(); }

    void Hold(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    // Down for a frame, up in the next: a release is what the navigation reacts to.
    void Press(SDL_GameControllerButton b) {
        Hold(b, true);
        tw_.Step();
        Hold(b, false);
        tw_.Step();
    }

  private:
    testing_support::TestWorld& tw_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// A small control graph: A with a hidden right neighbour and no left one, a slider below it and
// a button C below the slider. `level` gives it a pause panel (a level's navigation).
std::string Graph(bool level) {
    auto element = [](const char* name, const std::string& links, bool slider) {
        std::string path = std::string("Pad/") + name;
        std::string control =
            slider ? R"({"type": "Slider", "minValue": 0, "maxValue": 100, "value": 50})"
                   : R"({"type": "Button"})";
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, )" + control +
               R"(, {"type": "UIElement", "Pointer": ")" + path + R"(/Pointer", )" +
               (slider ? R"("ThisIsSlider": true, "Slider1": ")" : R"("Button1": ")") + path +
               "\"" + links + R"(}], "children": [{"name": "Pointer", "active": false,
                 "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    };
    std::string nav = level ? R"("PauseObject": "Pad/Pause", "PauseDeathPointer": "Pad/C")"
                            : R"("MainMenuFlag": true)";
    return R"({"objects": [{"name": "Pad", "components": [{"type": "Canvas"},
             {"type": "CanvasJoystickControl", "PointerElement": "Pad/A", )" +
           nav + R"(}], "children": [)" +
           element("A", R"(, "Right": "Pad/B", "Bottom": "Pad/S")", false) + ", " +
           element("S", R"(, "Top": "Pad/A", "Bottom": "Pad/C")", true) + ", " +
           element("C", R"(, "Top": "Pad/S")", false) + ", " +
           R"({"name": "B", "active": false, "components": [{"type": "RectTransform"},
               {"type": "UIElement"}]},
              {"name": "Pause", "active": false, "components": [{"type": "RectTransform"}]}]}]})";
}

// The graph on a world with a virtual pad, in gamepad mode.
class PadOnGraph : public ::testing::Test {
  protected:
    void Open(bool level) {
        ASSERT_TRUE(pad.Ready()) << SDL_GetError();
        Options::IsRealJoystick = true;
        tw.LoadJson(Graph(level));
        tw.Step();
    }
    testing_support::TestWorld tw;
    VirtualPad pad{tw};
};

CanvasJoystickControl& Nav(testing_support::TestWorld& tw) {
    return tw.Require("Pad").RequireComponent<CanvasJoystickControl>();
}

std::string Selected(testing_support::TestWorld& tw) {
    UIElement* e = Nav(tw).PointerElement.TryGet();
    return e ? e->Object().Name() : "none";
}

TEST_F(PadOnGraph, MovesOverTheGraphAndStepsSliders) {
    Open(true);
    auto& slider = At(tw, "Pad/S")->RequireComponent<engine::Slider>();
    struct Step {
        SDL_GameControllerButton button;
        const char* selected;
        float slider;
    };
    const Step steps[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "A", 50},  // hidden neighbour
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "A", 50},   // no neighbour
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "A", 50},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "S", 50},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "S", 55},  // a slider keeps the pointer
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "S", 60}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "S", 55},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "C", 55},  {SDL_CONTROLLER_BUTTON_DPAD_UP, "S", 55},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "A", 55},
    };
    for (const Step& s : steps) {
        // One frame held: one step.
        pad.Hold(s.button, true);
        tw.Step();
        pad.Hold(s.button, false);
        tw.Step();
        SCOPED_TRACE(std::string("after ") + SDL_GameControllerGetStringForButton(s.button));
        EXPECT_EQ(Selected(tw), s.selected);
        EXPECT_FLOAT_EQ(slider.Value(), s.slider);
        // Only the selected control shows its pointer.
        for (const char* n : {"A", "S", "C"})
            EXPECT_EQ(Shown(tw, std::string("Pad/") + n + "/Pointer"), n == Selected(tw)) << n;
    }
}

TEST_F(PadOnGraph, InALevelAPressIsOneStepAndAHoldRepeats) {
    Open(true);
    struct Case {
        int frames;  // the d-pad held down for this many frames at 60 a second
        const char* selected;
    };
    // From A down over S to C: a press of a few frames is one step; a hold steps again every
    // 0.4 s (the 25th frame of the hold is 0.4 s after the press).
    const Case cases[] = {{1, "S"}, {5, "S"}, {24, "S"}, {25, "C"}, {60, "C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.frames << " frames");
        Nav(tw).Select(At(tw, "Pad/A")->GetComponent<UIElement>());
        pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        tw.Step(c.frames);
        pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        tw.Step();
        EXPECT_EQ(Selected(tw), c.selected);
    }
    // Up again at once after a release: a new press.
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Selected(tw), "A");
}

TEST(GamepadNavigation, ActionPressesOnlyInGamepadMode) {
    testing_support::TestWorld tw;
    VirtualPad pad(tw);
    ASSERT_TRUE(pad.Ready());
    tw.LoadJson(Graph(true));
    int clicks = 0;
    At(tw, "Pad/A")->RequireComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    tw.Step();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Selected(tw), "A");
    EXPECT_FALSE(Shown(tw, "Pad/A/Pointer"));
    Options::IsRealJoystick = true;
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PadOnGraph, StartPausesSkipsAndStopsAfterDeath) {
    Open(true);
    auto& time = tw.World().Time();
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Shown(tw, "Pad/Pause"));
    EXPECT_EQ(time.timeScale, 0);
    EXPECT_TRUE(CanvasJoystickControl::PausedByPad);
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Shown(tw, "Pad/Pause"));
    EXPECT_EQ(time.timeScale, 1);
    EXPECT_FALSE(CanvasJoystickControl::PausedByPad);

    // In a cutscene Start skips it, but not while the touch pause menu holds the game.
    CanvasJoystickControl::IsCutscene = true;
    time.timeScale = 0;
    QuickMenu::pause_now = true;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(CanvasJoystickControl::IsCutscene);
    EXPECT_EQ(time.timeScale, 0);
    QuickMenu::pause_now = false;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(CanvasJoystickControl::IsCutscene);
    EXPECT_TRUE(moveScript::activate);
    EXPECT_EQ(time.timeScale, 1);
    EXPECT_FALSE(Shown(tw, "Pad/Pause"));

    // After the hero's death Start neither pauses nor skips; the death control is selectable.
    Character1::Death = true;
    CanvasJoystickControl::IsCutscene = true;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(CanvasJoystickControl::IsCutscene);
    EXPECT_FALSE(Shown(tw, "Pad/Pause"));
    Nav(tw).ChangePointerToDeath();
    EXPECT_EQ(Selected(tw), "C");
    EXPECT_TRUE(Shown(tw, "Pad/C/Pointer"));
}

TEST_F(PadOnGraph, NextAndThePauseLockReachTheDialogue) {
    Open(true);
    auto& time = tw.World().Time();
    // Next outside a cutscene does nothing; in one, a waiting line goes on.
    Dialog::DialoguePhase = Dialog::kPhaseWaiting;
    time.timeScale = 0;
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Dialog::DialoguePhase, Dialog::kPhaseWaiting);
    CanvasJoystickControl::IsCutscene = true;
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Dialog::DialoguePhase, Dialog::kPhaseNormal);
    EXPECT_EQ(time.timeScale, 1);

    // The lock switched on leaves a waiting line waiting; switched off it lets it go on.
    Dialog::DialoguePhase = Dialog::kPhaseWaiting;
    time.timeScale = 0;
    pad.Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(Options::ToDoPauseInCutscenes);
    EXPECT_EQ(engine::Prefs::Get().GetInt("ToDoPauseInCutscenes"), 1);
    EXPECT_EQ(Dialog::DialoguePhase, Dialog::kPhaseWaiting);
    pad.Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(Options::ToDoPauseInCutscenes);
    EXPECT_EQ(Dialog::DialoguePhase, Dialog::kPhaseNormal);
    EXPECT_EQ(time.timeScale, 1);
}

TEST(GamepadNavigation, TitlePressesWaitForTheCooldown) {
    // A held d-pad moves once per cooldown on the title and once per press in a level.
    for (bool level : {false, true}) {
        SCOPED_TRACE(level ? "level" : "title");
        testing_support::TestWorld tw;
        VirtualPad pad(tw);
        ASSERT_TRUE(pad.Ready());
        Options::IsRealJoystick = true;
        tw.LoadJson(Graph(level));
        tw.Step();
        pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        tw.Step(2);
        EXPECT_EQ(Selected(tw), "S");
        pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        tw.Step();
        // The action is blocked during the title's cooldown too.
        int clicks = 0;
        At(tw, "Pad/C")->RequireComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
        if (!level) {
            tw.Step(15);  // the cooldown is over: the next press moves on
            pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            EXPECT_EQ(Selected(tw), "C");
            pad.Press(SDL_CONTROLLER_BUTTON_A);
            EXPECT_EQ(clicks, 0);
            tw.Step(15);
        } else {
            // No cooldown in a level: the next press moves on at once.
            pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            EXPECT_EQ(Selected(tw), "C");
        }
        pad.Press(SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(clicks, 1);
    }
}

TEST(GamepadNavigation, StartOnTheOptionsPageSwitchesGamepadModeBothWays) {
    testing_support::TestWorld tw;
    VirtualPad pad(tw);
    ASSERT_TRUE(pad.Ready());
    tw.LoadJson(Graph(false));
    tw.Step();
    MainMenu::category = MainMenu::kOptionsPage;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Options::IsRealJoystick);
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Options::IsRealJoystick);
    MainMenu::category = MainMenu::kMenuPage;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Options::IsRealJoystick);
}

TEST(GamepadNavigation, TheIntroTakesStartEarlyAndATouchTurnsTheModeOff) {
    testing_support::TestWorld tw;
    VirtualPad pad(tw);
    ASSERT_TRUE(pad.Ready());
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step(5);
    // Start before the notice has faded in: remembered, gamepad mode on and its pointer shown.
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(MenuAppearance::AttentionNext);
    EXPECT_TRUE(Options::IsRealJoystick);
    EXPECT_TRUE(Shown(tw, "Menu/MainPage/Story/Pointer"));
    // The intro goes on: the title music starts from its beginning after the notice.
    ASSERT_TRUE(tw.StepUntil([] { return AudioSystem::indexMusicNow == 5; }, 200));
    EXPECT_LT(AudioSystem::Channel(AudioSystem::kMusicChannel).Time(), 0.2);
    // A touch on the cover turns the mode off again.
    tw.Require("Cover").RequireComponent<MenuAppearance>().AttentionEnd();
    EXPECT_FALSE(Options::IsRealJoystick);
    EXPECT_FALSE(Shown(tw, "Menu/MainPage/Story/Pointer"));
    ASSERT_TRUE(tw.StepUntil([&] { return At(tw, "Menu/Cover") == nullptr; }, 800));
    // On the uncovered menu the pad moves the pointer in gamepad mode.
    tw.Require("Menu").RequireComponent<MainMenu>().EnableOrDisableJoystickUI1();
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(MainMenu::_JoystickControl->PointerElement->Object().Name(), "Load");
}

TEST(GamepadNavigation, ThePadsOwnPauseInALevelLeadsToItsControls) {
    testing_support::TestWorld tw;
    VirtualPad pad(tw);
    ASSERT_TRUE(pad.Ready());
    Options::IsRealJoystick = true;
    ASSERT_TRUE(tw.LoadScene(2));
    tw.Step(3);
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(Shown(tw, "HeroHud/PausePanel"));
    EXPECT_TRUE(Shown(tw, "HeroHud/PausePanel/Box/Back/Pointer"));
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(Shown(tw, "HeroHud/PausePanel/Box/Title/Pointer"));
    EXPECT_FALSE(Shown(tw, "HeroHud/PausePanel/Box/Back/Pointer"));
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 0; }, 10));
    EXPECT_EQ(tw.World().Time().timeScale, 1);
    EXPECT_FALSE(CanvasJoystickControl::PausedByPad);
}

TEST(GamepadNavigation, TheDeathScreenReloadsWithTheActionButton) {
    testing_support::TestWorld tw;
    VirtualPad pad(tw);
    ASSERT_TRUE(pad.Ready());
    Options::IsRealJoystick = true;
    EventSavingSystem::ThisLvl = 2;
    EventSavingSystem::SaveAll(2, -2.5f);
    ASSERT_TRUE(tw.LoadScene(2));
    tw.Step(3);
    Character1::MinusHp(100);
    ASSERT_TRUE(tw.StepUntil([&] { return Shown(tw, "HeroHud/YouDead/Reload/Pointer"); }, 600));
    // Start does not pause after death; the action button presses the reload.
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Shown(tw, "HeroHud/PausePanel"));
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(
        tw.StepUntil([&] { return !Character1::Death && tw.World().FindWithTag("Player"); }, 60));
    EXPECT_EQ(tw.World().ActiveScene(), 2);
    EXPECT_FALSE(Shown(tw, "HeroHud/YouDead"));
}

}  // namespace
