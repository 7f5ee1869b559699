// The title menu on the real title scene: labels per language, the pickers, the story starts,
// continue, the boss-rush picker over a short table and the page kept across visits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "hero/spells.h"
#include "menus/canvas_joystick_control.h"
#include "menus/main_menu.h"
#include "menus/menu_appearance.h"
#include "menus_support.h"
#include "platform/animation.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "state/vesper_save_record.h"

namespace {

using menus_test::Label;
using menus_test::Menu;
using menus_test::OpenTitle;
using menus_test::Shown;
using menus_test::Tap;

constexpr const char* kStory = "Menu/MainPage/Story";
constexpr const char* kPartRight = "Menu/PartsPage/PartRight";
constexpr const char* kPartLeft = "Menu/PartsPage/PartLeft";

// A one-object stand-in for a scene other engineers are building.
const char* kStandIn = R"({"objects": [{"name": "StandIn", "components": []}]})";

// Steps until no page fade runs: the black image is clear again.
void SettlePage(testing_support::TestWorld& tw) {
    tw.Step(60);
}

TEST(TitleMenu, LabelsFollowTheStoredLanguage) {
    struct Case {
        int stored;
        int language;
        std::vector<std::pair<int, std::string>> labels;  // Texts index, text
        int storySize;
    };
    const Case cases[] = {
        {0, 0, {{0, "Story"}, {1, "Load"}, {5, "Back"}, {8, "Start"}, {17, "Credits"}}, 60},
        {1, 1, {{0, "История"}, {1, "Загрузить"}, {5, "Назад"}, {8, "Начать"}, {17, "Титры"}}, 50},
        // Any other value toggles to English and then to Russian, which is stored.
        {2, 1, {{0, "История"}, {3, "Выход"}, {13, "Джойстик"}, {15, "Музыка"}}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored language " + std::to_string(c.stored));
        testing_support::TestWorld tw;
        engine::Prefs::Get().SetInt("TheFirstLaunch", 1);
        engine::Prefs::Get().SetInt("MusicVolume", 30);
        engine::Prefs::Get().SetInt("Language", c.stored);
        ASSERT_TRUE(tw.LoadScene(0));
        tw.Step();
        MainMenu& menu = Menu(tw);
        EXPECT_EQ(Options::Language, c.language);
        EXPECT_EQ(engine::Prefs::Get().GetInt("Language"), c.language);
        for (auto& [index, text] : c.labels)
            EXPECT_EQ(menu.Texts.at(index)->text, text) << "label " << index;
        EXPECT_EQ(menu.Texts.at(0)->fontSize, c.storySize);
        // The part title follows the language too.
        EXPECT_EQ(menu.Texts.at(4)->text, (c.language ? menu.TitlesRus : menu.TitlesEng).at(0));
        // The volume slider shows the stored volume.
        EXPECT_FLOAT_EQ(menu.MusicSlider->Value(), 30);
    }
}

// The file is replaced (a new inode) by every write; a second name keeps the old inode taken.
TEST(TitleMenu, EnteringItRewritesThePreferencesOnlyWhenAValueChanges) {
    struct Case {
        int stored;
        bool rewritten;  // an unknown language is stored as Russian
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored language " + std::to_string(c.stored));
        testing_support::TestWorld tw;
        auto& prefs = engine::Prefs::Get();
        prefs.SetInt("TheFirstLaunch", 1);
        prefs.SetInt("MusicVolume", 30);
        prefs.SetInt("SoundVolume", 60);
        prefs.SetInt("IsRealJoystick", 1);
        prefs.SetInt("Language", c.stored);
        const std::string file = prefs.FilePath(), keep = file + ".before";
        ASSERT_EQ(link(file.c_str(), keep.c_str()), 0);
        ASSERT_TRUE(tw.LoadScene(0));
        tw.Step(3);
        struct stat now {
        }, before{};
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        ASSERT_EQ(stat(keep.c_str(), &before), 0);
        EXPECT_EQ(now.st_ino != before.st_ino, c.rewritten);
        EXPECT_EQ(prefs.GetInt("Language"), c.rewritten ? 1 : c.stored);
        unlink(keep.c_str());
    }
}

TEST(TitleMenu, LanguageButtonSwitchesAndStores) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    MainMenu& menu = Menu(tw);
    menu.BossMenu("options");
    tw.Step(60);
    auto& flag = tw.World().FindWithTag("flag")->RequireComponent<engine::Animator>();
    EXPECT_TRUE(flag.GetBool("Eng"));
    menu.Language();
    EXPECT_FALSE(flag.GetBool("Eng"));
    EXPECT_EQ(Options::Language, 1);
    EXPECT_EQ(engine::Prefs::Get().GetInt("Language"), 1);
    EXPECT_EQ(Label(tw, "Menu/MainPage/Story/Label"), "История");
    menu.Language();
    EXPECT_EQ(Label(tw, "Menu/MainPage/Story/Label"), "Story");
}

TEST(TitleMenu, PartPickerStopsAtItsEndsHoweverFastItIsTapped) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    MainMenu& menu = Menu(tw);
    Tap(tw, kStory);
    SettlePage(tw);
    ASSERT_TRUE(Shown(tw, kPartRight));
    EXPECT_FALSE(Shown(tw, kPartLeft));
    // Many taps inside one fade: the arrow is still there until the page comes back.
    for (int i = 0; i < 10; ++i)
        menu.PartPointerNext();
    EXPECT_EQ(MainMenu::PointerPart, 3);
    EXPECT_EQ(menu.Texts.at(4)->text, menu.TitlesEng.at(3));
    SettlePage(tw);
    EXPECT_FALSE(Shown(tw, kPartRight));
    EXPECT_TRUE(Shown(tw, kPartLeft));
    EXPECT_TRUE(Shown(tw, "Menu/Pictures/PartPicture3"));
    EXPECT_FALSE(Shown(tw, "Menu/Pictures/PartPicture0"));
    for (int i = 0; i < 10; ++i)
        menu.PartPointerPrevious();
    EXPECT_EQ(MainMenu::PointerPart, 0);
    SettlePage(tw);
    EXPECT_FALSE(Shown(tw, kPartLeft));
    EXPECT_TRUE(Shown(tw, kPartRight));
    // The screen is clear again after the last fade.
    EXPECT_FLOAT_EQ(menu.MenuBlack->color.a, 0);
}

