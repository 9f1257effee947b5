#include "runtime/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>
#include <unordered_map>

#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Text.h"

namespace rt {

Renderer& Renderer::Get() {
    static Renderer r;
    return r;
}

namespace {
bool gClipCopies = false;  // the renderer is SDL's software one: ClipToScreen

// Notes whether the renderer draws in software (offscreen, or a window with no GL).
void NoteSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    gClipCopies = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The game's font, opened once for each outline width (SDL_ttf empties a font's glyph cache
// whenever its outline changes) and set to the size each label asks for: opening the font
// again for every size cost more than all the glyphs a scene's labels render. Open until the
// renderer shuts down or memory runs low.
struct OpenFont {
    TTF_Font* font = nullptr;
    int px = 0;  // the size it is set to
};
std::map<int, OpenFont>& Fonts() {  // by outline width
    static std::map<int, OpenFont> fonts;
    return fonts;
}
}  // namespace

namespace {
// the font file, looked for once per renderer (the asset folders may differ from one to the next)
bool gFontTried = false, gFontOk = false;
std::string gFontFile;
// The font file's bytes, mapped once and read by every open font: opened from the file, each
// font read its tables through a stream of its own, a seek and a read at a time (over two
// thousand system calls before the first label). Kept while any font is open.
std::unique_ptr<AssetBytes> gFontBytes;

void CloseFonts() {
    for (auto& [outline, f] : Fonts())
        if (f.font) TTF_CloseFont(f.font);
    Fonts().clear();
    gFontBytes.reset();
}
}  // namespace

const std::string& GameFontFile() { return gFontFile; }

TTF_Font* GameFont(int px, int outline) {
    auto& fonts = Fonts();
    if (!gFontTried) {
        gFontTried = true;
        gFontOk = TTF_WasInit() || TTF_Init() == 0;
        for (const char* name : {"fonts/NurseryFont.otf", "fonts/NurseryFont.ttf"})
            if (gFontFile.empty() && Assets::Exists(name)) gFontFile = name;
        if (gFontFile.empty()) Log("font missing: fonts/NurseryFont.otf; texts are not drawn");
    }
    if (!gFontOk || gFontFile.empty()) return nullptr;
    px = std::clamp(px, 4, 400);
    outline = std::max(0, outline);
    auto [it, fresh] = fonts.try_emplace(outline);
    OpenFont& of = it->second;
    if (fresh) {
        if (!gFontBytes) gFontBytes = Assets::Map(gFontFile);
        SDL_RWops* rw = gFontBytes && gFontBytes->Size() > 0
                            ? SDL_RWFromConstMem(gFontBytes->Data(), int(gFontBytes->Size()))
                            : nullptr;
        of.font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        of.px = px;
        if (of.font && outline > 0) TTF_SetFontOutline(of.font, outline);
    } else if (of.font && of.px != px && TTF_SetFontSize(of.font, px) == 0) {
        of.px = px;
    }
    return of.font && of.px == px ? of.font : nullptr;
}

namespace {
// The window shown again, uncovered or resized: its contents must be drawn anew.
int WatchWindow(void* self, SDL_Event* ev) {
    if (ev->type == SDL_WINDOWEVENT && ev->window.event != SDL_WINDOWEVENT_MOVED)
        static_cast<Renderer*>(self)->Invalidate();
    else if (ev->type == SDL_RENDER_TARGETS_RESET || ev->type == SDL_RENDER_DEVICE_RESET ||
             ev->type == SDL_APP_DIDENTERFOREGROUND)
        static_cast<Renderer*>(self)->Invalidate();
    return 1;
}
}  // namespace

bool Renderer::InitWindow(const std::string& title, int w, int h) {
    dirty_ = true;
    SDL_AddEventWatch(WatchWindow, this);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Hidden until its renderer is made: an OpenGL renderer makes SDL destroy the window and
    // create another (one that OpenGL can draw into). Shown at once, the first window would be
    // on the screen for a moment (longer the busier the machine): the desktop would see a
    // window come and go, and whatever acted on it (a close, a kill of its client) would reach
    // a window that is no more, never the game's.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_ShowWindow(window_);
    NoteSoftware(renderer_);
    SDL_GetRendererOutputSize(renderer_, &Screen::width, &Screen::height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    return true;
}

bool Renderer::InitOffscreen(int w, int h) {
    dirty_ = true;
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    NoteSoftware(renderer_);
    Screen::width = w;
    Screen::height = h;
    return renderer_ != nullptr;
}

void Renderer::Resize(int w, int h) {
    dirty_ = true;
    Screen::width = w;
    Screen::height = h;
}

void Renderer::RemakeTextures() {
    if (!renderer_) return;
    if (labels_.joinable()) labels_.join();
    const int pages = SpriteLibrary::Get().RemakeTextures(renderer_);
    int labels = 0;
    for (Scene* s : Engine::Get().LoadedScenes())
        for (auto& root : s->Roots()) {
            std::vector<Text*> texts;
            root->GetComponentsInChildren(texts, true);
            for (Text* t : texts) {
                if (!t->cache) continue;
                SDL_DestroyTexture(t->cache);
                t->cache = nullptr;
                t->cacheOwner = nullptr;
                ++labels;
            }
        }
    dirty_ = true;
    Log("render: the textures were lost; " + std::to_string(pages) + " pages uploaded again, " +
        std::to_string(labels) + " labels to render again");
}

size_t Renderer::FreeWhatIsNotShown() {
    if (labels_.joinable()) labels_.join();  // it may be using the fonts
    const auto [pages, bytes] = SpriteLibrary::Get().ReleaseAllBut(SpritesDrawnNext());
    int fonts = 0;
    for (auto& [outline, f] : Fonts()) fonts += f.font != nullptr;
    CloseFonts();  // opened again by the next label drawn
    Log("low memory: " + std::to_string(pages) + " pages not shown freed (" +
        std::to_string(bytes / 1024) + " KB), " + std::to_string(fonts) + " fonts closed");
    return bytes;
}

void Renderer::Shutdown() {
    if (renderer_)
        Log("frames drawn " + std::to_string(framesDrawn) + ", unchanged " +
            std::to_string(framesSkipped) + ", shown " + std::to_string(presents) +
            "; pages read again for their hit-test alpha " +
            std::to_string(SpriteLibrary::Get().AlphaReads()));
    if (labels_.joinable()) labels_.join();
    SDL_DelEventWatch(WatchWindow, this);
    dirty_ = true;
    SpriteLibrary::Get().ReleaseTextures();
    CloseFonts();
    gFontTried = false;
    gFontFile.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (target_) SDL_FreeSurface(target_);
    renderer_ = nullptr;
    window_ = nullptr;
    target_ = nullptr;
}

namespace {
Uint8 U8(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::vector<DrawCall>* gRecord = nullptr;  // Renderer::RecordCalls
bool gRecordLabels = false;
void Note(const DrawCall& c) {
    if (gRecord) gRecord->push_back(c);
}

// Where a sprite lands on screen: the part of its page, the screen rectangle, rotation, mirror.
struct Placement {
    SDL_Rect src{0, 0, 1, 1};
    SDL_FRect dst{};
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    bool visible = false;
};

float PixelsPerUnit() {
    if (Camera* cam = Camera::Main()) return cam->PixelsPerUnit();
    return Screen::height / 10.0f;
}

Placement Place(SpriteRef s, const Affine& world, Rect local, float fill) {
    Placement p;
    Vec2 sc = world.Scale();
    float ppu = PixelsPerUnit();
    if (s) p.src = s->rect;
    if (fill < 1) {
        fill = std::max(0.0f, fill);
        local.w *= fill;
        p.src.w = std::max(0, int(std::lround(p.src.w * fill)));
        if (p.src.w == 0 || local.w <= 0) return p;
    }
    Vec2 centre = world.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
    Vec2 cs = WorldToScreenPx(centre);
    float w = local.w * std::fabs(sc.x) * ppu, h = local.h * std::fabs(sc.y) * ppu;
    if (w < 0.5f || h < 0.5f) return p;
    p.dst = {cs.x - w * 0.5f, cs.y - h * 0.5f, w, h};
    if (sc.x < 0) p.flip |= SDL_FLIP_HORIZONTAL;
    if (sc.y < 0) p.flip |= SDL_FLIP_VERTICAL;
    p.angle = -world.RotationDeg();
    if (sc.x < 0) p.angle = -std::atan2(-world.b, -world.a) * 180.0 / 3.14159265358979;
    p.visible = true;
    return p;
}

// SDL's software renderer scales a copy that reaches past the target's edge into a temporary
// surface of the whole destination first (8 MB and a millisecond per megapixel for a background
// drawn to cover a wider screen), so unblended copies (backgrounds) are cut to the screen here:
// the visible part of the destination, and the part of the source it shows, rounded to whole
// source pixels (the scale moves by under half a source pixel across the copy). Blended copies
// are left whole: a picture that moves (the curtain) would show its cut as a one-pixel shimmer.
// False when nothing shows.
bool ClipToScreen(Placement& p) {
    const float W = float(Screen::width), H = float(Screen::height);
    const SDL_FRect d = p.dst;
    if (d.x >= 0 && d.y >= 0 && d.x + d.w <= W && d.y + d.h <= H) return true;
    const float x0 = std::max(d.x, 0.0f), x1 = std::min(d.x + d.w, W);
    const float y0 = std::max(d.y, 0.0f), y1 = std::min(d.y + d.h, H);
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
    const float sx = p.src.w / d.w, sy = p.src.h / d.h;
    const int u0 = int(std::lround(p.src.x + (x0 - d.x) * sx));
    const int u1 = int(std::lround(p.src.x + (x1 - d.x) * sx));
    const int v0 = int(std::lround(p.src.y + (y0 - d.y) * sy));
    const int v1 = int(std::lround(p.src.y + (y1 - d.y) * sy));
    p.src = {u0, v0, std::max(1, u1 - u0), std::max(1, v1 - v0)};
    p.dst = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// The image's rectangle in its object's space, narrowed to the picture's aspect if it keeps it.
Rect ImageRect(const Image* img, SpriteRef s) {
    Rect lr = img->gameObject()->LocalRect();
    if (img->preserveAspect && s && s->size.x > 0 && s->size.y > 0 && lr.w > 0 && lr.h > 0) {
        float ar = s->size.x / s->size.y;
        if (lr.w / lr.h > ar) {
            float w = lr.h * ar;
            lr.x += (lr.w - w) * 0.5f;
            lr.w = w;
        } else {
            float h = lr.w / ar;
            lr.y += (lr.h - h) * 0.5f;
            lr.h = h;
        }
    }
    return lr;
}

void DrawSprite(SDL_Renderer* r, SpriteRef s, const Affine& world, Rect local, float fill,
                const Color& c, float alpha, int& calls) {
    SDL_Texture* tex = s ? s->Texture(r) : nullptr;
    if (s && !tex) return;
    float a = c.a * alpha;
    if (a <= 0.002f) return;
    Placement p = Place(s, world, local, fill);
    if (!p.visible) return;
    // No picture, or a one-colour one unrotated (a shade over the screen): its rectangle filled
    // with the picture's colour tinted, the same pixels as the scaled copy without its scaling.
    const bool flat = s && s->flat && std::fabs(p.angle) < 0.01;
    if (!tex || flat) {
        const SDL_Color k = flat ? s->flatColor : SDL_Color{255, 255, 255, 255};
        const SDL_Color fillColor = {U8(c.r * k.r / 255.0f), U8(c.g * k.g / 255.0f),
                                     U8(c.b * k.b / 255.0f), U8(a * k.a / 255.0f)};
        if (fillColor.a == 0) return;
        SDL_SetRenderDrawColor(r, fillColor.r, fillColor.g, fillColor.b, fillColor.a);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(r, &p.dst);
        Note({.kind = DrawCall::Fill, .dst = p.dst, .color = fillColor});
        ++calls;
        return;
    }
    SDL_SetTextureColorMod(tex, U8(c.r), U8(c.g), U8(c.b));
    SDL_SetTextureAlphaMod(tex, U8(a));
    // A page with no transparent pixel (a background alone on its page) is copied without
    // blending when it is not faded: the same pixels, without reading what lies under it (in
    // SDL's software renderer a plain scaled copy in place of a per-pixel blend, 6x faster).
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (s->OnOpaquePage()) {
        if (U8(a) == 255) blend = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(tex, blend);
    }
    const bool plain = std::fabs(p.angle) < 0.01 && p.flip == SDL_FLIP_NONE;
    if (plain && blend == SDL_BLENDMODE_NONE && gClipCopies && !ClipToScreen(p)) return;
    if (plain)
        SDL_RenderCopyF(r, tex, &p.src, &p.dst);
    else
        SDL_RenderCopyExF(r, tex, &p.src, &p.dst, p.angle, nullptr, SDL_RendererFlip(p.flip));
    Note({.kind = plain ? DrawCall::Copy : DrawCall::CopyEx,
          .texture = tex,
          .src = p.src,
          .dst = p.dst,
          .angle = p.angle,
          .flip = SDL_RendererFlip(p.flip),
          .color = {U8(c.r), U8(c.g), U8(c.b), U8(a)},
          .blend = blend});
    ++calls;
}

// Every pixel of the sprite fully opaque (asked once per sprite, from its page's alpha).
bool SpriteOpaque(SpriteRef s) {
    static std::unordered_map<SpriteRef, bool> known;
    auto it = known.find(s);
    if (it != known.end()) return it->second;
    bool opaque = s->rect.w > 0 && s->rect.h > 0;
    for (int y = 0; opaque && y < s->rect.h; ++y)
        for (int x = 0; opaque && x < s->rect.w; ++x)
            opaque = s->AlphaAt((x + 0.5f) / s->rect.w, 1 - (y + 0.5f) / s->rect.h) >= 1.0f;
    known[s] = opaque;
    return opaque;
}

// An image that hides the whole screen: fully opaque, unrotated, covering every pixel.
bool CoversScreen(const DrawItem& it) {
    auto* img = dynamic_cast<Image*>(it.graphic);
    if (!img || img->color.a * it.alpha < 1.0f) return false;
    SpriteRef s = img->ActiveSprite();
    float fill = img->type == Image::Type::Filled ? img->fillAmount : 1.0f;
    if (fill < 1) return false;
    Placement p = Place(s, it.world, ImageRect(img, s), fill);
    if (!p.visible || std::fabs(p.angle) >= 0.01) return false;
    if (p.dst.x > 0 || p.dst.y > 0 || p.dst.x + p.dst.w < Screen::width ||
        p.dst.y + p.dst.h < Screen::height)
        return false;
    return !s || s->OnOpaquePage() || SpriteOpaque(s);
}

// What the frame would show, as one number: equal numbers draw equal frames.
struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
    void Add(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Add(uint64_t(u));
    }
    void Add(const void* p) { Add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const Rect& r) {
        Add(r.x);
        Add(r.y);
        Add(r.w);
        Add(r.h);
    }
};

uint64_t FrameFingerprint(const DrawList& dl, const Color& bg) {
    Fingerprint f;
    f.Add(uint64_t(Screen::width) << 32 | uint32_t(Screen::height));
    f.Add(bg);
    for (Vec2 w : {Vec2{0, 0}, Vec2{1, 1}}) {  // the camera's place and zoom
        Vec2 s = WorldToScreenPx(w);
        f.Add(s.x);
        f.Add(s.y);
    }
    for (auto& it : dl.items) {
        f.Add(it.world.a);
        f.Add(it.world.b);
        f.Add(it.world.c);
        f.Add(it.world.d);
        f.Add(it.world.tx);
        f.Add(it.world.ty);
        f.Add(it.alpha);
        if (it.particles) {
            f.Add(it.particles);
            const ParticleSim* sim = it.particles->Sim();
            size_t alive = sim ? sim->AliveCount() : 0;
            f.Add(uint64_t(alive));
            // live particles move every frame
            if (alive > 0) f.Add(Engine::Get().time.frameCount);
            continue;
        }
        f.Add(it.graphic);
        f.Add(it.graphic->color);
        f.Add(it.graphic->gameObject()->LocalRect());
        if (auto* img = dynamic_cast<Image*>(it.graphic)) {
            f.Add(img->ActiveSprite());
            f.Add(img->type == Image::Type::Filled ? img->fillAmount : 1.0f);
            f.Add(uint64_t(img->preserveAspect));
        } else if (auto* t = dynamic_cast<Text*>(it.graphic)) {
            f.Add(uint64_t(std::hash<std::string>{}(t->text)));
            f.Add(t->fontSize);
            f.Add(uint64_t(t->alignment));
            f.Add(t->outlineColor);
            f.Add(t->outlineWidth);
        }
    }
    return f.h;
}

// How a label looks once rendered: everything its picture depends on, all named by its key.
struct LabelLook {
    std::string key;
    int px = 0, wrap = 1, outline = 0, align = 0;
    bool outlined = false;  // a composite of two colours; a plain label is white, colour-modded
    SDL_Color tint{}, outlineColor{};
};

LabelLook LookOf(const Text* t, const Affine& world) {
    LabelLook l;
    const Vec2 sc = world.Scale();
    const float ppu = PixelsPerUnit(), pxPerUnit = std::fabs(sc.y) * ppu;
    l.px = int(std::lround(t->fontSize * pxPerUnit));
    l.wrap = std::max(1, int(t->gameObject()->LocalRect().w * std::fabs(sc.x) * ppu));
    l.outline = int(std::lround(t->outlineWidth * pxPerUnit));
    l.align = int(t->alignment) % 3;
    l.outlined = l.outline > 0 && t->outlineColor.a > 0;
    l.tint = {U8(t->color.r), U8(t->color.g), U8(t->color.b), 255};
    l.outlineColor = {U8(t->outlineColor.r), U8(t->outlineColor.g), U8(t->outlineColor.b), 255};
    // asked for every label every frame: written at once, one allocation at most
    char tail[128];
    int n = std::snprintf(tail, sizeof tail, "|%d|%d|%d|%d|%d%d%d%d", l.px, l.wrap, l.outline,
                          int(t->alignment), U8(t->outlineColor.r), U8(t->outlineColor.g),
                          U8(t->outlineColor.b), U8(t->outlineColor.a));
    if (l.outlined && n > 0 && n < int(sizeof tail))  // the composite holds the body's colour too
        n += std::snprintf(tail + n, sizeof tail - size_t(n), "|%d,%d,%d", l.tint.r, l.tint.g,
                           l.tint.b);
    l.key.reserve(t->text.size() + size_t(std::max(n, 0)));
    l.key = t->text;
    l.key.append(tail, size_t(std::clamp(n, 0, int(sizeof tail) - 1)));
    return l;
}

// The label's picture. SDL_ttf and surfaces only: it may run on another thread while this one
// leaves SDL_ttf alone, once GameFont has opened the label's fonts here.
SDL_Surface* RenderLabel(const std::string& text, const LabelLook& look) {
    TTF_Font* f = GameFont(look.px);
    TTF_Font* of = look.outlined ? GameFont(look.px, look.outline) : nullptr;
    if (!f || (look.outlined && !of)) return nullptr;
    for (TTF_Font* font : {f, of})
        if (font)
            TTF_SetFontWrappedAlign(font, look.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : look.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
    if (!look.outlined)  // drawn white, and colour-modded as it is copied
        return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                              look.wrap);
    // two colours: the outline behind in its own, the body tinted by the label's on it
    SDL_Surface* ol = TTF_RenderUTF8_Blended_Wrapped(of, text.c_str(), look.outlineColor,
                                                     look.wrap + 2 * look.outline);
    SDL_Surface* tinted =
        ol ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), look.tint, look.wrap) : nullptr;
    SDL_Surface* out =
        ol ? SDL_CreateRGBSurfaceWithFormat(0, ol->w, ol->h, 32, SDL_PIXELFORMAT_ARGB8888)
           : nullptr;
    if (out) {
        SDL_SetSurfaceBlendMode(ol, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(ol, nullptr, out, nullptr);
        SDL_Rect at{look.outline, look.outline, 0, 0};
        if (tinted) {
            SDL_SetSurfaceBlendMode(tinted, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(tinted, nullptr, out, &at);
        }
    }
    SDL_FreeSurface(tinted);
    SDL_FreeSurface(ol);
    return out;
}

// How a label was rendered, for DrawCall::label.
std::string LabelText(const LabelLook& l, const std::string& text) {
    char head[128];
    std::snprintf(head, sizeof head, "%d %d %d %d %d %d %d %d %d %d %d | ", l.px, l.wrap, l.outline,
                  l.align, int(l.outlined), l.tint.r, l.tint.g, l.tint.b, l.outlineColor.r,
                  l.outlineColor.g, l.outlineColor.b);
    return head + text;
}

void DrawText(SDL_Renderer* r, Text* t, const Affine& world, float alpha, int& calls) {
    if (t->text.empty()) return;
    float a = t->color.a * alpha;
    if (a <= 0.002f) return;
    const Vec2 sc = world.Scale();
    const float ppu = PixelsPerUnit();
    const Rect lr = t->gameObject()->LocalRect();
    const LabelLook look = LookOf(t, world);
    if (!t->cache || t->cacheOwner != r || t->cacheKey != look.key) {
        if (t->cache) SDL_DestroyTexture(t->cache);
        t->cache = nullptr;
        SDL_Surface* out = nullptr;
        if (t->prerendered && t->prerenderedKey == look.key) std::swap(out, t->prerendered);
        SDL_FreeSurface(t->prerendered);  // rendered for a look it no longer has
        t->prerendered = nullptr;
        if (!out) out = RenderLabel(t->text, look);
        if (!out) return;
        t->cache = SDL_CreateTextureFromSurface(r, out);
        SDL_SetTextureBlendMode(t->cache, SDL_BLENDMODE_BLEND);
        t->cacheW = out->w;
        t->cacheH = out->h;
        SDL_FreeSurface(out);
        t->cacheOwner = r;
        t->cacheKey = look.key;
    }
    if (look.outlined)
        SDL_SetTextureColorMod(t->cache, 255, 255, 255);
    else
        SDL_SetTextureColorMod(t->cache, U8(t->color.r), U8(t->color.g), U8(t->color.b));
    SDL_SetTextureAlphaMod(t->cache, U8(a));
    // place inside the rectangle by alignment
    Vec2 corner0 = WorldToScreenPx(world.Apply({lr.x, lr.y + lr.h}));  // top-left
    float rw = lr.w * std::fabs(sc.x) * ppu, rh = lr.h * std::fabs(sc.y) * ppu;
    int col = int(t->alignment) % 3, row = int(t->alignment) / 3;
    float x = corner0.x + (col == 0 ? 0 : col == 1 ? (rw - t->cacheW) * 0.5f : rw - t->cacheW);
    float y = corner0.y + (row == 0 ? 0 : row == 1 ? (rh - t->cacheH) * 0.5f : rh - t->cacheH);
    SDL_FRect dst{x, y, float(t->cacheW), float(t->cacheH)};
    double angle = -world.RotationDeg();
    const bool plain = std::fabs(angle) < 0.01;
    if (plain)
        SDL_RenderCopyF(r, t->cache, nullptr, &dst);
    else
        SDL_RenderCopyExF(r, t->cache, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    if (gRecord) {
        Uint8 mod[3] = {255, 255, 255};
        SDL_GetTextureColorMod(t->cache, &mod[0], &mod[1], &mod[2]);
        Note({.kind = plain ? DrawCall::Copy : DrawCall::CopyEx,
              .texture = t->cache,
              .wholeTexture = true,
              .dst = dst,
              .angle = angle,
              .color = {mod[0], mod[1], mod[2], U8(a)},
              .label = gRecordLabels ? LabelText(look, t->text) : std::string()});
    }
    ++calls;
}

void DrawParticles(SDL_Renderer* r, ParticleSystem* ps, float alpha, int& calls) {
    const ParticleSim* sim = ps->Sim();
    if (!sim || sim->AliveCount() == 0) return;
    const auto& sprites = ps->Sprites();
    float ppu = PixelsPerUnit();
    for (auto& p : sim->Particles()) {
        float size, rgba[4];
        sim->Evaluate(p, size, rgba);
        SpriteRef s = sprites.empty() ? nullptr : sprites[size_t(p.sprite) % sprites.size()];
        Vec2 sp = WorldToScreenPx({p.x / 108.0f, p.y / 108.0f});
        float px = size / 108.0f * ppu;
        float h = px;
        if (s && s->size.x > 0) h = px * s->size.y / s->size.x;
        SDL_FRect dst{sp.x - px * 0.5f, sp.y - h * 0.5f, px, h};
        Uint8 a = U8(rgba[3] * alpha);
        if (a == 0) continue;
        if (SDL_Texture* tex = s ? s->Texture(r) : nullptr) {
            SDL_SetTextureColorMod(tex, U8(rgba[0]), U8(rgba[1]), U8(rgba[2]));
            SDL_SetTextureAlphaMod(tex, a);
            if (s->OnOpaquePage()) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyExF(r, tex, &s->rect, &dst, -p.rot, nullptr, SDL_FLIP_NONE);
            Note({.kind = DrawCall::CopyEx,
                  .texture = tex,
                  .src = s->rect,
                  .dst = dst,
                  .angle = -p.rot,
                  .color = {U8(rgba[0]), U8(rgba[1]), U8(rgba[2]), a}});
        } else {
            SDL_SetRenderDrawColor(r, U8(rgba[0]), U8(rgba[1]), U8(rgba[2]), a);
            SDL_RenderFillRectF(r, &dst);
            Note({.kind = DrawCall::Fill,
                  .dst = dst,
                  .color = {U8(rgba[0]), U8(rgba[1]), U8(rgba[2]), a}});
        }
        ++calls;
    }
}
}  // namespace

std::vector<const Sprite*> Renderer::SpritesDrawnNext() const {
    std::vector<const Sprite*> out;
    for (const DrawItem& it : DrawList::Build(false).items) {
        if (it.particles) {
            if (it.particles->ParticleCount() > 0)
                out.insert(out.end(), it.particles->Sprites().begin(),
                           it.particles->Sprites().end());
            continue;
        }
        auto* img = dynamic_cast<Image*>(it.graphic);
        SpriteRef s = img ? img->ActiveSprite() : nullptr;
        if (!s || img->color.a * it.alpha <= 0.002f) continue;
        const Placement p = Place(s, it.world, ImageRect(img, s),
                                  img->type == Image::Type::Filled ? img->fillAmount : 1.0f);
        if (!p.visible) continue;
        const bool turned = std::fabs(p.angle) >= 0.01;  // kept: its corners are not worked out
        if (!turned && (p.dst.x >= Screen::width || p.dst.y >= Screen::height ||
                        p.dst.x + p.dst.w <= 0 || p.dst.y + p.dst.h <= 0))
            continue;
        out.push_back(s);
    }
    return out;
}

void Renderer::PrerenderLabels() {
    if (!renderer_ || labels_.joinable()) return;
    std::vector<std::pair<Text*, LabelLook>> due;
    for (const DrawItem& it : DrawList::Build(false).items) {
        auto* t = dynamic_cast<Text*>(it.graphic);
        if (!t || t->text.empty() || t->color.a * it.alpha <= 0.002f) continue;
        LabelLook look = LookOf(t, it.world);
        if (t->cache && t->cacheOwner == renderer_ && t->cacheKey == look.key) continue;
        // the fonts are opened here, on the thread that owns the asset files
        if (!GameFont(look.px) || (look.outlined && !GameFont(look.px, look.outline))) continue;
        due.emplace_back(t, std::move(look));
    }
    if (due.empty()) return;
    try {
        labels_ = std::thread([due = std::move(due)] {
            for (const auto& [t, look] : due) {
                SDL_FreeSurface(t->prerendered);
                t->prerendered = RenderLabel(t->text, look);
                t->prerenderedKey = look.key;
            }
        });
    } catch (const std::system_error&) {
        // no thread to be had: each label renders as it is drawn
    }
}

void Renderer::Draw() {
    if (labels_.joinable()) labels_.join();
    if (!renderer_) return;
    Color bg{0.96f, 0.93f, 0.88f, 1};
    if (Camera* cam = Camera::Main()) bg = cam->background;
    const DrawList& dl = DrawList::Build(false);
    uint64_t print = FrameFingerprint(dl, bg);
    drewLast_ = dirty_ || print != lastPrint_;
    if (!drewLast_) {
        ++framesSkipped;
        return;
    }
    dirty_ = false;
    lastPrint_ = print;
    presented_ = false;
    ++framesDrawn;
    drawCalls = 0;
    // start at the topmost picture that hides the whole screen: nothing under it shows (the
    // bottom picture is not asked: nothing is under it to leave out)
    size_t first = dl.items.size();
    while (first > 1 && !CoversScreen(dl.items[first - 1])) --first;
    if (first > 1) {
        --first;
    } else {
        first = 0;
        SDL_SetRenderDrawColor(renderer_, U8(bg.r), U8(bg.g), U8(bg.b), 255);
        SDL_RenderClear(renderer_);
        Note({.kind = DrawCall::Clear, .color = {U8(bg.r), U8(bg.g), U8(bg.b), 255}});
    }
    for (size_t i = first; i < dl.items.size(); ++i) {
        const DrawItem& it = dl.items[i];
        if (it.particles) {
            DrawParticles(renderer_, it.particles, it.alpha, drawCalls);
        } else if (auto* img = dynamic_cast<Image*>(it.graphic)) {
            SpriteRef s = img->ActiveSprite();
            if (!s && img->color.a <= 0) continue;
            DrawSprite(renderer_, s, it.world, ImageRect(img, s),
                       img->type == Image::Type::Filled ? img->fillAmount : 1.0f, img->color,
                       it.alpha, drawCalls);
        } else if (auto* txt = dynamic_cast<Text*>(it.graphic)) {
            DrawText(renderer_, txt, it.world, it.alpha, drawCalls);
        }
    }
}

void Renderer::RecordCalls(std::vector<DrawCall>* calls, bool labels) {
    gRecord = calls;
    gRecordLabels = calls && labels;
}

void Renderer::Present() {
    if (!renderer_ || !window_ || presented_) return;
    SDL_RenderPresent(renderer_);
    presented_ = true;
    ++presents;
}

bool Renderer::SavePng(const std::string& path) {
    if (!renderer_) return false;
    if (window_ && !drewLast_) {
        // a window's back buffer holds no defined picture once shown: draw the frame again
        Invalidate();
        Draw();
    }
    int w = Screen::width, h = Screen::height;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log("screenshot failed: " + path);
    return ok;
}

}  // namespace rt
