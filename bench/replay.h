// The bare road for benchmarks: SDL calls a frame of the game made, played again straight
// through SDL on the same renderer and textures, with nothing of the engine in between.
#pragma once
#include <SDL.h>

#include <vector>

#include "runtime/render/Renderer.h"

namespace bench {

inline void ReplayCalls(SDL_Renderer* r, const std::vector<rt::DrawCall>& calls) {
    for (const rt::DrawCall& c : calls) {
        switch (c.kind) {
            case rt::DrawCall::Clear:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
                SDL_RenderClear(r);
                break;
            case rt::DrawCall::Fill:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case rt::DrawCall::Copy:
            case rt::DrawCall::CopyEx: {
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                const SDL_Rect* src = c.wholeTexture ? nullptr : &c.src;
                if (c.kind == rt::DrawCall::Copy)
                    SDL_RenderCopyF(r, c.texture, src, &c.dst);
                else
                    SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.angle, nullptr, c.flip);
                break;
            }
        }
    }
    SDL_RenderFlush(r);
}

}  // namespace bench
