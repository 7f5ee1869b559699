/*
 * Keeps integer settings in an in-memory map that mirrors one JSON file. The constructor settles
 * the folder and path and fills the map; lookups are then answered from memory, and each change
 * rewrites the whole file from the map. Exceptions from parsing or storing the file end in a log
 * line, so callers can go on using the map.
 */
#include "platform/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

std::string Prefs::DefaultFolder() {
    return UserFolder("VESPER_CONFIG_DIR", "XDG_CONFIG_HOME", ".config/vesper", ".vesper-config");
}

// folder_ is declared before path_ and so is initialised first; path_ is built from it.
Prefs::Prefs(PrefsOptions options)
    : folder_(options.folder.empty() ? DefaultFolder() : std::move(options.folder)),
      path_(folder_ + "/prefs.json") {
    Read();
}

Prefs& Prefs::Get() {
    auto* p = World::Get().GetService<Prefs>();
    if (!p) throw Error("no preferences store is running");
    return *p;
}

void Prefs::Read() {
    // A missing file is not an error: the map stays empty and nothing is logged.
    if (!FileExists(path_)) return;
    try {
        auto bytes = ReadWholeFile(path_, {.max_bytes = std::size_t{1} << 20});
        nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!j.is_object()) throw Error("not a JSON object");
        for (auto& [key, value] : j.items()) {
            // One bad entry is skipped without losing the others. It is not kept in the map, so
            // the next Write drops it from the file.
            if (!value.is_number_integer()) {
                Log::Line("Preferences: key '", key, "' in ", path_, " is not an integer; ignored");
                continue;
            }
            // Unsigned numbers of 2^63 and above would wrap as long long.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= std::uint64_t{INT32_MAX}
                            : value.get<std::int64_t>() >= INT32_MIN &&
                                  value.get<std::int64_t>() <= INT32_MAX;
            // For example, 2147483647 still fits, while 2147483648 is one above INT32_MAX and is
            // skipped.
            if (!fits) {
                Log::Line("Preferences: key '", key, "' in ", path_, " is out of range; ignored");
                continue;
            }
            values_[key] = value.get<int>();
        }
    } catch (const std::exception& e) {
        // Entries taken before the exception go too, so the result is the whole file or nothing.
        values_.clear();
        Log::Line("Preferences file ", path_, " is damaged (", e.what(),
                  "); starting with no preferences");
    }
}

void Prefs::Write() {
    // Starting from an object makes an empty map store {} and not null, which Read would reject.
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, value] : values_)
        j[key] = value;
    try {
        // A key that is not UTF-8 is stored with replacement characters, never thrown out.
        std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // The overload with an error code does not throw, so the write below is tried either way.
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        WriteFileAtomic(path_,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        Log::Line("Preferences: cannot store ", path_, ": ", e.what());
    }
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // An unchanged value costs no write, unless the file is gone and has to be made again.
    if (it != values_.end() && it->second == value && FileExists(path_)) return;
    values_[std::string(key)] = value;
    Write();
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write();
}

}  // namespace engine
