#include "runtime/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>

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

TTF_Font* GameFont(int px) {
    static std::map<int, TTF_Font*> fonts;
    static bool tried = false, ok = false;
    static std::string file;
    if (!tried) {
        tried = true;
        ok = TTF_WasInit() || TTF_Init() == 0;
        for (const char* name : {"fonts/NurseryFont.otf", "fonts/NurseryFont.ttf"})
            if (file.empty() && Assets::Exists(name)) file = name;
        if (file.empty()) Log("font missing: fonts/NurseryFont.otf; texts are not drawn");
    }
    if (!ok || file.empty()) return nullptr;
    px = std::clamp(px, 4, 400);
    auto it = fonts.find(px);
    if (it != fonts.end()) return it->second;
    // every size reads the font through its own stream, which the font keeps open
    SDL_RWops* rw = Assets::Open(file);
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    fonts[px] = f;
    return f;
}

bool Renderer::InitWindow(const std::string& title, int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_GetRendererOutputSize(renderer_, &Screen::width, &Screen::height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    return true;
}

bool Renderer::InitOffscreen(int w, int h) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    Screen::width = w;
    Screen::height = h;
    return renderer_ != nullptr;
}

void Renderer::Resize(int w, int h) {
    Screen::width = w;
    Screen::height = h;
}

void Renderer::Shutdown() {
    SpriteLibrary::Get().ReleaseTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (target_) SDL_FreeSurface(target_);
    renderer_ = nullptr;
    window_ = nullptr;
    target_ = nullptr;
}

