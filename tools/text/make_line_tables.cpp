// Turns the two script files into the built-in line tables (a generated C++ source):
//   make_line_tables OUT.cpp COUNT lines_ru.txt lines_en.txt
//   make_line_tables OUT.cpp --empty
// Each file holds exactly COUNT lines, line k = entry k, UTF-8; "\n" in a line is a line break,
// "\\" a backslash. A wrong count, a stray backslash, a NUL byte or invalid UTF-8 fails with the
// file and line named.
// The output is two plain arrays of string literals that the tables are built from at start-up:
// a braced list of this many std::string objects takes the compiler minutes.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "line_tables.h"

namespace {

[[noreturn]] void Fail(const std::string& file, size_t line, const std::string& why) {
    std::cerr << file;
    if (line) std::cerr << ":" << line;
    std::cerr << ": error: " << why << "\n";
    std::exit(1);
}

std::vector<std::string> ReadTable(const std::string& file, size_t count) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, 0, "cannot read the file");
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> out;
    if (auto err = line_tables::Parse(all.str(), count, out)) Fail(file, err->line, err->why);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) == "--empty") {
        std::ofstream out(argv[1]);
        out << "#include \"dialogue/dialogue_mass.h\"\n\n"
               "const std::vector<std::string> DialogueMass::Rus;\n"
               "const std::vector<std::string> DialogueMass::Eng;\n"
               "const bool DialogueMass::FromScript = false;\n";
        return out ? 0 : 1;
    }
    if (argc != 5) {
        std::cerr << "usage: make_line_tables OUT.cpp COUNT lines_ru.txt lines_en.txt\n";
        return 2;
    }
    std::string countText = argv[2];
    size_t count = 0;
    auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (ec != std::errc() || end != countText.data() + countText.size() || count == 0)
        Fail(countText, 0, "the entry count must be a positive number");
    auto rus = ReadTable(argv[3], count);
    auto eng = ReadTable(argv[4], count);
    std::ofstream out(argv[1], std::ios::binary);
    out << line_tables::Source(rus, eng);
    if (!out) Fail(argv[1], 0, "cannot write");
    return 0;
}
