// Sheet indexes: any bytes give an index whose every sprite has a sound rectangle on an
// existing page, or one error line naming the file.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/render/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = "sheets/Fuzz.json";
    std::string error;
    std::vector<std::string> refused;
    auto index = rt::ParseSheetIndex(fuzz::Bytes(data, size), file, error, refused);
    for (const auto& line : refused)
        if (line.rfind(file + ": ", 0) != 0) std::abort();
    if (!index) {
        if (error.rfind(file + ": ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& s : index->sprites) {
        if (s.page < 0 || s.page >= int(index->pages.size()) || s.rect.w <= 0 || s.rect.h <= 0)
            std::abort();
        if (!index->sizes.empty()) {
            auto [w, h] = index->sizes[size_t(s.page)];
            if (!rt::RectOutsidePage(s.rect, w, h).empty()) std::abort();
        }
    }
    return 0;
}
