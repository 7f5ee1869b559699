#include "state/vesper_save_record.h"

#include <utility>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/log.h"

namespace {

using engine::NrbfType;

template <class T>
void CheckLength(const std::vector<T>& values, std::size_t want, const char* name) {
    if (values.size() != want)
        throw engine::Error(std::string("save record: ") + name + " has " +
                            std::to_string(values.size()) + " entries, expected " +
                            std::to_string(want));
}

template <class T>
T Take(engine::NrbfObject& object, std::size_t i) {
    return std::get<T>(std::move(object.members[i].value));
}

}  // namespace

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

void VesperRoraSaving::Validate() const {
    CheckLength(_LevelCoordsX, kScenes, "_LevelCoordsX");
    CheckLength(_LevelCoordsY, kScenes, "_LevelCoordsY");
    CheckLength(_UsedEvents, kEvents, "_UsedEvents");
    CheckLength(_Keys, kKeys, "_Keys");
    CheckLength(_HeroWasHere, kScenes, "_HeroWasHere");
    CheckLength(_Spells, kSpellSlots, "_Spells");
    if (_ThisLvl < 0 || static_cast<std::size_t>(_ThisLvl) >= kScenes)
        throw engine::Error("save record: _ThisLvl " + std::to_string(_ThisLvl) +
                            " is outside 0 to " + std::to_string(kScenes - 1));
}

std::vector<std::uint8_t> VesperRoraSaving::Serialize() const {
    Validate();
    const auto& schema = Schema();
    engine::NrbfObject object{kLibrary, schema.class_name, {}};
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
    add(std::vector<std::int32_t>(_Spells.begin(), _Spells.end()));
    add(_LastSaveX);
    add(_LastSaveY);
    return engine::WriteNrbf(object);
}

VesperRoraSaving VesperRoraSaving::Deserialize(std::span<const std::uint8_t> bytes) {
    auto object = engine::ReadNrbf(bytes, Schema());
    VesperRoraSaving r;
    r._RealHp = Take<std::int32_t>(object, 0);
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
    r.Validate();
    return r;
}

void VesperRoraSaving::WriteFile(const std::string& path) const {
    engine::WriteFileAtomic(path, Serialize());
}

VesperRoraSaving VesperRoraSaving::ReadFile(const std::string& path) {
    try {
        return Deserialize(engine::ReadWholeFile(path));
    } catch (const engine::Error& e) {
        engine::Log::Line("Save file ", path, " cannot be read back: ", e.what());
        throw;
    }
}
