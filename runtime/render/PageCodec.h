// Packed sheet pages: the cooker's compressed copy of a page, small in the package and decoded
// in one pass straight into the B,G,R,A rows the game uploads (ARGB8888 words on little-endian
// machines). The file is a 20-byte header of little-endian uint32 values: "ZPX1", width,
// height, row bytes (width * 4) and the length of what follows, which is exactly one zstd frame
// holding the rows top to bottom, unpadded, with its content size and checksum. The PNG next to
// it stays the picture of record and the fallback when a packed page is missing or damaged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

constexpr size_t kPackedHeader = 20;
// The smallest maximum texture side of phones still in use: no page is ever bigger.
constexpr int kMaxPageSide = 2048;

struct PackedPage {
    int w = 0, h = 0;
    size_t PixelBytes() const { return size_t(w) * size_t(h) * 4; }
};

// Checks a packed page's header against the file's length. "" when it is sound (`page` then
// holds the size), else what is wrong. Reads at most the header.
std::string ReadPackedHeader(const uint8_t* data, size_t size, PackedPage& page);

// Decodes a packed page whose header ReadPackedHeader accepted into `pixels`, which holds
// page.PixelBytes() bytes. "" on success, else what is wrong (a damaged frame, another size, a
// failed checksum). Never reads past `size` bytes nor writes past the pixels.
std::string DecodePackedPage(const uint8_t* data, size_t size, const PackedPage& page,
                             uint8_t* pixels);

// The header of a packed page of w x h pixels whose frame is `frameBytes` long (the cooker
// writes it; tests make pages with it).
std::string PackedHeader(int w, int h, size_t frameBytes);

}  // namespace rt
