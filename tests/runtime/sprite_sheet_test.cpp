// Picture sheets as the cooker writes them: a page loads from its packed copy when that is
// sound, a missing or damaged packed copy is named once in the log and the PNG is decoded
// instead, hit-test alpha comes from whichever was loaded, and a damaged index is refused with
// one line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "runtime/core/Log.h"
#include "runtime/render/PageCodec.h"
#include "runtime/render/Sprite.h"
#include "tests/runtime/TestScripts.h"

namespace {

// A 4x2 page: the left half opaque, the right half with alpha `rightAlpha`.
SDL_Surface* MakePage(Uint8 rightAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            Uint32 a = x < 2 ? 255 : rightAlpha;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = (a << 24) | 0x00ff8040;
        }
    return s;
}

// A page packed as the cooker packs it (B,G,R,A rows in one zstd frame, with its checksum
// unless `checksum` is false), then `damage` done to the file's bytes.
std::string Packed(SDL_Surface* s, bool checksum = true) {
    std::string rows;
    for (int y = 0; y < s->h; ++y)
        rows.append(static_cast<const char*>(s->pixels) + y * s->pitch, size_t(s->w * 4));
    ZSTD_CCtx* ctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(ctx, ZSTD_c_checksumFlag, checksum ? 1 : 0);
    std::string frame(ZSTD_compressBound(rows.size()), '\0');
    frame.resize(ZSTD_compress2(ctx, frame.data(), frame.size(), rows.data(), rows.size()));
    ZSTD_freeCCtx(ctx);
    return rt::PackedHeader(s->w, s->h, frame.size()) + frame;
}

void WritePacked(const std::filesystem::path& p, SDL_Surface* s,
                 const std::function<void(std::string&)>& damage) {
    std::string bytes = Packed(s);
    if (damage) damage(bytes);
    std::ofstream(p, std::ios::binary) << bytes;
}

class SpriteSheets : public ::testing::Test {
  protected:
    // One sheet "T/<id>" whose PNG page has right-half alpha pngRight and whose packed page (when
    // listed) has packedRight; writePacked false lists a packed page that is not there.
    void MakeSheet(const std::string& id, bool listPacked, bool writePacked = true,
                   const std::function<void(std::string&)>& damage = nullptr, Uint8 pngRight = 0,
                   Uint8 packedRight = 128) {
        std::filesystem::create_directories(assets_.Dir() / "sheets/T");
        SDL_Surface* png = MakePage(pngRight);
        IMG_SavePNG(png, (assets_.Dir() / ("sheets/T/" + id + ".png")).c_str());
        SDL_FreeSurface(png);
        std::string packed;
        if (listPacked) {
            if (writePacked) {
                SDL_Surface* r = MakePage(packedRight);
                WritePacked(assets_.Dir() / ("sheets/T/" + id + ".zpx"), r, damage);
                SDL_FreeSurface(r);
            }
            packed = R"(, "packed": [")" + id + R"(.zpx"])";
        }
        assets_.Write(
            "sheets/T/" + id + ".json",
            R"({"sheet": "T/)" + id + R"(", "pages": [")" + id + R"(.png"])" + packed +
                R"(, "sprites": [{"name": "dot", "page": 0, "rect": [0, 0, 4, 2], "size": [40, 20]}]})");
    }
    tst::TempAssets assets_;
};

struct PackedCase {
    const char* id;
    bool listPacked, writePacked;
    std::function<void(std::string&)> damage;
    float rightAlpha;  // 128/255: the packed copy was used, 0: the PNG
    int named;         // lines naming the packed copy
};

