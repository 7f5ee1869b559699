// The totem court solved and the ambush room cleared on the real level data, the real frame loop
// and the touch controls: the hero walks with the movement stick, uses with the use button and
// casts with the aim stick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture.h"
#include "hero/character1.h"
#include "hero/spells.h"
#include "platform/input.h"
#include "platform/level_data.h"
#include "platform/physics.h"
#include "state/event_saving_system.h"
#include "world/base_monster_class.h"
#include "world/hazards.h"
#include "world/monster_life.h"
#include "world/puzzles.h"

namespace {

// Touch controls of the logical 1280 x 720 screen (see e2e_script.h).
constexpr int kMoveX = 140, kMoveY = 580, kRadius = 100;
constexpr int kAimX = 1140, kAimY = 580;
constexpr int kUseX = 970, kUseY = 658;
constexpr int kSpellX = 850, kSpellY = 658;

struct Player {
    testing_support::TestWorld& tw;

    engine::GameObject& Hero() { return *tw.World().FindWithTag("Player"); }
    engine::Vec2 At() { return Hero().Position().XY(); }
    // Applies at the next input poll.
    void Cmd(const std::string& c) { engine::Input::Get().Script("0 " + c, "e2e"); }
    static std::string Pt(float x, float y) {
        return std::to_string(static_cast<int>(std::lround(x))) + " " +
               std::to_string(static_cast<int>(std::lround(y)));
    }
    // Steers the movement stick towards `to` every frame until the hero is there.
    bool WalkTo(engine::Vec2 to, int budget = 600) {
        Cmd("pointer down 1 " + Pt(kMoveX, kMoveY));
        bool arrived = false;
        for (int i = 0; i < budget; ++i) {
            engine::Vec2 d = to - At();
            if (d.Length() < 0.12f) {
                arrived = true;
                break;
            }
            engine::Vec2 n = d.Normalized() * std::min(1.0f, 0.3f + d.Length());
            Cmd("pointer drag 1 " + Pt(kMoveX + n.x * kRadius, kMoveY - n.y * kRadius));
            tw.Step();
        }
        Cmd("pointer up 1");
        tw.Step(3);
        return arrived;
    }
    void Tap(int x, int y) {
        Cmd("pointer down 2 " + Pt(static_cast<float>(x), static_cast<float>(y)));
        tw.Step();
        Cmd("pointer up 2 " + Pt(static_cast<float>(x), static_cast<float>(y)));
        tw.Step(4);
    }
    void Use() { Tap(kUseX, kUseY); }
    // Selects the slot holding `spell`.
    void Select(int spell) {
        for (int i = 0; i < Spells::kSlots && Spells::SpellsList[Spells::Pointer] != spell; ++i)
            Tap(kSpellX, kSpellY);
    }
    // Aims along `dir` with the aim stick, holds and releases.
    void Cast(engine::Vec2 dir, int hold = 12) {
        engine::Vec2 n = dir.Normalized();
        Cmd("pointer down 3 " + Pt(kAimX, kAimY));
        Cmd("pointer drag 3 " + Pt(kAimX + n.x * kRadius, kAimY - n.y * kRadius));
        tw.Step(hold);
        Cmd("pointer up 3");
        tw.Step(2);
    }
};

bool Event(int n) {
    return EventSavingSystem::UsedEvents[n];
}

constexpr int kCandleBlast = 6;

TEST(LevelWing, TheTotemCourtIsSolvedOnTheTouchControls) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(7));
    tw.Step(5);
    Player p{tw};
    // Totems 1, 2, 3 open the door.
    ASSERT_TRUE(p.WalkTo({0, -0.5f}));
    for (float x : {-6.0f, -4.0f, -2.0f}) {
        ASSERT_TRUE(p.WalkTo({x, 1.8f})) << x;
        p.Use();
    }
    EXPECT_EQ(Wall::counttoop, 123);
    EXPECT_TRUE(Event(0));
    EXPECT_EQ(tw.Require("TotemDoor").GetComponent<engine::Collider>(), nullptr);
    // The rose stones in the order 1, 2, 3.
    for (engine::Vec2 stone :
         {engine::Vec2{3, 2.5f}, engine::Vec2{6, 1}, engine::Vec2{4.5f, -0.5f}})
        ASSERT_TRUE(p.WalkTo(stone));
    EXPECT_TRUE(Event(1));
    EXPECT_NE(tw.Find("RoseBloom"), nullptr);
    EXPECT_EQ(tw.Find("Stains"), nullptr);
    // The second lever alone clears the rubble.
    ASSERT_TRUE(p.WalkTo({-4.5f, -0.4f}));
    p.Use();
    tw.Step(2);
    EXPECT_TRUE(Event(2));
    EXPECT_EQ(tw.Find("Rubble"), nullptr);
    // A fire blast into the spell switch lifts the bars.
    ASSERT_TRUE(p.WalkTo({3.5f, -1.0f}));
    p.Select(kCandleBlast);
    p.Cast({1, 0});
    tw.StepUntil([] { return Event(3); }, 120);
    EXPECT_TRUE(Event(3));
    EXPECT_EQ(tw.Find("GateBars"), nullptr);
    // And the way north is open: through the door to the warden's arena.
    ASSERT_TRUE(p.WalkTo({0.3f, 2.0f}));
    ASSERT_TRUE(p.WalkTo({0.3f, 3.9f}, 120) || tw.World().SceneLoadPending() ||
                tw.World().ActiveScene() == 10);
    tw.StepUntil([&] { return tw.World().ActiveScene() == 10; }, 240);
    EXPECT_EQ(tw.World().ActiveScene(), 10);
}

