// Sheet indexes, page pixels and textures. A page loads from its packed copy (PageCodec.h)
// when the cooker wrote one and it is sound; otherwise the PNG is decoded.
#include "runtime/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "runtime/core/Assets.h"
#include "runtime/core/JsonParse.h"
#include "runtime/core/Log.h"
#include "runtime/render/PageCodec.h"

namespace rt {

namespace {

// Notes whether a decoded page is opaque: every pixel's alpha 0xff (a background), found by
// looking at the rows up to the first pixel that is not (most pages with transparency show one
// in their first rows). An opaque page is drawn without blending and hits everywhere. Its alpha
// for hit tests is read only when asked for (CopyAlpha): few pictures ever are.
// Both page formats (ARGB8888, ABGR8888) hold alpha in the top byte of a little-endian pixel.
void NoteOpacity(SheetPage& p) {
    const SDL_Surface* surf = p.surface;
    // locals, not p's fields: a byte written through a pointer could be any of them, and the
    // loops would read them again at every pixel instead of being vectorised
    const int w = p.w, h = p.h, pitch = surf->pitch;
    const Uint8* pixels = static_cast<const Uint8*>(surf->pixels);
    auto opaqueRow = [=](int y) {  // every alpha of the row 0xff (rows need not be aligned)
        const Uint8* row = pixels + size_t(y) * pitch;
        Uint32 all = 0xff000000u;
        for (int x = 0; x < w; ++x) {
            Uint32 v;
            std::memcpy(&v, row + size_t(x) * 4, 4);
            all &= v;
        }
        return all == 0xff000000u;
    };
    p.decoded = true;
    int y = 0;
    while (y < h && opaqueRow(y)) ++y;
    p.opaque = y == h;
    std::vector<uint8_t>().swap(p.alpha);
    p.alphaRead = p.opaque;  // an opaque page needs none
}

// The alpha of every pixel of `surf` (the page's size), row after row.
std::vector<uint8_t> CopyAlpha(const SDL_Surface* surf) {
    const int w = surf->w, h = surf->h, pitch = surf->pitch;
    const Uint8* pixels = static_cast<const Uint8*>(surf->pixels);
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    uint8_t* out = alpha.data();
    for (int y = 0; y < h; ++y) {
        const Uint8* row = pixels + size_t(y) * pitch;
        for (int x = 0; x < w; ++x) {
            Uint32 v;
            std::memcpy(&v, row + size_t(x) * 4, 4);
            out[x] = uint8_t(v >> 24);
        }
        out += w;
    }
    return alpha;
}

constexpr int kMaxIndexSide = 16384;  // what an index may claim; pages themselves are smaller

bool ReadIntIn(const json& v, int lo, int hi, int& out) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t(hi)) return false;
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) return false;
    } else {
        return false;
    }
    out = v.get<int>();
    return lo <= out && out <= hi;
}

bool ReadVec2(const json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2) return false;
    float f[2];
    for (int i = 0; i < 2; ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
        f[i] = float(d);
    }
    out = {f[0], f[1]};
    return true;
}

std::string RectText(const SDL_Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + "]";
}

// An array of file names, one per page; "" when it is fine.
std::string ReadNames(const json& j, const char* key, std::vector<std::string>& out) {
    const json& v = j[key];
    if (!v.is_array()) return "must be an array of file names";
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || v[i].get_ref<const std::string&>().empty())
            return "entry " + std::to_string(i) + " is not a file name";
        out.push_back(v[i].get<std::string>());
    }
    return "";
}

// Reads one sprite entry; "" when sound, else "<field>: <what>".
std::string ReadEntry(const json& s, const SheetIndex& index, SheetIndex::Entry& e) {
    if (!s.is_object()) return ": must be an object";
    if (!s.contains("name") || !s["name"].is_string() ||
        s["name"].get_ref<const std::string&>().empty())
        return ".name: missing or not a non-empty string";
    e.name = s["name"].get<std::string>();
    const int pages = int(index.pages.size());
    if (s.contains("page") && !ReadIntIn(s["page"], 0, pages - 1, e.page))
        return ".page: must be a page number from 0 to " + std::to_string(pages - 1);
    if (!s.contains("rect")) return ".rect: missing";
    const json& r = s["rect"];
    int v[4];
    if (!r.is_array() || r.size() != 4) return ".rect: must be [x, y, width, height]";
    for (int i = 0; i < 4; ++i) {
        if (!ReadIntIn(r[i], i < 2 ? 0 : 1, kMaxIndexSide, v[i]))
            return ".rect: must be [x, y, width, height] in whole pixels, x and y from 0, width "
                   "and height from 1";
    }
    e.rect = {v[0], v[1], v[2], v[3]};
    if (!index.sizes.empty()) {
        auto [w, h] = index.sizes[size_t(e.page)];
        std::string out = RectOutsidePage(e.rect, w, h);
        if (!out.empty()) return ".rect: " + out + " of page " + std::to_string(e.page);
    }
    e.size = {float(e.rect.w), float(e.rect.h)};
    if (s.contains("size") && !ReadVec2(s["size"], e.size)) return ".size: must be [width, height]";
    if (s.contains("pivot") && !ReadVec2(s["pivot"], e.pivot)) return ".pivot: must be [x, y]";
    return "";
}

