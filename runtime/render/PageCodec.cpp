// Packed sheet pages: header checks and the one-pass zstd decode into upload-ready rows.
#include "runtime/render/PageCodec.h"

#include <zstd.h>

#include <cstring>

namespace rt {

namespace {

constexpr char kMagic[4] = {'Z', 'P', 'X', '1'};

// Built from single bytes, so neither the machine's byte order nor the alignment of p matters: 2C
// 01 00 00 gives 300.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::string ReadPackedHeader(const uint8_t* data, size_t size, PackedPage& page) {
    // Has to come first: the reads below need all 20 bytes, and size - kPackedHeader would wrap
    // round for a shorter file.
    if (size < kPackedHeader) return "shorter than its header";
    if (std::memcmp(data, kMagic, 4) != 0) return "not a packed page (no ZPX1 header)";
    const uint32_t w = Le32(data + 4), h = Le32(data + 8), pitch = Le32(data + 12);
    const uint32_t frame = Le32(data + 16);
    if (w == 0 || h == 0 || w > uint32_t(kMaxPageSide) || h > uint32_t(kMaxPageSide) ||
        pitch != w * 4)
        return "bad size " + std::to_string(w) + "x" + std::to_string(h) + " (pages are 1 to " +
               std::to_string(kMaxPageSide) + " pixels a side)";
    if (size - kPackedHeader != frame)
        return "holds " + std::to_string(size - kPackedHeader) +
               " bytes of pixels, its header says " + std::to_string(frame);
    // Set only once every check has passed, so a refused page leaves the caller's values as they
    // were.
    page.w = int(w);
    page.h = int(h);
    return "";
}

std::string DecodePackedPage(const uint8_t* data, size_t size, const PackedPage& page,
                             uint8_t* pixels) {
    const uint8_t* frame = data + kPackedHeader;
    // Relies on ReadPackedHeader having accepted the same data and size.
    const size_t frameBytes = size - kPackedHeader;
    const size_t want = page.PixelBytes();
    // The size the frame itself declares, known before anything is decoded; it must match the
    // page, so 2x2 pixels need exactly 16 bytes.
    const unsigned long long content = ZSTD_getFrameContentSize(frame, frameBytes);
    if (content == ZSTD_CONTENTSIZE_ERROR || content == ZSTD_CONTENTSIZE_UNKNOWN)
        return "damaged pixels (no readable frame)";
    // the checksum is what finds a damaged byte inside the pixels: a frame without one is refused
    if (frameBytes < 5 || !(frame[4] & 0x04)) return "damaged pixels (the frame has no checksum)";
    if (content != want)
        return "damaged pixels (" + std::to_string(content) + " bytes, a " +
               std::to_string(page.w) + "x" + std::to_string(page.h) + " page has " +
               std::to_string(want) + ")";
    // one context per thread, kept: a page decode then allocates nothing
    thread_local struct Context {
        // Created at a thread's first decode to get this far and freed when that thread ends.
        ZSTD_DCtx* ctx = ZSTD_createDCtx();
        ~Context() { ZSTD_freeDCtx(ctx); }
    } dctx;
    if (!dctx.ctx) return "no memory to decode";
    // want is the room zstd is given, so a frame that holds more ends in an error, not in a write
    // past pixels.
    const size_t got = ZSTD_decompressDCtx(dctx.ctx, pixels, want, frame, frameBytes);
    if (ZSTD_isError(got)) return std::string("damaged pixels (") + ZSTD_getErrorName(got) + ")";
    if (got != want) return "damaged pixels (" + std::to_string(got) + " bytes decoded)";
    return "";
}

std::string PackedHeader(int w, int h, size_t frameBytes) {
    // kMagic has no closing zero, so its length must be given.
    std::string b(kMagic, 4);
    // Four values of 4 bytes, lowest byte first, bring the magic's 4 bytes to the 20 of
    // kPackedHeader. A width of 300 gives 1200 row bytes, written B0 04 00 00.
    for (uint32_t v : {uint32_t(w), uint32_t(h), uint32_t(w) * 4, uint32_t(frameBytes)})
        for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
    return b;
}

}  // namespace rt
