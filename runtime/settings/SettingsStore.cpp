// Settings file layout (settings.json):
//   {"version": 1, "ints": {"k": 3}, "floats": {"k": 0.5, "n": "nan"}, "strings": {"k": "hi"}}
// Floats are written in shortest round-trip form; NaN and infinities as "nan", "inf", "-inf".
#include "runtime/settings/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <unordered_map>

#include "runtime/core/JsonParse.h"
#include "runtime/core/Log.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1  // renameat2: fail when the new name is taken
#endif

namespace rt {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Loads typed settings from one JSON file into a map and writes the map back. Open parses and
// checks the file into a scratch map and takes that over only when the whole document passes;
// otherwise the store stays empty. Getters and setters then work on memory alone, and a setter
// raises a dirty flag when a value really changes. Save writes the map when that flag is up and
// lowers it once the new file is in place. One non-recursive mutex guards all of this state, so
// code holding it must not call a locking method.
constexpr int kFormatVersion = 1;
// A few hundred bytes in practice; anything past this is not a settings file.
constexpr size_t kMaxFileBytes = size_t(16) << 20;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Reads the whole file. nullopt + errno text when it cannot be read; missing sets `missing`.
std::optional<std::string> ReadWhole(const fs::path& path, bool& missing, std::string& why) {
    missing = false;
    // never blocking: a named pipe in the file's place would hold the start until written to
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        missing = (errno == ENOENT);
        why = ErrnoText(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buf[16384];
    for (;;) {
        if (data.size() > kMaxFileBytes) {
            why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
            ::close(fd);
            return std::nullopt;
        }
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

// A write may take only part of the buffer, so `done` advances by what was taken: if 4096 of 10000
// bytes go out, the next call sends the other 5904. On false the file may hold a partial copy,
// which is why Save writes to a temporary file.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A save's own temporary file: "settings.json.<16 hex digits>.tmp" in the same folder.
bool IsTempName(const std::string& name) {
    const std::string head = "settings.json.", tail = ".tmp";
    if (name.size() != head.size() + 16 + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return name.find_first_not_of("0123456789abcdef", head.size()) == name.size() - tail.size();
}

std::string NewTempName() {
    static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(rng()));
    return std::string("settings.json.") + hex + ".tmp";
}

#ifndef __ANDROID__
// One running game per data folder: an exclusive lock on <folder>/settings.lock, held until the
// process ends (the system lets go of it when the process dies, however it dies). Stores of one
// process share their folder's lock.
struct FolderLocks {
    std::mutex m;
    std::unordered_map<std::string, int> fds;  // folder -> the locked file, kept open
};
FolderLocks& Locks() {
    static FolderLocks l;
    return l;
}

// True when this process holds the folder; false when another process does. A folder where no
// lock file can be made (read-only, full) is taken as free: nothing can be saved there anyway.
bool HoldFolder(const fs::path& dir) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(dir, ec);
    const std::string k = (ec ? dir : key).string();
    FolderLocks& l = Locks();
    std::lock_guard lock(l.m);
    if (l.fds.count(k)) return true;
    const fs::path file = dir / "settings.lock";
    // open for reading only: a lock needs no more, and a file held open for writing would keep
    // the folder's file system from being made read-only while the game runs
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    l.fds.emplace(k, fd);
    return true;
}
#else
bool HoldFolder(const fs::path&) { return true; }  // one app process per package
#endif

// Removes the temporary files a save killed midway left in dir: only regular files of the
// game's own temporary names, never a link or a folder.
void RemoveLeftoverTemps(const fs::path& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        if (!IsTempName(e->d_name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Renames `file` to a name beside it that nothing has: <file>.bad, else <file>.bad.2 to .bad.9.
// Never replaces what is there. 0 and the name used, or the error of the last try.
int PutAside(const fs::path& file, std::string& name) {
    int err = EEXIST;
    for (int n = 1; n <= 9 && err == EEXIST; ++n) {
        fs::path to = file;
        to += n == 1 ? std::string(".bad") : ".bad." + std::to_string(n);
        name = to.filename().string();
        if (::syscall(SYS_renameat2, AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(),
                      RENAME_NOREPLACE) == 0)
            return 0;
        err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // a file system or kernel without the no-replace rename: a new link fails when the
            // name is taken, and only then is the old name dropped
            if (::link(file.c_str(), to.c_str()) == 0) {
                ::unlink(file.c_str());
                return 0;
            }
            err = errno;
        }
    }
    return err;
}

// JSON has no number for NaN or infinity and the library would dump null, so they become strings
// that FloatFromJson recognises. Widening to double is exact: 0.1f is written as
// 0.10000000149011612 and casts back to 0.1f.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        // Checked while still a double, because converting a value outside the float range is
        // undefined: 1e39 is refused here. Whole numbers pass, so 3 reads as 3.0f.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            return std::nullopt;
        }
        return static_cast<float>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<int> IntFromJson(const json& v) {
    // Must come first, because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// Turns the parsed document into values; on a wrong shape returns false and says what is wrong.
// Same layout as SettingsStore's private map.
using ValueMap = std::map<std::string, std::variant<int, float, std::string>>;

// Stops at the first problem, when `out` may already hold some entries, so the caller must discard
// it on false.
bool FromDocument(const json& doc, ValueMap& out, std::string& why) {
    if (!doc.is_object()) {
        why = "top level is not an object";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kFormatVersion) {
        why = "\"version\" is missing or not 1";
        return false;
    }
    // An unknown section fails the whole file rather than being skipped, since the next written
    // file would hold just the known names and lose its contents.
    for (const auto& [section, _] : doc.items()) {
        if (section != "version" && section != "ints" && section != "floats" &&
            section != "strings") {
            why = "unknown section \"" + section + "\"";
            return false;
        }
    }
    for (const char* section : {"ints", "floats", "strings"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            why = std::string("\"") + section + "\" is not an object";
            return false;
        }
        for (const auto& [key, v] : it->items()) {
            // All sections feed one map, where a key has one type. Without this test emplace would
            // quietly keep the first of two entries.
            if (out.count(key)) {
                why = "key \"" + key + "\" appears in more than one section";
                return false;
            }
            std::string what = std::string("\"") + section + "\".\"" + key + "\" ";
            // The first letter tells the three section names apart; a new section starting with
            // the same letter would need another test.
            if (section[0] == 'i') {
                auto i = IntFromJson(v);
                if (!i) {
                    why = what + "is not a whole number in int range";
                    return false;
                }
                out.emplace(key, *i);
            } else if (section[0] == 'f') {
                auto f = FloatFromJson(v);
                if (!f) {
                    why = what + "is not a float";
                    return false;
                }
                out.emplace(key, *f);
            } else {
                if (!v.is_string()) {
                    why = what + "is not a string";
                    return false;
                }
                out.emplace(key, v.get<std::string>());
            }
        }
    }
    return true;
}

}  // namespace

SettingsStore& SettingsStore::Get() {
    static SettingsStore store;
    return store;
}

void SettingsStore::Open(const fs::path& dir) {
    std::lock_guard lock(mutex_);
    file_ = dir / "settings.json";
    values_.clear();
    dirty_ = false;

    readOnly_ = false;

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log("settings: cannot create data folder " + dir.string() + ": " + ec.message());
        return;
    }
    if (!HoldFolder(dir)) {
        readOnly_ = true;
        Log("settings: another copy of the game is running on " + dir.string() +
            "; this one plays without saving");
    } else {
        RemoveLeftoverTemps(dir);
    }

    bool missing = false;
    std::string why;
    std::optional<std::string> text = ReadWhole(file_, missing, why);
    if (missing) return;  // first run

    ValueMap loaded;
    if (!text) {
        why = "cannot read (" + why + ")";
    } else if (text->empty()) {
        why = "file is empty";
    } else {
        // Anything the parser or the checks can raise (a number out of range, a type error,
        // an allocation failure on an absurd file) is one more way for the file to be damaged.
        try {
            std::optional<json> doc = ParseJson(*text, why);
            if (doc && FromDocument(*doc, loaded, why)) {
                values_ = std::move(loaded);
                return;
            }
        } catch (const std::exception& e) {
            why = JsonErrorText(e);
        }
    }

    // Keep the damaged file for a human to look at; the next Save writes a fresh one. It is
    // put aside under a name nothing has yet (whatever has the name stays as it is, a file kept
    // before or anything else); when no such name is free it is left in place and this run
    // saves nothing, so that no save replaces it. A second copy of the game leaves it alone.
    std::string kept;
    if (readOnly_) {
        kept = "left as it is";
    } else {
        std::string name;
        const int err = PutAside(file_, name);
        if (err == 0) {
            kept = "kept as " + name;
        } else {
            readOnly_ = true;
            kept = "could not keep it as " + name + " (" + ErrnoText(err) +
                   "); it is left as it is and this run saves nothing";
        }
    }
    Log("settings: " + file_.string() + ": " + why + "; starting from defaults; " + kept);
}

int SettingsStore::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // get_if gives null when the key holds another type, where std::get would throw. Nothing is
    // converted: a stored float 3 yields def here.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

// Returns a copy, since another thread could change or erase the stored string as soon as the lock
// is released.
std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

// The three setters end here, so the change test lives in one place. Setting the value already
// held leaves dirty_ alone and spares a file write; replacing int 1 with float 1 changes the index
// and counts as a change.
void SettingsStore::SetValue(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compare bit patterns for floats so NaN does not count as a change every time.
        bool same = it->second.index() == value.index();
        if (same && std::holds_alternative<float>(value)) {
            float a = std::get<float>(it->second), b = std::get<float>(value);
            // By the same test 0.0f and -0.0f differ, though == calls them equal, so a change of
            // sign is saved.
            same = std::memcmp(&a, &b, sizeof a) == 0;
        } else if (same) {
            same = it->second == value;
        }
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

void SettingsStore::SetInt(const std::string& key, int value) { SetValue(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { SetValue(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) {
    SetValue(key, value);
}

bool SettingsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    // Tested before clear, after which the map would look empty every time.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool SettingsStore::IsDirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

fs::path SettingsStore::FilePath() const {
    std::lock_guard lock(mutex_);
    return file_;
}

json SettingsStore::ToJson() const {
    std::lock_guard lock(mutex_);
    return ToJsonLocked();
}

// The caller must hold mutex_. Save already does, and going through ToJson would lock it twice.
// Empty sections are written too, as empty objects.
json SettingsStore::ToJsonLocked() const {
    json doc = {{"version", kFormatVersion},
                {"ints", json::object()},
                {"floats", json::object()},
                {"strings", json::object()}};
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v)) {
            doc["ints"][key] = *i;
        } else if (const float* f = std::get_if<float>(&v)) {
            doc["floats"][key] = FloatToJson(*f);
        } else {
            doc["strings"][key] = std::get<std::string>(v);
        }
    }
    return doc;
}

bool SettingsStore::Save() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    // A folder that cannot be written fails every save the same way: the line is written
    // once per cause, again only when the cause changes or after a save went through.
    auto report = [&](const std::string& line) {
        if (line != lastSaveError_) Log(line);
        lastSaveError_ = line;
        return false;
    };
    if (file_.empty()) {
        return report(
            "settings: cannot save: no data folder was opened; changes stay in memory only");
    }
    if (readOnly_) return false;  // said at Open
    // Invalid UTF-8 in a string is written as U+FFFD rather than failing the whole save.
    std::string text = ToJsonLocked().dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    auto fail = [&](const std::string& step) {
        return report("settings: cannot save " + file_.string() + ": " + step + " (" +
                      ErrnoText(errno) + "); changes stay in memory only");
    };
    // A file of its own, made new (never one that is there already, never through a link), in
    // the same folder so that the rename replaces settings.json in one step.
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = file_.parent_path() / NewTempName();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot create a temporary file");
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = err;
        return fail("cannot write the temporary file");
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return fail("cannot write the temporary file");
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return fail("cannot replace settings.json");
    }
    // The rename is only durable once the folder entry itself reaches the disk.
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty_ = false;
    lastSaveError_.clear();
    return true;
}

}  // namespace rt
