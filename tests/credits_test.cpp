// The credits scene on the real level data: its labels in either language, the roll that ends
// at the title, the press that cuts it short, and the two ways in (the title's Credits button
// and the Duke's vault, whose way in is played in the Duke's end-to-end test).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogue/dialogue_mass.h"
#include "fixture.h"
#include "menus/main_menu.h"
#include "menus_support.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "world_test_support.h"

namespace {

constexpr int kCredits = world_test::kCreditsScene;

bool AtTitle(testing_support::TestWorld& tw) {
    return tw.World().ActiveScene() == 0 && !tw.World().SceneLoadPending();
}

bool OpenCredits(testing_support::TestWorld& tw) {
    EventSavingSystem::ThisLvl = kCredits;
    if (!tw.LoadScene(kCredits)) return false;
    tw.Step();
    return true;
}

}  // namespace

TEST(Credits, EveryLabelShowsTheTextOfTheChosenLanguage) {
    struct Case {
        int language;
        bool russian;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        testing_support::TestWorld tw;
        Options::Language = c.language;
        ASSERT_TRUE(OpenCredits(tw));
        int labels = 0;
        for (auto& o : tw.World().AllObjects()) {
            auto* titre = o->GetComponent<EndingTitre>();
            if (!titre) continue;
            ++labels;
            SCOPED_TRACE(o->Name());
            EXPECT_FALSE(titre->english.empty());
            EXPECT_FALSE(titre->russian.empty());
            // The pages not shown yet take their text when the roll reaches them.
            if (!o->ActiveInHierarchy()) continue;
            EXPECT_EQ(o->RequireComponent<engine::Text>().text,
                      c.russian ? titre->russian : titre->english);
        }
        EXPECT_GE(labels, 10);
    }
}

TEST(Credits, TheRollShowsItsPagesInTurnAndEndsAtTheTitle) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenCredits(tw));
    auto shown = [&] {
        std::string out;
        for (int i = 0; i < 10; ++i)
            if (menus_test::Shown(tw, "Credits/Page" + std::to_string(i))) out += std::to_string(i);
        return out;
    };
    EXPECT_EQ(shown(), "0");
    tw.Step(world_test::FramesFor(7));
    EXPECT_EQ(shown(), "1");
    // Nobody presses anything: the last page goes and the title comes back by itself.
    ASSERT_TRUE(tw.StepUntil([&] { return AtTitle(tw); }, world_test::FramesFor(60)));
    EXPECT_GT(tw.Time().time, 40.0);
}

TEST(Credits, APressCutsTheRollShortButNotThePressThatOpenedIt) {
    struct Case {
        const char* what;
        std::function<void(bool)> press;
    };
    auto input = []() -> engine::Input& { return engine::Input::Get(); };
    const Case cases[] = {
        {"key", [&](bool down) { input().SetKey(engine::Key::Return, down); }},
        {"pad button", [&](bool down) { input().SetButton("ActiveButton", down); }},
        {"tap", [&](bool down) {
             input().QueuePointer(
                 {down ? engine::PointerEvent::Kind::Down : engine::PointerEvent::Kind::Up, 0,
                  engine::Vec2{640, 360}});
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestWorld tw;
        ASSERT_TRUE(OpenCredits(tw));
        // Held over from the scene before: too early to count.
        c.press(true);
        tw.Step();
        c.press(false);
        tw.Step(world_test::FramesFor(1.5));
        EXPECT_EQ(tw.World().ActiveScene(), kCredits);
        c.press(true);
        tw.Step();
        c.press(false);
        ASSERT_TRUE(tw.StepUntil([&] { return AtTitle(tw); }, world_test::FramesFor(3)));
    }
}

TEST(Credits, TheTitlesCreditsButtonOpensThemAndTheyLeadBackToTheOptionsPage) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(menus_test::OpenTitle(tw));
    menus_test::Tap(tw, "Menu/MainPage/Options");
    tw.Step(60);
    ASSERT_EQ(MainMenu::category, MainMenu::kOptionsPage);
    menus_test::Tap(tw, "Menu/OptionsPage/Credits");
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == kCredits; }, 120));
    tw.Step(world_test::FramesFor(1.5));
    engine::Input::Get().SetKey(engine::Key::Space, true);
    tw.Step();
    engine::Input::Get().SetKey(engine::Key::Space, false);
    ASSERT_TRUE(tw.StepUntil([&] { return AtTitle(tw); }, world_test::FramesFor(3)));
    ASSERT_TRUE(tw.StepUntil([&] { return menus_test::Shown(tw, "Menu/OptionsPage/Credits"); },
                             world_test::FramesFor(3)));
}