std::optional<SheetIndex> ParseIndexUnguarded(std::string_view text, const std::string& file,
                                              std::string& error,
                                              std::vector<std::string>& refused) {
    std::optional<json> doc = ParseJson(text, error);
    if (!doc) {
        error = file + ": " + error;
        return std::nullopt;
    }
    const json& j = *doc;
    auto fail = [&](const std::string& field, const std::string& what) {
        error = file + ": " + field + ": " + what;
        return std::nullopt;
    };
    if (!j.is_object() || !j.contains("pages") || !j.contains("sprites")) {
        error = file + ": not a sheet index (needs \"pages\" and \"sprites\")";
        return std::nullopt;
    }
    SheetIndex index;
    if (std::string bad = ReadNames(j, "pages", index.pages); !bad.empty())
        return fail("pages", bad);
    if (index.pages.empty()) return fail("pages", "lists no page");
    if (j.contains("packed")) {
        if (std::string bad = ReadNames(j, "packed", index.packed); !bad.empty())
            return fail("packed", bad);
        if (index.packed.size() != index.pages.size())
            return fail("packed", "must list one file per page");
    }
    if (j.contains("sizes")) {
        const json& sz = j["sizes"];
        if (!sz.is_array() || sz.size() != index.pages.size())
            return fail("sizes", "must give [width, height] for each page");
        for (size_t i = 0; i < sz.size(); ++i) {
            int w = 0, h = 0;
            if (!sz[i].is_array() || sz[i].size() != 2 ||
                !ReadIntIn(sz[i][0], 1, kMaxIndexSide, w) ||
                !ReadIntIn(sz[i][1], 1, kMaxIndexSide, h))
                return fail("sizes[" + std::to_string(i) + "]",
                            "must be [width, height] in pixels");
            index.sizes.emplace_back(w, h);
        }
    }
    const json& sprites = j["sprites"];
    if (!sprites.is_array()) return fail("sprites", "must be an array");
    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < sprites.size(); ++i) {
        SheetIndex::Entry e;
        std::string bad = ReadEntry(sprites[i], index, e);
        if (bad.empty() && seen.count(e.name))
            bad = ".name: \"" + e.name + "\" is already sprites[" + std::to_string(seen[e.name]) +
                  "]";
        if (!bad.empty()) {
            std::string who = e.name.empty() ? "" : " (\"" + e.name + "\")";
            refused.push_back(file + ": sprites[" + std::to_string(i) + "]" + bad + who +
                              "; the sprite is left out");
            continue;
        }
        seen.emplace(e.name, i);
        index.sprites.push_back(std::move(e));
    }
    return index;
}

// Writes the refused-sprite lines of one index: a few in full, then how many more.
void LogCapped(const std::vector<std::string>& lines, const std::string& file) {
    constexpr size_t kShown = 8;
    for (size_t i = 0; i < lines.size() && i < kShown; ++i) Log(lines[i]);
    if (lines.size() > kShown)
        Log(file + ": " + std::to_string(lines.size() - kShown) + " more sprites left out");
}

}  // namespace

