/*
 * Runs the asset generator as a child process into a new temporary directory, then compares that
 * directory with the checked-in sprites and audio. File names are compared first, as two sets of
 * relative paths, and contents second, only for names on both sides. Mismatches are gathered into
 * lists, so one run reports all of them.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tools are built next to the game.
const fs::path kMaker = fs::path(VESPER_GAME_BINARY).parent_path() / "make_assets";
const fs::path kAssets = fs::path(VESPER_SOURCE_DIR) / "assets";

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Paths of the files under `root`, relative to it.
std::set<std::string> Files(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
    return out;
}

}  // namespace

// The checked-in sheets and sounds are the generator's output: a fresh run writes every one of
// them, byte for byte, and nothing else.
TEST(MakeAssetsTest, FreshRunWritesTheCheckedInSpritesAndSoundsByteForByte) {
    std::string tmpl = (fs::temp_directory_path() / "vesper-make-assets-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `tmpl` must be a writable string and `out` is taken
    // from it only afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path out = tmpl;
    // The quotes keep a path with spaces as one shell argument. Only stdout is dropped, so the
    // tool's error output stays visible.
    int rc = std::system(("'" + kMaker.string() + "' '" + out.string() + "' > /dev/null").c_str());
    // The exit status has a meaning only after a normal exit, so this comes first.
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    const std::set<std::string> written = Files(out);
    std::set<std::string> shipped;
    // Files() drops the root it was given, so the directory name is put back to match paths
    // relative to `out`.
    for (const char* dir : {"sprites", "audio"})
        for (const std::string& f : Files(kAssets / dir))
            shipped.insert((fs::path(dir) / f).string());
    std::vector<std::string> missing, extra;
    // Both inputs must be sorted, which std::set provides.
    std::set_difference(shipped.begin(), shipped.end(), written.begin(), written.end(),
                        std::back_inserter(missing));
    std::set_difference(written.begin(), written.end(), shipped.begin(), shipped.end(),
                        std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "checked in but not written: "
                                 << testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "written but not checked in: " << testing::PrintToString(extra);
    std::vector<std::string> differ;
    for (const std::string& f : written)
        if (shipped.count(f) && Bytes(out / f) != Bytes(kAssets / f)) differ.push_back(f);
    EXPECT_TRUE(differ.empty()) << "differ from the checked-in file: "
                                << testing::PrintToString(differ);
    fs::remove_all(out);
}
