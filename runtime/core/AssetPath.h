// Turns a resource path written in scripts and scene files ("My/Textrues/8") into a file path
// under the assets folder, refusing anything that could reach outside it, so a bad or hostile
// scene file can never make the game open files elsewhere on the device.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace rt {

// Joins `relative` (components separated by '/') to `root` and returns the resolved path (links
// followed as far as the path exists). Refuses, with nullopt and one log line, a path that is
// empty or absolute, contains "..", a backslash, a NUL byte or a ':' (drive letters and stream
// names), or that resolves outside the root, including through a link whose target is missing.
// Percent signs are ordinary name characters: "%2e%2e" is a file name, not "..".
// The file itself need not exist; callers report missing assets themselves. A folder once seen
// as a plain directory is taken as one until the roots change (see AssetPath.cpp).
std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root,
                                                      std::string_view relative);
// The same, also telling whether a regular file is there (links followed), found on the way.
std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root,
                                                      std::string_view relative, bool& isFile);

// Drops what the guard keeps of the folders it resolved (the canonical roots, the plain folders
// below them); the asset reader calls it whenever the roots change.
void ForgetResolvedAssetFolders();

// While one lives on a thread, paths the guard refuses on that thread are not logged: a loader
// trying files ahead of time on a worker keeps quiet, and reads a file that failed again the
// ordinary way when it is asked for, which logs as usual.
class QuietAssetRefusals {
  public:
    QuietAssetRefusals();
    ~QuietAssetRefusals();
    QuietAssetRefusals(const QuietAssetRefusals&) = delete;
    QuietAssetRefusals& operator=(const QuietAssetRefusals&) = delete;
};

// The checks of the path's text alone (no file system: the app package), with the same one log
// line for a refused path.
bool AssetPathAllowed(std::string_view relative);

}  // namespace rt
