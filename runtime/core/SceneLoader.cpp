/*
 * Turns scene and prefab JSON into trees of objects, gathering faults as lines in a LoadReport.
 * Text is parsed by ParseFile, then a Builder makes the objects depth first, and each placed
 * prefab starts a build of its own with its own LoadContext. References between objects wait in
 * those contexts until the whole tree stands, and only then are resolved. A scene with an error in
 * its report is refused. SceneLoadable makes a full trial build and keeps it, and LoadSceneFile
 * hands that one out if the scene's text is unchanged. CheckAllAssets runs the same loaders over
 * the files on disk and lists what they report.
 */
#include "runtime/core/SceneLoader.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "runtime/core/Assets.h"
#include "runtime/core/JsonParse.h"
#include "runtime/core/Log.h"
#include "runtime/core/Script.h"
#include "runtime/core/Utf8.h"
#include "runtime/render/Sprite.h"

namespace rt {
namespace {

// Objects deeper than this in one file are refused (the builder recurses once per level).
constexpr int kMaxDepth = 64;
// Counts prefabs inside prefabs: eight may be open at once and the ninth is refused. This is also
// what ends a prefab that places itself, because the depth limit above starts again at zero in
// each prefab.
constexpr int kMaxPrefabNesting = 8;

// A value as a message shows it: invalid UTF-8 replaced, long values cut.
std::string Shown(const json& v) {
    // The replace handler matters: with the default one, dump throws on invalid UTF-8, and the
    // message about a bad value would itself fail.
    std::string d = v.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr size_t kMax = 80;
    if (d.size() > kMax) {
        // A cut must not split a character, so it steps back over continuation bytes (10xxxxxx).
        // With a three-byte character at bytes 79 to 81, byte 80 is a continuation byte, the cut
        // moves to 79, and the whole character is dropped.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(d[cut]) & 0xC0) == 0x80) --cut;
        d = d.substr(0, cut) + "...";
    }
    return d;
}

// A short form of a deep object path for messages: the first names and the last.
std::string ShortPath(const std::string& path) {
    // Finds the third slash, then the last one. "A/B/C/D/E" has them at 5 and 7 and becomes
    // "A/B/C/.../E"; in "A/B/C/D" both are at 5, nothing would be saved, and the path is returned
    // whole.
    size_t cut = 0;
    for (int i = 0; i < 3 && cut != std::string::npos; ++i) cut = path.find('/', cut + 1);
    size_t last = path.rfind('/');
    if (cut == std::string::npos || last == std::string::npos || last <= cut) return path;
    return path.substr(0, cut) + "/.../" + path.substr(last + 1);
}

// Follows a file that failed to parse, to say where: the line, the object path (the names of
// the scene objects around the fault) and the field below the innermost one.
class FaultFinder : public json::json_sax_t {
  public:
    // `rootIsObject`: a prefab file, whose outermost JSON object is its root object
    FaultFinder(const std::string& text, bool rootIsObject)
        : text_(text), rootIsObject_(rootIsObject) {}
    // Stays empty unless parse_error ran, which ParseFile uses to tell whether there is a place to
    // report.
    std::string message;  // "line 3: Room/Duck: position[0]: number out of range (1e400)"

