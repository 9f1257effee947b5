// nursery_cook: turns every art folder under --src into PNG sheet pages plus a JSON index under
// --out. Incremental: a sheet is redone only when a source in its folder is newer than its index.
// Usage: nursery_cook --src assets/art --out build/assets/sheets [--force] [--jobs N]
// With --icon RECIPE it makes the desktop icons RECIPE describes (tools/cook/IconCooker.h) from the
// art under --src into the icon theme folder --out instead.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "tools/cook/IconCooker.h"
#include "tools/cook/SheetCooker.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: nursery_cook --src <art folder> --out <sheet folder> "
                 "[--force] [--jobs N]\n"
                 "       nursery_cook --icon <icon.json> --src <art folder> --out <icon folder> "
                 "[--force]\n");
    return 2;
}

// The running binary's time, so rebuilding the cooker recooks everything it made.
fs::file_time_type ToolTime(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = argv0;
    auto t = fs::last_write_time(self, ec);
    return ec ? fs::file_time_type::min() : t;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path src, out, icon;
    bool force = false;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--src" && i + 1 < argc) {
            src = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--icon" && i + 1 < argc) {
            icon = argv[++i];
        } else if (a == "--force") {
            force = true;
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = std::max(1, std::atoi(argv[++i]));
        } else {
            return Usage();
        }
    }
    if (src.empty() || out.empty()) return Usage();
    if (!fs::is_directory(src)) {
        std::fprintf(stderr, "nursery_cook: %s is not a folder\n", src.string().c_str());
        return 1;
    }

    if (!icon.empty()) {
        cook::IconOutcome made = cook::CookIcons(icon, src, out, ToolTime(argv[0]), force);
        for (const std::string& e : made.errors)
            std::fprintf(stderr, "nursery_cook: error: %s\n", e.c_str());
        for (const fs::path& p : made.written) std::printf("cooked icon %s\n", p.string().c_str());
        return made.ok ? 0 : 1;
    }

    auto start = std::chrono::steady_clock::now();
    cook::SheetCooker cooker(src, out, ToolTime(argv[0]), jobs);
    std::vector<cook::SheetSource> sheets = cooker.FindSheets();
    std::set<std::string> live;
    int cooked = 0, upToDate = 0, failed = 0;
    for (const cook::SheetSource& sheet : sheets) {
        live.insert(sheet.id);
        if (!force && cooker.IsUpToDate(sheet)) {
            ++upToDate;
            continue;
        }
        cook::CookOutcome outcome = cooker.Cook(sheet);
        if (outcome.ok) {
            ++cooked;
            std::printf("cooked %s\n", outcome.summary.c_str());
        } else {
            ++failed;
            for (const std::string& e : outcome.errors) {
                std::fprintf(stderr, "nursery_cook: error: %s\n", e.c_str());
            }
        }
    }
    for (const std::string& id : cooker.RemoveStale(live)) {
        std::printf("removed stale sheet %s\n", id.c_str());
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("nursery_cook: %zu sheets, %d cooked, %d up to date, %d failed, %.2f s\n",
                sheets.size(), cooked, upToDate, failed, seconds);
    std::fflush(stdout);
    return failed ? 1 : 0;
}
