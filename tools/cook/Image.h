// RGBA pictures the cooker passes around: one SVG rasterised at its cooked size, or one sheet
// page being filled. Pixels are 8-bit R,G,B,A in memory order, rows top to bottom.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cook {

struct Image {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;  // w*h*4 bytes

    void Allocate(int width, int height);
    std::uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * w + x) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
    }
    bool AnyVisible() const;  // some pixel has alpha > 0
    // Writes a PNG; false with `error` set when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;
    // Writes the page packed the way the game loads it (runtime/render/PageCodec.h): B,G,R,A
    // rows in one zstd frame behind a 20-byte header; read back and compared before it is kept.
    // The PNG stays the picture of record.
    bool WritePacked(const std::string& path, std::string& error) const;
};

}  // namespace cook
