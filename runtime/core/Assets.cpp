#include "runtime/core/Assets.h"

#include <fstream>
#include <sstream>

#include "runtime/core/AssetPath.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {
std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> r;
    return r;
}
}  // namespace

void Assets::SetRoots(std::vector<std::filesystem::path> roots) { RootList() = std::move(roots); }
const std::vector<std::filesystem::path>& Assets::Roots() { return RootList(); }

std::optional<std::filesystem::path> Assets::Find(const std::string& relative) {
    for (auto& root : RootList()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        auto p = ResolveAssetPath(root, relative);
        if (!p) return std::nullopt;  // refused: the guard logged why
        if (std::filesystem::is_regular_file(*p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
    auto p = Find(relative);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    for (const char* ext : {".txt", ".bytes", ""}) {
        if (auto t = Assets::ReadText("resources/" + path + ext)) return t;
    }
    return std::nullopt;
}

}  // namespace rt
