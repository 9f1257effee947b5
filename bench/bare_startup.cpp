// The bare SDL program the game's start-up is measured against (bench/startup_bench.cpp): it
// starts SDL, the offscreen software renderer and the loopback sound device the way the game
// does headless, decodes one picture, makes a texture of it, draws it, renders one frame of
// sound and quits. Nothing else: no scene, no scripts, no fonts opened, no sounds. With a
// picture size, PICTURE holds raw RGBA rows of that size and is read, not decoded: the floor for
// any picture format.
//
//   nursery_bare_startup PICTURE WxH [PICTURE_WxPICTURE_H]
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    int w = 0, h = 0, pw = 0, ph = 0;
    if ((argc != 3 && argc != 4) || std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 ||
        h <= 0 ||
        (argc == 4 && (std::sscanf(argv[3], "%dx%d", &pw, &ph) != 2 || pw <= 0 || ph <= 0))) {
        std::fprintf(stderr, "usage: nursery_bare_startup PICTURE WxH [PICTURE_WxPICTURE_H]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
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

    std::vector<uint8_t> raw;
    SDL_Surface* picture = nullptr;
    if (argc == 4) {
        raw.resize(size_t(pw) * size_t(ph) * 4);
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        if (!rw || SDL_RWread(rw, raw.data(), 1, raw.size()) != raw.size()) return 1;
        SDL_RWclose(rw);
        picture = SDL_CreateRGBSurfaceWithFormatFrom(raw.data(), pw, ph, 32, pw * 4,
                                                     SDL_PIXELFORMAT_RGBA32);
    } else {
        picture = IMG_Load(argv[1]);
    }
    if (!picture) {
        std::fprintf(stderr, "nursery_bare_startup: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    if (!texture) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::vector<float> frame(735 * 2);  // one frame of sound at 60 frames a second
    render(device, frame.data(), 735);

    SDL_DestroyTexture(texture);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
