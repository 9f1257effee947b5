// Sheet cooking: reads a folder's sheet.json / pivots.json, rasterises its SVGs in parallel,
// packs them, and writes pages, copied JSON files and finally the index (written last, so a
// cook that stops half way is redone next time).
#include "tools/cook/SheetCooker.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "tools/cook/SheetPacker.h"
#include "tools/cook/SvgRaster.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace cook {
namespace {

constexpr const char* kSheetConfig = "sheet.json";
constexpr const char* kPivotConfig = "pivots.json";

// The file must open and parse. On failure `error` names the path, and after a parse failure `out`
// holds a discarded value, so callers must not use it.
bool ReadJsonFile(const fs::path& path, json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot open";
        return false;
    }
    // The third argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported like the other errors instead of unwinding through the cook.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return false;
    }
    return true;
}

// Writes to a ".tmp" file beside the target and renames it over the target, so a reader finds the
// old text or the new one. Both names are in one folder, which keeps the rename on one file
// system.
bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // Leaving this block closes the stream and flushes its buffer before the rename below
        // moves the file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

// Outputs an index lists (pages, their packed copies and copied files), relative to the index's
// folder. "raw" named the unpacked page copies of older cooks: listed so that they are removed.
std::vector<std::string> ListedOutputs(const json& index) {
    // A key that is missing or not an array is skipped, as are entries that are not strings, so
    // indexes with different sets of keys can all be read here.
    std::vector<std::string> names;
    for (const char* key : {"pages", "packed", "files", "raw"}) {
        auto it = index.find(key);
        if (it == index.end() || !it->is_array()) continue;
        for (const json& n : *it) {
            if (n.is_string()) names.push_back(n.get<std::string>());
        }
    }
    return names;
}

// Copied JSON files end in .json and lie in the same output tree as the indexes, so the extension
// alone does not tell them apart. RemoveStale relies on this check before it deletes anything.
// Each contains() comes before its lookup because operator[] on a const json needs the key to
// exist.
bool LooksLikeIndex(const json& j) {
    return j.is_object() && j.contains("sheet") && j["sheet"].is_string() && j.contains("pages") &&
           j["pages"].is_array() && j.contains("sprites") && j["sprites"].is_array();
}

// The defaults apply when the folder has no sheet.json. At most one of `groups` and `eachAlone` is
// set, since both come from the same "pages" key.
struct SheetConfig {
    double scale = 1.0;
    std::vector<std::string> order;
    // "pages": groups of picture names that share pages (the pictures of one scene); pictures
    // in no group share the pages after them. "each": every picture on a page of its own.
    std::vector<std::vector<std::string>> groups;
    bool eachAlone = false;
};

// Appends to `out` as it goes, so a bad entry leaves the names before it in place. Callers give up
// on the whole config when this returns false.
bool ReadNameList(const json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return false;
    for (const json& n : v) {
        if (!n.is_string()) return false;
        out.push_back(n.get<std::string>());
    }
    return true;
}

bool ReadSheetConfig(const fs::path& dir, SheetConfig& config, std::string& error) {
    fs::path path = dir / kSheetConfig;
    // The config is optional: without the file the defaults stand and the read counts as a
    // success.
    if (!fs::exists(path)) return true;
    json j;
    if (!ReadJsonFile(path, j, error)) return false;
    if (!j.is_object()) {
        error = path.string() + ": must be an object like {\"scale\": 0.5}";
        return false;
    }
    if (j.contains("scale")) {
        // The type test must come first, because get<double>() throws on a value that is not a
        // number. Zero is refused and 4 is accepted.
        if (!j["scale"].is_number() || j["scale"].get<double>() <= 0 ||
            j["scale"].get<double>() > 4) {
            error = path.string() + ": \"scale\" must be a number in (0, 4]";
            return false;
        }
        config.scale = j["scale"].get<double>();
    }
    if (j.contains("order") && !ReadNameList(j["order"], config.order)) {
        error = path.string() + ": \"order\" must be an array of picture names";
        return false;
    }
    // Comparing with a string is simply false for a value of another type, so an array falls
    // through to the group branch and any other value ends in the error there.
    if (j.contains("pages") && j["pages"] == "each") {
        config.eachAlone = true;
    } else if (j.contains("pages")) {
        const json& pages = j["pages"];
        bool ok = pages.is_array();
        // Each round adds an empty group and fills it in place, and the first bad one ends the
        // loop. [["a"], ["b", "c"]] gives group 0 with a and group 1 with b and c.
        for (size_t i = 0; ok && i < pages.size(); ++i)
            ok = ReadNameList(pages[i], config.groups.emplace_back());
        if (!ok) {
            error = path.string() +
                    ": \"pages\" must be \"each\" or an array of groups of picture names, "
                    "like [[\"bg_home\"], [\"btn_play\", \"title\"]]";
            return false;
        }
    }
    return true;
}

