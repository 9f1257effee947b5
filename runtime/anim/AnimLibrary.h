// Cache of the animation files of one directory (normally assets/anims): clips and controllers
// are looked up by name (the file stem) and each file is parsed once per process. Failures are
// cached too, so a broken file logs its one error line once.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/anim/AnimClip.h"
#include "runtime/anim/AnimController.h"
#include "runtime/anim/AnimResult.h"

namespace rt {

class AnimLibrary {
  public:
    // fromAssets: `directory` is a folder of the assets ("anims"), read through the asset reader
    explicit AnimLibrary(std::string directory, bool fromAssets = false);
    AnimLibrary(const AnimLibrary&) = delete;
    AnimLibrary& operator=(const AnimLibrary&) = delete;

    // The process-wide library of `directory`; lives until the process ends.
    static AnimLibrary& ForDirectory(const std::string& directory);
    // The game's animations: the assets' "anims" folder, read through the asset reader; one
    // library per set of asset roots.
    static AnimLibrary& ForAssets();

    // <directory>/<name>.clip.json. Logs the error line the first time a clip fails.
    AnimResult<AnimClip> Clip(const std::string& name);
    // <directory>/<name>.controller.json; its states' clips are read (through Clip) as each
    // state is first played.
    AnimResult<AnimController> Controller(const std::string& name);

    const std::string& Directory() const { return directory_; }
    int FilesParsed() const;  // clip and controller files read so far (cache misses)

  private:
    struct ClipEntry {
        AnimResult<AnimClip> result;
        bool logged = false;
    };
    ClipEntry& ClipEntryFor(const std::string& name);  // loads on a miss; lock held
    std::string ClipPath(const std::string& name) const;
    bool ReadFile(const std::string& path, std::string& text) const;

    std::string directory_;
    bool fromAssets_ = false;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, ClipEntry> clips_;
    std::map<std::string, AnimResult<AnimController>> controllers_;
    int filesParsed_ = 0;
};

}  // namespace rt
