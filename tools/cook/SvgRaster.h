// Turns one SVG source into an RGBA picture with SDL2_image's built-in SVG loader. The SVG's
// plain-number width/height attributes are its size in reference-canvas units (1920x1080).
#pragma once
#include <string>

#include "tools/cook/Image.h"

namespace cook {

struct SvgSize {
    bool ok = false;
    std::string error;  // what is wrong with the <svg> tag when !ok
    double width = 0;   // canvas units
    double height = 0;
};

struct RasterResult {
    bool ok = false;
    std::string error;  // one line naming the file when !ok
    double width = 0;   // canvas units, from the SVG
    double height = 0;
    Image image;  // round(width*scale) x round(height*scale) pixels
};

// Reads width/height of the root <svg> element of `text`.
SvgSize ReadSvgSize(const std::string& text);

// Loads and rasterises `path` at its own size times `scale`. Thread safe.
RasterResult RasteriseSvg(const std::string& path, double scale);

}  // namespace cook