TEST(LevelWing, TheAmbushRoomIsClearedOnTheTouchControls) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(12));
    tw.Step(5);
    Character1::HP = 100;  // as after the heart shrine of the shrine hall
    Player p{tw};
    ASSERT_TRUE(p.WalkTo({-1, 0}));
    ASSERT_NE(tw.Find("AmbushBars"), nullptr);
    std::vector<engine::Handle<BaseMonsterClass>> monsters;
    for (const char* name : {"Ambusher1", "Ambusher2"})
        monsters.emplace_back(&tw.Require(name).RequireComponent<BaseMonsterClass>());
    p.Select(kCandleBlast);
    auto& trap = tw.Require("AmbushZone");
    for (int i = 0; i < 4000 && trap.GetComponent<MonsterTrap>(); ++i) {
        bool shot = false;
        for (auto& m : monsters) {
            auto* monster = m.TryGet();
            if (!monster || monster->Died) continue;
            auto* heart = monster->MonsterLife.TryGet();
            if (!heart || !heart->Object().ActiveInHierarchy()) continue;
            p.Cast(heart->Object().Position().XY() - p.At(), 4);
            shot = true;
            break;
        }
        if (!shot) tw.Step(5);
        Character1::HP = std::max(Character1::HP, 50);  // the test is about the trap
    }
    EXPECT_EQ(trap.GetComponent<MonsterTrap>(), nullptr);
    EXPECT_EQ(tw.Find("AmbushBars"), nullptr);
    for (auto& m : monsters)
        EXPECT_TRUE(!m.TryGet() || m->Died);
}

}  // namespace

namespace {

engine::Json SceneFile(int index) {
    std::string dir = std::string(VESPER_SOURCE_DIR) + "/assets/scenes/";
    engine::Json list = engine::LevelData::ReadJsonFile(dir + "scenes.json");
    return engine::LevelData::ReadJsonFile(
        dir + list["scenes"][std::to_string(index)].get<std::string>());
}

// A spot of a scene is on its floor and clear of its exits, so a hero placed there neither stands
// in a wall nor walks straight out again.
void ExpectClearFloor(const engine::Json& scene, float x, float y, const std::string& what) {
    for (const auto& o : scene["objects"]) {
        for (const auto& c : o.value("components", engine::Json::array())) {
            std::string type = c.value("type", "");
            if (type == "Tilemap") {
                float ox = o["position"][0], oy = o["position"][1];
                const auto& rows = c["rows"];
                int col = static_cast<int>(std::floor(x - ox));
                int row = static_cast<int>(rows.size()) - 1 - static_cast<int>(std::floor(y - oy));
                ASSERT_TRUE(row >= 0 && row < static_cast<int>(rows.size())) << what;
                EXPECT_NE(rows[row].get<std::string>()[col], '#') << what;
            }
            if (type == "Level") {
                float ex = o["position"][0], ey = o["position"][1];
                EXPECT_GT(std::hypot(ex - x, ey - y), 1.0f) << what;
            }
        }
    }
}

// The hero's start in each room of the wing, and the return position of every exit there (where
// he is put back when he comes back to that room; x = 0 would mean none).
TEST(LevelWing, StartsAndReturnPositionsAreOnFloorAwayFromExits) {
    for (int scene : {2, 6, 7, 8, 9, 10, 11, 12}) {
        engine::Json file = SceneFile(scene);
        for (const auto& o : file["objects"]) {
            if (o.value("template", "") == "Hero")
                ExpectClearFloor(file, o["position"][0], o["position"][1],
                                 "start of " + std::to_string(scene));
            for (const auto& c : o.value("components", engine::Json::array())) {
                if (c.value("type", "") != "Level") continue;
                std::string what = std::to_string(scene) + " -> " + c["NextLvlNum"].dump();
                float x = c["NextX"], y = c["NextY"];
                EXPECT_NE(x, 0) << what;
                ExpectClearFloor(file, x, y, what);
            }
        }
    }
}

TEST(LevelWing, SceneTwoLeadsNorthIntoTheWingAndBack) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 2;
    ASSERT_TRUE(tw.LoadScene(2));
    tw.Step(5);
    Player p{tw};
    ASSERT_TRUE(p.WalkTo({0, 2.5f}, 900));
    p.WalkTo({0, 4.2f}, 60);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 6; }, 300));
    tw.Step(60);
    EXPECT_NEAR(p.At().x, 0, 0.2f);
    EXPECT_NEAR(p.At().y, -2.8f, 0.2f);
    p.WalkTo({0, -4.2f}, 60);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 2; }, 300));
    tw.Step(60);
    // Back just inside scene 2's way north.
    EXPECT_NEAR(p.At().x, 0.4f, 0.2f);
    EXPECT_NEAR(p.At().y, 2.8f, 0.2f);
}

}  // namespace
