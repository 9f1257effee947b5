// Picture pages of a scene's first frame: every page the first frame of a shipped scene draws,
// read, decoded and uploaded as a texture the way the game does it, in three formats on the
// same pixels, paired in each iteration: the packed copy the game ships (.zpx, zstd), the raw
// rows that earlier cooks shipped (mapped and uploaded as they are, written here from the same
// pixels) and the PNG fallback. The time of a run is the packed one; the counters give all
// three, the ratios against raw, the pages and megapixels uploaded and the bytes each format
// takes in the package. "warm": the files are in the page cache, the case most favourable to
// raw; "cold": each file is dropped from the cache before it is read, as after the system
// reclaimed it (a phone short of memory) or on the first run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Page {
    std::string png, packed;  // asset paths
    fs::path raw;             // scratch file: "NPX1", width, height, row bytes, B,G,R,A rows
    int w = 0, h = 0;
};

// The pages the first frame of `scene` draws, each with a raw copy written under `scratch`.
bool ScenePages(const std::string& scene, const fs::path& scratch, std::vector<Page>& pages,
                std::string& why) {
    rt::Assets::SetRoots(rt::Assets::FindRoots());
    rt::E().Reset();
    rt::AudioEngine::Get().Init(rt::AudioMode::Loopback);
    rt::E().sceneFactory = [](const std::string& name) {
        rt::LoadReport report;
        return rt::LoadSceneFile(name, report);
    };
    if (!rt::E().LoadSceneNow(scene)) {
        why = "the scene \"" + scene + "\" did not load";
        return false;
    }
    rt::E().Frame(1.0 / 60);
    std::set<std::pair<const rt::Sheet*, int>> seen;
    for (const rt::DrawItem& it : rt::DrawList::Build(false).items) {
        auto* img = dynamic_cast<rt::Image*>(it.graphic);
        rt::SpriteRef s = img ? img->ActiveSprite() : nullptr;
        if (!s || !s->sheet || !seen.insert({s->sheet, s->page}).second) continue;
        const rt::SheetPage& sp = s->sheet->pages[size_t(s->page)];
        Page p;
        p.png = sp.file;
        p.packed = sp.packedFile;
        rt::SheetPage decoded;
        if (p.packed.empty() || !rt::DecodePngPixels(p.png, decoded)) {
            why = "page " + p.png + " has no packed copy or no PNG";
            return false;
        }
        // raw rows from the PNG's pixels (ABGR8888 surface: R,G,B,A bytes) as B,G,R,A
        p.w = decoded.w;
        p.h = decoded.h;
        p.raw = scratch / (std::to_string(pages.size()) + ".npx");
        std::string bytes = "NPX1";
        for (uint32_t v : {uint32_t(p.w), uint32_t(p.h), uint32_t(p.w * 4)})
            for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i)));
        for (int y = 0; y < p.h; ++y) {
            const auto* row = static_cast<const uint8_t*>(decoded.surface->pixels) +
                              size_t(y) * decoded.surface->pitch;
            for (int x = 0; x < p.w; ++x) {
                const uint8_t* px = row + x * 4;
                bytes.append({char(px[2]), char(px[1]), char(px[0]), char(px[3])});
            }
        }
        SDL_FreeSurface(decoded.surface);
        { std::ofstream(p.raw, std::ios::binary) << bytes; }
        int fd = ::open(p.raw.c_str(), O_RDONLY);  // written out, so the cache can drop it
        if (fd >= 0) ::fsync(fd), ::close(fd);
        pages.push_back(std::move(p));
    }
    return true;
}

// The texture the game makes from a decoded page (Sprite::Texture), then dropped.
bool Upload(SDL_Renderer* r, rt::SheetPage& p) {
    SDL_Texture* t = rt::UploadPage(r, p.surface);
    SDL_FreeSurface(p.surface);
    p.surface = nullptr;
    if (!t) return false;
    SDL_DestroyTexture(t);
    return true;
}

bool LoadPacked(SDL_Renderer* r, const Page& page) {
    rt::SheetPage p;
    auto bytes = rt::Assets::Map(page.packed);
    return bytes && rt::DecodePackedPixels(*bytes, p).empty() && Upload(r, p);
}

