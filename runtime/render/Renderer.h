// Draws the draw list with an SDL renderer: sprites as textured quads (tinted, faded, mirrored,
// rotated, filled from the left), texts from the game font at real pixel size, particles.
// The same code draws to a window or, headless, to an offscreen software surface.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace rt {

class Renderer {
  public:
    static Renderer& Get();
    bool InitWindow(const std::string& title, int w, int h);  // false: no display
    bool InitOffscreen(int w, int h);                         // software renderer on a surface
    void Shutdown();
    bool Ready() const { return renderer_ != nullptr; }
    void Draw();  // whole frame
    void Present();
    bool SavePng(const std::string& path);
    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    void Resize(int w, int h);
    int drawCalls = 0;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
};

// The game font at a pixel size (cached); nullptr if the font file is missing.
TTF_Font* GameFont(int pixelSize);

}  // namespace rt
