// RGBA picture helpers of the cooker: allocation, an emptiness check, PNG output and the packed
// page the game loads.
#include "tools/cook/Image.h"

#include <stb_image_write.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>

#include "runtime/render/PageCodec.h"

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

bool Image::WritePacked(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> bgra(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
    // level 19: the art is flat colour, so the strongest ordinary level is still quick (well
    // under a second a page) and the game's decode gets no slower for it
    ZSTD_CCtx* ctx = ZSTD_createCCtx();
    std::vector<std::uint8_t> frame(ZSTD_compressBound(bgra.size()));
    size_t got = ctx ? ZSTD_CCtx_setParameter(ctx, ZSTD_c_compressionLevel, 19) : 1;
    if (ctx && !ZSTD_isError(got)) got = ZSTD_CCtx_setParameter(ctx, ZSTD_c_checksumFlag, 1);
    if (ctx && !ZSTD_isError(got))
        got = ZSTD_compress2(ctx, frame.data(), frame.size(), bgra.data(), bgra.size());
    ZSTD_freeCCtx(ctx);
    if (!ctx || ZSTD_isError(got)) {
        error = "cannot pack " + path;
        return false;
    }
    frame.resize(got);
    const std::string header = rt::PackedHeader(w, h, frame.size());
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), frame.begin(), frame.end());

    // the game's own decoder must give back exactly these rows
    rt::PackedPage page;
    std::vector<std::uint8_t> back(bgra.size());
    if (!rt::ReadPackedHeader(out.data(), out.size(), page).empty() ||
        !rt::DecodePackedPage(out.data(), out.size(), page, back.data()).empty() || back != bgra) {
        error = path + ": the packed page does not decode to its pixels";
        return false;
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
