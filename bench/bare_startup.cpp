// The bare SDL program the game's start-up is measured against (bench/startup_bench.cpp): it
// starts SDL, the offscreen software renderer and the loopback sound device the way the game
// does headless, reads and decodes the very page files the game's first frame drew (the packed
// ones side by side into their textures, as the game does), renders its labels with the same
// font, sizes, outlines and colours through SDL_ttf, makes the same draw calls the game's first
// frame made, presents once, starts the same music (the same frames decoded and queued) and
// renders one frame of sound, then quits. The benchmark takes all of it from the game's own log
// ("first frame: ..." lines), so it follows the art. Nothing else: no scene, no scripts.
//
//   nursery_bare_startup WxH CALLS [--plain]
//
// CALLS holds one line a call: "draw PAGE sx sy sw sh dx dy dw dh angle flip r g b a blend"
// (PAGE: a packed page, .zpx, or a PNG, by its path), "text w h dx dy dw dh angle r g b a px wrap
// outline align outlined r g b or og ob | TEXT", "fill dx dy dw dh r g b a", "clear r g b",
// "font FILE" and "stream FILE FRAMES" (an Ogg Vorbis file and the frames its start queues).
// --plain: the earlier, lighter twin: a label is a blank picture of its size, and no music.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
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

#include "runtime/audio/StbVorbisDecoder.h"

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
    bool plain = false, usage = argc < 3;
    const char* sameAs = nullptr;  // a screenshot of the game's first frame to compare with
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            plain = true;
        else if (std::strcmp(argv[i], "--same-as") == 0 && i + 1 < argc)
            sameAs = argv[++i];
        else
            usage = true;
    }
    if (usage || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: nursery_bare_startup WxH CALLS [--plain] [--same-as PNG]\n");
        return 2;
    }
    std::vector<std::string> lines, files;
    std::string fontFile;
    std::vector<std::pair<std::string, size_t>> streams;
    {
        std::ifstream in(argv[2]);
        for (std::string l; std::getline(in, l);) {
            std::istringstream words(l);
            std::string kind, file;
            words >> kind >> file;
            if (kind == "font") {
                fontFile = file;
                continue;
            }
            if (kind == "stream") {
                size_t frames = 0;
                if (words >> frames) streams.emplace_back(file, frames);
                continue;
            }
            lines.push_back(l);
            if (kind == "draw" && std::find(files.begin(), files.end(), file) == files.end())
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
    // the font read once, each outline width opened from memory and set to each size asked
    std::vector<uint8_t> fontBytes;
    std::map<int, TTF_Font*> fonts;  // by outline width
    if (!plain && !fontFile.empty()) {
        if (TTF_Init() != 0 || !ReadAll(fontFile.c_str(), fontBytes)) return 1;
    }
    auto font = [&](int px, int outline) -> TTF_Font* {
        TTF_Font*& f = fonts[outline];
        if (!f) {
            f = TTF_OpenFontRW(SDL_RWFromConstMem(fontBytes.data(), int(fontBytes.size())), 1, px);
            if (f && outline > 0) TTF_SetFontOutline(f, outline);
        } else {
            TTF_SetFontSize(f, px);
        }
        return f;
    };
    // a label's picture as the game renders it: white to be colour-modded, or its outline behind
    // in its own colour and the body tinted on it
    auto label = [&](std::istringstream& in) -> SDL_Surface* {
        int px = 0, wrap = 0, outline = 0, align = 0, outlined = 0, tr = 0, tg = 0, tb = 0,
            orr = 0, og = 0, ob = 0;
        std::string bar, text;
        in >> px >> wrap >> outline >> align >> outlined >> tr >> tg >> tb >> orr >> og >> ob >> bar;
        std::getline(in, text);
        if (!in.eof() && !in) return nullptr;
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at)
            text.replace(at, 2, "\n");
        TTF_Font* body = font(px, 0);
        TTF_Font* rim = outlined ? font(px, outline) : nullptr;
        if (!body || (outlined && !rim)) return nullptr;
        const int how = align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                        : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                     : TTF_WRAPPED_ALIGN_RIGHT;
        TTF_SetFontWrappedAlign(body, how);
        if (!outlined)
            return TTF_RenderUTF8_Blended_Wrapped(body, text.c_str(), {255, 255, 255, 255}, wrap);
        TTF_SetFontWrappedAlign(rim, how);
        SDL_Surface* ol = TTF_RenderUTF8_Blended_Wrapped(
            rim, text.c_str(), {Uint8(orr), Uint8(og), Uint8(ob), 255}, wrap + 2 * outline);
        SDL_Surface* in2 =
            TTF_RenderUTF8_Blended_Wrapped(body, text.c_str(), {Uint8(tr), Uint8(tg), Uint8(tb), 255}, wrap);
        SDL_Surface* out =
            ol ? SDL_CreateRGBSurfaceWithFormat(0, ol->w, ol->h, 32, SDL_PIXELFORMAT_ARGB8888)
               : nullptr;
        if (out) {
            SDL_SetSurfaceBlendMode(ol, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(ol, nullptr, out, nullptr);
            SDL_Rect at{outline, outline, 0, 0};
            if (in2) {
                SDL_SetSurfaceBlendMode(in2, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(in2, nullptr, out, &at);
            }
        }
        SDL_FreeSurface(in2);
        SDL_FreeSurface(ol);
        return out;
    };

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
                if (plain || fontBytes.empty()) {
                    t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, std::max(tw, 1),
                                          std::max(th, 1));
                } else if (SDL_Surface* pic = label(in)) {
                    t = SDL_CreateTextureFromSurface(renderer, pic);
                    SDL_FreeSurface(pic);
                }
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
    if (sameAs) {  // a check of the twin itself: its frame is the game's, pixel for pixel
        SDL_Surface* shot = IMG_Load(sameAs);
        SDL_Surface* game = shot ? SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0)
                                 : nullptr;
        SDL_FreeSurface(shot);
        if (!game || game->w != target->w || game->h != target->h) {
            std::fprintf(stderr, "nursery_bare_startup: %s is not a %dx%d picture\n", sameAs, w, h);
            return 1;
        }
        long differ = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t a = 0, b = 0;
                std::memcpy(&a, static_cast<uint8_t*>(game->pixels) + size_t(y) * game->pitch + x * 4, 4);
                std::memcpy(&b, static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch + x * 4, 4);
                if ((a & 0xffffff) == (b & 0xffffff)) continue;
                ++differ;
                for (int sh = 0; sh < 24; sh += 8)
                    worst = std::max(worst, std::abs(int(a >> sh & 255) - int(b >> sh & 255)));
            }
        SDL_FreeSurface(game);
        std::printf("%ld pixels differ from %s (by at most %d)\n", differ, sameAs, worst);
        if (differ) return 3;
    }
    // the music's start: its first frames decoded and queued, in the game's buffer size
    std::vector<ALuint> sources, buffers;
    for (const auto& [file, frames] : plain ? decltype(streams){} : streams) {
        std::vector<uint8_t> ogg;
        int error = 0;
        stb_vorbis* v = ReadAll(file.c_str(), ogg)
                            ? stb_vorbis_open_memory(ogg.data(), int(ogg.size()), &error, nullptr)
                            : nullptr;
        if (!v) return 1;
        const int channels = stb_vorbis_get_info(v).channels;
        const int rate = int(stb_vorbis_get_info(v).sample_rate);
        ALuint source = 0;
        alGenSources(1, &source);
        sources.push_back(source);
        std::vector<short> chunk(8192 * size_t(channels));
        for (size_t done = 0; done < frames;) {
            const int want = int(std::min<size_t>(8192, frames - done));
            const int got = stb_vorbis_get_samples_short_interleaved(v, channels, chunk.data(),
                                                                     want * channels);
            if (got <= 0) break;
            ALuint b = 0;
            alGenBuffers(1, &b);
            buffers.push_back(b);
            alBufferData(b, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk.data(),
                         ALsizei(size_t(got) * size_t(channels) * sizeof(short)), rate);
            alSourceQueueBuffers(source, 1, &b);
            done += size_t(got);
        }
        stb_vorbis_close(v);
        alSourcePlay(source);
    }
    std::vector<float> frame(735 * 2);  // one frame of sound at 60 frames a second
    render(device, frame.data(), 735);

    for (Page& p : pages) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : texts) SDL_DestroyTexture(t);
    for (auto& [outline, f] : fonts) TTF_CloseFont(f);
    if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
    if (!buffers.empty()) alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
