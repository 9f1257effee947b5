// RGBA picture helpers of the cooker: allocation, an emptiness check, PNG output and the raw
// B,G,R,A page the game loads without decoding.
#include "tools/cook/Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

namespace cook {

void Image::Allocate(int width, int height) {
    w = width;
    h = height;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
}

bool Image::AnyVisible() const {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0) return true;
    }
    return false;
}

bool Image::WritePng(const std::string& path, std::string& error) const {
    if (stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Image::WriteRaw(const std::string& path, std::string& error) const {
    auto le32 = [](std::uint8_t* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::vector<std::uint8_t> out(16 + rgba.size());
    std::copy_n("NPX1", 4, out.begin());
    le32(out.data() + 4, static_cast<std::uint32_t>(w));
    le32(out.data() + 8, static_cast<std::uint32_t>(h));
    le32(out.data() + 12, static_cast<std::uint32_t>(w) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        out[16 + i] = rgba[i + 2];
        out[16 + i + 1] = rgba[i + 1];
        out[16 + i + 2] = rgba[i];
        out[16 + i + 3] = rgba[i + 3];
    }
    // Written under a temporary name and renamed, so a reader never sees half a page.
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
    }
    return ok;
}

}  // namespace cook
