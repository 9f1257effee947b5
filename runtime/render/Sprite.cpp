// Sheet indexes, page pixels and textures. A page loads from its raw copy (mapped, uploaded as
// is) when the cooker wrote one and it is sound; otherwise the PNG is decoded.
#include "runtime/render/Sprite.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace rt {

namespace {

constexpr size_t kRawHeader = 16;  // "NPX1", width, height, row bytes (little-endian uint32)

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Maps a raw page read-only. Empty text on success, else what is wrong with the file.
std::string MapRaw(const std::filesystem::path& path, SheetPage& p) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open it";
    struct stat st {};
    if (::fstat(fd, &st) != 0 || size_t(st.st_size) < kRawHeader) {
        ::close(fd);
        return "shorter than its header";
    }
    size_t bytes = size_t(st.st_size);
    void* m = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (m == MAP_FAILED) return "cannot map it";
    const auto* b = static_cast<const uint8_t*>(m);
    uint32_t w = Le32(b + 4), h = Le32(b + 8), pitch = Le32(b + 12);
    std::string bad;
    if (std::memcmp(b, "NPX1", 4) != 0)
        bad = "not a raw page (no NPX1 header)";
    else if (w == 0 || h == 0 || w > 16384 || h > 16384 || pitch != w * 4)
        bad = "bad size " + std::to_string(w) + "x" + std::to_string(h);
    else if (bytes != kRawHeader + size_t(pitch) * h)
        bad = "holds " + std::to_string(bytes) + " bytes, a " + std::to_string(w) + "x" +
              std::to_string(h) + " page needs " + std::to_string(kRawHeader + size_t(pitch) * h);
    if (!bad.empty()) {
        ::munmap(m, bytes);
        return bad;
    }
    p.raw = b;
    p.rawBytes = bytes;
    p.w = int(w);
    p.h = int(h);
    return "";
}

// Decodes a PNG page into ABGR8888 (R,G,B,A bytes) and keeps its alpha for hit tests.
bool DecodePng(const std::filesystem::path& path, SheetPage& p) {
    SDL_Surface* surf = IMG_Load(path.string().c_str());
    if (!surf) return false;
    if (surf->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surf);
        surf = conv;
        if (!surf) return false;
    }
    p.surface = surf;
    p.w = surf->w;
    p.h = surf->h;
    p.alpha.resize(size_t(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch;
        uint8_t* out = p.alpha.data() + size_t(y) * p.w;
        for (int x = 0; x < p.w; ++x) out[x] = row[x * 4 + 3];
    }
    return true;
}

}  // namespace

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
        for (auto& p : j.at("pages"))
            sheet->pages.push_back({"sheets/" + dir + p.get<std::string>()});
        // raw copies of the pages (optional: older cooks and hand-made sheets have none)
        if (auto r = j.find("raw"); r != j.end()) {
            if (!r->is_array() || r->size() != sheet->pages.size())
                throw std::runtime_error("\"raw\" must list one file per page");
            for (size_t i = 0; i < r->size(); ++i)
                sheet->pages[i].rawFile = "sheets/" + dir + r->at(i).get<std::string>();
        }
        for (auto& s : j.at("sprites")) {
            auto sp = std::make_unique<Sprite>();
            sp->name = s.at("name").get<std::string>();
            sp->path = id + "/" + sp->name;
            sp->sheet = sheet.get();
            sp->page = s.value("page", 0);
            const json& r = s.at("rect");
            sp->rect = {r.at(0).get<int>(), r.at(1).get<int>(), r.at(2).get<int>(),
                        r.at(3).get<int>()};
            if (s.contains("size"))
                sp->size = {s["size"].at(0).get<float>(), s["size"].at(1).get<float>()};
            else
                sp->size = {float(sp->rect.w), float(sp->rect.h)};
            if (s.contains("pivot"))
                sp->pivot = {s["pivot"].at(0).get<float>(), s["pivot"].at(1).get<float>()};
            if (sp->page < 0 || sp->page >= int(sheet->pages.size()))
                throw std::runtime_error("sprite \"" + sp->name + "\" is on page " +
                                         std::to_string(sp->page) + " of " +
                                         std::to_string(sheet->pages.size()));
            list.push_back(std::move(sp));
        }
    } catch (const std::exception& e) {
        Log("sheets/" + id + ".json: damaged sheet index (" + std::string(e.what()) +
            "); its pictures are skipped");
        missing_[id] = true;
        return nullptr;
    }
    sprites_[id] = std::move(list);
    Sheet* raw = sheet.get();
    sheets_[id] = std::move(sheet);
    return raw;
}