// Keys are picture names without the .svg extension and must be in `names`, so a misspelt key
// stops the cook instead of being ignored. Pictures without an entry are left out of `pivots`, and
// Cook gives them the centre.
bool ReadPivots(const fs::path& dir, const std::set<std::string>& names,
                std::map<std::string, std::pair<double, double>>& pivots, std::string& error) {
    fs::path path = dir / kPivotConfig;
    if (!fs::exists(path)) return true;
    json j;
    if (!ReadJsonFile(path, j, error)) return false;
    if (!j.is_object()) {
        error = path.string() + ": must be an object like {\"hand\": [0.2, 0.9]}";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const json& v = it.value();
        if (!names.count(it.key())) {
            error = path.string() + ": no picture named \"" + it.key() + "\" in this folder";
            return false;
        }
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            v[0].get<double>() < 0 || v[0].get<double>() > 1 || v[1].get<double>() < 0 ||
            v[1].get<double>() > 1) {
            error = path.string() + ": pivot of \"" + it.key() + "\" must be [x, y] in 0..1";
            return false;
        }
        pivots[it.key()] = {v[0].get<double>(), v[1].get<double>()};
    }
    return true;
}

// Canvas sizes are whole numbers almost always; keep them integral in the index then.
json Number(double v) {
    // The cast cuts off the fraction, so only a whole value compares equal: 64.0 is stored as 64,
    // while 62.5 becomes 62, differs, and stays 62.5.
    if (v == static_cast<double>(static_cast<long long>(v))) return static_cast<long long>(v);
    return v;
}

}  // namespace

// A thread count of zero or less becomes 1, the calling thread itself.
SheetCooker::SheetCooker(fs::path srcRoot, fs::path outRoot, fs::file_time_type toolTime,
                         int threads)
    : src_(std::move(srcRoot)),
      out_(std::move(outRoot)),
      toolTime_(toolTime),
      threads_(std::max(1, threads)) {}

// The suffix is appended to the text instead of replacing an extension, so an id with a dot keeps
// all of it: "Baby/v1.2" gives "Baby/v1.2.json".
fs::path SheetCooker::IndexPath(const std::string& id) const { return out_ / (id + ".json"); }

std::vector<SheetSource> SheetCooker::FindSheets() const {
    std::vector<SheetSource> sheets;
    std::error_code ec;
    // The root goes in by hand because the recursive walk yields only what lies below it.
    std::vector<fs::path> dirs{src_};
    for (fs::recursive_directory_iterator it(src_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory()) dirs.push_back(it->path());
    }
    for (const fs::path& dir : dirs) {
        bool hasSvg = false;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.is_regular_file() && e.path().extension() == ".svg") {
                hasSvg = true;
                break;
            }
        }
        if (!hasSvg) continue;
        // generic_string() uses forward slashes on every platform, so ids do not depend on where
        // the cooker runs. The folder Baby/Baby1 below the root gives "Baby/Baby1", and the root
        // itself gives ".".
        std::string id = fs::relative(dir, src_).generic_string();
        if (id == ".") id = src_.filename().string();  // SVGs right in the root
        sheets.push_back({dir, id});
    }
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(sheets.begin(), sheets.end(),
              [](const SheetSource& a, const SheetSource& b) { return a.id < b.id; });
    return sheets;
}