std::optional<std::pair<int, int>> PngHeaderSize(const uint8_t* b, size_t size) {
    if (size < 24 || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(b + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
               uint32_t(b[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    // PNG sides are below 2^31; clamped so that a lying header still reads as a number
    return std::make_pair(int(std::min<uint32_t>(w, INT32_MAX)),
                          int(std::min<uint32_t>(h, INT32_MAX)));
}

namespace {

// Width and height from a PNG page's header, without decoding it.
std::optional<std::pair<int, int>> PageFileSize(const std::string& asset) {
    SDL_RWops* rw = Assets::Open(asset);
    if (!rw) return std::nullopt;
    uint8_t b[24] = {};
    const size_t got = SDL_RWread(rw, b, 1, sizeof b);
    SDL_RWclose(rw);
    auto size = PngHeaderSize(b, got);
    if (!size || size->first <= 0 || size->second <= 0 || size->first > kMaxIndexSide ||
        size->second > kMaxIndexSide)
        return std::nullopt;
    return size;
}

// What is wrong with a page's packed copy (it decodes whole, to the PNG's size when that is
// known), "" when nothing.
std::string CheckPacked(const std::string& asset, const std::optional<std::pair<int, int>>& png) {
    auto bytes = Assets::Map(asset);
    if (!bytes) return "missing packed page " + asset;
    PackedPage page;
    std::string bad = ReadPackedHeader(bytes->Data(), bytes->Size(), page);
    if (bad.empty()) {
        std::vector<uint8_t> pixels(page.PixelBytes());
        bad = DecodePackedPage(bytes->Data(), bytes->Size(), page, pixels.data());
    }
    if (!bad.empty()) return asset + ": " + bad;
    if (png && *png != std::make_pair(page.w, page.h))
        return asset + " is " + std::to_string(page.w) + "x" + std::to_string(page.h) +
               ", its PNG is " + std::to_string(png->first) + "x" + std::to_string(png->second);
    return "";
}

}  // namespace

// Decodes a packed page into an ARGB8888 surface (B,G,R,A bytes, the rows as stored). Empty
// text on success, else what is wrong with the file.
std::string DecodePackedPixels(const AssetBytes& bytes, SheetPage& p, void* into) {
    PackedPage page;
    if (std::string bad = ReadPackedHeader(bytes.Data(), bytes.Size(), page); !bad.empty())
        return bad;
    if (p.indexW && (page.w != p.indexW || page.h != p.indexH))
        return "is " + std::to_string(page.w) + "x" + std::to_string(page.h) + ", the index says " +
               std::to_string(p.indexW) + "x" + std::to_string(p.indexH);
    // not SDL_CreateRGBSurface: it zeroes the pixels, and every byte is about to be decoded
    void* pixels = into ? into : SDL_malloc(page.PixelBytes());
    SDL_Surface* surf = pixels
                            ? SDL_CreateRGBSurfaceWithFormatFrom(
                                  pixels, page.w, page.h, 32, page.w * 4, SDL_PIXELFORMAT_ARGB8888)
                            : nullptr;
    if (!surf) {
        if (!into) SDL_free(pixels);
        return "no memory for its pixels";
    }
    if (!into) surf->flags &= ~SDL_PREALLOC;  // the surface owns them: SDL_FreeSurface frees them
    std::string bad =
        DecodePackedPage(bytes.Data(), bytes.Size(), page, static_cast<uint8_t*>(surf->pixels));
    if (!bad.empty()) {
        SDL_FreeSurface(surf);
        return bad;
    }
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "packed pages hold little-endian ARGB8888");
    p.surface = surf;
    p.w = page.w;
    p.h = page.h;
    NoteOpacity(p);
    return "";
}

// Decodes a PNG page into ABGR8888 (R,G,B,A bytes) and notes whether it is opaque. The
// size in its header is checked first: a few bytes can claim a picture of gigabytes.
bool DecodePngPixels(const std::string& file, SheetPage& p, std::string* why) {
    auto fail = [&](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    SDL_RWops* rw = Assets::Open(file);
    if (!rw) return fail("missing");
    uint8_t head[24] = {};
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    const auto size = PngHeaderSize(head, got);
    std::string bad;
    if (!size)
        bad = "not a PNG picture";
    else if (size->first < 1 || size->second < 1 || size->first > kMaxPageSide ||
             size->second > kMaxPageSide)
        bad = "claims " + std::to_string(size->first) + "x" + std::to_string(size->second) +
              " pixels (pages are 1 to " + std::to_string(kMaxPageSide) + " a side)";
    else if (p.indexW && (size->first != p.indexW || size->second != p.indexH))
        bad = "is " + std::to_string(size->first) + "x" + std::to_string(size->second) +
              ", the index says " + std::to_string(p.indexW) + "x" + std::to_string(p.indexH);
    if (!bad.empty() || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(rw);
        return fail(bad.empty() ? "unreadable" : bad);
    }
    SDL_Surface* surf = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    // the decoder's size is the header's: checked once more, as the pixels are what counts
    if (surf && (surf->w != size->first || surf->h != size->second)) {
        SDL_FreeSurface(surf);
        surf = nullptr;
    }
    if (!surf) return fail("unreadable");
    if (surf->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surf);
        surf = conv;
        if (!surf) return fail("no memory for its pixels");
    }
    p.surface = surf;
    p.w = surf->w;
    p.h = surf->h;
    NoteOpacity(p);
    return true;
}

SDL_Texture* UploadPage(SDL_Renderer* r, SDL_Surface* pixels) {
    if (pixels->format->format != SDL_PIXELFORMAT_ARGB8888)
        return SDL_CreateTextureFromSurface(r, pixels);
    // packed pages: one copy into a texture of their own format (creating it from the surface
    // converts through a blit, several times slower on the same pixels)
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       pixels->w, pixels->h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

std::string RectOutsidePage(const SDL_Rect& r, int w, int h) {
    if (r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && int64_t(r.x) + r.w <= w &&
        int64_t(r.y) + r.h <= h)
        return "";
    return RectText(r) + " lies outside the " + std::to_string(w) + "x" + std::to_string(h) +
           " pixels";
}

std::optional<SheetIndex> ParseSheetIndex(std::string_view text, const std::string& file,
                                          std::string& error, std::vector<std::string>& refused) {
    try {
        return ParseIndexUnguarded(text, file, error, refused);
    } catch (const std::exception& e) {
        error = file + ": cannot be loaded: " + JsonErrorText(e);
        return std::nullopt;
    }
}

std::vector<std::string> CheckSheetFiles() {
    // every index below every root, once, in name order (a root earlier in the list wins)
    std::set<std::string> ids;
    for (const auto& root : Assets::Roots()) {
        std::error_code ec;
        const auto top = root / "sheets";
        if (!std::filesystem::is_directory(top, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto& p = it->path();
            // a cooked sheet may carry extra JSON files next to its index ("UI.layout.json")
            if (p.extension() != ".json" || p.stem().has_extension()) continue;
            ids.insert(std::filesystem::relative(p, top, ec).replace_extension().generic_string());
        }
    }
    std::vector<std::string> problems;
    for (const std::string& id : ids) {
        const std::string file = "sheets/" + id + ".json";
        auto text = Assets::ReadText(file);
        if (!text) continue;
        std::string error;
        std::vector<std::string> refused;
        std::optional<SheetIndex> index = ParseSheetIndex(*text, file, error, refused);
        problems.insert(problems.end(), refused.begin(), refused.end());
        if (!index) {
            problems.push_back(error);
            continue;
        }
        const std::string dir =
            id.find('/') == std::string::npos ? "" : id.substr(0, id.rfind('/') + 1);
        std::vector<std::optional<std::pair<int, int>>> sizes;
        for (size_t i = 0; i < index->pages.size(); ++i) {
            const std::string page = "sheets/" + dir + index->pages[i];
            const bool found = Assets::Exists(page);
            auto size = found ? PageFileSize(page) : std::nullopt;
            // the app ships a page with a packed copy without its PNG: the packed copy is checked
            const bool packedOnly = !found && !index->packed.empty();
            if (packedOnly && !index->sizes.empty()) size = index->sizes[i];
            if (!found) {
                if (!packedOnly)
                    problems.push_back(file + ": pages[" + std::to_string(i) + "]: missing page " +
                                       page);
            } else if (!size)
                problems.push_back(file + ": pages[" + std::to_string(i) + "]: " + page +
                                   " is not a readable picture");
            else if (!index->sizes.empty() && *size != index->sizes[i])
                problems.push_back(file + ": sizes[" + std::to_string(i) + "]: the index says " +
                                   std::to_string(index->sizes[i].first) + "x" +
                                   std::to_string(index->sizes[i].second) + ", " + page + " is " +
                                   std::to_string(size->first) + "x" +
                                   std::to_string(size->second));
            else if (size->first > kMaxPageSide || size->second > kMaxPageSide)
                problems.push_back(file + ": pages[" + std::to_string(i) + "]: " + page + " is " +
                                   std::to_string(size->first) + "x" +
                                   std::to_string(size->second) + ", more than the " +
                                   std::to_string(kMaxPageSide) + " pixels a side phones take");
            if (!index->packed.empty()) {
                std::string bad = CheckPacked("sheets/" + dir + index->packed[i], size);
                if (!bad.empty())
                    problems.push_back(file + ": packed[" + std::to_string(i) + "]: " + bad);
            }
            sizes.push_back(size);
        }
        for (const SheetIndex::Entry& e : index->sprites) {
            const auto& size = sizes[size_t(e.page)];
            if (!size) continue;
            std::string out = RectOutsidePage(e.rect, size->first, size->second);
            if (!out.empty())
                problems.push_back(file + ": sprite \"" + e.name + "\": rect " + out + " of page " +
                                   std::to_string(e.page) + " (" + index->pages[size_t(e.page)] +
                                   ")");
        }
    }
    return problems;
}

SpriteLibrary& SpriteLibrary::Get() {
    static SpriteLibrary s;
    return s;
}

Sheet* SpriteLibrary::LoadSheet(const std::string& id) {
    auto it = sheets_.find(id);
    if (it != sheets_.end()) return it->second.get();
    if (missing_.count(id)) return nullptr;
    const std::string file = "sheets/" + id + ".json";
    auto text = Assets::ReadText(file);
    if (!text) {
        missing_[id] = true;
        return nullptr;
    }
    ++sheetLoads;
    std::string error;
    std::vector<std::string> refused;
    std::optional<SheetIndex> index = ParseSheetIndex(*text, file, error, refused);
    LogCapped(refused, file);
    if (!index) {
        Log(error + "; its pictures are skipped");
        missing_[id] = true;
        return nullptr;
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->id = id;
    std::string dir = id.find('/') == std::string::npos ? "" : id.substr(0, id.rfind('/') + 1);
    for (size_t i = 0; i < index->pages.size(); ++i) {
        SheetPage page;
        page.file = "sheets/" + dir + index->pages[i];
        if (!index->packed.empty()) page.packedFile = "sheets/" + dir + index->packed[i];
        if (!index->sizes.empty()) {
            page.indexW = index->sizes[i].first;
            page.indexH = index->sizes[i].second;
        }
        sheet->pages.push_back(std::move(page));
    }
    std::vector<std::unique_ptr<Sprite>> list;
    for (SheetIndex::Entry& e : index->sprites) {
        auto sp = std::make_unique<Sprite>();
        sp->name = std::move(e.name);
        sp->path = id + "/" + sp->name;
        sp->sheet = sheet.get();
        sp->page = e.page;
        sp->rect = e.rect;
        sp->size = e.size;
        sp->pivot = e.pivot;
        list.push_back(std::move(sp));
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
        if (s->name == name) {
            Want(s.get());
            return s.get();
        }
    return nullptr;
}

std::vector<SpriteRef> SpriteLibrary::LoadAll(const std::string& sheetId) {
    std::vector<SpriteRef> v;
    if (!LoadSheet(sheetId)) return v;
    for (auto& s : sprites_[sheetId]) {
        Want(s.get());
        v.push_back(s.get());
    }
    return v;
}

void SpriteLibrary::LoadPixels(Sheet& s) {
    for (int i = 0; i < int(s.pages.size()); ++i) LoadPage(s, i);
}

void SpriteLibrary::LoadPage(Sheet& s, int page) { LoadPage(s, page, nullptr); }

void SpriteLibrary::LoadPage(Sheet& s, int page, const std::string* packedResult) {
    if (page < 0 || page >= int(s.pages.size())) return;
    SheetPage& p = s.pages[page];
    if (p.tried) return;
    p.tried = true;
    if (p.surface) return;
    std::string packedBad;  // what was wrong with the packed copy, for the page's one line
    if (!p.packedFile.empty()) {
        // the cooker writes both files from the same pixels, so the packed copy is used whenever
        // it is sound (times are no guide: copying an assets folder reorders them)
        std::string bad;
        if (packedResult) {
            bad = *packedResult;  // decoded already (DecodeInParallel)
        } else {
            auto packed = Assets::Map(p.packedFile);
            bad = packed ? DecodePackedPixels(*packed, p) : "missing";
        }
        if (bad.empty()) {
            p.fromPacked = true;
            FindFlatSprites(s, page);
            return CheckPage(s, page);
        }
        if (!Assets::Exists(p.file)) {  // the app ships each page once: its packed copy
            Log(p.packedFile + ": " + bad + "; its pictures are left out");
            return;
        }
        packedBad = p.packedFile + ": " + bad + "; ";
    }
    std::string why;
    if (!DecodePngPixels(p.file, p, &why)) {
        // one line for the page, naming both files when both were tried
        if (why == "missing" || why == "unreadable")
            Log(packedBad + "picture sheet page missing or unreadable: " + p.file);
        else
            Log(packedBad + p.file + ": " + why + "; the page is left out");
        return;
    }
    if (!packedBad.empty()) Log(packedBad + "decoded " + p.file + " instead");
    p.fromPacked = false;
    FindFlatSprites(s, page);
    CheckPage(s, page);
}

void SpriteLibrary::ReadAlpha(Sheet& s, int page) {
    if (page < 0 || page >= int(s.pages.size())) return;
    SheetPage& p = s.pages[size_t(page)];
    if (p.alphaRead || !p.decoded) return;
    p.alphaRead = true;  // once, whatever comes of it
    if (p.surface && p.surface->w == p.w && p.surface->h == p.h) {
        p.alpha = CopyAlpha(p.surface);
        return;
    }
    // the same file the page's pixels came from, decoded again into pixels of its own
    SheetPage again;
    again.indexW = p.w;
    again.indexH = p.h;
    bool ok = false;
    if (p.fromPacked) {
        auto packed = Assets::Map(p.packedFile);
        ok = packed && DecodePackedPixels(*packed, again).empty();
    } else {
        ok = DecodePngPixels(p.file, again, nullptr);
    }
    if (ok && again.w == p.w && again.h == p.h) {
        p.alpha = CopyAlpha(again.surface);
        ++alphaReads_;
    } else {
        Log((p.fromPacked ? p.packedFile : p.file) +
            ": could not be read again for its hit-test alpha; its pictures hit everywhere");
    }
    if (again.surface) SDL_FreeSurface(again.surface);
}

void SpriteLibrary::FindFlatSprites(Sheet& s, int page) {
    SheetPage& p = s.pages[size_t(page)];
    const SDL_Surface* surf = p.surface;
    if (p.flatChecked || !surf) return;
    p.flatChecked = true;
    // A one-colour picture needs no more pixels than its scaled edges show: the cooker's are
    // 64 x 64 at most. Bigger pictures are not looked at (a whole page's worth at start-up).
    constexpr int kMaxFlatPixels = 64 * 64;
    auto list = sprites_.find(s.id);
    if (list == sprites_.end()) return;
    for (auto& sp : list->second) {
        const SDL_Rect& r = sp->rect;
        if (sp->page != page || r.w <= 0 || r.h <= 0 || r.w * r.h > kMaxFlatPixels ||
            r.x + r.w > surf->w || r.y + r.h > surf->h)
            continue;
        auto at = [&](int x, int y) {
            Uint32 v;
            std::memcpy(
                &v,
                static_cast<const Uint8*>(surf->pixels) + size_t(y) * surf->pitch + size_t(x) * 4,
                4);
            return v;
        };
        const Uint32 first = at(r.x, r.y);
        bool same = true;
        for (int y = r.y; same && y < r.y + r.h; ++y)
            for (int x = r.x; same && x < r.x + r.w; ++x) same = at(x, y) == first;
        sp->flat = same;
        if (same)
            SDL_GetRGBA(first, surf->format, &sp->flatColor.r, &sp->flatColor.g, &sp->flatColor.b,
                        &sp->flatColor.a);
    }
}

void SpriteLibrary::CheckPage(Sheet& s, int page) {
    SheetPage& p = s.pages[size_t(page)];
    if (p.checked) return;  // loaded again after a release: told once already
    p.checked = true;
    const std::string file = "sheets/" + s.id + ".json";
    // A page of another size than the index gives was refused before its decode. An index
    // without sizes (hand-made, older cooks) is checked here, once the page is known.
    std::vector<std::string> outside;
    for (auto& sp : sprites_[s.id]) {
        if (sp->page != page) continue;
        std::string out = RectOutsidePage(sp->rect, p.w, p.h);
        if (out.empty()) continue;
        outside.push_back(file + ": sprite \"" + sp->name + "\": rect " + out + " of page " +
                          std::to_string(page) + "; it is not drawn");
        sp->rect = {0, 0, 0, 0};
    }
    LogCapped(outside, file);
}

void SpriteLibrary::ReleaseTextures() {
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages) {
            if (p.texture) SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
            p.owner = nullptr;
            if (!p.surface) p.tried = false;  // decoded again for the next renderer
        }
}

int SpriteLibrary::RemakeTextures(SDL_Renderer* r) {
    int made = 0;
    for (auto& [id, s] : sheets_)
        for (int i = 0; i < int(s->pages.size()); ++i) {
            SheetPage& p = s->pages[size_t(i)];
            if (!p.texture) continue;
            SDL_DestroyTexture(p.texture);  // what is left of it: its pixels are gone
            p.texture = nullptr;
            p.owner = nullptr;
            if (!p.surface) p.tried = false;  // the texture held the only pixels
            LoadPage(*s, i);
            if (!p.surface) continue;
            p.texture = UploadPage(r, p.surface);
            SDL_FreeSurface(p.surface);
            p.surface = nullptr;
            if (!p.texture) continue;
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            p.owner = r;
            ++made;
        }
    return made;
}

void SpriteLibrary::Want(SpriteRef s, bool shown) {
    if (!s || !s->sheet || s->page < 0 || s->page >= int(s->sheet->pages.size())) return;
    SheetPage& p = s->sheet->pages[size_t(s->page)];
    p.wanted = scene_;
    if (shown) p.shown = scene_;
}

namespace {
// Frees what a page holds (it loads again when drawn or hit-tested); its bytes, about.
size_t FreePage(SheetPage& p) {
    size_t bytes = p.alpha.size();
    if (p.texture) bytes += size_t(p.w) * size_t(p.h) * 4;
    if (p.surface) bytes += size_t(p.surface->pitch) * size_t(p.surface->h);
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.owner = nullptr;
    if (p.surface) SDL_FreeSurface(p.surface);
    p.surface = nullptr;
    std::vector<uint8_t>().swap(p.alpha);
    p.alphaRead = false;
    p.decoded = false;
    p.tried = false;
    return bytes;
}
}  // namespace

int SpriteLibrary::ReleaseUnwanted() {
    int released = 0;
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages) {
            if (p.wanted == scene_) continue;
            if (!p.texture && !p.surface && !p.decoded) {
                p.tried = false;  // a page that failed to load is tried again when wanted
                continue;
            }
            FreePage(p);
            ++released;
        }
    return released;
}

std::pair<int, size_t> SpriteLibrary::ReleaseAllBut(const std::vector<const Sprite*>& shown) {
    std::set<const SheetPage*> keep;
    for (const Sprite* sp : shown)
        if (sp && sp->sheet && sp->page >= 0 && sp->page < int(sp->sheet->pages.size()))
            keep.insert(&sp->sheet->pages[size_t(sp->page)]);
    std::pair<int, size_t> freed{0, 0};
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages)
            if (!keep.count(&p) && (p.texture || p.surface || p.decoded)) {
                freed.second += FreePage(p);
                ++freed.first;
            }
    return freed;
}

namespace {
// A streaming texture of the packed page's size whose memory the page can be decoded into
// (SDL's software renderer: locking one gives its own pixels, rows w*4 apart), locked; null
// where that is not so (a GPU renderer locks a copy it keeps beside the texture).
SDL_Texture* LockedTextureFor(SDL_Renderer* r, const AssetBytes& bytes, void** pixels) {
    SDL_RendererInfo info{};
    PackedPage page;
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        !ReadPackedHeader(bytes.Data(), bytes.Size(), page).empty())
        return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, page.w, page.h);
    int pitch = 0;
    if (t && (SDL_LockTexture(t, nullptr, pixels, &pitch) != 0 || pitch != page.w * 4)) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}
}  // namespace

int SpriteLibrary::DecodeInParallel(const std::vector<std::pair<Sheet*, int>>& pages,
                                    SDL_Renderer* r) {
    struct Job {
        Sheet* sheet;
        int page;
        std::unique_ptr<AssetBytes> bytes;
        std::string bad = "missing";
        SDL_Texture* texture = nullptr;  // locked, being decoded into
        void* pixels = nullptr;
    };
    std::vector<Job> jobs;
    for (auto [sheet, i] : pages) {
        SheetPage& p = sheet->pages[size_t(i)];
        if (p.tried || p.surface || p.packedFile.empty()) continue;
        jobs.push_back({sheet, i, Assets::Map(p.packedFile)});
    }
    // the biggest first: their decodes, the longest, start soonest
    auto pixels = [](const Job& j) {
        PackedPage page;
        return j.bytes && ReadPackedHeader(j.bytes->Data(), j.bytes->Size(), page).empty()
                   ? page.PixelBytes()
                   : 0;
    };
    std::stable_sort(jobs.begin(), jobs.end(),
                     [&](const Job& a, const Job& b) { return pixels(a) > pixels(b); });
    // Workers decode the pages this thread hands them as it makes each one's texture (SDL makes
    // textures on this thread only), so the decodes run while the next textures are made; then
    // this thread decodes too. A page's decode touches only its own SheetPage, its mapped file
    // and its texture's memory. What follows a decode (the PNG fallback, the checks, the log
    // lines) runs here after the join, in page order, exactly as a page loaded alone.
    std::mutex m;
    std::condition_variable handed;
    size_t ready = 0, next = 0;  // jobs handed to the workers; the next one to decode
    auto work = [&](bool wait) {
        for (;;) {
            std::unique_lock<std::mutex> lock(m);
            if (wait) handed.wait(lock, [&] { return next < ready || ready == jobs.size(); });
            if (next >= ready) return;
            Job& j = jobs[next++];
            lock.unlock();
            if (j.bytes)
                j.bad = DecodePackedPixels(*j.bytes, j.sheet->pages[size_t(j.page)], j.pixels);
        }
    };
    // up to four decoding at once, this thread one of them (a phone has four big cores at most)
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(cores, jobs.size()); ++t) {
        try {
            threads.emplace_back(work, true);
        } catch (const std::system_error&) {
            break;  // no thread to be had: this one does the rest
        }
    }
    for (Job& j : jobs) {
        if (j.bytes) j.texture = LockedTextureFor(r, *j.bytes, &j.pixels);
        {
            std::lock_guard<std::mutex> lock(m);
            ++ready;
        }
        handed.notify_one();
    }
    handed.notify_all();
    work(false);
    for (auto& t : threads) t.join();
    int made = 0;
    for (Job& j : jobs) {
        SheetPage& p = j.sheet->pages[size_t(j.page)];
        if (j.texture) {  // decoded into its texture: nothing to copy, the pixels were never apart
            SDL_UnlockTexture(j.texture);
            if (j.bad.empty()) {
                FindFlatSprites(*j.sheet, j.page);  // while the surface still wraps the pixels
                SDL_FreeSurface(p.surface);  // the texture's own memory: only the wrapper goes
                p.surface = nullptr;
                if (p.texture) SDL_DestroyTexture(p.texture);  // another renderer's, as Texture()
                p.texture = j.texture;
                ++made;
                p.owner = r;
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            } else {
                SDL_DestroyTexture(j.texture);
            }
        }
        LoadPage(*j.sheet, j.page, &j.bad);
    }
    return made;
}

int SpriteLibrary::Preload(SDL_Renderer* r, const std::vector<SpriteRef>* only, size_t limit) {
    if (!r) return 0;
    std::set<std::pair<const Sheet*, int>> wanted;  // the pages of `only`
    if (only)
        for (SpriteRef s : *only)
            if (s && s->sheet) wanted.insert({s->sheet, s->page});
    // the shown pages without a texture (one sprite of each), packed ones decoded side by side
    // first, then all made textures here
    std::vector<std::pair<Sheet*, int>> pages;
    std::vector<const Sprite*> first;
    for (auto& [id, list] : sprites_)
        for (auto& sp : list) {
            const SheetPage& p = sp->sheet->pages[size_t(sp->page)];
            const bool failed = p.tried && !p.surface && !p.decoded;
            if (p.shown != scene_ || (p.texture && p.owner == r) || failed) continue;
            const std::pair<Sheet*, int> key{sp->sheet, sp->page};
            if (only && !wanted.count(key)) continue;
            if (std::find(pages.begin(), pages.end(), key) != pages.end()) continue;
            if (pages.size() >= limit) break;
            pages.push_back(key);
            first.push_back(sp.get());
        }
    int made = pages.empty() ? 0 : DecodeInParallel(pages, r);
    for (const Sprite* sp : first) {
        const SheetPage& p = sp->sheet->pages[size_t(sp->page)];
        if (!(p.texture && p.owner == r) && sp->Texture(r)) ++made;
    }
    return made;
}

PageStats SpriteLibrary::Stats() const {
    PageStats st;
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages) {
            if (p.texture) {
                ++st.textures;
                st.textureBytes += size_t(p.w) * p.h * 4;
            }
            if (p.surface) st.pixelBytes += size_t(p.surface->pitch) * p.surface->h;
            st.pixelBytes += p.alpha.size();
            if (p.texture || p.surface || p.decoded) ++st.pages;
        }
    return st;
}

