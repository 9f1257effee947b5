#include "runtime/anim/AnimLibrary.h"

#include <memory>
#include <optional>

#include "runtime/anim/AnimJson.h"
#include "runtime/core/AssetPath.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/core/SideBySide.h"

namespace rt {

AnimLibrary::AnimLibrary(std::string directory, bool fromAssets)
    : directory_(std::move(directory)), fromAssets_(fromAssets) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

AnimLibrary& AnimLibrary::ForDirectory(const std::string& directory) {
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<AnimLibrary>> registry;
    std::lock_guard<std::mutex> lock(registryMutex);
    std::unique_ptr<AnimLibrary>& lib = registry[directory];
    if (!lib) lib = std::make_unique<AnimLibrary>(directory);
    return *lib;
}

AnimLibrary& AnimLibrary::ForAssets() {
    // one cache per set of roots: a run (or a test) that changes the roots reads afresh
    std::string key;
    for (const auto& r : Assets::Roots()) key += r.string() + '\n';
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<AnimLibrary>> registry;
    std::lock_guard<std::mutex> lock(registryMutex);
    std::unique_ptr<AnimLibrary>& lib = registry[key];
    if (!lib) lib = std::make_unique<AnimLibrary>("anims", true);
    return *lib;
}

bool AnimLibrary::ReadFile(const std::string& path, std::string& text) const {
    if (!fromAssets_) return animjson::ReadTextFile(path, text);
    auto t = Assets::ReadText(path);
    if (!t) return false;
    text = std::move(*t);
    return true;
}

std::string AnimLibrary::ClipPath(const std::string& name) const {
    return directory_ + "/" + name + ".clip.json";
}

AnimLibrary::ClipEntry& AnimLibrary::ClipEntryFor(const std::string& name, Ahead* ahead) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    ++filesParsed_;
    ClipEntry entry;
    const std::string path = ClipPath(name);
    if (auto done = ahead ? ahead->find(name) : Ahead::iterator(); ahead && done != ahead->end())
        entry.result = std::move(done->second);
    else if (std::string text; ReadFile(path, text))
        entry.result = AnimClip::Parse(text, path);
    else
        entry.result.error = animjson::FieldError(path, "", "cannot read the clip file");
    return clips_.emplace(name, std::move(entry)).first->second;
}

AnimLibrary::Ahead AnimLibrary::LoadAhead(const std::vector<std::string>& names) {
    std::vector<std::string> due;
    for (const std::string& name : names)
        if (clips_.find(name) == clips_.end()) due.push_back(name);
    if (due.size() < 2) return {};  // nothing to overlap
    // Each job reads and parses its own clip and keeps quiet; a clip that cannot be read here
    // is left to its lookup, which reads it again and says why as it always did.
    std::vector<std::optional<AnimResult<AnimClip>>> done(due.size());
    RunSideBySide(due.size(), [&](size_t i) {
        QuietAssetRefusals quiet;
        const std::string path = ClipPath(due[i]);
        if (std::string text; ReadFile(path, text)) done[i] = AnimClip::Parse(text, path);
    });
    Ahead ahead;
    for (size_t i = 0; i < due.size(); ++i)
        if (done[i]) ahead.emplace(due[i], std::move(*done[i]));
    return ahead;
}

AnimResult<AnimClip> AnimLibrary::Clip(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ClipEntry& entry = ClipEntryFor(name);
    if (!entry.result && !entry.logged) {
        entry.logged = true;
        Log(entry.result.error);
    }
    return entry.result;
}

AnimResult<AnimController> AnimLibrary::Controller(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = controllers_.find(name);
    if (it != controllers_.end()) return it->second;
    ++filesParsed_;
    const std::string path = directory_ + "/" + name + ".controller.json";
    AnimResult<AnimController> result;
    std::string text;
    if (!ReadFile(path, text)) {
        result.error = animjson::FieldError(path, "", "cannot read the controller file");
    } else {
        // The clips the states name are read and parsed side by side first (the baby's are
        // many); the lookups then take them in state order exactly as if each were loaded then.
        // A clip that fails here is reported inside the controller's one error line, so it is
        // marked as logged rather than logged a second time on its own.
        Ahead ahead;
        result = AnimController::Parse(
            text, path,
            [&](const std::string& clipName) {
                ClipEntry& entry = ClipEntryFor(clipName, &ahead);
                if (!entry.result) entry.logged = true;
                return entry.result;
            },
            [&](const std::vector<std::string>& names) { ahead = LoadAhead(names); });
    }
    if (!result) Log(result.error);
    return controllers_.emplace(name, std::move(result)).first->second;
}

int AnimLibrary::FilesParsed() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return filesParsed_;
}

}  // namespace rt