// Compares the index's write time with the newest of the tool, the folder and its files; an equal
// time still counts as up to date. A missing index sets `ec` and means a cook is due.
bool SheetCooker::IsUpToDate(const SheetSource& sheet) const {
    std::error_code ec;
    fs::path index = IndexPath(sheet.id);
    fs::file_time_type cooked = fs::last_write_time(index, ec);
    if (ec) return false;
    // The folder's own time changes when a file is added, removed or renamed.
    fs::file_time_type newest = std::max(toolTime_, fs::last_write_time(sheet.dir, ec));
    if (ec) return false;
    // Every regular file counts, not just the SVGs, so an edit to sheet.json, pivots.json or a
    // copied JSON file also leads to a new cook.
    for (const auto& e : fs::directory_iterator(sheet.dir, ec)) {
        if (!e.is_regular_file()) continue;
        newest = std::max(newest, e.last_write_time());
    }
    if (ec || newest > cooked) return false;
    json j;
    std::string error;
    if (!ReadJsonFile(index, j, error) || !LooksLikeIndex(j)) return false;
    // Times say nothing about outputs deleted by hand, so each listed file is looked up as well.
    for (const std::string& name : ListedOutputs(j)) {
        if (!fs::exists(index.parent_path() / name)) return false;
    }
    return true;
}

