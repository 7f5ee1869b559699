// The built-in line tables: their shape, and the build step that makes them from the script.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogue/dialog.h"
#include "dialogue/dialogue_mass.h"
#include "dialogue/utf8.h"

namespace {

// UTF-16 length of UTF-8 text; false in `bmp` when a character lies outside the basic plane.
size_t Utf16Units(const std::string& s, bool& bmp) {
    size_t units = 0;
    for (const TypedChar& c : SplitForTyping(s)) {
        units += static_cast<size_t>(c.units);
        if (c.units > 1) bmp = false;
    }
    return units;
}

std::vector<int> Separators() {
    std::vector<int> v = {204,  369,  387,  400,  402,  406,  446,  540,  689,  719,  730,
                          778,  780,  794,  824,  825,  828,  844,  886,  887,  909,  910,
                          953,  954,  997,  998,  1059, 1089, 1090, 1115, 1116, 1137, 1138,
                          1150, 1158, 1159, 1161, 1169, 1189, 1198, 1203, 1208, 1212, 1216,
                          1219, 1231, 1236, 1264, 1265, 1272, 1277, 1286, 1287, 1288, 1294,
                          1299, 1302, 1319, 1320, 1322, 1326};
    for (int i = 1073; i <= 1079; ++i)
        v.push_back(i);
    for (int i = 1101; i <= 1104; ++i)
        v.push_back(i);
    return v;
}

}  // namespace

TEST(LineTables, Shape) {
    if (!DialogueMass::FromScript) GTEST_SKIP() << "the script files are not in the tree yet";
    const auto& rus = DialogueMass::Rus;
    const auto& eng = DialogueMass::Eng;
    ASSERT_EQ(rus.size(), static_cast<size_t>(DialogueMass::kEntries));
    ASSERT_EQ(eng.size(), rus.size());
    EXPECT_EQ(Dialog::masDialRus, &rus);
    EXPECT_EQ(Dialog::masDialEng, &eng);
    EXPECT_EQ(rus[0], eng[0]) << "the marker is the same in both";
    EXPECT_FALSE(rus[0].empty());
    auto seps = Separators();
    ASSERT_EQ(seps.size(), 72u);
    std::vector<bool> empty(rus.size(), false);
    for (int i : seps)
        empty[static_cast<size_t>(i)] = true;
    for (size_t i = 0; i < rus.size(); ++i) {
        for (const auto* table : {&rus, &eng}) {
            const std::string& e = (*table)[i];
            const char* lang = table == &rus ? "ru " : "en ";
            EXPECT_EQ(e.empty(), empty[i]) << lang << i;
            bool bmp = true;
            EXPECT_LE(Utf16Units(e, bmp), 126u) << lang << i << ": " << e;
            EXPECT_TRUE(bmp) << lang << i;
            EXPECT_LE(std::count(e.begin(), e.end(), '\n'), 3) << lang << i;
            for (size_t k = 0; k < e.size(); k += std::max<size_t>(1, Utf8SequenceLength(e, k)))
                EXPECT_NE(Utf8SequenceLength(e, k), 0u) << lang << i << " byte " << k;
            if (!e.empty()) {
                EXPECT_NE(e.front(), ' ') << lang << i;
                EXPECT_NE(e.front(), '\n') << lang << i;
            }
        }
        EXPECT_EQ(rus[i].rfind("~ ", 0) == 0, eng[i].rfind("~ ", 0) == 0) << "tilde mark " << i;
    }
}

