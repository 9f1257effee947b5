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
// The file itself need not exist; callers report missing assets themselves.
std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root,
                                                      std::string_view relative);

// The checks of the path's text alone (no file system: the app package), with the same one log
// line for a refused path.
bool AssetPathAllowed(std::string_view relative);

}  // namespace rt
