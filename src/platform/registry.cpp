/*
 * Turns names and paths in data into live objects, components, fields and operations, and turns
 * bad data into errors that say where it stands. Loading a reference goes through
 * FieldIO<ObjectHandle>::Load, which sets the handle at once for a template and defers a path
 * until the other objects exist, then asks ResolvePath. ComponentType looks up fields and
 * operations by name and applies them to a component, while CopyContext swaps references for their
 * copies. Lookups return null for an unknown name; SetField, Call and Require throw instead.
 */
#include "platform/registry.h"

#include "platform/world.h"

namespace engine {

namespace {

constexpr size_t kExcerptChars = 60;

// Writes j until `out` holds more than kExcerptChars; each level writes a character before it
// goes down, so the recursion is as deep as the excerpt is long at most.
void ExcerptInto(const Json& j, std::string& out) {
    // The limit is tested on entry and again in the loop below, so a list of a million items stops
    // after the few that fill the excerpt.
    if (out.size() > kExcerptChars) return;
    if (!j.is_structured()) {
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool object = j.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= kExcerptChars; ++it) {
        if (!first) out += ',';
        first = false;
        if (object)
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        ExcerptInto(*it, out);
    }
    out += object ? '}' : ']';
}

}  // namespace

// A text of up to 60 bytes is returned whole, so the cut and the kind are added only past that. A
// list of 500 numbers gives its first 60 bytes and then "... (a list of 500 items)".
std::string Excerpt(const Json& j) {
    std::string out;
    ExcerptInto(j, out);
    if (out.size() <= kExcerptChars) return out;
    out.resize(kExcerptChars);
    // Not inside a UTF-8 sequence.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
        out.pop_back();
    // The loop above removed the continuation bytes, so a lead byte may now stand alone at the end
    // and has to go too. With C3 A9 as bytes 59 and 60 both go and 58 bytes stay.
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    std::string kind =
        j.is_object()  ? "an object of " + std::to_string(j.size()) + " keys"
        : j.is_array() ? "a list of " + std::to_string(j.size()) + " items"
        : j.is_string()
            ? "a string of " + std::to_string(j.get_ref<const std::string&>().size()) + " bytes"
            : "a value";
    return out + "... (" + kind + ")";
}

// The file's own root is tried before the world, so a name used in both finds the object being
// loaded. Null means an empty path or no match; the callers make the error.
GameObject* LoadContext::ResolvePath(const std::string& path) const {
    if (path.empty()) return nullptr;
    std::string_view p = path;
    if (root) {
        if (p == root->Name()) return root;
        // "Root/child" within the file being loaded, or a child path below its root.
        std::string prefix = root->Name() + "/";
        if (p.substr(0, prefix.size()) == prefix)
            if (GameObject* o = root->FindChild(p.substr(prefix.size()))) return o;
        if (GameObject* o = root->FindChild(p)) return o;
    }
    if (!world) return nullptr;
    size_t slash = p.find('/');
    std::string_view head = p.substr(0, slash);
    // Only live objects without a parent can match the first part of the path. For
    // "Canvas/HeroLife" the head is "Canvas" and the child path "HeroLife"; when one Canvas lacks
    // that child, the search goes on to the next root of that name.
    for (auto& o : world->AllObjects()) {
        if (!o->Alive() || o->Parent() || o->Name() != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (GameObject* c = o->FindChild(p.substr(slash + 1))) return c;
    }
    return nullptr;
}

void LoadContext::Fail(const std::string& why) const {
    std::string msg = file.empty() ? std::string("data") : file;
    if (!object.empty()) msg += ", object '" + object + "'";
    if (!field.empty()) msg += ", field '" + field + "'";
    throw Error(msg + ": " + why);
}

// Without a fixup list the function runs at once, so whatever it refers to must exist already.
void LoadContext::Defer(std::function<void()> fn) const {
    if (fixups)
        fixups->push_back(std::move(fn));
    else
        fn();
}

// An object outside the copied tree is not in the map and comes back unchanged, so the copy keeps
// pointing at the same outside object.
GameObject* CopyContext::MapObject(GameObject* o) const {
    if (objects) {
        auto it = objects->find(o);
        if (it != objects->end()) return it->second;
    }
    return o;
}

Component* CopyContext::MapComponent(Component* c) const {
    if (components) {
        auto it = components->find(c);
        if (it != components->end()) return it->second;
    }
    return c;
}

void FieldIO<ObjectHandle>::Load(ObjectHandle& v, const Json& j, const LoadContext& ctx) {
    if (j.is_null()) {
        v.Reset();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected an object path, got " + Excerpt(j));
    std::string path = j.get<std::string>();
    static const std::string kTemplate = "template:";
    if (path.rfind(kTemplate, 0) == 0) {
        if (!ctx.world) ctx.Fail("no world to find template " + path);
        std::string name = path.substr(kTemplate.size());
        if (ctx.world->TemplateLoading(name)) {
            // A template that refers to itself (a monster that drops its own kind): the field
            // is set once the template is stored. Template objects live until the world ends.
            v.Reset();
            ctx.world->WhenTemplateStored(name, [&v](GameObject* t) {
                if (t) v = ObjectHandle(t);
            });
            return;
        }
        GameObject* t = ctx.world->GetTemplate(name);
        if (!t) ctx.Fail("no template named '" + path.substr(kTemplate.size()) + "'");
        v = ObjectHandle(t);
        return;
    }
    // The closure may run after this call has returned, so it takes its own copy of the context
    // for the error text. The handle itself is held by reference and must not move until then.
    LoadContext c = ctx;
    ctx.Defer([&v, c, path]() {
        GameObject* o = c.ResolvePath(path);
        if (!o) c.Fail("no object at path '" + path + "'");
        v = ObjectHandle(o);
    });
}

const FieldDesc* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

void ComponentType::SetField(Component& c, std::string_view field, const Json& value,
                             const LoadContext& ctx) const {
    const FieldDesc* f = FindField(field);
    if (!f) throw Error(name + " has no field '" + std::string(field) + "'");
    LoadContext local = ctx;
    local.field = std::string(field);
    // The target is set on the spot: with no list, Defer resolves an object path before SetField
    // returns.
    local.fixups = nullptr;
    f->load(c, value, local);
}

// Climbs from this type to its bases, so an operation of the derived type hides one of the same
// name further up. FindField looks at this type's own table only.
const Operation* ComponentType::FindOperation(std::string_view op) const {
    for (const ComponentType* t = this; t; t = t->base) {
        auto it = t->operations.find(op);
        if (it != t->operations.end()) return &it->second;
    }
    return nullptr;
}

bool ComponentType::Is(std::string_view typeName) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

void ComponentType::Call(Component& c, std::string_view op) const {
    const Operation* fn = FindOperation(op);
    if (!fn) throw Error(name + " has no operation '" + std::string(op) + "'");
    (*fn)(c);
}

Component* ComponentRegistry::FindOn(const GameObject& object, std::string_view typeName) const {
    for (auto& c : object.Components()) {
        if (c->Removed()) continue;
        // An exact name matches without a registry lookup, so it also works for a type that was
        // never registered.
        if (typeName == c->TypeName()) return c.get();
        const ComponentType* t = Find(c->TypeName());
        if (t && t->Is(typeName)) return c.get();
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType& ComponentRegistry::Require(std::string_view name) const {
    if (auto* t = Find(name)) return *t;
    throw Error("unknown component type '" + std::string(name) + "'");
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_)
        out.push_back(k);
    return out;
}

}  // namespace engine
