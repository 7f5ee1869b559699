/*
 * Maps relative file names to paths in one data folder and does the file work there. Every file
 * operation goes through PathOf first, so a refused name throws before the disk is touched. Create
 * and WriteAll then make the parent folders; the reading calls and Delete do not.
 */
#include "platform/storage.h"

#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/error.h"

namespace engine {

// A variable that is set but empty counts as unset. The last fallback is relative to the working
// directory.
std::string Storage::DefaultFolder() {
    if (const char* dir = std::getenv("VESPER_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/vesper";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/vesper";
    return ".vesper-data";
}

Storage::Storage(StorageOptions options)
    : folder_(options.folder.empty() ? DefaultFolder() : std::move(options.folder)) {}

Storage& Storage::Get() {
    auto* s = World::Get().GetService<Storage>();
    if (!s) throw Error("no data folder service is running");
    return *s;
}

// Checks the text of the name alone; the file need not exist.
std::string Storage::PathOf(std::string_view name) const {
    std::string n(name);
    auto bad = [&](const char* why) {
        return Error("file name '" + n + "' is not allowed in the data folder: " + why);
    };
    if (n.empty()) throw bad("empty");
    if (n.front() == '/') throw bad("absolute");
    if (n.find('\\') != std::string::npos) throw bad("backslash");
    if (n.find('\0') != std::string::npos) throw bad("NUL character");
    size_t start = 0;
    // Walks the parts between slashes and compares whole parts: "a/../b" is refused at its second
    // part, while "a..b" passes. When no slash is left, end becomes the size and start moves past
    // it, which ends the loop.
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        std::string_view part(n.data() + start, end - start);
        if (part == "..") throw bad("'..' leaves the folder");
        start = end + 1;
    }
    if (n.back() == '/') throw bad("names a folder");
    return folder_ + "/" + n;
}

void Storage::MakeFolderFor(const std::string& path) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Tests the error code, not the return value, because create_directories also returns false
    // when the folder already exists.
    if (ec) throw Error("cannot make the data folder for " + path + ": " + ec.message());
}

bool Storage::Exists(std::string_view name) const {
    return FileExists(PathOf(name));
}

std::ofstream Storage::Create(std::string_view name) {
    std::string path = PathOf(name);
    MakeFolderFor(path);
    // Truncates the old file at once, so its content is gone before anything new is written;
    // WriteAll replaces a file atomically instead.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("cannot create " + path);
    return out;
}

std::ifstream Storage::Open(std::string_view name) const {
    std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open " + path);
    return in;
}

std::vector<std::uint8_t> Storage::ReadAll(std::string_view name) const {
    return ReadWholeFile(PathOf(name));
}

void Storage::WriteAll(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::string path = PathOf(name);
    // The folder has to exist before the file can be written into it.
    MakeFolderFor(path);
    WriteFileAtomic(path, bytes);
}

bool Storage::Delete(std::string_view name) {
    return RemoveFile(PathOf(name));
}

}  // namespace engine
