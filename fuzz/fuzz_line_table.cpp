// Line tables: a script file through the table build. Whatever it accepts must come out as
// literals that read back as the entries, with nothing a compiler would take as a trigraph.
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/utf8.h"
#include "text/line_tables.h"

namespace {

// Reads a literal as Literal writes it (quotes, \" \\ \? \n and three-digit octal escapes).
bool Decode(const std::string& lit, std::string& out) {
    if (lit.size() < 2 || lit.front() != '"' || lit.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < lit.size(); ++i) {
        char c = lit[i];
        if (c == '?' && i + 1 < lit.size() && lit[i + 1] == '?') return false;
        if (c != '\\') {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                return false;
            out += c;
            continue;
        }
        if (++i + 1 >= lit.size()) return false;  // a backslash before the closing quote
        char e = lit[i];
        if (e == '"' || e == '\\' || e == '?') {
            out += e;
        } else if (e == 'n') {
            out += '\n';
        } else if (e >= '0' && e <= '7' && i + 3 < lit.size()) {
            out += static_cast<char>((e - '0') * 64 + (lit[i + 1] - '0') * 8 + (lit[i + 2] - '0'));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // As many entries as the file has lines, so that the count check passes and the rest runs.
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    std::vector<std::string> entries;
    if (line_tables::Parse(text, lines, entries)) return 0;
    for (const std::string& e : entries) {
        if (e.find('\0') != std::string::npos) std::abort();
        for (std::size_t i = 0; i < e.size();) {
            std::size_t len = Utf8SequenceLength(e, i);
            if (!len) std::abort();
            i += len;
        }
        std::string back;
        if (!Decode(line_tables::Literal(e), back) || back != e) std::abort();
    }
    if (!entries.empty()) {
        std::string source = line_tables::Source(entries, entries);
        if (source.find("??") != std::string::npos) std::abort();
    }
    return 0;
}