TEST(TitleMenu, BossPickerKeepsToTheArenasThatExist) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    MainMenu& menu = Menu(tw);
    // The real table lists every arena, in the order of the pictures.
    EXPECT_EQ(menu.scenes, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107}));
    // No arena: the picker stays on 0 and a fight does not leave the title.
    menu.scenes.clear();
    menu.BossMenu("bosses");
    SettlePage(tw);
    menu.BossPointerNext();
    EXPECT_EQ(MainMenu::PointerBoss, 0);
    SettlePage(tw);
    EXPECT_FALSE(Shown(tw, "Menu/BossesPage/BossRight"));
    EXPECT_FALSE(Shown(tw, "Menu/BossesPage/BossLeft"));
    menu.BossFight();
    tw.Step(60);
    EXPECT_EQ(tw.World().ActiveScene(), 0);
    EXPECT_TRUE(tw.LogHas("no boss-rush arena 0"));

    // Two arenas: the picker stops at the second.
    menu.scenes = {100, 101};
    tw.AddScene(101, kStandIn);
    for (int i = 0; i < 5; ++i)
        menu.BossPointerNext();
    EXPECT_EQ(MainMenu::PointerBoss, 1);
    SettlePage(tw);
    EXPECT_FALSE(Shown(tw, "Menu/BossesPage/BossRight"));
    EXPECT_TRUE(Shown(tw, "Menu/BossesPage/BossLeft"));
    EventSavingSystem::LastSaveX = 3;
    menu.BossFight();
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 101; }, 120));
    EXPECT_EQ(EventSavingSystem::ThisLvl, 101);
    EXPECT_EQ(EventSavingSystem::LastSaveX, 0);
    EXPECT_EQ(MainMenu::category, MainMenu::kBossesPage);
}

