// Where the game's files are: the cooked assets of the build (sheets, sounds) and the source
// assets (scenes, prefabs, animations, text, fonts). Lookups take resource paths as scripts and
// scene files write them and never leave these roots.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class Assets {
  public:
    static void SetRoots(std::vector<std::filesystem::path> roots);  // searched in order
    static const std::vector<std::filesystem::path>& Roots();
    // First existing file for a relative path ("scenes/HomeScene.json"); nullopt if none or unsafe.
    static std::optional<std::filesystem::path> Find(const std::string& relative);
    static std::optional<std::string> ReadText(const std::string& relative);
};

// Resource loader for scripts: paths without extension below assets/resources.
class Resources {
  public:
    static std::optional<std::string> LoadText(const std::string& path);  // "My/lang"
};

}  // namespace rt
