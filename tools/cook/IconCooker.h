// The desktop app icon, drawn from the game's own art: a list of SVG layers from the art folder
// placed on a square canvas (an icon file, JSON), composed once large and scaled down to each
// icon size, so the small icons are averaged from the full drawing rather than drawn tiny.
//
//   {"name": "org.nursery.game", "canvas": 220, "sizes": [16, 32, 48],
//    "layers": [{"svg": "UI/icon_badge.svg", "center": [110, 110], "width": 220},
//               {"svg": "Baby/Baby2/eyewhite.svg", "center": [80, 100], "width": 30,
//                "mirror": true}, ...]}
//
// Layers are drawn in order; centre and width are canvas units (x right, y down) and a layer
// keeps its SVG's proportions. The icons go to <out>/<N>x<N>/apps/<name>.png, the layout of
// an icon theme.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cook/Image.h"

namespace cook {

struct IconOutcome {
    bool ok = false;
    bool upToDate = false;
    std::vector<std::string> errors;  // one line each, naming the file
    std::vector<std::filesystem::path> written;
};

// Cooks the icons that `recipe` describes from the SVGs under `artRoot` into `outRoot`; nothing is
// redone when every icon is newer than the recipe, its SVGs and the cooker (`toolTime`).
IconOutcome CookIcons(const std::filesystem::path& recipe, const std::filesystem::path& artRoot,
                      const std::filesystem::path& outRoot,
                      std::filesystem::file_time_type toolTime, bool force);

// `src` scaled down to size x size by averaging the pixels each output pixel covers (in
// premultiplied alpha, so transparent pixels lend no colour).
Image ShrinkSquare(const Image& src, int size);

}  // namespace cook
