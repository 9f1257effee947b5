// Player settings and small saved progress (volume, last outfit, unlocked rooms): typed keys kept
// in <data folder>/settings.json. Saving writes a temporary file of its own (created new, never
// through a link) and renames it over the file, so the file is always whole; a damaged file is
// put aside as settings.json.bad (or .bad.2 to .bad.9 when that name is taken: nothing there is
// ever replaced) so the game starts from defaults instead of from garbage.
#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace rt {

// Each key holds one type (int, float or string); reading it as another type yields the default,
// and setting it as another type replaces it. All members are safe to call from any thread.
class SettingsStore {
  public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static SettingsStore& Get();  // the game's store; tests may make their own instances

    // Uses dir/"settings.json" (creating dir if needed) and loads it, replacing all values held.
    // Missing file: empty store. Damaged file (or anything but a regular file): empty store, one
    // log line, file kept as .bad (the first free of .bad, .bad.2 to .bad.9; with none free it is
    // left in place and nothing is saved). On desktop one running game holds a folder (a lock on
    // dir/settings.lock): a second copy on the same folder reads the settings, says so in one
    // line and saves nothing. Temporary files a killed save left behind are removed.
    void Open(const std::filesystem::path& dir);

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);  // NaN and infinities are kept too
    void SetString(const std::string& key, const std::string& value);  // UTF-8

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file if anything changed since the last Open or Save (true when nothing needed
    // writing). False when the write fails or Open was never called with unsaved changes; the
    // values stay in memory and dirty so a later Save can retry. A failure is logged in one
    // line the first time; the same failure again is not logged until a save succeeds.
    bool Save();
    bool IsDirty() const;
    std::filesystem::path FilePath() const;  // empty before Open
    nlohmann::json ToJson() const;           // exactly what Save writes

  private:
    using Value = std::variant<int, float, std::string>;
    void SetValue(const std::string& key, Value value);
    nlohmann::json ToJsonLocked() const;

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool readOnly_ = false;  // another running game holds the folder: nothing is written
    std::string lastSaveError_;  // the failure last logged, "" after a successful save
};

}  // namespace rt
