/*
 * Turns the scene numbers that objects name into links and checks the graph they form. One
 * recursion goes down an object tree and collects links; WalkScenes files these with the links
 * made in code under their starting scene, searches forward from the start for what can be
 * reached, then backward over the same links for what can return. ReturnPositionFaults is a
 * separate pass over the same kind of tree that adds up positions on its way down. Faults come
 * back as lines or records in the result, and nothing but constant tables is kept between calls.
 */
#include "game/scene_links.h"

#include <cstdio>
#include <deque>
#include <set>

#include "platform/math.h"
#include "state/event_saving_system.h"
#include "world/level_checks.h"

namespace game {

namespace {

using engine::Json;

// Component type -> its field that names a scene (a number or a list of them).
const std::map<std::string, std::string>& SceneFields() {
    // A component type that opens scenes through a field has to be listed here. Without an entry
    // its links are not collected, and a scene that only it leads to would be reported as
    // unreachable.
    static const std::map<std::string, std::string> fields = {
        {"Level", "NextLvlNum"},
        {"NextLevelOnEnable", "lvl"},
        {"MainMenu", "scenes"},
    };
    return fields;
}

// Every "template:NAME" a field value names (a string or a list of them).
void NamedTemplates(const Json& value, std::vector<std::string>& out) {
    // Lists are followed to any depth. "template:End" adds "End"; a string without the prefix, a
    // number or an object adds nothing.
    static const std::string kPrefix = "template:";
    if (value.is_array())
        for (const Json& v : value)
            NamedTemplates(v, out);
    else if (value.is_string() && value.get<std::string>().starts_with(kPrefix))
        out.push_back(value.get<std::string>().substr(kPrefix.size()));
}

// The links of an object and its children, and of the templates its fields name (copies the
// code makes: a boss's ending, a spawned door), each template once per scene.
void LinksOfObject(const Json& object, int index, const std::string& prefix,
                   const std::map<std::string, Json>& templates, std::set<std::string>& seen,
                   std::vector<SceneLink>& out) {
    // An instance without a name of its own goes by its template's name, so that the reported path
    // still tells which object is meant.
    std::string name = object.value("name", std::string());
    if (name.empty() && object.contains("template") && object["template"].is_string())
        name = object["template"].get<std::string>();
    const std::string path = prefix + name;  // "Root/child", "Boss', template 'End"
    // The quotes come out balanced for templates too: the prefix "Boss', template '" with the name
    // "End" gives "object 'Boss', template 'End'".
    const std::string at = "object '" + path + "'";
    for (auto& [type, fields] : world::ObjectComponents(object, templates)) {
        std::vector<std::string> named;
        for (auto& [field, value] : fields.items())
            NamedTemplates(value, named);
        // The name goes into the seen set before the recursion, so a template that names itself,
        // directly or through another, ends there. The set is shared by the whole scene: the
        // second object naming the same template adds no further links from it. Names with no
        // template are passed over.
        for (const std::string& t : named) {
            auto tpl = templates.find(t);
            if (tpl != templates.end() && seen.insert(t).second)
                LinksOfObject(tpl->second, index, path + "', template '", templates, seen, out);
        }
        // A rush's score panel leads back to the title by itself.
        if (type == "BossMode")
            out.push_back({index, EventSavingSystem::kTitleScene, at + ", BossMode's score panel"});
        // Types without a scene field stop here. BossMode is not in that table, which is why its
        // link has to be added before this lookup.
        auto sf = SceneFields().find(type);
        if (sf == SceneFields().end()) continue;
        auto it = fields.find(sf->second);
        if (it == fields.end()) continue;
        // A single number and a list go through the same loop below: 5 gives one link, [5, 7]
        // gives two. Entries that are not whole numbers are dropped without a report.
        std::vector<Json> values;
        if (it->is_array())
            values.assign(it->begin(), it->end());
        else
            values.push_back(*it);
        for (const Json& v : values)
            if (v.is_number_integer())
                out.push_back({index, v.get<int>(), at + ", " + type + "." + sf->second});
    }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const Json& child : *kids)
            if (child.is_object()) LinksOfObject(child, index, path + "/", templates, seen, out);
}

std::string SceneName(const SceneWalkInput& in, int index) {
    auto it = in.listed.find(index);
    return "scene " + std::to_string(index) +
           (it != in.listed.end() ? " (" + it->second + ")" : std::string());
}

std::string Point(engine::Vec2 p) {
    // Each %g prints at most six significant digits, so two floats with their signs and exponents
    // fit well within the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

// The position of an object's own data (an instance's override, else its template's).
engine::Vec2 LocalPosition(const Json& object, const std::map<std::string, Json>& templates) {
    // Points into the object or its template, whichever has the key. An object's own position wins
    // even when it is malformed: the result is then the default Vec2, not the template's position.
    const Json* p = nullptr;
    if (auto it = object.find("position"); it != object.end()) {
        p = &*it;
    } else if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        auto tpl = templates.find(t->get<std::string>());
        if (tpl != templates.end())
            if (auto it = tpl->second.find("position"); it != tpl->second.end()) p = &*it;
    }
    if (!p || !p->is_array() || p->size() < 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
        return {};
    return {(*p)[0].get<float>(), (*p)[1].get<float>()};
}

// The base is the sum of the parents' positions. With a parent at (10, 0) and an exit at (2, 1)
// inside it, the exit stands at (12, 1); for a near of 4 a return position of (12, 5) passes,
// being exactly 4 away, while (15, 5) is 5 away and is reported.
void ReturnFaultsOf(const Json& object, int index, const std::string& prefix, engine::Vec2 base,
                    const std::map<std::string, Json>& templates, float near,
                    std::vector<ReturnFault>& out) {
    std::string name = object.value("name", std::string());
    if (name.empty() && object.contains("template") && object["template"].is_string())
        name = object["template"].get<std::string>();
    const std::string path = prefix + name;
    const engine::Vec2 at = base + LocalPosition(object, templates);
    for (auto& [type, fields] : world::ObjectComponents(object, templates)) {
        if (type != "Level") continue;
        // An exit without NextLvlNum counts as one to the title, so the next line leaves it out as
        // well.
        const int to = fields.value("NextLvlNum", EventSavingSystem::kTitleScene);
        if (to == EventSavingSystem::kTitleScene) continue;
        const float x = fields.value("NextX", 0.f), y = fields.value("NextY", 0.f);
        const std::string where = "scene " + std::to_string(index) + ", exit '" + path +
                                  "' to scene " + std::to_string(to) + ": ";
        // Zero is tested before the distance because Character1::Awake ignores a stored place
        // whose x is 0: (0, 2) is reported even for an exit at (1, 2). A missing NextX reads as 0
        // and ends up here too. A y of 0 is a normal value.
        if (x == 0)
            out.push_back(
                {path, to, where + "its return position has x 0, which the game reads as none"});
        else if ((engine::Vec2{x, y} - at).Length() > near)
            out.push_back({path, to,
                           where + "its return position " + Point({x, y}) +
                               " is not by the exit at " + Point(at) +
                               ": coming back, the hero stands elsewhere"});
    }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const Json& child : *kids)
            if (child.is_object())
                ReturnFaultsOf(child, index, path + "/", at, templates, near, out);
}

}  // namespace

