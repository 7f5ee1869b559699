// The explicit registry of component types: name, factory, one field table, named operations.
// The same field table loads level data and copies templates; member initialisers are the
// defaults. Every type is added by an explicit call at start-up (no static self-registration):
//
//   reg.Add<Character1>().Field("HP", &Character1::HP).Op("Die", &Character1::Die);
//
// Field kinds are chosen by the member's C++ type through FieldIO<T>; services add their own
// kinds (sprites, clips, controllers) by specialising FieldIO in their headers.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace engine {

using Json = nlohmann::json;

// A value for an error message: short ones as written, long or deeply nested ones cut to their
// first characters with their kind and size (never a walk over the whole value).
std::string Excerpt(const Json& j);

// Where a value is being loaded from, for error messages and deferred reference resolution.
struct LoadContext {
    World* world = nullptr;
    std::string file;
    std::string object;
    std::string field;
    GameObject* root = nullptr;  // paths resolve from here first (template or scene root)
    GameObject* self = nullptr;  // the object being loaded
    // Runs after every object of the file exists (references by path).
    std::vector<std::function<void()>>* fixups = nullptr;
    // Resolves "Root/child" in this file, then in the world's active objects.
    GameObject* ResolvePath(const std::string& path) const;
    [[noreturn]] void Fail(const std::string& why) const;
    void Defer(std::function<void()> fn) const;
};

// Remaps references inside a copied tree to the copies.
struct CopyContext {
    const std::unordered_map<const GameObject*, GameObject*>* objects = nullptr;
    const std::unordered_map<const Component*, Component*>* components = nullptr;
    GameObject* MapObject(GameObject* o) const;
    Component* MapComponent(Component* c) const;
};

template <class T, class Enable = void>
struct FieldIO;  // Load(T&, const Json&, const LoadContext&), Copy(T&, const T&, const
                 // CopyContext&)

struct FieldDesc {
    std::string name;
    std::string kind;
    std::function<void(Component&, const Json&, const LoadContext&)> load;
    std::function<void(Component&, const Component&, const CopyContext&)> copy;
};

using Operation = std::function<void(Component&)>;

struct ComponentType {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
    std::map<std::string, Operation, std::less<>> operations;
    // The registered type this one derives from: its operations are callable on this one, and
    // a lookup by the base's name finds this one too.
    const ComponentType* base = nullptr;

    const FieldDesc* FindField(std::string_view n) const;
    // Sets a field from data on a live component (clip events, timelines). Throws Error.
    void SetField(Component& c, std::string_view field, const Json& value,
                  const LoadContext& ctx) const;
    // An operation of this type or of a base; null when none has it.
    const Operation* FindOperation(std::string_view op) const;
    bool HasOperation(std::string_view op) const { return FindOperation(op) != nullptr; }
    // This type is `typeName` or derives from it.
    bool Is(std::string_view typeName) const;
    // Calls a named operation. Throws Error when unknown.
    void Call(Component& c, std::string_view op) const;
};

class ComponentRegistry;

