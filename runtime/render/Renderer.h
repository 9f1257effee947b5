// Draws the draw list with an SDL renderer: sprites as textured quads (tinted, faded, mirrored,
// rotated, filled from the left), texts from the game font at real pixel size, particles.
// The same code draws to a window or, headless, to an offscreen software surface.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <thread>
#include <vector>

namespace rt {

struct Sprite;

// One SDL call of a drawn frame, as the renderer made it: kept while a recording is on, so a
// benchmark can play the same calls straight through SDL and price the renderer against them.
struct DrawCall {
    enum Kind : uint8_t { Clear, Fill, Copy, CopyEx };
    Kind kind = Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    bool wholeTexture = false;  // no source rectangle (texts)
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};        // colour and alpha mod, or the fill's colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // copies: none for a page without transparency
    // a label's picture: how it was rendered, "px wrap outline align outlined r g b or og ob |
    // TEXT" (the font's size, the wrapping width, the outline's width, 0-2 for left, centre and
    // right, the body's and the outline's colours), so that another program can render the same
    std::string label;
};

// The game's font file ("fonts/NurseryFont.otf"), "" before the first label or without one.
const std::string& GameFontFile();

class Renderer {
  public:
    static Renderer& Get();
    bool InitWindow(const std::string& title, int w, int h);  // false: no display
    bool InitOffscreen(int w, int h);                         // software renderer on a surface
    void Shutdown();
    bool Ready() const { return renderer_ != nullptr; }
    // Draws the whole frame, unless what it would draw is exactly what the last drawn frame
    // showed (same pictures, places, colours, fades, fills, texts, camera and screen size, and
    // no live particles): then the target still holds that frame and nothing is drawn. Pictures
    // under the topmost opaque picture covering the whole screen are not drawn.
    void Draw();
    // Renders the labels about to be drawn that have no picture yet on a thread of their own,
    // while this one goes on (a new scene's pages are made textures); Draw waits for it and
    // uses what it rendered. Nothing else may use SDL_ttf until then.
    void PrerenderLabels();
    // The pictures the next Draw would show on screen (seen or not under a cover), particles'
    // included: the pages a scene's first frame cannot do without.
    std::vector<const Sprite*> SpritesDrawnNext() const;
    void Present();  // shows the frame; does nothing when Draw drew nothing new
    void Invalidate() { dirty_ = true; }  // the next Draw draws (window exposed, target lost)
    // Every texture is gone (SDL_RENDER_DEVICE_RESET or SDL_RENDER_TARGETS_RESET: a phone's GL
    // context destroyed while the app was away): the pages that had one are read again from
    // the package and uploaded now, the labels are rendered again from their texts as the next
    // frame draws them, and that frame is drawn whole.
    void RemakeTextures();
    // Low memory (a phone's SDL_APP_LOWMEMORY): the pages the next frame does not draw and the
    // font cache are freed (each is made again when next needed); one line says what went.
    // Returns the bytes, about.
    size_t FreeWhatIsNotShown();
    bool SavePng(const std::string& path);
    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    void Resize(int w, int h);
    int drawCalls = 0;           // of the last drawn frame
    uint64_t framesDrawn = 0;    // Draw calls that drew
    uint64_t framesSkipped = 0;  // Draw calls that found the screen unchanged
    uint64_t presents = 0;       // frames shown in the window
    bool DrewLastFrame() const { return drewLast_; }
    // Every SDL call of the frames drawn from now on is appended to `calls` (nullptr: off);
    // with `labels`, each label's DrawCall::label too (written out for the first frame only: a
    // recording of every frame stays as light as the calls themselves).
    void RecordCalls(std::vector<DrawCall>* calls, bool labels = false);

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    uint64_t lastPrint_ = 0;  // fingerprint of the last drawn frame
    bool dirty_ = true, drewLast_ = false, presented_ = true;
    std::thread labels_;  // PrerenderLabels
};

// The game font set to a size in pixels, with an outline of that width; valid until the next
// call (which may set it to another size) or the renderer shuts down. Null: no font.
TTF_Font* GameFont(int pixelSize, int outline = 0);

}  // namespace rt
