// The game executable's command line and the fixture's statics reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/app.h"
#include "platform/statics.h"

using namespace engine;

TEST(RunOptionsTest, ParsesOptionsAndRejectsBadOnes) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "600", "--scene", "2", "--seed", "7"}, true, ""},
        {{"--input", "in.txt", "--data-dir", "/tmp/x", "--screenshot", "a.png"}, true, ""},
        {{"--frames"}, false, "--frames needs a value"},
        {{"--frames", "ten"}, false, "--frames needs a whole number"},
        {{"--scene", "-1"}, false, "--scene needs a scene index"},
        {{"--seed", "1x"}, false, "--seed needs a whole number"},
        {{"--fly"}, false, "unknown option '--fly'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"vesper"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        RunOptions o;
        std::string error;
        EXPECT_EQ(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.ok)
            << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    RunOptions o;
    const char* argv[] = {"vesper", "--headless", "--frames", "600", "--scene", "2"};
    std::string error;
    ASSERT_TRUE(ParseRunOptions(6, argv, o, error));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.scene, 2);
}

TEST(GameExecutableTest, ExitStatusForHeadlessRunHelpAndBadOptions) {
    std::string bin = VESPER_GAME_BINARY;
    std::string dir = testing::TempDir();
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"--headless --frames 120 --seed 3 --data-dir " + dir, 0},
        {"--help", 0},
        {"--headless --bogus", 2},
        {"--headless --frames 5 --scene 119 --data-dir " + dir, 1},  // not in the scene list
    };
    for (const Case& c : cases) {
        int rc = std::system((bin + " " + c.args + " > /dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), c.status) << c.args;
    }
}

namespace {
struct Counter {
    inline static int value = 5;
};
}  // namespace

TEST(StaticResetsTest, FixturePutsStaticsBackToTheirStartValues) {
    StaticResets::Register("Counter", [] { Counter::value = 5; });
    {
        testing_support::TestWorld tw;
        Counter::value = 99;
    }
    EXPECT_EQ(Counter::value, 5);
    Counter::value = 42;
    testing_support::TestWorld tw;
    EXPECT_EQ(Counter::value, 5);
}

TEST(ValidateAssetsTest, PassesTheShippedAssetsAndNamesABrokenFile) {
    namespace fs = std::filesystem;
    std::string tool = (fs::path(VESPER_GAME_BINARY).parent_path() / "validate_assets").string();
    std::string assets = std::string(VESPER_SOURCE_DIR) + "/assets";
    EXPECT_EQ(std::system((tool + " " + assets + " > /dev/null 2>&1").c_str()), 0);

    testing_support::TestWorld tw;  // for its temporary folder
    fs::path broken = fs::path(tw.DataDir()) / "broken-assets";
    fs::create_directories(broken / "scenes");
    fs::copy_file(assets + "/input.json", broken / "input.json");
    std::ofstream(broken / "scenes" / "scenes.json") << R"({"scenes": {"0": "a.json"}})";
    std::ofstream(broken / "scenes" / "a.json")
        << R"({"objects": [{"name": "Door", "components": [{"type": "NoSuchThing"}]}]})";
    std::string out = (broken / "out.txt").string();
    int rc = std::system((tool + " " + broken.string() + " > " + out + " 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("scenes/a.json, object 'Door': unknown component type 'NoSuchThing'"),
              std::string::npos)
        << text;
}