// Every way a packed copy can be there, missing or damaged: cut anywhere, a header that lies
// about the size or the length, a page larger than phones take, a damaged byte among the
// pixels, a frame without its checksum.
std::vector<PackedCase> PackedCases() {
    auto setU32 = [](size_t at, uint32_t v) {
        return [=](std::string& b) {
            for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
        };
    };
    SDL_Surface* page = MakePage(128);
    const std::string sound = Packed(page), unchecked = Packed(page, false);
    SDL_FreeSurface(page);
    return {
        {"packed_ok", true, true, nullptr, 128 / 255.0f, 0},
        {"png_only", false, false, nullptr, 0, 0},
        {"packed_missing", true, false, nullptr, 0, 1},
        {"packed_cut", true, true, [](std::string& b) { b.resize(30); }, 0, 1},
        {"packed_last_byte", true, true, [](std::string& b) { b.pop_back(); }, 0, 1},
        {"packed_empty", true, true, [](std::string& b) { b.clear(); }, 0, 1},
        {"packed_header_only", true, true, [](std::string& b) { b.resize(rt::kPackedHeader); }, 0,
         1},
        {"packed_magic", true, true, [](std::string& b) { b[3] = '2'; }, 0, 1},
        {"packed_width", true, true, setU32(4, 5), 0, 1},
        {"packed_narrower", true, true, [=](std::string& b) { setU32(4, 2)(b), setU32(12, 8)(b); },
         0, 1},
        {"packed_pitch", true, true, setU32(12, 20), 0, 1},
        {"packed_huge", true, true, setU32(8, 20000), 0, 1},
        {"packed_over_a_phone", true, true,
         [=](std::string& b) { setU32(4, 4096)(b), setU32(12, 4096 * 4)(b); }, 0, 1},
        {"packed_length", true, true, setU32(16, 3), 0, 1},
        {"packed_long", true, true, [](std::string& b) { b += "extra"; }, 0, 1},
        {"packed_pixel", true, true, [](std::string& b) { b[b.size() - 6] ^= 0x5a; }, 0, 1},
        {"packed_no_checksum", true, true, [=](std::string& b) { b = unchecked; }, 0, 1},
        {"packed_twice", true, true,
         [=](std::string& b) {
             std::string frame = sound.substr(rt::kPackedHeader);
             b = rt::PackedHeader(4, 2, frame.size() * 2) + frame + frame;
         },
         0, 1},
    };
}

// Which copy of a page is loaded: the packed copy whenever it is sound (its alpha is 128 on the
// right), else the PNG (alpha 0), with one line naming a missing or damaged packed copy. Either
// way the page uploads as a texture and still answers hit tests afterwards.
TEST_F(SpriteSheets, APageLoadsFromItsPackedCopyWhenSoundElseFromThePng) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    for (const PackedCase& c : PackedCases()) {
        MakeSheet(c.id, c.listPacked, c.writePacked, c.damage);
        rt::LogCapture cap;
        rt::SpriteRef s = rt::SpriteLibrary::Get().Find(std::string("T/") + c.id + "/dot");
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_EQ(s->size.x, 40) << c.id;
        EXPECT_FLOAT_EQ(s->AlphaAt(0.1f, 0.5f), 1.0f) << c.id;
        EXPECT_NEAR(s->AlphaAt(0.9f, 0.5f), c.rightAlpha, 1e-6) << c.id;
        EXPECT_NE(s->Texture(r), nullptr) << c.id;
        EXPECT_NEAR(s->AlphaAt(0.9f, 0.5f), c.rightAlpha, 1e-6) << c.id << " after the upload";
        EXPECT_EQ(cap.Count(std::string(c.id) + ".zpx"), c.named)
            << c.id << ": " << ::testing::PrintToString(cap.lines);
        EXPECT_EQ(cap.lines.size(), size_t(c.named)) << c.id;
    }
    rt::SpriteLibrary::Get().ReleaseTextures();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// The app ships each page once, as its packed copy: with no PNG beside it, a sound packed copy
