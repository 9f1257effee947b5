// The bare SDL program the game's start-up is measured against (bench/startup_bench.cpp): it
// starts SDL, the offscreen software renderer and the loopback sound device the way the game
// does headless, reads and decodes the very page files the game's first frame read (the
// benchmark takes their list from the game's own log) into textures, the packed ones side by
// side as the game does, draws each page once at its own size, presents once, renders one frame
// of sound and quits. Nothing else: no scene, no scripts, no fonts, no sounds.
//
//   nursery_bare_startup WxH PAGE...    (PAGE: a packed page, .zpx, or a PNG)
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <SDL_image.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: nursery_bare_startup WxH PAGE...\n");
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
    std::vector<Page> pages(size_t(argc - 2));
    for (int i = 2; i < argc; ++i) {
        Page& p = pages[size_t(i - 2)];
        const std::string file = argv[i];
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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (Page& p : pages) {  // each page once at its own size, blended, as far as it shows
        int pw = 0, ph = 0;
        SDL_QueryTexture(p.texture, nullptr, nullptr, &pw, &ph);
        const SDL_Rect shown = {0, 0, std::min(pw, w), std::min(ph, h)};
        SDL_RenderCopy(renderer, p.texture, &shown, &shown);
    }
    SDL_RenderPresent(renderer);
    std::vector<float> frame(735 * 2);  // one frame of sound at 60 frames a second
    render(device, frame.data(), 735);

    for (Page& p : pages) SDL_DestroyTexture(p.texture);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
