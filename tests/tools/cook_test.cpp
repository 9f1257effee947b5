// Tests of nursery_cook, the build step that turns SVG art folders into PNG sheet pages, their
// packed copies and a JSON index. They run the real tool (built next to the game binary) on
// real files in a scratch folder and read its output back with SDL2_image and the game's page
// decoder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/render/PageCodec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The tool is looked up next to the binary named by the NURSERY_BINARY macro, so the tests need no
// install step and do not search PATH.
std::string CookerPath() {
    return (fs::path(NURSERY_BINARY).parent_path() / "nursery_cook").string();
}

// The rectangle fills the whole canvas, so any pixel inside the cooked picture has a known colour.
// Markup in extra comes after the rectangle and therefore draws on top of it.
std::string Svg(int w, int h, const std::string& fill, const std::string& extra = "") {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w
      << "\" height=\"" << h << "\" fill=\"" << fill << "\"/>" << extra << "</svg>\n";
    return s.str();
}

// Creates missing parent folders, so a test can name a nested path directly. The temporary stream
// closes at the end of the statement, which puts the text on disk before the cooker starts.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Parsing runs with exceptions off: a missing or malformed file gives a discarded value instead of
// throwing, so the failure shows up in the caller's own checks.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

// What one run of the cooker left behind. The code stays -1 unless the process exited normally, so
// an abnormal end cannot pass for success.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Each test writes art under src, runs Cook() and inspects out. The cooker is a separate process,
// so files, exit code and printed text are all a test can observe.
class CookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name in the path keeps tests of one run out of each other's files.
        root =
            fs::temp_directory_path() /
            ("nursery_cook_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since TearDown does not happen when the
        // process is killed. Only src is created here; out is left for the cooker or the test to
        // make.
        fs::remove_all(root);
        src = root / "art";
        out = root / "sheets";
        fs::create_directories(src);
        ASSERT_TRUE(fs::exists(CookerPath())) << "nursery_cook is built with the game";
    }
    void TearDown() override { fs::remove_all(root); }

    RunResult Cook(const std::string& extraArgs = "") {
        // Every path is quoted for the shell, but extraArgs is pasted in as it is, so callers
        // quote paths of their own. Both output streams go to files directly under root, outside
        // src and out, where they are neither art nor cooked output. The redirection needs root to
        // exist, which SetUp ensures.
        std::string cmd = "\"" + CookerPath() + "\" --src \"" + src.string() + "\" --out \"" +
                          out.string() + "\" " + extraArgs + " >\"" + (root / "out.txt").string() +
                          "\" 2>\"" + (root / "err.txt").string() + "\"";
        int status = std::system(cmd.c_str());
        RunResult r;
        // std::system returns a wait status, not an exit code. It has to be unpacked, and anything
        // but a normal exit becomes -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream o(root / "out.txt"), e(root / "err.txt");
        std::stringstream so, se;
        so << o.rdbuf();
        se << e.rdbuf();
        r.out = so.str();
        r.err = se.str();
        return r;
    }
    // File times are coarse; a short pause makes the next write strictly newer than the cook.
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

    // RGBA of one page pixel.
    static SDL_Color Pixel(SDL_Surface* s, int x, int y) {
        Uint32 v = 0;
        // Rows are stepped by pitch because a surface may pad them, and x * 4 requires a 32-bit
        // format, which both loaders below provide. Coordinates are not checked. Unpacking through
        // the surface's own format lets an RGBA32 page and an ARGB8888 page be compared channel by
        // channel.
        std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        SDL_Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Returns null when the file is missing or cannot be decoded. The conversion guarantees the
    // four bytes per pixel that Pixel() reads, whatever layout the PNG loaded with. The caller
    // frees the result.
    static SDL_Surface* LoadPage(const fs::path& p) {
        SDL_Surface* raw = IMG_Load(p.string().c_str());
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return s;
    }

    // The packed copy of a page decoded by the game's decoder, as an ARGB8888 surface.
    static SDL_Surface* LoadPacked(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        rt::PackedPage page;
        // The decoder calls return a string, and a non-empty one is treated as failure and becomes
        // null. The header has to be read first because its width and height size the surface.
        if (!rt::ReadPackedHeader(data, bytes.size(), page).empty()) return nullptr;
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, page.w, page.h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The decoder writes straight into the surface and is given no pitch. That fits because
        // SDL lays out a 32-bit surface in rows of exactly w * 4 bytes.
        if (!rt::DecodePackedPage(data, bytes.size(), page, static_cast<uint8_t*>(s->pixels))
                 .empty()) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        return s;
    }
    // Every pixel of the packed copy is the PNG's.
    static void ExpectPackedIsPng(const fs::path& png, const fs::path& zpx) {
        SDL_Surface* a = LoadPage(png);
        SDL_Surface* b = LoadPacked(zpx);
        // A failed ASSERT here leaves only this helper; the calling test carries on. Sizes must
        // match before the loop, since both pages are read with the same coordinates.
        ASSERT_NE(a, nullptr) << png;
        ASSERT_NE(b, nullptr) << zpx;
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        // Differences are counted and checked once, so a wrong page gives one failure message
        // instead of one for each pixel.
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                SDL_Color ca = Pixel(a, x, y), cb = Pixel(b, x, y);
                differ += ca.r != cb.r || ca.g != cb.g || ca.b != cb.b || ca.a != cb.a;
            }
        EXPECT_EQ(differ, 0) << zpx;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }

    // root is the scratch folder that TearDown deletes; src and out inside it are passed as --src
    // and --out.
    fs::path root, src, out;
};

