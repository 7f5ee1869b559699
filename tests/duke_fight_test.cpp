// The Duke's two fights on the test arena: the save at the start, the scripted steps and the
// spell theft in the frame the phrase ends, the nine-hit script, the hit reactions, the normal
// fight's endings with their events and the save file they leave, and the rush win.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "duke_scene.h"
#include "hero/character1.h"
#include "hero/spells.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

using duke_test::CreationLog;
using duke_test::DukeArena;
using duke_test::DukeOptions;

namespace {

long LogCount(const std::string& line) {
    const auto& lines = engine::Log::Captured();
    return std::count(lines.begin(), lines.end(), line);
}

bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Steps until the Duke is ready again; false when the budget ran out.
bool UntilReady(DukeArena& a, int maxFrames) {
    return a.tw.StepUntil([&] { return a.Boss().Active; }, maxFrames);
}

}  // namespace

TEST(DukeFight, StoryStartSavesOnceWithTheHeroPositionAndTheRushNever) {
    for (bool rush : {false, true}) {
        DukeArena a({.rush = rush});
        a.tw.Step(5);
        std::string path = VesperRoraSaving::Path();
        ASSERT_EQ(FileExists(path), !rush) << "rush " << rush;
        if (rush) continue;
        VesperRoraSaving saved = VesperRoraSaving::ReadFile(path);
        EXPECT_FLOAT_EQ(saved._LastSaveX, 1);
        EXPECT_FLOAT_EQ(saved._LastSaveY, -3);
    }
}

TEST(DukeFight, EmptyPostionsIsAnErrorAtLoadAndAtUse) {
    DukeArena a({.active = false, .extra = R"(, "postions": [])"});
    EXPECT_TRUE(a.tw.LogHas("postions is empty"));
    a.Boss().AttackCounter = 7;
    EXPECT_THROW(a.Boss().BossAttack(), engine::Error);  // the rest's teleport home
}

TEST(DukeFight, ScriptedStepsOfTheInvincibleFight) {
    struct Case {
        int phase;
        int phrase;  // -1: a random combo
        double hold;
        int stolen;  // slot emptied when the phrase ends, -1 none
        bool finalAttack;
    };
    const Case cases[] = {
        {0, -1, 0, -1, false}, {1, 3, 3, -1, false},  {2, -1, 0, -1, false}, {3, 0, 3, 3, false},
        {4, 4, 5, -1, false},  {5, -1, 0, -1, false}, {6, 1, 3, 2, false},   {7, 5, 8, -1, false},
        {8, 6, 8, -1, false},  {9, 2, 6, 1, true},
    };
    for (const Case& c : cases) {
        DukeArena a({.active = false});
        Duke& duke = a.Boss();
        Spells::SpellsList = {1, 2, 3, 4, 5};
        duke.PhaseCount = c.phase;
        duke.ReadyToTalk = true;
        CreationLog::records.clear();
        duke.BossAttack();
        EXPECT_FALSE(duke.ReadyToTalk);
        EXPECT_EQ(duke.AttackCounter, 1) << "scripted steps count too";
        if (c.phrase < 0) {
            a.tw.Step(30);
            EXPECT_FALSE(CreationLog::records.empty()) << "phase " << c.phase;
            continue;
        }
        EXPECT_TRUE(a.PhraseShown(c.phrase)) << "phase " << c.phase;
        EXPECT_EQ(a.Shown("SpellsUi"), !c.finalAttack);
        EXPECT_EQ(a.Shown("ControlsUi"), !c.finalAttack);
        a.tw.Step(static_cast<int>(c.hold * 60) - 3);
        EXPECT_FALSE(duke.Active);
        EXPECT_TRUE(CreationLog::records.empty()) << "phase " << c.phase;
        EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 3, 4, 5}));
        // The phrase's end: the slot goes in that same frame, before the driver's next call.
        bool ended =
            a.tw.StepUntil([&] { return duke.Active || !CreationLog::records.empty(); }, 10);
        ASSERT_TRUE(ended) << "phase " << c.phase;
        std::vector<int> slots = {1, 2, 3, 4, 5};
        if (c.stolen >= 0) slots[c.stolen] = 0;
        EXPECT_EQ(Spells::SpellsList, slots) << "phase " << c.phase;
        if (c.phase == 1 || c.finalAttack) {
            EXPECT_FALSE(duke.Active) << "the attack runs on";
        }
        if (c.phase == 1) {
            EXPECT_EQ(CreationLog::records.size(), 6u) << "FirstAttack's first step";
        }
    }
}