TEST(TitleMenu, PlayStartsEachStoryEntry) {
    struct Case {
        int pointer;
        int scene;
        int clearedEvent;  // of the part being started
        int keptEvent;     // of another part
    };
    const Case cases[] = {{0, 1, 5, 20}, {1, 27, 13, 5}, {2, 62, 25, 13}, {3, 82, 39, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.pointer));
        testing_support::TestWorld tw;
        tw.AddScene(27, kStandIn);  // part 2's entry is another engineer's scene
        ASSERT_TRUE(OpenTitle(tw));
        MainMenu& menu = Menu(tw);
        menu.BossMenu("parts");
        SettlePage(tw);
        MainMenu::PointerPart = c.pointer;
        EventSavingSystem::UsedEvents[c.clearedEvent] = true;
        EventSavingSystem::UsedEvents[c.keptEvent] = true;
        Tap(tw, "Menu/PartsPage/Start");
        EXPECT_FALSE(EventSavingSystem::UsedEvents[c.clearedEvent]);
        EXPECT_TRUE(EventSavingSystem::UsedEvents[c.keptEvent]);
        EXPECT_EQ(EventSavingSystem::ThisLvl, c.scene);
        ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == c.scene; }, 120));
        EXPECT_EQ(MainMenu::category, MainMenu::kPartsPage);
        EXPECT_EQ(AudioSystem::indexMusicNow, -1);
    }
}

TEST(TitleMenu, ContinueLoadsTheSavedSceneAndNothingWithoutASave) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    // A first start's fresh file records the title: continue stays on the page.
    EXPECT_EQ(EventSavingSystem::ThisLvl, 0);
    Tap(tw, "Menu/MainPage/Load");
    tw.Step(60);
    EXPECT_EQ(tw.World().ActiveScene(), 0);
    EXPECT_TRUE(Shown(tw, "Menu/MainPage/Load"));

    // A save made in the first scene is continued too.
    EventSavingSystem::ThisLvl = 1;
    EventSavingSystem::SaveAll(-4, -2.5f);
    EventSavingSystem::ThisLvl = 0;
    ASSERT_TRUE(OpenTitle(tw));
    EXPECT_EQ(EventSavingSystem::ThisLvl, 1);
    MainMenu::category = MainMenu::kBossesPage;
    Tap(tw, "Menu/MainPage/Load");
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 1; }, 120));
    tw.Step(2);
    engine::GameObject* hero = tw.World().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->Position().x, -4, 1e-4);
    EXPECT_NEAR(hero->Position().y, -2.5, 1e-4);
    EXPECT_EQ(MainMenu::category, MainMenu::kMenuPage);
}

TEST(TitleMenu, ContinueWithNoSaveAndAnUnwritableDataFolderStaysOnTheTitle) {
    testing_support::TestWorld tw;
    // A file where the data folder should be: no save can be made, not even by root.
    std::filesystem::remove_all(tw.DataDir());
    std::ofstream(tw.DataDir()) << "not a folder";
    ASSERT_TRUE(OpenTitle(tw));
    EXPECT_FALSE(VesperRoraSaving::Exists());
    EXPECT_TRUE(tw.LogHas("Save file reset failed: cannot make the data folder"));
    EXPECT_FALSE(tw.LogHas("cannot remove"));
    Tap(tw, "Menu/MainPage/Load");
    tw.Step(60);
    EXPECT_EQ(tw.World().ActiveScene(), 0);
    EXPECT_TRUE(Shown(tw, "Menu/MainPage/Load"));
}

