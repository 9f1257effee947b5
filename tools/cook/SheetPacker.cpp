// Page packing for the cooker: for each group of pictures, tries the smallest square page that
// takes the whole group, and when even the largest page is too small fills pages one after the
// other.
#include "tools/cook/SheetPacker.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace cook {

PackResult SheetPacker::Pack(const std::vector<const Image*>& pictures,
                             const std::vector<std::string>& names, const std::vector<int>& groups,
                             int maxPage) {
    PackResult result;
    const int border = kExtrude * 2 + kPadding;  // cell = picture + extrude ring + gap
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i]->w + border > maxPage || pictures[i]->h + border > maxPage) {
            result.error = names[i] + ": " + std::to_string(pictures[i]->w) + "x" +
                           std::to_string(pictures[i]->h) + " px does not fit a " +
                           std::to_string(maxPage) + " px page";
            return result;
        }
    }
    result.places.resize(pictures.size());
    std::map<int, std::vector<int>> byGroup;
    for (size_t i = 0; i < pictures.size(); ++i)
        byGroup[groups.empty() ? 0 : groups[i]].push_back(static_cast<int>(i));
    for (const auto& [group, ids] : byGroup) PackGroup(pictures, ids, maxPage, result);
    result.ok = true;
    return result;
}

void SheetPacker::PackGroup(const std::vector<const Image*>& pictures, const std::vector<int>& ids,
                            int maxPage, PackResult& result) {
    const int border = kExtrude * 2 + kPadding;
    std::vector<stbrp_rect> left(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        left[i].id = ids[i];
        left[i].w = pictures[static_cast<size_t>(ids[i])]->w + border;
        left[i].h = pictures[static_cast<size_t>(ids[i])]->h + border;
    }
    while (!left.empty()) {
        // Smallest square page (power of two, from 256) that takes everything left; otherwise a
        // full page takes what fits and the rest goes on.
        int side = 256;
        std::vector<stbrp_rect> trial;
        while (true) {
            trial = left;
            std::vector<stbrp_node> nodes(static_cast<size_t>(side));
            stbrp_context ctx;
            stbrp_init_target(&ctx, side, side, nodes.data(), static_cast<int>(nodes.size()));
            bool all = stbrp_pack_rects(&ctx, trial.data(), static_cast<int>(trial.size())) == 1;
            if (all || side >= maxPage) break;
            side = std::min(side * 2, maxPage);
        }
        std::vector<stbrp_rect> next;
        int usedW = 0, usedH = 0;
        std::vector<stbrp_rect> onPage;
        for (const stbrp_rect& r : trial) {
            if (!r.was_packed) {
                next.push_back(r);
                continue;
            }
            onPage.push_back(r);
            usedW = std::max(usedW, r.x + r.w - kPadding);
            usedH = std::max(usedH, r.y + r.h - kPadding);
        }
        const int pageIndex = static_cast<int>(result.pages.size());
        Image page;
        page.Allocate(std::max(usedW, 1), std::max(usedH, 1));
        for (const stbrp_rect& r : onPage) {
            Placement& p = result.places[static_cast<size_t>(r.id)];
            p.page = pageIndex;
            p.x = r.x + kExtrude;
            p.y = r.y + kExtrude;
            Blit(page, *pictures[static_cast<size_t>(r.id)], p.x, p.y);
        }
        result.pages.push_back(std::move(page));
        left = std::move(next);
    }
}

void SheetPacker::Blit(Image& page, const Image& picture, int x, int y) {
    for (int row = 0; row < picture.h; ++row) {
        std::memcpy(page.At(x, y + row), picture.At(0, row), static_cast<size_t>(picture.w) * 4);
    }
    // Extrude: repeat the edge columns, then the edge rows (corners come along with the rows).
    for (int e = 1; e <= kExtrude; ++e) {
        for (int row = 0; row < picture.h; ++row) {
            std::memcpy(page.At(x - e, y + row), picture.At(0, row), 4);
            std::memcpy(page.At(x + picture.w - 1 + e, y + row), picture.At(picture.w - 1, row), 4);
        }
    }
    const size_t rowBytes = static_cast<size_t>(picture.w + 2 * kExtrude) * 4;
    for (int e = 1; e <= kExtrude; ++e) {
        std::memcpy(page.At(x - kExtrude, y - e), page.At(x - kExtrude, y), rowBytes);
        std::memcpy(page.At(x - kExtrude, y + picture.h - 1 + e),
                    page.At(x - kExtrude, y + picture.h - 1), rowBytes);
    }
}

}  // namespace cook
