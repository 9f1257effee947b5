// Class tables for components: a factory, editable fields (read from scene files, copied by
// Instantiate, written by --dump) and message methods (named messages, delayed calls, routines
// started by name, button bindings and animation events all go through the same table).
//
// A script declares both tables in one static function next to the class:
//
//   static void Reflect(rt::ClassBuilder<MoveToy>& b) {
//       b.Field("testDistance", &MoveToy::testDistance)
//        .Method("TestTarget", &MoveToy::TestTarget)         // void()
//        .Method("SnapToTarget", &MoveToy::SnapToTarget);    // rt::Routine(Handle<GameObject>)
//   }
// and registers it with one line in its .cpp: RT_REGISTER(MoveToy);
//
// Message methods take at most one argument: int, float, double, bool, std::string (plain
// methods may take it as const std::string&), GameObject* for plain methods and
// rt::Handle<GameObject> for routines, which take theirs by value (see Routine.h).
// Which pointer events a script handles is read from its overrides of the Script hooks when it
// is registered; nothing needs declaring.
//
// RT_REGISTER runs at static initialisation: a class is known because its .cpp is linked in.
// The engine and game libraries are CMake OBJECT libraries for that reason (a static archive
// would drop a script's object file that nothing else references); keep them so, or link such
// an archive whole. Engine systems do not rely on this: rt::InstallSystems() installs them.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Routine.h"

namespace rt {

using json = nlohmann::json;
class Component;
class GameObject;
class Script;
struct PointerEvent;

// ---- message arguments ----------------------------------------------------------------------
enum class ArgKind : uint8_t { None, Int, Float, Bool, String, Object };

struct Arg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Handle<GameObject> o;
    Arg() = default;
    Arg(int v) : kind(ArgKind::Int), i(v), f(float(v)) {}
    Arg(float v) : kind(ArgKind::Float), i(int(v)), f(v) {}
    Arg(double v) : Arg(float(v)) {}
    Arg(bool v) : kind(ArgKind::Bool), i(v), f(v), b(v) {}
    Arg(const char* v) : kind(ArgKind::String), s(v) {}
    Arg(std::string v) : kind(ArgKind::String), s(std::move(v)) {}
    Arg(GameObject* g);
    static Arg FromJson(
        const json& j);  // int, float, bool, string, or {"object": "path"} unresolved
    std::string ToString() const;
};

// ---- loading context: references are resolved after every object of the file exists --------
struct LoadContext {
    std::string file;                              // for error messages
    std::string where;                             // object path and component being read
    std::vector<std::string>* errors = nullptr;    // structural problems: the file is refused
    std::vector<std::string>* warnings = nullptr;  // tolerated: missing picture, sound, reference
    std::function<GameObject*(const std::string&)> findPath;  // relative to the file's root
    std::vector<std::function<void()>> deferred;              // run once every object exists
    void Error(const std::string& msg) const;
    void Warn(const std::string& msg) const;
};

// ---- the asset check (`nursery --check-assets`): a class that names other files (a sound, an
// animation controller) registers a check for its components with ClassBuilder::Check --------
struct AssetCheck {
    std::string file;                              // the scene or prefab file being checked
    std::vector<std::string>* problems = nullptr;  // one line each
    std::unordered_set<std::string>* done = nullptr;
    void Problem(const std::string& line) const;  // a whole line ("anims/x.json: missing")
    void Problem(const Component& c, const std::string& what) const;  // "file: path: what"
    bool Once(const std::string& key) const;  // true the first time in this check
};

// Maps objects of a template to their copies (Instantiate) so inner references follow the copy.
struct RemapTable {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    void Apply(Handle<T>& h) const {
        if (T* p = h.Get()) {
            auto it = map.find(static_cast<const Object*>(p));
            if (it != map.end()) h.Reset(static_cast<T*>(it->second));
        }
    }
};

// ---- field codecs -----------------------------------------------------------------------------
template <class T, class = void>
struct FieldCodec;  // specialised per field type: Read, Write, Remap

// A number that fits the field: finite and within range (1e39 is no float, 3e9 no int).
bool ReadNumber(const json& j, float& v);
bool ReadNumber(const json& j, int& v);

