/*
 * Converts between JSON and the values that fields and messages carry, and keeps the table of
 * classes by name and by type. The readers return false on a value they can't hold and leave the
 * target as it was. References to objects are written as paths and resolved in a second step,
 * through callbacks queued in the LoadContext.
 */
#include "runtime/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/core/GameObject.h"

namespace rt {

Arg::Arg(GameObject* g) : kind(ArgKind::Object), o(g) {}

Arg Arg::FromJson(const json& j) {
    if (j.is_boolean()) return Arg(j.get<bool>());
    // Integers are tried before floats, so 3 becomes an Int and 3.0 a Float. 3000000000 doesn't
    // fit an int and falls through to Float. Null, arrays and objects end as an empty Arg.
    if (int i; j.is_number_integer() && ReadNumber(j, i)) return Arg(i);
    if (float f; ReadNumber(j, f)) return Arg(f);
    if (j.is_string()) return Arg(j.get<std::string>());
    return Arg();
}

std::string Arg::ToString() const {
    switch (kind) {
        case ArgKind::Int:
            return std::to_string(i);
        case ArgKind::Float: {
            char b[32];
            // %g keeps six significant digits: 0.5 prints as 0.5, 1234567 as 1.23457e+06.
            std::snprintf(b, sizeof b, "%g", f);
            return b;
        }
        case ArgKind::Bool:
            return b ? "True" : "False";
        case ArgKind::String:
            return s;
        case ArgKind::Object:
            // A destroyed object reads as null here, since the handle no longer resolves.
            return o ? o->Name() : "null";
        default:
            return "";
    }
}

void LoadContext::Error(const std::string& msg) const {
    std::string line = file + ": " + (where.empty() ? "" : where + ": ") + msg;
    if (errors) errors->push_back(line);
}

void LoadContext::Warn(const std::string& msg) const {
    std::string line = file + ": " + (where.empty() ? "" : where + ": ") + msg;
    if (warnings) warnings->push_back(line);
}

void AssetCheck::Problem(const std::string& line) const {
    if (problems) problems->push_back(line);
}

void AssetCheck::Problem(const Component& c, const std::string& what) const {
    Problem(file + ": " + (c.gameObject() ? c.gameObject()->Path() + ": " : "") + what);
}

// True the first time a key is seen; without a shared set it is true on every call.
bool AssetCheck::Once(const std::string& key) const { return !done || done->insert(key).second; }

bool ReadNumber(const json& j, float& v) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Checked while still a double, because converting a value beyond the float range is
    // undefined. 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    v = float(d);
    return true;
}

bool ReadNumber(const json& j, int& v) {
    // Must come before the signed branch, which also accepts unsigned values: 18446744073709551615
    // read as int64_t would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
        v = int(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        v = int(i);
        return true;
    }
    if (!j.is_number()) return false;
    double d = j.get<double>();  // a whole number written as 3.0, or a fraction cut off
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(d >= double(std::numeric_limits<int>::min()) &&
          d <= double(std::numeric_limits<int>::max())))
        return false;
    v = int(d);
    return true;
}

// Array entries are taken as they are, neither scaled nor clamped, with alpha 1 if left out.
// Strings hold two hex digits per channel after the #: "#FF8000" gives 1, about 0.502, 0 and alpha
// 1.
bool ReadColor(Color& c, const json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        Color r{0, 0, 0, 1};
        if (!ReadNumber(j[0], r.r) || !ReadNumber(j[1], r.g) || !ReadNumber(j[2], r.b) ||
            (j.size() == 4 && !ReadNumber(j[3], r.a)))
            return false;
        c = r;
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
            unsigned x;
            if (std::sscanf(s.c_str() + 1 + 2 * k, "%2x", &x) != 1) return false;
            v[k] = x;
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    return false;
}

// ok turns false only for a path that finds nothing; a value that isn't a string, or an empty one,
// is a valid "no object".
GameObject* ResolveRef(const json& j, LoadContext& ctx, bool& ok) {
    ok = true;
    if (!j.is_string()) return nullptr;
    std::string path = j.get<std::string>();
    if (path.empty()) return nullptr;
    GameObject* go = ctx.findPath ? ctx.findPath(path) : nullptr;
    if (!go) {
        ok = false;
        ctx.Warn("unresolved reference \"" + path + "\"");
    }
    return go;
}

Component* FindComponentIf(GameObject* go, const std::function<bool(Component*)>& pred) {
    for (auto& c : go->Components())
        if (pred(c.get())) return c.get();
    return nullptr;
}

bool FieldCodec<Handle<GameObject>>::Read(Handle<GameObject>& v, const json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    Handle<GameObject>* target = &v;
    json copy = j;
    LoadContext* c = &ctx;
    // Waits until the queue is run, so a path may name an object that is created later in the
    // load. The callback copies the JSON but keeps the addresses of the field and the context, so
    // both must stay in place until then.
    ctx.deferred.push_back([target, copy, c] {
        bool ok = true;
        target->Reset(ResolveRef(copy, *c, ok));
    });
    return true;
}

void FieldCodec<Handle<GameObject>>::Remap(Handle<GameObject>& v, const RemapTable& r) {
    r.Apply(v);
}

json FieldCodec<Handle<GameObject>>::Write(const Handle<GameObject>& v) {
    if (GameObject* g = v.Get()) return g->Path();
    return nullptr;
}

GameObject* detail::ArgOf<GameObject*>::Get(const Arg& a) { return a.o.Get(); }

Registry& Registry::Get() {
    static Registry r;
    return r;
}

const ClassInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::Find(const std::type_index& t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// Adding a name again fills the same ClassInfo, so pointers handed out earlier stay valid. byName_
// owns it; byType_ only points to it.
ClassInfo& Registry::Add(const std::string& name, std::type_index t) {
    auto& p = byName_[name];
    if (!p) p = std::make_unique<ClassInfo>();
    p->name = name;
    p->type = t;
    byType_[t] = p.get();
    return *p;
}

std::vector<const ClassInfo*> Registry::All() const {
    std::vector<const ClassInfo*> v;
    for (auto& [n, c] : byName_) v.push_back(c.get());
    // Sorted so that the order doesn't depend on how the map stores its entries.
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return v;
}

}  // namespace rt
