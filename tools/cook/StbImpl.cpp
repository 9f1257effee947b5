// The one translation unit that holds the stb rect-pack and PNG-writer implementations the
// cooker uses. Their own warnings are silenced here so the tool still builds with -Werror. PNG
// data is deflated by zlib (much smaller pages than stb's own deflate).
#include <zlib.h>

#include <cstdlib>

namespace {
unsigned char* ZlibCompress(unsigned char* data, int len, int* outLen, int /*quality*/) {
    uLongf size = compressBound(uLong(len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(len), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLen = int(size);
    return out;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS ZlibCompress
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// Unfiltered rows, deflated by zlib at its best level: flat-colour art repeats whole runs of
// pixels, which row filters only break up. Set before any thread writes a page.
[[maybe_unused]] static const int kUnfiltered = (stbi_write_force_png_filter = 0);
