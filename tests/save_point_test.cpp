// Save points: the hint, one save per visit, no save at zero health, reload placement.
#include <gtest/gtest.h>

#include <filesystem>

#include "hero_scene.h"
#include "state/event_saving_system.h"
#include "state/save_point.h"
#include "state/vesper_save_record.h"

namespace {

// The hero and the save point both stand at (2, 1), so the hero is inside the trigger from the
// start. The fragment begins with a comma because it is joined to the audio objects before it.
// "Saved" starts inactive, and Find returns null for it until the point switches it on.
std::string Scene() {
    return hero_test::HeroScene(hero_test::AudioSystemJson() + R"(,
        {"name": "Saved", "active": false},
        {"name": "SavePoint", "layer": "Zone", "position": [2, 1], "components": [
          {"type": "Animator", "controller": "save_point"},
          {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
          {"type": "SavePoint", "titre": "Saved"}]})",
                                "[2, 1]");
}

}  // namespace

// Follows one visit from hint to save, then a repeated use, then a reload from the file.
TEST(SavePoint, HintThenOneSavePerVisitAndReloadPlacesTheHeroThere) {
    testing_support::TestWorld tw;
    tw.AddScene(3, Scene());
    EventSavingSystem::ThisLvl = 3;
    ASSERT_TRUE(tw.LoadScene(3));
    tw.Step(3);
    EXPECT_TRUE(Character1::Indicator->ActiveSelf());
    EXPECT_FALSE(tw.LogHas("Saved"));
    auto* hero = tw.World().FindWithTag("Player");
    // Health is set just before the use, so the 4 in the file can only come from this save.
    Character1::HP = 4;
    hero->RequireComponent<moveScript>().ActiveButt();
    tw.Step(2);
    auto& point = tw.Require("SavePoint").RequireComponent<SavePoint>();
    EXPECT_FALSE(point.Active());
    // The point takes the request by clearing the flag, so one press cannot trigger twice.
    EXPECT_FALSE(moveScript::activate);
    EXPECT_NE(tw.Find("Saved"), nullptr);
    EXPECT_FALSE(Character1::Indicator->ActiveSelf());
    auto record = VesperRoraSaving::ReadFile(tw.DataDir() + "/VesperData.dat");
    EXPECT_EQ(record._RealHp, 4);
    EXPECT_EQ(record._ThisLvl, 3);
    EXPECT_FLOAT_EQ(record._LastSaveX, 2);
    EXPECT_FLOAT_EQ(record._LastSaveY, 1);
    // A second use in the same visit does nothing.
    Character1::HP = 2;
    hero->RequireComponent<moveScript>().ActiveButt();
    tw.Step(2);
    // The spent point no longer takes the request, so the flag stays set, and the file still holds
    // 4 rather than 2.
    EXPECT_TRUE(moveScript::activate);
    EXPECT_EQ(VesperRoraSaving::ReadFile(tw.DataDir() + "/VesperData.dat")._RealHp, 4);
    // The pause menu's reload: progress from the file, the scene of the save, the saved spot.
    EventSavingSystem::LoadAll();
    EXPECT_EQ(Character1::HP, 4);
    // The scene is replaced by one that starts the hero at (-3, -3), so ending up at (2, 1) can
    // only come from the saved position.
    tw.AddScene(3, hero_test::HeroScene("", "[-3, -3]"));
    ASSERT_TRUE(tw.LoadScene(EventSavingSystem::ThisLvl));
    EXPECT_EQ(tw.World().FindWithTag("Player")->Position().XY(), (engine::Vec2{2, 1}));
}

TEST(SavePoint, NoSaveAtZeroHealth) {
    testing_support::TestWorld tw;
    tw.LoadJson(Scene());
    tw.Step(2);
    // Health drops after the hero has entered the trigger, so it is the save itself that is
    // refused, not the hint.
    Character1::HP = 0;
    tw.World().FindWithTag("Player")->RequireComponent<moveScript>().ActiveButt();
    tw.Step(2);
    EXPECT_TRUE(tw.Require("SavePoint").RequireComponent<SavePoint>().Active());
    // Reading throws because no file was ever written.
    EXPECT_THROW(VesperRoraSaving::ReadFile(tw.DataDir() + "/VesperData.dat"), engine::Error);
}

TEST(SavePoint, WorksAgainInTheNextVisitOfItsScene) {
    testing_support::TestWorld tw;
    tw.AddScene(3, Scene());
    EventSavingSystem::ThisLvl = 3;
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(tw.LoadScene(3));
        tw.Step(3);
        // The health differs per visit, 6 and then 5, so a file left over from the first visit
        // would fail the second check.
        Character1::HP = 6 - visit;
        tw.World().FindWithTag("Player")->RequireComponent<moveScript>().ActiveButt();
        tw.Step(2);
        EXPECT_FALSE(tw.Require("SavePoint").RequireComponent<SavePoint>().Active()) << visit;
        EXPECT_EQ(VesperRoraSaving::ReadFile(tw.DataDir() + "/VesperData.dat")._RealHp, 6 - visit)
            << visit;
    }
}

TEST(SavePoint, FailedWriteLeavesThePointUsableAndSaysWhy) {
    testing_support::TestWorld tw;
    tw.LoadJson(Scene());
    tw.Step(3);
    // A folder in the file's place: the rename over it fails, whoever runs the test.
    const std::string file = tw.DataDir() + "/VesperData.dat";
    std::filesystem::create_directories(file);
    auto& point = tw.Require("SavePoint").RequireComponent<SavePoint>();
    auto& anim = tw.Require("SavePoint").RequireComponent<engine::Animator>();
    // The references stay good for the whole test because the scene is not loaded again between
    // the failed and the working save.
    auto& move = tw.World().FindWithTag("Player")->RequireComponent<moveScript>();
    move.ActiveButt();
    tw.Step(2);
    EXPECT_TRUE(point.Active());
    // The visible signs of a save, the animation flag and the "Saved" title, must wait until the
    // write has succeeded.
    EXPECT_FALSE(anim.GetBool("Saved"));
    EXPECT_EQ(tw.Find("Saved"), nullptr);
    EXPECT_TRUE(tw.LogHas("Save point 'SavePoint': the game was not saved: cannot replace"));
    EXPECT_EQ(EventSavingSystem::LastSaveX, 0);  // no pending position from a lost save
    EXPECT_TRUE(Character1::Indicator->ActiveSelf());
    // Once the folder is gone, the next use saves.
    std::filesystem::remove(file);
    // A new press is made for the second attempt, in the same visit, which works only because the
    // failure left the point active.
    move.ActiveButt();
    tw.Step(2);
    EXPECT_FALSE(point.Active());
    EXPECT_TRUE(anim.GetBool("Saved"));
    EXPECT_FLOAT_EQ(VesperRoraSaving::ReadFile(file)._LastSaveX, 2);
}