template <class T>
class TypeBuilder {
  public:
    TypeBuilder(ComponentType& t, const ComponentRegistry& reg) : type_(t), registry_(reg) {}
    // Declares the registered base type (added before this one).
    template <class B>
    TypeBuilder& Base();
    template <class V>
    TypeBuilder& Field(const char* name, V T::*member) {
        FieldDesc d;
        d.name = name;
        d.kind = FieldIO<V>::Kind();
        d.load = [member](Component& c, const Json& j, const LoadContext& ctx) {
            FieldIO<V>::Load(static_cast<T&>(c).*member, j, ctx);
        };
        d.copy = [member](Component& dst, const Component& src, const CopyContext& ctx) {
            FieldIO<V>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
        };
        type_.fields.push_back(std::move(d));
        return *this;
    }
    TypeBuilder& Op(const char* name, void (T::*fn)()) {
        type_.operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    // A sequence: calling the operation starts it on the component it is called on.
    TypeBuilder& Op(const char* name, Seq (T::*fn)()) {
        type_.operations[name] = [fn](Component& c) {
            T& t = static_cast<T&>(c);
            t.StartCoroutine((t.*fn)());
        };
        return *this;
    }
    // A static handler of the type (it acts on statics, not on the component it is called on).
    TypeBuilder& Op(const char* name, void (*fn)()) {
        type_.operations[name] = [fn](Component&) { fn(); };
        return *this;
    }
    template <class Arg>
    TypeBuilder& Op(const char* name, void (T::*fn)(Arg), Arg value) {
        type_.operations[name] = [fn, value](Component& c) { (static_cast<T&>(c).*fn)(value); };
        return *this;
    }

  private:
    ComponentType& type_;
    const ComponentRegistry& registry_;
};

class ComponentRegistry {
  public:
    template <class T>
    TypeBuilder<T> Add() {
        auto& t = types_[T::kTypeName];
        t.name = T::kTypeName;
        t.create = [] { return std::static_pointer_cast<Component>(pool::MakeShared<T>()); };
        t.fields.clear();
        t.operations.clear();
        t.base = nullptr;
        return TypeBuilder<T>(t, *this);
    }
    const ComponentType* Find(std::string_view name) const;
    const ComponentType& Require(std::string_view name) const;
    // The first live component on `object` of type `typeName` or of a type derived from it.
    Component* FindOn(const GameObject& object, std::string_view typeName) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    type_.base = &registry_.Require(B::kTypeName);
    return *this;
}

// Loads an asset field given by name through its service (controllers, timelines, clips):
// null clears it; a bad value or a failed load is an error naming the file, object and field.
template <class Ref, class Service, class LoadFn>
void LoadAssetByName(Ref& v, const Json& j, const LoadContext& ctx, const char* what,
                     Service* service, LoadFn load) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected ") + what + " name, got " + Excerpt(j));
    if (!service) ctx.Fail(std::string("no service to load ") + what + " " + Excerpt(j));
    try {
        v = load(*service, j.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

// ---- field kinds ----

namespace detail {
template <class T>
T As(const Json& j, const LoadContext& ctx, const char* kind) {
    try {
        return j.get<T>();
    } catch (const std::exception&) {
        ctx.Fail(std::string("expected ") + kind + ", got " + Excerpt(j));
    }
}
}  // namespace detail

template <>
struct FieldIO<int> {
    static const char* Kind() { return "int"; }
    // Whole numbers in the int range only (a wider value would wrap or be undefined).
    static void Load(int& v, const Json& j, const LoadContext& ctx) {
        bool ok = false;
        if (j.is_number_unsigned()) {
            ok = j.get<std::uint64_t>() <= INT_MAX;
        } else if (j.is_number_integer()) {
            auto n = j.get<std::int64_t>();
            ok = n >= INT_MIN && n <= INT_MAX;
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            ok = d >= INT_MIN && d <= INT_MAX && d == std::floor(d);
        }
        if (!ok) ctx.Fail("expected int, got " + Excerpt(j));
        v = j.is_number_float() ? static_cast<int>(j.get<double>())
                                : static_cast<int>(j.get<std::int64_t>());
    }
    static void Copy(int& d, const int& s, const CopyContext&) { d = s; }
};
template <>
struct FieldIO<float> {
    static const char* Kind() { return "float"; }
    static void Load(float& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected number, got " + Excerpt(j));
        double d = j.get<double>();
        if (!(std::abs(d) <= FLT_MAX)) ctx.Fail("number out of range: " + Excerpt(j));
        v = static_cast<float>(d);
    }
    static void Copy(float& d, const float& s, const CopyContext&) { d = s; }
};
namespace detail {
inline float NumberPart(const Json& j, const LoadContext& ctx) {
    float f = 0;
    FieldIO<float>::Load(f, j, ctx);
    return f;
}
}  // namespace detail
template <>
struct FieldIO<bool> {
    static const char* Kind() { return "bool"; }
    static void Load(bool& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, got " + Excerpt(j));
        v = j.get<bool>();
    }
    static void Copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};
template <>
struct FieldIO<std::string> {
    static const char* Kind() { return "string"; }
    static void Load(std::string& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected string, got " + Excerpt(j));
        v = j.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};
template <>
struct FieldIO<Vec2> {
    static const char* Kind() { return "vec2"; }
    static void Load(Vec2& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            ctx.Fail("expected [x, y], got " + Excerpt(j));
        v = {detail::NumberPart(j[0], ctx), detail::NumberPart(j[1], ctx)};
    }
    static void Copy(Vec2& d, const Vec2& s, const CopyContext&) { d = s; }
};
template <>
struct FieldIO<Vec3> {
    static const char* Kind() { return "vec3"; }
    static void Load(Vec3& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3)
            ctx.Fail("expected [x, y] or [x, y, z], got " + Excerpt(j));
        for (auto& e : j)
            if (!e.is_number()) ctx.Fail("expected numbers, got " + Excerpt(j));
        v = {detail::NumberPart(j[0], ctx), detail::NumberPart(j[1], ctx),
             j.size() > 2 ? detail::NumberPart(j[2], ctx) : 0.f};
    }
    static void Copy(Vec3& d, const Vec3& s, const CopyContext&) { d = s; }
};
template <>
struct FieldIO<Color> {
    static const char* Kind() { return "color"; }
    static void Load(Color& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_array() || j.size() < 3 || j.size() > 4)
            ctx.Fail("expected [r, g, b] or [r, g, b, a], got " + Excerpt(j));
        for (auto& e : j)
            if (!e.is_number()) ctx.Fail("expected numbers, got " + Excerpt(j));
        v = {detail::NumberPart(j[0], ctx), detail::NumberPart(j[1], ctx),
             detail::NumberPart(j[2], ctx), j.size() > 3 ? detail::NumberPart(j[3], ctx) : 1.f};
    }
    static void Copy(Color& d, const Color& s, const CopyContext&) { d = s; }
};

// Object reference: a path ("Canvas/HeroLife"), "template:Name" for a stored template, or null.
template <>
struct FieldIO<ObjectHandle> {
    static const char* Kind() { return "object"; }
    static void Load(ObjectHandle& v, const Json& j, const LoadContext& ctx);
    static void Copy(ObjectHandle& d, const ObjectHandle& s, const CopyContext& ctx) {
        GameObject* o = s.TryGet();
        d = o ? ObjectHandle(ctx.MapObject(o)) : ObjectHandle();
    }
};

// Component reference: the object's path; the first component of that type on it.
template <class T>
struct FieldIO<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* Kind() { return "component"; }
    static void Load(Handle<T>& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_null() && !j.is_string()) ctx.Fail("expected an object path, got " + Excerpt(j));
        if (j.is_null()) {
            v.Reset();
            return;
        }
        LoadContext c = ctx;
        ctx.Defer([&v, c, j]() {
            GameObject* obj = c.ResolvePath(j.get<std::string>());
            if (!obj) c.Fail("no object at path " + Excerpt(j));
            T* t = obj->GetComponent<T>();
            if (!t) c.Fail("object " + Excerpt(j) + " has no " + T::kTypeName);
            v = Handle<T>(t);
        });
    }
    static void Copy(Handle<T>& d, const Handle<T>& s, const CopyContext& ctx) {
        T* c = s.TryGet();
        d = c ? Handle<T>(static_cast<T*>(ctx.MapComponent(c))) : Handle<T>();
    }
};

