/*
 * Turns scene and template JSON into game objects in the World, and keeps the list that maps scene
 * numbers to files. Text is parsed by ParseJson, then a Builder walks the object tree recursively,
 * creating each object and loading its fields, while work that needs other objects is put off in a
 * fixup list. Once the tree stands, the fixups run and collider shapes are checked. Scenes go
 * through BuildRoots, which removes what it made if anything fails; its caller then either
 * finishes the objects or destroys them. Errors travel as exceptions up to the callbacks set by
 * Install, which log them and report failure to the World.
 */
#include "platform/level_data.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/physics.h"

namespace engine {
namespace {

// Deeper trees are damage (the loader and the transform walk recurse over the depth).
constexpr int kMaxDepth = 100;
// JSON nesting a data file may have: objects nested kMaxDepth deep with their fields fit.
constexpr int kMaxJsonDepth = 2 * kMaxDepth + 56;

// The complete set of keys an object entry may have. ApplyCommon rejects any other, so a misspelt
// "postion" is an error instead of being ignored; a new object key has to be added here too.
const char* const kObjectKeys[] = {"name",     "tag",      "layer", "active",
                                   "position", "rotation", "scale", "components",
                                   "children", "template", "fields"};

// State for building one file. The same code builds scenes and templates; templateTree selects how
// objects are created and whether "template" is allowed.
struct Builder {
    World& world;
    std::string file;
    bool templateTree;
    // Filled through LoadContext while fields load, and run by the caller after the last Build,
    // when every object can be found.
    std::vector<std::function<void()>> fixups;
    // Top object of the tree being built. Build sets it when it is null, so whoever builds several
    // trees with one Builder must clear it in between.
    GameObject* root = nullptr;
    int depth = 0;

    // The context points at this Builder's fixups and takes root as it is at the time of the call,
    // so it must not be used after the Builder is gone, and one made before root is set does not
    // see it.
    LoadContext Ctx(const std::string& object, GameObject* self) {
        LoadContext c;
        c.world = &world;
        c.file = file;
        c.object = object;
        c.root = root;
        c.self = self;
        c.fixups = &fixups;
        return c;
    }

    void LoadComponent(GameObject& o, const Json& spec, const std::string& objName) {
        LoadContext ctx = Ctx(objName, &o);
        if (!spec.is_object()) ctx.Fail("a component must be an object, got " + Excerpt(spec));
        auto t = spec.find("type");
        if (t == spec.end() || !t->is_string()) ctx.Fail("component without a \"type\"");
        const ComponentType* type = world.Registry().Find(t->get<std::string>());
        if (!type) ctx.Fail("unknown component type '" + t->get<std::string>() + "'");
        auto c = type->create();
        // Fields are loaded before the component is attached, so a bad field throws while the
        // object does not have the component yet.
        ApplyFields(*type, *c, spec, objName, &o);
        o.AttachComponent(std::move(c));
    }

    // In a component entry "type" names the component; in an instance's "fields" override the
    // type is the key above, so there "type" is a field like any other.
    void ApplyFields(const ComponentType& type, Component& c, const Json& spec,
                     const std::string& objName, GameObject* self, bool typeIsField = false) {
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            // A fresh context for each key, so that an error names the field it came from.
            LoadContext ctx = Ctx(objName, self);
            ctx.field = it.key();
            if (it.key() == "type" && !typeIsField) continue;
            // Handled for every component type before the field table is asked, so a type's own
            // field called "enabled" could not be reached from a file.
            if (it.key() == "enabled") {
                if (!it->is_boolean()) ctx.Fail("expected true or false");
                c.SetEnabled(it->get<bool>());
                continue;
            }
            const FieldDesc* f = type.FindField(it.key());
            if (!f) ctx.Fail("unknown field of " + type.name);
            f->load(c, *it, ctx);
        }
    }

