/*
 * Loads clips and controllers by name and caches every outcome, failures included, so a name is
 * read from disk once per library. Files come from a plain directory or through the asset roots.
 * Controllers are parsed deferred with a lookup that leads back to Clip, so their clips share the
 * same cache and lock. ForDirectory and ForAssets hand out shared libraries that stay alive until
 * the program ends.
 */
#include "runtime/anim/AnimLibrary.h"

#include <memory>

#include "runtime/anim/AnimJson.h"
#include "runtime/core/AssetPath.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace rt {

// Trailing slashes go because paths are built with their own "/": "anims//" becomes "anims". A
// lone "/" is kept.
AnimLibrary::AnimLibrary(std::string directory, bool fromAssets)
    : directory_(std::move(directory)), fromAssets_(fromAssets) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

// The key is the string as given, before the constructor trims it, so "anims" and "anims/" have
// separate caches.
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
    // The newline keeps root lists apart that would otherwise join to the same key: "a", "bc" and
    // "ab", "c".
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

// Call with mutex_ held, as Clip does. A failed read or parse is stored too, so a file that
// appears later is not picked up.
AnimLibrary::ClipEntry& AnimLibrary::ClipEntryFor(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    ++filesParsed_;
    ClipEntry entry;
    const std::string path = ClipPath(name);
    if (std::string text; ReadFile(path, text))
        entry.result = AnimClip::Parse(text, path);
    else
        entry.result.error = animjson::FieldError(path, "", "cannot read the clip file");
    return clips_.emplace(name, std::move(entry)).first->second;
}

AnimResult<AnimClip> AnimLibrary::Clip(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ClipEntry& entry = ClipEntryFor(name);
    // The flag limits the log to one line per bad clip, while each caller still gets the error in
    // the result.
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
        // The clips are read as the states are first played (the baby's controller names 17,
        // a scene shows one): each through Clip, which reads it once and logs a bad one once.
        result = AnimController::ParseDeferred(
            text, path, [this](const std::string& clipName) { return Clip(clipName); });
    }
    // Needs no logged flag, because a cached controller returns before this point.
    if (!result) Log(result.error);
    return controllers_.emplace(name, std::move(result)).first->second;
}

// Counts load attempts, including files that could not be read. A deferred controller adds one,
// and its clips add theirs when first looked up.
int AnimLibrary::FilesParsed() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return filesParsed_;
}

}  // namespace rt