TEST(DukeFight, TheftOnSeveralSlotLayoutsKeepsTheSelection) {
    struct Case {
        std::vector<int> slots;
        int pointer;
        int phase;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 3, 3, {1, 2, 3, 0, 5}},
        {{1, 2, 0, 0, 5}, 3, 3, {1, 2, 0, 0, 5}},  // already empty: stays empty
        {{0, 6, 6, 6, 0}, 2, 6, {0, 6, 0, 6, 0}},
        {{4, 4, 4, 4, 4}, 1, 9, {4, 0, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        DukeArena a({.active = false});
        Duke& duke = a.Boss();
        Spells::SpellsList = c.slots;
        Spells::Pointer = c.pointer;
        duke.PhaseCount = c.phase;
        duke.ReadyToTalk = true;
        duke.Active = true;  // through the driver this time
        a.tw.StepUntil([&] { return Spells::SpellsList != c.slots; }, 60 * 8);
        a.tw.Step(2);
        EXPECT_EQ(Spells::SpellsList, c.after) << "phase " << c.phase;
        EXPECT_EQ(Spells::Pointer, c.pointer);
    }
}

TEST(DukeFight, HitReactions) {
    for (bool invincible : {true, false}) {
        DukeArena a({.invincible = invincible, .lifes = 3, .active = false});
        Duke& duke = a.Boss();
        duke.StartCoroutine(duke.EnableHeart(5));
        ASSERT_TRUE(a.Hit());
        a.tw.Step();
        EXPECT_EQ(duke.Lifes, invincible ? 3 : 2);
        EXPECT_EQ(duke.PhaseCount, 1);
        EXPECT_TRUE(duke.ReadyToTalk);
        EXPECT_FALSE(duke.Active);
        EXPECT_FALSE(a.Heart().ActiveInHierarchy());
        EXPECT_FLOAT_EQ(a.Named("BossLife")->RequireComponent<engine::Slider>().Value(),
                        invincible ? 3.0f : 2.0f);
        EXPECT_TRUE(a.Shown("BossLife")) << "the bar shows the value for 1 s";
        EXPECT_EQ(a.Shown("GodEffect"), invincible);
        EXPECT_EQ(a.Anim().GetBool("Damaged"), !invincible);
        if (invincible) {
            EXPECT_TRUE(
                a.Named("GodEffect")->RequireComponent<engine::Animator>().GetBool("Shift"));
        }
        ASSERT_TRUE(UntilReady(a, 70));
        EXPECT_FALSE(a.Shown("BossLife"));
        EXPECT_FALSE(a.Shown("GodEffect"));
        EXPECT_EQ(a.Anim().GetInteger("Attack"), invincible ? 1 : 0);
        EXPECT_FALSE(a.Anim().GetBool("Damaged"));
    }
}

// The whole invincible fight from its first frame: nine hits in the heart windows.
TEST(DukeFight, NineHitScriptOfTheInvincibleFight) {
    DukeArena a({.lifes = 3});
    Duke& duke = a.Boss();
    Spells::SpellsList = {1, 2, 3, 4, 5};
    Spells::Pointer = 0;
    for (int hit = 1; hit <= 9; ++hit) {
        ASSERT_TRUE(a.WaitForHeart()) << "heart window before hit " << hit;
        a.HidePhrases();
        ASSERT_TRUE(a.Hit());
        a.tw.Step();
        EXPECT_EQ(duke.Lifes, 3) << "hit " << hit;
        EXPECT_EQ(duke.PhaseCount, hit);
        ASSERT_TRUE(UntilReady(a, 70));
        // The next choice runs the hit's step.
        a.tw.Step();
        static const int kPhrase[10] = {-1, 3, -1, 0, 4, -1, 1, 5, 6, 2};
        if (kPhrase[hit] >= 0) {
            EXPECT_TRUE(a.PhraseShown(kPhrase[hit])) << "hit " << hit;
        }
        if (hit == 1) {
            // Phrase, opening volley, then at once the rest with its heart window.
            a.tw.Step(60 * 3 + 5);
            EXPECT_FALSE(CreationLog::records.empty());
            CreationLog::records.clear();
            a.tw.Step(150);
            EXPECT_EQ(CreationLog::records.size(), 90u) << "the rest of the volley";
            EXPECT_EQ(duke.AttackCounter, 0) << "straight to the rest";
        }
    }
    EXPECT_FALSE(a.Shown("SpellsUi"));
    EXPECT_FALSE(a.Shown("ControlsUi"));
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 5})) << "slot 1 goes in 6 s";
    a.tw.Step(60 * 6 + 5);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 0, 0, 0, 5}));
    EXPECT_EQ(Spells::Pointer, 0);
    // Final attack: 3.4 s of volleys, 3 s, the last line for 7 s, then the cutscene object.
    ASSERT_TRUE(a.tw.StepUntil([&] { return a.PhraseShown(7); }, 60 * 8));
    EXPECT_TRUE(a.DukeObject().ActiveInHierarchy());
    EXPECT_FALSE(a.Heart().ActiveInHierarchy()) << "no heart window after the ninth hit";
    a.tw.Step(60 * 7 - 5);
    EXPECT_FALSE(a.Shown("AfterFight"));
    a.tw.Step(10);
    EXPECT_TRUE(a.Shown("AfterFight"));
    EXPECT_FALSE(a.DukeObject().ActiveInHierarchy());
    EXPECT_FALSE(std::any_of(EventSavingSystem::UsedEvents.begin(),
                             EventSavingSystem::UsedEvents.end(), [](bool b) { return b; }));
    EXPECT_EQ(LogCount("achiv duke"), 0);
    // The interface stays hidden for the story's cutscene object to show again.
    a.tw.Step(60);
    EXPECT_FALSE(a.Shown("SpellsUi"));
    // The stolen slots reach the next save.
    EventSavingSystem::SaveAll(1, 1);
    EXPECT_EQ(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._Spells,
              (std::vector<int>{1, 0, 0, 0, 5}));
}

