// The title over the real scenes: each story entry picked on the parts page starts its scene
// with the new part's reset, and Continue resumes a save made at a save point anywhere in the
// story, with the hero where he saved and the progress he had.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixture.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "menus/main_menu.h"
#include "menus_support.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

using menus_test::OpenTitle;
using menus_test::Tap;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool InScene(testing_support::TestWorld& tw, int scene) {
    return tw.World().ActiveScene() == scene && !tw.World().SceneLoadPending();
}

TEST(CampaignTitle, EachStoryEntryStartsItsSceneWithTheNewPartsReset) {
    struct Entry {
        int picks;  // taps on the right arrow of the parts page
        int scene;
        int first, last;       // the part's event flags, cleared
        bool keepsSlotsEmpty;  // the scene gives no loadout: the spells are found on the way
    };
    const Entry entries[] = {
        {0, 1, 0, 11, true}, {1, 27, 12, 18, false}, {2, 62, 19, 39, false}, {3, 82, 19, 39, true}};
    for (const Entry& e : entries) {
        SCOPED_TRACE("story entry " + std::to_string(e.picks + 1));
        testing_support::TestWorld tw;
        ASSERT_TRUE(OpenTitle(tw));
        // A player who has been everywhere: every flag, visit and slot is set.
        EventSavingSystem::UsedEvents.assign(EventSavingSystem::kEvents, true);
        EventSavingSystem::HeroWasHere.assign(EventSavingSystem::kScenes, true);
        EventSavingSystem::LevelCoordsX.assign(EventSavingSystem::kScenes, 3.f);
        EventSavingSystem::LastSaveX = EventSavingSystem::LastSaveY = 2.f;
        Spells::SpellsList = {1, 2, 3, 4, 5};
        const std::string file = FileBytes(VesperRoraSaving::Path());
        Tap(tw, "Menu/MainPage/Story");
        tw.Step(60);
        for (int i = 0; i < e.picks; ++i) {
            Tap(tw, "Menu/PartsPage/PartRight");
            tw.Step(30);
        }
        Tap(tw, "Menu/PartsPage/Start");
        EXPECT_EQ(Spells::SpellsList, std::vector<int>(Spells::kSlots, 0));
        ASSERT_TRUE(tw.StepUntil([&] { return InScene(tw, e.scene); }, 240));
        tw.Step(2);
        ASSERT_NE(tw.World().FindWithTag("Player"), nullptr);
        EXPECT_EQ(EventSavingSystem::ThisLvl, e.scene);
        EXPECT_EQ(EventSavingSystem::RealHp, 5);
        EXPECT_EQ(Character1::HP, 5);
        for (int n = 0; n < EventSavingSystem::kEvents; ++n)
            EXPECT_EQ(EventSavingSystem::UsedEvents[n], n < e.first || n > e.last) << "flag " << n;
        for (int s = 0; s < EventSavingSystem::kScenes; ++s)
            if (s != e.scene) {
                EXPECT_FALSE(EventSavingSystem::HeroWasHere[s]) << "scene " << s;
                EXPECT_EQ(EventSavingSystem::LevelCoordsX[s], 0.f) << "scene " << s;
            }
        if (e.keepsSlotsEmpty) {
            EXPECT_EQ(Spells::SpellsList, std::vector<int>(Spells::kSlots, 0));
        }
        EXPECT_EQ(FileBytes(VesperRoraSaving::Path()), file) << "a new part writes no file";
    }
}

TEST(CampaignTitle, ContinueResumesASaveMadeAtASavePointOfEachPart) {
    struct Save {
        int part;
        int scene;
        int flag;  // an event of the part set before the save
    };
    const Save saves[] = {{1, 6, 7},   {1, 16, 8},  {2, 28, 16}, {2, 50, 14},
                          {3, 63, 33}, {3, 72, 21}, {3, 82, 34}};
    for (const Save& s : saves) {
        SCOPED_TRACE("a save in scene " + std::to_string(s.scene));
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(s.part);
        EventSavingSystem::ThisLvl = s.scene;
        ASSERT_TRUE(tw.LoadScene(s.scene));
        tw.Step(5);
        EventSavingSystem::UsedEvents[static_cast<std::size_t>(s.flag)] = true;
        Character1::HP = 60;
        engine::GameObject& point = tw.Require("SavePoint");
        engine::GameObject* hero = tw.World().FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        // On the save point (a step off its centre, as a player stands), the use button: the
        // game is saved where he stands.
        for (int i = 0; i < 10 && !VesperRoraSaving::Exists(); ++i) {
            hero->SetPosition(point.Position().XY() + engine::Vec2{0.2f, 0.15f});
            moveScript::activate = true;
            tw.Step();
        }
        ASSERT_TRUE(VesperRoraSaving::Exists());
        const engine::Vec2 at = hero->Position().XY();
        // Back at the title after more play that was not saved.
        EventSavingSystem::UsedEvents[static_cast<std::size_t>(s.flag)] = false;
        EventSavingSystem::ThisLvl = 1;
        ASSERT_TRUE(OpenTitle(tw));
        EXPECT_EQ(EventSavingSystem::ThisLvl, s.scene);
        Tap(tw, "Menu/MainPage/Load");
        ASSERT_TRUE(tw.StepUntil([&] { return InScene(tw, s.scene); }, 240));
        tw.Step(2);
        hero = tw.World().FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        EXPECT_NEAR(hero->Position().x, at.x, 0.3);
        EXPECT_NEAR(hero->Position().y, at.y, 0.3);
        EXPECT_TRUE(EventSavingSystem::UsedEvents[static_cast<std::size_t>(s.flag)]);
        EXPECT_EQ(Character1::HP, 60);
    }
}

}  // namespace