    // Applies the keys that belong to the object itself; "template", "fields", "components" and
    // "children" are merely accepted here and handled by Build. A key that is absent changes
    // nothing, so a template instance keeps the value it was copied with.
    void ApplyCommon(GameObject& o, const Json& spec, const std::string& objName) {
        LoadContext ctx = Ctx(objName, &o);
        // All keys are checked before the first setter runs. The loop leaves ctx.field at the last
        // key, which is why each block below sets it again before it can fail.
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            bool known = false;
            for (const char* k : kObjectKeys)
                known = known || it.key() == k;
            ctx.field = it.key();
            if (!known) ctx.Fail("unknown object key");
        }
        auto get = [&](const char* key) -> const Json* {
            auto it = spec.find(key);
            return it == spec.end() ? nullptr : &*it;
        };
        if (auto* j = get("name")) {
            ctx.field = "name";
            if (!j->is_string()) ctx.Fail("expected a string");
            o.SetName(j->get<std::string>());
        }
        if (auto* j = get("tag")) {
            ctx.field = "tag";
            if (!j->is_string()) ctx.Fail("expected a string");
            o.SetTag(j->get<std::string>());
        }
        if (auto* j = get("layer")) {
            ctx.field = "layer";
            if (!j->is_string()) ctx.Fail("expected a layer name");
            int layer = world.LayerIndex(j->get<std::string>());
            if (layer < 0) ctx.Fail("unknown layer '" + j->get<std::string>() + "'");
            o.SetLayer(layer);
        }
        if (auto* j = get("active")) {
            ctx.field = "active";
            if (!j->is_boolean()) ctx.Fail("expected true or false");
            o.SetActive(j->get<bool>());
        }
        if (auto* j = get("position")) {
            ctx.field = "position";
            Vec3 p;
            FieldIO<Vec3>::Load(p, *j, ctx);
            o.SetLocalPosition(p);
        }
        if (auto* j = get("rotation")) {
            ctx.field = "rotation";
            float r = 0;
            FieldIO<float>::Load(r, *j, ctx);
            o.SetLocalRotation(r);
        }
        if (auto* j = get("scale")) {
            ctx.field = "scale";
            Vec2 s;
            FieldIO<Vec2>::Load(s, *j, ctx);
            o.SetLocalScale(s);
        }
    }

    // Creates one object and everything below it. The order matters: create or copy, then the
    // common keys, then overrides of components that exist already, then new components, then
    // children, each through a recursive call.
    GameObject& Build(const Json& spec, GameObject* parent) {
        LoadContext ctx = Ctx("", nullptr);
        if (!spec.is_object()) ctx.Fail("an object must be a JSON object, got " + Excerpt(spec));
        // A name that is no string still names the object in the error ApplyCommon raises.
        std::string objName = "GameObject";
        if (auto n = spec.find("name"); n != spec.end())
            objName = n->is_string() ? n->get<std::string>() : Excerpt(*n).substr(0, 40);
        // Errors show the full path: under a parent whose Path() is "A", a child "B" is reported
        // as "A/B".
        if (parent) objName = parent->Path() + "/" + objName;
        GameObject* o = nullptr;
        if (auto t = spec.find("template"); t != spec.end()) {
            ctx.object = objName;
            ctx.field = "template";
            if (!t->is_string()) ctx.Fail("expected a template name");
            // Checked before the template is asked for: one that names itself would load
            // itself without end.
            if (templateTree) ctx.Fail("templates cannot contain template instances");
            const std::string name = t->get<std::string>();
            // The template loader set in Install puts this name into a file path, so it is checked
            // before the World is asked for the template.
            if (!World::SafeAssetName(name)) ctx.Fail("bad template name '" + name + "'");
            GameObject* tpl = world.GetTemplate(name);
            if (!tpl) ctx.Fail("no template named '" + name + "'");
            o = &world.CopyDeferred(*tpl, parent);
        } else if (templateTree) {
            o = world.CreateTemplateObject("GameObject", parent).get();
        } else {
            o = &world.CreateObjectDeferred("GameObject", parent);
        }
        // Has to come before fields and components load, because their contexts copy root. In the
        // recursive calls it is set already, so children share the root of the tree.
        if (!root) root = o;
        ApplyCommon(*o, spec, objName);
        // Overrides reach components the object already has, such as those copied from its
        // template, and not the ones listed under "components" in the same entry, which are added
        // afterwards. {"Door": {"Open": true}} sets the field Open of the component Door.
        if (auto f = spec.find("fields"); f != spec.end()) {
            LoadContext fc = Ctx(objName, o);
            fc.field = "fields";
            if (!f->is_object()) ctx.Fail("expected {\"Type\": {\"Field\": value}}");
            for (auto it = f->begin(); it != f->end(); ++it) {
                const ComponentType* type = world.Registry().Find(it.key());
                if (!type) fc.Fail("unknown component type '" + it.key() + "'");
                Component* target = nullptr;
                // The loop does not stop at a match: if the object has two components of this
                // type, the last one is overridden.
                for (auto& c : o->Components())
                    if (c->TypeName() == it.key()) target = c.get();
                if (!target) fc.Fail("the object has no " + it.key() + " to override");
                if (!it->is_object()) fc.Fail("expected an object of field values");
                ApplyFields(*type, *target, *it, objName, o, true);
            }
        }
        if (auto cs = spec.find("components"); cs != spec.end()) {
            if (!cs->is_array()) Ctx(objName, o).Fail("\"components\" must be a list");
            for (auto& c : *cs)
                LoadComponent(*o, c, objName);
        }
        if (auto ch = spec.find("children"); ch != spec.end()) {
            if (!ch->is_array()) Ctx(objName, o).Fail("\"children\" must be a list");
            // The top object is at depth 0, so one at depth 99 is on the hundredth level and may
            // not have children. An empty list is still accepted there.
            if (!ch->empty() && depth + 1 >= kMaxDepth)
                Ctx(objName, o)
                    .Fail("children nested deeper than " + std::to_string(kMaxDepth) + " levels");
            // An exception skips the decrement below, which does no harm since the Builder is
            // discarded with it.
            ++depth;
            for (auto& c : *ch)
                Build(c, o);
            --depth;
        }
        return *o;
    }
};

