// The line-table reader, apart from the others: it needs only the table tool's code.
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "dialogue/utf8.h"
#include "readers.h"
#include "text/line_tables.h"

namespace fuzz {
namespace {

// Reads a literal as line_tables::Literal writes it (\" \\ \? \n and three-digit octal).
bool Decode(const std::string& lit, std::string& out) {
    if (lit.size() < 2 || lit.front() != '"' || lit.back() != '"') return false;
    out.clear();
    const std::size_t end = lit.size() - 1;  // the closing quote
    for (std::size_t i = 1; i < end; ++i) {
        char c = lit[i];
        if (c != '\\') {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7F || c == '"' || (c == '?' && lit[i + 1] == '?')) return false;
            out += c;
            continue;
        }
        if (++i >= end) return false;
        char e = lit[i];
        if (e == '"' || e == '\\' || e == '?') {
            out += e;
        } else if (e == 'n') {
            out += '\n';
        } else if (e >= '0' && e <= '3' && i + 2 < end) {
            // A first digit of at most 3 keeps the value within one byte: \303 gives 3 * 64 + 0 *
            // 8 + 3 = 195.
            out += static_cast<char>((e - '0') * 64 + (lit[i + 1] - '0') * 8 + (lit[i + 2] - '0'));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void ReadLineTable(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    // A last line without a newline still counts: "a\nb" holds one newline but gives 2 lines.
    if (!text.empty() && text.back() != '\n') ++lines;
    std::vector<std::string> entries;
    // Rejected input throws; a broken promise about accepted input aborts below.
    if (auto error = line_tables::Parse(text, lines, entries)) throw std::runtime_error(error->why);
    for (const std::string& e : entries) {
        if (e.find('\0') != std::string::npos) std::abort();
        // The loop step runs after the body, so a zero length aborts before it could leave i
        // standing still.
        for (std::size_t i = 0; i < e.size(); i += Utf8SequenceLength(e, i))
            if (!Utf8SequenceLength(e, i)) std::abort();
        std::string back;
        if (!Decode(line_tables::Literal(e), back) || back != e) std::abort();
    }
    if (!entries.empty() && line_tables::Source(entries, entries).find("??") != std::string::npos)
        std::abort();
}

}  // namespace fuzz
