// Every monster of every scene stays on its room's floor for two minutes of play on the real
// frame loop and level data: once with the hero standing at his start, once with him walking a
// fixed round through the middle of the room. The hero's health is kept up, so the monsters
// are watched for the whole time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "state/event_saving_system.h"
#include "world/monster_common.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// The round walked: the corners of a box round the room's middle, away from every exit.
const Vec2 kRound[] = {{0, 0}, {3, 1.5f}, {-3, 1.5f}, {-3, -1.5f}, {3, -1.5f}};

class RoomBounds : public ::testing::TestWithParam<int> {};

TEST_P(RoomBounds, MonstersStayOnTheFloor) {
    const int scene = GetParam();
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "idle");
        testing_support::TestWorld tw;
        EventSavingSystem::ThisLvl = scene;
        ASSERT_TRUE(tw.LoadScene(scene));
        tw.Step(2);
        engine::World& world = tw.World();
        int waypoint = 0;
        std::string firstEscape;
        // Two minutes of game time; a frame budget in case a dialogue holds the time.
        for (int f = 0; f < 3 * world_test::FramesFor(120) && tw.Time().time < 120; ++f) {
            GameObject* hero = world.FindWithTag("Player");
            // Kept alive: the monsters are watched for the whole two minutes.
            Character1::HP = 100;
            if (walking && hero && moveScript::JStick) {
                Vec2 to = kRound[waypoint] - hero->Position().XY();
                if (to.Length() < 0.3f) waypoint = (waypoint + 1) % 5;
                moveScript::JStick->input = to.Normalized();
            }
            tw.Step();
            ASSERT_EQ(world.ActiveScene(), scene) << "the round left the scene at frame " << f;
            if (!firstEscape.empty() || f % 10 != 0) continue;
            for (GameObject* m : world.FindAllWithTag("enemy")) {
                Vec2 p = m->Position().XY();
                if (!m->DestroyPending() && !world::InsideRoom(world, p))
                    firstEscape = m->Name() + " at (" + std::to_string(p.x) + ", " +
                                  std::to_string(p.y) + ") after " +
                                  std::to_string(tw.Time().time) + " s";
            }
        }
        EXPECT_GE(tw.Time().time, 60.0) << "the game time hardly ran";
        EXPECT_EQ(firstEscape, "") << "scene " << scene;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RoomBounds, ::testing::ValuesIn(world_test::SceneIndices()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scene" + std::to_string(info.param);
                         });

}  // namespace
