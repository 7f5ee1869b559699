/*
 * Turns the game's progress into a checked record, the record into file bytes, and back again.
 * Saving runs from the live statics through FromProgress, Validate and the NRBF writer to the
 * storage folder; loading runs the other way and touches the statics only once a whole record has
 * been read. Schema, Serialize and Deserialize share one member order, so a change to one has to
 * be made in all three. The progress statics, the hero's health and the spell slots are shared
 * state, which UpdateEvents swaps out for a moment and puts back.
 */
#include "state/vesper_save_record.h"

#include <utility>

#include "hero/character1.h"
#include "hero/spells.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "state/event_saving_system.h"

namespace {

using engine::NrbfType;

// Lengths are checked because the vectors can be resized freely while the file form has fixed
// sizes. With 49 event flags the message reads "_UsedEvents has 49 entries, expected 50".
template <class T>
void CheckLength(const std::vector<T>& values, std::size_t want, const char* name) {
    if (values.size() != want)
        throw engine::Error(std::string("save record: ") + name + " has " +
                            std::to_string(values.size()) + " entries, expected " +
                            std::to_string(want));
}

// Moves the value out of member i, so each index is good for one call. T has to be the type Schema
// lists at that index; std::get throws on any other.
template <class T>
T Take(engine::NrbfObject& object, std::size_t i) {
    return std::get<T>(std::move(object.members[i].value));
}

}  // namespace

// Built on the first call and shared from then on. The position of an entry is its index in
// Deserialize and its turn in Serialize.
const engine::NrbfClass& VesperRoraSaving::Schema() {
    static const engine::NrbfClass schema{"VesperRoraSaving",
                                          {{"_RealHp", NrbfType::Int32},
                                           {"_ThisLvl", NrbfType::Int32},
                                           {"_LastLvl", NrbfType::Int32},
                                           {"_LevelCoordsX", NrbfType::SingleArray},
                                           {"_LevelCoordsY", NrbfType::SingleArray},
                                           {"_UsedEvents", NrbfType::BooleanArray},
                                           {"_Keys", NrbfType::BooleanArray},
                                           {"_HeroWasHere", NrbfType::BooleanArray},
                                           {"_Spells", NrbfType::Int32Array},
                                           {"_LastSaveX", NrbfType::Single},
                                           {"_LastSaveY", NrbfType::Single}}};
    return schema;
}

// Throws at the first mismatch, arrays before the scene number. Health and _LastLvl are not
// checked here: Deserialize handles health by itself, and _LastLvl passes with any value.
void VesperRoraSaving::Validate() const {
    CheckLength(_LevelCoordsX, kScenes, "_LevelCoordsX");
    CheckLength(_LevelCoordsY, kScenes, "_LevelCoordsY");
    CheckLength(_UsedEvents, kEvents, "_UsedEvents");
    CheckLength(_Keys, kKeys, "_Keys");
    CheckLength(_HeroWasHere, kScenes, "_HeroWasHere");
    CheckLength(_Spells, kSpellSlots, "_Spells");
    // Scene 119 passes, 120 and -1 throw.
    if (_ThisLvl < 0 || static_cast<std::size_t>(_ThisLvl) >= kScenes)
        throw engine::Error("save record: _ThisLvl " + std::to_string(_ThisLvl) +
                            " is outside 0 to " + std::to_string(kScenes - 1));
}

std::vector<std::uint8_t> VesperRoraSaving::Serialize() const {
    Validate();
    const auto& schema = Schema();
    engine::NrbfObject object{kLibrary, schema.class_name, {}};
    // Names each value by the number of members already added: the third call finds two in the
    // list and takes schema entry 2, "_LastLvl". The calls below therefore have to follow the
    // schema's order, since a swapped pair would be stored under each other's names.
    auto add = [&](engine::NrbfValue v) {
        object.members.push_back({schema.members[object.members.size()].name, std::move(v)});
    };
    add(std::int32_t{_RealHp});
    add(std::int32_t{_ThisLvl});
    add(std::int32_t{_LastLvl});
    add(_LevelCoordsX);
    add(_LevelCoordsY);
    add(_UsedEvents);
    add(_Keys);
    add(_HeroWasHere);
    // Copied element by element into the fixed-width type that the Int32Array member holds.
    add(std::vector<std::int32_t>(_Spells.begin(), _Spells.end()));
    add(_LastSaveX);
    add(_LastSaveY);
    return engine::WriteNrbf(object);
}

