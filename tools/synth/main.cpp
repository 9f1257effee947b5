// nursery_synth: writes every game sound as OGG into --out DIR. Incremental: a sound is made
// again only when its file is missing or its recipe version changed (kept in DIR/.synth-stamps).
//   nursery_synth --out DIR [--force] [--only NAME]
// It also measures what the game played (an --audio-out capture, or any 16-bit WAV): the peak,
// the samples at full scale and the clicks (see runtime/audio/MixMeter.h); exit 1 when any.
//   nursery_synth --measure FILE.wav...
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/audio/MixMeter.h"
#include "tools/synth/Recipes.h"

namespace fs = std::filesystem;

namespace {

// Bump when something shared by every recipe changes (encoder settings, finishing).
constexpr int kToolVersion = 2;
// Not part of the stamp, so a new value reaches existing files only through a kToolVersion bump or
// --force.
constexpr float kQuality = 0.4f;

// Joins both versions, so raising either makes the stored stamp differ: tool version 2 and recipe
// version 4 give "t2.r4". It must stay free of spaces because ReadStamps splits at whitespace.
std::string Stamp(const synth::Recipe& r) {
    return "t" + std::to_string(kToolVersion) + ".r" + std::to_string(r.version);
}

// A missing file yields an empty map, which makes every sound count as out of date. If a name
// occurs twice, the later stamp wins.
std::map<std::string, std::string> ReadStamps(const fs::path& file) {
    std::map<std::string, std::string> stamps;
    std::ifstream in(file);
    std::string name, stamp;
    while (in >> name >> stamp) stamps[name] = stamp;
    return stamps;
}

// Writes beside the target and then renames, so a failure while writing leaves the previous stamps
// in place.
bool WriteStamps(const fs::path& file, const std::map<std::string, std::string>& stamps) {
    const fs::path tmp = file.string() + ".part";
    {
        std::ofstream out(tmp);
        for (const auto& [name, stamp] : stamps) out << name << ' ' << stamp << '\n';
        if (!out) return false;
    }
    // The block above has closed the stream by now, so the rename acts on a closed file.
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: nursery_synth --out DIR [--force] [--only NAME]\n"
                 "       nursery_synth --measure FILE.wav...\n");
    return 2;
}

// Returns 0 when no file shows a problem, 1 when at least one does, and 2 as soon as a file cannot
// be read, leaving later files unmeasured.
int Measure(int argc, char** argv) {
    bool bad = false;
    // argv[1] is --measure itself, so the files start at 2.
    for (int i = 2; i < argc; ++i) {
        std::string error;
        const auto wav = rt::ReadWavFile(argv[i], &error);
        if (!wav) {
            std::fprintf(stderr, "nursery_synth: %s\n", error.c_str());
            return 2;
        }
        const rt::MixReport r =
            rt::MeasureMix(wav->samples.data(), wav->Frames(), wav->channels, wav->rate);
        std::printf("%s: %s\n", argv[i], rt::Describe(r, 40).c_str());
        // Accumulates instead of returning, so the remaining files still get their report.
        bad |= r.atFullScale > 0 || !r.clicks.empty();
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
    fs::path out;
    bool force = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails the i + 1 test and falls through to the
        // usage message.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--force") {
            force = true;
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    std::error_code ec;
    fs::create_directories(out, ec);
    // The error code decides, not the return value, which is also false when the directory already
    // exists.
    if (ec) {
        std::fprintf(stderr, "nursery_synth: cannot create %s: %s\n", out.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const fs::path stampFile = out / ".synth-stamps";
    // Loaded in full even with --only, because the whole map is written back and the other sounds'
    // stamps must survive.
    std::map<std::string, std::string> stamps = ReadStamps(stampFile);

    const auto& recipes = synth::AllRecipes();
    std::vector<const synth::Recipe*> todo;
    for (const auto& r : recipes) {
        if (!only.empty() && only != r.name) continue;
        const fs::path file = out / (std::string(r.name) + ".ogg");
        // Points into the static table, so the pointers outlive the worker threads.
        if (force || !fs::exists(file) || stamps[r.name] != Stamp(r)) todo.push_back(&r);
    }
    // An empty list may just mean the named sound is up to date, so the name is looked up before
    // it is called unknown.
    if (!only.empty() && todo.empty() && !force) {
        bool known = false;
        for (const auto& r : recipes) known |= only == r.name;
        if (!known) {
            std::fprintf(stderr, "nursery_synth: no sound called '%s'\n", only.c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mu;
    auto work = [&] {
        // Each worker claims the next index atomically, so no sound is made twice. With three
        // sounds the indices 0, 1 and 2 are handed out, and a worker that draws 3 or more stops.
        for (size_t k; (k = next++) < todo.size();) {
            const synth::Recipe& r = *todo[k];
            const synth::Sound sound = synth::Render(r);
            const fs::path file = out / (std::string(r.name) + ".ogg");
            std::string error;
            const bool ok = synth::WriteOgg(file.string(), sound, kQuality, &error);
            // Rendering and encoding run in parallel outside the lock; it guards the shared stamps
            // map and keeps the report lines in step with it.
            std::lock_guard lock(mu);
            if (ok) {
                // Stamped only after a successful write, so a failure never records the new
                // version.
                stamps[r.name] = Stamp(r);
                std::printf("nursery_synth: %-18s %5.2f s %s\n", r.name, sound.Seconds(),
                            sound.Channels() == 2 ? "stereo" : "mono");
            } else {
                failed = true;
                std::fprintf(stderr, "nursery_synth: %s: %s\n", file.c_str(), error.c_str());
            }
        }
    };
    const size_t threads =
        std::min<size_t>(todo.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t i = 0; i < threads; ++i) pool.emplace_back(work);
    // All workers must have finished before the stamps are read below without the lock.
    for (auto& t : pool) t.join();
    // Saved even if some sounds failed, so the ones that succeeded need not be made again next
    // time.
    if (!todo.empty() && !WriteStamps(stampFile, stamps)) {
        std::fprintf(stderr, "nursery_synth: cannot write %s\n", stampFile.c_str());
        failed = true;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("nursery_synth: %zu of %zu sounds made in %.2f s (%zu up to date)\n", todo.size(),
                recipes.size(), secs, recipes.size() - todo.size());
    return failed ? 1 : 0;
}
