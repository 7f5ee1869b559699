// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AtomicWriteOptions {
    // Flush the new file and its folder to the disk before and after the rename (default on).
    // Off only where losing the write on a power cut does not matter (benchmarks, scratch files).
    bool sync = true;
};

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it and renames it over
// `path`. On any failure the temporary file is removed, `path` keeps its old content (or stays
// absent) and engine::Error says what failed. Temporary files of `path` that a killed process
// left behind ("NAME.tmp." and six letters or digits, not locked by a writer) are removed first.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     const AtomicWriteOptions& options = {});

struct ReadFileOptions {
    // Larger files are refused instead of read (default 16 MiB).
    std::size_t max_bytes = std::size_t{16} << 20;
};

// The whole content of `path`; engine::Error when it cannot be opened or read, or is too large.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path,
                                        const ReadFileOptions& options = {});

// True when `path` names an existing file (or anything else that exists there).
bool FileExists(const std::string& path);

// Removes the file; false when there was none. engine::Error when it exists and cannot go.
bool RemoveFile(const std::string& path);

}  // namespace engine