class LineTool : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("vesper_lines_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Runs the tool on ru.txt and en.txt; returns its exit code, with its error text in `err`.
    int Run(int count, std::string& err) {
        std::string cmd = std::string(VESPER_LINE_TOOL) + " " + (dir / "out.cpp").string() + " " +
                          std::to_string(count) + " " + (dir / "ru.txt").string() + " " +
                          (dir / "en.txt").string() + " 2> " + (dir / "err.txt").string();
        int rc = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        err = s.str();
        return rc;
    }
    std::string Output() {
        std::ifstream in(dir / "out.cpp");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(LineTool, DecodesBreaksAndBackslashesAndKeepsEmptyEntries) {
    Write("ru.txt", "Привет\\nмир\n\nпуть C:\\\\дом\n");
    Write("en.txt", "Hello\\nworld\r\n\r\npath C:\\\\home \"quoted\"\r\n");
    std::string err;
    ASSERT_EQ(Run(3, err), 0) << err;
    std::string out = Output();
    EXPECT_NE(out.find("\"Hello\\nworld\""), std::string::npos);
    EXPECT_NE(out.find("\"path C:\\\\home \\\"quoted\\\"\""), std::string::npos);
    EXPECT_NE(out.find("    \"\",\n"), std::string::npos);
    EXPECT_NE(out.find("FromScript = true"), std::string::npos);
}

TEST_F(LineTool, RejectsBadFilesNamingTheFileAndLine) {
    using namespace std::string_literals;
    struct Case {
        std::string ru;
        const char* want;
    } cases[] = {
        {"one\ncut\0here\nthree\n"s, "ru.txt:2: error: holds a NUL byte"},
        // Overlong forms, a UTF-16 surrogate, above U+10FFFF, a lead byte that never starts one.
        {"one\n\xC0\xAF\nthree\n", "ru.txt:2: error: not valid UTF-8"},
        {"one\n\xE0\x80\xAF\nthree\n", "ru.txt:2: error: not valid UTF-8"},
        {"one\n\xF0\x80\x80\xAF\nthree\n", "ru.txt:2: error: not valid UTF-8"},
        {"one\ntwo\n\xED\xA0\x80\n", "ru.txt:3: error: not valid UTF-8"},
        {"one\ntwo\n\xF4\x90\x80\x80\n", "ru.txt:3: error: not valid UTF-8"},
        {"\xF5\x80\x80\x80\ntwo\nthree\n", "ru.txt:1: error: not valid UTF-8"},
        {"one\ntwo\n", "ru.txt: error: holds 2 lines, the tables need exactly 3"},
        {"one\ntwo\nthree\nfour\n", "holds 4 lines"},
        {"one\nbad \\t escape\nthree\n", "ru.txt:2: error: a backslash"},
        {"one\ntwo\ntrailing\\\n", "ru.txt:3: error: a backslash"},
        {"one\n\xff\xfe\nthree\n", "ru.txt:2: error: not valid UTF-8"},
    };
    Write("en.txt", "a\nb\nc\n");
    for (const auto& c : cases) {
        Write("ru.txt", c.ru);
        std::string err;
        EXPECT_NE(Run(3, err), 0) << c.want;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.cpp")) << c.want;
        EXPECT_NE(err.find(c.want), std::string::npos) << err;
    }
}

TEST_F(LineTool, TheOutputCompilesWithWarningsAsErrorsWhateverTheText) {
    // "??!" and the like would be trigraphs; the highest code points, the edges of the
    // surrogates and digits after an escaped byte stay as they are.
    Write("ru.txt", "What?\?! ?\?= ?\?/ ?\?'\n\xF4\x8F\xBF\xBF \xED\x9F\xBF \xEE\x80\x80\nЖ1\n");
    Write("en.txt", "Really?\?\?\n\"quoted\" C:\\\\\n7\n");
    std::string err;
    ASSERT_EQ(Run(3, err), 0) << err;
    std::string out = Output();
    EXPECT_EQ(out.find("??"), std::string::npos);
    std::string cmd = std::string(VESPER_CXX) + " -std=c++20 -Wall -Wextra -Wpedantic -Werror " +
                      "-fsyntax-only -I" + VESPER_SOURCE_DIR + "/src " +
                      (dir / "out.cpp").string() + " 2> " + (dir / "cc.txt").string();
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "cc.txt");
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(rc, 0) << s.str();
}
