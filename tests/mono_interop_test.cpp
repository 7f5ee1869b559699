// Interop with a real peer: .NET's BinaryFormatter as Mono implements it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "state/vesper_save_record.h"

namespace {

namespace fs = std::filesystem;

// Splits PATH at its colons and looks for an entry the process may execute. An unset PATH becomes
// an empty string, which yields no directories and so false; empty entries are skipped.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The same known record as Known() in SaveInterop.cs, written out separately on purpose.
VesperRoraSaving KnownRecord() {
    VesperRoraSaving r;
    r._RealHp = 3;
    r._ThisLvl = 42;
    r._LastLvl = 41;
    for (int i = 0; i < 120; ++i) {
        // Entry 2 is 3.25 here and -2.5 in Y, so swapped arrays would show up in the comparison.
        r._LevelCoordsX[i] = static_cast<float>(i) * 1.5f + 0.25f;
        r._LevelCoordsY[i] = -(static_cast<float>(i) * 0.75f) - 1.0f;
        r._HeroWasHere[i] = i % 5 < 2;
    }
    // Replaces the 178.75 the loop put there with a value that needs the full precision of a
    // float.
    r._LevelCoordsX[119] = 3.14159274f;
    for (int i = 0; i < 50; ++i)
        r._UsedEvents[i] = i % 3 == 0;
    for (int i = 0; i < 10; ++i)
        r._Keys[i] = i % 2 == 1;
    r._Spells = {4, 0, 2, 7, 1};
    r._LastSaveX = 1234.567f;
    r._LastSaveY = -3.75f;
    return r;
}

// Each test gets a fresh folder and its own build of the C# program, so no file passes from one
// test to another.
class MonoInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("mcs") || !OnPath("mono")) {
            // A skipped test looks like a pass, so on a CI machine missing tools are a failure
            // instead.
            if (std::getenv("CI")) FAIL() << "mcs and mono must be installed in CI";
            GTEST_SKIP() << "mcs or mono not installed (Debian: mono-mcs mono-runtime)";
        }
        std::string tmpl = (fs::temp_directory_path() / "vesper-mono-XXXXXX").string();
        // mkdtemp rewrites the X's of the buffer in place, so dir_ is taken from tmpl only after
        // the call has succeeded.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The assembly name must be the library our files name.
        const fs::path source = fs::path(VESPER_SOURCE_DIR) / "tests/mono/SaveInterop.cs";
        ASSERT_EQ(
            Run("mcs -nologo -out:'" + Path("VesperRora.exe") + "' '" + source.string() + "'"), 0)
            << output_;
    }
    void TearDown() override {
        // TearDown also runs after a skip, when dir_ was never set.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Returns the command's exit code, or -1 if it did not exit normally. Both output streams go
    // to log.txt in dir_, and each call replaces output_.
    int Run(const std::string& cmd) {
        int status = std::system((cmd + " >'" + Path("log.txt") + "' 2>&1").c_str());
        std::ifstream in(Path("log.txt"));
        std::stringstream s;
        s << in.rdbuf();
        output_ = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Mono(const std::string& args) {
        return Run("mono '" + Path("VesperRora.exe") + "' " + args);
    }

    fs::path dir_;
    std::string output_;
};

TEST_F(MonoInterop, WeReadMonosFile) {
    ASSERT_EQ(Mono("write '" + Path("mono.dat") + "'"), 0) << output_;
    const auto r = VesperRoraSaving::ReadFile(Path("mono.dat"));
    const auto k = KnownRecord();
    EXPECT_EQ(r._RealHp, k._RealHp);
    EXPECT_EQ(r._ThisLvl, k._ThisLvl);
    EXPECT_EQ(r._LastLvl, k._LastLvl);
    EXPECT_EQ(r._LevelCoordsX, k._LevelCoordsX);
    EXPECT_EQ(r._LevelCoordsY, k._LevelCoordsY);
    EXPECT_EQ(r._UsedEvents, k._UsedEvents);
    EXPECT_EQ(r._Keys, k._Keys);
    EXPECT_EQ(r._HeroWasHere, k._HeroWasHere);
    EXPECT_EQ(r._Spells, k._Spells);
    EXPECT_EQ(r._LastSaveX, k._LastSaveX);
    EXPECT_EQ(r._LastSaveY, k._LastSaveY);
    // Our writer produces Mono's bytes exactly.
    EXPECT_EQ(k.Serialize(), engine::ReadWholeFile(Path("mono.dat")));
}

TEST_F(MonoInterop, MonoReadsOurFile) {
    KnownRecord().WriteFile(Path("ours.dat"));
    EXPECT_EQ(Mono("check '" + Path("ours.dat") + "'"), 0) << output_;
    // The log holds standard error as well, so even a warning from the runtime fails this.
    EXPECT_EQ(output_, "");
}

}  // namespace