template <class E>
struct FieldIO<std::vector<E>> {
    static std::string KindName() { return std::string("list of ") + FieldIO<E>::Kind(); }
    static const char* Kind() {
        static const std::string k = KindName();
        return k.c_str();
    }
    static void Load(std::vector<E>& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list, got " + Excerpt(j));
        v.clear();
        v.resize(j.size());  // sized once: deferred element fixups keep their addresses
        for (size_t i = 0; i < j.size(); ++i)
            FieldIO<E>::Load(v[i], j[i], ctx);
    }
    static void Copy(std::vector<E>& d, const std::vector<E>& s, const CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldIO<E>::Copy(d[i], s[i], ctx);
    }
};

template <class E, std::size_t N>
struct FieldIO<std::array<E, N>> {
    static const char* Kind() { return FieldIO<std::vector<E>>::Kind(); }
    static void Load(std::array<E, N>& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_array() || j.size() != N)
            ctx.Fail("expected a list of " + std::to_string(N) + ", got " + Excerpt(j));
        for (size_t i = 0; i < N; ++i)
            FieldIO<E>::Load(v[i], j[i], ctx);
    }
    static void Copy(std::array<E, N>& d, const std::array<E, N>& s, const CopyContext& ctx) {
        for (size_t i = 0; i < N; ++i)
            FieldIO<E>::Copy(d[i], s[i], ctx);
    }
};

}  // namespace engine
