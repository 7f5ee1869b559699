// Part three played on the real frame loop and level data, each leg with a save and a reload
// from the pause menu: the castle yard's shrine and loadout, the Duke's door barred by two seals,
// the Procurator's court and Nokturne's mausoleum and back; then through the opened door and the
// Duke's hall to the later point; and from the later point, finding the spells again, through
// the Duke's vault to the credits and back to the title.
#include <gtest/gtest.h>

#include <string>

#include "boss_pilot.h"
#include "boss_player.h"
#include "bosses/duke/duke.h"
#include "bosses/procurator.h"
#include "duke_player.h"
#include "hero/character1.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "menus/quick_menu.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "world/hazards.h"
#include "world_test_support.h"

using boss_test::BossPlayer;
using engine::GameObject;
using engine::Vec2;

namespace {

class Part3 {
  public:
    explicit Part3(testing_support::TestWorld& tw) : tw(tw), player(tw, true) {}

    testing_support::TestWorld& tw;
    BossPlayer player;

    bool In(int scene) {
        return tw.World().ActiveScene() == scene && !tw.World().SceneLoadPending();
    }
    Vec2 HeroAt() { return tw.World().FindWithTag("Player")->Position().XY(); }
    std::string Where() {
        Vec2 at = HeroAt();
        return "scene " + std::to_string(tw.World().ActiveScene()) + " at " + std::to_string(at.x) +
               ", " + std::to_string(at.y);
    }

    // Walks toward `to` until `arrived`, stepping aside when something blocks the way; false
    // when the budget runs out first.
    bool Go(Vec2 to, const std::function<bool()>& arrived, int maxFrames) {
        return player.WalkAround(to, arrived, maxFrames);
    }
    bool Walk(Vec2 to, int maxFrames = 2400) {
        bool there = Go(
            to, [&] { return (HeroAt() - to).Length() < 0.25f; }, maxFrames);
        player.WalkTo(HeroAt());  // lets the stick go
        return there;
    }
    bool WalkInto(Vec2 to, int scene, int maxFrames = 1800) {
        if (!Go(
                to, [&] { return In(scene); }, maxFrames))
            return false;
        tw.Step(5);
        return true;
    }
    GameObject* NearestHerb() {
        GameObject* best = nullptr;
        float bestD = 1e9f;
        for (HpOnStep* heal : tw.World().FindObjectsOfType<HpOnStep>()) {
            GameObject* h = &heal->Object();
            if (float d = (h->Position().XY() - HeroAt()).Length(); d < bestD) bestD = d, best = h;
        }
        return best;
    }
    bool HeartOut() {
        BaseBossClass* boss = player.Boss();
        MonsterLife* heart = boss ? boss->MonsterLife.TryGet() : nullptr;
        return heart && heart->Object().ActiveInHierarchy();
    }
    // Stands on `at` and presses use.
    bool UseAt(Vec2 at) {
        if (!Walk(at)) return false;
        moveScript::activate = true;
        tw.Step(2);
        return true;
    }
    // Fights the boss of the room until `done`, throwing swords and a pilot's shot at every
    // shown heart.
    bool Fight(const std::function<bool()>& done, int maxFrames, bool shots = true,
               bool herbsFirst = false) {
        boss_test::Pilot pilot{tw};
        long long lastShot = -100;
        for (int f = 0; f < maxFrames && Character1::HP > 0; ++f) {
            if (done()) return true;
            if (BaseBossClass* boss = player.Boss()) {
                MonsterLife* heart = boss->MonsterLife.TryGet();
                const long long now = tw.World().Time().frameCount;
                if (shots && heart && boss->Alive && now - lastShot > 40 &&
                    pilot.Fire(heart->Object()))
                    lastShot = now;
            }
            // The hall's herbs grow away from the Duke: when hurt while his heart is hidden, the
            // nearest one first.
            GameObject* herb = herbsFirst && Character1::HP < 70 ? NearestHerb() : nullptr;
            if (herb && !HeartOut()) {
                player.WalkTo(herb->Position().XY(), 0.f);
                tw.Step();
            } else {
                player.Frame();
            }
        }
        return done();
    }
};

}  // namespace

