// Where the game finds its assets, and a game installed with `cmake --install` that still runs
// after its folder has been moved.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixture.h"
#include "platform/asset_root.h"

namespace fs = std::filesystem;

namespace {

void MakeAssets(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": {}})";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command; its exit code (-1 when it did not exit).
int Shell(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

TEST(AssetRoot, BesideTheExecutableFirstThenTheSourceTree) {
    testing_support::TestWorld tw;  // for its temporary folder
    const fs::path root = fs::path(tw.DataDir()) / "roots";
    struct Case {
        const char* name;
        bool beside, shared;  // assets in bin/assets, in share/vesper/assets
        const char* want;     // relative to root; "" for the source tree's
    };
    const Case cases[] = {
        {"beside", true, false, "bin/assets"},
        {"installed", false, true, "share/vesper/assets"},
        {"both", true, true, "bin/assets"},
        {"none", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path top = root / c.name;
        fs::create_directories(top / "bin");
        if (c.beside) MakeAssets(top / "bin" / "assets");
        if (c.shared) MakeAssets(top / "share" / "vesper" / "assets");
        // A folder named assets without a scene list is not taken.
        if (!c.beside) fs::create_directories(top / "bin" / "assets");
        const std::string got = engine::FindAssetRoot((top / "bin").string() + "/", "/src/tree");
        if (*c.want)
            EXPECT_EQ(fs::path(got), (top / c.want).lexically_normal());
        else
            EXPECT_EQ(got, "/src/tree/assets");
    }
    // No base path known: the source tree.
    EXPECT_EQ(engine::FindAssetRoot("", "/src/tree"), "/src/tree/assets");
}

TEST(Install, AnInstalledGameRunsAfterItsFolderIsMoved) {
    testing_support::TestWorld tw;
    const fs::path dir = fs::path(tw.DataDir()) / "install";
    fs::create_directories(dir);
    const fs::path build = fs::path(VESPER_GAME_BINARY).parent_path();
    const std::string log = (dir / "log.txt").string();
    ASSERT_EQ(Shell("'" VESPER_CMAKE "' --install '" + build.string() + "' --prefix '" +
                    (dir / "first").string() + "' > '" + log + "' 2>&1"),
              0)
        << ReadFile(log);
    fs::rename(dir / "first", dir / "moved");
    const fs::path game = dir / "moved" / "bin" / "vesper";
    ASSERT_TRUE(fs::exists(game));
    const std::string run = "cd '" + dir.string() + "' && '" + game.string() +
                            "' --headless --frames 30 --data-dir '" + dir.string() + "'";
    const std::string shot = (dir / "title.png").string();
    EXPECT_EQ(Shell(run + " --screenshot '" + shot + "' > '" + log + "' 2>&1"), 0) << ReadFile(log);
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
    // It reads the moved copy, not the source tree: a scene list there naming a missing scene
    // is what it reports.
    std::ofstream(dir / "moved" / "share" / "vesper" / "assets" / "scenes" / "scenes.json")
        << R"({"scenes": {"0": "nowhere_000.json"}})";
    Shell(run + " > '" + log + "' 2>&1");
    EXPECT_NE(ReadFile(log).find("nowhere_000.json"), std::string::npos) << ReadFile(log);
}
