// The inputs kept from fuzzing (tests/fuzz_regressions/READER/...), each through the reader its
// folder names, as its harness feeds it: a clear answer, never a crash. What each one must do
// is tested with its fault; here only that every kept input still goes through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "../fuzz/readers.h"
#include "fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestWorld;

// Binary mode hands the reader the bytes exactly as kept, with no newline translation on any
// platform. An empty file gives an empty string, which is an input like the others.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FuzzRegressions, EveryKeptInputGetsAClearAnswer) {
    // The keys are the folder names, so a new folder needs its entry here. Each entry brings its
    // reader to one signature; the save and line table readers take the text alone and ignore the
    // world.
    const std::map<std::string, std::function<void(TestWorld&, const std::string&)>> readers = {
        {"scene", [](TestWorld& tw, const std::string& t) { fuzz::ReadScene(tw.World(), t); }},
        {"template",
         [](TestWorld& tw, const std::string& t) { fuzz::ReadTemplate(tw.World(), t); }},
        {"controller",
         [](TestWorld& tw, const std::string& t) { fuzz::ReadController(tw.World(), t); }},
        {"timeline",
         [](TestWorld& tw, const std::string& t) { fuzz::ReadTimeline(tw.World(), t); }},
        {"save", [](TestWorld&, const std::string& t) { fuzz::ReadSave(t); }},
        {"prefs", [](TestWorld& tw, const std::string& t) { fuzz::ReadPrefs(tw.ConfigDir(), t); }},
        {"input_script",
         [](TestWorld& tw, const std::string& t) { fuzz::ReadInputScript(tw.World(), t); }},
        {"line_table", [](TestWorld&, const std::string& t) { fuzz::ReadLineTable(t); }},
    };
    const fs::path root = fs::path(VESPER_SOURCE_DIR) / "tests/fuzz_regressions";
    int inputs = 0;
    for (const auto& dir : fs::directory_iterator(root)) {
        if (!dir.is_directory()) continue;
        const std::string reader = dir.path().filename().string();
        auto it = readers.find(reader);
        // An unknown folder ends the test instead of being skipped, so kept inputs cannot lie
        // there unread.
        ASSERT_NE(it, readers.end()) << "no reader for the folder " << reader;
        for (const auto& file : fs::directory_iterator(dir.path())) {
            SCOPED_TRACE(reader + "/" + file.path().filename().string());
            // A new world for each input, so that what one input leaves behind does not change how
            // the next is read.
            TestWorld tw;
            // Refusing an input is a clear answer as long as the exception carries a text.
            // Something thrown that is not a std::exception passes this handler and fails the
            // test.
            try {
                it->second(tw, Contents(file.path()));
            } catch (const std::exception& e) {
                EXPECT_STRNE(e.what(), "") << "an error says what is wrong";
            }
            ++inputs;
        }
    }
    // Keeps the test from passing on folders that hold nothing. It is a lower bound, so adding
    // inputs needs no change here.
    EXPECT_GE(inputs, 9);
}