// Colliders whose shapes the physics could not make where the file places them.
void CheckShapes(const GameObject& o, const std::string& file) {
    // Throws at the first collider that reports a problem, naming the object by its path, then
    // goes on to the children.
    for (const auto& c : o.Components())
        if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
            if (std::string why = collider->ShapeProblem(); !why.empty())
                throw Error(file + ", object '" + o.Path() + "': " + why);
    for (const GameObject* child : o.Children())
        CheckShapes(*child, file);
}

}  // namespace

// The scan below only measures nesting. Mismatched or stray brackets are left for Json::parse to
// reject.
Json LevelData::ParseJson(const std::string& text, const std::string& name) {
    // Nesting is counted before parsing: code that walks a value recurses per level.
    int depth = 0;
    size_t line = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // Skips the escaped character, so the quote in "a\"[" does not end the string and the
            // bracket after it is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit works out as 2 * 100 + 56 = 256: the 256th open bracket passes and the
            // 257th throws. Each level of objects costs two, the "children" list and the object in
            // it.
            if (++depth > kMaxJsonDepth)
                throw Error(name + ": line " + std::to_string(line) + ": nested deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    try {
        return Json::parse(text);
    } catch (const std::exception& e) {
        throw Error(name + ": not valid JSON: " + e.what());
    }
}

// An empty file is not caught here; it arrives in ParseJson as empty text and is reported as
// invalid JSON.
Json LevelData::ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), path);
}

namespace {
// Returns the top-level objects in file order, built but not finished. The caller has to pass them
// to FinishBuilding or destroy them.
std::vector<GameObject*> BuildRoots(World& world, const Json& scene, const std::string& fileName) {
    std::vector<GameObject*> roots;
    // Objects from this index on count as made by this call. The cleanup relies on new objects
    // being appended to the World's list.
    const size_t before = world.AllObjects().size();
    try {
        // The contains test must come first: reading a missing key of a const Json with [] is
        // undefined.
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            throw Error(fileName + ": a scene needs {\"objects\": [...]}");
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects")
                throw Error(fileName + ": unknown scene key '" + it.key() + "'");
        Builder b{world, fileName, false, {}, nullptr};
        for (auto& spec : scene["objects"]) {
            // Each entry of "objects" is a tree of its own; without this the second would load
            // with the first one's root.
            b.root = nullptr;
            roots.push_back(&b.Build(spec, nullptr));
        }
        // References resolve once every object of the file exists.
        for (size_t i = 0; i < b.fixups.size(); ++i)
            b.fixups[i]();
        // Comes after the fixups, so that colliders are checked with their references and every
        // parent's placement already in place.
        for (GameObject* r : roots)
            CheckShapes(*r, fileName);
    } catch (...) {
        // Nothing of a bad file stays, also not the object that was half built when it failed.
        std::vector<GameObject*> made;
        // `roots` lacks the object whose Build threw, so the World's list is searched instead.
        // Parentless objects are gathered first and destroyed in a second loop, so the list is not
        // changed while it is being walked.
        const auto& all = world.AllObjects();
        for (size_t i = before; i < all.size(); ++i)
            if (!all[i]->Parent()) made.push_back(all[i].get());
        for (GameObject* r : made)
            world.Destroy(*r);
        throw;
    }
    return roots;
}
}  // namespace