TEST_F(CookTest, SheetHoldsScaledPicturesWithPivotsOrderAndCopiedJson) {
    Write(src / "Ui/Small/red.svg", Svg(100, 60, "#FF0000"));
    Write(src / "Ui/Small/blue.svg", Svg(40, 80, "#0000FF"));
    Write(src / "Ui/Small/green.svg", Svg(30, 30, "#00FF00"));
    // Only green is listed in "order", so the other two have to follow by name. The scale of 0.5
    // makes picture sizes on the page differ from the source sizes, which lets the test tell the
    // two apart.
    Write(src / "Ui/Small/sheet.json", R"({"scale": 0.5, "order": ["green"]})");
    // Only red has a pivot, so blue and green show the default of (0.5, 0.5).
    Write(src / "Ui/Small/pivots.json", R"({"red": [0.25, 1]})");
    Write(src / "Ui/Small/layout.json", R"({"slots": {"Head": {"pos": [0, 10]}}})");
    RunResult r = Cook();
    ASSERT_EQ(r.code, 0) << r.err;

    json j = ReadJson(out / "Ui/Small.json");
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["sheet"], "Ui/Small");
    // Page names are relative to the index's own folder: "Small.png", not "Ui/Small.png".
    ASSERT_EQ(j["pages"], json::array({"Small.png"}));
    ASSERT_EQ(j["packed"], json::array({"Small.zpx"}));
    ExpectPackedIsPng(out / "Ui/Small.png", out / "Ui/Small.zpx");
    ASSERT_EQ(j["sprites"].size(), 3u);
    // "order" first, then by name.
    EXPECT_EQ(j["sprites"][0]["name"], "green");
    EXPECT_EQ(j["sprites"][1]["name"], "blue");
    EXPECT_EQ(j["sprites"][2]["name"], "red");

    SDL_Surface* page = LoadPage(out / "Ui/Small.png");
    ASSERT_NE(page, nullptr);
    struct Want {
        int w, h, canvasW, canvasH;
        Uint8 r, g, b;
        double px, py;
    };
    // Listed in the expected sprite order: green, blue, red. The first pair is the size on the
    // page and the second the unscaled source size, so red is 50x30 from a 100x60 canvas at scale
    // 0.5.
    const Want want[] = {{15, 15, 30, 30, 0, 255, 0, 0.5, 0.5},
                         {20, 40, 40, 80, 0, 0, 255, 0.5, 0.5},
                         {50, 30, 100, 60, 255, 0, 0, 0.25, 1.0}};
    for (int i = 0; i < 3; ++i) {
        const json& s = j["sprites"][i];
        SCOPED_TRACE(s["name"].get<std::string>());
        int x = s["rect"][0], y = s["rect"][1], w = s["rect"][2], h = s["rect"][3];
        EXPECT_EQ(w, want[i].w);
        EXPECT_EQ(h, want[i].h);
        EXPECT_EQ(s["size"], json::array({want[i].canvasW, want[i].canvasH}));
        EXPECT_DOUBLE_EQ(s["pivot"][0].get<double>(), want[i].px);
        EXPECT_DOUBLE_EQ(s["pivot"][1].get<double>(), want[i].py);
        // The rect leaves out the extruded ring, so it must stay at least 1 px away from every
        // page edge. Otherwise the ring would be cut off and the Pixel() calls below would read
        // outside the page.
        ASSERT_GE(x, 1);
        ASSERT_GE(y, 1);
        ASSERT_LE(x + w + 1, page->w);
        ASSERT_LE(y + h + 1, page->h);
        // Inside, and the 1 px extruded ring around it, carry the picture's colour.
        for (auto [px, py] : {std::pair{x + w / 2, y + h / 2},
                              {x - 1, y - 1},
                              {x + w, y + h},
                              {x - 1, y + h / 2},
                              {x + w / 2, y + h}}) {
            SDL_Color c = Pixel(page, px, py);
            EXPECT_EQ(c.r, want[i].r) << px << "," << py;
            EXPECT_EQ(c.g, want[i].g) << px << "," << py;
            EXPECT_EQ(c.b, want[i].b) << px << "," << py;
            EXPECT_EQ(c.a, 255) << px << "," << py;
        }
    }
    // Extruded rings of two pictures never touch: at least 2 clear pixels between them.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            const json& ra = j["sprites"][a]["rect"];
            const json& rb = j["sprites"][b]["rect"];
            // Half-open ranges with the ring included: a rect with x 10 and width 15 gives 9 to
            // 26, the last ring pixel being 25.
            int ax0 = ra[0].get<int>() - 1, ax1 = ra[0].get<int>() + ra[2].get<int>() + 1;
            int ay0 = ra[1].get<int>() - 1, ay1 = ra[1].get<int>() + ra[3].get<int>() + 1;
            int bx0 = rb[0].get<int>() - 1, bx1 = rb[0].get<int>() + rb[2].get<int>() + 1;
            int by0 = rb[1].get<int>() - 1, by1 = rb[1].get<int>() + rb[3].get<int>() + 1;
            // Being apart on one axis is enough. With ax1 at 26 the other picture may start at 28,
            // which leaves pixels 26 and 27 clear.
            bool apart = ax1 + 2 <= bx0 || bx1 + 2 <= ax0 || ay1 + 2 <= by0 || by1 + 2 <= ay0;
            EXPECT_TRUE(apart) << a << " vs " << b;
        }
    }
    SDL_FreeSurface(page);

    json layout = ReadJson(out / "Ui/Small.layout.json");
    // layout.json is carried over to the output, while sheet.json and pivots.json only steer the
    // cook and must not appear there.
    EXPECT_EQ(layout["slots"]["Head"]["pos"][1], 10);
    EXPECT_FALSE(fs::exists(out / "Ui/Small.sheet.json"));
    EXPECT_FALSE(fs::exists(out / "Ui/Small.pivots.json"));
}

