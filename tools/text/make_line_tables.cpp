// Turns the two script files into the built-in line tables (a generated C++ source):
//   make_line_tables OUT.cpp COUNT lines_ru.txt lines_en.txt
//   make_line_tables OUT.cpp --empty
// Each file holds exactly COUNT lines, line k = entry k, UTF-8; "\n" in a line is a line break,
// "\\" a backslash. A wrong count, a stray backslash or invalid UTF-8 fails with the file and
// line named.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/utf8.h"

namespace {

[[noreturn]] void Fail(const std::string& file, size_t line, const std::string& why) {
    std::cerr << file;
    if (line) std::cerr << ":" << line;
    std::cerr << ": error: " << why << "\n";
    std::exit(1);
}

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        size_t len = Utf8SequenceLength(s, i);
        if (!len) return false;
        i += len;
    }
    return true;
}

std::vector<std::string> ReadTable(const std::string& file, size_t count) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, 0, "cannot read the file");
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        lines.push_back(raw);
        start = end + 1;
    }
    if (lines.size() != count)
        Fail(file, 0,
             "holds " + std::to_string(lines.size()) + " lines, the tables need exactly " +
                 std::to_string(count));
    std::vector<std::string> out;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        if (!ValidUtf8(raw)) Fail(file, n + 1, "not valid UTF-8");
        std::string entry;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                entry += raw[i];
                continue;
            }
            if (i + 1 < raw.size() && raw[i + 1] == 'n') {
                entry += '\n';
            } else if (i + 1 < raw.size() && raw[i + 1] == '\\') {
                entry += '\\';
            } else {
                Fail(file, n + 1, "a backslash must be followed by n or another backslash");
            }
            ++i;
        }
        out.push_back(entry);
    }
    return out;
}

void WriteArray(std::ostream& out, const char* name, const std::vector<std::string>& table) {
    out << "const std::vector<std::string> DialogueMass::" << name << " = {\n";
    for (const std::string& e : table) {
        out << "    \"";
        for (char ch : e) {
            auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out << '\\' << ch;
            } else if (c == '\n') {
                out << "\\n";
            } else if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out << buf;
            } else {
                out << ch;
            }
        }
        out << "\",\n";
    }
    out << "};\n";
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
    size_t count = std::stoul(argv[2]);
    auto rus = ReadTable(argv[3], count);
    auto eng = ReadTable(argv[4], count);
    std::ostringstream body;
    body << "// Generated from the script files; do not edit.\n"
            "#include \"dialogue/dialogue_mass.h\"\n\n";
    WriteArray(body, "Rus", rus);
    WriteArray(body, "Eng", eng);
    body << "const bool DialogueMass::FromScript = true;\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << body.str();
    if (!out) Fail(argv[1], 0, "cannot write");
    return 0;
}
