// Whole fights of Vortex, Silvia and Nokturne on the real frame loop and level data: the story
// way in (a heart shrine puts the hero on the fight's scale), the arena to both endings and the
// next room showing what became of the boss; and each boss rush from its start zone to the
// graded score.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "boss_player.h"
#include "bosses/boss_mode.h"
#include "state/event_saving_system.h"

using boss_test::BossPlayer;
using engine::Vec2;

namespace {

bool InScene(testing_support::TestWorld& tw, int scene) {
    return tw.World().ActiveScene() == scene && !tw.World().SceneLoadPending();
}

// Walks the hero to `to`, stepping; false when the budget ran out.
bool Walk(testing_support::TestWorld& tw, BossPlayer& p, Vec2 to, int maxFrames = 900) {
    for (int f = 0; f < maxFrames; ++f) {
        if (!p.WalkTo(to)) return true;
        tw.Step();
    }
    return false;
}

// Walks toward `to` until scene `scene` has loaded, stepping aside when something blocks the
// way (a pillar, the boss's body).
bool WalkInto(testing_support::TestWorld& tw, BossPlayer& p, Vec2 to, int scene) {
    if (!p.WalkAround(
            to, [&] { return InScene(tw, scene); }, 1800))
        return false;
    tw.Step(5);
    return true;
}

struct Story {
    const char* boss;
    int part;
    int way;      // the room before the arena, with its heart shrine
    Vec2 shrine;  // where to stand to use it
    int arena;
    Vec2 start;  // past the step that shows the boss
    int next;    // the room after, which reads the ending
    int deathId, spareId;
    const char* killedShows;  // shown in `next` after a kill
    const char* sparedShows;  // shown there after a spare
};

const Story kVortex{"Vortex",       2, 30, {0, 1.6f}, 31, {1.2f, 0}, 32, 40, 41, "VortexNotebook",
                    "VortexMapping"};
const Story kNokturne{"Nokturne",      3, 70, {0, 1.6f}, 71, {-3.0f, 0}, 72, 46, 47, "CrackedMoon",
                      "NokturneAtRest"};
const Story kSilvia{"Silvia",      2, 32, {0, 1.8f}, 33, {-1.8f, 0}, 34, 42, 43, "TornPosters",
                    "SilviaLetter"};

void StoryFight(const Story& s, bool kill) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(s.part);
    EventSavingSystem::ThisLvl = s.way;
    Spells::SpellsList = {BossPlayer::kSword, 0, 0, 0, 0};
    Spells::Pointer = 0;
    ASSERT_TRUE(tw.LoadScene(s.way));
    BossPlayer p(tw, kill);
    tw.Step(5);
    ASSERT_LT(Character1::HP, 100);
    // The shrine fills the hero up to the fight's scale.
    ASSERT_TRUE(Walk(tw, p, s.shrine));
    moveScript::activate = true;
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(WalkInto(tw, p, {7.5f, 0}, s.arena));
    // Into the arena: the meeting, then the step that shows the boss.
    ASSERT_TRUE(Walk(tw, p, s.start));
    BaseBossClass* boss = nullptr;
    ASSERT_TRUE(tw.StepUntil([&] { return (boss = p.Boss()) != nullptr; }, 30));
    int frames = 0;
    while (!boss->Defeated && Character1::HP > 0 && frames++ < 60 * 600)
        p.Frame();
    ASSERT_TRUE(boss->Defeated) << "lifes " << boss->Lifes << ", HP " << Character1::HP;
    EXPECT_GT(Character1::HP, 0);
    frames = 0;
    bool done = false;
    while (!done && Character1::HP > 0 && frames++ < 60 * 60) {
        p.Frame();
        done = EventSavingSystem::UsedEvents[s.deathId] || EventSavingSystem::UsedEvents[s.spareId];
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(EventSavingSystem::UsedEvents[s.deathId], kill);
    EXPECT_EQ(EventSavingSystem::UsedEvents[s.spareId], !kill);
    tw.Step(60 * 4);
    EXPECT_FALSE(tw.Find("ArenaEast"));  // the way on is open
    // On to the next room, which shows what became of the boss: along the south side, round
    // the boss and her props.
    Walk(tw, p, {tw.World().FindWithTag("Player")->Position().x, -2.8f}, 300);
    Walk(tw, p, {5.8f, -2.8f}, 600);
    ASSERT_TRUE(WalkInto(tw, p, {7.5f, 0}, s.next))
        << "stuck at " << tw.World().FindWithTag("Player")->Position().x << ", "
        << tw.World().FindWithTag("Player")->Position().y;
    EXPECT_EQ(tw.Find(s.killedShows) != nullptr, kill);
    EXPECT_EQ(tw.Find(s.sparedShows) != nullptr, !kill);
    EXPECT_EQ(Character1::AlertCount(), 0);
}

// `memoryEvent`: an event the framework's own death sets in memory during the rush (-1: none);
// nothing of a rush reaches the save file.
void RushFight(const char* boss, int scene, int memoryEvent = -1) {
    testing_support::TestWorld tw;
    Spells::SpellsList = {0, 0, 0, 0, 0};
    ASSERT_TRUE(tw.LoadScene(scene));
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100);
    BossPlayer p(tw, true);
    auto* rush = tw.World().FindObjectsOfType<BossMode>().front();
    int frames = 0;
    while (!rush->win && Character1::HP > 0 && frames++ < 60 * 600)
        p.Frame();
    ASSERT_TRUE(rush->win) << "lifes " << p.Boss()->Lifes << ", HP " << Character1::HP;
    ASSERT_TRUE(tw.StepUntil([&] { return rush->Score->ActiveSelf(); }, 120));
    EXPECT_GT(BossMode::BossTime, 0);
    const std::string& g = BossMode::BossCategory;
    EXPECT_TRUE(g == "S" || g == "A" || g == "B" || g == "C") << g;
    tw.Step(120);
    for (int e = 0; e < EventSavingSystem::kEvents; ++e)
        if (e != memoryEvent) {
            EXPECT_FALSE(EventSavingSystem::UsedEvents[e]) << e;
        }
    EXPECT_FALSE(std::filesystem::exists(tw.DataDir() + "/VesperData.dat"));
    std::printf("%s rush: %d s, damage %g, attacks %g, grade %s\n", boss, BossMode::BossTime,
                BossMode::BossDmg, rush->BossAttacks, g.c_str());
}

}  // namespace

TEST(VortexEndToEnd, StoryKill) {
    StoryFight(kVortex, true);
}

TEST(VortexEndToEnd, StorySpare) {
    StoryFight(kVortex, false);
}

TEST(VortexEndToEnd, RushFromTheStartZoneToTheGrade) {
    RushFight("Vortex", 102);
}

TEST(SilviaEndToEnd, StoryKill) {
    StoryFight(kSilvia, true);
}

TEST(SilviaEndToEnd, StorySpare) {
    StoryFight(kSilvia, false);
}

TEST(SilviaEndToEnd, RushFromTheStartZoneToTheGrade) {
    RushFight("Silvia", 103);
}

TEST(NokturneEndToEnd, StoryKill) {
    StoryFight(kNokturne, true);
}

TEST(NokturneEndToEnd, StorySpare) {
    StoryFight(kNokturne, false);
}

TEST(NokturneEndToEnd, RushFromTheStartZoneToTheGrade) {
    RushFight("Nokturne", 106, 46);
}
