// Part two on the real frame loop and level data: started from the title's parts page, played
// room by room from the cave gate to the load of the castle gate (part three's entry), with a
// save on the star road and a reload from the pause menu; the fights are played by the boss
// player helper. Beside it, the rooms that show what earlier choices made of the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "boss_player.h"
#include "bosses/weiss.h"
#include "dialogue/comment1.h"
#include "menus/quick_menu.h"
#include "menus_support.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/scene_switch.h"
#include "state/vesper_save_record.h"
#include "world/base_monster_class.h"

using boss_test::BossPlayer;
using engine::GameObject;
using engine::Vec2;

namespace {

class Walker {
  public:
    explicit Walker(testing_support::TestWorld& tw) : tw_(tw), boss_(tw, false) {}

    int Scene() { return tw_.World().ActiveScene(); }
    bool InScene(int scene) { return Scene() == scene && !tw_.World().SceneLoadPending(); }
    GameObject* Hero() { return tw_.World().FindWithTag("Player"); }
    Vec2 HeroAt() { return Hero() ? Hero()->Position().XY() : Vec2{}; }

    // Walks to `to`; false when the budget ran out.
    bool To(Vec2 to, int maxFrames = 900) {
        for (int f = 0; f < maxFrames; ++f) {
            if (!boss_.WalkTo(to, 0.2f)) return true;
            tw_.Step();
        }
        boss_.WalkTo(HeroAt());
        return false;
    }
    // Walks through `points` into the exit that loads `scene`, stepping aside when something
    // blocks the way.
    bool Into(int scene, std::initializer_list<Vec2> points = {}) {
        for (Vec2 p : points)
            if (!To(p)) return false;
        GameObject* exit = ExitTo(scene);
        if (!exit) {
            ADD_FAILURE() << "no exit to " << scene << " in scene " << Scene();
            return false;
        }
        const Vec2 door = exit->Position().XY();
        if (!boss_.WalkAround(
                door, [&] { return InScene(scene); }, 1800, 30))
            return false;
        tw_.Step(5);
        return true;
    }
    // Stands on `at` and uses what is there.
    void Use(Vec2 at) {
        ASSERT_TRUE(To(at));
        moveScript::activate = true;
        tw_.Step(3);
    }
    // Plays the fight of the room: from the step that shows the boss to its ending.
    void Fight(Vec2 start, bool kill, int deathId, int spareId) {
        ASSERT_TRUE(To(start));
        BossPlayer p(tw_, kill);
        BaseBossClass* boss = nullptr;
        ASSERT_TRUE(tw_.StepUntil([&] { return (boss = p.Boss()) != nullptr; }, 30));
        int frames = 0;
        auto over = [&] {
            return EventSavingSystem::UsedEvents[deathId] || EventSavingSystem::UsedEvents[spareId];
        };
        while (!over() && Character1::HP > 0 && frames++ < 60 * 600)
            p.Frame();
        ASSERT_TRUE(over()) << "lifes " << boss->Lifes << ", HP " << Character1::HP;
        tw_.Step(60 * 5);  // the ending's line is read and the talk after it begins
    }
    // Waits until no dialogue runs.
    bool Quiet(int maxFrames = 60 * 90) {
        boss_.WalkTo(HeroAt());
        return tw_.StepUntil([] { return comment1::IsLock; }, maxFrames);
    }

  private:
    GameObject* ExitTo(int scene) {
        for (auto* l : tw_.World().FindObjectsOfType<Level>())
            if (l->NextLvlNum == scene && l->Object().ActiveInHierarchy()) return &l->Object();
        return nullptr;
    }

    testing_support::TestWorld& tw_;
    BossPlayer boss_;  // only its stick steering
};

}  // namespace