namespace {
Uint8 U8(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void DrawSprite(SDL_Renderer* r, SpriteRef s, const Affine& world, Rect local, float fill,
                const Color& c, float alpha, int& calls) {
    SDL_Texture* tex = s ? s->Texture(r) : nullptr;
    if (s && !tex) return;
    float a = c.a * alpha;
    if (a <= 0.002f) return;
    Vec2 sc = world.Scale();
    float ppu = Screen::height / 10.0f;
    if (Camera* cam = Camera::Main()) ppu = cam->PixelsPerUnit();
    SDL_Rect src = s ? s->rect : SDL_Rect{0, 0, 1, 1};
    if (fill < 1) {
        fill = std::max(0.0f, fill);
        local.w *= fill;
        src.w = std::max(0, int(std::lround(src.w * fill)));
        if (src.w == 0 || local.w <= 0) return;
    }
    Vec2 centre = world.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
    Vec2 cs = WorldToScreenPx(centre);
    float w = local.w * std::fabs(sc.x) * ppu, h = local.h * std::fabs(sc.y) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    SDL_FRect dst{cs.x - w * 0.5f, cs.y - h * 0.5f, w, h};
    int flip = SDL_FLIP_NONE;
    if (sc.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (sc.y < 0) flip |= SDL_FLIP_VERTICAL;
    double angle = -world.RotationDeg();
    if (sc.x < 0) angle = -std::atan2(-world.b, -world.a) * 180.0 / 3.14159265358979;
    if (!tex) {
        SDL_SetRenderDrawColor(r, U8(c.r), U8(c.g), U8(c.b), U8(a));
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(r, &dst);
        ++calls;
        return;
    }
    SDL_SetTextureColorMod(tex, U8(c.r), U8(c.g), U8(c.b));
    SDL_SetTextureAlphaMod(tex, U8(a));
    if (std::fabs(angle) < 0.01 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r, tex, &src, &dst);
    else
        SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    ++calls;
}

void DrawText(SDL_Renderer* r, Text* t, const Affine& world, float alpha, int& calls) {
    if (t->text.empty()) return;
    float a = t->color.a * alpha;
    if (a <= 0.002f) return;
    Vec2 sc = world.Scale();
    float ppu = Screen::height / 10.0f;
    if (Camera* cam = Camera::Main()) ppu = cam->PixelsPerUnit();
    float pxPerUnit = std::fabs(sc.y) * ppu;
    int px = int(std::lround(t->fontSize * pxPerUnit));
    Rect lr = t->gameObject()->LocalRect();
    int wrap = std::max(1, int(lr.w * std::fabs(sc.x) * ppu));
    int outline = int(std::lround(t->outlineWidth * pxPerUnit));
    std::string key = t->text + "|" + std::to_string(px) + "|" + std::to_string(wrap) + "|" +
                      std::to_string(outline) + "|" + std::to_string(int(t->alignment)) + "|" +
                      std::to_string(U8(t->outlineColor.r)) +
                      std::to_string(U8(t->outlineColor.g)) +
                      std::to_string(U8(t->outlineColor.b)) + std::to_string(U8(t->outlineColor.a));
    if (!t->cache || t->cacheOwner != r || t->cacheKey != key) {
        if (t->cache) SDL_DestroyTexture(t->cache);
        t->cache = nullptr;
        TTF_Font* f = GameFont(px);
        if (!f) return;
        TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
        int align = int(t->alignment) % 3;
        TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(f, t->text.c_str(), white, wrap);
        if (!body) return;
        SDL_Surface* out = body;
        if (outline > 0 && t->outlineColor.a > 0) {
            // outline drawn behind, in its own colour; the body is tinted by the label colour,
            // so it is kept white here and the composite is colour-modded per part below
            TTF_SetFontOutline(f, outline);
            SDL_Color oc{U8(t->outlineColor.r), U8(t->outlineColor.g), U8(t->outlineColor.b), 255};
            SDL_Surface* ol =
                TTF_RenderUTF8_Blended_Wrapped(f, t->text.c_str(), oc, wrap + 2 * outline);
            TTF_SetFontOutline(f, 0);
            if (ol) {
                SDL_Surface* comp =
                    SDL_CreateRGBSurfaceWithFormat(0, ol->w, ol->h, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_SetSurfaceBlendMode(ol, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(ol, nullptr, comp, nullptr);
                // tint the body now, since the composite carries two colours
                SDL_Surface* tinted = TTF_RenderUTF8_Blended_Wrapped(
                    f, t->text.c_str(),
                    SDL_Color{U8(t->color.r), U8(t->color.g), U8(t->color.b), 255}, wrap);
                SDL_Rect at{outline, outline, 0, 0};
                if (tinted) {
                    SDL_SetSurfaceBlendMode(tinted, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(tinted, nullptr, comp, &at);
                    SDL_FreeSurface(tinted);
                }
                SDL_FreeSurface(ol);
                SDL_FreeSurface(body);
                out = comp;
            }
        }
        t->cache = SDL_CreateTextureFromSurface(r, out);
        SDL_SetTextureBlendMode(t->cache, SDL_BLENDMODE_BLEND);
        t->cacheW = out->w;
        t->cacheH = out->h;
        SDL_FreeSurface(out);
        t->cacheOwner = r;
        t->cacheKey = key;
    }
    bool composite = outline > 0 && t->outlineColor.a > 0;
    if (composite)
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
    if (std::fabs(angle) < 0.01)
        SDL_RenderCopyF(r, t->cache, nullptr, &dst);
    else
        SDL_RenderCopyExF(r, t->cache, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    ++calls;
}

void DrawParticles(SDL_Renderer* r, ParticleSystem* ps, float alpha, int& calls) {
    const ParticleSim* sim = ps->Sim();
    if (!sim || sim->AliveCount() == 0) return;
    const auto& sprites = ps->Sprites();
    float ppu = Screen::height / 10.0f;
    if (Camera* cam = Camera::Main()) ppu = cam->PixelsPerUnit();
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
            SDL_RenderCopyExF(r, tex, &s->rect, &dst, -p.rot, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_SetRenderDrawColor(r, U8(rgba[0]), U8(rgba[1]), U8(rgba[2]), a);
            SDL_RenderFillRectF(r, &dst);
        }
        ++calls;
    }
}
}  // namespace

void Renderer::Draw() {
    if (!renderer_) return;
    drawCalls = 0;
    Color bg{0.96f, 0.93f, 0.88f, 1};
    if (Camera* cam = Camera::Main()) bg = cam->background;
    SDL_SetRenderDrawColor(renderer_, U8(bg.r), U8(bg.g), U8(bg.b), 255);
    SDL_RenderClear(renderer_);
    const DrawList& dl = DrawList::Build(false);
    for (auto& it : dl.items) {
        if (it.particles) {
            DrawParticles(renderer_, it.particles, it.alpha, drawCalls);
        } else if (auto* img = dynamic_cast<Image*>(it.graphic)) {
            SpriteRef s = img->ActiveSprite();
            Rect lr = img->gameObject()->LocalRect();
            if (img->preserveAspect && s && s->size.x > 0 && s->size.y > 0 && lr.w > 0 &&
                lr.h > 0) {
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
            if (!s && img->color.a <= 0) continue;
            DrawSprite(renderer_, s, it.world, lr,
                       img->type == Image::Type::Filled ? img->fillAmount : 1.0f, img->color,
                       it.alpha, drawCalls);
        } else if (auto* txt = dynamic_cast<Text*>(it.graphic)) {
            DrawText(renderer_, txt, it.world, it.alpha, drawCalls);
        }
    }
}

void Renderer::Present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

bool Renderer::SavePng(const std::string& path) {
    if (!renderer_) return false;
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