    // The values themselves are not kept. A finished value only moves the index of the array
    // around it, and returning true lets the parser go on.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    // A name is known only once the parser has passed it. If the fault comes earlier in the
    // object, Where falls back to the object's place in its list.
    bool string(string_t& v) override {
        if (!stack_.empty() && stack_.back().object && stack_.back().key == "name")
            stack_.back().name = v;
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        Level l;
        l.object = true;
        size_t n = stack_.size();
        // An object counts as a scene object if it is an element of a list under "objects" or
        // "children". In {"objects": [{ the stack holds the outer object with key "objects" and
        // the array, so n is 2 and both tests look at those two levels.
        l.sceneObject = (n == 0 && rootIsObject_) ||
                        (n >= 2 && !stack_[n - 1].object && stack_[n - 2].object &&
                         (stack_[n - 2].key == "objects" || stack_[n - 2].key == "children"));
        stack_.push_back(l);
        return true;
    }
    bool key(string_t& k) override {
        // The key stays set while its value is read, so a fault inside the value still finds the
        // field's name here.
        stack_.back().key = k;
        return true;
    }
    bool end_object() override {
        // The level is popped first, so that Value counts the closed object as one finished
        // element of the array around it and not of itself.
        stack_.pop_back();
        return Value();
    }
    bool start_array(std::size_t) override {
        stack_.push_back(Level{});
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return Value();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        size_t line = 1;
        // The line number is one more than the newlines before the fault; the size test covers a
        // position past the end of the text.
        for (size_t i = 0; i < position && i < text_.size(); ++i) line += text_[i] == '\n';
        std::string what;
        // Id 406 is the JSON library's error for a number too large to hold. The token is shown
        // instead of the library's text, so the reader sees the number as written.
        if (ex.id == 406) {
            what = "number out of range (" + token + ")";
        } else {
            what = JsonErrorText(ex);
            if (size_t c = what.find(", column "); c != std::string::npos)
                if (size_t colon = what.find(": ", c); colon != std::string::npos)
                    what.erase(0, colon + 2);
            what = "not valid JSON at byte " + std::to_string(position) + ": " + what;
        }
        // Names and tokens come straight from a damaged file, so they may hold broken UTF-8 that
        // must not reach the message.
        message = ReplaceInvalidUtf8("line " + std::to_string(line) + ": " + Where() + what);
        return false;
    }

  private:
    // One entry for each JSON object or array still open, outermost first. At a fault the stack is
    // therefore the way down to it.
    struct Level {
        bool object = false, sceneObject = false;
        std::string key, name;
        size_t index = 0;  // arrays: the element being read
    };
    bool Value() {
        // Inside an object the key tells the place, so only arrays count. The index is that of the
        // element now being read, from zero.
        if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
        return true;
    }
    // Builds the object path from the scene object levels, then the field from the innermost of
    // them downwards. For Duck inside Room with a fault in the first number of its position, the
    // path is "Room/Duck" and the field is "position" plus "[0]". With no path yet, the field
    // starts at the outermost level, as in "objects[2]".
    std::string Where() const {
        std::string path, field;
        size_t inner = 0;
        for (size_t i = 0; i < stack_.size(); ++i)
            if (stack_[i].sceneObject) {
                std::string n = stack_[i].name;
                // The level below a scene object is the list that holds it, so its index is the
                // object's place: the third one without a name yet shows as "#2". A prefab's root
                // has no such list and adds nothing.
                if (n.empty() && i > 0) n = "#" + std::to_string(stack_[i - 1].index);
                path += (path.empty() ? "" : "/") + n;
                inner = i;
            }
        for (size_t i = path.empty() ? 0 : inner; i < stack_.size(); ++i) {
            const Level& l = stack_[i];
            if (l.object && !l.key.empty())
                field += (field.empty() ? "" : ".") + l.key;
            else if (!l.object)
                field += "[" + std::to_string(l.index) + "]";
        }
        std::string out;
        if (!path.empty()) out += ShortPath(path) + ": ";
        if (!field.empty()) out += field + ": ";
        return out;
    }
    // Held by reference: the text must outlive the finder, as it does in ParseFile.
    const std::string& text_;
    bool rootIsObject_;
    std::vector<Level> stack_;
};

// Parses a scene or prefab file; on failure one line naming the file, the line, the object and
// the field.
std::optional<json> ParseFile(const std::string& text, const std::string& file, bool prefab,
                              std::string& error) {
    // A sound file is parsed once. Only a failed one is read a second time by the FaultFinder,
    // whose message replaces the plain parser text in `why` if it found a place.
    std::string why;
    std::optional<json> doc = ParseJson(text, why);
    if (doc) return doc;
    FaultFinder finder(text, prefab);
    try {
        json::sax_parse(text, &finder);
    } catch (const std::exception&) {  // out of memory: say what the parser said
        finder.message.clear();
    }
    error = file + ": " + (finder.message.empty() ? why : finder.message);
    return std::nullopt;
}

// The state of one load. Build and Instance call each other: Build makes an object and its
// children, and Instance opens a prefab file and calls Build for its root. Faults are added to the
// report and the build goes on where it can, so one run lists many of them. ResolveReferences must
// come after the last Build.
struct Builder {
    LoadReport& report;
    std::string file;
    // Held by pointer because NewContext hands out raw pointers that callers go on using while
    // nested prefabs make this vector grow.
    std::vector<std::unique_ptr<LoadContext>> contexts;  // one per file root (scene, each prefab)
    // How many Instance calls are building at the moment, not how many prefabs were placed.
    int prefabDepth = 0;
    // Each prefab file is read and parsed once a load, however many times the scene places it
    // (the home scene places its close button five times); every placing builds its own objects.
    struct ParsedPrefab {
        // Empty with `missing` false means the file was found but did not parse; `error` then
        // holds the line to report.
        std::optional<json> doc;
        std::string error;
        bool missing = false;
    };
    std::map<std::string, ParsedPrefab> prefabs;  // by file; entries stay put while building

