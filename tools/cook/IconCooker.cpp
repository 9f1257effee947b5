// Icon cooking: the layers are rasterised at one large size with the sheets' own SVG loader,
// laid over each other, and the result is averaged down to every icon size.
#include "tools/cook/IconCooker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/cook/SvgRaster.h"

namespace cook {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Positions and width stay in canvas units here; CookIcons turns them into pixels. No height is
// kept because it follows from the SVG's own proportions.
struct Layer {
    fs::path svg;
    double cx = 0, cy = 0, width = 0;
    bool mirror = false;
};

// ReadRecipe appends to both lists, so it must be handed a fresh Recipe. Repeated sizes are not
// filtered out and would be written twice to the same path.
struct Recipe {
    std::string name;
    double canvas = 0;
    std::vector<int> sizes;
    std::vector<Layer> layers;
};

// The recipe read and checked; false with one line naming the file and what is wrong.
bool ReadRecipe(const fs::path& file, const fs::path& artRoot, Recipe& recipe, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = file.string() + ": " + why;
        return false;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot open");
    // With exceptions turned off, bad JSON comes back as a discarded value, so a syntax error ends
    // in the same one-line failure as a wrong field.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // The name becomes the PNG's file name, so a slash would move the icon into another folder.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
        j["name"].get<std::string>().find('/') != std::string::npos)
        return fail("\"name\" must be a file name (the icon's name)");
    recipe.name = j["name"];
    // CookIcons divides by this value, so zero has to be refused here.
    if (!j.contains("canvas") || !j["canvas"].is_number() || !(j["canvas"].get<double>() > 0))
        return fail("\"canvas\" must be a positive number");
    recipe.canvas = j["canvas"];
    if (!j.contains("sizes") || !j["sizes"].is_array() || j["sizes"].empty())
        return fail("\"sizes\" must be a list of icon sizes");
    for (const json& s : j["sizes"]) {
        if (!s.is_number_integer() || s.get<int>() < 8 || s.get<int>() > 1024)
            return fail("an icon size must be a whole number from 8 to 1024");
        recipe.sizes.push_back(s);
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return fail("\"layers\" must be a list of SVG layers");
    for (const json& l : j["layers"]) {
        // The order matters: `l` is const, and operator[] on a const object requires the key to
        // exist, so contains() and the type tests must come before each access.
        const bool ok = l.is_object() && l.contains("svg") && l["svg"].is_string() &&
                        l.contains("center") && l["center"].is_array() &&
                        l["center"].size() == 2 && l["center"][0].is_number() &&
                        l["center"][1].is_number() && l.contains("width") &&
                        l["width"].is_number() && l["width"].get<double>() > 0 &&
                        (!l.contains("mirror") || l["mirror"].is_boolean());
        if (!ok)
            return fail("a layer needs \"svg\", \"center\": [x, y] and a positive \"width\"");
        Layer layer;
        layer.svg = artRoot / l["svg"].get<std::string>();
        layer.cx = l["center"][0];
        layer.cy = l["center"][1];
        layer.width = l["width"];
        layer.mirror = l.value("mirror", false);
        recipe.layers.push_back(layer);
    }
    return true;
}

// `top` laid over `base` with its top-left corner at (x, y), straight alpha.
void DrawOver(Image& base, const Image& top, int x0, int y0, bool mirror) {
    // Parts of a layer that hang over the canvas edge are clipped. Mirroring only reverses the
    // column read from `top`, so the layer keeps its place.
    for (int y = 0; y < top.h; ++y) {
        const int by = y0 + y;
        if (by < 0 || by >= base.h) continue;
        for (int x = 0; x < top.w; ++x) {
            const int bx = x0 + x;
            if (bx < 0 || bx >= base.w) continue;
            const std::uint8_t* s = top.At(mirror ? top.w - 1 - x : x, y);
            std::uint8_t* d = base.At(bx, by);
            const double as = s[3] / 255.0, ad = d[3] / 255.0;
            // Red at alpha 128 over opaque blue: as is about 0.502 and a is 1, giving red 128 and
            // blue 127. Dividing by a keeps the stored colour straight, and the a <= 0 test avoids
            // dividing by zero where both pixels are clear.
            const double a = as + ad * (1 - as);
            if (a <= 0) continue;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(
                    std::lround((s[c] * as + d[c] * ad * (1 - as)) / a));
            d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
}

// The latest of the cooker's, the recipe's and the layers' times; an icon older than this is out
// of date.
fs::file_time_type Newest(const Recipe& recipe, const fs::path& file, fs::file_time_type toolTime) {
    std::error_code ec;
    fs::file_time_type t = std::max(toolTime, fs::last_write_time(file, ec));
    for (const Layer& l : recipe.layers) {
        auto lt = fs::last_write_time(l.svg, ec);
        if (ec) return fs::file_time_type::max();  // a missing layer: cook, and say so
        t = std::max(t, lt);
    }
    return t;
}

}  // namespace

// Each axis is scaled to `size` on its own, so a source that isn't square would come out
// stretched; CookIcons passes a square canvas.
Image ShrinkSquare(const Image& src, int size) {
    // one pass per axis: each output pixel averages the run of source pixels it covers,
    // counting the partly covered ones at their share
    auto pass = [](const std::vector<double>& in, int w, int h, int outW, bool alongX) {
        const int n = alongX ? w : h, m = alongX ? h : w, outN = outW;
        // Source pixels per output pixel. From 512 to 48, r is 10.667: output 0 takes pixels 0 to
        // 9 whole and 0.667 of pixel 10, and output 1 starts with the other 0.333. The weights add
        // up to r, hence the division below.
        const double r = double(n) / outN;
        std::vector<double> out(static_cast<size_t>(alongX ? outN * h : w * outN) * 4, 0.0);
        for (int line = 0; line < m; ++line) {
            for (int o = 0; o < outN; ++o) {
                const double a = o * r, b = (o + 1) * r;
                double acc[4] = {0, 0, 0, 0};
                for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < n; ++i) {
                    const double wgt = std::min(b, i + 1.0) - std::max(a, double(i));
                    const size_t at = alongX ? (size_t(line) * w + i) * 4 : (size_t(i) * w + line) * 4;
                    for (int c = 0; c < 4; ++c) acc[c] += in[at + c] * wgt;
                }
                const size_t to =
                    alongX ? (size_t(line) * outN + o) * 4 : (size_t(o) * w + line) * 4;
                for (int c = 0; c < 4; ++c) out[to + c] = acc[c] / r;
            }
        }
        return out;
    };
    std::vector<double> pre(src.rgba.size());
    for (size_t i = 0; i < src.rgba.size(); i += 4) {
        const double a = src.rgba[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c) pre[i + c] = src.rgba[i + c] * a;
        pre[i + 3] = a;
    }
    std::vector<double> across = pass(pre, src.w, src.h, size, true);
    // The rows are already `size` wide after the first pass, so that is the width to step by here,
    // while the height is still the source's.
    std::vector<double> both = pass(across, size, src.h, size, false);
    Image out;
    out.Allocate(size, size);
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        const double a = both[i + 3];
        // Back to straight alpha. An opaque red pixel averaged with a clear one gives 127.5 at
        // alpha 0.5, which divides back to full red 255 with alpha 128.
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = a > 0 ? static_cast<std::uint8_t>(
                                          std::clamp(std::lround(both[i + c] / a), 0L, 255L))
                                    : 0;
        out.rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(std::lround(a * 255), 0L, 255L));
    }
    return out;
}