TEST_F(CookTest, RedoesOnlyChangedSheetsAndRemovesVanishedOnes) {
    Write(src / "A/one.svg", Svg(20, 20, "#FF0000"));
    Write(src / "B/two.svg", Svg(20, 20, "#00FF00"));
    // Gives B an output beyond its page and index, so the removal at the end also has to cover the
    // copied layout.
    Write(src / "B/layout.json", "{}");
    ASSERT_EQ(Cook().code, 0);
    // The baseline for the later checks: an unchanged write time shows that A's index was not
    // rewritten, whatever the cooker printed.
    auto timeA = fs::last_write_time(out / "A.json");

    RunResult same = Cook();
    ASSERT_EQ(same.code, 0);
    EXPECT_NE(same.out.find("0 cooked"), std::string::npos) << same.out;
    EXPECT_EQ(fs::last_write_time(out / "A.json"), timeA);

    // A newer source redoes only its own sheet.
    Pause();
    // The colour changes from green to blue, so the page itself shows whether the new source was
    // used.
    Write(src / "B/two.svg", Svg(20, 20, "#0000FF"));
    RunResult changed = Cook();
    ASSERT_EQ(changed.code, 0);
    EXPECT_NE(changed.out.find("1 cooked"), std::string::npos) << changed.out;
    EXPECT_EQ(fs::last_write_time(out / "A.json"), timeA);
    SDL_Surface* page = LoadPage(out / "B.png");
    ASSERT_NE(page, nullptr);
    // Reads a fixed pixel without looking up the rect, counting on the sheet's only picture, 20 px
    // square, lying over (10, 10).
    EXPECT_EQ(Pixel(page, 10, 10).b, 255);
    SDL_FreeSurface(page);

    // A deleted output is made again even though its sources did not change.
    fs::remove(out / "A.png");
    // Source times alone would call A up to date, so the cooker also has to notice that an output
    // is missing.
    ASSERT_EQ(Cook().code, 0);
    EXPECT_TRUE(fs::exists(out / "A.png"));

    // A vanished folder leaves none of its files behind; other sheets stay.
    fs::remove_all(src / "B");
    RunResult gone = Cook();
    ASSERT_EQ(gone.code, 0);
    EXPECT_FALSE(fs::exists(out / "B.json"));
    EXPECT_FALSE(fs::exists(out / "B.png"));
    EXPECT_FALSE(fs::exists(out / "B.layout.json"));
    EXPECT_TRUE(fs::exists(out / "A.json"));
}