    LoadContext* NewContext(const std::string& f) {
        auto c = std::make_unique<LoadContext>();
        // Every context writes to the lists of the same report. That is why Build can tell from
        // the report's size alone whether a nested prefab failed.
        c->file = f;
        c->errors = &report.errors;
        c->warnings = &report.warnings;
        contexts.push_back(std::move(c));
        return contexts.back().get();
    }

    static bool ReadVec2(const json& j, Vec2& v) {
        // If the second number is bad, v.x has already been written, so callers use the vector
        // only after a true result.
        return j.is_array() && j.size() == 2 && ReadNumber(j[0], v.x) && ReadNumber(j[1], v.y);
    }

    // Serves both an object's own JSON and the "transform" overrides. A key that is absent leaves
    // its value alone, so a placed prefab keeps the transform of its file except where the scene
    // sets one.
    void ApplyTransform(GameObject* go, const json& j, LoadContext& ctx) {
        static const std::set<std::string> kKeys = {"name",   "active", "position",   "rotation",
                                                    "scale",  "rect",   "components", "children",
                                                    "prefab", "set", "optional"};
        // The list also holds keys that Build handles, such as "children", so that they are not
        // reported here. An unknown key is reported, but the known ones are still applied.
        for (auto& [k, v] : j.items())
            if (!kKeys.count(k)) ctx.Error("unknown object key \"" + k + "\"");
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                ctx.Error("\"active\" must be true or false");
            else
                go->SetActive(j["active"].get<bool>());
        }
        if (j.contains("rect")) {
            const json& r = j["rect"];
            if (!r.is_object()) {
                ctx.Error("\"rect\" must be an object");
            } else {
                // The rect has to be switched on before the position is read below, since HasRect
                // decides there how the position is stored.
                go->EnableRect(true);
                auto& rd = go->RectT();
                for (auto& [k, v] : r.items()) {
                    Vec2 val;
                    // The one rect key that is not a pair of numbers. True sets both anchors and
                    // the size at once and leaves pivot and position alone; false changes nothing.
                    if (k == "stretch") {
                        if (!v.is_boolean())
                            ctx.Error("rect.stretch must be true or false, got " + Shown(v));
                        else if (v.get<bool>()) {
                            rd.anchorMin = {0, 0};
                            rd.anchorMax = {1, 1};
                            rd.sizeDelta = {0, 0};
                        }
                        continue;
                    }
                    if (!ReadVec2(v, val)) {
                        ctx.Error("rect." + k + " must be [x, y], got " + Shown(v));
                        continue;
                    }
                    if (k == "anchor")
                        rd.anchorMin = rd.anchorMax = val;
                    else if (k == "anchorMin")
                        rd.anchorMin = val;
                    else if (k == "anchorMax")
                        rd.anchorMax = val;
                    else if (k == "pivot")
                        rd.pivot = val;
                    else if (k == "size")
                        rd.sizeDelta = val;
                    else if (k == "pos")
                        rd.anchoredPosition = val;
                    else
                        ctx.Error("unknown rect key \"" + k + "\"");
                }
            }
        }
        if (j.contains("position")) {
            Vec3 p;
            // The codec's signature wants a context, so it gets a blank one; a failed read is
            // reported below through ctx.
            LoadContext dummy;
            if (!FieldCodec<Vec3>::Read(p, j["position"], dummy))
                ctx.Error("\"position\" must be [x, y] or [x, y, z], got " + Shown(j["position"]));
            else if (go->HasRect()) {
                // For a rect, x and y are the anchored position, so they replace a "pos" given in
                // "rect". The local position is read back afterwards so that setting z keeps the x
                // and y that follow from the anchors.
                go->SetAnchoredPosition({p.x, p.y});
                Vec3 lp = go->LocalPosition();
                lp.z = p.z;
                go->SetLocalPosition(lp);
            } else
                go->SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            float r;
            if (!ReadNumber(j["rotation"], r))
                ctx.Error("\"rotation\" must be a number (degrees), got " + Shown(j["rotation"]));
            else
                go->SetLocalRotation(r);
        }
        if (j.contains("scale")) {
            const json& s = j["scale"];
            Vec2 v;
            // One number scales both axes, so 2 gives {2, 2, 1} and [2, 3] gives {2, 3, 1}; z
            // stays 1 in both forms.
            if (float f; ReadNumber(s, f))
                go->SetLocalScale({f, f, 1});
            else if (ReadVec2(s, v))
                go->SetLocalScale({v.x, v.y, 1});
            else
                ctx.Error("\"scale\" must be a number or [x, y], got " + Shown(s));
        }
    }

