// Save file support tool.
//   savetool dump FILE             prints the save record as JSON
//   savetool write JSON_FILE FILE  writes a save file from such JSON
// Both go through the game's own codec; a file it cannot read is an error with exit code 1.
// Dumping then writing gives back the same bytes for every record the game reads.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/log.h"
#include "state/vesper_save_record.h"

namespace {

// Floats are held as floats: printed with their shortest round-trip digits ("-0.0" keeps its
// sign) and read back with strtof, never through a double.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

constexpr std::uint32_t kQuietNaN = 0x7fc00000u;

// JSON has no NaN or infinity: those are strings, "NaN" for the usual quiet NaN and
// "NaN:0x7fa00001" with the bits for any other.
Json FloatJson(float f) {
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    if (std::isnan(f)) {
        auto bits = std::bit_cast<std::uint32_t>(f);
        if (bits == kQuietNaN) return "NaN";
        char text[24];
        std::snprintf(text, sizeof text, "NaN:0x%08x", static_cast<unsigned>(bits));
        return text;
    }
    return f;
}

Json FloatsJson(const std::vector<float>& values) {
    Json out = Json::array();
    for (float f : values)
        out.push_back(FloatJson(f));
    return out;
}

Json ToJson(const VesperRoraSaving& r) {
    Json j;
    j["_RealHp"] = r._RealHp;
    j["_ThisLvl"] = r._ThisLvl;
    j["_LastLvl"] = r._LastLvl;
    j["_LevelCoordsX"] = FloatsJson(r._LevelCoordsX);
    j["_LevelCoordsY"] = FloatsJson(r._LevelCoordsY);
    j["_UsedEvents"] = r._UsedEvents;
    j["_Keys"] = r._Keys;
    j["_HeroWasHere"] = r._HeroWasHere;
    j["_Spells"] = r._Spells;
    j["_LastSaveX"] = FloatJson(r._LastSaveX);
    j["_LastSaveY"] = FloatJson(r._LastSaveY);
    return j;
}

const Json& Field(const Json& j, const char* name) {
    if (!j.contains(name)) throw engine::Error(std::string("JSON: missing field ") + name);
    return j.at(name);
}

int Int(const Json& v, const char* name) {
    bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                : v.is_number_integer()
                    ? v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX
                    : false;
    if (!fits) throw engine::Error(std::string("JSON: ") + name + " must hold 32-bit integers");
    return v.get<int>();
}

float Float(const Json& v, const char* name) {
    // A number too big for a float reads as infinity: only the string spells that.
    if (v.is_number_float() && std::isfinite(v.get<float>())) return v.get<float>();
    if (v.is_number_integer()) {
        // Exact integers only: a wider one would be rounded silently.
        auto i = v.is_number_unsigned() ? static_cast<double>(v.get<std::uint64_t>())
                                        : static_cast<double>(v.get<std::int64_t>());
        if (std::fabs(i) <= 16777216.0) return static_cast<float>(i);
    }
    if (v.is_string()) {
        const std::string& t = v.get_ref<const std::string&>();
        if (t == "Infinity") return std::numeric_limits<float>::infinity();
        if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
        if (t == "NaN") return std::bit_cast<float>(kQuietNaN);
        std::uint32_t bits = 0;
        if (t.size() == 14 && t.starts_with("NaN:0x")) {
            auto [end, ec] = std::from_chars(t.data() + 6, t.data() + t.size(), bits, 16);
            float f = std::bit_cast<float>(bits);
            if (ec == std::errc() && end == t.data() + t.size() && std::isnan(f)) return f;
        }
    }
    throw engine::Error(std::string("JSON: ") + name +
                        " must hold numbers, \"NaN\", \"Infinity\" or \"-Infinity\"");
}

template <class T>
std::vector<T> Array(const Json& j, const char* name) {
    const Json& v = Field(j, name);
    if (!v.is_array()) throw engine::Error(std::string("JSON: ") + name + " must be an array");
    std::vector<T> out;
    for (const Json& e : v) {
        if constexpr (std::is_same_v<T, float>) {
            out.push_back(Float(e, name));
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!e.is_boolean())
                throw engine::Error(std::string("JSON: ") + name + " must hold true or false");
            out.push_back(e.get<bool>());
        } else {
            out.push_back(Int(e, name));
        }
    }
    return out;
}

VesperRoraSaving FromJson(const Json& j) {
    if (!j.is_object()) throw engine::Error("JSON: the save record must be an object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const auto& m : VesperRoraSaving::Schema().members)
            known = known || m.name == key;
        if (!known) throw engine::Error("JSON: unknown field " + key);
    }
    VesperRoraSaving r;
    r._RealHp = Int(Field(j, "_RealHp"), "_RealHp");
    r._ThisLvl = Int(Field(j, "_ThisLvl"), "_ThisLvl");
    r._LastLvl = Int(Field(j, "_LastLvl"), "_LastLvl");
    r._LevelCoordsX = Array<float>(j, "_LevelCoordsX");
    r._LevelCoordsY = Array<float>(j, "_LevelCoordsY");
    r._UsedEvents = Array<bool>(j, "_UsedEvents");
    r._Keys = Array<bool>(j, "_Keys");
    r._HeroWasHere = Array<bool>(j, "_HeroWasHere");
    r._Spells = Array<int>(j, "_Spells");
    r._LastSaveX = Float(Field(j, "_LastSaveX"), "_LastSaveX");
    r._LastSaveY = Float(Field(j, "_LastSaveY"), "_LastSaveY");
    return r;
}

int Usage() {
    std::cerr << "usage: savetool dump FILE\n"
                 "       savetool write JSON_FILE OUT_FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);  // the error goes to stderr once, below
    try {
        std::string command = argc > 1 ? argv[1] : "";
        if (command == "dump" && argc == 3) {
            std::cout << ToJson(VesperRoraSaving::ReadFile(argv[2])).dump(2) << "\n";
            return 0;
        }
        if (command == "write" && argc == 4) {
            auto bytes = engine::ReadWholeFile(argv[2]);
            Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (j.is_discarded())
                throw engine::Error(std::string("JSON: '") + argv[2] + "' is not valid JSON");
            FromJson(j).WriteFile(argv[3]);
            return 0;
        }
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "savetool: " << e.what() << "\n";
        return 1;
    }
}