TEST_F(CookTest, BigSheetSpillsOntoExtraPagesAndShrinkingDropsThem) {
    // two 1100 px pictures never share a page of at most 2048 px
    for (int i = 0; i < 3; ++i)
        Write(src / "Big" / ("p" + std::to_string(i) + ".svg"), Svg(1100, 1100, "#FFCC00"));
    RunResult r = Cook();
    ASSERT_EQ(r.code, 0) << r.err;
    json j = ReadJson(out / "Big.json");
    // The first page carries the plain sheet name; later ones add "@" and the page index, starting
    // at 1.
    ASSERT_EQ(j["pages"], json::array({"Big.png", "Big@1.png", "Big@2.png"}));
    ASSERT_EQ(j["packed"], json::array({"Big.zpx", "Big@1.zpx", "Big@2.zpx"}));
    std::set<int> pages;
    for (const json& s : j["sprites"]) pages.insert(s["page"].get<int>());
    // Three pictures on three different page indexes means that no two share a page.
    EXPECT_EQ(pages, (std::set<int>{0, 1, 2}));
    for (const char* p : {"Big.png", "Big@1.png", "Big@2.png"}) {
        SDL_Surface* page = LoadPage(out / p);
        ASSERT_NE(page, nullptr) << p;
        EXPECT_LE(page->w, 2048);
        EXPECT_LE(page->h, 2048);
        SDL_FreeSurface(page);
    }
    ExpectPackedIsPng(out / "Big@2.png", out / "Big@2.zpx");

    Pause();
    // After the two deletions no remaining SVG is newer than the last cook, so the shorter list of
    // pictures has to be noticed by itself.
    fs::remove(src / "Big/p2.svg");
    fs::remove(src / "Big/p1.svg");
    ASSERT_EQ(Cook().code, 0);
    EXPECT_EQ(ReadJson(out / "Big.json")["pages"], json::array({"Big.png"}));
    // Dropped pages must vanish from disk in both forms, PNG and packed, not just from the index.
    for (const char* gone : {"Big@1.png", "Big@2.png", "Big@1.zpx", "Big@2.zpx"})
        EXPECT_FALSE(fs::exists(out / gone)) << gone;
}

TEST_F(CookTest, PageGroupsGetPagesOfTheirOwnAndTheRestShareTheLast) {
    for (const char* n : {"bg_a", "bg_b", "btn", "icon", "hand"})
        Write(src / "S" / (std::string(n) + ".svg"), Svg(40, 40, "#336699"));
    // Five 40 px pictures would easily fit one page, so any split comes from the groups. "hand" is
    // in no group and lands on the page after the last one.
    Write(src / "S/sheet.json", R"({"pages": [["bg_b"], ["icon", "btn"], ["bg_a"]]})");
    RunResult r = Cook();
    ASSERT_EQ(r.code, 0) << r.err;
    json j = ReadJson(out / "S.json");
    ASSERT_EQ(j["pages"].size(), 4u);
    std::map<std::string, int> page;
    for (const json& s : j["sprites"]) page[s["name"]] = s["page"];
    // A group's place in the list is its page index: bg_b is 0, icon and btn are 1, bg_a is 2, and
    // the leftover hand is 3.
    EXPECT_EQ(page, (std::map<std::string, int>{
                        {"bg_b", 0}, {"icon", 1}, {"btn", 1}, {"bg_a", 2}, {"hand", 3}}));
    for (size_t p = 0; p < 4; ++p)
        ExpectPackedIsPng(out / j["pages"][p].get<std::string>(),
                          out / j["packed"][p].get<std::string>());
    Pause();
    // "pages" also accepts the word "each" in place of a list, which gives every picture its own
    // page: five pictures, five pages.
    Write(src / "S/sheet.json", R"({"pages": "each"})");
    ASSERT_EQ(Cook().code, 0);
    j = ReadJson(out / "S.json");
    EXPECT_EQ(j["pages"].size(), 5u);
    std::set<int> alone;
    for (const json& s : j["sprites"]) alone.insert(s["page"].get<int>());
    EXPECT_EQ(alone.size(), 5u);
}

