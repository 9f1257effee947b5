#include "runtime/core/Assets.h"

#include <SDL.h>

#include <cerrno>
#include <fstream>
#include <set>

#include "runtime/core/AssetPath.h"
#include "runtime/core/Log.h"

#ifndef __ANDROID__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {
namespace fs = std::filesystem;
namespace {

// No lock guards this list, and the lookups walk it by reference, so SetRoots must not run while
// another thread is looking up an asset.
std::vector<fs::path>& RootList() {
    static std::vector<fs::path> r;
    return r;
}

// The app package (Android): an empty root. Its files are opened by their relative names,
// which SDL reads from the package; it cannot be listed or mapped.
bool IsPackage(const fs::path& root) {
#ifdef __ANDROID__
    return root.empty();
#else
    (void)root;
    return false;
#endif
}

// Where `relative` would be below a folder root: nullopt when refused (the guard logged why),
// an empty path when this root does not have the file.
std::optional<fs::path> InFolder(const fs::path& root, const std::string& relative) {
    std::error_code ec;
    // A root folder that is absent counts as not having the file, so the search moves on to the
    // next root instead of stopping as a refusal would.
    if (!root.empty() && !fs::is_directory(root, ec)) return fs::path();
    bool isFile = false;
    auto p = ResolveAssetPath(root, relative, isFile);
    if (!p) return std::nullopt;
    if (!isFile) return fs::path();
    return p;
}

// Calls fn(root, file) for the first root that has the file; false when none has it or the
// path is refused.
template <class Fn>
bool WithFirst(const std::string& relative, Fn&& fn) {
    // A refusal ends the whole search, even if a later root holds the name. When fn returns false,
    // for instance because the file would not open, the next root is tried.
    for (const fs::path& root : RootList()) {
        if (IsPackage(root)) {
            if (!AssetPathAllowed(relative)) return false;
            if (fn(root, fs::path(relative))) return true;
            continue;
        }
        auto p = InFolder(root, relative);
        if (!p) return false;
        if (!p->empty() && fn(root, *p)) return true;
    }
    return false;
}

// Folders a run searches at most (the roots.txt chain included), and the bytes of a roots.txt
// that are read: each lookup tries every root, so a long list would slow every file opened.
constexpr size_t kMaxRoots = 16;
constexpr size_t kMaxRootsFileBytes = 64 * 1024;

// The lines of a root's roots.txt: only a regular file is read (a named pipe would hold the
// start), and only its first kMaxRootsFileBytes bytes (`cut` says when there was more).
std::vector<std::string> ReadRootsList(const fs::path& file, bool& cut) {
    cut = false;
    std::vector<std::string> lines;
    std::string text;
#ifndef __ANDROID__
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return lines;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log(file.string() + ": not a regular file; it is not read");
        return lines;
    }
    text.resize(kMaxRootsFileBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    text.resize(got);
#else
    std::ifstream in(file, std::ios::binary);
    text.resize(kMaxRootsFileBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
#endif
    if (text.size() > kMaxRootsFileBytes) {
        cut = true;
        text.resize(kMaxRootsFileBytes);
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'));  // whole lines
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace

AssetBytes::~AssetBytes() {
#ifndef __ANDROID__
    // Only a mapping is released by hand; bytes that were read belong to copy_, which frees them
    // itself.
    if (mapped_ && data_) ::munmap(const_cast<uint8_t*>(data_), size_);
#endif
}

void AssetBytes::Rest() const {
#ifndef __ANDROID__
    // The address range stays valid after this, so pointers from Data() still work. The mapping is
    // read-only, so there are no changed pages to lose.
    if (mapped_ && data_) ::madvise(const_cast<uint8_t*>(data_), size_, MADV_DONTNEED);
#endif
}

std::vector<fs::path> Assets::FindRoots(const std::string& assetsDir, const fs::path& first) {
    std::vector<fs::path> out;
    if (!first.empty()) out.push_back(first);
    std::set<fs::path> seen;
    bool full = false;
    // a root, then what its roots.txt names (relative lines are relative to the root)
    auto add = [&](auto&& self, const fs::path& root) -> void {
        std::error_code ec;
        fs::path key = fs::weakly_canonical(root, ec);
        if (!seen.insert(ec ? root : key).second) return;
        out.push_back(root);
        bool cut = false;
        const fs::path list = root / "roots.txt";
        for (std::string line : ReadRootsList(list, cut)) {
            if (full) return;  // said once, and it says what is left out
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            fs::path more = fs::path(line).is_absolute() ? fs::path(line) : root / line;
            if (out.size() >= kMaxRoots) {
                Log(list.string() + ": more than " + std::to_string(kMaxRoots) +
                    " asset folders are named; " + more.string() +
                    " and any after it are not searched");
                full = true;
                return;
            }
            self(self, more);
        }
        if (cut && !full)
            Log(list.string() + ": longer than " + std::to_string(kMaxRootsFileBytes / 1024) +
                " KB; only its start is read");
    };
    if (!assetsDir.empty()) {
        add(add, assetsDir);
        return out;
    }
#ifdef __ANDROID__
    out.push_back(fs::path());
#else
    if (char* base = SDL_GetBasePath()) {
        // a build tree keeps "assets" beside the binary; an installed game has bin/ and
        // share/nursery/ side by side under its prefix
        const fs::path dir(base);
        SDL_free(base);
        const fs::path installed = (dir / ".." / "share" / "nursery").lexically_normal();
        std::error_code ec;
        const bool beside = fs::is_directory(dir / "assets", ec);
        add(add, !beside && fs::is_directory(installed, ec) ? installed : dir / "assets");
    } else {
        add(add, "assets");
    }
#endif
    return out;
}

void Assets::SetRoots(std::vector<fs::path> roots) {
    RootList() = std::move(roots);
    ForgetResolvedAssetFolders();  // a root may now be another folder under the same name
}
const std::vector<fs::path>& Assets::Roots() { return RootList(); }

std::optional<fs::path> Assets::Find(const std::string& relative) {
    std::optional<fs::path> found;
    WithFirst(relative, [&](const fs::path& root, const fs::path& file) {
        // The package cannot be asked whether a name exists, so opening the file is the test.
        if (IsPackage(root)) {
            SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
            if (!rw) return false;
            SDL_RWclose(rw);
        }
        found = file;
        return true;
    });
    return found;
}

bool Assets::Exists(const std::string& relative) { return Find(relative).has_value(); }

SDL_RWops* Assets::Open(const std::string& relative) {
    SDL_RWops* rw = nullptr;
    WithFirst(relative, [&](const fs::path&, const fs::path& file) {
        rw = SDL_RWFromFile(file.c_str(), "rb");
        return rw != nullptr;
    });
    return rw;
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
    SDL_RWops* rw = Open(relative);
    if (!rw) return std::nullopt;
    std::string out;
    // The size is only a hint for reserving memory and may be negative when unknown; the loop
    // below reads until nothing more comes.
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) out.reserve(size_t(size));
    char buf[16384];
    for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;) out.append(buf, n);
    SDL_RWclose(rw);
    return out;
}

std::unique_ptr<AssetBytes> Assets::Map(const std::string& relative) {
    std::unique_ptr<AssetBytes> bytes;
    WithFirst(relative, [&](const fs::path& root, const fs::path& file) {
#ifndef __ANDROID__
        if (!IsPackage(root)) {
            // never blocking, and only a regular file: the guard found one there, but a named
            // pipe put in its place since would hold the game
            int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) return false;
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return false;
            }
            void* m = MAP_FAILED;
            if (st.st_size > 0)
                m = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            ::close(fd);
            bytes.reset(new AssetBytes());
            if (m != MAP_FAILED) {
                bytes->data_ = static_cast<const uint8_t*>(m);
                bytes->size_ = size_t(st.st_size);
                bytes->mapped_ = true;
            }
            return true;  // an empty file is an asset of no bytes
        }
#endif
        (void)root;
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) return false;
        bytes.reset(new AssetBytes());
        uint8_t buf[65536];
        for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;)
            bytes->copy_.insert(bytes->copy_.end(), buf, buf + n);
        SDL_RWclose(rw);
        bytes->data_ = bytes->copy_.data();
        bytes->size_ = bytes->copy_.size();
        return true;
    });
    return bytes;
}

bool Assets::HasFolder(const std::string& relative) {
    for (const fs::path& root : RootList()) {
        if (IsPackage(root)) return true;
        std::error_code ec;
        if (fs::is_directory(root / relative, ec)) return true;
    }
    return false;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // Each ending is tried over all roots before the next one: for "My/lang", a lang.txt in the
    // last root wins over a lang.bytes in the first.
    for (const char* ext : {".txt", ".bytes", ""}) {
        if (auto t = Assets::ReadText("resources/" + path + ext)) return t;
    }
    return std::nullopt;
}

}  // namespace rt