// All input is read, checked, rasterised and packed before the first write, so bad input leaves
// the previous cook's files as they were. `order` sets the numbering: rasters, images, labels,
// groups and packed.places all use the same index for the same picture. `ok` stays false on each
// early return.
CookOutcome SheetCooker::Cook(const SheetSource& sheet) const {
    CookOutcome outcome;
    std::string error;
    SheetConfig config;
    if (!ReadSheetConfig(sheet.dir, config, error)) {
        outcome.errors.push_back(error);
        return outcome;
    }

    std::vector<fs::path> svgs;
    std::vector<fs::path> extras;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(sheet.dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string file = e.path().filename().string();
        if (e.path().extension() == ".svg") svgs.push_back(e.path());
        if (e.path().extension() == ".json" && file != kSheetConfig && file != kPivotConfig)
            extras.push_back(e.path());
    }
    std::sort(svgs.begin(), svgs.end());
    // The order of `extras` becomes the order of "files" in the index, so it is sorted to stay the
    // same from run to run.
    std::sort(extras.begin(), extras.end());

    // Picture order: sheet.json "order" first (the game may index pictures), then by name.
    std::set<std::string> names;
    for (const fs::path& p : svgs) names.insert(p.stem().string());
    std::vector<std::string> order;
    // Repeats in "order" are dropped and the first mention counts. With pictures a, b and c and
    // the order [c, a, c], the result is c, a, b.
    for (const std::string& n : config.order) {
        if (!names.count(n)) {
            outcome.errors.push_back((sheet.dir / kSheetConfig).string() + ": \"order\" names \"" +
                                     n + "\" but there is no " + n + ".svg");
            return outcome;
        }
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    }
    for (const std::string& n : names) {
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    }

    // Page groups: each listed group gets pages of its own, in order; the rest come last.
    std::map<std::string, int> groupOf;
    // A name that has no SVG, or that was already placed, stops the cook; a repeat inside one
    // group is refused too.
    for (size_t g = 0; g < config.groups.size(); ++g) {
        for (const std::string& n : config.groups[g]) {
            std::string bad;
            if (!names.count(n))
                bad = "names \"" + n + "\" but there is no " + n + ".svg";
            else if (groupOf.count(n))
                bad = "puts \"" + n + "\" in two groups";
            if (!bad.empty()) {
                outcome.errors.push_back((sheet.dir / kSheetConfig).string() + ": \"pages\" " +
                                         bad);
                return outcome;
            }
            groupOf[n] = static_cast<int>(g);
        }
    }
    std::vector<int> groups;
    // With "each", the size before the push numbers the pictures 0, 1, 2 and so on, one group
    // apiece. Otherwise an unlisted picture gets the number after the last group: with two groups
    // listed they are 0 and 1, and the rest go to 2. The packer handles groups in rising number,
    // which puts the rest last. Without "pages", every picture is in group 0.
    for (const std::string& n : order) {
        if (config.eachAlone)
            groups.push_back(static_cast<int>(groups.size()));
        else
            groups.push_back(groupOf.count(n) ? groupOf[n]
                                              : static_cast<int>(config.groups.size()));
    }

    std::map<std::string, std::pair<double, double>> pivots;
    if (!ReadPivots(sheet.dir, names, pivots, error)) {
        outcome.errors.push_back(error);
        return outcome;
    }
    // Parsed now, although written much later, so that a broken file is reported before any output
    // changes.
    std::vector<json> extraJson(extras.size());
    for (size_t i = 0; i < extras.size(); ++i) {
        if (!ReadJsonFile(extras[i], extraJson[i], error)) {
            outcome.errors.push_back(error);
            return outcome;
        }
    }

    // Rasterise on a few threads; each picture is independent.
    std::vector<RasterResult> rasters(order.size());
    // Shared counter from which each worker takes its next picture. The atomic increment hands out
    // each index once, and every worker writes only its own slot of `rasters`, which was sized
    // beforehand, so no lock is needed.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < order.size(); i = next++) {
            rasters[i] = RasteriseSvg((sheet.dir / (order[i] + ".svg")).string(), config.scale);
        }
    };
    {
        std::vector<std::jthread> pool;
        // No more workers than pictures. The calling thread is one of them, hence the loop from 1:
        // with 4 threads and 10 pictures, three are started and the fourth is this one. The pool's
        // jthreads join at the end of the block, so `rasters` is complete after it.
        int n = std::min<int>(threads_, static_cast<int>(order.size()));
        for (int t = 1; t < n; ++t) pool.emplace_back(work);
        work();
    }
    // Collects the errors of all pictures before giving up, so one run reports every SVG that
    // failed.
    for (const RasterResult& r : rasters) {
        if (!r.ok) outcome.errors.push_back(r.error);
    }
    if (!outcome.errors.empty()) return outcome;

    // These pointers refer into `rasters`, which must not be resized while they are in use.
    std::vector<const Image*> images;
    for (const RasterResult& r : rasters) images.push_back(&r.image);
    std::vector<std::string> labels;
    for (const std::string& n : order) labels.push_back((sheet.dir / (n + ".svg")).string());
    PackResult packed = SheetPacker::Pack(images, labels, groups);
    if (!packed.ok) {
        outcome.errors.push_back(packed.error);
        return outcome;
    }

    fs::path index = IndexPath(sheet.id);
    fs::path outDir = index.parent_path();
    fs::create_directories(outDir, ec);
    if (ec) {
        outcome.errors.push_back("cannot create " + outDir.string() + " (" + ec.message() + ")");
        return outcome;
    }
    // The last part of the id: "Baby/Baby1" puts its files in the folder Baby with names starting
    // with "Baby1". The index lists bare file names, so they resolve against its own folder.
    const std::string base = fs::path(sheet.id).filename().string();

    json j;
    j["sheet"] = sheet.id;
    j["scale"] = Number(config.scale);
    json pages = json::array();
    json packedFiles = json::array();  // "packed"[p]: page p as the game loads it (WritePacked)
    std::vector<std::string> written;
    const size_t pageCount = packed.pages.size();
    for (size_t p = 0; p < pageCount; ++p) {
        std::string stem = base + (p == 0 ? "" : "@" + std::to_string(p));
        pages.push_back(stem + ".png");
        written.push_back(stem + ".png");
    }
    // This is a second loop so that `written` holds all PNG names first and all packed names after
    // them. With two pages, the packed copy of page 1 is at 2 + 1 = 3, and the threads below count
    // on that layout. The 4 characters cut off are ".png".
    for (size_t p = 0; p < pageCount; ++p) {
        packedFiles.push_back(written[p].substr(0, written[p].size() - 4) + ".zpx");
        written.push_back(packedFiles.back().get<std::string>());
    }
    // Pages are independent files; write them side by side.
    std::vector<std::string> pageErrors(pageCount * 2);
    {
        std::vector<std::jthread> pool;
        // One thread per page, whatever threads_ says.
        for (size_t p = 0; p < pageCount; ++p) {
            pool.emplace_back([&, p] {
                // Both return values can be ignored because a failure also fills the error slot.
                // Each write has a slot of its own, and `written` must not grow while these
                // threads read it.
                packed.pages[p].WritePng((outDir / written[p]).string(), pageErrors[p]);
                packed.pages[p].WritePacked((outDir / written[pageCount + p]).string(),
                                            pageErrors[pageCount + p]);
            });
        }
    }
    for (const std::string& e : pageErrors) {
        if (!e.empty()) outcome.errors.push_back(e);
    }
    if (!outcome.errors.empty()) return outcome;
    j["pages"] = pages;
    j["packed"] = packedFiles;
    json sizes = json::array();  // the game checks every sprite rectangle against its page
    for (size_t p = 0; p < pageCount; ++p) sizes.push_back({packed.pages[p].w, packed.pages[p].h});
    j["sizes"] = sizes;

    json files = json::array();
    for (size_t i = 0; i < extras.size(); ++i) {
        // The sheet's name goes in front so that sheets sharing an output folder keep their copies
        // apart: anim.json of Baby1 becomes Baby1.anim.json.
        std::string name = base + "." + extras[i].filename().string();
        if (!WriteText(outDir / name, extraJson[i].dump(1) + "\n", error)) {
            outcome.errors.push_back(error);
            return outcome;
        }
        files.push_back(name);
        written.push_back(name);
    }
    j["files"] = files;

    json sprites = json::array();
    for (size_t i = 0; i < order.size(); ++i) {
        const Placement& pl = packed.places[i];
        const RasterResult& r = rasters[i];
        // A picture without an entry in pivots.json turns around its centre.
        auto pivot = pivots.count(order[i]) ? pivots[order[i]] : std::make_pair(0.5, 0.5);
        // "rect" is the picture's place in page pixels without its extruded border, and "size" is
        // the width and height the rasteriser reported.
        sprites.push_back({{"name", order[i]},
                           {"page", pl.page},
                           {"rect", {pl.x, pl.y, r.image.w, r.image.h}},
                           {"size", {Number(r.width), Number(r.height)}},
                           {"pivot", {Number(pivot.first), Number(pivot.second)}}});
    }
    j["sprites"] = sprites;

    // Drop outputs of the previous cook this one no longer makes (fewer pages, removed JSON).
    json old;
    // The old index has to be read before WriteText replaces it, as it is the only record of what
    // the last cook made. If it cannot be read, nothing is dropped and the cook goes on.
    if (fs::exists(index) && ReadJsonFile(index, old, error) && LooksLikeIndex(old)) {
        // Going from three pages to one removes the PNG and packed files of @1 and @2. Should the
        // cook stop before the new index is written, the old one lists files that are gone, and
        // IsUpToDate asks for another cook.
        for (const std::string& name : ListedOutputs(old)) {
            if (std::find(written.begin(), written.end(), name) == written.end())
                fs::remove(outDir / name, ec);
        }
    }
    if (!WriteText(index, j.dump(1) + "\n", error)) {
        outcome.errors.push_back(error);
        return outcome;
    }

    std::ostringstream s;
    s << sheet.id << ": " << order.size() << " pictures on " << packed.pages.size()
      << (packed.pages.size() == 1 ? " page" : " pages") << " (";
    for (size_t p = 0; p < packed.pages.size(); ++p)
        s << (p ? ", " : "") << packed.pages[p].w << "x" << packed.pages[p].h;
    s << ")";
    outcome.summary = s.str();
    outcome.ok = true;
    return outcome;
}