// loads as before, and a missing or damaged one leaves the page's pictures out with one line
// naming it (the game goes on); the asset check takes the packed copy alone as the page.
TEST_F(SpriteSheets, APageShippedAsItsPackedCopyAloneLoadsOrIsLeftOutWithOneLine) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::vector<std::string> bad;
    for (const PackedCase& c : PackedCases()) {
        if (!c.listPacked) continue;
        const std::string id = std::string("alone_") + c.id;
        MakeSheet(id, true, c.writePacked, c.damage);
        std::filesystem::remove(assets_.Dir() / ("sheets/T/" + id + ".png"));
        rt::LogCapture cap;
        rt::SpriteRef s = rt::SpriteLibrary::Get().Find("T/" + id + "/dot");
        ASSERT_NE(s, nullptr) << id;
        if (c.named == 0) {
            EXPECT_NEAR(s->AlphaAt(0.9f, 0.5f), 128 / 255.0f, 1e-6) << id;
            EXPECT_NE(s->Texture(r), nullptr) << id;
            EXPECT_TRUE(cap.lines.empty()) << id << ": " << ::testing::PrintToString(cap.lines);
            continue;
        }
        bad.push_back(id);
        EXPECT_EQ(s->Texture(r), nullptr) << id;
        EXPECT_EQ(s->Texture(r), nullptr) << id << ", asked again";
        ASSERT_EQ(cap.lines.size(), 1u) << id << ": " << ::testing::PrintToString(cap.lines);
        EXPECT_EQ(cap.lines[0].find("sheets/T/" + id + ".zpx: "), 0u) << cap.lines[0];
        EXPECT_NE(cap.lines[0].find("; its pictures are left out"), std::string::npos)
            << cap.lines[0];
    }
    std::sort(bad.begin(), bad.end());  // the check goes through the sheets in name order
    std::vector<std::string> problems = rt::CheckSheetFiles();
    ASSERT_EQ(problems.size(), bad.size()) << ::testing::PrintToString(problems);
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(problems[i].find("sheets/T/" + bad[i] + ".json: packed[0]: "), 0u)
            << problems[i];
    rt::SpriteLibrary::Get().ReleaseTextures();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// The pages a scene shows as it comes in are decoded side by side (in the software renderer
// straight into their textures): every case above shown at once and preloaded together loads
// as it does alone (the same copy, the same one line for a bad packed copy, a texture holding
// the page each), and a page with no transparent pixel is known as opaque from the copy that
// was loaded.
TEST_F(SpriteSheets, PagesPreloadedTogetherLoadAsEachDoesAlone) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    rt::SpriteLibrary& lib = rt::SpriteLibrary::Get();
    lib.BeginScene();
    const std::vector<PackedCase> cases = PackedCases();
    std::vector<rt::SpriteRef> sprites;
    int named = 0;
    for (const PackedCase& c : cases) {
        const std::string id = std::string("together_") + c.id;
        MakeSheet(id, c.listPacked, c.writePacked, c.damage);
        sprites.push_back(lib.Find("T/" + id + "/dot"));
        ASSERT_NE(sprites.back(), nullptr) << id;
        lib.Want(sprites.back(), true);
        named += c.named;
    }
    // opaque in its packed copy (its PNG is not), and a PNG-only page with no transparent pixel
    MakeSheet("together_opaque", true, true, nullptr, 0, 255);
    MakeSheet("together_opaque_png", false, false, nullptr, 255);
    rt::SpriteRef opaque = lib.Find("T/together_opaque/dot");
    rt::SpriteRef pngOnly = lib.Find("T/together_opaque_png/dot");
    lib.Want(opaque, true);
    lib.Want(pngOnly, true);

    rt::LogCapture cap;
    EXPECT_EQ(lib.Preload(r), int(cases.size()) + 2);
    EXPECT_EQ(int(cap.lines.size()), named) << ::testing::PrintToString(cap.lines);
    for (size_t i = 0; i < cases.size(); ++i) {
        const PackedCase& c = cases[i];
        EXPECT_EQ(cap.Count(std::string("together_") + c.id + ".zpx"), c.named) << c.id;
        EXPECT_NEAR(sprites[i]->AlphaAt(0.9f, 0.5f), c.rightAlpha, 1e-6) << c.id;
        EXPECT_FALSE(sprites[i]->OnOpaquePage()) << c.id;
    }
    EXPECT_TRUE(opaque->OnOpaquePage());
    EXPECT_TRUE(pngOnly->OnOpaquePage());
    // each texture holds its page: the opaque left half drawn over black shows its colour
    sprites.push_back(opaque);
    sprites.push_back(pngOnly);
    for (rt::SpriteRef s : sprites) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Texture* t = s->Texture(r);
        ASSERT_NE(t, nullptr) << s->path;
        SDL_RenderCopy(r, t, nullptr, nullptr);
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        EXPECT_EQ(px & 0xffffff, 0xff8040u) << s->path;
    }
    EXPECT_EQ(lib.Preload(r), 0) << "every shown page has its texture";
    lib.ReleaseTextures();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A page's alpha is kept for hit tests only where some pixel is not opaque: an opaque page (a