    // allowType is true for an entry of "components", where "type" sits among the fields. In an
    // override the type is the key outside, so a "type" inside it is looked up like any other
    // field. A bad field is reported and the rest are still read.
    void ReadFields(Component* c, const ClassInfo* ci, const json& cj, LoadContext& ctx,
                    bool allowType) {
        if (!cj.is_object()) {
            ctx.Error(ci->name + ": the values must be an object, got " + Shown(cj));
            return;
        }
        for (auto& [k, v] : cj.items()) {
            if (k == "type" && allowType) continue;
            if (k == "enabled") {
                if (!v.is_boolean())
                    ctx.Error("\"enabled\" must be true or false");
                else
                    c->SetEnabled(v.get<bool>());
                continue;
            }
            const FieldInfo* f = ci->FindField(k);
            if (!f) {
                ctx.Error(ci->name + " has no field \"" + k + "\"");
                continue;
            }
            bool ok = false;
            // A codec can fail by returning false or by throwing. Both end as one error for this
            // field; without the catch, Guarded would abandon the whole file at the first throw.
            try {
                ok = f->read(c, v, ctx);
            } catch (const std::exception& e) {  // a codec that met a value it cannot take
                ctx.Error(ci->name + "." + k + ": " + JsonErrorText(e));
                continue;
            }
            if (!ok) ctx.Error(ci->name + "." + k + ": expected " + f->type + ", got " + Shown(v));
        }
    }

    void AddComponents(GameObject* go, const json& list, LoadContext& ctx) {
        if (!list.is_array()) {
            ctx.Error("\"components\" must be a list");
            return;
        }
        for (auto& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx.Error("a component needs a \"type\"");
                continue;
            }
            std::string type = cj["type"].get<std::string>();
            const ClassInfo* ci = Registry::Get().Find(type);
            if (!ci) {
                ctx.Error("unknown component type \"" + type + "\"");
                continue;
            }
            // The component is attached before its fields are read, so the codecs fill one that
            // already belongs to its object.
            Component* c = go->AttachComponent(ci->make());
            ReadFields(c, ci, cj, ctx, true);
        }
    }

    // Returns null when the object cannot be made; callers skip it, and the error in the report
    // remains. ctx.where names the object being built for messages, so it is put back on the way
    // out, or later errors would name the wrong object.
    std::unique_ptr<GameObject> Build(const json& j, LoadContext& ctx,
                                      const std::string& parentPath, int depth) {
        if (!j.is_object()) {
            ctx.Error("an object under \"" + parentPath + "\" must be a JSON object");
            return nullptr;
        }
        if (!j.contains("name") || !j["name"].is_string()) {
            ctx.Error("an object under \"" + parentPath + "\" has no \"name\"");
            return nullptr;
        }
        std::string name = j["name"].get<std::string>();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Depths 0 to 63 are allowed. The path is shortened here because by now it has more than
        // sixty names.
        if (depth >= kMaxDepth) {
            std::string saved = ctx.where;
            ctx.where = ShortPath(path);
            ctx.Error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            ctx.where = saved;
            return nullptr;
        }
        std::string saved = ctx.where;
        ctx.where = path;
        std::unique_ptr<GameObject> go;
        if (j.contains("prefab")) {
            // Both sizes are taken before the prefab is built, so that LeaveOut knows exactly
            // which errors and contexts came from this instance.
            const size_t errorsBefore = report.errors.size(), contextsBefore = contexts.size();
            go = Instance(j["prefab"], ctx);
            // The type is checked first because json::value throws when the stored value is not a
            // boolean. Only errors raised inside Instance make an optional prefab drop out; those
            // from the transform or "set" applied further down still refuse the scene.
            if (j.contains("optional") && !j["optional"].is_boolean())
                ctx.Error("\"optional\" must be true or false");
            else if (j.value("optional", false) && report.errors.size() > errorsBefore)
                go = LeaveOut(path, errorsBefore, contextsBefore);
            if (!go) {
                ctx.where = saved;
                return nullptr;
            }
            // The instance goes by the name the placing file gives it, not by the name of the
            // prefab's root.
            go->SetName(name);
        } else {
            go = std::make_unique<GameObject>(name);
        }
        // The order matters. "set" comes after "components", so it can reach the ones added here,
        // and before "children", so its paths reach what the prefab brought and not the children
        // listed beside it.
        ApplyTransform(go.get(), j, ctx);
        if (j.contains("components")) AddComponents(go.get(), j["components"], ctx);
        if (j.contains("set")) ApplyOverrides(go.get(), j["set"], ctx);
        if (j.contains("children")) {
            if (!j["children"].is_array())
                ctx.Error("\"children\" must be a list");
            else
                for (auto& cj : j["children"])
                    if (auto child = Build(cj, ctx, path, depth + 1))
                        go->AddChild(std::move(child));
        }
        ctx.where = saved;
        return go;
    }

