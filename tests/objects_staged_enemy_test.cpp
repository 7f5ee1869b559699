// The staged bullet-pattern enemy: waking, its shot patterns, the touches in its open stages, the
// win, and a second fight in the same run.
#include <gtest/gtest.h>

#include <string>

#include "hero/character1.h"
#include "objects_scene.h"
#include "platform/random.h"
#include "state/event_saving_system.h"
#include "state/scene_switch.h"
#include "world/staged_enemy.h"
#include "world_test_support.h"

namespace {

using objects_test::ObjectWorld;
using world_test::FramesFor;

std::string Arena(const std::string& settings = "") {
    std::string shots;
    for (int i = 0; i < 4; ++i)
        shots += R"(,
    {"name": "Shot)" +
                 std::to_string(i) + R"(", "tag": "bullets", "position": [50, 50]})";
    return R"(
    {"name": "Door1", "active": false},
    {"name": "Door2"},
    {"name": "LifeBar"},
    {"name": "Warden", "position": [0, 3], "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "staged_enemy"}]},
    {"name": "Fight", "position": [0, 3], "components": [
      {"type": "Attack", "bullets": ["template:Shot0", "template:Shot1", "template:Shot2",
                                   "template:Shot3"], "enemy": "Warden",
       "Door1": "Door1", "Door2": "Door2", "LifeObject": "LifeBar")" +
           settings + "}]}";
}

// The hero's room with the arena in it at `heroAt`.
struct ArenaWorld : ObjectWorld {
    explicit ArenaWorld(const std::string& settings = "", const std::string& heroAt = "[0, -1]")
        : ObjectWorld("", heroAt) {
        for (int i = 0; i < 4; ++i) {
            std::string name = "Shot" + std::to_string(i);
            auto root = tw.World().CreateTemplateObject(name, nullptr);
            root->SetTag("bullets");
            tw.World().AddTemplate(name, root);
        }
        tw.LoadJson(R"({"objects": [)" + Arena(settings).substr(1) + "]}");
        tw.Step();
    }
};

int Shots(ObjectWorld& w, int element) {
    return static_cast<int>(w.tw.World().FindAll("Shot" + std::to_string(element)).size());
}
int AllShots(ObjectWorld& w) {
    return static_cast<int>(w.tw.World().FindAllWithTag("bullets").size());
}

Attack& Fight(ObjectWorld& w) {
    return w.tw.Require("Fight").RequireComponent<Attack>();
}

TEST(StagedEnemy, WakesInsideThreeAndRunsTheCirclePattern) {
    ArenaWorld w;
    w.tw.Step(5);
    EXPECT_EQ(Fight(w).Stage, 0);
    EXPECT_EQ(AllShots(w), 0);
    w.MoveHero({0, 0.5f}, 1);
    EXPECT_EQ(Fight(w).Stage, 1);
    EXPECT_EQ(Character1::AlertCount(), 1);
    EXPECT_TRUE(w.Shown("Door1"));
    EXPECT_FLOAT_EQ(Fight(w).Speed, 2);
    EXPECT_EQ(Attack::Cycle(), 1);
    // Four templates: 80 circle shots, 0.1 s apart, from elements 1 and 3 only.
    w.tw.Step(FramesFor(7.9));
    EXPECT_EQ(Shots(w, 1) + Shots(w, 3), 80);
    EXPECT_EQ(Shots(w, 0) + Shots(w, 2), 0);
    w.tw.Step(FramesFor(0.2));
    EXPECT_EQ(Shots(w, 2), 1);  // the directed pattern has begun
    auto shots = w.tw.World().FindAll("Shot2");
    EXPECT_FLOAT_EQ(shots[0]->Position().y, 2.5f);
}

TEST(StagedEnemy, TouchTable) {
    struct Case {
        int stage;
        int hp;
        bool near;
        int hpAfter, stageAfter;
    };
    const Case cases[] =
        {
            {2, 100, true, 80, 1}, {2, 60, true, 40, 3}, {2, 100, false, 100, 2},
            {4, 40, true, 20, 3},  {4, 20, true, 0, 5},  {4, 40, false, 40, 4},
            {4, 10, true, -10, 5},  // points that are not a multiple of 20
        };
    for (const Case& c : cases) {
        ArenaWorld w(R"(, "EnHp": )" + std::to_string(c.hp), "[0, 1.5]");
        w.tw.Step(2);
        auto& fight = Fight(w);
        // An open second-phase stage is reached from a running line cycle.
        if (c.stage == 4) {
            fight.Stage = 3;
            fight.StopAllCoroutines();
            Attack::ResetStatics();
            Attack::hero = w.hero;
            w.tw.Step();
            ASSERT_EQ(Attack::Cycle(), 2);
        }
        fight.Stage = c.stage;
        w.tw.Step(2);
        int before = AllShots(w);
        if (c.near) w.MoveHero({0, 2.5f}, 1);
        EXPECT_EQ(fight.EnHp, c.hpAfter) << c.stage << " " << c.hp;
        EXPECT_EQ(fight.Stage, c.stageAfter) << c.stage << " " << c.hp;
        if (!c.near) {
            w.tw.Step(FramesFor(3));
            EXPECT_EQ(AllShots(w), before);  // frozen: no shots, no progress
        }
        if (c.stageAfter == 5) {
            w.tw.Step();
            EXPECT_FALSE(w.Shown("Door2"));
            EXPECT_FALSE(w.Shown("LifeBar"));
            EXPECT_TRUE(w.Shown("Door1"));
            // Shots are cleared only while the points are exactly 0.
            EXPECT_EQ(AllShots(w) == 0, c.hpAfter == 0) << c.hp;
        }
    }
}

// Keeps the hero out of touch while the enemy shoots and walks him up when it opens.
bool FightToTheEnd(ObjectWorld& w, std::vector<int>& touches) {
    auto& fight = Fight(w);
    int lastHp = fight.EnHp;
    for (int i = 0; i < FramesFor(1500); ++i) {
        bool open = fight.Stage == 2 || fight.Stage == 4;
        w.hero->SetPosition(open ? engine::Vec2{0, 2.6f} : engine::Vec2{0, 1});
        w.tw.Step();
        if (fight.EnHp != lastHp) {
            touches.push_back(fight.Stage);
            lastHp = fight.EnHp;
        }
        if (i % 60 == 0)
            for (auto* shot : w.tw.World().FindAllWithTag("bullets"))
                w.tw.World().Destroy(*shot);
        if (fight.Stage == 5) {
            w.tw.Step();
            return true;
        }
    }
    return false;
}

TEST(StagedEnemy, ThreeTouchesInTheFirstPhaseTwoInTheSecond) {
    engine::Random::Seed(7);
    ArenaWorld w("", "[0, 1]");
    std::vector<int> touches;
    ASSERT_TRUE(FightToTheEnd(w, touches));
    EXPECT_EQ(touches, (std::vector<int>{1, 1, 3, 3, 5}));
    EXPECT_EQ(Fight(w).EnHp, 0);
    EXPECT_FALSE(w.Shown("Door2"));
}

TEST(StagedEnemy, ASecondFightIsNotHeldByALeftOne) {
    ArenaWorld w("", "[0, 1]");
    w.tw.Step(FramesFor(2));
    ASSERT_EQ(Attack::Cycle(), 1);
    // The hero leaves mid-cycle; the arena is entered again later in the run.
    w.tw.AddScene(8, hero_test::HeroScene(hero_test::AudioSystemJson() + "," + Arena(), "[0, -2]"));
    ASSERT_TRUE(w.tw.LoadScene(8));
    w.hero = w.tw.World().FindWithTag("Player");
    w.tw.Step(2);
    w.MoveHero({0, 1}, 1);
    EXPECT_EQ(Fight(w).Stage, 1);
    w.tw.Step(FramesFor(1));
    EXPECT_GT(AllShots(w), 5);
}

}  // namespace

// The Warden's arena of the wing: won once, the win is kept in the save file, and a later visit
// finds the way open and no Warden. Before the win, coming back through the north door puts the
// hero outside the Warden's reach.
TEST(WardenArena, AWinIsKeptAndTheArenaStaysOpenOnLaterVisits) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(1);
    EventSavingSystem::ThisLvl = 10;
    ASSERT_TRUE(tw.LoadScene(10));
    tw.Step(2);
    engine::GameObject* hero = tw.World().FindWithTag("Player");
    auto& fight = tw.Require("WardenFight").RequireComponent<Attack>();
    const engine::Vec2 warden = tw.Require("Warden").Position().XY();
    for (auto* exit : tw.World().FindObjectsOfType<Level>())
        EXPECT_GE((engine::Vec2{exit->NextX, exit->NextY} - warden).Length(), Attack::kWake)
            << "coming back through " << exit->Object().Name();

    // The fight, its open stages reached at once: a touch in the first moves it on to the line
    // cycle, the next one in the second wins it.
    hero->SetPosition(warden + engine::Vec2{0, -2.5f});
    ASSERT_TRUE(tw.StepUntil([&] { return fight.Stage == 1; }, 10));
    hero->SetPosition(warden + engine::Vec2{0, -0.5f});
    fight.Stage = 2;
    fight.EnHp = 2 * Attack::kTouchCost;
    ASSERT_TRUE(tw.StepUntil([] { return Attack::Cycle() == 2; }, 10));
    fight.Stage = 4;
    ASSERT_TRUE(tw.StepUntil([&] { return fight.Stage == 5; }, 10));
    tw.Step(3);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[4]);
    EXPECT_FALSE(tw.Find("ExitBars"));

    // Out through the north door, and back in later (the scene list's exits from 7 set the
    // scene; the return position is the north door's).
    hero->SetPosition(tw.Require("ExitTo6").Position().XY());
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 6; }, 300));
    EventSavingSystem::UsedEvents[4] = false;
    EventSavingSystem::LoadAll();  // what the title or a reload brings back
    EXPECT_TRUE(EventSavingSystem::UsedEvents[4]) << "the win is in the save file";
    EventSavingSystem::ThisLvl = 10;
    ASSERT_TRUE(tw.LoadScene(10));
    tw.Step(5);
    for (const char* gone : {"Warden", "WardenFight", "ExitBars", "EntryBars"})
        EXPECT_EQ(tw.Find(gone), nullptr) << gone;
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_TRUE(tw.LogHas("ev4 True"));
}