bool LoadPng(SDL_Renderer* r, const Page& page) {
    rt::SheetPage p;
    return rt::DecodePngPixels(page.png, p) && Upload(r, p);
}

// What earlier cooks did: map the raw file, upload its rows as they are, keep no alpha copy
// (hit tests read the mapping).
bool LoadRaw(SDL_Renderer* r, const Page& page) {
    int fd = ::open(page.raw.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return false;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, page.w, page.h);
    bool ok =
        t && SDL_UpdateTexture(t, nullptr, static_cast<const uint8_t*>(map) + 16, page.w * 4) == 0;
    if (t) SDL_DestroyTexture(t);
    ::munmap(map, size_t(st.st_size));
    return ok;
}

// Drops a file from the page cache, so its next read comes from the disk.
void Evict(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void EvictAll(const std::vector<Page>& pages) {
    for (const Page& p : pages) {
        Evict(p.raw);
        for (const std::string& a : {p.packed, p.png})
            if (auto f = rt::Assets::Find(a)) Evict(*f);
    }
}

size_t FileBytes(const std::string& asset) {
    auto path = rt::Assets::Find(asset);
    std::error_code ec;
    return path ? size_t(fs::file_size(*path, ec)) : 0;
}

void BM_ScenePages(benchmark::State& st, const std::string& scene, bool cold) {
    if (!rt::Renderer::Get().InitOffscreen(1920, 1080)) {
        st.SkipWithError("no offscreen renderer");
        return;
    }
    const fs::path scratch =
        fs::temp_directory_path() / ("nursery_pages_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::vector<Page> pages;
    std::string why;
    if (!ScenePages(scene, scratch, pages, why)) {
        st.SkipWithError(why.c_str());
        fs::remove_all(scratch);
        return;
    }
    SDL_Renderer* r = rt::Renderer::Get().Sdl();
    double packedMs = 0, rawMs = 0, pngMs = 0;
    bool ok = true;
    for (auto _ : st) {
        if (cold) EvictAll(pages);
        auto t0 = Clock::now();
        for (const Page& p : pages) ok &= LoadRaw(r, p);
        rawMs += MsSince(t0);
        if (cold) EvictAll(pages);
        t0 = Clock::now();
        for (const Page& p : pages) ok &= LoadPacked(r, p);
        const double packed = MsSince(t0);
        packedMs += packed;
        if (cold) EvictAll(pages);
        t0 = Clock::now();
        for (const Page& p : pages) ok &= LoadPng(r, p);
        pngMs += MsSince(t0);
        st.SetIterationTime(packed / 1000);
    }
    if (!ok) st.SkipWithError("a page did not load");
    const double n = double(st.iterations());
    double pixels = 0, packedBytes = 0, pngBytes = 0, rawBytes = 0;
    for (const Page& p : pages) {
        pixels += double(p.w) * p.h;
        packedBytes += double(FileBytes(p.packed));
        pngBytes += double(FileBytes(p.png));
        rawBytes += 16 + double(p.w) * p.h * 4;
    }
    st.counters["pages"] = double(pages.size());
    st.counters["Mpixels"] = pixels / 1e6;
    st.counters["raw_ms"] = rawMs / n;
    st.counters["packed_ms"] = packedMs / n;
    st.counters["png_ms"] = pngMs / n;
    st.counters["packed/raw"] = packedMs / rawMs;
    st.counters["png/raw"] = pngMs / rawMs;
    st.counters["raw_MB"] = rawBytes / 1e6;
    st.counters["packed_MB"] = packedBytes / 1e6;
    st.counters["png_MB"] = pngBytes / 1e6;
    fs::remove_all(scratch);
}

const bool kRegistered = [] {
    for (const char* scene : {"Splash", "HomeScene", "SelectMinigame", "Minigame 1", "Minigame 2",
                              "Minigame 3", "Minigame 4", "Minigame 5A", "Minigame 5B",
                              "Minigame 6", "Minigame 7", "Minigame 8", "TransitionScene"})
        for (bool cold : {false, true})
            benchmark::RegisterBenchmark(
                ("BM_ScenePages/" + std::string(cold ? "cold/" : "warm/") + scene).c_str(),
                [scene, cold](benchmark::State& st) { BM_ScenePages(st, scene, cold); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->MinTime(0.3);
    return true;
}();

}  // namespace