bool SpriteLibrary::SheetExists(const std::string& sheetId) {
    return LoadSheet(sheetId) != nullptr;
}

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
    for (int i = 0; i < int(s.pages.size()); ++i) LoadPage(s, i);
}

void SpriteLibrary::LoadPage(Sheet& s, int page) {
    if (page < 0 || page >= int(s.pages.size())) return;
    SheetPage& p = s.pages[page];
    if (p.tried) return;
    p.tried = true;
    if (p.raw || p.surface) return;
    auto png = Assets::Find(p.file);
    if (!p.rawFile.empty()) {
        // the cooker writes both files from the same pixels, so the raw copy is used whenever
        // it is sound (times are no guide: copying an assets folder reorders them)
        if (auto raw = Assets::Find(p.rawFile)) {
            std::string bad = MapRaw(*raw, p);
            if (bad.empty()) return;
            Log(p.rawFile + ": " + bad + "; decoding " + p.file + " instead");
        }
    }
    if (!png || !DecodePng(*png, p)) Log("picture sheet page missing or unreadable: " + p.file);
}

void SpriteLibrary::ReleaseTextures() {
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages) {
            if (p.texture) SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
            p.owner = nullptr;
            if (!p.surface && !p.raw) p.tried = false;  // decoded again for the next renderer
        }
}

SDL_Texture* Sprite::Texture(SDL_Renderer* r) const {
    if (!sheet || page >= int(sheet->pages.size())) return nullptr;
    SheetPage& p = sheet->pages[page];
    if (p.texture && p.owner == r) return p.texture;
    SpriteLibrary::Get().LoadPage(*sheet, page);
    if (!p.surface && !p.raw && p.owner && p.owner != r && !p.alpha.empty()) {
        // the renderer changed after the PNG pixels were handed over: decode them again
        p.tried = false;
        SpriteLibrary::Get().LoadPage(*sheet, page);
    }
    if (!p.surface && !p.raw) return nullptr;
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    if (p.raw) {
        // B,G,R,A bytes are ARGB8888 words on little-endian machines: one copy, no conversion
        static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "raw pages hold little-endian ARGB8888");
        p.texture =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
        if (p.texture && SDL_UpdateTexture(p.texture, nullptr, p.raw + kRawHeader, p.w * 4) != 0) {
            SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
        }
        // the texture holds the pixels now; hit tests fault back only the rows they read
        ::madvise(const_cast<uint8_t*>(p.raw), p.rawBytes, MADV_DONTNEED);
    } else {
        p.texture = SDL_CreateTextureFromSurface(r, p.surface);
        // the texture holds the pixels now; keep only the alpha for hit tests
        SDL_FreeSurface(p.surface);
        p.surface = nullptr;
    }
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    p.owner = r;
    return p.texture;
}

float Sprite::AlphaAt(float u, float v) const {
    if (!sheet || page < 0 || page >= int(sheet->pages.size())) return 1;
    SpriteLibrary::Get().LoadPage(*sheet, page);
    const SheetPage& pg = sheet->pages[page];
    if (pg.alpha.empty() && !pg.raw) return 1;
    int x = rect.x + std::clamp(int(u * rect.w), 0, rect.w - 1);
    int y = rect.y + std::clamp(int((1 - v) * rect.h), 0, rect.h - 1);
    if (x < 0 || y < 0 || x >= pg.w || y >= pg.h) return 1;
    size_t i = size_t(y) * pg.w + x;
    return (pg.raw ? pg.raw[kRawHeader + i * 4 + 3] : pg.alpha[i]) / 255.0f;
}

bool FieldCodec<SpriteRef>::Read(SpriteRef& v, const json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    v = SpriteLibrary::Get().Find(j.get<std::string>());
    if (!v) ctx.Warn("missing picture \"" + j.get<std::string>() + "\"");
    return true;
}

}  // namespace rt
