#include "runtime/core/SceneLoader.h"

#include <filesystem>
#include <map>
#include <set>
#include <unordered_set>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/core/Script.h"
#include "runtime/render/Sprite.h"

namespace rt {
namespace {

struct Builder {
    LoadReport& report;
    std::string file;
    std::vector<std::unique_ptr<LoadContext>> contexts;  // one per file root (scene, each prefab)
    int depth = 0;
    std::map<std::string, std::string>* prefabCache = nullptr;

    LoadContext* NewContext(const std::string& f) {
        auto c = std::make_unique<LoadContext>();
        c->file = f;
        c->errors = &report.errors;
        c->warnings = &report.warnings;
        contexts.push_back(std::move(c));
        return contexts.back().get();
    }

    bool ReadVec2(const json& j, Vec2& v) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        v = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }

    void ApplyTransform(GameObject* go, const json& j, LoadContext& ctx) {
        static const std::set<std::string> kKeys = {"name",   "active", "position",   "rotation",
                                                    "scale",  "rect",   "components", "children",
                                                    "prefab", "set"};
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
                go->EnableRect(true);
                auto& rd = go->RectT();
                for (auto& [k, v] : r.items()) {
                    Vec2 val;
                    if (k == "stretch") {
                        if (v.get<bool>()) {
                            rd.anchorMin = {0, 0};
                            rd.anchorMax = {1, 1};
                            rd.sizeDelta = {0, 0};
                        }
                        continue;
                    }
                    if (!ReadVec2(v, val)) {
                        ctx.Error("rect." + k + " must be [x, y]");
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
            LoadContext dummy;
            if (!FieldCodec<Vec3>::Read(p, j["position"], dummy))
                ctx.Error("\"position\" must be [x, y] or [x, y, z]");
            else if (go->HasRect()) {
                go->SetAnchoredPosition({p.x, p.y});
                Vec3 lp = go->LocalPosition();
                lp.z = p.z;
                go->SetLocalPosition(lp);
            } else
                go->SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            if (!j["rotation"].is_number())
                ctx.Error("\"rotation\" must be a number (degrees)");
            else
                go->SetLocalRotation(j["rotation"].get<float>());
        }
        if (j.contains("scale")) {
            const json& s = j["scale"];
            if (s.is_number())
                go->SetLocalScale({s.get<float>(), s.get<float>(), 1});
            else {
                Vec2 v;
                if (!ReadVec2(s, v))
                    ctx.Error("\"scale\" must be a number or [x, y]");
                else
                    go->SetLocalScale({v.x, v.y, 1});
            }
        }
    }

    void ReadFields(Component* c, const ClassInfo* ci, const json& cj, LoadContext& ctx,
                    bool allowType) {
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
            if (!f->read(c, v, ctx))
                ctx.Error(ci->name + "." + k + ": expected " + f->type + ", got " + v.dump());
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
            Component* c = go->AttachComponent(ci->make());
            ReadFields(c, ci, cj, ctx, true);
        }
    }

    std::unique_ptr<GameObject> Build(const json& j, LoadContext& ctx,
                                      const std::string& parentPath) {
        if (!j.is_object()) {
            ctx.Error("an object must be a JSON object");
            return nullptr;
        }
        if (!j.contains("name") || !j["name"].is_string()) {
            ctx.Error("an object under \"" + parentPath + "\" has no \"name\"");
            return nullptr;
        }
        std::string name = j["name"].get<std::string>();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string saved = ctx.where;
        ctx.where = path;
        std::unique_ptr<GameObject> go;
        if (j.contains("prefab")) {
            go = Instance(j["prefab"], ctx);
            if (!go) {
                ctx.where = saved;
                return nullptr;
            }
            go->SetName(name);
        } else {
            go = std::make_unique<GameObject>(name);
        }
        ApplyTransform(go.get(), j, ctx);
        if (j.contains("components")) AddComponents(go.get(), j["components"], ctx);
        if (j.contains("set")) {
            // overrides on a prefab instance: {"Path/Below": {"Type": {field: value}}} or {"Type":
            // {...}}
            for (auto& [key, val] : j["set"].items()) {
                GameObject* target = go.get();
                std::string typeName = key;
                json fields = val;
                if (!Registry::Get().Find(key)) {
                    target = key == "." ? go.get() : go->Find(key);
                    if (!target) {
                        ctx.Error("\"set\": no object \"" + key + "\" in the instance");
                        continue;
                    }
                    for (auto& [tn, fj] : val.items()) Override(target, tn, fj, ctx);
                    continue;
                }
                Override(target, typeName, fields, ctx);
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array())
                ctx.Error("\"children\" must be a list");
            else
                for (auto& cj : j["children"])
                    if (auto child = Build(cj, ctx, path)) go->AddChild(std::move(child));
        }
        ctx.where = saved;
        return go;
    }

