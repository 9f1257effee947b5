/*
 * Builds a JSON snapshot of the running engine and writes it to a file. DumpState takes the roots
 * of the active scene, then those of the persistent scene, and DumpObject recurses from each root
 * into its children, so the output nests as the hierarchy does. Settings follow, then the game's
 * own state when a hook supplies it.
 */
#include "runtime/platform/Dump.h"

#include <cmath>
#include <fstream>

#include "runtime/components/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/App.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace rt {
namespace {
json DumpObject(const GameObject* g) {
    json j;
    j["name"] = g->Name();
    j["active"] = g->ActiveInHierarchy();
    j["activeSelf"] = g->ActiveSelf();
    Vec3 p = g->Position();
    // Rounded to thousandths, 1.23456 to 1.235, so that tiny float differences rarely show up when
    // dumps are compared.
    j["position"] = {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
    if (auto* img = g->GetComponent<Image>()) {
        if (SpriteRef s = img->ActiveSprite()) j["sprite"] = s->path;
        if (img->type == Image::Type::Filled) j["fill"] = img->fillAmount;
        // Written only when disabled: a missing key means an enabled Image or none.
        if (!img->Enabled()) j["imageEnabled"] = false;
    }
    if (auto* t = g->GetComponent<Text>()) j["text"] = t->text;
    if (auto* a = g->GetComponent<Animator>()) j["state"] = a->CurrentState();
    // a full-screen group that blocks raycasts is what keeps a child's taps from the scene
    if (auto* cg = g->GetComponent<CanvasGroup>()) j["blocksRaycasts"] = cg->blocksRaycasts;
    json comps = json::array();
    for (auto& c : g->Components()) comps.push_back(c->ClassName());
    if (!comps.empty()) j["components"] = comps;
    if (g->ChildCount()) {
        json ch = json::array();
        for (auto& c : g->Children()) ch.push_back(DumpObject(c.get()));
        j["children"] = ch;
    }
    return j;
}
}  // namespace

json DumpState() {
    json j;
    Engine& e = Engine::Get();
    j["scene"] = e.ActiveSceneName();
    j["time"] = e.time.time;
    j["frame"] = e.time.frameCount;
    json objs = json::array();
    // Without an active scene the array stays empty, but the "objects" key is still written.
    if (Scene* s = e.ActiveScene())
        for (auto& r : s->Roots()) objs.push_back(DumpObject(r.get()));
    j["objects"] = objs;
    json per = json::array();
    for (auto& r : e.PersistentScene().Roots()) per.push_back(DumpObject(r.get()));
    j["persistent"] = per;
    j["settings"] = SettingsStore::Get().ToJson();
    if (CurrentHooks().dumpState) j["game"] = CurrentHooks().dumpState();
    return j;
}

bool WriteDump(const std::string& path) {
    // Opening empties an earlier dump at this path before the state is gathered.
    std::ofstream out(path);
    if (!out) {
        Log("dump: cannot write " + path);
        return false;
    }
    // strings come from files and scripts: invalid UTF-8 is written as U+FFFD, never thrown
    out << DumpState().dump(1, ' ', false, json::error_handler_t::replace) << "\n";
    return bool(out);
}

}  // namespace rt
