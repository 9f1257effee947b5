// Where the game's files are and the one way they are read. Every picture, sound, JSON file,
// font, text and raw sheet page is read through Open (an SDL_RWops), so the same code reads
// from a folder on desktop and from the app package on Android, and every path goes through the
// path guard (AssetPath.h) first: nothing outside the asset roots is ever opened.
//
// The roots are found at run time: --assets DIR, else the "assets" folder beside the binary, else
// an installed game's "../share/nursery" from the binary's folder (on Android, the app package).
// A root may hold a "roots.txt" naming further folders, one a line, searched after it: a build
// tree's assets folder (the cooked sheets and sounds) names the source assets (scenes, prefabs,
// animations, text, fonts) there; an installed game's one folder holds them all. Lookups take
// resource paths as scripts and scene files write them ("scenes/HomeScene.json"); the first
// root that has the file wins.
#pragma once
#include <SDL_rwops.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The bytes of one asset, held read-only: mapped where the platform allows it (a file in a
// folder), else read into memory (the app package).
class AssetBytes {
  public:
    ~AssetBytes();
    AssetBytes(const AssetBytes&) = delete;
    AssetBytes& operator=(const AssetBytes&) = delete;
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool Mapped() const { return mapped_; }
    // The bytes are not needed for a while: a mapping gives its pages back (they fault back in
    // from the file when read again); read bytes stay.
    void Rest() const;

  private:
    friend class Assets;
    AssetBytes() = default;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> copy_;
};

class Assets {
  public:
    // The roots for a run: assetsDir when given, else "assets" beside the binary, else
    // ../share/nursery from it (the package on Android), each followed by what its roots.txt
    // names; `first`, when given, is searched
    // before them (tests put their own files there).
    static std::vector<std::filesystem::path> FindRoots(const std::string& assetsDir = "",
                                                        const std::filesystem::path& first = {});
    static void SetRoots(std::vector<std::filesystem::path> roots);  // searched in order
    static const std::vector<std::filesystem::path>& Roots();

    // The asset opened for reading (the caller closes it), nullptr if missing or refused.
    static SDL_RWops* Open(const std::string& relative);
    static bool Exists(const std::string& relative);
    static std::optional<std::string> ReadText(const std::string& relative);
    // The whole asset, mapped when it lies in a folder, nullptr if missing or refused.
    static std::unique_ptr<AssetBytes> Map(const std::string& relative);
    // Some root has this folder (the package is taken to have every folder: it cannot be listed).
    static bool HasFolder(const std::string& relative);

    // Where the first existing file is: a path below a folder root, or the name inside the app
    // package. nullopt if none or unsafe.
    static std::optional<std::filesystem::path> Find(const std::string& relative);
};

// Resource loader for scripts: paths without extension below assets/resources.
class Resources {
  public:
    static std::optional<std::string> LoadText(const std::string& path);  // "My/lang"
};

}  // namespace rt