// A sheet cooked by an older cooker (unpacked ".npx" page copies under "raw") loses them when
// it is cooked again.
TEST_F(CookTest, RecookingRemovesTheUnpackedPagesOfOlderCooks) {
    Write(src / "Old/one.svg", Svg(20, 20, "#FF0000"));
    Write(out / "Old.npx", "NPX1");
    Write(out / "Old.json",
          R"({"sheet": "Old", "pages": ["Old.png"], "raw": ["Old.npx"], "sprites": []})");
    // The planted index is written after its source and could look up to date, so --force makes
    // the cook happen regardless of file times.
    ASSERT_EQ(Cook("--force").code, 0);
    EXPECT_FALSE(fs::exists(out / "Old.npx"));
    EXPECT_TRUE(fs::exists(out / "Old.zpx"));
}

TEST_F(CookTest, BadSourcesGiveOneLineNamingTheFileAndFail) {
    // file is created in the Bad folder with the given text, and says is a piece of the message
    // the cooker must print for it.
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    };
    // Bad always holds a valid fine.svg as well. The group cases can therefore name a picture that
    // exists, and "nobody" is one that does not.
    const Case cases[] = {
        {"broken.svg", "this is not svg", "no <svg> element"},
        {"nosize.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
         "width and height"},
        {"units.svg", "<svg width=\"10cm\" height=\"5cm\"><rect width=\"5\" height=\"5\"/></svg>",
         "plain positive numbers"},
        {"empty.svg", "<svg width=\"10\" height=\"10\"></svg>", "draws nothing"},
        {"sheet.json", "{\"scale\": \"big\"}", "\"scale\""},
        {"pivots.json", "{\"nobody\": [0.5, 0.5]}", "no picture named \"nobody\""},
        {"layout.json", "{ not json", "not valid JSON"},
        {"huge.svg", Svg(2100, 100, "#102030"), "does not fit a 2048 px page"},
        {"sheet.json", R"({"pages": [["fine"], ["fine"]]})", "\"fine\" in two groups"},
        {"sheet.json", R"({"pages": [["nobody"]]})", "no nobody.svg"},
        {"sheet.json", R"({"pages": ["fine"]})", "groups of picture names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts each case from an empty source folder, so the previous broken file cannot cause
        // the failure being checked.
        fs::remove_all(src);
        Write(src / "Good/ok.svg", Svg(10, 10, "#123456"));
        Write(src / "Bad/fine.svg", Svg(10, 10, "#654321"));
        Write(src / "Bad" / c.file, c.text);
        RunResult r = Cook("--force");
        EXPECT_NE(r.code, 0);
        // Exactly one newline means the error is reported once and that cooking the good sheet
        // adds nothing to stderr.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find((src / "Bad" / c.file).string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The good sheet still cooks; the bad one is not marked done.
        EXPECT_TRUE(fs::exists(out / "Good.json"));
        EXPECT_FALSE(fs::exists(out / "Bad.json"));
    }
}