// background) keeps none and hits everywhere, through a renderer change and a release, and a
// page whose transparency shows only in its last row still answers every pixel.
TEST_F(SpriteSheets, AnOpaquePageKeepsNoAlphaAndStillHitsEverywhere) {
    // 4x3, opaque but for the last pixel of the last row (alpha 0) when `late`
    auto page = [](bool late) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    (late && y == 2 && x == 3 ? 0u : 0xff000000u) | 0x00ff8040;
        return s;
    };
    std::filesystem::create_directories(assets_.Dir() / "sheets/T");
    for (auto [id, late, packed] : {std::tuple{"solid", false, true}, {"solid_png", false, false},
                                    {"late", true, true}, {"late_png", true, false}}) {
        SDL_Surface* s = page(late);
        const std::string base = std::string("sheets/T/") + id;
        IMG_SavePNG(s, (assets_.Dir() / (base + ".png")).c_str());
        if (packed) WritePacked(assets_.Dir() / (base + ".zpx"), s, nullptr);
        SDL_FreeSurface(s);
        // no page sizes: "wide" is found outside the page once its pixels are read
        assets_.Write(base + ".json", std::string(R"({"pages": [")") + id + R"(.png"])" +
                                          (packed ? R"(, "packed": [")" + std::string(id) +
                                                        R"(.zpx"])"
                                                  : "") +
                                          R"(, "sprites": [{"name": "dot", "rect": [0, 0, 4, 3]},
                                          {"name": "wide", "rect": [2, 0, 4, 3]}]})");
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    rt::SpriteLibrary& lib = rt::SpriteLibrary::Get();
    lib.BeginScene();
    const rt::PageStats before = lib.Stats();
    std::map<std::string, rt::SpriteRef> dot;
    for (const char* id : {"solid", "solid_png", "late", "late_png"}) {
        dot[id] = lib.Find(std::string("T/") + id + "/dot");
        ASSERT_NE(dot[id], nullptr) << id;
        lib.Want(dot[id], true);
    }
    rt::LogCapture cap;  // the four "wide" lines
    EXPECT_EQ(lib.Preload(r), 4);
    rt::PageStats st = lib.Stats();
    EXPECT_EQ(st.pages - before.pages, 4);
    EXPECT_EQ(st.textures - before.textures, 4);
    EXPECT_EQ(st.pixelBytes, before.pixelBytes) << "no alpha is held before a hit test asks";
    const int readsBefore = lib.AlphaReads();
    // (u, v) with v up: v 0.1 is the last row, 0.9 the first
    auto check = [&](const char* when) {
        for (const char* id : {"solid", "solid_png"}) {
            EXPECT_TRUE(dot[id]->OnOpaquePage()) << id << when;
            for (float u : {0.1f, 0.9f})
                for (float v : {0.1f, 0.9f})
                    EXPECT_FLOAT_EQ(dot[id]->AlphaAt(u, v), 1.0f) << id << when;
        }
        for (const char* id : {"late", "late_png"}) {
            EXPECT_FALSE(dot[id]->OnOpaquePage()) << id << when;
            EXPECT_FLOAT_EQ(dot[id]->AlphaAt(0.9f, 0.1f), 0.0f) << id << when;
            EXPECT_FLOAT_EQ(dot[id]->AlphaAt(0.6f, 0.1f), 1.0f) << id << when;
            EXPECT_FLOAT_EQ(dot[id]->AlphaAt(0.9f, 0.9f), 1.0f) << id << when;
        }
        for (const char* id : {"solid", "late_png"})
            EXPECT_FLOAT_EQ(lib.Find(std::string("T/") + id + "/wide")->AlphaAt(0.5f, 0.5f), 0.0f)
                << id << when << ": refused, not hit";
    };
    check("");
    EXPECT_EQ(lib.Stats().pixelBytes - before.pixelBytes, 2u * 4 * 3)
        << "the two late pages' alpha only, read from their files when first asked for";
    EXPECT_EQ(lib.AlphaReads() - readsBefore, 2);
    // another renderer: the pages are decoded again for it
    lib.ReleaseTextures();
    SDL_Renderer* r2 = SDL_CreateSoftwareRenderer(target);
    for (auto& [id, s] : dot) EXPECT_NE(s->Texture(r2), nullptr) << id;
    check(" on the second renderer");
    // a scene that wants none of them frees them all; a hit test loads its page again
    lib.BeginScene();
    lib.ReleaseUnwanted();
    st = lib.Stats();
    EXPECT_EQ(st.pages, 0);
    EXPECT_EQ(st.pixelBytes, 0u);
    check(" once released");
    EXPECT_EQ(cap.lines.size(), 4u) << ::testing::PrintToString(cap.lines);
    lib.ReleaseTextures();
    SDL_DestroyRenderer(r2);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A PNG of a few bytes whose header claims w x h pixels: a signature, a header chunk, one
