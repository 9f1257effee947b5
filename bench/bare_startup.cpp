// The bare SDL program the game's start-up is measured against (bench/startup_bench.cpp): it
// starts SDL, the offscreen software renderer and the loopback sound device the way the game
// does headless, reads and decodes the very page files the game's first frame drew (the packed
// ones side by side into their textures, as the game does), makes the same draw calls the game's
// first frame made (the benchmark takes both from the game's own log: "first frame: ..." lines,
// so they follow the art), presents once, renders one frame of sound and quits. Nothing else:
// no scene, no scripts, no fonts, no sounds. A label's picture is a blank texture of its size.
//
//   nursery_bare_startup WxH CALLS
//
// CALLS holds one line a call: "draw PAGE sx sy sw sh dx dy dw dh angle flip r g b a blend"
// (PAGE: a packed page, .zpx, or a PNG, by its path), "text w h dx dy dw dh angle r g b a",
// "fill dx dy dw dh r g b a", "clear r g b".
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <SDL_image.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

struct Page {
    std::vector<uint8_t> bytes;
    SDL_Texture* texture = nullptr;
    void* pixels = nullptr;
    size_t pixelBytes = 0;
    bool ok = false;
};

bool ReadAll(const char* file, std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_RWFromFile(file, "rb");
    if (!rw) return false;
    const Sint64 n = SDL_RWsize(rw);
    out.resize(n > 0 ? size_t(n) : 0);
    const bool ok = n > 0 && SDL_RWread(rw, out.data(), 1, out.size()) == out.size();
    SDL_RWclose(rw);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc != 3 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: nursery_bare_startup WxH CALLS\n");
        return 2;
    }
    std::vector<std::string> lines, files;
    {
        std::ifstream in(argv[2]);
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
            std::istringstream words(l);
            std::string kind, file;
            if (words >> kind >> file && kind == "draw" &&
                std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
    }
    if (lines.empty()) {
        std::fprintf(stderr, "nursery_bare_startup: no calls in %s\n", argv[2]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) return 1;

    // the loopback device and context the game renders its sound into headless, without
    // looking for output systems
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    const ALCint attrs[] = {ALC_FREQUENCY,
                            44100,
                            ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* context = device ? alcCreateContext(device, attrs) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) return 1;

    // packed pages: the 20-byte header ("ZPX1", w, h, row bytes, frame bytes), then one zstd
    // frame of ARGB8888 rows, decoded straight into a locked streaming texture
    std::vector<Page> pages(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Page& p = pages[i];
        const std::string& file = files[i];
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) {
            SDL_Surface* s = IMG_Load(file.c_str());
            p.texture = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
            SDL_FreeSurface(s);
            p.ok = p.texture != nullptr;
            continue;
        }
        if (!ReadAll(file.c_str(), p.bytes) || p.bytes.size() < 20 ||
            std::memcmp(p.bytes.data(), "ZPX1", 4) != 0)
            return 1;
        const int pw = int(Le32(&p.bytes[4])), ph = int(Le32(&p.bytes[8]));
        p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, pw, ph);
        int pitch = 0;
        if (!p.texture || SDL_LockTexture(p.texture, nullptr, &p.pixels, &pitch) != 0) return 1;
        p.pixelBytes = size_t(pitch) * size_t(ph);
    }
    auto decode = [](Page* p) {
        if (!p->pixels) return;
        const size_t got = ZSTD_decompress(p->pixels, p->pixelBytes, p->bytes.data() + 20,
                                           p->bytes.size() - 20);
        p->ok = !ZSTD_isError(got) && got == p->pixelBytes;
    };
    std::vector<std::thread> workers;  // up to four at once, this thread one of them
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    for (size_t i = 1; i < pages.size() && i < cores; ++i) workers.emplace_back(decode, &pages[i]);
    decode(&pages[0]);
    for (auto& t : workers) t.join();
    for (size_t i = cores; i < pages.size(); ++i) decode(&pages[i]);
    for (Page& p : pages) {
        if (p.pixels) SDL_UnlockTexture(p.texture);
        if (!p.ok) {
            std::fprintf(stderr, "nursery_bare_startup: a page did not decode\n");
            return 1;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        std::vector<uint8_t>().swap(p.bytes);
    }
    std::map<std::string, SDL_Texture*> byFile;
    for (size_t i = 0; i < files.size(); ++i) byFile[files[i]] = pages[i].texture;
    std::vector<SDL_Texture*> texts;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        std::string kind;
        in >> kind;
        SDL_FRect d{};
        int r = 0, g = 0, b = 0, a = 255;
        if (kind == "clear") {
            in >> r >> g >> b;
            SDL_SetRenderDrawColor(renderer, Uint8(r), Uint8(g), Uint8(b), 255);
            SDL_RenderClear(renderer);
        } else if (kind == "fill") {
            in >> d.x >> d.y >> d.w >> d.h >> r >> g >> b >> a;
            SDL_SetRenderDrawColor(renderer, Uint8(r), Uint8(g), Uint8(b), Uint8(a));
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderFillRectF(renderer, &d);
        } else if (kind == "text" || kind == "draw") {
            SDL_Texture* t = nullptr;
            SDL_Rect src{};
            double angle = 0;
            int flip = 0, blend = int(SDL_BLENDMODE_BLEND);
            if (kind == "text") {
                int tw = 0, th = 0;
                in >> tw >> th >> d.x >> d.y >> d.w >> d.h >> angle >> r >> g >> b >> a;
                t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, std::max(tw, 1), std::max(th, 1));
                texts.push_back(t);
            } else {
                std::string file;
                in >> file >> src.x >> src.y >> src.w >> src.h >> d.x >> d.y >> d.w >> d.h >>
                    angle >> flip >> r >> g >> b >> a >> blend;
                t = byFile[file];
            }
            if (!t || !in) {
                std::fprintf(stderr, "nursery_bare_startup: bad call: %s\n", l.c_str());
                return 1;
            }
            SDL_SetTextureColorMod(t, Uint8(r), Uint8(g), Uint8(b));
            SDL_SetTextureAlphaMod(t, Uint8(a));
            SDL_SetTextureBlendMode(t, SDL_BlendMode(blend));
            const SDL_Rect* from = kind == "text" ? nullptr : &src;
            if (std::fabs(angle) < 0.01 && flip == 0)
                SDL_RenderCopyF(renderer, t, from, &d);
            else
                SDL_RenderCopyExF(renderer, t, from, &d, angle, nullptr, SDL_RendererFlip(flip));
        }
    }
    SDL_RenderPresent(renderer);
    std::vector<float> frame(735 * 2);  // one frame of sound at 60 frames a second
    render(device, frame.data(), 735);

    for (Page& p : pages) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : texts) SDL_DestroyTexture(t);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
