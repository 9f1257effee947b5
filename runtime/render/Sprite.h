// Pictures of the game: sprites cut from cooked sheets ("Baby/Baby1/head" is the sprite "head"
// of the sheet "Baby/Baby1"). Sheets are indexed on first use; a page's pixels are loaded only
// when one of its sprites is drawn or hit-tested by alpha, from the cooker's packed copy of the
// page (PageCodec.h: one zstd decode into upload-ready rows) when it has a sound one, else by
// decoding the PNG. Every file is read through the asset reader (Assets.h). Sprites live for
// the whole process; page pixels and textures live while a scene asks for them (see
// SpriteLibrary).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/Assets.h"
#include "runtime/core/Math.h"
#include "runtime/core/Reflection.h"

namespace rt {

struct SheetPage {
    std::string file;                // "sheets/UI.png", the picture of record
    std::string packedFile;          // "sheets/UI.zpx", the same pixels packed, or ""
    SDL_Surface* surface = nullptr;  // decoded pixels until a texture holds them
    std::vector<uint8_t> alpha;      // for alpha hit tests, read when first asked for (a
                                     // few pictures ever are); none for an opaque page
    bool alphaRead = false;          // `alpha` holds what the page's pixels say
    int w = 0, h = 0;
    int indexW = 0, indexH = 0;      // the size the index gives ("sizes"), 0 when it gives none
    bool tried = false;              // loading was attempted (once per renderer for PNG pages)
    bool checked = false;            // checked against the index (once, not at every reload)
    bool flatChecked = false;        // its sprites looked at for one-colour pictures (once)
    bool opaque = false;             // every pixel fully opaque (found as the page is decoded)
    bool decoded = false;            // its pixels were read (kept in surface, texture, alpha)
    bool fromPacked = false;         // ... from packedFile rather than the PNG
    uint32_t wanted = 0;             // the scene (SpriteLibrary::Scene()) that last asked for it
    uint32_t shown = 0;              // the scene that showed it as it came in
    SDL_Texture* texture = nullptr;  // for the current renderer
    SDL_Renderer* owner = nullptr;
};

struct Sheet {
    std::string id;
    std::vector<SheetPage> pages;
};

struct Sprite {
    std::string name;  // name inside the sheet
    std::string path;  // sheet id + "/" + name
    Sheet* sheet = nullptr;
    int page = 0;
    SDL_Rect rect{};  // pixels in the page
    Vec2 size;        // canvas units
    Vec2 pivot{0.5f, 0.5f};
    // Its picture is one colour, every pixel alike (a shade stretched over the screen): the
    // renderer fills its rectangle instead of scaling the picture. Found when its page is first
    // decoded, for small pictures only (a flat one is cooked small).
    bool flat = false;
    SDL_Color flatColor{};
    SDL_Texture* Texture(SDL_Renderer* r) const;
    float AlphaAt(float u, float v) const;  // u,v in 0..1 of the sprite, v up; 1 if unknown
    bool OnOpaquePage() const;              // its page was decoded and has no transparent pixel
};
using SpriteRef = const Sprite*;

// A sheet index ("sheets/<id>.json", written by the cooker) parsed and checked, before any
// page is read: "pages" (page pictures), optional "packed" (their packed copies, one per page),
// optional "sizes" ([w, h] per page), and "sprites" ({"name", "page", "rect": [x, y, w, h],
// "size": [w, h], "pivot": [x, y]}). File names are relative to the index's folder.
struct SheetIndex {
    struct Entry {
        std::string name;
        int page = 0;
        SDL_Rect rect{};
        Vec2 size;
        Vec2 pivot{0.5f, 0.5f};
    };
    std::vector<std::string> pages, packed;  // packed: empty or one per page
    std::vector<std::pair<int, int>> sizes;  // empty or one per page
    std::vector<Entry> sprites;              // only the sound ones, in file order
};

// Parses an index; `file` names it in messages. nullopt and `error` ("<file>: <field>: <what>")
// when the index cannot be used at all; a sprite that is wrong on its own (a rectangle outside
// its page, a missing name) is left out with one line in `refused` and the rest are kept.
// Never throws.
std::optional<SheetIndex> ParseSheetIndex(std::string_view text, const std::string& file,
                                          std::string& error, std::vector<std::string>& refused);

// One page file decoded into p.surface (whether it is opaque noted in p.opaque), as LoadPage does: a
// packed copy (ARGB8888; "" or what is wrong with it) or a PNG (ABGR8888; false when missing or
// unreadable). p.w and p.h are set.
// `into`: memory for the pixels (rows w*4 apart) that the surface then wraps without owning.
std::string DecodePackedPixels(const AssetBytes& bytes, SheetPage& p, void* into = nullptr);
// The PNG is refused before it is decoded when its header's size is over kMaxPageSide a side
// or is not the index's (p.indexW x p.indexH, when given); `why` then says so ("missing",
// "unreadable" or what its header claims).
bool DecodePngPixels(const std::string& file, SheetPage& p, std::string* why = nullptr);
// Width and height from a PNG's signature and header chunk, nullopt when it is not a PNG.
std::optional<std::pair<int, int>> PngHeaderSize(const uint8_t* bytes, size_t size);
// A texture holding a decoded page's pixels (the surface stays the caller's).
SDL_Texture* UploadPage(SDL_Renderer* r, SDL_Surface* pixels);

// Why a sprite rectangle does not fit a page of w x h pixels, "" when it does.
std::string RectOutsidePage(const SDL_Rect& r, int w, int h);

// The checks behind `nursery --check-assets` for every sheet index below the asset roots: the
// index parses, each page file exists and is at most kMaxPageSide pixels a side, each packed
// copy decodes to the PNG's size, and every sprite rectangle lies inside its page (page sizes
// read from the files themselves). One line per problem.
std::vector<std::string> CheckSheetFiles();

// Pages by scene: finding a sprite (Find, LoadAll, a scene file's picture fields) marks its page
// as wanted by the current scene. A scene load starts a new scene (BeginScene) before the new
// scene is built; once it is in place and the pictures of every loaded scene are marked (a
// persistent curtain's too), ReleaseUnwanted frees the textures and pixels of every page the
// new scene did not ask for, while the curtain hides the change. A released page loads again
// when a sprite of it is drawn or hit-tested (pictures a scene shows later: menu items, a
// popup). Preload makes the textures of the pages marked as shown (the pictures on screen when
// the curtain opens) at once, so that they do not stall the opening; pages of pictures that
// come later load at their first draw.
struct PageStats {
    int pages = 0;            // pages holding pixels or a texture
    int textures = 0;         // page textures
    size_t textureBytes = 0;  // 4 bytes a pixel of every page texture
    size_t pixelBytes = 0;    // decoded pixels and hit-test alpha
};

class SpriteLibrary {
  public:
    static SpriteLibrary& Get();
    SpriteRef Find(const std::string& path);                     // nullptr if missing
    std::vector<SpriteRef> LoadAll(const std::string& sheetId);  // loader order
    bool SheetExists(const std::string& sheetId);
    void ReleaseTextures();  // renderer going away
    // The renderer lost every texture (a phone's GL context destroyed while the app was away):
    // each page that had one is read again from its file and uploaded to r now; how many.
    int RemakeTextures(SDL_Renderer* r);
    void BeginScene() { ++scene_; }
    uint32_t Scene() const { return scene_; }
    // Its page is wanted by the current scene, and shown as the scene comes in (nullptr: none).
    void Want(SpriteRef s, bool shown = false);
    int ReleaseUnwanted();  // frees every page the current scene did not ask for; how many
    // Low memory: frees the texture, pixels and hit-test alpha of every page but those of
    // `shown` (what the next frame draws); each loads again when drawn or hit-tested. How many
    // pages, and their bytes.
    std::pair<int, size_t> ReleaseAllBut(const std::vector<const Sprite*>& shown);
    // Textures of the shown pages; how many were made. only: just the pages of these sprites
    // (what the next frame draws); limit: at most this many pages (the rest in later calls).
    int Preload(SDL_Renderer* r, const std::vector<SpriteRef>* only = nullptr,
                size_t limit = SIZE_MAX);
    PageStats Stats() const;
    std::vector<std::string> ResidentPages() const;  // files of pages holding pixels or a texture
    std::vector<std::string> ResidentFiles() const;  // ... the file each one's pixels came from
    std::string FileOfTexture(const SDL_Texture* t) const;  // its page's file; "" for no page's
    int LoadedSheetCount() const { return int(sheets_.size()); }
    void LoadPixels(Sheet& s);          // every page of the sheet
    void LoadPage(Sheet& s, int page);  // one page; a failure is logged once
    // The page's alpha for hit tests, from its pixels while they are at hand, else from its file
    // decoded once more (the texture holds the only other copy); nothing when that fails.
    void ReadAlpha(Sheet& s, int page);
    int AlphaReads() const { return alphaReads_; }  // pages decoded again for their alpha
    int sheetLoads = 0;                 // index files read (tests)