template <>
struct FieldCodec<int> {
    static bool Read(int& v, const json& j, LoadContext&) {
        if (j.is_boolean()) {
            v = j.get<bool>();
            return true;
        }
        return ReadNumber(j, v);
    }
    static json Write(const int& v) { return v; }
    static void Remap(int&, const RemapTable&) {}
    static const char* Name() { return "int"; }
};
template <>
struct FieldCodec<float> {
    static bool Read(float& v, const json& j, LoadContext&) { return ReadNumber(j, v); }
    static json Write(const float& v) { return v; }
    static void Remap(float&, const RemapTable&) {}
    static const char* Name() { return "float"; }
};
template <>
struct FieldCodec<bool> {
    static bool Read(bool& v, const json& j, LoadContext&) {
        if (j.is_boolean()) {
            v = j.get<bool>();
            return true;
        }
        if (int i; ReadNumber(j, i) && j.is_number_integer()) {
            v = i != 0;
            return true;
        }
        return false;
    }
    static json Write(const bool& v) { return v; }
    static void Remap(bool&, const RemapTable&) {}
    static const char* Name() { return "bool"; }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& v, const json& j, LoadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static json Write(const std::string& v) { return v; }
    static void Remap(std::string&, const RemapTable&) {}
    static const char* Name() { return "string"; }
};
template <>
struct FieldCodec<Vec2> {
    static bool Read(Vec2& v, const json& j, LoadContext&) {
        return j.is_array() && j.size() == 2 && ReadNumber(j[0], v.x) && ReadNumber(j[1], v.y);
    }
    static json Write(const Vec2& v) { return json::array({v.x, v.y}); }
    static void Remap(Vec2&, const RemapTable&) {}
    static const char* Name() { return "vec2"; }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(Vec3& v, const json& j, LoadContext&) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
        Vec3 r{0, 0, 0};
        if (!ReadNumber(j[0], r.x) || !ReadNumber(j[1], r.y) ||
            (j.size() > 2 && !ReadNumber(j[2], r.z)))
            return false;
        v = r;
        return true;
    }
    static json Write(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
    static void Remap(Vec3&, const RemapTable&) {}
    static const char* Name() { return "vec3"; }
};
bool ReadColor(Color& c, const json& j);  // [r,g,b(,a)] 0..1 or "#rrggbb(aa)"
template <>
struct FieldCodec<Color> {
    static bool Read(Color& v, const json& j, LoadContext&) { return ReadColor(v, j); }
    static json Write(const Color& v) { return json::array({v.r, v.g, v.b, v.a}); }
    static void Remap(Color&, const RemapTable&) {}
    static const char* Name() { return "color"; }
};

// Object and component references: a path string relative to the file's root ("" or null = none).
GameObject* ResolveRef(const json& j, LoadContext& ctx, bool& ok);
Component* FindComponentIf(GameObject* go, const std::function<bool(Component*)>& pred);

template <>
struct FieldCodec<Handle<GameObject>> {
    static bool Read(Handle<GameObject>& v, const json& j, LoadContext& ctx);
    static json Write(const Handle<GameObject>& v);
    static void Remap(Handle<GameObject>& v, const RemapTable& r);
    static const char* Name() { return "object"; }
};

template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(Handle<C>& v, const json& j, LoadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        Handle<C>* target = &v;
        json copy = j;
        LoadContext* c = &ctx;
        ctx.deferred.push_back([target, copy, c] {
            bool ok = true;
            GameObject* go = ResolveRef(copy, *c, ok);
            if (!go) return;
            Component* comp =
                FindComponentIf(go, [](Component* x) { return dynamic_cast<C*>(x) != nullptr; });
            if (!comp) {
                c->Warn("reference \"" + copy.get<std::string>() +
                        "\" has no component of the wanted type");
                return;
            }
            target->Reset(static_cast<C*>(comp));
        });
        return true;
    }
    static json Write(const Handle<C>& v);
    static void Remap(Handle<C>& v, const RemapTable& r) { r.Apply(v); }
    static const char* Name() { return "component"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array()) return false;
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) v.emplace_back();
        // elements may register deferred work holding their address: size is fixed from here
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(v[i], j[i], ctx)) return false;
        return true;
    }
    static json Write(const std::vector<T>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Remap(std::vector<T>& v, const RemapTable& r) {
        for (auto& e : v) FieldCodec<T>::Remap(e, r);
    }
    static const char* Name() { return "list"; }
};

