// Pictures of the game: sprites cut from cooked sheets ("Baby/Baby1/head" is the sprite "head"
// of the sheet "Baby/Baby1"). Sheets are indexed on first use; a page's pixels are loaded only
// when one of its sprites is drawn or hit-tested by alpha, from the cooker's raw copy of the page
// (mapped, no decode) when it has one, else by decoding the PNG. Sprites live for the whole
// process.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Reflection.h"

namespace rt {

struct SheetPage {
    std::string file;                // "sheets/UI.png", the picture of record
    std::string rawFile;             // "sheets/UI.npx", the same pixels as B,G,R,A rows, or ""
    SDL_Surface* surface = nullptr;  // decoded PNG pixels until a texture holds them
    std::vector<uint8_t> alpha;    // PNG pages: kept for alpha hit tests once the surface is freed
    const uint8_t* raw = nullptr;  // raw pages: the mapped file, header included; kept for the
    size_t rawBytes = 0;           // process (hit tests read alpha from it, textures are remade)
    int w = 0, h = 0;
    bool tried = false;              // loading was attempted (once per renderer for PNG pages)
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
    SDL_Texture* Texture(SDL_Renderer* r) const;
    float AlphaAt(float u, float v) const;  // u,v in 0..1 of the sprite, v up; 1 if unknown
};
using SpriteRef = const Sprite*;

class SpriteLibrary {
  public:
    static SpriteLibrary& Get();
    SpriteRef Find(const std::string& path);                     // nullptr if missing
    std::vector<SpriteRef> LoadAll(const std::string& sheetId);  // loader order
    bool SheetExists(const std::string& sheetId);
    void ReleaseTextures();  // renderer going away
    int LoadedSheetCount() const { return int(sheets_.size()); }
    void LoadPixels(Sheet& s);          // every page of the sheet
    void LoadPage(Sheet& s, int page);  // one page; a failure is logged once
    int sheetLoads = 0;                 // index files read (tests)

  private:
    Sheet* LoadSheet(const std::string& id);
    std::unordered_map<std::string, std::unique_ptr<Sheet>> sheets_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Sprite>>> sprites_;
    std::unordered_map<std::string, bool> missing_;
};

template <>
struct FieldCodec<SpriteRef> {
    static bool Read(SpriteRef& v, const json& j, LoadContext& ctx);
    static json Write(const SpriteRef& v) { return v ? json(v->path) : json(nullptr); }
    static void Remap(SpriteRef&, const RemapTable&) {}
    static const char* Name() { return "sprite"; }
};

}  // namespace rt