    void Override(GameObject* target, const std::string& typeName, const json& fields,
                  LoadContext& ctx) {
        if (typeName == "transform") {
            ApplyTransform(target, fields, ctx);
            return;
        }
        const ClassInfo* ci = Registry::Get().Find(typeName);
        if (!ci) {
            ctx.Error("\"set\": unknown component type \"" + typeName + "\"");
            return;
        }
        Component* c = nullptr;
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

    std::unique_ptr<GameObject> Instance(const json& pj, LoadContext& outer) {
        if (!pj.is_string()) {
            outer.Error("\"prefab\" must be a name");
            return nullptr;
        }
        std::string pname = pj.get<std::string>();
        if (++depth > 8) {
            outer.Error("prefab \"" + pname + "\" nests too deep");
            --depth;
            return nullptr;
        }
        std::string rel = "prefabs/" + pname + ".json";
        auto text = Assets::ReadText(rel);
        if (!text) {
            outer.Error("missing prefab \"" + pname + "\"");
            --depth;
            return nullptr;
        }
        json pjson;
        try {
            pjson = json::parse(*text);
        } catch (const json::parse_error& e) {
            outer.Error("prefab " + rel + ": not valid JSON at byte " + std::to_string(e.byte));
            --depth;
            return nullptr;
        }
        LoadContext* pc = NewContext(rel);
        auto go = Build(pjson, *pc, "");
        --depth;
        if (!go) return nullptr;
        GameObject* root = go.get();
        pc->findPath = [root](const std::string& p) -> GameObject* {
            if (p == ".") return root;
            return root->Find(p);
        };
        return go;
    }
};

std::unique_ptr<Scene> Build(const std::string& name, const json& j, const std::string& file,
                             LoadReport& report) {
    Builder b{report, file};
    LoadContext* ctx = b.NewContext(file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        ctx->Error("a scene needs an \"objects\" list");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    for (auto& oj : j["objects"])
        if (auto go = b.Build(oj, *ctx, "")) scene->AddRoot(std::move(go));
    Scene* raw = scene.get();
    ctx->findPath = [raw](const std::string& p) { return raw->FindPath(p); };
    // references are resolved once every object exists (the contexts outlive this loop)
    for (auto& c : b.contexts) {
        c->where.clear();
        for (size_t i = 0; i < c->deferred.size(); ++i) c->deferred[i]();
        c->deferred.clear();
    }
    if (!report.errors.empty()) return nullptr;
    return scene;
}

std::vector<std::pair<std::string, std::string>>& ExpectedObjects() {
    static std::vector<std::pair<std::string, std::string>> v;
    return v;
}
}  // namespace

std::unique_ptr<Scene> BuildScene(const std::string& sceneName, const std::string& text,
                                  const std::string& file, LoadReport& report) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        report.errors.push_back(file + ": not valid JSON at byte " + std::to_string(e.byte));
        return nullptr;
    }
    return Build(sceneName, j, file, report);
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
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->name != sceneName) continue;
        CheckedScene c = std::move(*it);
        kept.erase(it);
        if (c.text != *text) break;
        report.warnings.insert(report.warnings.end(), c.warnings.begin(), c.warnings.end());
        return std::move(c.scene);
    }
    return BuildScene(sceneName, *text, rel, report);
}

bool SceneExists(const std::string& sceneName) {
    return Assets::Find(SceneFileName(sceneName)).has_value();
}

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
    std::erase_if(kept, [&](const CheckedScene& c) { return c.name == sceneName; });
    kept.push_back({sceneName, std::move(*text), std::move(trial), std::move(rep.warnings)});
    if (kept.size() > kKeptChecked) kept.erase(kept.begin());
    return true;
}

void ForgetCheckedScenes() { CheckedScenes().clear(); }

std::unique_ptr<GameObject> LoadPrefab(const std::string& prefabName, LoadReport& report) {
    Builder b{report, "prefabs/" + prefabName + ".json"};
    LoadContext* ctx = b.NewContext(b.file);
    auto go = b.Instance(json(prefabName), *ctx);
    for (auto& c : b.contexts) {
        for (size_t i = 0; i < c->deferred.size(); ++i) c->deferred[i]();
        c->deferred.clear();
    }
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
                if (!seen.insert(key).second) continue;
                LoadReport rep;
                AssetCheck check{key + ".json", &problems, &done};
                if (std::string(dir) == "scenes") {
                    if (auto s = LoadSceneFile(stem, rep)) {
                        for (auto& r : s->Roots()) CheckComponents(r.get(), check);
                        scenes[stem] = std::move(s);
                    }
                } else if (auto go = LoadPrefab(stem, rep)) {
                    CheckComponents(go.get(), check);
                }
                for (auto& m : rep.errors) problems.push_back(m);
                for (auto& m : rep.warnings) problems.push_back(m);
            }
        }
    }
    for (auto& [scene, path] : ExpectedObjects()) {
        auto it = scenes.find(scene);
        if (it == scenes.end()) continue;  // a scene that does not exist yet is its own problem
        if (!it->second->FindPath(path))
            problems.push_back("scenes/" + scene + ".json: missing object \"" + path +
                               "\" that the scripts look up");
    }
    for (auto& p : CheckSheetFiles()) problems.push_back(p);  // indexes, pages, rectangles
    return problems;
}

}  // namespace rt