std::vector<std::string> SheetCooker::RemoveStale(const std::set<std::string>& live) const {
    std::vector<std::string> removed;
    std::error_code ec;
    // No output folder yet means there is nothing to remove.
    if (!fs::exists(out_, ec)) return removed;
    std::vector<fs::path> indexes;
    // Paths are gathered first and files deleted afterwards, so the walk does not run over a tree
    // that is changing.
    for (fs::recursive_directory_iterator it(out_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            indexes.push_back(it->path());
    }
    for (const fs::path& path : indexes) {
        json j;
        std::string error;
        if (!ReadJsonFile(path, j, error) || !LooksLikeIndex(j)) continue;
        std::string id = j["sheet"].get<std::string>();
        // The index must also sit where its id says. One found at another path, such as a copy in
        // a different folder, is left alone together with the files it lists.
        if (live.count(id) || IndexPath(id) != path) continue;
        for (const std::string& name : ListedOutputs(j)) fs::remove(path.parent_path() / name, ec);
        // The index goes after its outputs, so if the removal is interrupted, the next run can
        // still find what is left.
        fs::remove(path, ec);
        removed.push_back(id);
    }
    // Folders the removal left empty go too.
    std::vector<fs::path> dirs;
    for (fs::recursive_directory_iterator it(out_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory()) dirs.push_back(it->path());
    }
    // Sorting through reverse iterators gives descending order, which puts a folder before its
    // parent: Baby/Old is removed first, and Baby is then seen as empty and goes too. The output
    // root is not in the list and stays.
    std::sort(dirs.rbegin(), dirs.rend());
    for (const fs::path& d : dirs) {
        if (fs::is_empty(d, ec)) fs::remove(d, ec);
    }
    return removed;
}

}  // namespace cook