void LevelData::BuildSceneJson(World& world, const Json& scene, const std::string& fileName) {
    // FinishBuilding is reached only if the whole file was built, since BuildRoots throws
    // otherwise.
    world.FinishBuilding(BuildRoots(world, scene, fileName));
}

// A check is a real build that is destroyed without being finished, so it needs a World with the
// component types, layers and templates the scene uses. Problems come out as exceptions.
void LevelData::CheckSceneJson(World& world, const Json& scene, const std::string& fileName) {
    for (GameObject* r : BuildRoots(world, scene, fileName))
        world.Destroy(*r);
}

void LevelData::BuildSceneFile(World& world, const std::string& path) {
    std::string shortName = path;
    // Shortens the name used in build errors: "/x/assets/scenes/a.json" becomes
    // "assets/scenes/a.json". The last match counts, and a path without one stays whole. Reading
    // the file still uses the full path.
    auto pos = path.rfind("/assets/");
    if (pos != std::string::npos) shortName = path.substr(pos + 1);
    BuildSceneJson(world, ReadJsonFile(path), shortName);
}

std::shared_ptr<GameObject> LevelData::BuildTemplateJson(World& world, const Json& object,
                                                         const std::string& fileName) {
    // The flag true makes Build create template objects and refuse a "template" key at any depth.
    Builder b{world, fileName, true, {}, nullptr};
    GameObject& root = b.Build(object, nullptr);
    for (size_t i = 0; i < b.fixups.size(); ++i)
        b.fixups[i]();
    CheckShapes(root, fileName);
    // Hands out shared ownership of the root. This works only because the object is already held
    // by a shared_ptr.
    return root.shared_from_this();
}

// A bad list does not throw out of the constructor. It is logged, and entries read before the bad
// one stay usable.
LevelData::LevelData(World& world) : world_(world) {
    std::string path = world.AssetPath("scenes/scenes.json");
    try {
        Json list = ReadJsonFile(path);
        if (!list.contains("scenes") || !list["scenes"].is_object())
            throw Error(path + ": needs {\"scenes\": {\"0\": \"file.json\"}}");
        for (auto it = list["scenes"].begin(); it != list["scenes"].end(); ++it) {
            int index = -1;
            // stoi throws for text such as "abc" and for numbers too big for an int; both become
            // an error that names the list file and the key.
            try {
                index = std::stoi(it.key());
            } catch (const std::exception&) {
                throw Error(path + ": scene index '" + it.key() + "' is not a number");
            }
            if (!it->is_string()) throw Error(path + ": scene " + it.key() + " needs a file name");
            if (!World::SafeAssetName(it->get<std::string>()))
                throw Error(path + ": scene " + it.key() + ": bad file name '" +
                            it->get<std::string>() + "'");
            scenes_[index] = it->get<std::string>();
        }
    } catch (const std::exception& e) {
        Log::Line(e.what());
    }
}

// Gives nullopt for a number that is not in the list. Whether the file exists shows only when it
// is opened.
std::optional<std::string> LevelData::SceneFile(int index) const {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return std::nullopt;
    return world_.AssetPath("scenes/" + it->second);
}

void LevelData::Install() {
    // The callback captures this, so the LevelData must live as long as the World may call it. The
    // template loader below captures nothing.
    world_.SetSceneBuilder([this](World& w, int index) {
        auto file = SceneFile(index);
        if (!file) {
            Log::Line("Scene ", index, " is not in the scene list");
            return false;
        }
        // Exceptions stop here: the World gets false, and the log line carries the reason.
        try {
            BuildSceneFile(w, *file);
            return true;
        } catch (const std::exception& e) {
            Log::Line("Scene ", index, " not loaded: ", e.what());
            return false;
        }
    });
    world_.SetTemplateLoader([](World& w, std::string_view name) -> std::shared_ptr<GameObject> {
        std::string file = "templates/" + std::string(name) + ".json";
        try {
            // Thrown inside the try so that a bad name is logged like any other failure, and
            // before the path is used to open a file.
            if (!World::SafeAssetName(name)) throw Error("bad template name");
            return BuildTemplateJson(w, ReadJsonFile(w.AssetPath(file)), file);
        } catch (const std::exception& e) {
            Log::Line("Template '", name, "' not loaded: ", e.what());
            return nullptr;
        }
    });
}

}  // namespace engine