TEST(PartTwoEndToEnd, FromTheCaveGateToTheCastleGate) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(menus_test::OpenTitle(tw));
    // Part one ended with the stump king spared: the caves show it.
    EventSavingSystem::UsedEvents[9] = true;
    menus_test::Menu(tw).BossMenu("parts");
    tw.Step(60);
    MainMenu::PointerPart = 1;
    menus_test::Tap(tw, "Menu/PartsPage/Start");
    Walker w(tw);
    ASSERT_TRUE(tw.StepUntil([&] { return w.InScene(27); }, 120));
    tw.Step(5);
    EXPECT_EQ(Character1::HP, 5) << "a new part starts low";
    EXPECT_NE(tw.Find("KingMoss"), nullptr);
    EXPECT_EQ(tw.Find("DarkCrystals"), nullptr);

    // 27: the shrine fills the hero up before the first threat; the way on is east.
    w.Use(tw.Require("HeartShrine").Position().XY() + Vec2{0, -0.6f});
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(w.Into(28));

    // 28: the Enemy stands in the way; the hero slips past along the north wall and lets him
    // live.
    ASSERT_NE(tw.Find("Enemy"), nullptr);
    ASSERT_TRUE(w.Into(30, {{-4.5f, 2.6f}, {5.5f, 2.6f}}));
    EXPECT_FALSE(EventSavingSystem::UsedEvents[16]);
    EXPECT_GT(Character1::HP, 0);

    // 30: the wanderer waits on the road while he lives; a save by the road.
    ASSERT_NE(tw.Find("Wanderer"), nullptr);
    const Vec2 save = tw.Require("SavePoint").Position().XY();
    w.Use(save);
    const int savedHp = Character1::HP;
    EXPECT_EQ(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._ThisLvl, 30);
    w.Use(tw.Require("HeartShrine").Position().XY() + Vec2{0, -0.8f});
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(w.Into(31));

    // The pause menu's reload goes back to the save by the road.
    menus_test::Tap(tw, "HeroHud/PauseButton");
    menus_test::Tap(tw, "HeroHud/PausePanel/Box/Reload");
    ASSERT_TRUE(tw.StepUntil([&] { return w.InScene(30); }, 120));
    tw.Step(5);
    EXPECT_LT((w.HeroAt() - save).Length(), 0.1f);
    EXPECT_EQ(Character1::HP, savedHp);
    w.Use(tw.Require("HeartShrine").Position().XY() + Vec2{0, -0.8f});
    ASSERT_TRUE(w.Into(31));

    // 31: Vortex, spared.
    ASSERT_NO_FATAL_FAILURE(w.Fight({1.2f, 0}, false, 40, 41));
    EXPECT_TRUE(menus_test::Shown(tw, "VortexStays")) << "she talks after the race";
    EXPECT_FALSE(menus_test::Shown(tw, "VortexGone"));
    ASSERT_TRUE(w.Into(32, {{w.HeroAt().x, -2.8f}, {5.8f, -2.8f}}));

    // 32: the sky mapping she left; the wanderer again.
    EXPECT_NE(tw.Find("VortexMapping"), nullptr);
    EXPECT_NE(tw.Find("Wanderer"), nullptr);
    w.Use(tw.Require("HeartShrine").Position().XY() + Vec2{0, -0.8f});
    ASSERT_TRUE(w.Into(33));

    // 33: Silvia, killed.
    ASSERT_NO_FATAL_FAILURE(w.Fight({-1.8f, 0}, true, 42, 43));
    EXPECT_TRUE(menus_test::Shown(tw, "SilviaGone")) << "the tower after her";
    EXPECT_FALSE(menus_test::Shown(tw, "SilviaStays"));
    ASSERT_TRUE(w.Into(34, {{w.HeroAt().x, -2.8f}, {5.8f, -2.8f}}));

    // 34: her torn posters; the wanderer's last talk; on to the white plain.
    EXPECT_NE(tw.Find("TornPosters"), nullptr);
    EXPECT_NE(tw.Find("Wanderer"), nullptr);
    w.Use(tw.Require("HeartShrine").Position().XY() + Vec2{0, 0.8f});
    ASSERT_TRUE(w.Into(50));

    // 50 and 51: the herbs, then Weiss to his end.
    for (const char* herb : {"Herb1", "Herb2", "Herb3", "Herb4"})
        ASSERT_TRUE(w.To(tw.Require(herb).Position().XY()));
    ASSERT_TRUE(w.Into(51));
    ASSERT_TRUE(w.To(tw.Require("FightStart").Position().XY()));
    BossPlayer p(tw, true);
    p.room.halfH = 2.6f;
    int frames = 0;
    // His storm outlasts the helper's dodging: as in his own fight's test, the hero is kept
    // alive (the hits still land and count) so the run reaches the end of the part.
    while (!EventSavingSystem::UsedEvents[18] && frames++ < 60 * 600) {
        if (Character1::HP < 40) Character1::HP = 100;
        p.Frame();
    }
    ASSERT_TRUE(EventSavingSystem::UsedEvents[18])
        << "HP " << Character1::HP << ", lives " << p.Boss()->Lifes << " after " << frames;
    EXPECT_TRUE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[18]);
    // Mercy shown before (the stump king, Vortex): he yields and walks with the hero.
    EXPECT_NE(tw.Find("AfterMercy"), nullptr);
    EXPECT_EQ(tw.Find("AfterBlood"), nullptr);
    ASSERT_TRUE(w.Quiet());
    EXPECT_EQ(AudioSystem::indexMusicNow, 19) << "the storm's tune after his last line";
    // The pass: the castle in sight, and the wanderer on the milestone.
    EXPECT_NE(tw.Find("CastleInSight"), nullptr);
    EXPECT_EQ(tw.Find("CastleInSightAlone"), nullptr);
    ASSERT_TRUE(w.Into(62, {{3.8f, 1.8f}}));
    EXPECT_EQ(EventSavingSystem::ThisLvl, 62);
    EXPECT_TRUE(EventSavingSystem::HeroWasHere[51]);
}