std::vector<std::string> SpriteLibrary::ResidentPages() const {
    std::vector<std::string> files;
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages)
            if (p.texture || p.surface || p.decoded) files.push_back(p.file);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> SpriteLibrary::ResidentFiles() const {
    std::vector<std::string> files;
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages)
            if (p.texture || p.surface || p.decoded)
                files.push_back(p.fromPacked ? p.packedFile : p.file);
    std::sort(files.begin(), files.end());
    return files;
}

std::string SpriteLibrary::FileOfTexture(const SDL_Texture* t) const {
    for (auto& [id, s] : sheets_)
        for (auto& p : s->pages)
            if (t && p.texture == t) return p.fromPacked ? p.packedFile : p.file;
    return "";
}

SDL_Texture* Sprite::Texture(SDL_Renderer* r) const {
    if (!sheet || page >= int(sheet->pages.size())) return nullptr;
    SheetPage& p = sheet->pages[page];
    if (p.texture && p.owner == r) return p.texture;
    SpriteLibrary::Get().LoadPage(*sheet, page);
    if (!p.surface && p.owner && p.owner != r && p.decoded) {
        // the renderer changed after the pixels were handed over: decode them again
        p.tried = false;
        SpriteLibrary::Get().LoadPage(*sheet, page);
    }
    if (!p.surface) return nullptr;
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.texture = UploadPage(r, p.surface);
    // the texture holds the pixels now (a hit test's alpha is read again from the file)
    SDL_FreeSurface(p.surface);
    p.surface = nullptr;
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    p.owner = r;
    return p.texture;
}

