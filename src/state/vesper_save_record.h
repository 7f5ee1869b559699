// The save record: the whole progress in one object, and its file form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf.h"

// Fields in declaration order, which is also their order in the file; their names (leading
// underscore included) are the member names in the file.
class VesperRoraSaving {
  public:
    static constexpr std::size_t kScenes = 120;
    static constexpr std::size_t kEvents = 50;
    static constexpr std::size_t kKeys = 10;
    static constexpr std::size_t kSpellSlots = 5;
    // Health a file may hold; anything else is damage and reads as the new-game health.
    static constexpr int kMinSavedHp = 1;
    static constexpr int kMaxSavedHp = 10000;
    static constexpr int kResetHp = 5;

    // The library the file names for the class.
    static constexpr const char* kLibrary =
        "VesperRora, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    int _RealHp = 5;
    int _ThisLvl = 1;
    int _LastLvl = 1;
    std::vector<float> _LevelCoordsX = std::vector<float>(kScenes, 0.0f);
    std::vector<float> _LevelCoordsY = std::vector<float>(kScenes, 0.0f);
    std::vector<bool> _UsedEvents = std::vector<bool>(kEvents, false);
    std::vector<bool> _Keys = std::vector<bool>(kKeys, false);
    std::vector<bool> _HeroWasHere = std::vector<bool>(kScenes, false);
    std::vector<int> _Spells = std::vector<int>(kSpellSlots, 0);
    float _LastSaveX = 0.0f;
    float _LastSaveY = 0.0f;

    // Throws engine::Error naming the first field whose array length is not 120, 120, 50, 10,
    // 120, 5, or a _ThisLvl outside 0 to 119.
    void Validate() const;

    // The file bytes (MS-NRBF). Validates first, so no unreadable file is ever written.
    std::vector<std::uint8_t> Serialize() const;
    // The record from file bytes; engine::Error when they are not a valid record.
    static VesperRoraSaving Deserialize(std::span<const std::uint8_t> bytes);

    // Replaces the file at `path` atomically: a failed write leaves the old file as it was.
    void WriteFile(const std::string& path) const;
    // Reads the file at `path`. When it is missing or cannot be read back as a record, logs why
    // and throws engine::Error; the file is left untouched.
    static VesperRoraSaving ReadFile(const std::string& path);

    // The class the reader accepts: name, member names and types.
    static const engine::NrbfClass& Schema();

    // The save file: the persistent data folder followed by "/VesperData.dat".
    static std::string Path();
    // True when the save file is there (false also when the data folder cannot be named).
    static bool Exists();

    // The whole current progress (with the hero's live health and spell slots) into the file,
    // replacing it atomically. engine::Error when it cannot be written; the old file stays.
    static void SaveAll();
    // The file into the progress; when there is no file, a reset and a fresh file. A file that
    // cannot be read back: engine::Error, logged, nothing changed and the file left as it is.
    static void LoadAll();
    // Deletes the file, resets the progress and writes a fresh file. Errors end it silently
    // (logged): a failed delete changes nothing, a failed write leaves the progress reset.
    static void DeleteAll();
    // Commits the current event flags and health to the file, keeping the rest of the file;
    // in memory only the health mirror and the keys take the file's values.
    static void UpdateEvents();

    bool operator==(const VesperRoraSaving&) const = default;
};
