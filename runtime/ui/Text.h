// Text labels: UTF-8 (Chinese and English), wrapped to the rectangle's width, line feeds
// honoured, aligned inside the rectangle. Rendered with the game font at the screen's real
// pixel size, so text is sharp on every screen; the texture is remade only when it changes.
#pragma once
#include <SDL.h>

#include "runtime/ui/Image.h"

namespace rt {

class Text : public Graphic {
  public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;
    float fontSize = 48;  // canvas units
    Align alignment = Align::MiddleCenter;
    bool bold = true;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0;          // canvas units
    Text() { raycastTarget = false; }
    ~Text() override;

    // render cache (owned)
    SDL_Texture* cache = nullptr;
    SDL_Renderer* cacheOwner = nullptr;
    std::string cacheKey;
    int cacheW = 0, cacheH = 0;
    // rendered ahead of its draw (Renderer::PrerenderLabels), for the look named by its key
    SDL_Surface* prerendered = nullptr;
    std::string prerenderedKey;

    static void Reflect(ClassBuilder<Text>& b) {
        b.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("color", &Text::color)
            .EnumField("alignment", &Text::alignment,
                       {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"})
            .Field("bold", &Text::bold)
            .Field("outlineColor", &Text::outlineColor)
            .Field("outlineWidth", &Text::outlineWidth)
            .Field("raycastTarget", &Text::raycastTarget);
    }
};

}  // namespace rt
