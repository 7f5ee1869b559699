/*
 * Checks level and template JSON for content mistakes and appends each one as text to a shared
 * problems list, so one run can report many. ReadEventTable first turns the event table into a map
 * from number to meaning. CheckLevelFile then hands that map and the templates to CheckObject,
 * which merges an object with its template, tests the resulting components and descends into its
 * children. Without the filled map, every valid event number would be reported as unknown.
 */
#include "world/level_checks.h"

#include <functional>

namespace world {

namespace {

using engine::Json;

// Valid numbers are 0 to 49. The messages below spell that range out, so they must change together
// with this value.
constexpr int kEvents = 50;

// Component type -> the fields that hold progress event numbers (a number or a list of them).
const std::map<std::string, std::vector<std::string>>& EventFields() {
    // A component type listed here gets its event numbers checked with no further code; a type
    // that is not listed is passed over.
    static const std::map<std::string, std::vector<std::string>> fields = {
        {"ActivateOnEvent", {"TargetEvents"}},
        {"IfEventsTrue", {"TargetEvents"}},
        {"IsUsedScene", {"NumScene"}},
        {"EnableEventOnEnable", {"EventId"}},
    };
    return fields;
}

// A missing key, null and an empty string count as not set; 0, false and an empty list count as
// set.
bool IsSet(const Json& fields, const char* name) {
    auto it = fields.find(name);
    return it != fields.end() && !it->is_null() &&
           !(it->is_string() && it->get<std::string>().empty());
}

// How many of the first `n` elements of a list field are set.
int SetElements(const Json& fields, const char* name, int n) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_array()) return 0;
    int count = 0;
    // Elements past n are ignored, and a short list is no error: [null, "a"] with n = 2 gives 1.
    for (int i = 0; i < n && i < static_cast<int>(it->size()); ++i)
        if (!(*it)[static_cast<size_t>(i)].is_null()) ++count;
    return count;
}

// The components of an object as type -> fields, its template's first, then its own overrides.
std::vector<std::pair<std::string, Json>> Components(const Json& object,
                                                     const std::map<std::string, Json>& templates) {
    std::vector<std::pair<std::string, Json>> out;
    if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        auto it = templates.find(t->get<std::string>());
        // A template may itself name a template, so the recursion collects the most basic
        // components first. The chain has to end somewhere. An unknown name adds nothing here.
        if (it != templates.end()) out = Components(it->second, templates);
    }
    if (auto list = object.find("components"); list != object.end() && list->is_array())
        for (const Json& c : *list)
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                out.emplace_back(c["type"].get<std::string>(), c);
    if (auto over = object.find("fields"); over != object.end() && over->is_object())
        for (auto& [type, fields] : over->items())
            for (auto& [t, f] : out)
                if (t == type && fields.is_object()) {
                    // Merges by key: {"Dmg": 5, "Speed": 1} with an override {"Dmg": 9} keeps
                    // Speed and takes 9. A list is replaced as a whole. The break means that only
                    // the first component of that type is changed.
                    f.update(fields);
                    break;
                }
    return out;
}