TEST(Part3EndToEnd, FromTheCastleYardThroughBothFightsToTheOpenDoor) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(3);
    EventSavingSystem::UsedEvents[45] = true;  // Weiss was spared in part 2
    EventSavingSystem::ThisLvl = 62;
    ASSERT_TRUE(tw.LoadScene(62));
    tw.Step(5);
    Part3 p(tw);

    // The yard: the loadout, the snow Weiss left, the shrine before any threat.
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_NE(tw.Find("SnowOnTheGate"), nullptr);
    EXPECT_EQ(tw.Find("StormBanner"), nullptr);
    EXPECT_EQ(Character1::HP, 5);
    ASSERT_TRUE(p.UseAt(tw.Require("HeartShrine").Position().XY() + Vec2{0, 0.9f}));
    EXPECT_EQ(Character1::HP, 100);
    // Both seals bar the Duke's door.
    EXPECT_FALSE(p.WalkInto({-7.5f, 0.5f}, 76, 300)) << p.Where();

    // The court: up the stair, the Procurator to his verdict, his leaving, and back down.
    ASSERT_TRUE(p.WalkInto({-2, 5}, 63)) << p.Where();
    ASSERT_TRUE(p.WalkInto({5.2f, 4}, 64)) << p.Where();
    ASSERT_TRUE(p.Walk({0, -1.2f}, 60 * 90)) << "past his greeting";
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().FindObjectOfType<Procurator>(); }, 60));
    ASSERT_TRUE(p.Fight([&] { return tw.Find("Verdict") != nullptr; }, 60 * 600))
        << "HP " << Character1::HP;
    ASSERT_TRUE(tw.StepUntil(
        [&] {
            return EventSavingSystem::UsedEvents[21] && !tw.Find("ArenaGate") &&
                   !tw.World().FindObjectOfType<Procurator>();
        },
        60 * 120));
    tw.Step(30);
    ASSERT_TRUE(p.WalkInto({0, -5.5f}, 63)) << p.Where();
    ASSERT_TRUE(p.WalkInto({0, -5}, 62)) << p.Where();
    EXPECT_EQ(tw.Find("ProcuratorSeal"), nullptr);
    EXPECT_NE(tw.Find("NokturneSeal"), nullptr);
    EXPECT_FALSE(p.WalkInto({-7.5f, 0.5f}, 76, 300)) << "one seal still bars the door";

    // A save in the yard, a walk on, and a reload from the pause menu.
    const Vec2 stone = tw.Require("SavePoint").Position().XY();
    ASSERT_TRUE(p.UseAt(stone));
    VesperRoraSaving saved = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
    EXPECT_EQ(saved._ThisLvl, 62);
    EXPECT_TRUE(saved._UsedEvents[21]);
    ASSERT_TRUE(p.WalkInto({7.5f, 0}, 70)) << p.Where();
    tw.Require("HeroHud").RequireComponent<QuickMenu>().Load();
    ASSERT_TRUE(tw.StepUntil([&] { return p.In(62); }, 120));
    tw.Step(5);
    EXPECT_LT((p.HeroAt() - stone).Length(), 1.f) << p.Where();
    EXPECT_EQ(tw.Find("ProcuratorSeal"), nullptr);

    // The mausoleum: the moon stair's shrine, Nokturne to her end, and back to the yard.
    ASSERT_TRUE(p.WalkInto({7.5f, 0}, 70)) << p.Where();
    ASSERT_TRUE(p.UseAt({0, 1.6f}));
    ASSERT_TRUE(p.WalkInto({7.5f, 0}, 71)) << p.Where();
    ASSERT_TRUE(p.Walk({-3.0f, 0}));
    ASSERT_TRUE(p.Fight([&] { return EventSavingSystem::UsedEvents[46]; }, 60 * 600, false))
        << "HP " << Character1::HP;
    tw.Step(60 * 4);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[22]);
    // Each way back puts the hero just inside the door he comes back through.
    ASSERT_TRUE(p.WalkInto({-7.5f, 0}, 70)) << p.Where();
    EXPECT_LT((p.HeroAt() - tw.Require("ExitTo71").Position().XY()).Length(), 2.f) << p.Where();
    ASSERT_TRUE(p.WalkInto({-7.5f, 0}, 62)) << p.Where();
    EXPECT_LT((p.HeroAt() - tw.Require("ExitTo70").Position().XY()).Length(), 2.f) << p.Where();
    EXPECT_EQ(tw.Find("NokturneSeal"), nullptr);

    // The door is open.
    ASSERT_TRUE(p.WalkInto({-7.5f, 0.5f}, 76)) << p.Where();
}

// The rest of the way to the later point, from the yard as the two fights above leave it: a
// save in the yard, a reload from the stair, then the Duke's hall and the fight that takes the
// spells.
TEST(Part3EndToEnd, FromTheOpenDoorThroughTheDukesHallToTheLaterPoint) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(3);
    for (int e : {21, 22, 46})
        EventSavingSystem::UsedEvents[static_cast<std::size_t>(e)] = true;
    EventSavingSystem::ThisLvl = 62;
    ASSERT_TRUE(tw.LoadScene(62));
    tw.Step(5);
    Part3 p(tw);
    EXPECT_EQ(tw.Find("ProcuratorSeal"), nullptr);
    EXPECT_EQ(tw.Find("NokturneSeal"), nullptr);
    ASSERT_TRUE(p.UseAt(tw.Require("HeartShrine").Position().XY() + Vec2{0, 0.9f}));
    const Vec2 stone = tw.Require("SavePoint").Position().XY();
    ASSERT_TRUE(p.UseAt(stone));
    ASSERT_TRUE(p.WalkInto({-7.5f, 0.5f}, 76)) << p.Where();
    tw.Require("HeroHud").RequireComponent<QuickMenu>().Load();
    ASSERT_TRUE(tw.StepUntil([&] { return p.In(62); }, 120));
    tw.Step(5);
    EXPECT_LT((p.HeroAt() - stone).Length(), 1.f) << p.Where();
    EXPECT_EQ(Character1::HP, 100);

    ASSERT_TRUE(p.WalkInto({-7.5f, 0.5f}, 76)) << p.Where();
    ASSERT_TRUE(p.UseAt(tw.Require("HeartShrine").Position().XY() + Vec2{0, 0.9f}));
    ASSERT_TRUE(p.Walk({0, 0.8f}));
    ASSERT_TRUE(p.WalkInto({0, 3.5f}, 77)) << p.Where();
    ASSERT_TRUE(p.Walk({0, -1.2f}, 60 * 90)) << "past his greeting";
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().FindObjectOfType<Duke>(); }, 60));
    ASSERT_TRUE(p.Fight([&] { return p.In(82); }, 60 * 900, false, true))
        << "HP " << Character1::HP << " hits " << tw.World().FindObjectOfType<Duke>()->PhaseCount;
    EXPECT_EQ(EventSavingSystem::ThisLvl, 82);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 0, 0, 0, 6})) << "three spells taken";
}