std::vector<ReturnFault> ReturnPositionFaults(const Json& scene, int index,
                                              const std::map<std::string, Json>& templates,
                                              float near) {
    std::vector<ReturnFault> out;
    if (auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
        for (const Json& o : *objects)
            if (o.is_object()) ReturnFaultsOf(o, index, "", {}, templates, near, out);
    return out;
}

std::map<int, std::string> ReadUnreachedNotes(const Json& sceneList,
                                              std::vector<std::string>& problems) {
    std::map<int, std::string> out;
    if (!sceneList.is_object() || !sceneList.contains("unreached")) return out;
    const Json& notes = sceneList["unreached"];
    if (!notes.is_object()) {
        problems.push_back("scenes/scenes.json: \"unreached\" must be {\"INDEX\": \"why\"}");
        return out;
    }
    for (auto& [key, why] : notes.items()) {
        // Stays -1 when the key is no number: stoi throws on text without leading digits and on
        // overflow. It also accepts trailing text, so the count of characters used is compared
        // with the key's length: "90a" uses 2 of 3 and is refused. "-5" parses, but fails the test
        // for a negative index.
        int index = -1;
        try {
            std::size_t used = 0;
            index = std::stoi(key, &used);
            if (used != key.size()) index = -1;
        } catch (const std::exception&) {
        }
        if (index < 0) {
            problems.push_back("scenes/scenes.json: unreached scene '" + key +
                               "' is not a scene number");
            continue;
        }
        // A reason that is not a string is stored as empty, which WalkScenes then reports as a
        // missing reason.
        out[index] = why.is_string() ? why.get<std::string>() : std::string();
    }
    return out;
}

std::vector<SceneLink> SceneLinksOf(const Json& scene, int index,
                                    const std::map<std::string, Json>& templates) {
    std::vector<SceneLink> out;
    // Fresh for each scene, so a template shared by two scenes gives its links to both.
    std::set<std::string> seen;
    if (auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
        for (const Json& o : *objects)
            if (o.is_object()) LinksOfObject(o, index, "", templates, seen, out);
    return out;
}

// These links leave from kTitleScene, while the walk begins at SceneWalkInput::start. The two have
// to be the same scene for the entries to count as ways out of the start.
std::vector<SceneLink> TitleCodeLinks() {
    const int title = EventSavingSystem::kTitleScene;
    return {
        {title, EventSavingSystem::kPart1Scene, "the title's story entry 1"},
        {title, EventSavingSystem::kPart2Scene, "the title's story entry 2"},
        {title, EventSavingSystem::kPart3Scene, "the title's story entry 3"},
        {title, EventSavingSystem::kPart3LateScene, "the title's story entry 4"},
    };
}

std::vector<std::string> WalkScenes(const SceneWalkInput& in) {
    std::vector<std::string> problems;
    // Keyed by the scene a link leaves from. Several links between the same two scenes are all
    // kept, as each has its own description to report.
    std::multimap<int, SceneLink> from;
    for (const SceneLink& l : in.codeLinks)
        from.emplace(l.from, l);
    for (auto& [index, json] : in.files)
        for (SceneLink& l : SceneLinksOf(json, index, in.templates))
            from.emplace(index, std::move(l));
    // Every way, reached or not: a door to nowhere is a fault wherever it stands.
    for (auto& [index, l] : from) {
        if (!in.listed.count(l.to))
            problems.push_back(SceneName(in, l.from) + ": " + l.how + " names scene " +
                               std::to_string(l.to) + ", which is not in the scene list");
        else if (auto b = in.broken.find(l.to); b != in.broken.end())
            problems.push_back(SceneName(in, l.from) + ": " + l.how + " names " +
                               SceneName(in, l.to) + ", which does not load: " + b->second);
    }
    // Breadth-first search. A scene is queued only when its insertion into the set is new, so
    // loops between scenes end. Targets outside the scene list are skipped, having been reported
    // above.
    std::set<int> reached;
    std::deque<int> next;
    if (in.listed.count(in.start)) {
        reached.insert(in.start);
        next.push_back(in.start);
    } else {
        problems.push_back("the title, " + SceneName(in, in.start) + ", is not in the scene list");
    }
    while (!next.empty()) {
        const int at = next.front();
        next.pop_front();
        // A scene that does not load leads nowhere.
        if (in.broken.count(at)) continue;
        auto [b, e] = from.equal_range(at);
        for (auto it = b; it != e; ++it)
            if (in.listed.count(it->second.to) && reached.insert(it->second.to).second)
                next.push_back(it->second.to);
    }
    // Every reached scene has a way on that ends back at the title (the story's end through the
    // credits, a rush through its score), not counting the pause menu's way out. A scene that
    // does not load counts as an end here: the way into it is reported already.
    std::multimap<int, int> into;
    for (auto& [index, l] : from)
        into.emplace(l.to, l.from);
    // Runs the links backward from the title and the broken scenes. With links 0 to 1, 1 to 0 and
    // 1 to 2, and 0 as the title, the search takes in 1 but not 2, so 2 is the dead end.
    std::set<int> leadsOn{in.start};
    std::deque<int> back{in.start};
    for (auto& [index, why] : in.broken)
        if (leadsOn.insert(index).second) back.push_back(index);
    while (!back.empty()) {
        const int at = back.front();
        back.pop_front();
        auto [b, e] = into.equal_range(at);
        for (auto it = b; it != e; ++it)
            if (!in.broken.count(it->second) && leadsOn.insert(it->second).second)
                back.push_back(it->second);
    }
    for (int index : reached)
        if (!leadsOn.count(index) && !in.broken.count(index))
            problems.push_back(SceneName(in, index) +
                               " is a dead end: no way from it leads on to the story's end or "
                               "back to the title");
    // If the start is not listed, nothing was reached, and every listed scene without a note is
    // reported here.
    for (auto& [index, file] : in.listed) {
        if (reached.count(index)) continue;
        auto note = in.unreached.find(index);
        if (note == in.unreached.end())
            problems.push_back(SceneName(in, index) +
                               " cannot be reached from the title: no exit, scene switch or "
                               "title entry of a reached scene names it");
    }
    // One note can give two lines, for instance an empty reason on an unlisted scene. An empty
    // reason still exempts the scene in the loop above.
    for (auto& [index, why] : in.unreached) {
        if (why.empty())
            problems.push_back("scenes/scenes.json: unreached scene " + std::to_string(index) +
                               " gives no reason");
        if (!in.listed.count(index))
            problems.push_back("scenes/scenes.json: unreached scene " + std::to_string(index) +
                               " is not in the scene list");
        else if (reached.count(index))
            problems.push_back("scenes/scenes.json: " + SceneName(in, index) +
                               " is noted as unreached but the title reaches it");
    }
    return problems;
}

}  // namespace game
