// The Procurator fought in his boss rush on the real frame loop and level data: from the step
// zone through his opening combo and bands to the end at fifty lives and the graded score. The
// player helper throws a sword into the heart whenever it shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "bosses/boss_mode.h"
#include "bosses/procurator.h"
#include "hero/character1.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "world_test_support.h"

// Both tests pin the hero to a spot by setting his position before each step, then loop frame by
// frame: refill his health when low, put a sword on the heart when it is active, and step. The
// rush loop ends on the controller's win flag, the story loop when the verdict object appears.
// Each has a cap of 54000 frames, 15 minutes at 60 frames a second, so a stalled fight fails with
// the lives left instead of hanging.
TEST(ProcuratorE2E, TheRushRunEndsAtFiftyLivesAndIsGraded) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(105));
    tw.Step(5);
    EXPECT_EQ(Character1::HP, 100);
    auto* boss = tw.World().FindObjectOfType<Procurator>();
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 2; ++i) {
        tw.World().FindWithTag("Player")->SetPosition(engine::Vec2{0, -1.6f});
        tw.Step();
    }
    auto& rush = tw.Require("BossMode").RequireComponent<BossMode>();
    // Far enough back that the first sword is never held up by the 40-frame gap, even at frame 0.
    long long lastShot = -100;
    int frames = 0;
    while (!rush.win && frames < 60 * 900) {
        if (Character1::HP < 40) Character1::HP = 100;  // the damage still counts
        engine::GameObject& heart = boss->MonsterLife->Object();
        const long long now = tw.World().Time().frameCount;
        // Swords are at least 41 frames apart and each is destroyed after 0.2 s, about 12 frames,
        // so two never overlap on the heart.
        if (heart.ActiveInHierarchy() && now - lastShot > 40) {
            engine::GameObject& shot =
                world_test::Shot(tw.World(), "PlayerBullet2", heart.Position().XY());
            shot.SetLayer(tw.World().LayerIndex("HeroProjectile"));
            tw.World().Destroy(shot, 0.2f);
            lastShot = now;
        }
        tw.Step();
        ++frames;
    }
    ASSERT_TRUE(rush.win) << "lives left " << boss->Lifes;
    // Lives can fall below 50, because the heart stays shown during the 3 s hit reaction that
    // comes before the win and the loop keeps throwing.
    EXPECT_LE(boss->Lifes, 50);
    EXPECT_FALSE(boss->IsAFirstAttack);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[33]) << "a rush marks no story event";
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path())) << "and saves nothing";
    ASSERT_TRUE(tw.StepUntil([&] { return tw.Find("Score") != nullptr; }, 120));
    const std::string grade = tw.Require("RushCanvas")
                                  .FindChild("Score")
                                  ->FindChild("Category")
                                  ->RequireComponent<engine::Text>()
                                  .text;
    // The text holds a caption before the grade, so only its end is compared.
    EXPECT_TRUE(grade.ends_with(BossMode::BossCategory)) << grade;
    EXPECT_GT(rush.BossAttacks, 50.f) << "every empty call at 100 lives counts";
}

TEST(ProcuratorE2E, TheStoryFightEndsAtFiftyAndHisSpareLetsTheHeroOut) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(63));
    tw.Step(5);
    // The player is looked up again before every step, since a scene load would leave a kept
    // pointer dangling; a frame without a player is still stepped.
    auto stepOn = [&](engine::Vec2 at, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (auto* h = tw.World().FindWithTag("Player")) h->SetPosition(at);
            tw.Step();
        }
    };
    for (const char* herb : {"Herb1", "Herb2", "Herb3", "Herb4"})
        stepOn(tw.Require(herb).Position().XY(), 5);
    EXPECT_EQ(Character1::HP, 100) << "the stair's heals put the hero on the fight's scale";
    stepOn(tw.Require("ExitTo64").Position().XY(), 2);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.Find("FightStart") != nullptr; }, 60 * 5));
    stepOn(tw.Require("FightStart").Position().XY(), 2);
    // Fetched only after the arena's start zone is found, so the pointer belongs to the newly
    // loaded scene.
    auto* boss = tw.World().FindObjectOfType<Procurator>();
    ASSERT_NE(boss, nullptr);
    stepOn({0, -2.4f}, 1);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[33]);
    // Reading the file back proves that the event reached the disk and not just the static array.
    EXPECT_TRUE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[33]);
    long long lastShot = -100;
    int frames = 0;
    while (!tw.Find("Verdict") && frames < 60 * 900) {
        if (Character1::HP < 40) Character1::HP = 100;
        engine::GameObject& heart = boss->MonsterLife->Object();
        const long long now = tw.World().Time().frameCount;
        if (heart.ActiveInHierarchy() && now - lastShot > 40) {
            engine::GameObject& shot =
                world_test::Shot(tw.World(), "PlayerBullet2", heart.Position().XY());
            shot.SetLayer(tw.World().LayerIndex("HeroProjectile"));
            tw.World().Destroy(shot, 0.2f);
            lastShot = now;
        }
        tw.Step();
        ++frames;
    }
    ASSERT_NE(tw.Find("Verdict"), nullptr) << "lives left " << boss->Lifes;
    EXPECT_LE(boss->Lifes, 50);
    EXPECT_EQ(EventSavingSystem::ThisLvl, 64);
    EXPECT_NE(tw.Find("ArenaGate"), nullptr) << "the court stays closed";
    // The talk's timeline calls his Spare: the gate opens and 3 s later he is gone.
    ASSERT_TRUE(tw.StepUntil([&] { return tw.Find("ArenaGate") == nullptr; }, 60 * 120));
    // His spare switches him off rather than destroying him, and the search then finds nothing;
    // ten seconds leave room for the 3 s delay.
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().FindObjectOfType<Procurator>() == nullptr; },
                             60 * 10));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[21]);
    for (int e : {19, 20})
        EXPECT_FALSE(EventSavingSystem::UsedEvents[static_cast<std::size_t>(e)]) << e;
}
