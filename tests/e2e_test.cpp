// The game executable, headless, played through scenes 1 and 2 on the touch controls by an
// input script; then the save it wrote is reloaded the way the pause menu does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e_script.h"
#include "hero_scene.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace fs = std::filesystem;

namespace {

// Runs the game; returns its exit status and fills `log` with its standard error (kept in
// `folder`).
int RunGame(const std::string& args, const std::string& folder, std::string& log) {
    std::string errFile = folder + "/stderr.txt";
    std::string cmd = std::string(VESPER_GAME_BINARY) + " " + args + " 2>" + errFile;
    int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    log = ss.str();
    return status;
}

}  // namespace

TEST(EndToEnd, PickUpCastHitSaveLeaveComeBackAndReload) {
    testing_support::TestWorld tw;  // temporary data and preferences folders
    std::string scriptPath = tw.DataDir() + "/playthrough.txt";
    std::string script = e2e::Playthrough();
    std::ofstream(scriptPath) << script;
    std::string log;
    int status = RunGame("--headless --scene 1 --frames 1500 --seed 3 --data-dir " + tw.DataDir() +
                             " --input " + scriptPath,
                         tw.DataDir(), log);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;

    // The save: at scene 2's save point, after the round trip that set both return positions.
    auto save = VesperRoraSaving::ReadFile(tw.DataDir() + "/VesperData.dat");
    EXPECT_EQ(save._ThisLvl, 2);
    EXPECT_NEAR(save._LastSaveX, 2.0f, 0.3f);
    EXPECT_NEAR(save._LastSaveY, -2.5f, 0.5f);
    EXPECT_FLOAT_EQ(save._LevelCoordsX[1], 5.5f);
    EXPECT_FLOAT_EQ(save._LevelCoordsX[2], -5.5f);
    EXPECT_TRUE(save._HeroWasHere[1]);
    EXPECT_TRUE(save._HeroWasHere[2]);
    EXPECT_EQ(save._RealHp, 100 - 15);  // the shrine's full health, then one hit from the spikes
    // Scene 2's preset loadout.
    EXPECT_EQ(save._Spells, (std::vector<int>{6, 2, 3, 4, 5}));

    // Reload as the pause menu does: progress from the file, then the scene of the save.
    EventSavingSystem::LoadAll();
    EXPECT_EQ(Character1::HP, 100 - 15);
    ASSERT_TRUE(tw.LoadScene(EventSavingSystem::ThisLvl));
    engine::Vec2 at = tw.World().FindWithTag("Player")->Position().XY();
    EXPECT_FLOAT_EQ(at.x, save._LastSaveX);
    EXPECT_FLOAT_EQ(at.y, save._LastSaveY);
}
