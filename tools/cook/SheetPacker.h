// Packs a sheet's pictures into pages of at most 2048x2048 (the smallest maximum texture size of
// phones still in use) with stb_rect_pack. Pictures come in groups (the pictures one scene
// shows together): a page holds pictures of one group only, so a scene loads only its own
// pages. Every picture gets a 1 px extruded border (its edge pixels repeated, so filtered
// drawing does not pick up a neighbour) and 2 px of clear space after that.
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
    static constexpr int kMaxPage = 2048;
    static constexpr int kExtrude = 1;
    static constexpr int kPadding = 2;

    // `names` label errors (a picture too big for a page); `groups` gives each picture's group
    // (empty: all in one), pages come in group order. All three in the same order.
    static PackResult Pack(const std::vector<const Image*>& pictures,
                           const std::vector<std::string>& names,
                           const std::vector<int>& groups = {}, int maxPage = kMaxPage);

  private:
    // Packs `ids` (indexes into pictures) onto new pages appended to `result`.
    static void PackGroup(const std::vector<const Image*>& pictures, const std::vector<int>& ids,
                          int maxPage, PackResult& result);
    static void Blit(Image& page, const Image& picture, int x, int y);
};

}  // namespace cook