TEST(DukeFight, InvincibleRushEndsWithTheWinAndTheDukeInPlace) {
    DukeArena a({.rush = true, .extra = R"(, "PhaseCount": 9, "ReadyToTalk": true)"});
    a.MoveHero({4, -3});
    BossMode& rush = a.Named("BossMode")->RequireComponent<BossMode>();
    EXPECT_TRUE(a.tw.StepUntil([&] { return rush.win; }, 60 * 30));
    EXPECT_TRUE(a.DukeObject().ActiveInHierarchy());
    EXPECT_FALSE(a.Boss().Active);
    EXPECT_FALSE(a.Shown("AfterFight"));
}

namespace {

// The normal fight at its last hits: three lives, heart windows from the first call.
DukeOptions Normal(bool rush = false) {
    return {.invincible = false, .rush = rush, .lifes = 3, .extra = R"(, "AttackCounter": 10)"};
}

// Two heart hits: the second leaves one life and the last line.
void LastHit(DukeArena& a) {
    if (a.Boss().BossModeFlag) a.MoveHero({4, -3});
    for (int hit = 0; hit < 2; ++hit) {
        ASSERT_TRUE(a.WaitForHeart()) << hit;
        ASSERT_TRUE(a.Hit());
        a.tw.Step();
    }
}

}  // namespace

TEST(DukeFight, NormalFightLinesAtHitsTwoFiveAndEight) {
    struct Case {
        int phase;
        int phrase;  // -1: a combo
        double hold;
    };
    const Case cases[] = {{0, 8, 10}, {1, -1, 0}, {2, 9, 5}, {3, -1, 0},
                          {5, 10, 5}, {7, -1, 0}, {8, 11, 5}};
    for (const Case& c : cases) {
        DukeArena a({.invincible = false, .active = false});
        Duke& duke = a.Boss();
        duke.PhaseCount = c.phase;
        duke.ReadyToTalk = true;
        a.Anim().SetBool("Fight", false);
        CreationLog::records.clear();
        duke.BossAttack();
        EXPECT_TRUE(a.Anim().GetBool("Fight")) << "set again with every line or not";
        if (c.phrase < 0) {
            a.tw.Step(3);
            EXPECT_FALSE(CreationLog::records.empty()) << c.phase;
            continue;
        }
        EXPECT_TRUE(a.PhraseShown(c.phrase));
        EXPECT_FALSE(UntilReady(a, static_cast<int>(c.hold * 60) - 3));
        EXPECT_TRUE(UntilReady(a, 6));
        EXPECT_TRUE(CreationLog::records.empty());
    }
}

TEST(DukeFight, NormalStoryLastLifeThenKill) {
    DukeArena a(Normal());
    Duke& duke = a.Boss();
    LastHit(a);
    // The hit that leaves one life: the last line and the cutscene object at once...
    EXPECT_TRUE(a.PhraseShown(12));
    EXPECT_TRUE(a.Shown("AfterFight"));
    EXPECT_FALSE(a.Shown("BossLife"));
    // ... and the same hit counted again in the next frame: the spare offer.
    a.tw.Step();
    EXPECT_EQ(duke.Lifes, 0);
    EXPECT_TRUE(duke.Defeated);
    EXPECT_TRUE(a.Heart().ActiveInHierarchy());
    EXPECT_EQ(LogCount("achiv duke"), 1);
    a.tw.Step(30);
    ASSERT_TRUE(a.Hit());
    a.tw.Step();
    EXPECT_EQ(duke.Lifes, -1);
    EXPECT_FALSE(duke.Alive);
    EXPECT_EQ(AudioSystem::PrevMusic, 16);
    EXPECT_FALSE(a.PhraseShown(10));
    a.tw.Step(62);
    EXPECT_TRUE(a.PhraseShown(10));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[48]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[49]);
    EXPECT_EQ(LogCount("achiv duke"), 1) << "the Duke's death calls no EndFight";
    // The death event is in memory only: the file still holds the fight's start.
    VesperRoraSaving saved = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
    EXPECT_FALSE(saved._UsedEvents[48]);
    EXPECT_FLOAT_EQ(saved._LastSaveX, 1);
}