void CheckObject(const Json& object, const std::string& where,
                 const std::map<std::string, Json>& templates,
                 const std::map<int, std::string>& events, std::vector<std::string>& problems) {
    std::string name = object.value("name", std::string());
    // An unnamed object is reported under its template's name, so the message still leads to it.
    if (name.empty() && object.contains("template") && object["template"].is_string())
        name = object["template"].get<std::string>();
    const std::string at = where + ", object '" + name + "'";
    auto fail = [&](const std::string& type, const std::string& what) {
        problems.push_back(at + ", " + type + ": " + what);
    };
    for (auto& [type, fields] : Components(object, templates)) {
        if (auto ef = EventFields().find(type); ef != EventFields().end()) {
            for (const std::string& field : ef->second) {
                auto it = fields.find(field);
                // An absent field is no problem here; only numbers that are present are judged.
                if (it == fields.end()) continue;
                std::vector<Json> numbers;
                if (it->is_array())
                    numbers.assign(it->begin(), it->end());
                else
                    numbers.push_back(*it);
                for (const Json& n : numbers) {
                    // The range is tested as long long before the value is read as int below, so a
                    // huge number cannot be cut down to one that looks valid.
                    if (!n.is_number_integer() || n.get<long long>() < 0 ||
                        n.get<long long>() >= kEvents) {
                        fail(type, field + " " + n.dump() + " is not an event number 0-49");
                    } else if (!events.count(n.get<int>())) {
                        fail(type, field + " " + n.dump() + " is not in the event table");
                    }
                }
            }
        }
        if (type == "MonsterLife" && !IsSet(fields, "MonsterPic")) fail(type, "no MonsterPic");
        if (type == "ActiveOnStep" && !IsSet(fields, "Obj")) fail(type, "no Obj");
        const bool monster = type == "Enemy" || type == "Nautilus" || type == "NebulaSlime";
        if (!monster) continue;
        if (!IsSet(fields, "MonsterLife")) fail(type, "no heart (MonsterLife)");
        if (!IsSet(fields, "VisionCollider")) fail(type, "no VisionCollider");
        // These counts follow the monsters' code: Enemy spawns from elements 0 and 1, Nautilus
        // from element 0, and NebulaSlime can do without because it then drops a heal.
        const int needed = type == "Enemy" ? 2 : type == "Nautilus" ? 1 : 0;
        if (SetElements(fields, "Bullets", needed) < needed)
            fail(type, "needs " + std::to_string(needed) + " Bullets templates");
        // A slime with a split template leaves copies and never uses HpRegen, so the heal is
        // required only when it cannot split. The other two kinds always need it.
        const bool splits = type == "NebulaSlime" && SetElements(fields, "Bullets", 1) == 1;
        if (!splits && !IsSet(fields, "HpRegen")) fail(type, "no HpRegen");
    }
    // Passing on the text built so far makes a nested problem name the whole path, as in "file,
    // object 'A', object 'B'".
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const Json& child : *kids)
            if (child.is_object()) CheckObject(child, at, templates, events, problems);
}

}  // namespace

// Gives callers outside the same merged view that the checks use, with overrides already applied.
std::vector<std::pair<std::string, Json>> ObjectComponents(
    const Json& object, const std::map<std::string, Json>& templates) {
    return Components(object, templates);
}

std::map<int, std::string> ReadEventTable(const Json& table, const std::string& source,
                                          std::vector<std::string>& problems) {
    std::map<int, std::string> out;
    auto list = table.find("events");
    // The lookup above may run before this type test because find returns end() on a value that is
    // not an object.
    if (!table.is_object() || list == table.end() || !list->is_object()) {
        problems.push_back(source + ": expected {\"events\": {NUMBER: {...}}}");
        return out;
    }
    for (auto& [key, entry] : list->items()) {
        int n = -1;
        try {
            size_t used = 0;
            n = std::stoi(key, &used);
            // stoi stops at the first character that does not fit: "12a" gives 12 with 2 of 3
            // characters used, so it is rejected. Text without a number, or one too large for int,
            // throws and ends as -1 too.
            if (used != key.size()) n = -1;
        } catch (const std::exception&) {
            n = -1;
        }
        if (n < 0 || n >= kEvents) {
            problems.push_back(source + ": event \"" + key + "\" is not a number 0-49");
            continue;
        }
        // A malformed entry stays out of the map, so level fields that use its number are reported
        // as well.
        if (!entry.is_object() || !entry.contains("meaning") || !entry["meaning"].is_string() ||
            !entry.contains("setBy") || !entry["setBy"].is_array() || !entry.contains("readBy") ||
            !entry["readBy"].is_array()) {
            problems.push_back(source + ": event " + key +
                               " needs \"meaning\" (text), \"setBy\" and \"readBy\" (lists)");
            continue;
        }
        out[n] = entry["meaning"].get<std::string>();
    }
    return out;
}

void CheckLevelFile(const Json& file, const std::string& source,
                    const std::map<std::string, Json>& templates,
                    const std::map<int, std::string>& events, std::vector<std::string>& problems) {
    // A file with an "objects" list is checked object by object; any other JSON object is taken as
    // a single object, which is the shape of a template.
    if (file.is_object() && file.contains("objects") && file["objects"].is_array()) {
        for (const Json& o : file["objects"])
            if (o.is_object()) CheckObject(o, source, templates, events, problems);
    } else if (file.is_object()) {
        CheckObject(file, source, templates, events, problems);
    }
}

}  // namespace world
