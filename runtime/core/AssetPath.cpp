#include "runtime/core/AssetPath.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "runtime/core/Log.h"

namespace rt {
namespace fs = std::filesystem;

namespace {

// The path as it can safely go into a one-line log: control bytes shown as \xNN.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsInside(const fs::path& base, const fs::path& p) {
    auto [b, q] = std::mismatch(base.begin(), base.end(), p.begin(), p.end());
    return b == base.end();
}

// Why a resource path is refused by its text alone, or "".
std::string RefusalOf(std::string_view relative) {
    if (relative.empty()) return "empty";
    if (relative.find('\0') != std::string_view::npos) return "contains a NUL byte";
    if (relative.find('\\') != std::string_view::npos) return "contains a backslash";
    if (relative.front() == '/') return "is absolute";
    if (relative.find(':') != std::string_view::npos)
        return "contains ':' (drive letter or stream name)";
    if (relative.find("..") != std::string_view::npos) return "contains \"..\"";
    return "";
}

thread_local int quietRefusals = 0;  // QuietAssetRefusals alive on this thread

void LogRefusal(std::string_view relative, const std::string& why) {
    if (quietRefusals > 0) return;
    Log("assets: refused path \"" + Printable(relative) + "\": " + why);
}
}  // namespace

QuietAssetRefusals::QuietAssetRefusals() { ++quietRefusals; }
QuietAssetRefusals::~QuietAssetRefusals() { --quietRefusals; }

bool AssetPathAllowed(std::string_view relative) {
    std::string why = RefusalOf(relative);
    if (why.empty()) return true;
    LogRefusal(relative, why);
    return false;
}

namespace {

// What the guard has already learnt of the file system, kept for the run: the canonical form of
// each root, and the folders below a root found to be plain directories all the way down (no
// link on the way). Both are dropped when the roots change (Assets::SetRoots).
//
// A cached folder is not looked at again: a folder that is later replaced by a link out of the
// root would be followed. The guard is there against names written in scene files and scripts,
// not against another program rewriting the assets folder while the game runs: such a program
// could swap a folder between any check and the open that follows it (a check and an open are
// never one step), and whoever can write there can replace the assets themselves. Only what
// was seen to exist as a plain directory is kept; a missing name, a link or a file is asked
// for again at every call.
struct ResolvedCache {
    std::mutex mutex;
    std::unordered_map<std::string, fs::path> bases;    // absolute root -> its canonical form
    std::unordered_map<std::string, fs::path> folders;  // base '\n' relative folder -> folder
};

ResolvedCache& Cache() {
    static ResolvedCache cache;
    return cache;
}

// The root's canonical form, computed once per root while it exists.
std::optional<fs::path> BaseOf(const fs::path& root, std::error_code& ec) {
    fs::path given = root.empty() ? fs::path(".") : root;
    fs::path absolute = given.is_absolute() ? given : fs::current_path(ec) / given;
    if (ec) return std::nullopt;
    ResolvedCache& cache = Cache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.bases.find(absolute.native());
        if (it != cache.bases.end()) return it->second;
    }
    fs::path base = fs::canonical(absolute, ec);
    if (!ec) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.bases.emplace(absolute.native(), base);
        return base;
    }
    // a root that does not exist (yet) is resolved as far as it goes, and not kept
    ec.clear();
    base = fs::weakly_canonical(given, ec);
    if (ec) return std::nullopt;
    return base;
}

// The path's names, "" and "." left out.
std::vector<std::string_view> PartsOf(std::string_view relative) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view part = relative.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

// What one name below a resolved folder is, links not followed.
enum class Walk { Folder, File, Missing, Other };  // Other: a link, a device, or unreadable

Walk Look(const fs::path& p) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(p, ec);
    if (st.type() == fs::file_type::not_found) return Walk::Missing;  // ec is set then too
    if (ec || fs::is_symlink(st)) return Walk::Other;
    if (fs::is_directory(st)) return Walk::Folder;
    return fs::is_regular_file(st) ? Walk::File : Walk::Other;
}

// The common case without links, answered by the file system only for what is not cached yet:
// the resolved path, or nullopt when a link (or anything unusual) is on the way and the full
// resolution must decide. `isFile`: a regular file is there.
std::optional<fs::path> ResolvePlain(const fs::path& base,
                                     const std::vector<std::string_view>& parts, bool& isFile) {
    isFile = false;
    if (parts.empty()) return base;
    std::string key = base.native();
    key += '\n';
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i) key += '/';
        key += parts[i];
    }
    ResolvedCache& cache = Cache();
    std::optional<fs::path> folder;
    if (parts.size() == 1) {
        folder = base;
    } else {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.folders.find(key);
        if (it != cache.folders.end()) folder = it->second;
    }
    if (!folder) {
        fs::path walk = base;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            walk /= fs::path(std::string(parts[i]));
            switch (Look(walk)) {
                case Walk::Folder:
                    continue;
                case Walk::Missing:  // nothing below exists: the rest is names only
                    for (size_t k = i + 1; k < parts.size(); ++k)
                        walk /= fs::path(std::string(parts[k]));
                    return walk;
                case Walk::File:  // a file where a folder is named: the long way decides
                case Walk::Other:
                    return std::nullopt;
            }
        }
        std::lock_guard<std::mutex> lock(cache.mutex);
        folder = cache.folders.emplace(std::move(key), walk).first->second;
    }
    fs::path file = *folder / fs::path(std::string(parts.back()));
    Walk last = Look(file);
    if (last == Walk::Other) return std::nullopt;
    isFile = last == Walk::File;
    return file;
}
}  // namespace

void ForgetResolvedAssetFolders() {
    ResolvedCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.bases.clear();
    cache.folders.clear();
}

std::optional<fs::path> ResolveAssetPath(const fs::path& root, std::string_view relative) {
    bool isFile = false;
    return ResolveAssetPath(root, relative, isFile);
}

std::optional<fs::path> ResolveAssetPath(const fs::path& root, std::string_view relative,
                                         bool& isFile) {
    isFile = false;
    auto refuse = [&](const std::string& why) -> std::optional<fs::path> {
        LogRefusal(relative, why);
        return std::nullopt;
    };
    if (std::string why = RefusalOf(relative); !why.empty()) return refuse(why);

    std::error_code ec;
    std::optional<fs::path> baseOr = BaseOf(root, ec);
    if (!baseOr)
        return refuse("assets folder " + root.string() + " cannot be resolved: " + ec.message());
    const fs::path& base = *baseOr;

    const std::vector<std::string_view> parts = PartsOf(relative);
    if (auto plain = ResolvePlain(base, parts, isFile)) return plain;

    // A link is on the way: every name is looked at and the whole path resolved.
    fs::path joined = base;
    for (std::string_view part : parts) joined /= fs::path(std::string(part));

    // A link whose target is missing resolves no further, so its target is not checked below;
    // refuse it rather than let a later write follow it out of the folder.
    fs::path walk = base;
    for (std::string_view part : parts) {
        walk /= fs::path(std::string(part));
        fs::file_status link = fs::symlink_status(walk, ec);
        if (ec || !fs::exists(link)) break;
        if (fs::is_symlink(link) && !fs::exists(fs::status(walk, ec))) {
            return refuse("goes through a link to a missing target");
        }
    }

    fs::path resolved = fs::weakly_canonical(joined, ec);
    if (ec) return refuse("cannot be resolved: " + ec.message());
    if (!IsInside(base, resolved)) return refuse("leads outside the assets folder");
    isFile = fs::is_regular_file(resolved, ec);
    return resolved;
}

}  // namespace rt
