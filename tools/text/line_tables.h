// The line-table build step's reading and writing, apart from its command line so that the
// tests and the fuzz harness reach it too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace line_tables {

struct Error {
    std::size_t line = 0;  // 1-based; 0 for the file as a whole
    std::string why;
};

// Splits one script file into exactly `count` decoded entries ("\n" a line break, "\\" a
// backslash; a UTF-8 byte order mark and CR line ends are dropped). The first fault found is
// returned, and `out` is then unspecified.
std::optional<Error> Parse(std::string text, std::size_t count, std::vector<std::string>& out);

// One entry as a C++ string literal, quotes included: only printable ASCII stays as it is, and
// '?' is escaped so that no trigraph can form.
std::string Literal(const std::string& entry);

// The generated source: the two tables as plain arrays of literals and the vectors built from
// them. Both tables hold at least one entry.
std::string Source(const std::vector<std::string>& rus, const std::vector<std::string>& eng);

}  // namespace line_tables
