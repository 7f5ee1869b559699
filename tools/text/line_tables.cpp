#include "line_tables.h"

#include <cstdio>

#include "dialogue/utf8.h"

namespace line_tables {

namespace {

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = Utf8SequenceLength(s, i);
        if (!len) return false;
        i += len;
    }
    return true;
}

void WriteArray(std::string& out, const char* name, const std::vector<std::string>& table) {
    out += "const char* const k";
    out += name;
    out += "[] = {\n";
    for (const std::string& e : table) {
        out += "    ";
        out += Literal(e);
        out += ",\n";
    }
    out += "};\n";
}

}  // namespace

std::optional<Error> Parse(std::string text, std::size_t count, std::vector<std::string>& out) {
    out.clear();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        lines.push_back(std::move(raw));
        start = end + 1;
    }
    if (lines.size() != count)
        return Error{0, "holds " + std::to_string(lines.size()) +
                            " lines, the tables need exactly " + std::to_string(count)};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        if (raw.find('\0') != std::string::npos) return Error{n + 1, "holds a NUL byte"};
        if (!ValidUtf8(raw)) return Error{n + 1, "not valid UTF-8"};
        std::string entry;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                entry += raw[i];
                continue;
            }
            if (i + 1 < raw.size() && raw[i + 1] == 'n') {
                entry += '\n';
            } else if (i + 1 < raw.size() && raw[i + 1] == '\\') {
                entry += '\\';
            } else {
                return Error{n + 1, "a backslash must be followed by n or another backslash"};
            }
            ++i;
        }
        out.push_back(std::move(entry));
    }
    return std::nullopt;
}

std::string Literal(const std::string& entry) {
    std::string out = "\"";
    for (char ch : entry) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '?') {
            out += "\\?";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            // Always three octal digits, so that a following digit is never taken into it.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

std::string Source(const std::vector<std::string>& rus, const std::vector<std::string>& eng) {
    std::string out =
        "// Generated from the script files; do not edit.\n"
        "#include \"dialogue/dialogue_mass.h\"\n\n"
        "#include <iterator>\n\n"
        "namespace {\n";
    WriteArray(out, "Rus", rus);
    WriteArray(out, "Eng", eng);
    out +=
        "}  // namespace\n\n"
        "const std::vector<std::string> DialogueMass::Rus(std::begin(kRus), std::end(kRus));\n"
        "const std::vector<std::string> DialogueMass::Eng(std::begin(kEng), std::end(kEng));\n"
        "const bool DialogueMass::FromScript = true;\n";
    return out;
}

}  // namespace line_tables