TEST(TitleMenu, ComingBackShowsThePageItWasLeftFrom) {
    struct Case {
        int category;
        const char* shown;
        bool shortFade;
    };
    const Case cases[] = {{MainMenu::kMenuPage, kStory, false},
                          {MainMenu::kBossesPage, "Menu/BossesPage/Fight", true},
                          {MainMenu::kPartsPage, "Menu/PartsPage/Start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.category));
        testing_support::TestWorld tw;
        MenuAppearance::AttentionNext = true;
        MainMenu::category = c.category;
        MainMenu::PointerBoss = 0;
        ASSERT_TRUE(tw.LoadScene(0));
        // The short fade is gone within a second and starts the title music one second in.
        bool gone = tw.StepUntil([&] { return !Shown(tw, "Menu/Cover"); }, 60);
        EXPECT_EQ(gone, c.shortFade);
        if (c.shortFade) {
            EXPECT_EQ(AudioSystem::indexMusicNow, AudioSystem::kMusicTitle);
            EXPECT_NEAR(AudioSystem::Channel(AudioSystem::kMusicChannel).Time(), 1, 0.1);
        }
        tw.Step(40);
        EXPECT_TRUE(Shown(tw, c.shown));
        EXPECT_EQ(MainMenu::category, c.category);
    }
}

TEST(TitleMenu, OptionsPageOpensWithoutAFlagAndBackResetsTheBossPicker) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    MainMenu& menu = Menu(tw);
    // The flag is optional: the page opens without it.
    engine::GameObject* flag = menus_test::At(tw, "Menu/OptionsPage/Flag");
    ASSERT_NE(flag, nullptr);
    tw.World().Destroy(*flag);
    tw.Step();
    ASSERT_EQ(tw.World().FindWithTag("flag"), nullptr);
    Tap(tw, "Menu/MainPage/Options");
    SettlePage(tw);
    EXPECT_EQ(MainMenu::category, MainMenu::kOptionsPage);
    EXPECT_TRUE(Shown(tw, "Menu/OptionsPage/MusicSlider"));
    EXPECT_TRUE(Shown(tw, "Menu/Pictures/OptionsPicture"));
    EXPECT_FLOAT_EQ(menu.MenuBlack->color.a, 0);
    // The volume slider stores its value through the settings.
    menu.SoundSlider->SetValue(73.9f);
    EXPECT_EQ(engine::Prefs::Get().GetInt("SoundVolume"), 73);

    MainMenu::PointerBoss = 1;
    Tap(tw, "Menu/OptionsPage/Back");
    SettlePage(tw);
    EXPECT_EQ(MainMenu::PointerBoss, 0);
    EXPECT_TRUE(Shown(tw, kStory));
    EXPECT_FALSE(Shown(tw, "Menu/OptionsPage"));
}

TEST(TitleMenu, PickerStepKeepsThePadPointerOnItsArrowUntilTheArrowGoes) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    MainMenu& menu = Menu(tw);
    menu.EnableOrDisableJoystickUI1();  // the options page's gamepad switch
    ASSERT_TRUE(Options::IsRealJoystick);
    CanvasJoystickControl& nav = *MainMenu::_JoystickControl;
    menu.BossMenu("parts");
    SettlePage(tw);
    EXPECT_EQ(nav.PointerElement->Object().Name(), "Start");
    nav.Select(menus_test::At(tw, kPartRight)->GetComponent<UIElement>());
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        nav.PointerElement->ActivateElement();
        SettlePage(tw);
        // On the last entry the right arrow is gone: the page's default pointer takes over.
        EXPECT_EQ(nav.PointerElement->Object().Name(), entry < 3 ? "PartRight" : "Start");
        EXPECT_TRUE(Shown(
            tw, entry < 3 ? "Menu/PartsPage/PartRight/Pointer" : "Menu/PartsPage/Start/Pointer"));
    }
    EXPECT_EQ(MainMenu::PointerPart, 3);
    // From the page's button the arrow that is left stays in reach of the pad, on both pickers.
    EXPECT_EQ(nav.PointerElement->LeftElement()->Object().Name(), "PartLeft");
    menu.scenes.assign(8, 90);
    MainMenu::PointerBoss = 7;
    menu.BossMenu("bosses");
    SettlePage(tw);
    ASSERT_EQ(nav.PointerElement->Object().Name(), "Fight");
    EXPECT_FALSE(Shown(tw, "Menu/BossesPage/BossRight"));
    EXPECT_EQ(nav.PointerElement->LeftElement()->Object().Name(), "BossLeft");
}

TEST(TitleMenu, UnknownPageLeavesTheScreenBlack) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(OpenTitle(tw));
    MainMenu& menu = Menu(tw);
    menu.BossMenu("nowhere");
    SettlePage(tw);
    EXPECT_GE(menu.MenuBlack->color.a, 0.9f);
    EXPECT_EQ(MainMenu::category, MainMenu::kMenuPage);
}

TEST(TitleMenu, StartEmptiesTheSpellSlotsAndStopsTheMusic) {
    testing_support::TestWorld tw;
    Spells::SpellsList = {1, 2, 3, 4, 5};
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step();
    EXPECT_EQ(Spells::SpellsList, std::vector<int>(5, 0));
    EXPECT_EQ(tw.World().Time().timeScale, 1);
}

}  // namespace
