/*
 * Runs the savetool program as a child process and checks that a save file survives the trip to
 * JSON text and back. A save is built in memory, written to a scratch folder, dumped to JSON and
 * written again to a second file, which must equal the first byte for byte. Run is the one way to
 * the tool, and it overwrites out_ and err_ each time, so text needed later must be copied first.
 * The failure cases feed it junk or an edited dump and expect a non-zero exit code, and for
 * refused writes a message on stderr and no output file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "state/vesper_save_record.h"

namespace {

namespace fs = std::filesystem;

// The tools are built next to the game.
const fs::path kSavetool = fs::path(VESPER_GAME_BINARY).parent_path() / "savetool";

class Savetool : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string that
        // ends in them; dir_ is set from the changed text.
        std::string tmpl = (fs::temp_directory_path() / "vesper-savetool-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // dir_ is already set here, so when the tool is missing TearDown still removes the folder.
        ASSERT_TRUE(fs::exists(kSavetool)) << kSavetool;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Runs savetool with `args`; returns its exit code, stdout in out_, stderr in err_.
    int Run(const std::string& args) {
        // `args` goes to the shell as it is, so callers put their own quotes around each path. The
        // names out.txt and err.txt are taken in every test folder.
        std::string cmd = "'" + kSavetool.string() + "' " + args + " >'" + Path("out.txt") +
                          "' 2>'" + Path("err.txt") + "'";
        int status = std::system(cmd.c_str());
        out_ = Slurp(Path("out.txt"));
        err_ = Slurp(Path("err.txt"));
        // std::system returns a wait status, not the exit code. A shell that did not exit normally
        // gives -1, which matches none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Run starts the tool.
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    fs::path dir_;
    std::string out_, err_;
};

TEST_F(Savetool, DumpThenWriteGivesTheSameFile) {
    VesperRoraSaving r;
    r._RealHp = 4;
    r._ThisLvl = 82;
    // 0.1f is not exactly 0.1: widened to double it prints as 0.10000000149011612, which the
    // search for "0.1," further down would not find.
    r._LevelCoordsX[82] = 0.1f;
    r._LevelCoordsY[82] = -7.5f;
    r._UsedEvents[11] = true;
    r._Spells = {1, 2, 3, 4, 5};
    r._LastSaveX = 1e-7f;
    r.WriteFile(Path("a.dat"));

    ASSERT_EQ(Run("dump '" + Path("a.dat") + "'"), 0) << err_;
    auto j = nlohmann::json::parse(out_);
    EXPECT_EQ(j["_RealHp"], 4);
    EXPECT_EQ(j["_ThisLvl"], 82);
    EXPECT_EQ(j["_LevelCoordsX"].size(), 120u);
    EXPECT_EQ(j["_UsedEvents"][11], true);
    EXPECT_EQ(j["_Spells"], nlohmann::json({1, 2, 3, 4, 5}));
    // Floats print in their shortest form.
    EXPECT_NE(out_.find("0.1,"), std::string::npos);
    EXPECT_NE(out_.find("\"_LastSaveX\": 1e-07"), std::string::npos) << out_;

    Put(Path("a.json"), out_);
    ASSERT_EQ(Run("write '" + Path("a.json") + "' '" + Path("b.dat") + "'"), 0) << err_;
    // Comparing bytes also covers the fields that no check above looks at.
    EXPECT_EQ(engine::ReadWholeFile(Path("b.dat")), engine::ReadWholeFile(Path("a.dat")));
}

TEST_F(Savetool, EveryFloatTheGameReadsComesBackBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> odd = {
        -0.0f,
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0xffc00000u),  // negative NaN
        std::bit_cast<float>(0x7fa00001u),  // NaN with a payload
        inf,
        -inf,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::min(),
        16777217.0f,
        3e-45f,
        0.3f,
        1.0f / 3,
        -123456.789f,
    };
    VesperRoraSaving r;
    for (size_t i = 0; i < odd.size(); ++i)
        r._LevelCoordsX[i] = odd[i];
    // A spread of bit patterns across every exponent.
    std::uint32_t bits = 0x12345678u;
    for (size_t i = 0; i < VesperRoraSaving::kScenes; ++i) {
        // Unsigned overflow wraps modulo 2^32, so the sequence is well defined and the same on
        // every run, and a failure can be repeated.
        bits = bits * 1664525u + 1013904223u;
        r._LevelCoordsY[i] = std::bit_cast<float>(bits);
    }
    // The refusal loop at the end edits this field, so its dumped text has to be exactly "NaN" in
    // quotes.
    r._LastSaveX = std::numeric_limits<float>::quiet_NaN();
    r._LastSaveY = -0.0f;
    r.WriteFile(Path("a.dat"));

    ASSERT_EQ(Run("dump '" + Path("a.dat") + "'"), 0) << err_;
    EXPECT_NE(out_.find("\"_LastSaveX\": \"NaN\""), std::string::npos) << out_;
    EXPECT_NE(out_.find("\"_LastSaveY\": -0.0"), std::string::npos) << out_;
    // 0x7fa00001 has all exponent bits set and a non-zero fraction, so it is a NaN. 0x00000001,
    // refused below, has a zero exponent and is a tiny ordinary number.
    EXPECT_NE(out_.find("\"NaN:0x7fa00001\""), std::string::npos);
    EXPECT_NE(out_.find("\"-Infinity\""), std::string::npos);
    EXPECT_NE(out_.find(" 0.3,"), std::string::npos);  // shortest digits of a float
    const std::string dump = out_;
    Put(Path("a.json"), dump);
    ASSERT_EQ(Run("write '" + Path("a.json") + "' '" + Path("b.dat") + "'"), 0) << err_;
    EXPECT_EQ(engine::ReadWholeFile(Path("b.dat")), engine::ReadWholeFile(Path("a.dat")));

    // Spellings that are no float are refused.
    for (const char* bad : {"\"nan\"", "\"NaN:0x00000001\"", "\"Inf\"", "1e60", "null"}) {
        SCOPED_TRACE(bad);
        std::string text = dump;
        const std::string field = "\"_LastSaveX\": ";
        // `at` ends up on the opening quote of "NaN", and 5 is the length of that value with both
        // quotes. For the last case the field becomes "_LastSaveX": null.
        auto at = text.find(field + "\"NaN\"") + field.size();
        text.replace(at, 5, bad);
        Put(Path("bad.json"), text);
        EXPECT_EQ(Run("write '" + Path("bad.json") + "' '" + Path("c.dat") + "'"), 1);
        // 1e60 is refused by the parser already, the others by the field.
        EXPECT_NE(err_.find("savetool: JSON"), std::string::npos) << err_;
        EXPECT_FALSE(fs::exists(Path("c.dat")));
    }
}

TEST_F(Savetool, ClearErrorsForWhatItCannotRead) {
    Put(Path("junk.dat"), "not a save");
    EXPECT_EQ(Run("dump '" + Path("junk.dat") + "'"), 1);
    EXPECT_NE(err_.find("savetool: NRBF: expected stream header"), std::string::npos) << err_;
    EXPECT_TRUE(out_.empty());

    EXPECT_EQ(Run("dump '" + Path("none.dat") + "'"), 1);
    EXPECT_NE(err_.find("cannot open"), std::string::npos) << err_;

    VesperRoraSaving().WriteFile(Path("a.dat"));
    ASSERT_EQ(Run("dump '" + Path("a.dat") + "'"), 0);
    auto j = nlohmann::json::parse(out_);

    struct Case {
        const char* name;
        void (*change)(nlohmann::json&);
        const char* error;
    };
    // Each change breaks one rule of a good dump. 120 is the first index past the 120 scene
    // entries, and 1 << 40 is a valid JSON integer that does not fit in 32 bits.
    const Case cases[] = {
        {"missing field", [](nlohmann::json& j) { j.erase("_Keys"); }, "missing field _Keys"},
        {"unknown field", [](nlohmann::json& j) { j["_Lives"] = 3; }, "unknown field _Lives"},
        {"array length", [](nlohmann::json& j) { j["_Spells"].push_back(0); },
         "_Spells has 6 entries, expected 5"},
        {"scene index", [](nlohmann::json& j) { j["_ThisLvl"] = 120; }, "_ThisLvl 120 is outside"},
        {"not a bool", [](nlohmann::json& j) { j["_Keys"][0] = 1; },
         "_Keys must hold true or false"},
        {"int too big", [](nlohmann::json& j) { j["_RealHp"] = 1LL << 40; },
         "_RealHp must hold 32-bit integers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so one error cannot hide behind the error of an earlier
        // case.
        auto bad = j;
        c.change(bad);
        Put(Path("bad.json"), bad.dump());
        EXPECT_EQ(Run("write '" + Path("bad.json") + "' '" + Path("out.dat") + "'"), 1);
        EXPECT_NE(err_.find(c.error), std::string::npos) << err_;
        EXPECT_FALSE(fs::exists(Path("out.dat")));
    }
    Put(Path("bad.json"), "{");
    EXPECT_EQ(Run("write '" + Path("bad.json") + "' '" + Path("out.dat") + "'"), 1);
    EXPECT_NE(err_.find("is not valid JSON"), std::string::npos) << err_;
    // An unknown command exits with 2, apart from the 1 of a command that failed.
    EXPECT_EQ(Run("frobnicate"), 2);
}

}  // namespace