IconOutcome CookIcons(const fs::path& recipeFile, const fs::path& artRoot, const fs::path& outRoot,
                      fs::file_time_type toolTime, bool force) {
    IconOutcome outcome;
    Recipe recipe;
    std::string error;
    if (!ReadRecipe(recipeFile, artRoot, recipe, error)) {
        outcome.errors.push_back(error);
        return outcome;
    }
    auto iconPath = [&](int n) {
        const std::string dir = std::to_string(n) + "x" + std::to_string(n);
        return outRoot / dir / "apps" / (recipe.name + ".png");
    };
    // One missing or older icon makes all sizes be cooked again; an equal time still counts as
    // fresh.
    if (!force) {
        const fs::file_time_type newest = Newest(recipe, recipeFile, toolTime);
        bool fresh = true;
        std::error_code ec;
        for (int n : recipe.sizes) {
            auto t = fs::last_write_time(iconPath(n), ec);
            if (ec || t < newest) fresh = false;
        }
        if (fresh) {
            outcome.ok = outcome.upToDate = true;
            return outcome;
        }
    }
    // large enough that the biggest icon is averaged from at least two pixels a side
    const int big = std::max(512, 2 * *std::max_element(recipe.sizes.begin(), recipe.sizes.end()));
    // Pixels per canvas unit. A canvas of 220 with a largest icon of 48 gives big 512 and k about
    // 2.327.
    const double k = big / recipe.canvas;
    Image canvas;
    canvas.Allocate(big, big);
    for (const Layer& l : recipe.layers) {
        std::ifstream in(l.svg, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        SvgSize size = ReadSvgSize(text);
        // The buffer iterators leave the stream's state alone, so a false `in` means the open
        // failed. A bad layer is noted and the loop goes on, so one run reports them all.
        if (!in || !size.ok) {
            outcome.errors.push_back(l.svg.string() + ": " + (in ? size.error : "cannot open"));
            continue;
        }
        // A 60-unit-wide SVG placed at width 30 with k 2.327 is scaled by 1.164, about 70 pixels
        // wide. One factor serves both axes, which keeps the proportions.
        RasterResult r = RasteriseSvg(l.svg.string(), l.width / size.width * k);
        if (!r.ok) {
            outcome.errors.push_back(r.error);
            continue;
        }
        DrawOver(canvas, r.image, int(std::lround(l.cx * k - r.image.w / 2.0)),
                 int(std::lround(l.cy * k - r.image.h / 2.0)), l.mirror);
    }
    // Any failed layer stops the cook before the first write, so existing icons stay as they were.
    if (!outcome.errors.empty()) return outcome;
    for (int n : recipe.sizes) {
        const fs::path p = iconPath(n);
        std::error_code ec;
        // The error code isn't read: if the folder can't be made, the PNG write below fails and
        // reports it.
        fs::create_directories(p.parent_path(), ec);
        if (!ShrinkSquare(canvas, n).WritePng(p.string(), error)) {
            // Icons written before the failure remain on disk and in `written`, though ok stays
            // false.
            outcome.errors.push_back(error);
            return outcome;
        }
        outcome.written.push_back(p);
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace cook