// ---- class tables ------------------------------------------------------------------------------
enum HandlerBits : uint32_t {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
    kPointerEnter = 8,
    kPointerExit = 16,
    kBeginDrag = 32,
    kDrag = 64,
    kEndDrag = 128,
    kDrop = 256,
    kDragHandlers = kBeginDrag | kDrag | kEndDrag,
};

struct FieldInfo {
    std::string name;
    std::string type;
    std::function<bool(Component*, const json&, LoadContext&)> read;
    std::function<json(const Component*)> write;
    std::function<void(Component*, const Component*)> copy;
    std::function<void(Component*, const RemapTable&)> remap;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool isRoutine = false;
    std::function<void(Component*, const Arg&)> call;        // plain methods
    std::function<Routine(Component*, const Arg&)> routine;  // methods returning Routine
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MethodInfo> methods;
    std::function<void(const Component&, AssetCheck&)> check;  // what its components name exists
    uint32_t handlers = 0;  // HandlerBits of the pointer hooks the class overrides
    bool isScript = false;
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* FindMethod(const std::string& n) const {
        auto it = methods.find(n);
        return it == methods.end() ? nullptr : &it->second;
    }
};

class Registry {
  public:
    static Registry& Get();
    const ClassInfo* Find(const std::string& name) const;
    const ClassInfo* Find(const std::type_index& t) const;
    ClassInfo& Add(const std::string& name, std::type_index t);
    std::vector<const ClassInfo*> All() const;

    template <class T>
    static bool Register(const char* name);

  private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

namespace detail {
template <class A>
struct ArgOf;
template <>
struct ArgOf<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int Get(const Arg& a) { return a.kind == ArgKind::Float ? int(a.f) : a.i; }
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float Get(const Arg& a) { return a.kind == ArgKind::Int ? float(a.i) : a.f; }
};
template <>
struct ArgOf<double> {  // numbers of seconds are often written as double
    static constexpr ArgKind kind = ArgKind::Float;
    static double Get(const Arg& a) { return a.kind == ArgKind::Int ? double(a.i) : double(a.f); }
};
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool Get(const Arg& a) { return a.kind == ArgKind::Bool ? a.b : a.i != 0; }
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string Get(const Arg& a) { return a.s; }
};
template <>
struct ArgOf<const std::string&> : ArgOf<std::string> {};
template <>
struct ArgOf<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* Get(const Arg& a);
};
template <>
struct ArgOf<Handle<GameObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Handle<GameObject> Get(const Arg& a) { return a.o; }
};