bool Sprite::OnOpaquePage() const {
    return sheet && page >= 0 && page < int(sheet->pages.size()) && sheet->pages[page].opaque;
}

float Sprite::AlphaAt(float u, float v) const {
    if (!sheet || page < 0 || page >= int(sheet->pages.size())) return 1;
    SpriteLibrary::Get().LoadPage(*sheet, page);
    const SheetPage& pg = sheet->pages[page];
    if (!pg.decoded) return 1;                 // not to be had
    if (rect.w <= 0 || rect.h <= 0) return 0;  // refused: outside its page, not drawn
    if (pg.opaque) return 1;                   // every pixel hits
    if (!pg.alphaRead) SpriteLibrary::Get().ReadAlpha(*sheet, page);
    if (pg.alpha.empty()) return 1;            // not to be had
    int x = rect.x + std::clamp(int(u * rect.w), 0, rect.w - 1);
    int y = rect.y + std::clamp(int((1 - v) * rect.h), 0, rect.h - 1);
    if (x < 0 || y < 0 || x >= pg.w || y >= pg.h) return 1;
    size_t i = size_t(y) * pg.w + x;
    return pg.alpha[i] / 255.0f;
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

SpriteRef SpriteByPath::Get() const {
    if (looked_) return ref_;
    looked_ = true;
    if (path.empty()) return nullptr;
    ref_ = SpriteLibrary::Get().Find(path);
    if (!ref_) Log((origin ? *origin + ": " : std::string()) + "missing picture \"" + path + "\"");
    return ref_;
}

bool FieldCodec<SpriteByPath>::Read(SpriteByPath& v, const json& j, LoadContext& ctx) {
    v = SpriteByPath{};
    if (j.is_null()) return true;
    if (!j.is_string()) return false;
    v.path = j.get<std::string>();
    if (!v.path.empty())
        v.origin = std::make_shared<const std::string>(ctx.file +
                                                       (ctx.where.empty() ? "" : ": " + ctx.where));
    return true;
}

}  // namespace rt
