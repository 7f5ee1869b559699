/*
 * Walks a scene's JSON and collects a message for each dialogue, cutscene or music reference that
 * falls outside its table. A first pass looks for the scene's own audio service to learn its clip
 * counts; a second visits the objects with their children and sends each component entry or field
 * override to the rules for its type. The rules add to one shared problem list, so a bad value
 * doesn't stop the check and one run reports them together.
 */
#include "dialogue/dialogue_data_check.h"

#include "dialogue/dialog.h"

namespace {

constexpr int kEvents = 50;
constexpr size_t kCaptionUnits = 60;  // typed and held within the 5 s its object lives

// Holds references to the file name and limits, so it must not outlive the call that made it.
struct Checker {
    const std::string& file;
    const DialogueDataLimits& limits;
    std::vector<std::string> problems;

    void Fail(const std::string& object, const std::string& what) {
        problems.push_back(file + ", object '" + object + "': " + what);
    }
    // Entries that are not integers are skipped, and a missing field or one that is not an array
    // reads as empty; neither is reported here.
    std::vector<int> Ints(const engine::Json& fields, const char* name) {
        std::vector<int> out;
        auto it = fields.find(name);
        if (it == fields.end() || !it->is_array()) return out;
        for (auto& v : *it)
            if (v.is_number_integer()) out.push_back(v.get<int>());
        return out;
    }
    static int Int(const engine::Json& fields, const char* name, int fallback) {
        auto it = fields.find(name);
        return it != fields.end() && it->is_number_integer() ? it->get<int>() : fallback;
    }
    // Valid values run from 0 to size - 1: with 15 portraits, 14 passes and 15 is reported as
    // outside 0..14. With size 0 every value fails.
    void Range(const std::string& object, const std::string& what, const std::vector<int>& values,
               int size) {
        for (int v : values)
            if (v < 0 || v >= size)
                Fail(object,
                     what + " " + std::to_string(v) + " outside 0.." + std::to_string(size - 1));
    }
    // `offset` turns numbering that starts at 1 into a table index. With offset 1 and 10 tracks,
    // 10 becomes 9 and passes, while 0 becomes -1 and fails. The message shows the shifted number,
    // not the one in the file. A missing field passes.
    void One(const std::string& object, const std::string& what, const engine::Json& fields,
             const char* name, int offset, int size) {
        auto it = fields.find(name);
        if (it != fields.end() && it->is_number_integer())
            Range(object, what, {it->get<int>() - offset}, size);
    }
    void Caption(const std::string& object, const engine::Json& fields) {
        auto it = fields.find("name");
        if (it == fields.end() || !it->is_string()) return;
        // Counted in UTF-16 units like the typing itself, so a 4-byte code point counts 2; 60
        // units pass and 61 fail.
        size_t units = 0;
        for (const TypedChar& c : SplitForTyping(it->get<std::string>()))
            units += static_cast<size_t>(c.units);
        if (units > kCaptionUnits)
            Fail(object, "caption of " + std::to_string(units) + " characters, at most " +
                             std::to_string(kCaptionUnits) + " end before the object goes");
    }

    void Component(const std::string& object, const std::string& type, const engine::Json& f,
                   int voices, int tracks, int sounds) {
        if (type == "comment1" || type == "activeComment" || type == "activeTitre") {
            auto mas = Ints(f, "mas");
            Range(object, type + " line index", mas, limits.lines);
            Range(object, type + " portrait", Ints(f, "masav"), limits.portraits);
            Range(object, type + " voice", Ints(f, "masvoice"), voices);
            int kind = Int(f, "type", 0);  // a component entry's "type" is its name
            // Only kinds 3, 5 and 6 of comment1 count as lists here. A list needs a portrait for
            // each line: 3 lines with 2 portrait numbers are reported. An entry without "mas" is
            // not compared, since it gives no line count.
            bool list = type == "activeComment" ||
                        (type == "comment1" && (kind == 3 || kind == 5 || kind == 6));
            if (list && f.contains("mas") && Ints(f, "masav").size() < mas.size())
                Fail(object, type + " has fewer portrait numbers than lines");
        } else if (type == "DirectorCutScene") {
            // A missing number is checked as event 0.
            int ev = Int(f, "NumScene", 0);
            Range(object, "cutscene event", {ev}, kEvents);
            // The event table is consulted only for numbers within range, so a number such as 50
            // gives one message, not two.
            bool inRange = ev >= 0 && ev < kEvents;
            if (inRange && limits.checkEvents && !limits.events.count(ev))
                Fail(object, "cutscene event " + std::to_string(ev) +
                                 " is not listed in scenes/events.json");
        } else if (type == "MusicOnStep1") {
            One(object, "music track", f, "idmusic", 0, tracks);
        } else if (type == "MusicStep" || type == "MusicOnEnable") {
            // Numbers start at 1 here, unlike MusicOnStep1 above, whose number is the index
            // itself.
            One(object, "music track", f, "idmusic", 1, tracks);
            Caption(object, f);
        } else if (type == "SoundOnEnable") {
            One(object, "sound", f, "idsound", 0, sounds);
        }
    }

    void Object(const engine::Json& o, int voices, int tracks, int sounds) {
        if (!o.is_object()) return;
        // Messages name the object by its "name", then by its "template", and by "?" when it has
        // neither.
        std::string name = o.value("name", o.value("template", std::string("?")));
        if (auto c = o.find("components"); c != o.end() && c->is_array())
            for (auto& spec : *c)
                if (spec.is_object() && spec.contains("type") && spec["type"].is_string())
                    Component(name, spec["type"].get<std::string>(), spec, voices, tracks, sounds);
        // Under "fields" the key is the component type and the value holds its fields, so the same
        // rules serve both forms.
        if (auto fs = o.find("fields"); fs != o.end() && fs->is_object())
            for (auto it = fs->begin(); it != fs->end(); ++it)
                if (it->is_object()) Component(name, it.key(), *it, voices, tracks, sounds);
        if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (auto& child : *ch)
                Object(child, voices, tracks, sounds);
    }
};

// The clip tables of the scene's own audio service, if it has one.
void SceneAudio(const engine::Json& o, int& voices, int& tracks, int& sounds) {
    if (!o.is_object()) return;
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (auto& spec : *c)
            if (spec.is_object() && spec.contains("type") && spec["type"] == "AudioMass") {
                auto size = [&](const char* n) {
                    return spec.contains(n) && spec[n].is_array() ? static_cast<int>(spec[n].size())
                                                                  : 0;
                };
                // The scene's service replaces all three counts at once: a clip array it lacks
                // counts as 0 and does not fall back to the limit passed in. If several are found,
                // the last one visited decides.
                voices = size("Voicemass");
                tracks = size("Audiomass");
                sounds = size("Soundmass");
            }
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (auto& child : *ch)
            SceneAudio(child, voices, tracks, sounds);
}

}  // namespace

std::vector<std::string> CheckDialogueData(const engine::Json& scene, const std::string& file,
                                           DialogueDataLimits limits) {
    Checker check{file, limits, {}};
    // A scene without an "objects" array yields no problems, not an error.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return check.problems;
    int voices = limits.voices, tracks = limits.tracks, sounds = limits.sounds;
    // This pass must finish first, because the audio service may stand in the file after the
    // objects that refer to its clips.
    for (auto& o : scene["objects"])
        SceneAudio(o, voices, tracks, sounds);
    for (auto& o : scene["objects"])
        check.Object(o, voices, tracks, sounds);
    return check.problems;
}