VesperRoraSaving VesperRoraSaving::Deserialize(std::span<const std::uint8_t> bytes) {
    auto object = engine::ReadNrbf(bytes, Schema());
    VesperRoraSaving r;
    r._RealHp = Take<std::int32_t>(object, 0);
    // A bad health value is replaced and the rest of the record kept, unlike a wrong array length,
    // which rejects the whole file. So 0 and 10001 both become 5, while 1 and 10000 stay.
    if (r._RealHp < kMinSavedHp || r._RealHp > kMaxSavedHp) {
        // Damage, not play: the game never stores more than a full heart bar and its upgrades.
        engine::Log::Line("save record: _RealHp ", r._RealHp, " is outside ", kMinSavedHp, " to ",
                          kMaxSavedHp, "; the hero starts with ", kResetHp);
        r._RealHp = kResetHp;
    }
    r._ThisLvl = Take<std::int32_t>(object, 1);
    r._LastLvl = Take<std::int32_t>(object, 2);
    r._LevelCoordsX = Take<std::vector<float>>(object, 3);
    r._LevelCoordsY = Take<std::vector<float>>(object, 4);
    r._UsedEvents = Take<std::vector<bool>>(object, 5);
    r._Keys = Take<std::vector<bool>>(object, 6);
    r._HeroWasHere = Take<std::vector<bool>>(object, 7);
    auto spells = Take<std::vector<std::int32_t>>(object, 8);
    r._Spells.assign(spells.begin(), spells.end());
    r._LastSaveX = Take<float>(object, 9);
    r._LastSaveY = Take<float>(object, 10);
    // Runs last, when all fields are filled, so a caller never receives a record with wrong array
    // lengths or a scene number out of range.
    r.Validate();
    return r;
}

void VesperRoraSaving::WriteFile(const std::string& path) const {
    engine::WriteFileAtomic(path, Serialize());
}

// Logs the path with the reason, then rethrows the same exception, so the caller still has to
// handle the failure. Exceptions of other types pass through without this log line.
VesperRoraSaving VesperRoraSaving::ReadFile(const std::string& path) {
    try {
        return Deserialize(engine::ReadWholeFile(path));
    } catch (const engine::Error& e) {
        engine::Log::Line("Save file ", path, " cannot be read back: ", e.what());
        throw;
    }
}

// ---- the save file and the progress ----

namespace {

using Progress = EventSavingSystem;

// Health comes from the live hero, not from Progress::RealHp, which is only the mirror filled on
// loading.
VesperRoraSaving FromProgress() {
    VesperRoraSaving r;
    r._RealHp = Character1::HP;
    r._ThisLvl = Progress::ThisLvl;
    r._LastLvl = Progress::LastLvl;
    r._LevelCoordsX = Progress::LevelCoordsX;
    r._LevelCoordsY = Progress::LevelCoordsY;
    r._UsedEvents = Progress::UsedEvents;
    r._Keys = Progress::Keys;
    r._HeroWasHere = Progress::HeroWasHere;
    r._Spells = Spells::SpellsList;
    r._LastSaveX = Progress::LastSaveX;
    r._LastSaveY = Progress::LastSaveY;
    return r;
}

// The counterpart of FromProgress, except that health goes into the mirror RealHp and
// Character1::HP is left alone. The arrays are moved, so the record is spent afterwards.
void IntoProgress(VesperRoraSaving&& r) {
    Progress::RealHp = r._RealHp;
    Progress::ThisLvl = r._ThisLvl;
    Progress::LastLvl = r._LastLvl;
    Progress::LevelCoordsX = std::move(r._LevelCoordsX);
    Progress::LevelCoordsY = std::move(r._LevelCoordsY);
    Progress::UsedEvents = std::move(r._UsedEvents);
    Progress::Keys = std::move(r._Keys);
    Progress::HeroWasHere = std::move(r._HeroWasHere);
    Spells::SpellsList = std::move(r._Spells);
    Progress::LastSaveX = r._LastSaveX;
    Progress::LastSaveY = r._LastSaveY;
}

}  // namespace