    // An optional prefab instance (the scene works without it: a decoration, the blocker) whose
    // prefab is missing or damaged is left out of the scene: its faults become one warning line
    // and nothing built for it stays behind (its references are never resolved).
    std::unique_ptr<GameObject> LeaveOut(const std::string& path, size_t errorsBefore,
                                         size_t contextsBefore) {
        // The caller has seen the error count grow, so this element exists. With three new errors
        // the line is the first one plus "(and 2 more)".
        std::string line = report.errors[errorsBefore];
        if (size_t more = report.errors.size() - errorsBefore - 1; more > 0)
            line += " (and " + std::to_string(more) + " more)";
        // The errors have to go, not just be copied to the warnings: the scene is refused if a
        // single one is left.
        report.errors.resize(errorsBefore);
        report.warnings.push_back(line + "; " + file + ": " + ShortPath(path) +
                                  " is left out of the scene");
        // These contexts belong to this instance and the prefabs nested in it. Their objects are
        // freed when the caller takes the null, so work left in them would later run in
        // ResolveReferences on objects that are gone.
        for (size_t i = contextsBefore; i < contexts.size(); ++i) {
            contexts[i]->deferred.clear();
            contexts[i]->findPath = nullptr;
        }
        return nullptr;
    }

    // Overrides on a prefab instance: {"Path/Below": {"Type": {field: value}}} or {"Type": {...}}
    void ApplyOverrides(GameObject* go, const json& set, LoadContext& ctx) {
        if (!set.is_object()) {
            ctx.Error("\"set\" must be an object, got " + Shown(set));
            return;
        }
        for (auto& [key, val] : set.items()) {
            // A key that is a registered type is applied to the instance's root, even if an object
            // below has the same name. Other keys are paths, with "." for the root itself. The
            // context is that of the file holding the "set", not the prefab's.
            if (Registry::Get().Find(key)) {
                Override(go, key, val, ctx);
                continue;
            }
            GameObject* target = key == "." ? go : go->Find(key);
            if (!target) {
                ctx.Error("\"set\": no object \"" + key + "\" in the instance");
                continue;
            }
            if (!val.is_object()) {
                ctx.Error("\"set\": \"" + key + "\" must be an object, got " + Shown(val));
                continue;
            }
            for (auto& [tn, fj] : val.items()) Override(target, tn, fj, ctx);
        }
    }

    void Override(GameObject* target, const std::string& typeName, const json& fields,
                  LoadContext& ctx) {
        if (typeName == "transform") {
            if (!fields.is_object())
                ctx.Error("\"set\": transform must be an object, got " + Shown(fields));
            else
                ApplyTransform(target, fields, ctx);
            return;
        }
        const ClassInfo* ci = Registry::Get().Find(typeName);
        if (!ci) {
            ctx.Error("\"set\": unknown component type \"" + typeName + "\"");
            return;
        }
        Component* c = nullptr;
        // Takes the first component of exactly this class. One of a derived class does not match,
        // and a second one of the same class cannot be reached.
        for (auto& comp : target->Components())
            if (comp->Class() == ci) {
                c = comp.get();
                break;
            }
        if (!c) {
            ctx.Error("\"set\": " + target->Name() + " has no " + typeName);
            return;
        }
        ReadFields(c, ci, fields, ctx, false);
    }

