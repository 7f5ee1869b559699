// The Procurator: his opening combo frame by frame with its two saves, the empty calls and heart
// windows at 100 lives, the pools by band, the rests and their remarks, the hit reaction and the
// end at 50 lives in the story and in a rush, the level data's spare, and his gun and sword-wall
// props.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "hero/character1.h"
#include "platform/random.h"
#include "procurator_scene.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "world_test_support.h"

namespace {

using procurator_test::ProcuratorArena;
using testing_support::Made;
using world_test::FramesFor;

int Count(const std::string& name, std::size_t from = 0) {
    int n = 0;
    for (std::size_t i = from; i < Made::log.size(); ++i)
        n += Made::log[i].name == name;
    return n;
}

}  // namespace

TEST(Procurator, TheOpeningComboRunsThroughAndSavesTwice) {
    ProcuratorArena w;
    Procurator& boss = w.Boss();
    boss.Active = true;
    w.tw.Step();  // the first ready frame: the arena closes, the opening starts
    EXPECT_TRUE(EventSavingSystem::UsedEvents[33]);
    ASSERT_TRUE(std::filesystem::exists(VesperRoraSaving::Path())) << "the first save";
    EXPECT_TRUE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[33]);
    std::filesystem::remove(VesperRoraSaving::Path());
    EXPECT_EQ(boss.AttackCounter, -10);
    // Never ready from here until the opening's tornado combo has ended: the nested combos hand
    // over inside one frame each.
    int frames = 0;
    while (!boss.Active && frames < 60 * 120) {
        w.tw.Step();
        ++frames;
        EXPECT_FALSE(w.Heart().ActiveSelf()) << "frame " << frames;
    }
    ASSERT_TRUE(boss.Active);
    EXPECT_EQ(boss.AttackCounter, 4);
    EXPECT_TRUE(w.Shown("R0")) << "the remark after the opening";
    EXPECT_TRUE(boss.IsAFirstAttack);
    // Seven and six swords where the boss ended farther than 1 from the hero, claws after
    // dashes 0 and 2, twelve guns of four cycles, five shuriken.
    EXPECT_LE(Count("PB0"), 13);
    EXPECT_EQ(Count("PB1"), 2);
    EXPECT_EQ(Count("PB4") + Count("PB5"), 12);
    EXPECT_EQ(Count("PB5"), 6) << "even cycles from the right";
    EXPECT_EQ(Count("PB3"), 5);
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path()));
    // The next frame: the framework stops the opening and re-enters: the second save, no start.
    w.tw.Step();
    EXPECT_FALSE(boss.IsAFirstAttack);
    EXPECT_TRUE(boss.Active) << "nothing started";
    EXPECT_TRUE(std::filesystem::exists(VesperRoraSaving::Path())) << "the second save";
    // The frame after: the first rest with its heart window.
    w.tw.Step();
    EXPECT_FALSE(boss.Active);
    EXPECT_TRUE(w.Heart().ActiveSelf());
    EXPECT_EQ(boss.AttackCounter, 0);
}

TEST(Procurator, ARushOpeningSavesNothingAndEveryEmptyCallCounts) {
    ProcuratorArena w(true, 100);
    Procurator& boss = w.Boss();
    boss.IsAFirstAttack = false;  // straight to the empty calls of 100 lives
    auto& rush = w.tw.Require("BossMode").RequireComponent<BossMode>();
    w.hero->SetPosition(engine::Vec2{4, -3});  // onto the start zone
    w.tw.Step(2);
    ASSERT_TRUE(w.tw.StepUntil([&] { return boss.Tilelocked(); }, 200));
    // From the end of a heart window on.
    ASSERT_TRUE(w.tw.StepUntil([&] { return !boss.Active; }, 10));
    ASSERT_TRUE(w.tw.StepUntil([&] { return boss.Active; }, FramesFor(5) + 1));
    // Four empty calls, then a 5 s heart window, again and again.
    const float before = rush.BossAttacks;
    int empties = 0;
    while (boss.Active && empties < 10) {
        w.tw.Step();
        ++empties;
    }
    EXPECT_EQ(empties, 5) << "four empty calls and the rest";
    EXPECT_TRUE(w.Heart().ActiveSelf());
    EXPECT_EQ(rush.BossAttacks - before, 5.f);
    w.tw.Step(FramesFor(5));
    EXPECT_FALSE(w.Heart().ActiveSelf());
    EXPECT_TRUE(boss.Active);
    const float again = rush.BossAttacks;
    w.tw.Step(5);
    EXPECT_EQ(rush.BossAttacks - again, 5.f);
    EXPECT_TRUE(w.Heart().ActiveSelf()) << "the fifth call rests";
    EXPECT_FALSE(EventSavingSystem::UsedEvents[33]);
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path()));
}