// The level data's spare comes a moment after the last line: a kill blow landed before it
// still ends in the death, not in a Duke with neither ending.
TEST(DukeFight, NormalStoryKillBeforeTheLevelDatasSpareStillDies) {
    DukeArena a(Normal());
    Duke& duke = a.Boss();
    LastHit(a);
    a.tw.Step(2);
    ASSERT_TRUE(a.Hit());
    a.tw.Step();
    ASSERT_FALSE(duke.Alive);
    a.tw.Registry().Find("Duke")->operations.at("Spare")(duke);
    a.tw.Step(62);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[48]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[49]);
    EXPECT_TRUE(a.PhraseShown(10));
    EXPECT_EQ(AudioSystem::PrevMusic, 16) << "the death's music, not the spare's";
}

TEST(DukeFight, NormalStoryWalkAwaySpares) {
    DukeArena a(Normal());
    LastHit(a);
    a.tw.Step(5);
    a.MoveHero({1, -12});
    a.tw.Step(3);
    EXPECT_TRUE(a.PhraseShown(9));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[49]);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[48]);
    EXPECT_EQ(AudioSystem::PrevMusic, 16);
    EXPECT_TRUE(a.DukeObject().ActiveInHierarchy());
    a.tw.Step(60 * 3 + 5);
    EXPECT_FALSE(a.DukeObject().ActiveInHierarchy());
    EXPECT_FALSE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[49]);
}

TEST(DukeFight, NormalStorySpareFromLevelDataRenewsTheOffer) {
    DukeArena a(Normal());
    Duke& duke = a.Boss();
    LastHit(a);
    a.tw.Step(10);
    a.HidePhrases();
    a.Named("ArenaWalls")->SetActive(true);
    a.tw.Registry().Find("Duke")->operations.at("Spare")(duke);
    EXPECT_TRUE(a.PhraseShown(8));
    EXPECT_FALSE(a.Named("ArenaWalls")->ActiveInHierarchy());
    EXPECT_EQ(AudioSystem::PrevMusic, 9);
    // Its own report and the one of the renewed offer.
    EXPECT_EQ(LogCount("achiv duke"), 3);
    EXPECT_TRUE(a.Heart().ActiveInHierarchy());
    EXPECT_FALSE(duke.Active);
    // The renewed offer spares once the hero walks away.
    a.MoveHero({1, -12});
    a.tw.Step(3);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[49]);
}

TEST(DukeFight, NormalRushDiesTwoFramesLaterAndWinsOnlyThroughSpare) {
    DukeArena a(Normal(true));
    Duke& duke = a.Boss();
    BossMode& rush = a.Named("BossMode")->RequireComponent<BossMode>();
    LastHit(a);
    EXPECT_EQ(duke.Lifes, 1);
    a.tw.Step();
    EXPECT_EQ(duke.Lifes, 0);
    EXPECT_TRUE(duke.Alive);
    a.tw.Step();
    EXPECT_EQ(duke.Lifes, -1);
    EXPECT_FALSE(duke.Alive);
    a.tw.Step(65);
    EXPECT_TRUE(a.PhraseShown(10));
    EXPECT_FALSE(rush.win);
    a.tw.Step(60 * 5);
    EXPECT_FALSE(rush.win) << "no win without Spare";
    a.tw.Registry().Find("Duke")->operations.at("Spare")(duke);
    EXPECT_TRUE(a.PhraseShown(9));
    a.tw.Step(60 * 2 - 3);
    EXPECT_FALSE(rush.win);
    a.tw.Step(6);
    EXPECT_TRUE(rush.win);
    EXPECT_FALSE(FileExists(VesperRoraSaving::Path()));
}

TEST(DukeFight, FromTheEleventhCallTwoStepsRunSideBySide) {
    DukeArena a({.invincible = false, .lifes = 5, .extra = R"(, "AttackCounter": 10)"});
    Duke& duke = a.Boss();
    a.tw.Step(2);
    EXPECT_TRUE(a.Heart().ActiveInHierarchy());
    EXPECT_EQ(duke.AttackCounter, 10);
    // Whichever sets Active first: the framework stops both and chooses again.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(a.tw.StepUntil([&] { return duke.Active; }, 60 * 6));
        a.tw.Step();
        EXPECT_EQ(duke.AttackCounter, 10);
        EXPECT_FALSE(duke.Active);
    }
}
