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
    // Numbers must be whole: "1x" is refused although it starts with a digit, and "-1" is refused
    // because a scene index cannot be negative.
    const Case cases[] = {
        {{"--headless", "--frames", "600", "--scene", "2", "--seed", "7"}, true, ""},
        {{"--input", "in.txt", "--data-dir", "/tmp/x", "--screenshot", "a.png"}, true, ""},
        {{"--frames"}, false, "--frames needs a value"},
        {{"--frames", "ten"}, false, "--frames needs a whole number"},
        {{"--scene", "-1"}, false, "--scene needs a scene index"},
        {{"--seed", "1x"}, false, "--seed needs a whole number"},
        {{"--fly"}, false, "unknown option '--fly'"},
        // An option where the value should be is no value.
        {{"--data-dir", "--help"}, false, "--data-dir needs a value"},
        {{"--input", "--headless"}, false, "--input needs a value"},
        {{"--screenshot", "--frames", "3"}, false, "--screenshot needs a value"},
    };
    for (const Case& c : cases) {
        // The parser takes arguments as main does, with the program's name first, so the name is
        // put in front of each row.
        std::vector<const char*> argv{"vesper"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh options for each row, so a value parsed in one cannot hide a failure in the next.
        RunOptions o;
        std::string error;
        EXPECT_EQ(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.ok)
            << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The table checks only success and the error text; this part checks that the parsed values
    // land in their fields.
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
    // Status 2 stands for a command line or input script that cannot be used, and 1 for a run that
    // was accepted but failed, as with an unlisted scene or a screenshot that cannot be written.
    const Case cases[] = {
        {"--headless --frames 120 --seed 3 --data-dir " + dir, 0},
        {"--help", 0},
        {"--headless --bogus", 2},
        {"--headless --frames 5 --scene 118 --data-dir " + dir, 1},  // not in the scene list
        {"--headless --data-dir --help", 2},
        // A screenshot that cannot be written, a script that cannot be read.
        {"--headless --frames 2 --data-dir " + dir + " --screenshot " + dir + "/no/such/x.png", 1},
        {"--headless --frames 2 --data-dir " + dir + " --input " + dir, 2},
        {"--headless --frames 2 --data-dir " + dir + " --input " + dir + "/missing.txt", 2},
    };
    for (const Case& c : cases) {
        int rc = std::system((bin + " " + c.args + " > /dev/null 2>&1").c_str());
        // The exit code can be read from the wait status only if the process ended normally, so a
        // crash stops the test here.
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), c.status) << c.args;
    }
}

TEST(GameExecutableTest, ScreenshotIsWrittenAndNoOptionBecomesAFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "vesper-cli";
    // Clears what an aborted earlier run may have left. An old x.png or "--help" folder would
    // otherwise decide the checks below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string bin = VESPER_GAME_BINARY;
    const std::string shot = (dir / "x.png").string();
    // The command runs inside `dir`, so a folder wrongly made from a relative name such as
    // "--help" would appear there, where the last checks look. The quotes keep paths with spaces
    // in one piece.
    int rc = std::system(("cd '" + dir.string() + "' && " + bin + " --headless --frames 2" +
                          " --data-dir '" + dir.string() + "' --screenshot '" + shot +
                          "' > /dev/null 2>&1")
                             .c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    // file_size throws when the file does not exist, so a screenshot that was never written fails
    // the test as well as an empty one.
    EXPECT_GT(fs::file_size(shot), 0u);
    // The asset maker's help is its usage, not a folder named "--help".
    const std::string maker = (fs::path(bin).parent_path() / "make_assets").string();
    const std::string out = (dir / "usage.txt").string();
    rc = std::system(
        ("cd '" + dir.string() + "' && " + maker + " --help > '" + out + "' 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream in(out);
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first.find("usage:"), std::string::npos) << first;
    // An unknown option must be refused with status 2 and not be taken for the output folder.
    rc = std::system(("cd '" + dir.string() + "' && " + maker + " -x > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    EXPECT_FALSE(fs::exists(dir / "--help"));
    EXPECT_FALSE(fs::exists(dir / "-x"));
    fs::remove_all(dir);
}

namespace {
struct Counter {
    inline static int value = 5;
};
}  // namespace

TEST(StaticResetsTest, FixturePutsStaticsBackToTheirStartValues) {
    // The reset has to repeat the start value of the field by hand, since nothing else remembers
    // it once a test has changed it.
    StaticResets::Register("Counter", [] { Counter::value = 5; });
    {
        testing_support::TestWorld tw;
        // Changed while a world is alive: the check after the block shows that the end of the
        // world resets it.
        Counter::value = 99;
    }
    EXPECT_EQ(Counter::value, 5);
    // Changed with no world alive: the next world must reset it when it is made, so a test does
    // not inherit values set outside the fixture.
    Counter::value = 42;
    testing_support::TestWorld tw;
    EXPECT_EQ(Counter::value, 5);
}

TEST(ValidateAssetsTest, PassesTheShippedAssetsAndNamesABrokenFile) {
    namespace fs = std::filesystem;
    std::string tool = (fs::path(VESPER_GAME_BINARY).parent_path() / "validate_assets").string();
    std::string assets = std::string(VESPER_SOURCE_DIR) + "/assets";
    // The shipped assets must pass first; a zero result from std::system means the tool ran and
    // exited with 0.
    EXPECT_EQ(std::system((tool + " " + assets + " > /dev/null 2>&1").c_str()), 0);

    testing_support::TestWorld tw;  // for its temporary folder
    fs::path broken = fs::path(tw.DataDir()) / "broken-assets";
    fs::create_directories(broken / "scenes");
    fs::copy_file(assets + "/input.json", broken / "input.json");
    // A minimal game with one listed scene, so the unknown component in a.json is the fault under
    // test.
    std::ofstream(broken / "scenes" / "scenes.json") << R"({"scenes": {"0": "a.json"}})";
    std::ofstream(broken / "scenes" / "a.json")
        << R"({"objects": [{"name": "Door", "components": [{"type": "NoSuchThing"}]}]})";
    std::string out = (broken / "out.txt").string();
    // Both output streams go into the file, so the message is found whichever one the tool writes
    // to.
    int rc = std::system((tool + " " + broken.string() + " > " + out + " 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The message must give the path relative to the asset folder, then the object and the unknown
    // type, which is enough to find the faulty entry.
    EXPECT_NE(text.find("scenes/a.json, object 'Door': unknown component type 'NoSuchThing'"),
              std::string::npos)
        << text;
}