TEST(Procurator, EachBandDrawsFromItsOwnPool) {
    // What a combo does in its first 0.65 s: its "Attack" value and the templates it makes.
    auto name = [](int attack, const std::string& made) -> std::string {
        if (attack == 1) return "Shift";
        if (attack == 4) return "Wall";
        if (attack == 3) return "Royal";
        if (made.find("PB2") != std::string::npos) return "BigClaws";
        if (made.find("PB3") != std::string::npos) return "Tornado";
        if (made.find("PB1") != std::string::npos) return "Claws";
        if (made.find("PB4") != std::string::npos || made.find("PB5") != std::string::npos)
            return "Gun";
        if (attack == -1) return "Swords";
        return "Sword";
    };
    struct Case {
        int lifes;
        std::set<std::string> pool;
    };
    const std::vector<Case> cases = {
        {95, {"Tornado", "Claws", "Wall", "Sword", "Swords"}},
        {90, {"Tornado", "Claws", "Wall", "Sword", "Swords"}},
        {85, {"Shift", "Tornado", "Claws", "Wall", "Sword", "Gun", "Swords"}},
        {70, {"Shift", "Tornado", "Claws", "BigClaws", "Wall", "Sword", "Gun", "Swords"}},
        {55, {"Shift", "Tornado", "Claws", "BigClaws", "Wall", "Sword", "Gun", "Royal", "Swords"}},
    };
    for (const Case& c : cases) {
        ProcuratorArena w(false, c.lifes, R"(, "IsAFirstAttack": false)");
        engine::Random::Seed(33);
        Procurator& boss = w.Boss();
        std::set<std::string> seen;
        for (int draw = 0; draw < 120; ++draw) {
            boss.AttackCounter = 0;
            w.Anim().SetInteger("Attack", -1);
            // Far from the hero, so the sword combo's sword is made.
            w.Named("Boss")->SetPosition(engine::Vec2{0, 4});
            std::size_t from = Made::log.size();
            boss.BossAttack();
            EXPECT_FALSE(boss.Active);
            w.tw.Step(FramesFor(0.65));
            std::string made;
            for (std::size_t i = from; i < Made::log.size(); ++i)
                made += Made::log[i].name + " ";
            seen.insert(name(w.Anim().GetInteger("Attack"), made));
            boss.StopAllCoroutines();
        }
        EXPECT_EQ(seen, c.pool) << c.lifes;
    }
    // Outside the bands nothing starts and the boss stays ready.
    for (int lifes : {100, 49}) {
        ProcuratorArena w(false, lifes, R"(, "IsAFirstAttack": false)");
        Procurator& boss = w.Boss();
        boss.Active = true;
        boss.BossAttack();
        EXPECT_TRUE(boss.Active) << lifes;
        EXPECT_EQ(boss.AttackCounter, 1) << lifes;
    }
}

TEST(Procurator, ARestShowsTheRemarkOfItsBand) {
    const std::map<int, int> remark = {{95, -1}, {94, 1}, {91, 1},  {90, -1}, {89, 2},
                                       {84, 3},  {76, 4}, {74, 5},  {66, 6},  {61, 7},
                                       {59, 8},  {51, 9}, {55, -1}, {50, -1}};
    for (auto [lifes, phrase] : remark) {
        ProcuratorArena w(false, lifes, R"(, "IsAFirstAttack": false, "AttackCounter": 4)");
        Procurator& boss = w.Boss();
        boss.BossAttack();
        EXPECT_TRUE(w.Heart().ActiveSelf()) << lifes;
        EXPECT_EQ(boss.AttackCounter, 0);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(w.Shown("R" + std::to_string(i)), i == phrase) << lifes << " R" << i;
    }
}

TEST(Procurator, TheHitReactionDropsAHealOrEndsTheFightAtFifty) {
    struct Case {
        const char* what;
        bool rush;
        int lifes;
        int hits;  // within the 3 s
        bool ends;
    };
    for (Case c : {Case{"a hit at 60", false, 60, 1, false},
                   {"two hits within 3 s", false, 60, 2, false},
                   {"the hit to 50 in the story", false, 51, 1, true},
                   {"the hit to 50 in a rush", true, 51, 1, true}}) {
        ProcuratorArena w(c.rush, c.lifes, R"(, "IsAFirstAttack": false)");
        Procurator& boss = w.Boss();
        for (int h = 0; h < c.hits; ++h) {
            w.Hit();
            w.tw.Step();
            EXPECT_TRUE(w.Heart().ActiveSelf()) << c.what << ": the reaction keeps it shown";
            if (h + 1 < c.hits) w.tw.Step(FramesFor(1));
        }
        EXPECT_EQ(boss.Lifes, c.lifes - c.hits) << c.what;
        w.tw.Step(FramesFor(3) - 1);
        EXPECT_EQ(Count("PHeal"), 0) << c.what;
        w.tw.Step();
        EXPECT_EQ(Count("PHeal"), c.ends ? 0 : 1) << c.what;
        EXPECT_EQ(boss.Active, !c.ends) << c.what;
        if (c.rush)
            EXPECT_TRUE(w.tw.Require("BossMode").RequireComponent<BossMode>().win) << c.what;
        else
            EXPECT_EQ(w.Shown("Verdict"), c.ends) << c.what;
        if (c.ends) {
            // No arena opening, no achievement, no event: the fight only stops.
            EXPECT_FALSE(w.tw.LogHas("achiv procurator")) << c.what;
            w.tw.Step(FramesFor(10));
            EXPECT_FALSE(boss.Active) << c.what;
        }
    }
}