// What the rooms of part two show for the choices made before them: a killed Enemy stays dead,
// a boss fought to either ending is not fought again, and the wanderer meets the hero once per
// room, so a second visit finds the road empty.
TEST(PartTwoRooms, EarlierChoicesShowOnTheRoad) {
    struct Case {
        int scene;
        std::vector<int> events;
        bool visited;
        std::vector<const char*> shown, gone;
    };
    const Case cases[] = {
        {27, {}, false, {}, {"KingMoss", "DarkCrystals"}},
        {27, {8}, false, {"DarkCrystals"}, {"KingMoss"}},
        {27, {9}, false, {"KingMoss"}, {"DarkCrystals"}},
        {28, {}, false, {"Enemy"}, {}},
        {28, {16}, false, {}, {"Enemy"}},
        {30, {}, false, {"Wanderer"}, {}},
        {30, {16}, false, {}, {"Wanderer"}},
        {30, {}, true, {}, {"Wanderer"}},
        {32, {}, false, {"Wanderer"}, {}},
        {32, {16}, false, {}, {"Wanderer"}},
        {34, {}, false, {"Wanderer"}, {}},
        {34, {16}, false, {}, {"Wanderer"}},
        {34, {}, true, {}, {"Wanderer"}},
        {31, {}, false, {"VortexMeeting", "FightStart"}, {}},
        {31, {41}, true, {}, {"VortexMeeting", "FightStart"}},
        {33, {42}, true, {}, {"SilviaMeeting", "FightStart"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << ", " << c.events.size()
                                        << " events" << (c.visited ? ", visited" : ""));
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(2);
        EventSavingSystem::ThisLvl = c.scene;
        EventSavingSystem::HeroWasHere[c.scene] = c.visited;
        for (int e : c.events)
            EventSavingSystem::UsedEvents[e] = true;
        ASSERT_TRUE(tw.LoadScene(c.scene));
        tw.Step(2);
        for (const char* name : c.shown)
            EXPECT_TRUE(menus_test::Shown(tw, name)) << name;
        for (const char* name : c.gone)
            EXPECT_FALSE(menus_test::Shown(tw, name)) << name;
    }
}

// The pass after Weiss: the talk with the wanderer only while he lives, in both follow-ups.
TEST(PartTwoRooms, ThePassShowsTheWandererOnlyWhileHeLives) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the Enemy killed" : "the Enemy alive");
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(2);
        EventSavingSystem::ThisLvl = 51;
        EventSavingSystem::UsedEvents[16] = killed;
        ASSERT_TRUE(tw.LoadScene(51));
        tw.Step(2);
        for (const char* talk : {"AfterMercy", "AfterBlood"}) {
            GameObject* t = menus_test::At(tw, talk);
            ASSERT_NE(t, nullptr) << talk;
            EXPECT_EQ(t->FindChild("CastleInSight") != nullptr, !killed) << talk;
            EXPECT_EQ(t->FindChild("CastleInSightAlone") != nullptr, killed) << talk;
        }
    }
}

// The rooms of part two are one road: each leads on to the next and back to the one before,
// every exit stores a return position that counts (x = 0 is none) just inside itself, and no
// door leaves the road except the last one, to the castle gate.
TEST(PartTwoRooms, OneRoadWithAWayBackFromEveryRoom) {
    const std::vector<int> road = {27, 28, 30, 31, 32, 33, 34, 50, 51};
    std::map<int, std::set<int>> doors;
    for (int scene : road) {
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(2);
        EventSavingSystem::ThisLvl = scene;
        ASSERT_TRUE(tw.LoadScene(scene));
        for (auto& o : tw.World().AllObjects())
            if (auto* exit = o->GetComponent<Level>()) {
                EXPECT_NE(exit->NextX, 0) << "scene " << scene << ", " << o->Name();
                // Back through the same door: the hero stands just inside it.
                Vec2 back{exit->NextX, exit->NextY};
                EXPECT_LT((back - o->Position().XY()).Length(), 2.f)
                    << "scene " << scene << ", " << o->Name();
                doors[scene].insert(exit->NextLvlNum);
            }
    }
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        EXPECT_TRUE(doors[road[i]].contains(road[i + 1])) << road[i] << " on to " << road[i + 1];
        EXPECT_TRUE(doors[road[i + 1]].contains(road[i])) << road[i + 1] << " back to " << road[i];
    }
    for (auto& [scene, to] : doors)
        for (int next : to)
            EXPECT_TRUE(next == 62 || std::ranges::find(road, next) != road.end())
                << scene << " leads off the road to " << next;
    EXPECT_TRUE(doors[51].contains(62));
}