// small compressed row and the end, every chunk with its right checksum (so a decoder believes
// it).
std::string PngClaiming(uint32_t w, uint32_t h) {
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        std::string body = type + data;
        uint32_t crc = 0xffffffffu;
        for (unsigned char c : body) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return be32(uint32_t(data.size())) + body + be32(~crc);
    };
    const std::string row("\x78\x9c\x63\x60\x00\x02\x00\x00\x05\x00\x01", 11);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5)) +
           chunk("IDAT", row) + chunk("IEND", "");
}

// A page is checked against its index's size and the largest page phones take before any of
// its pixels are decoded: a few bytes claiming 65535x65535 pixels, a PNG or packed copy of
// another size than the index says, or a file that is no PNG leave the page out (nothing drawn,
// nothing hit) with one line naming the file (both files when both were tried); a packed copy
// refused so falls back to a sound PNG. Without the check the first case takes 16 GB.
TEST_F(SpriteSheets, APictureIsCheckedAgainstItsIndexBeforeItIsDecoded) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* page = MakePage(0);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    struct Case {
        const char* id;
        std::string png;          // "" for the 4x2 page
        const char* sizes;        // the index's "sizes" field, or ""
        bool packed;              // a sound packed copy of the 8x2 picture is listed
        const char* named;        // the file the one line names, "" for none
        const char* why;          // part of the line
        bool drawn;               // the page loads (from the PNG)
    } cases[] = {
        {"bomb", PngClaiming(65535, 65535), "", false, "bomb.png", "claims 65535x65535", false},
        {"bomb_sized", PngClaiming(65535, 65535), R"(, "sizes": [[4, 2]])", false,
         "bomb_sized.png", "claims 65535x65535", false},
        {"over_a_phone", PngClaiming(4096, 2), "", false, "over_a_phone.png", "2048 a side",
         false},
        {"zero", PngClaiming(0, 2), "", false, "zero.png", "claims 0x2", false},
        {"not_its_size", "", R"(, "sizes": [[8, 2]])", false, "not_its_size.png",
         "is 4x2, the index says 8x2", false},
        {"not_png", "GIF89a\x01\x00\x01\x00 and so on", "", false, "not_png.png",
         "not a PNG picture", false},
        {"packed_not_its_size", "", R"(, "sizes": [[4, 2]])", true,
         "packed_not_its_size.zpx", "is 8x2, the index says 4x2", true},
        {"both_refused", PngClaiming(65535, 65535), R"(, "sizes": [[4, 2]])", true,
         "both_refused.png: claims 65535x65535", "both_refused.zpx: is 8x2, the index says 4x2",
         false},
        {"sound", "", R"(, "sizes": [[4, 2]])", false, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string base = std::string("sheets/T/") + c.id;
        std::filesystem::create_directories(assets_.Dir() / "sheets/T");
        if (c.png.empty())
            IMG_SavePNG(page, (assets_.Dir() / (base + ".png")).c_str());
        else
            assets_.Write(base + ".png", c.png);
        if (c.packed) WritePacked(assets_.Dir() / (base + ".zpx"), other, nullptr);
        assets_.Write(base + ".json",
                      std::string(R"({"pages": [")") + c.id + R"(.png"])" +
                          (c.packed ? std::string(R"(, "packed": [")") + c.id + R"(.zpx"])" : "") +
                          c.sizes +
                          R"(, "sprites": [{"name": "dot", "rect": [0, 0, 1, 1]}]})");
        rt::LogCapture cap;
        rt::SpriteRef s = rt::SpriteLibrary::Get().Find(std::string("T/") + c.id + "/dot");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Texture(r) != nullptr, c.drawn);
        EXPECT_EQ(s->Texture(r) != nullptr, c.drawn) << "tried once, not at every frame";
        if (*c.named) {
            ASSERT_EQ(cap.lines.size(), 1u) << ::testing::PrintToString(cap.lines);
            EXPECT_NE(cap.lines[0].find(std::string("sheets/T/") + c.named), std::string::npos)
                << cap.lines[0];
            EXPECT_NE(cap.lines[0].find(c.why), std::string::npos) << cap.lines[0];
        } else {
            EXPECT_TRUE(cap.lines.empty()) << ::testing::PrintToString(cap.lines);
        }
    }
    SDL_FreeSurface(other);
    SDL_FreeSurface(page);
    rt::SpriteLibrary::Get().ReleaseTextures();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST_F(SpriteSheets, ADamagedIndexIsRefusedWithOneLineNamingIt) {
    struct Case {
        const char* id;
        const char* json;
    } cases[] = {
        {"bad_json", "{not json"},
        {"no_rect", R"({"pages": ["a.png"], "sprites": [{"name": "dot"}]})"},
        {"bad_page",
         R"({"pages": ["a.png"], "sprites": [{"name": "dot", "page": 3, "rect": [0, 0, 1, 1]}]})"},
        {"packed_count", R"({"pages": ["a.png"], "packed": [], "sprites": []})"},
        {"big_number",
         R"({"pages": ["a.png"], "sprites": [{"name": "dot", "rect": [1e400, 0, 1, 1]}]})"},
        {"pages_text", R"({"pages": "a.png", "sprites": []})"},
        {"no_pages", R"({"pages": [], "sprites": []})"},
        {"page_number", R"({"pages": [7], "sprites": []})"},
        {"sprites_object", R"({"pages": ["a.png"], "sprites": {"name": "dot"}})"},
        {"sizes_short", R"({"pages": ["a.png"], "sizes": [], "sprites": []})"},
        {"sizes_huge", R"({"pages": ["a.png"], "sizes": [[1e10, 4]], "sprites": []})"},
        {"bad_utf8", "{\"pages\": [\"a\xff.png\"], \"sprites\": []}"},
        {"array", "[]"},
    };
    for (auto& c : cases) {
        assets_.Write(std::string("sheets/T/") + c.id + ".json", c.json);
        rt::LogCapture cap;
        EXPECT_EQ(rt::SpriteLibrary::Get().Find(std::string("T/") + c.id + "/dot"), nullptr)
            << c.id;
        EXPECT_EQ(cap.Count(std::string("sheets/T/") + c.id + ".json"), 1) << c.id;
        EXPECT_EQ(rt::SpriteLibrary::Get().Find(std::string("T/") + c.id + "/dot"), nullptr)
            << c.id;
        EXPECT_EQ(cap.lines.size(), 1u) << "named once, not at every lookup: " << c.id;
    }
}

TEST_F(SpriteSheets, AWrongSpriteIsLeftOutWithOneLineAndTheOthersStay) {
    struct Case {
        const char* id;
        const char* entry;  // the sprite "bad"; the sheet also has a sound sprite "good"
        const char* why;    // part of the line
    } cases[] = {
        {"outside", R"({"name": "bad", "rect": [3, 0, 2, 2]})", "lies outside the 4x2 pixels"},
        {"below", R"({"name": "bad", "rect": [0, 1, 4, 2]})", "lies outside"},
        {"negative", R"({"name": "bad", "rect": [-1, 0, 2, 2]})", "sprites[1].rect"},
        {"empty_rect", R"({"name": "bad", "rect": [0, 0, 0, 2]})", "sprites[1].rect"},
        {"rect_text", R"({"name": "bad", "rect": "0 0 1 1"})", "sprites[1].rect"},
        {"rect_floats", R"({"name": "bad", "rect": [0.5, 0, 1, 1]})", "sprites[1].rect"},
        {"rect_overflow", R"({"name": "bad", "rect": [2147483647, 0, 1, 1]})", "sprites[1].rect"},
        {"page_past", R"({"name": "bad", "page": 1, "rect": [0, 0, 1, 1]})", "sprites[1].page"},
        {"page_text", R"({"name": "bad", "page": "0", "rect": [0, 0, 1, 1]})", "sprites[1].page"},
        {"size_huge", R"({"name": "bad", "rect": [0, 0, 1, 1], "size": [1e300, 1]})",
         "sprites[1].size"},
        {"pivot_short", R"({"name": "bad", "rect": [0, 0, 1, 1], "pivot": [0.5]})",
         "sprites[1].pivot"},
        {"twice", R"({"name": "good", "rect": [0, 0, 1, 1]})", "already sprites[0]"},
        {"no_name", R"({"rect": [0, 0, 1, 1]})", "sprites[1].name"},
        {"not_object", "17", "sprites[1]: must be an object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = std::string("S/") + c.id;
        std::filesystem::create_directories(assets_.Dir() / "sheets/S");
        SDL_Surface* png = MakePage(0);
        IMG_SavePNG(png, (assets_.Dir() / ("sheets/S/" + std::string(c.id) + ".png")).c_str());
        SDL_FreeSurface(png);
        assets_.Write("sheets/" + id + ".json", std::string(R"({"pages": [")") + c.id +
                                                    R"(.png"], "sizes": [[4, 2]],
                         "sprites": [{"name": "good", "rect": [0, 0, 2, 2]}, )" +
                                                    c.entry + "]}");
        rt::LogCapture cap;
        EXPECT_EQ(rt::SpriteLibrary::Get().Find(id + "/bad"), nullptr);
        ASSERT_NE(rt::SpriteLibrary::Get().Find(id + "/good"), nullptr);
        EXPECT_EQ(rt::SpriteLibrary::Get().LoadAll(id).size(), 1u);
        ASSERT_EQ(cap.lines.size(), 1u) << ::testing::PrintToString(cap.lines);
        EXPECT_EQ(cap.lines[0].rfind("sheets/" + id + ".json: ", 0), 0u) << cap.lines[0];
        EXPECT_NE(cap.lines[0].find(c.why), std::string::npos) << cap.lines[0];
        EXPECT_NE(cap.lines[0].find("left out"), std::string::npos) << cap.lines[0];
    }
}

TEST_F(SpriteSheets, WithoutPageSizesARectangleOutsideIsFoundWhenThePageLoads) {
    // a hand-made index: the 4x2 page is known only once its pixels are read
    MakeSheet("no_sizes", false);
    assets_.Write("sheets/T/no_sizes.json",
                  R"({"pages": ["no_sizes.png"], "sprites": [{"name": "dot", "rect": [0, 0, 4, 2]},
                      {"name": "wide", "rect": [2, 0, 4, 2]}]})");
    rt::LogCapture cap;
    rt::SpriteRef wide = rt::SpriteLibrary::Get().Find("T/no_sizes/wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(cap.lines.empty());
    EXPECT_FLOAT_EQ(wide->AlphaAt(0.1f, 0.5f), 0.0f) << "refused: not drawn, not hit";
    ASSERT_EQ(cap.lines.size(), 1u) << ::testing::PrintToString(cap.lines);
    EXPECT_NE(cap.lines[0].find("sheets/T/no_sizes.json: sprite \"wide\": rect [2, 0, 4, 2] lies "
                                "outside the 4x2 pixels of page 0"),
              std::string::npos)
        << cap.lines[0];
    EXPECT_FLOAT_EQ(rt::SpriteLibrary::Get().Find("T/no_sizes/dot")->AlphaAt(0.1f, 0.5f), 1.0f);
    EXPECT_EQ(cap.lines.size(), 1u);
}

TEST_F(SpriteSheets, TheAssetCheckNamesRectanglesOutsideTheirPageMissingAndBadPages) {
    MakeSheet("checked", true);
    assets_.Write("sheets/T/checked.json",
                  R"({"pages": ["checked.png"], "packed": ["checked.zpx"],
                      "sprites": [{"name": "dot", "rect": [0, 0, 4, 2]},
                                  {"name": "play", "rect": [1, 1, 4, 2]}]})");
    assets_.Write("sheets/T/lost.json", R"({"pages": ["lost.png"], "sprites": []})");
    assets_.Write("sheets/T/checked.layout.json", "{}");  // a cooked extra, not an index
    MakeSheet("damaged", true, true, [](std::string& b) { b[b.size() - 6] ^= 0x5a; });
    MakeSheet("unpacked", true, false);
    // a page wider than phones take (a texture they could not make)
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 2049, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(wide, (assets_.Dir() / "sheets/T/wide.png").c_str());
    SDL_FreeSurface(wide);
    assets_.Write("sheets/T/wide.json", R"({"pages": ["wide.png"], "sprites": []})");
    std::vector<std::string> problems = rt::CheckSheetFiles();
    ASSERT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].find("sheets/T/checked.json: sprite \"play\": rect [1, 1, 4, 2] lies "
                               "outside the 4x2 pixels of page 0"),
              0u)
        << problems[0];
    EXPECT_EQ(problems[1].find("sheets/T/damaged.json: packed[0]: sheets/T/damaged.zpx: damaged "
                               "pixels"),
              0u)
        << problems[1];
    EXPECT_EQ(problems[2], "sheets/T/lost.json: pages[0]: missing page sheets/T/lost.png");
    EXPECT_EQ(problems[3],
              "sheets/T/unpacked.json: packed[0]: missing packed page sheets/T/unpacked.zpx");
    EXPECT_EQ(problems[4],
              "sheets/T/wide.json: pages[0]: sheets/T/wide.png is 2049x1, more than the 2048 "
              "pixels a side phones take");
}

}  // namespace

