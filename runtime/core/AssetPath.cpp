#include "runtime/core/AssetPath.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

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

void LogRefusal(std::string_view relative, const std::string& why) {
    Log("assets: refused path \"" + Printable(relative) + "\": " + why);
}
}  // namespace

bool AssetPathAllowed(std::string_view relative) {
    std::string why = RefusalOf(relative);
    if (why.empty()) return true;
    LogRefusal(relative, why);
    return false;
}

std::optional<fs::path> ResolveAssetPath(const fs::path& root, std::string_view relative) {
    auto refuse = [&](const std::string& why) -> std::optional<fs::path> {
        LogRefusal(relative, why);
        return std::nullopt;
    };
    if (std::string why = RefusalOf(relative); !why.empty()) return refuse(why);

    std::error_code ec;
    fs::path base = fs::weakly_canonical(root.empty() ? fs::path(".") : root, ec);
    if (ec)
        return refuse("assets folder " + root.string() + " cannot be resolved: " + ec.message());

    fs::path joined = base;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view part = relative.substr(start, slash - start);
        if (!part.empty() && part != ".") joined /= fs::path(std::string(part));
        start = slash + 1;
    }

    // A link whose target is missing resolves no further, so its target is not checked below;
    // refuse it rather than let a later write follow it out of the folder.
    fs::path walk = base;
    for (auto it = std::next(joined.begin(), std::distance(base.begin(), base.end()));
         it != joined.end(); ++it) {
        walk /= *it;
        fs::file_status link = fs::symlink_status(walk, ec);
        if (ec || !fs::exists(link)) break;
        if (fs::is_symlink(link) && !fs::exists(fs::status(walk, ec))) {
            return refuse("goes through a link to a missing target");
        }
    }

    fs::path resolved = fs::weakly_canonical(joined, ec);
    if (ec) return refuse("cannot be resolved: " + ec.message());
    if (!IsInside(base, resolved)) return refuse("leads outside the assets folder");
    return resolved;
}

}  // namespace rt
