// SVG to RGBA for the cooker: reads the root size attributes itself (the loader does not report
// them) and lets SDL2_image rasterise at the cooked pixel size.
#include "tools/cook/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace cook {
namespace {

// Value of attribute `name` inside one tag's text (between "<svg" and ">"), or empty.
bool FindAttribute(const std::string& tag, const std::string& name, std::string& value) {
    // Walks the tag as name="value" pairs. Each pass starts a name at a letter, so it consumes at
    // least one character and the loop must end.
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && !std::isalpha(static_cast<unsigned char>(tag[i]))) ++i;
        size_t start = i;
        while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) ||
                                  tag[i] == '-' || tag[i] == ':' || tag[i] == '_'))
            ++i;
        // Hyphens and colons belong to the name, so stroke-width is read whole and can't match a
        // search for width.
        std::string attr = tag.substr(start, i - start);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // A name with no '=' has no value to skip, so scanning resumes right after it.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
        char quote = tag[i++];
        size_t end = tag.find(quote, i);
        if (end == std::string::npos) return false;
        if (attr == name) {
            value = tag.substr(i, end - i);
            return true;
        }
        // Jumping past the closing quote keeps words inside a value from being taken for attribute
        // names.
        i = end + 1;
    }
    return false;
}

// Accepts a finite number above zero with an optional px suffix: "120px" is cut to "120" and gives
// 120. "50%" and "10mm" fail because strtod stops before the end of the string. `out` may be
// overwritten even when this returns false.
bool ParsePlainNumber(const std::string& text, double& out) {
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && out > 0;
}

}  // namespace

SvgSize ReadSvgSize(const std::string& text) {
    SvgSize size;
    size_t open = text.find("<svg");
    if (open == std::string::npos) {
        size.error = "no <svg> element";
        return size;
    }
    size_t close = text.find('>', open);
    if (close == std::string::npos) {
        size.error = "unterminated <svg> tag";
        return size;
    }
    // The +4 skips "<svg" itself: for <svg a="1"> the '>' is at 10, so 6 characters from index 4
    // are kept, leading space included.
    std::string tag = text.substr(open + 4, close - open - 4);
    std::string w, h;
    if (!FindAttribute(tag, "width", w) || !FindAttribute(tag, "height", h)) {
        size.error = "<svg> needs width and height attributes";
        return size;
    }
    // A bad height leaves the width already filled in, so callers must check ok before using
    // either.
    if (!ParsePlainNumber(w, size.width) || !ParsePlainNumber(h, size.height)) {
        size.error =
            "width/height must be plain positive numbers (px), got \"" + w + "\" x \"" + h + "\"";
        return size;
    }
    size.ok = true;
    return size;
}

RasterResult RasteriseSvg(const std::string& path, double scale) {
    RasterResult out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = path + ": cannot open";
        return out;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    SvgSize size = ReadSvgSize(text);
    if (!size.ok) {
        out.error = path + ": " + size.error;
        return out;
    }
    out.width = size.width;
    out.height = size.height;
    // Rounds to nearest with halves going up, so 33 units at scale 0.5 give 17 pixels; tiny
    // results are raised to 1 to avoid an empty picture.
    int pw = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    int ph = std::max(1, static_cast<int>(std::lround(size.height * scale)));

    // The stream reads directly from text's memory, so text must stay alive and unchanged until
    // the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
    // The loader leaves the stream open, so it is closed here, ahead of the error check, on
    // success and failure alike.
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        out.error = path + ": SVG did not load (" + std::string(IMG_GetError()) + ")";
        return out;
    }
    // RGBA32 means bytes in R, G, B, A order on either endianness, which the 4-byte-per-pixel copy
    // below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        out.error =
            path + ": cannot convert the rasterised picture (" + std::string(SDL_GetError()) + ")";
        return out;
    }
    // The loader rounds its own size up; copy into exactly pw x ph.
    out.image.Allocate(pw, ph);
    int cw = std::min(pw, rgba->w);
    int ch = std::min(ph, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because the surface's pitch may include padding beyond the visible pixels.
    for (int y = 0; y < ch; ++y) {
        std::memcpy(out.image.At(0, y), src + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(cw) * 4);
    }
    SDL_FreeSurface(rgba);
    if (!out.image.AnyVisible()) {
        out.error = path + ": SVG draws nothing (no visible pixel)";
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace cook
