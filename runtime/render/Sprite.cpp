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
    for (auto& p : j["pages"]) sheet->pages.push_back({"sheets/" + dir + p.get<std::string>()});
    auto& list = sprites_[id];
    for (auto& s : j["sprites"]) {
        auto sp = std::make_unique<Sprite>();
        sp->name = s.value("name", "");
        sp->path = id + "/" + sp->name;
        sp->sheet = sheet.get();
        sp->page = s.value("page", 0);
        auto r = s["rect"];
        sp->rect = {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
        if (s.contains("size")) sp->size = {s["size"][0].get<float>(), s["size"][1].get<float>()};
        else sp->size = {float(sp->rect.w), float(sp->rect.h)};
        if (s.contains("pivot")) sp->pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
        list.push_back(std::move(sp));
    }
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
    }
}

void SpriteLibrary::ReleaseTextures() {
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages) {
            if (p.texture) SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
            p.owner = nullptr;
        }
}

SDL_Texture* Sprite::Texture(SDL_Renderer* r) const {
    if (!sheet || page >= int(sheet->pages.size())) return nullptr;
    SheetPage& p = sheet->pages[page];
    if (p.texture && p.owner == r) return p.texture;
    SpriteLibrary::Get().LoadPixels(*sheet);
    if (!p.surface) return nullptr;
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = SDL_CreateTextureFromSurface(r, p.surface);
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    p.owner = r;
    return p.texture;
}

float Sprite::AlphaAt(float u, float v) const {
    if (!sheet) return 1;
    SpriteLibrary::Get().LoadPixels(*sheet);
    if (page >= int(sheet->pages.size()) || !sheet->pages[page].surface) return 1;
    SDL_Surface* s = sheet->pages[page].surface;
    int x = rect.x + std::clamp(int(u * rect.w), 0, rect.w - 1);
    int y = rect.y + std::clamp(int((1 - v) * rect.h), 0, rect.h - 1);
    const Uint8* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return px[3] / 255.0f;  // ABGR8888 in memory is R,G,B,A bytes
}

bool FieldCodec<SpriteRef>::Read(SpriteRef& v, const json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) { v = nullptr; return true; }
    if (!j.is_string()) return false;
    v = SpriteLibrary::Get().Find(j.get<std::string>());
    if (!v) ctx.Warn("missing picture \"" + j.get<std::string>() + "\"");
    return true;
}

}  // namespace rt
