#include "runtime/render/Sprite.h"

#include <SDL_image.h>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace rt {

SpriteLibrary& SpriteLibrary::Get() {
    static SpriteLibrary s;
    return s;
}

Sheet* SpriteLibrary::LoadSheet(const std::string& id) {
    auto it = sheets_.find(id);
    if (it != sheets_.end()) return it->second.get();
    if (missing_.count(id)) return nullptr;
    auto text = Assets::ReadText("sheets/" + id + ".json");
    if (!text) {
        missing_[id] = true;
        return nullptr;
    }
    ++sheetLoads;
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("sprites") || !j.contains("pages")) {
        Log("sheets/" + id + ".json: not a sheet index (needs \"pages\" and \"sprites\")");
        missing_[id] = true;
        return nullptr;
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->id = id;
    std::string dir = id.find('/') == std::string::npos ? "" : id.substr(0, id.rfind('/') + 1);
    std::vector<std::unique_ptr<Sprite>> list;
    try {
        for (auto& p : j.at("pages")) sheet->pages.push_back({"sheets/" + dir + p.get<std::string>()});
        for (auto& s : j.at("sprites")) {
            auto sp = std::make_unique<Sprite>();
            sp->name = s.at("name").get<std::string>();
            sp->path = id + "/" + sp->name;
            sp->sheet = sheet.get();
            sp->page = s.value("page", 0);
            const json& r = s.at("rect");
            sp->rect = {r.at(0).get<int>(), r.at(1).get<int>(), r.at(2).get<int>(), r.at(3).get<int>()};
            if (s.contains("size")) sp->size = {s["size"].at(0).get<float>(), s["size"].at(1).get<float>()};
            else sp->size = {float(sp->rect.w), float(sp->rect.h)};
            if (s.contains("pivot")) sp->pivot = {s["pivot"].at(0).get<float>(), s["pivot"].at(1).get<float>()};
            if (sp->page < 0 || sp->page >= int(sheet->pages.size()))
                throw std::runtime_error("sprite \"" + sp->name + "\" is on page " + std::to_string(sp->page) +
                                         " of " + std::to_string(sheet->pages.size()));
            list.push_back(std::move(sp));
        }
    } catch (const std::exception& e) {
        Log("sheets/" + id + ".json: damaged sheet index (" + std::string(e.what()) + "); its pictures are skipped");
        missing_[id] = true;
        return nullptr;
    }
    sprites_[id] = std::move(list);
    Sheet* raw = sheet.get();
    sheets_[id] = std::move(sheet);
    return raw;
}

bool SpriteLibrary::SheetExists(const std::string& sheetId) { return LoadSheet(sheetId) != nullptr; }

SpriteRef SpriteLibrary::Find(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return nullptr;
    std::string id = path.substr(0, slash), name = path.substr(slash + 1);
    if (!LoadSheet(id)) return nullptr;
    for (auto& s : sprites_[id])
        if (s->name == name) return s.get();
    return nullptr;
}

std::vector<SpriteRef> SpriteLibrary::LoadAll(const std::string& sheetId) {
    std::vector<SpriteRef> v;
    if (!LoadSheet(sheetId)) return v;
    for (auto& s : sprites_[sheetId]) v.push_back(s.get());
    return v;
}

void SpriteLibrary::LoadPixels(Sheet& s) {
    if (s.pixelsTried) return;
    s.pixelsTried = true;
    for (auto& p : s.pages) {
        auto file = Assets::Find(p.file);
        SDL_Surface* surf = file ? IMG_Load(file->string().c_str()) : nullptr;
        if (!surf) {
            Log("picture sheet page missing or unreadable: " + p.file);
            continue;
        }
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surf);
        p.surface = conv;
        if (!conv) continue;
        p.w = conv->w;
        p.h = conv->h;
        p.alpha.resize(size_t(p.w) * p.h);
        for (int y = 0; y < p.h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(conv->pixels) + y * conv->pitch;
            for (int x = 0; x < p.w; ++x) p.alpha[size_t(y) * p.w + x] = row[x * 4 + 3];
        }
    }
}

void SpriteLibrary::ReleaseTextures() {
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages) {
            if (p.texture) SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
            p.owner = nullptr;
            if (!p.surface) s->pixelsTried = false;  // decoded again for the next renderer
        }
}

SDL_Texture* Sprite::Texture(SDL_Renderer* r) const {
    if (!sheet || page >= int(sheet->pages.size())) return nullptr;
    SheetPage& p = sheet->pages[page];
    if (p.texture && p.owner == r) return p.texture;
    SpriteLibrary::Get().LoadPixels(*sheet);
    if (!p.surface) {
        if (p.owner && p.owner != r && !p.alpha.empty()) {
            // the renderer changed after the pixels were handed over: decode them again
            sheet->pixelsTried = false;
            SpriteLibrary::Get().LoadPixels(*sheet);
        }
        if (!p.surface) return nullptr;
    }
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = SDL_CreateTextureFromSurface(r, p.surface);
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    p.owner = r;
    // the texture holds the pixels now; keep only the alpha for hit tests
    SDL_FreeSurface(p.surface);
    p.surface = nullptr;
    return p.texture;
}

float Sprite::AlphaAt(float u, float v) const {
    if (!sheet) return 1;
    SpriteLibrary::Get().LoadPixels(*sheet);
    if (page >= int(sheet->pages.size())) return 1;
    const SheetPage& pg = sheet->pages[page];
    if (pg.alpha.empty()) return 1;
    int x = rect.x + std::clamp(int(u * rect.w), 0, rect.w - 1);
    int y = rect.y + std::clamp(int((1 - v) * rect.h), 0, rect.h - 1);
    if (x < 0 || y < 0 || x >= pg.w || y >= pg.h) return 1;
    return pg.alpha[size_t(y) * pg.w + x] / 255.0f;
}

bool FieldCodec<SpriteRef>::Read(SpriteRef& v, const json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) { v = nullptr; return true; }
    if (!j.is_string()) return false;
    v = SpriteLibrary::Get().Find(j.get<std::string>());
    if (!v) ctx.Warn("missing picture \"" + j.get<std::string>() + "\"");
    return true;
}

}  // namespace rt
