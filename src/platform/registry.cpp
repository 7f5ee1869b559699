#include "platform/registry.h"

#include "platform/world.h"

namespace engine {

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

void LoadContext::Defer(std::function<void()> fn) const {
    if (fixups)
        fixups->push_back(std::move(fn));
    else
        fn();
}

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
    if (!j.is_string()) ctx.Fail("expected an object path, got " + j.dump());
    std::string path = j.get<std::string>();
    static const std::string kTemplate = "template:";
    if (path.rfind(kTemplate, 0) == 0) {
        if (!ctx.world) ctx.Fail("no world to find template " + path);
        GameObject* t = ctx.world->GetTemplate(path.substr(kTemplate.size()));
        if (!t) ctx.Fail("no template named '" + path.substr(kTemplate.size()) + "'");
        v = ObjectHandle(t);
        return;
    }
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
    local.fixups = nullptr;
    f->load(c, value, local);
}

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
