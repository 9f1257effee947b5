// RGBA picture helpers of the cooker: allocation, an emptiness check and PNG output.
#include "tools/cook/Image.h"

#include <stb_image_write.h>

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

}  // namespace cook