// The pointer events a class handles: the Script hooks it (or a base between it and Script)
// overrides. `&T::OnDrag` names the class that declares the hook, so the answer is exact and
// known when the class is registered.
template <class T>
constexpr uint32_t HandlerBitsOf() {
    if constexpr (!std::is_base_of_v<Script, T>) {
        return 0;
    } else {
        using Hook = void (Script::*)(PointerEvent&);
        uint32_t b = 0;
        if (!std::is_same_v<decltype(&T::OnPointerDown), Hook>) b |= kPointerDown;
        if (!std::is_same_v<decltype(&T::OnPointerUp), Hook>) b |= kPointerUp;
        if (!std::is_same_v<decltype(&T::OnPointerClick), Hook>) b |= kPointerClick;
        if (!std::is_same_v<decltype(&T::OnPointerEnter), Hook>) b |= kPointerEnter;
        if (!std::is_same_v<decltype(&T::OnPointerExit), Hook>) b |= kPointerExit;
        if (!std::is_same_v<decltype(&T::OnBeginDrag), Hook>) b |= kBeginDrag;
        if (!std::is_same_v<decltype(&T::OnDrag), Hook>) b |= kDrag;
        if (!std::is_same_v<decltype(&T::OnEndDrag), Hook>) b |= kEndDrag;
        if (!std::is_same_v<decltype(&T::OnDrop), Hook>) b |= kDrop;
        return b;
    }
}
}  // namespace detail

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& ci) : ci_(ci) {}

    template <class F, class B>
    ClassBuilder& Field(const char* name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "field of another class");
        FieldInfo f;
        f.name = name;
        f.type = FieldCodec<F>::Name();
        f.read = [member](Component* c, const json& j, LoadContext& ctx) {
            return FieldCodec<F>::Read(static_cast<T*>(c)->*member, j, ctx);
        };
        f.write = [member](const Component* c) {
            return FieldCodec<F>::Write(static_cast<const T*>(c)->*member);
        };
        f.copy = [member](Component* d, const Component* s) {
            static_cast<T*>(d)->*member = static_cast<const T*>(s)->*member;
        };
        f.remap = [member](Component* c, const RemapTable& r) {
            FieldCodec<F>::Remap(static_cast<T*>(c)->*member, r);
        };
        ci_.fields.push_back(std::move(f));
        return *this;
    }

    // An int field written in scene files as a number or as one of the given names.
    template <class E, class B>
    ClassBuilder& EnumField(const char* name, E B::*member, std::vector<std::string> names) {
        FieldInfo f;
        f.name = name;
        f.type = "enum";
        f.read = [member, names](Component* c, const json& j, LoadContext&) {
            if (int i; j.is_number_integer() && ReadNumber(j, i)) {
                static_cast<T*>(c)->*member = E(i);
                return true;
            }
            if (j.is_string())
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == j.get<std::string>() && !names[i].empty()) {
                        static_cast<T*>(c)->*member = E(int(i));
                        return true;
                    }
            return false;
        };
        f.write = [member](const Component* c) { return int(static_cast<const T*>(c)->*member); };
        f.copy = [member](Component* d, const Component* s) {
            static_cast<T*>(d)->*member = static_cast<const T*>(s)->*member;
        };
        f.remap = [](Component*, const RemapTable&) {};
        ci_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R>
    ClassBuilder& Method(const char* name, R (T::*fn)()) {
        MethodInfo m;
        m.name = name;
        if constexpr (std::is_same_v<R, Routine>) {
            m.isRoutine = true;
            m.routine = [fn](Component* c, const Arg&) { return (static_cast<T*>(c)->*fn)(); };
        } else {
            m.call = [fn](Component* c, const Arg&) { (static_cast<T*>(c)->*fn)(); };
        }
        ci_.methods[name] = std::move(m);
        return *this;
    }
    template <class R, class A>
    ClassBuilder& Method(const char* name, R (T::*fn)(A)) {
        using D = detail::ArgOf<A>;
        MethodInfo m;
        m.name = name;
        m.arg = D::kind;
        if constexpr (std::is_same_v<R, Routine>) {
            static_assert(detail::kKeepableRoutineArg<A>,
                          "a routine started by name takes its argument by value (an object as "
                          "rt::Handle<GameObject>): a reference or pointer would dangle");
            m.isRoutine = true;
            m.routine = [fn](Component* c, const Arg& a) {
                return (static_cast<T*>(c)->*fn)(D::Get(a));
            };
        } else {
            m.call = [fn](Component* c, const Arg& a) { (static_cast<T*>(c)->*fn)(D::Get(a)); };
        }
        ci_.methods[name] = std::move(m);
        return *this;
    }

    // The asset check of one component of this class.
    ClassBuilder& Check(void (*fn)(const T&, AssetCheck&)) {
        ci_.check = [fn](const Component& c, AssetCheck& a) { fn(static_cast<const T&>(c), a); };
        return *this;
    }

  private:
    ClassInfo& ci_;
};

template <class T>
bool Registry::Register(const char* name) {
    ClassInfo& ci = Get().Add(name, typeid(T));
    ci.make = [] { return std::unique_ptr<Component>(new T()); };
    ci.handlers = detail::HandlerBitsOf<T>();
    ci.isScript = std::is_base_of_v<Script, T>;
    ClassBuilder<T> b(ci);
    T::Reflect(b);
    return true;
}

#define RT_REGISTER(T) static const bool rt_registered_##T = ::rt::Registry::Register<T>(#T)

}  // namespace rt