namespace {
// A picture held by path (one of several looks) reads its sheet's index when first asked for,
// not when its field is read, and a missing one says so in one line, once, when asked for.
TEST_F(SpriteSheets, APictureByPathReadsItsSheetWhenFirstAskedFor) {
    MakeSheet("by_path", false);
    rt::SpriteLibrary& lib = rt::SpriteLibrary::Get();
    rt::LoadContext ctx;
    ctx.file = "prefabs/Baby.json";
    ctx.where = "Baby";
    rt::SpriteByPath shown, missing, none;
    const int loads = lib.sheetLoads;
    ASSERT_TRUE(rt::FieldCodec<rt::SpriteByPath>::Read(shown, rt::json("T/by_path/dot"), ctx));
    ASSERT_TRUE(rt::FieldCodec<rt::SpriteByPath>::Read(missing, rt::json("T/by_path/no"), ctx));
    ASSERT_TRUE(rt::FieldCodec<rt::SpriteByPath>::Read(none, rt::json(nullptr), ctx));
    EXPECT_FALSE(rt::FieldCodec<rt::SpriteByPath>::Read(none, rt::json(7), ctx));
    EXPECT_EQ(lib.sheetLoads, loads) << "no index read as the fields are read";
    EXPECT_EQ(rt::FieldCodec<rt::SpriteByPath>::Write(shown), rt::json("T/by_path/dot"));

    rt::LogCapture cap;
    rt::SpriteRef dot = shown.Get();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot, lib.Find("T/by_path/dot"));
    EXPECT_EQ(lib.sheetLoads, loads + 1);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(lib.sheetLoads, loads + 1) << "the index is read once";
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0], "prefabs/Baby.json: Baby: missing picture \"T/by_path/no\"");
}
}  // namespace