// The desktop icons: the layers drawn in order at their places (a mirrored one flipped), then
// each size averaged from the large drawing; redone only when the recipe or a layer changed; a bad
// recipe or a missing layer is one line naming the file.
TEST_F(CookTest, IconLayersAreComposedAndAveragedDownToEverySize) {
    // a red backdrop, and a front picture blue on its left half and green on its right
    Write(src / "Back/back.svg", Svg(100, 100, "#FF0000"));
    Write(src / "Front/half.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect x=\"0\" "
          "y=\"0\" width=\"20\" height=\"20\" fill=\"#0000FF\"/><rect x=\"20\" y=\"0\" "
          "width=\"20\" height=\"20\" fill=\"#00FF00\"/></svg>\n");
    const fs::path recipe = root / "icon.json";
    auto writeRecipe = [&](bool mirror) {
        // The raw string stops right after "mirror": so that the flag can be appended as a JSON
        // literal; the final piece closes the layer, the list and the recipe.
        Write(recipe, std::string(R"({"name": "game", "canvas": 100, "sizes": [8, 20, 64],
            "layers": [{"svg": "Back/back.svg", "center": [50, 50], "width": 100},
                       {"svg": "Front/half.svg", "center": [50, 50], "width": 40, "mirror": )") +
                        (mirror ? "true" : "false") + "}]}");
    };
    auto icon = [&](int n) {
        // The recipe's "name" becomes the file name, so size 20 is expected at 20x20/apps/game.png
        // under out.
        return out / (std::to_string(n) + "x" + std::to_string(n)) / "apps/game.png";
    };
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "as drawn");
        writeRecipe(mirror);
        // The second recipe is written without a pause and might not count as newer, so --force
        // makes sure the mirrored icon is really drawn.
        RunResult r = Cook("--icon \"" + recipe.string() + "\" --force");
        ASSERT_EQ(r.code, 0) << r.err;
        for (int n : {8, 20, 64}) {
            SDL_Surface* s = LoadPage(icon(n));
            ASSERT_NE(s, nullptr) << icon(n);
            EXPECT_EQ(s->w, n);
            EXPECT_EQ(s->h, n);
            int clear = 0;
            // Adds one for every pixel that is not fully opaque; a seam or soft border left by the
            // averaging would show up here.
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) clear += Pixel(s, x, y).a != 255;
            EXPECT_EQ(clear, 0) << "the backdrop covers the whole icon";
            SDL_FreeSurface(s);
        }
        // at 20 px the front spans x 6..14, y 8..12: its left half is blue as drawn
        SDL_Surface* s = LoadPage(icon(20));
        ASSERT_NE(s, nullptr);
        // The 100-unit canvas shrinks to 20 px, 0.2 px per unit, so the front's x range 30 to 70
        // becomes 6 to 14 with its colour change at 10. Pixels 7 and 12 sit clear of that line,
        // and mirroring must swap their colours.
        const SDL_Color corner = Pixel(s, 1, 1), left = Pixel(s, 7, 10), right = Pixel(s, 12, 10);
        EXPECT_EQ(corner.r, 255);
        EXPECT_EQ(corner.b, 0);
        EXPECT_EQ(left.b, mirror ? 0 : 255);
        EXPECT_EQ(left.g, mirror ? 255 : 0);
        EXPECT_EQ(right.b, mirror ? 255 : 0);
        EXPECT_EQ(left.r, 0);
        // at 8 px the pixel (2, 4) is shared by the backdrop and the front: a mix of both
        SDL_FreeSurface(s);
        s = LoadPage(icon(8));
        ASSERT_NE(s, nullptr);
        const SDL_Color edge = Pixel(s, 2, 4);
        // At 0.08 px per unit the front starts at x 2.4 and ends at y 4.8, so it covers 0.6 * 0.8
        // = 0.48 of this pixel. The backdrop keeps about 0.52 of its red, roughly 133. The wide
        // bounds allow for different averaging but rule out picking a single sample, which would
        // give 0 or 255.
        EXPECT_GT(edge.r, 40);
        EXPECT_LT(edge.r, 215);
        SDL_FreeSurface(s);
    }
    // up to date: nothing written; a changed layer: every size again
    RunResult again = Cook("--icon \"" + recipe.string() + "\"");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out.find("cooked icon"), std::string::npos) << again.out;
    Pause();
    Write(src / "Front/half.svg", Svg(40, 20, "#FFFFFF"));
    RunResult changed = Cook("--icon \"" + recipe.string() + "\"");
    ASSERT_EQ(changed.code, 0) << changed.err;
    // Only a layer changed, not the recipe, so finding the 64 px icon's path in the output shows
    // that layers count as sources too.
    EXPECT_NE(changed.out.find(icon(64).string()), std::string::npos) << changed.out;

    // names is the file the message must point at: the recipe for mistakes inside it, but the
    // layer's own path when that file is missing.
    struct Bad {
        std::string recipe;
        fs::path names;
        const char* says;
    };
    for (const Bad& b : std::vector<Bad>{
             {"{ not json", recipe, "not a JSON object"},
             {R"({"name": "game", "canvas": 100, "sizes": [4], "layers": []})", recipe, "icon size"},
             {R"({"name": "game", "canvas": 100, "sizes": [16],
                  "layers": [{"svg": "Back/back.svg", "width": 100}]})",
              recipe, "\"center\""},
             {R"({"name": "game", "canvas": 100, "sizes": [16],
                  "layers": [{"svg": "Back/gone.svg", "center": [50, 50], "width": 100}]})",
              src / "Back/gone.svg", "cannot open"}}) {
        SCOPED_TRACE(b.recipe);
        Write(recipe, b.recipe);
        // The art folders are still valid here, so the failure and its single line of error text
        // come from the icon recipe alone.
        RunResult r = Cook("--icon \"" + recipe.string() + "\"");
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(b.names.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
}

}  // namespace
