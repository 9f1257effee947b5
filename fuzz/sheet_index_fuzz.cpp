// Sheet indexes and packed pages. As an index, any bytes give an index whose every sprite has a
// sound rectangle on an existing page, or one error line naming the file. As a packed page, any
// bytes are refused with a reason or decode to exactly the pixels of a page no bigger than
// phones take, never reading or writing outside the file and the pixels (the sanitizers watch).
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "runtime/render/PageCodec.h"
#include "runtime/render/Sprite.h"

namespace {

void CheckIndex(const uint8_t* data, size_t size) {
    const std::string file = "sheets/Fuzz.json";
    std::string error;
    std::vector<std::string> refused;
    auto index = rt::ParseSheetIndex(fuzz::Bytes(data, size), file, error, refused);
    for (const auto& line : refused)
        if (line.rfind(file + ": ", 0) != 0) std::abort();
    if (!index) {
        if (error.rfind(file + ": ", 0) != 0) std::abort();
        return;
    }
    for (const auto& s : index->sprites) {
        if (s.page < 0 || s.page >= int(index->pages.size()) || s.rect.w <= 0 || s.rect.h <= 0)
            std::abort();
        if (!index->sizes.empty()) {
            auto [w, h] = index->sizes[size_t(s.page)];
            if (!rt::RectOutsidePage(s.rect, w, h).empty()) std::abort();
        }
    }
}

void CheckPackedPage(const uint8_t* data, size_t size) {
    // the file in a buffer of exactly its size, so a read past it is caught
    std::vector<uint8_t> file(data, data + size);
    rt::PackedPage page;
    if (!rt::ReadPackedHeader(file.data(), file.size(), page).empty()) return;
    if (page.w < 1 || page.h < 1 || page.w > rt::kMaxPageSide || page.h > rt::kMaxPageSide)
        std::abort();
    std::vector<uint8_t> pixels(page.PixelBytes());
    const bool decoded =
        rt::DecodePackedPage(file.data(), file.size(), page, pixels.data()).empty();
    // only a frame that carries its checksum is ever taken: a damaged byte cannot slip through
    if (decoded && !(file[rt::kPackedHeader + 4] & 0x04)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckIndex(data, size);
    CheckPackedPage(data, size);
    return 0;
}
