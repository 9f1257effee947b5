// Cooks one art folder (every .svg directly inside it) into PNG page(s) plus a JSON index, and
// cleans up what earlier cooks left behind. Sheet id = folder path below the source root.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace cook {

struct SheetSource {
    std::filesystem::path dir;  // the art folder
    std::string id;             // "Baby/Baby1"
};

struct CookOutcome {
    bool ok = false;
    std::vector<std::string> errors;  // one line each, naming the file
    std::string summary;              // "Baby/Baby1: 22 pictures on 1 page (1024x1024)"
};

class SheetCooker {
  public:
    // `toolTime` is the cooker binary's own time: a newer cooker redoes every sheet.
    SheetCooker(std::filesystem::path srcRoot, std::filesystem::path outRoot,
                std::filesystem::file_time_type toolTime, int threads);

    // Every folder below the source root that directly holds .svg files, sorted by id.
    std::vector<SheetSource> FindSheets() const;
    // True when the sheet's index exists, is newer than every source and its outputs exist.
    bool IsUpToDate(const SheetSource& sheet) const;
    CookOutcome Cook(const SheetSource& sheet) const;
    // Removes indexes (and their pages and copied files) of sheets not in `live`; returns the
    // ids removed.
    std::vector<std::string> RemoveStale(const std::set<std::string>& live) const;

    std::filesystem::path IndexPath(const std::string& id) const;

  private:
    std::filesystem::path src_;
    std::filesystem::path out_;
    std::filesystem::file_time_type toolTime_;
    int threads_;
};

}  // namespace cook
