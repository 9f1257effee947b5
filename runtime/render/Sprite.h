// Pictures of the game: sprites cut from cooked sheets ("Baby/Baby1/head" is the sprite "head"
// of the sheet "Baby/Baby1"). Sheets are indexed on first use; their pixels are loaded only
// when a sprite is drawn or hit-tested by alpha. Sprites live for the whole process.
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
    std::string file;
    SDL_Surface* surface = nullptr;  // decoded pixels until a texture holds them
    std::vector<uint8_t> alpha;      // kept for alpha hit tests once the surface is freed
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;  // for the current renderer
    SDL_Renderer* owner = nullptr;
};

struct Sheet {
    std::string id;
    std::vector<SheetPage> pages;
    bool pixelsTried = false;
};

struct Sprite {
    std::string name;   // name inside the sheet
    std::string path;   // sheet id + "/" + name
    Sheet* sheet = nullptr;
    int page = 0;
    SDL_Rect rect{};    // pixels in the page
    Vec2 size;          // canvas units
    Vec2 pivot{0.5f, 0.5f};
    SDL_Texture* Texture(SDL_Renderer* r) const;
    float AlphaAt(float u, float v) const;  // u,v in 0..1 of the sprite, v up; 1 if unknown
};
using SpriteRef = const Sprite*;

class SpriteLibrary {
public:
    static SpriteLibrary& Get();
    SpriteRef Find(const std::string& path);                   // nullptr if missing
    std::vector<SpriteRef> LoadAll(const std::string& sheetId);  // loader order
    bool SheetExists(const std::string& sheetId);
    void ReleaseTextures();                                     // renderer going away
    int LoadedSheetCount() const { return int(sheets_.size()); }
    void LoadPixels(Sheet& s);
    int sheetLoads = 0;                                         // index files read (tests)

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