    // `outer` is the context of the file that places the prefab and serves for messages only; the
    // prefab's objects are built with a new context.
    std::unique_ptr<GameObject> Instance(const json& pj, LoadContext& outer) {
        if (!pj.is_string()) {
            outer.Error("\"prefab\" must be a name");
            return nullptr;
        }
        std::string pname = pj.get<std::string>();
        if (prefabDepth >= kMaxPrefabNesting) {
            outer.Error("prefab \"" + pname + "\" nests too deep");
            return nullptr;
        }
        std::string rel = "prefabs/" + pname + ".json";
        // Adds an empty entry or finds the earlier one, and `fresh` tells which. A missing or
        // damaged file is remembered too: it is read once, yet each placing reports it. The
        // reference stays valid while nested prefabs add entries, because a std::map does not move
        // its elements.
        auto [at, fresh] = prefabs.try_emplace(rel);
        ParsedPrefab& parsed = at->second;
        if (fresh) {
            if (auto text = Assets::ReadText(rel))
                parsed.doc = ParseFile(*text, rel, true, parsed.error);
            else
                parsed.missing = true;
        }
        if (parsed.missing) {
            outer.Error("missing prefab \"" + pname + "\"");
            return nullptr;
        }
        if (!parsed.doc) {
            // Goes to the report directly because the text already names the prefab's file and
            // line; the placing file and object are added behind it.
            report.errors.push_back(parsed.error + " (the prefab of " + outer.file + ": " +
                                    outer.where + ")");
            return nullptr;
        }
        LoadContext* pc = NewContext(rel);
        ++prefabDepth;
        // The empty path and depth 0 make the prefab a file of its own: paths in its messages
        // start at its root, and its depth is counted afresh.
        auto go = Build(*parsed.doc, *pc, "", 0);
        --prefabDepth;
        if (!go) return nullptr;
        GameObject* root = go.get();
        // Paths in a prefab start below its root and leave out the root's name. The raw pointer
        // stays good while the unique_ptr is moved up into the tree, since the object itself does
        // not move.
        pc->findPath = [root](const std::string& p) -> GameObject* {
            if (p == ".") return root;
            return root->Find(p);
        };
        return go;
    }

    // References are resolved once every object exists (the contexts outlive the build).
    void ResolveReferences() {
        // Runs in the order the contexts were made, the loaded file first and then its prefabs.
        // Errors found here go to the same report, so the scene must be judged after this call.
        for (auto& c : contexts) {
            c->where.clear();
            for (size_t i = 0; i < c->deferred.size(); ++i) c->deferred[i]();
            c->deferred.clear();
        }
    }
};

// Anything a value could still throw while building (a codec's own parser, an allocation)
// refuses the file with one line instead of leaving the loader.
template <class F>
bool Guarded(LoadReport& report, const std::string& file, F&& build) {
    try {
        build();
        return true;
    } catch (const std::exception& e) {
        report.errors.push_back(file + ": " + JsonErrorText(e));
        return false;
    }
}

// Every object of a freshly built scene that a path reaches, by that path ("Canvas/Panel/Button"):
// as Scene::FindPath walks, the first root or child of each name, and no name that is empty or
// holds a slash. A scene's references are then found in one walk of the scene instead of one
// walk of each parent's children per reference. Other spellings of a path ("a//b") are not in
// it: those are looked up the slow way.
class PathIndex {
  public:
    explicit PathIndex(const Scene& scene) : scene_(scene) {}
    GameObject* Find(const std::string& path) {
        // The walk waits for the first lookup, so a scene without references does not pay for it.
        // The tree must be complete by then, as objects added later are not entered.
        if (!built_) {
            built_ = true;
            std::string at;
            Add(scene_.Roots(), at);
        }
        auto it = paths_.find(path);
        // A miss is not yet a failure: the path may be spelled in another way, so the scene gets
        // the last word.
        return it != paths_.end() ? it->second : scene_.FindPath(path);
    }