  private:
    // packedResult: the page's packed copy was decoded already, with this outcome
    void LoadPage(Sheet& s, int page, const std::string* packedResult);
    // r: the renderer they are for (a software one has them decoded into their textures, and
    // how many were is returned)
    int DecodeInParallel(const std::vector<std::pair<Sheet*, int>>& pages, SDL_Renderer* r);
    Sheet* LoadSheet(const std::string& id);
    void CheckPage(Sheet& s, int page);        // the loaded page against the index, once
    void FindFlatSprites(Sheet& s, int page);  // from its decoded surface, once
    std::unordered_map<std::string, std::unique_ptr<Sheet>> sheets_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Sprite>>> sprites_;
    std::unordered_map<std::string, bool> missing_;
    uint32_t scene_ = 1;
    int alphaReads_ = 0;
};

// A picture named in a field that holds one of several looks (the baby's four sets of parts):
// its sheet index is read when the picture is first asked for, not as the scene loads, so the
// looks not shown cost nothing. A missing one says so in its one line when first asked for.
struct SpriteByPath {
    std::string path;                           // "Baby/Baby2/head"; "" for none
    std::shared_ptr<const std::string> origin;  // "file: object" of the field, for that line
    SpriteRef Get() const;                      // nullptr when none or missing

  private:
    mutable SpriteRef ref_ = nullptr;
    mutable bool looked_ = false;
};

template <>
struct FieldCodec<SpriteByPath> {
    static bool Read(SpriteByPath& v, const json& j, LoadContext& ctx);
    static json Write(const SpriteByPath& v) {
        return v.path.empty() ? json(nullptr) : json(v.path);
    }
    static void Remap(SpriteByPath&, const RemapTable&) {}
    static const char* Name() { return "sprite"; }
};

template <>
struct FieldCodec<SpriteRef> {
    static bool Read(SpriteRef& v, const json& j, LoadContext& ctx);
    static json Write(const SpriteRef& v) { return v ? json(v->path) : json(nullptr); }
    static void Remap(SpriteRef&, const RemapTable&) {}
    static const char* Name() { return "sprite"; }
};

}  // namespace rt