TEST(Procurator, TheLevelDatasSpareOpensTheWallAndHidesHimOnce) {
    ProcuratorArena w(false, 50, R"(, "IsAFirstAttack": false)");
    Procurator& boss = w.Boss();
    w.Named("ArenaWalls")->SetActive(true);
    w.tw.Registry().Require("Procurator").Call(boss, "Spare");
    EXPECT_FALSE(w.Named("ArenaWalls")->ActiveSelf());
    EXPECT_TRUE(boss.Defeated);
    w.tw.Step(FramesFor(3) - 1);
    EXPECT_TRUE(w.Named("Boss")->ActiveSelf());
    w.tw.Step(2);
    EXPECT_TRUE(w.Shown("Verdict"));
    EXPECT_FALSE(w.Named("Boss")->ActiveSelf());
    EXPECT_FALSE(w.tw.LogHas("achiv procurator"));
    for (int e = 0; e < EventSavingSystem::kEvents; ++e)
        EXPECT_FALSE(EventSavingSystem::UsedEvents[static_cast<std::size_t>(e)]) << e;
    // In a rush the spare is the win.
    ProcuratorArena r(true, 70, R"(, "IsAFirstAttack": false)");
    r.tw.Registry().Require("Procurator").Call(r.Boss(), "Spare");
    EXPECT_TRUE(r.tw.Require("BossMode").RequireComponent<BossMode>().win);
}

TEST(ProcuratorProps, GunsShootFromTheirSideAndWallsHurtStandingOrMoving) {
    hero_test::HeroWorld w("", "[0, 0]");
    Made::Register(w.tw.Registry());
    testing_support::MakeTemplate(w.tw.World(), "Pellet");
    engine::Animations::Get().AddController("gun_prop", engine::Json::parse(R"({
        "parameters": {"Stop": {"type": "bool"}}, "states": {"S": {}}})"));
    Character1::HP = 100;
    Character1::Alert();
    w.tw.LoadJson(R"({"objects": [
        {"name": "GunRoot", "position": [5, 5], "children": [
            {"name": "Gun", "components": [{"type": "Animator", "controller": "gun_prop"},
                {"type": "Tommygun", "Bullets": "template:Pellet", "Inverse": true}]}]},
        {"name": "Still", "position": [0, 0], "components": [
            {"type": "Rigidbody2D", "bodyType": "kinematic"},
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "WallOfSwords", "x": 1, "y": 0, "CanMove": false, "Dmg": 9}]},
        {"name": "Moving", "position": [-20, 0], "components": [
            {"type": "Rigidbody2D", "bodyType": "kinematic"},
            {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
            {"type": "WallOfSwords", "x": 0, "y": 2, "CanMove": true}]}]})");
    w.tw.Step(2);
    engine::GameObject& gun = w.tw.Require("Gun");
    EXPECT_FLOAT_EQ(gun.LocalScale().y, -1.f);
    EXPECT_EQ(Character1::HP, 91) << "the still wall hurts on entry";
    EXPECT_NEAR(w.tw.Require("Moving").RequireComponent<engine::Rigidbody2D>().Velocity().y, 3,
                1e-4);
    EXPECT_EQ(w.tw.Require("Still").RequireComponent<engine::Rigidbody2D>().Velocity().Length(),
              0.f);
    // The animation lets it shoot: one shot every 0.15 s, 0.8 left of it.
    auto& tommy = gun.RequireComponent<Tommygun>();
    tommy.CanShoot = true;
    w.tw.Step(FramesFor(0.3) + 1);
    auto pellets = Made::Of("Pellet");
    ASSERT_GE(pellets.size(), 2u);
    EXPECT_FLOAT_EQ(pellets[0].at.x, 4.2f);
    EXPECT_EQ(pellets[1].frame - pellets[0].frame, FramesFor(0.15) + 1);
    EXPECT_TRUE(gun.RequireComponent<engine::Animator>().GetBool("Stop") == false);
    w.tw.Step(FramesFor(2));
    EXPECT_TRUE(gun.RequireComponent<engine::Animator>().GetBool("Stop"));
    tommy.DestroyIt = true;
    w.tw.Step();
    EXPECT_EQ(w.tw.Find("GunRoot"), nullptr) << "it takes its parent with it";
    // The walls go after 15 s.
    w.tw.Step(FramesFor(15));
    EXPECT_EQ(w.tw.Find("Still"), nullptr);
}