  private:
    void Add(const std::vector<std::unique_ptr<GameObject>>& level, std::string& at) {
        std::unordered_set<std::string_view> seen;
        const size_t base = at.size();
        for (auto& go : level) {
            const std::string& n = go->Name();
            if (n.empty() || n.find('/') != std::string::npos || go->IsDestroyed() ||
                !seen.insert(n).second)
                continue;
            // One string is shared by the whole walk and cut back for each sibling. Below "Canvas"
            // the base is 6: "Canvas/Panel" is entered, then cut to "Canvas" before the next
            // child. Roots have base 0 and get no slash in front.
            at.resize(base);
            if (base > 0) at += '/';
            at += n;
            paths_.emplace(at, go.get());
            Add(go->Children(), at);
        }
        // Gives the caller's prefix back as it was, which the level above relies on for its own
        // entries.
        at.resize(base);
    }
    const Scene& scene_;
    std::unordered_map<std::string, GameObject*> paths_;
    bool built_ = false;
};

// Returns the scene only if the build ran to its end and the report is empty. Errors that were in
// the report before the call refuse it too, so each scene needs a fresh report.
std::unique_ptr<Scene> Build(const std::string& name, const json& j, const std::string& file,
                             LoadReport& report) {
    Builder b{report, file};
    LoadContext* ctx = b.NewContext(file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        ctx->Error("a scene needs an \"objects\" list");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    bool built = Guarded(report, file, [&] {
        for (auto& oj : j["objects"])
            if (auto go = b.Build(oj, *ctx, "", 0)) scene->AddRoot(std::move(go));
        // The index is made after the last root was added and shared with the lambda, which keeps
        // it alive as long as the context can ask for a path.
        auto index = std::make_shared<PathIndex>(*scene);
        ctx->findPath = [index](const std::string& p) { return index->Find(p); };
        b.ResolveReferences();
    });
    if (!built || !report.errors.empty()) return nullptr;
    return scene;
}

// A static inside a function is created at first use, so ExpectObject may be called even while
// other files' globals are still being set up.
std::vector<std::pair<std::string, std::string>>& ExpectedObjects() {
    static std::vector<std::pair<std::string, std::string>> v;
    return v;
}
}  // namespace

// Builds from text already in memory: `file` is used only in messages and `sceneName` only names
// the scene. Prefabs are still read through Assets.
std::unique_ptr<Scene> BuildScene(const std::string& sceneName, const std::string& text,
                                  const std::string& file, LoadReport& report) {
    std::string error;
    std::optional<json> j = ParseFile(text, file, false, error);
    if (!j) {
        report.errors.push_back(error);
        return nullptr;
    }
    return Build(sceneName, *j, file, report);
}

namespace {
// Scenes found loadable, kept so that opening one right after the check (the transition checks
// its target before the curtain closes) does not build it a second time. The last two are kept
// (a transition checks the target and the scene between), each with the text it was built from:
// a file changed since is built afresh. Prefab files are assumed unchanged in between.
struct CheckedScene {
    std::string name, text;
    std::unique_ptr<Scene> scene;
    std::vector<std::string> warnings;
};
constexpr size_t kKeptChecked = 2;
std::vector<CheckedScene>& CheckedScenes() {
    static std::vector<CheckedScene> v;
    return v;
}
std::string SceneFileName(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }
}  // namespace

std::unique_ptr<Scene> LoadSceneFile(const std::string& sceneName, LoadReport& report) {
    std::string rel = SceneFileName(sceneName);
    auto text = Assets::ReadText(rel);
    if (!text) {
        report.errors.push_back(rel + ": no such scene file");
        return nullptr;
    }
    auto& kept = CheckedScenes();
    // A kept scene is taken out of the list and handed over, so it is given out once and the next
    // load builds a new one. If its text no longer matches, it is dropped and the loop ends in a
    // fresh build.
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->name != sceneName) continue;
        CheckedScene c = std::move(*it);
        kept.erase(it);
        if (c.text != *text) break;
        // The warnings of the trial build are passed on, so the caller gets the same report as
        // from building now.
        report.warnings.insert(report.warnings.end(), c.warnings.begin(), c.warnings.end());
        return std::move(c.scene);
    }
    return BuildScene(sceneName, *text, rel, report);
}

bool SceneExists(const std::string& sceneName) {
    return Assets::Find(SceneFileName(sceneName)).has_value();
}