TEST(Part3EndToEnd, FromTheLaterPointToTheCreditsAndTheTitle) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(3);  // as the title's fourth entry starts it: no spells
    EventSavingSystem::ThisLvl = 82;
    ASSERT_TRUE(tw.LoadScene(82));
    tw.Step(5);
    Part3 p(tw);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>(Spells::kSlots, 0)));

    // The gallery: its shrine, the first two spells found again, a save.
    ASSERT_TRUE(p.UseAt(tw.Require("HeartShrine").Position().XY() + Vec2{0, 0.9f}));
    EXPECT_EQ(Character1::HP, 100);
    for (const char* spell : {"SpellAgain1", "SpellAgain2"})
        ASSERT_TRUE(p.UseAt(tw.Require(spell).Position().XY())) << spell;
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 0}));
    const Vec2 stone = tw.Require("SavePoint").Position().XY();
    ASSERT_TRUE(p.UseAt(stone));
    EXPECT_EQ(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._Spells,
              (std::vector<int>{1, 2, 0, 0, 0}));

    // The vault stair gives the other three; a reload from the pause menu goes back to the
    // gallery's stone with the two that were saved, and the stair gives the three again.
    ASSERT_TRUE(p.WalkInto({7.5f, -1}, 83)) << p.Where();
    for (const char* spell : {"SpellAgain3", "SpellAgain4", "SpellAgain5"})
        ASSERT_TRUE(p.UseAt(tw.Require(spell).Position().XY())) << spell;
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 3, 4, 5}));
    tw.Require("HeroHud").RequireComponent<QuickMenu>().Load();
    ASSERT_TRUE(tw.StepUntil([&] { return p.In(82); }, 120));
    tw.Step(5);
    EXPECT_LT((p.HeroAt() - stone).Length(), 1.f) << p.Where();
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 0}));
    ASSERT_TRUE(p.WalkInto({7.5f, -1}, 83)) << p.Where();
    for (const char* spell : {"SpellAgain3", "SpellAgain4", "SpellAgain5"})
        ASSERT_TRUE(p.UseAt(tw.Require(spell).Position().XY())) << spell;
    ASSERT_TRUE(p.UseAt(tw.Require("HeartShrine").Position().XY() + Vec2{0, 0.9f}));

    // The vault: the Duke's normal fight to his end, out past the record to the credits.
    ASSERT_TRUE(p.Walk({0, 0.8f}));
    ASSERT_TRUE(p.WalkInto({0, 3.5f}, 84)) << p.Where();
    BossPlayer::SelectSword();
    duke_test::DukePlayer duke(tw);
    duke.aimFirst = true;
    duke.strike = false;
    duke.rest = {0, -1.2f};
    ASSERT_TRUE(duke.PlayUntil([&] { return duke.TheDuke()->Object().ActiveInHierarchy(); }, 300));
    duke.rest = {0, -2.8f};
    duke.strike = true;
    ASSERT_TRUE(duke.PlayUntil([&] { return EventSavingSystem::UsedEvents[48]; }, 60 * 400))
        << "HP " << Character1::HP;
    duke.strike = false;
    duke.leaving = true;
    duke.rest = {5.5f, 0};
    duke.PlayUntil([&] { return p.HeroAt().x > 5.2f; }, 60 * 10);
    // Past the record the ledger's cutscene plays; it leaves the hero in the middle of the vault.
    ASSERT_TRUE(p.Walk({7.3f, 0}));
    ASSERT_TRUE(tw.StepUntil([&] { return EventSavingSystem::UsedEvents[23]; }, 60 * 30));
    ASSERT_TRUE(p.Walk({6.0f, 0}));
    EXPECT_EQ(tw.Find("LedgerLight"), nullptr) << "the cutscene's end takes its props";
    ASSERT_TRUE(p.WalkInto({8.5f, 0}, 119)) << p.Where();
    EXPECT_TRUE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[48]);
    // The roll runs out by itself and the title comes back.
    ASSERT_TRUE(tw.StepUntil([&] { return p.In(0); }, world_test::FramesFor(60)));
}
