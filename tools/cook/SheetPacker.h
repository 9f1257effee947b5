// Packs a sheet's pictures into pages of at most 4096x4096 with stb_rect_pack. Every picture
// gets a 1 px extruded border (its edge pixels repeated, so filtered drawing does not pick up a
// neighbour) and 2 px of clear space after that.
#pragma once
#include <string>
#include <vector>

#include "tools/cook/Image.h"

namespace cook {

struct Placement {
    int page = 0;
    int x = 0;  // top-left of the picture itself (not of its border), page pixels
    int y = 0;
};

struct PackResult {
    bool ok = false;
    std::string error;
    std::vector<Placement> places;  // one per input picture, same order
    std::vector<Image> pages;       // filled pages, cropped to what they use
};

class SheetPacker {
  public:
    static constexpr int kMaxPage = 4096;
    static constexpr int kExtrude = 1;
    static constexpr int kPadding = 2;

    // `names` label errors (a picture too big for a page); same order as `pictures`.
    static PackResult Pack(const std::vector<const Image*>& pictures,
                           const std::vector<std::string>& names, int maxPage = kMaxPage);

  private:
    static void Blit(Image& page, const Image& picture, int x, int y);
};

}  // namespace cook