// Answers by building the whole scene, prefabs included. Errors are logged here; warnings are kept
// with the scene until LoadSceneFile hands it out.
bool SceneLoadable(const std::string& sceneName) {
    std::string rel = SceneFileName(sceneName);
    auto text = Assets::ReadText(rel);
    if (!text) return false;
    auto& kept = CheckedScenes();
    for (auto& c : kept)
        if (c.name == sceneName && c.text == *text) return true;
    LoadReport rep;
    std::unique_ptr<Scene> trial = BuildScene(sceneName, *text, rel, rep);  // built, never woken
    for (auto& e : rep.errors) Log(e);
    if (!trial) return false;
    // Removes an entry with older text, so there is at most one per name. With A and B kept,
    // checking C makes three, and A, the first added, is dropped.
    std::erase_if(kept, [&](const CheckedScene& c) { return c.name == sceneName; });
    kept.push_back({sceneName, std::move(*text), std::move(trial), std::move(rep.warnings)});
    if (kept.size() > kKeptChecked) kept.erase(kept.begin());
    return true;
}

// Also the way to be rid of kept scenes after a prefab file changed, since only the scene's own
// text is compared.
void ForgetCheckedScenes() { CheckedScenes().clear(); }

// Unlike a scene, a prefab can come back with errors in the report, for example after a bad field,
// so the caller has to look at both. The name is wrapped as a JSON string because Instance takes
// the value of a "prefab" key.
std::unique_ptr<GameObject> LoadPrefab(const std::string& prefabName, LoadReport& report) {
    Builder b{report, "prefabs/" + prefabName + ".json"};
    LoadContext* ctx = b.NewContext(b.file);
    std::unique_ptr<GameObject> go;
    if (!Guarded(report, b.file, [&] {
            go = b.Instance(json(prefabName), *ctx);
            b.ResolveReferences();
        }))
        return nullptr;
    return go;
}

void ExpectObject(const std::string& scene, const std::string& path) {
    ExpectedObjects().push_back({scene, path});
}

namespace {
// Runs the asset check of every component below `root` that has one.
void CheckComponents(GameObject* root, AssetCheck& check) {
    std::vector<Component*> all;
    root->GetComponentsInChildren<Component>(all, true);
    for (Component* c : all)
        if (const ClassInfo* ci = c->Class(); ci && ci->check) ci->check(*c, check);
}
}  // namespace

std::vector<std::string> CheckAllAssets() {
    std::vector<std::string> problems;
    std::unordered_set<std::string> done;
    std::map<std::string, std::unique_ptr<Scene>> scenes;
    std::set<std::string> seen;
    for (auto& root : Assets::Roots()) {
        std::error_code ec;
        for (const char* dir : {"scenes", "prefabs"}) {
            if (!std::filesystem::is_directory(root / dir, ec)) continue;
            for (auto& e : std::filesystem::directory_iterator(root / dir, ec)) {
                if (e.path().extension() != ".json") continue;
                std::string stem = e.path().stem().string();
                std::string key = std::string(dir) + "/" + stem;
                // The loaders go by name and not by folder, so a name found under a second root
                // would only load and report the same file again.
                if (!seen.insert(key).second) continue;
                LoadReport rep;
                AssetCheck check{key + ".json", &problems, &done};
                if (std::string(dir) == "scenes") {
                    if (auto s = LoadSceneFile(stem, rep)) {
                        for (auto& r : s->Roots()) CheckComponents(r.get(), check);
                        // Kept until the loop is over, because the expected objects are looked up
                        // in the built scenes.
                        scenes[stem] = std::move(s);
                    }
                } else if (auto go = LoadPrefab(stem, rep)) {
                    CheckComponents(go.get(), check);
                }
                for (auto& m : rep.errors) problems.push_back(m);
                // Warnings count as problems here though a load accepts them, so an optional
                // prefab that was left out still shows up in the check.
                for (auto& m : rep.warnings) problems.push_back(m);
            }
        }
    }
    for (auto& [scene, path] : ExpectedObjects()) {
        auto it = scenes.find(scene);
        // A scene that was refused is not in the map either; its errors are already in the list,
        // and a missing object would only add noise.
        if (it == scenes.end()) continue;  // a scene that does not exist yet is its own problem
        if (!it->second->FindPath(path))
            problems.push_back("scenes/" + scene + ".json: missing object \"" + path +
                               "\" that the scripts look up");
    }
    for (auto& p : CheckSheetFiles()) problems.push_back(p);  // indexes, pages, rectangles
    return problems;
}

}  // namespace rt