namespace {
constexpr const char* kSaveFile = "VesperData.dat";
}

std::string VesperRoraSaving::Path() {
    return engine::Storage::Get().PathOf(kSaveFile);
}

void VesperRoraSaving::SaveAll() {
    // Checked record, then the atomic replace (temporary file, flush, rename) into the data
    // folder, which is made on the first save of a device.
    engine::Storage::Get().WriteAll(kSaveFile, FromProgress().Serialize());
}

void VesperRoraSaving::LoadAll() {
    const std::string path = Path();
    if (engine::FileExists(path)) {
        // Read and checked whole before any static changes.
        IntoProgress(ReadFile(path));
        return;
    }
    DeleteAll();
    Progress::ThisLvl =
        Progress::ThisLvl >= Progress::kPart2Scene ? Progress::kPart2Scene : Progress::kPart1Scene;
    Progress::RealHp = 5;
    Spells::SpellsList.assign(Spells::kSlots, 0);
}

// Path goes through the storage service, which may throw; that counts as no save file, so callers
// need no handler of their own.
bool VesperRoraSaving::Exists() {
    try {
        return engine::FileExists(Path());
    } catch (const std::exception&) {
        return false;
    }
}

void VesperRoraSaving::DeleteAll() {
    try {
        // Comes first on purpose: if the removal throws, the resets below are skipped and the
        // progress in memory survives.
        engine::RemoveFile(Path());
        Progress::RealHp = 5;
        Progress::ThisLvl = 0;
        Progress::LastLvl = 0;
        Progress::LevelCoordsX.assign(kScenes, 0.0f);
        Progress::LevelCoordsY.assign(kScenes, 0.0f);
        Progress::UsedEvents.assign(kEvents, false);
        Progress::Keys.assign(kKeys, false);
        Progress::HeroWasHere.assign(kScenes, false);
        Progress::LastSaveX = 0;
        Progress::LastSaveY = 0;
        Spells::SpellsList.assign(Spells::kSlots, 0);
        // Has to follow the resets, because it writes whatever the statics hold at this moment.
        // Its length check also requires Spells::kSlots to equal the record's 5 slots.
        SaveAll();
    } catch (const std::exception& e) {
        engine::Log::Line("Save file reset failed: ", e.what());
    }
}

// Works by a swap: copy the current progress, load the file over it, put the current event flags
// on top, save, then restore the copies. If memory is in scene 20 with flag 7 newly set and the
// file says scene 12, the file ends up with scene 12 and flag 7, and memory is back in scene 20.
void VesperRoraSaving::UpdateEvents() {
    const int thisLvl = Progress::ThisLvl, lastLvl = Progress::LastLvl;
    auto coordsX = Progress::LevelCoordsX, coordsY = Progress::LevelCoordsY;
    auto events = Progress::UsedEvents;
    auto visited = Progress::HeroWasHere;
    const float saveX = Progress::LastSaveX, saveY = Progress::LastSaveY;
    auto spells = Spells::SpellsList;
    // Moves the copies out, so it may run only once per call: either before the rethrow or at the
    // end. The event flags are not in it because they are already back in place before the save.
    auto putBack = [&] {
        Progress::ThisLvl = thisLvl;
        Progress::LastLvl = lastLvl;
        Progress::LevelCoordsX = std::move(coordsX);
        Progress::LevelCoordsY = std::move(coordsY);
        Progress::HeroWasHere = std::move(visited);
        Spells::SpellsList = std::move(spells);
        Progress::LastSaveX = saveX;
        Progress::LastSaveY = saveY;
    };
    LoadAll();  // a file that cannot be read ends the commit here, nothing changed
    // Must come after LoadAll, which overwrites the flags with the file's older ones, and before
    // SaveAll, which writes them.
    Progress::UsedEvents = std::move(events);
    try {
        SaveAll();
    } catch (...) {
        // A failed write must not leave the file's progress in place of the current one.
        putBack();
        throw;
    }
    putBack();
}
