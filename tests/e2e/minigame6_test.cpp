// End-to-end runs of the toys minigame ("Minigame 6"): autoplay and scripted drags putting the
// nine toys away, a drop too far from any slot, the tutorial hand, and the way back to the
// selection scene (finished: the slot is dealt anew; left by Home: the slot keeps its deal).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kToys = {"--scene", "Minigame 6"};

struct Pos {
    double x = 0, y = 0;
};
Pos PosOf(const json& o) {
    return {o["position"][0].get<double>(), o["position"][1].get<double>()};
}
double Dist(Pos a, Pos b) { return std::hypot(a.x - b.x, a.y - b.y); }

// World units to the input script's reference canvas (1920x1080, y down from the top,
// 108 canvas px per unit, the camera on the world origin).
std::string Ref(Pos p) {
    std::ostringstream s;
    s << 960 + p.x * 108 << " " << 540 - p.y * 108;
    return s.str();
}

// Toys 0..2 belong on shelf 1, 3..5 on shelf 2, 6..8 on shelf 3.
int ShelfOf(int toy) { return toy / 3 + 1; }

struct Layout {
    std::map<int, std::string> toy;                // toy number -> its path
    std::map<int, std::vector<std::string>> free;  // shelf -> paths of its empty slots
    std::map<std::string, const json*> all;
};

Layout Read(const json& dump) {
    Layout l;
    l.all = IndexObjects(dump);
    for (auto& [path, o] : l.all) {
        const std::string name = (*o)["name"];
        if (name.size() == 4 && name.rfind("Toy", 0) == 0 && isdigit(name[3]))
            l.toy[name[3] - '0'] = path;
        for (int s = 1; s <= 3; ++s) {
            const std::string shelf = "Canvas/Toys/Shelf" + std::to_string(s) + "/";
            if (path.rfind(shelf, 0) == 0 && path.find('/', shelf.size()) == std::string::npos &&
                (!o->contains("children") || (*o)["children"].empty()))
                l.free[s].push_back(path);
        }
    }
    return l;
}

std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Every toy sits in a slot of its own shelf and shows that shelf's kind of toy; the bar, which
// fills a quarter per second, has caught up when barFull.
void ExpectAllPutAway(const json& dump, bool barFull = true) {
    Layout l = Read(dump);
    ASSERT_EQ(l.toy.size(), 9u);
    for (auto& [n, path] : l.toy) {
        const std::string shelf = "Canvas/Toys/Shelf" + std::to_string(ShelfOf(n));
        EXPECT_EQ(Parent(Parent(path)), shelf) << "Toy" << n << " is at " << path;
        const json* img = Find(dump, path + "/Image");
        const json* sample = nullptr;
        for (auto& [p, o] : l.all)
            if (p.rfind(shelf + "/", 0) == 0 && p.find("/ShelfToy") != std::string::npos &&
                p.size() > 6 && p.substr(p.size() - 6) == "/Image")
                sample = o;
        ASSERT_NE(img, nullptr);
        ASSERT_NE(sample, nullptr) << "no display toy on " << shelf;
        EXPECT_EQ(img->value("sprite", ""), sample->value("sprite", "")) << "Toy" << n;
    }
    const json* fill = Find(dump, "Canvas/ProgressBar/Fill");
    ASSERT_NE(fill, nullptr);
    if (barFull) {
        EXPECT_NEAR(fill->value("fill", -1.0), 1.0, 1e-4);
    }
}

// ---- autoplay ----------------------------------------------------------------------------

class E2eToysAutoplay : public ::testing::TestWithParam<unsigned long long> {};

TEST_P(E2eToysAutoplay, PutsAllNineToysAwayAndOffersNext) {
    std::vector<std::string> extra = kToys;
    extra.push_back("--autoplay");
    // a whole round: the player taps Next once it shows and the selection scene follows
    TempDir whole;
    RunResult all = RunGame(whole, {.seconds = 30, .seed = GetParam(), .extra = extra});
    ASSERT_EQ(all.exitCode, 0) << all.log;
    EXPECT_EQ(all.dump["scene"], "SelectMinigame") << "Next leads back to the selection";
    const double tappedAt = all.AutoplayTapTime("Canvas/ButtonNext");
    ASSERT_GE(tappedAt, 0) << all.log;
    // the same round stopped just before that tap: everything put away, Next on show
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = tappedAt - 0.05, .seed = GetParam(), .extra = extra});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    ASSERT_EQ(r.dump["scene"], "Minigame 6");
    ExpectAllPutAway(r.dump);
    EXPECT_TRUE(Active(r.dump, "Canvas/ButtonNext"));
    EXPECT_FALSE(Active(r.dump, "Canvas/ButtonHome"));
    EXPECT_EQ(r.LogCount("insert 完成"), 1);
    EXPECT_TRUE(r.LogHas("changeState3")) << r.log;
    EXPECT_TRUE(r.dump["game"]["bCompletedMinigame"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eToysAutoplay, ::testing::Values(3, 4));

// ---- scripted drags ----------------------------------------------------------------------

constexpr double kDragSeconds = 2.0;  // slow enough for the trailing toy to arrive with the finger
constexpr double kDragEvery = 2.5;

json Layout0(TempDir& dir, unsigned long long seed) {
    RunResult r = RunGame(dir, {.seconds = 0.5, .seed = seed, .extra = kToys});
    EXPECT_TRUE(r.dump.is_object()) << r.dumpError;
    return r.dump;
}

// Drags of every toy onto a free slot of its own shelf, one every kDragEvery from 1 s on;
// lastRelease: when the ninth drag lets go.
std::string PutAwayScript(const json& layout, double& lastRelease) {
    Layout l = Read(layout);
    std::ostringstream in;
    double t = 1.0;
    for (int n = 0; n < 9; ++n) {
        auto& slots = l.free[ShelfOf(n)];
        if (slots.empty() || !l.toy.count(n)) return "";
        in << t << " drag @" << l.toy[n] << " @" << slots.front() << " " << kDragSeconds << "\n";
        slots.erase(slots.begin());
        lastRelease = t + kDragSeconds;
        t += kDragEvery;
    }
    return in.str();
}

TEST(E2eToys, ScriptedDragsPutTheToysAwayAndNextFollowsASecondLater) {
    constexpr unsigned long long kSeed = 5;
    TempDir first, landed, later;
    json layout = Layout0(first, kSeed);
    ASSERT_TRUE(layout.is_object());
    Layout l = Read(layout);
    ASSERT_EQ(l.toy.size(), 9u);
    for (int s = 1; s <= 3; ++s) ASSERT_EQ(l.free[s].size(), 3u) << "shelf " << s;

    double release = 0;
    const std::string script = PutAwayScript(layout, release);
    ASSERT_FALSE(script.empty());
    // the ninth toy flies into its slot for a quarter second after the release
    RunResult a =
        RunGame(landed, {.seconds = release + 0.5, .seed = kSeed, .input = script, .extra = kToys});
    RunResult b =
        RunGame(later, {.seconds = release + 1.6, .seed = kSeed, .input = script, .extra = kToys});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_TRUE(a.dump.is_object()) << a.dumpError;
    ASSERT_TRUE(b.dump.is_object()) << b.dumpError;
    EXPECT_FALSE(a.LogHas("input: target not found")) << a.log;

    ExpectAllPutAway(a.dump, false);
    EXPECT_FALSE(Active(a.dump, "Canvas/ButtonNext")) << "Next came before its second";
    EXPECT_FALSE(a.LogHas("insert 完成"));

    ExpectAllPutAway(b.dump);
    EXPECT_TRUE(Active(b.dump, "Canvas/ButtonNext"));
    EXPECT_FALSE(Active(b.dump, "Canvas/ButtonHome"));
    EXPECT_EQ(b.LogCount("insert 完成"), 1);
}

struct DropCase {
    double below;  // world units straight below the free slot
    bool caught;
    double start = 1;               // when the press comes
    double seconds = kDragSeconds;  // how long the drag takes; the release follows at once
};

class E2eToyDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(E2eToyDrop, ADropOutsideTheCatchRadiusGoesBackToItsStart) {
    constexpr unsigned long long kSeed = 5;
    TempDir first, run;
    json layout = Layout0(first, kSeed);
    ASSERT_TRUE(layout.is_object());
    Layout l = Read(layout);
    const std::string toy = l.toy.at(0);
    const std::string slot = l.free.at(1).front();
    const Pos start = PosOf(*l.all.at(toy));
    const Pos target = PosOf(*l.all.at(slot));
    const Pos drop{target.x, target.y - GetParam().below};
    if (!GetParam().caught) {
        for (auto& s : l.free.at(1)) {
            ASSERT_GE(Dist(drop, PosOf(*l.all.at(s))), 1.0 - 1e-6) << s;
        }
    }

    std::ostringstream in;
    in << GetParam().start << " drag @" << toy << " " << Ref(drop) << " " << GetParam().seconds
       << "\n";
    // released by 3 s; a toy going back glides for half a second
    RunResult r = RunGame(run, {.seconds = 4.5, .seed = kSeed, .input = in.str(), .extra = kToys});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    Layout after = Read(r.dump);
    ASSERT_TRUE(after.toy.count(0));
    const Pos now = PosOf(*after.all.at(after.toy[0]));
    const json* fill = Find(r.dump, "Canvas/ProgressBar/Fill");
    ASSERT_NE(fill, nullptr);
    if (GetParam().caught) {
        EXPECT_EQ(Parent(after.toy[0]), slot);
        EXPECT_LT(Dist(now, target), 0.01);
        EXPECT_GT(fill->value("fill", 0.0), 0.0);
    } else {
        EXPECT_EQ(Parent(after.toy[0]), Parent(toy)) << "back under its start place";
        EXPECT_LT(Dist(now, start), 0.01) << "at " << now.x << "," << now.y;
        EXPECT_EQ(fill->value("fill", -1.0), 0.0);
    }
}

// Slow drags, where the toy has caught up with the finger, and brisk ones of 0.4 s released at
// once, where it still trails the finger by more than a unit: the slot test is made where the
// toy would come to rest under the finger, so the same distances decide (1.01: a pixel past the
// catch radius, as the drop point goes through screen pixels). A flick of 0.1 s is
// only six frames: the finger is far from where it pressed by the time the drag starts, and the
// toy is still held where the finger first touched it.
INSTANTIATE_TEST_SUITE_P(Distances, E2eToyDrop,
                         ::testing::Values(DropCase{1.01, false}, DropCase{1.5, false},
                                           DropCase{0.4, true}, DropCase{0, true, 2.5, 0.4},
                                           DropCase{1.01, false, 2.5, 0.4},
                                           DropCase{0, true, 2.5, 0.1}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.below * 10)) + "tenths" +
                                    (info.param.seconds < 0.2 ? "Flick"
                                     : info.param.seconds < 1 ? "Brisk"
                                                              : "");
                         });

// ---- the tutorial hand -------------------------------------------------------------------

// The hint starts once the curtain time (1 s) is over: 0.1 s, the step's 2 s delay, then the
// hand rests on toy 5 for 1.2 s, drags to the free slot in 0.77 s, fades; repeats 2.5 s later.
TEST(E2eToys, TutorialHandStartsOnToyFiveAndRepeatsUntilADrag) {
    constexpr unsigned long long kSeed = 5;
    TempDir shot;
    RunResult r = RunGame(
        shot, {.seconds = 3.2,
               .seed = kSeed,
               .extra = {"--scene", "Minigame 6", "--screenshot", "3.2:" + shot.File("hint.png")}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    Layout l = Read(r.dump);
    const json* hand = Find(r.dump, "Canvas/Tutorial/TutorialHolder/Hand");
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(l.toy.count(5));
    const Pos toy5 = PosOf(*l.all.at(l.toy[5]));
    EXPECT_LT(Dist(PosOf(*hand), toy5), 0.3)
        << "hand at " << PosOf(*hand).x << "," << PosOf(*hand).y;

    const Picture pic = ReadPicture(shot.File("hint.png"));
    ASSERT_FALSE(pic.rgb.empty()) << "no readable screenshot";
    const int w = pic.w, h = pic.h;
    const unsigned char* px = pic.rgb.data();
    double sum = 0, sq = 0;
    const size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; ++i) {
        double lum = 0.3 * px[3 * i] + 0.59 * px[3 * i + 1] + 0.11 * px[3 * i + 2];
        sum += lum;
        sq += lum * lum;
    }
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    const double mean = sum / double(n);
    EXPECT_GT(std::sqrt(std::max(0.0, sq / double(n) - mean * mean)), 10.0) << "a flat picture";

    // the hand over time: on toy 5, at the slot, on toy 5 again about 5 s after the first time
    struct Sample {
        double t;
        bool onToy;
    };
    const Sample samples[] = {{3.5, true}, {6.5, false}, {8.6, true}, {11.5, false}, {13.7, true}};
    for (const Sample& s : samples) {
        TempDir d;
        RunResult rs = RunGame(d, {.seconds = s.t, .seed = kSeed, .extra = kToys});
        ASSERT_TRUE(rs.dump.is_object()) << rs.dumpError;
        const json* hs = Find(rs.dump, "Canvas/Tutorial/TutorialHolder/Hand");
        ASSERT_NE(hs, nullptr);
        const double d5 = Dist(PosOf(*hs), toy5);
        if (s.onToy) {
            EXPECT_LT(d5, 0.3) << "t=" << s.t;
        } else {
            EXPECT_GT(d5, 1.0) << "t=" << s.t;
        }
    }

    // a toy dragged at 6 s: no further hint brings the hand back to toy 5
    const std::string slot = l.free.at(1).front();
    const std::string drag = "6 drag @" + l.toy.at(0) + " @" + slot + " 1.5\n";
    for (double t : {8.6, 13.7}) {
        TempDir d;
        RunResult rs = RunGame(d, {.seconds = t, .seed = kSeed, .input = drag, .extra = kToys});
        ASSERT_TRUE(rs.dump.is_object()) << rs.dumpError;
        const json* hs = Find(rs.dump, "Canvas/Tutorial/TutorialHolder/Hand");
        ASSERT_NE(hs, nullptr);
        EXPECT_GT(Dist(PosOf(*hs), toy5), 1.0) << "t=" << t << ": the hint came back after a drag";
    }
}

// ---- through the selection scene ---------------------------------------------------------

// Seed 7 deals [2, 4, 5]; autoplay plays one of the minigames it has a player for, and the
// oldest waiting minigame takes its slot.
constexpr unsigned long long kDealSeed = 7;

// The minigame number of a scene name ("Minigame 6" -> 5, "Minigame 5A" -> 4).
int MinigameOf(const std::string& scene) { return std::atoi(scene.c_str() + 9) - 1; }

TEST(E2eToys, FinishedFromLaunchTheSlotTakesTheOldestWaitingMinigameAndTheSpareBaby) {
    TempDir before, whole, after;
    RunResult a = RunGame(before, {.seconds = 4.4, .seed = kDealSeed, .extra = {"--autoplay"}});
    // autoplay: home, selection, a minigame, Next, and back; stopped once the selection is back
    RunResult w = RunGame(whole, {.seconds = 45, .seed = kDealSeed, .extra = {"--autoplay"}});
    const double nextAt = w.AutoplayTapTime("Canvas/ButtonNext");
    ASSERT_GE(nextAt, 0) << w.log;
    RunResult b =
        RunGame(after, {.seconds = nextAt + 3.5, .seed = kDealSeed, .extra = {"--autoplay"}});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_EQ(b.exitCode, 0) << b.log;
    ASSERT_TRUE(a.dump.is_object()) << a.dumpError;
    ASSERT_TRUE(b.dump.is_object()) << b.dumpError;
    ASSERT_EQ(a.dump["scene"], "SelectMinigame");
    ASSERT_EQ(b.dump["scene"], "SelectMinigame") << b.log;

    const std::string picked = "当前随机到的关卡：Minigame ";
    const size_t p = b.log.find(picked);
    ASSERT_NE(p, std::string::npos) << b.log;
    const int played = MinigameOf(b.log.substr(p + picked.size() - 9, 11));
    const json& g0 = a.dump["game"];
    const json& g1 = b.dump["game"];
    int slot = -1;
    for (int i = 0; i < 3; ++i)
        if (g0["activeMinigames"][size_t(i)] == played) slot = i;
    ASSERT_GE(slot, 0) << "seed " << kDealSeed << " does not offer minigame " << played;
    ASSERT_NE(g0["minigamesQueye"][0], played);

    EXPECT_EQ(b.LogCount("insert 完成"), 1);
    EXPECT_EQ(b.LogCount("当前随机到的关卡：SelectMinigame"), 2);

    for (int i = 0; i < 3; ++i) {
        if (i == slot) continue;
        EXPECT_EQ(g1["activeMinigames"][size_t(i)], g0["activeMinigames"][size_t(i)])
            << "slot " << i;
        EXPECT_EQ(g1["babiesMG"][size_t(i)], g0["babiesMG"][size_t(i)]) << "slot " << i;
    }
    EXPECT_EQ(g1["activeMinigames"][size_t(slot)], g0["minigamesQueye"][0]);
    EXPECT_EQ(g1["babiesMG"][size_t(slot)], g0["babiesMG"][3]) << "the spare baby";
    EXPECT_EQ(g1["babiesMG"][3], g0["babiesMG"][size_t(slot)]);
    // the finished minigame waits at the back of the queue
    std::vector<int> q0 = g0["minigamesQueye"], q1 = g1["minigamesQueye"];
    ASSERT_EQ(q1.size(), 5u);
    EXPECT_EQ(std::vector<int>(q1.begin(), q1.end() - 1),
              std::vector<int>(q0.begin() + 1, q0.end()));
    EXPECT_EQ(q1.back(), played);

    const json* icon =
        Find(b.dump, "Canvas/Slots/Slot" + std::to_string(slot) + "/Holder/IconBadge/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->value("sprite", ""),
              "Icons/mg" + std::to_string(g1["activeMinigames"][size_t(slot)].get<int>()));
}

// The IconBadge's offset from its holder, which the holder's scale shrinks while the slot pops in.
double BadgeOffset(const json& dump, int slot) {
    const std::string h = "Canvas/Slots/Slot" + std::to_string(slot) + "/Holder";
    const json* holder = Find(dump, h);
    const json* badge = Find(dump, h + "/IconBadge");
    if (!holder || !badge) return -1;
    return Dist(PosOf(*holder), PosOf(*badge));
}

TEST(E2eToys, HomeMidGameHidesAndShowsTheSlotAgainAndKeepsItsDeal) {
    // selection loads ~3.23 s, takes taps from ~4.33 s; the toys load ~6.75 s and take taps
    // from ~8.75 s; Home at 9.5 s brings the selection scene back at ~10.75 s
    const char* script =
        "2 tap @Canvas/PlayButton\n5.5 tap @Canvas/Slots/Slot2/Holder/Baby\n9.5 tap "
        "@Canvas/ButtonHome\n";
    TempDir before, popping, settled;
    RunResult a =
        RunGame(before, {.seconds = 5, .seed = kDealSeed, .input = "2 tap @Canvas/PlayButton\n"});
    RunResult b = RunGame(popping, {.seconds = 10.8, .seed = kDealSeed, .input = script});
    RunResult c = RunGame(settled, {.seconds = 12, .seed = kDealSeed, .input = script});
    for (RunResult* r : {&a, &b, &c}) {
        ASSERT_EQ(r->exitCode, 0) << r->log;
        ASSERT_TRUE(r->dump.is_object()) << r->dumpError;
        ASSERT_EQ(r->dump["scene"], "SelectMinigame") << r->log;
    }
    ASSERT_EQ(a.dump["game"]["activeMinigames"][2], 5)
        << "seed " << kDealSeed << " has no toys in slot 2";
    EXPECT_TRUE(c.LogHas("当前随机到的关卡：Minigame 6"));
    EXPECT_FALSE(c.LogHas("insert 完成"));

    const double normal = BadgeOffset(a.dump, 2);
    ASSERT_GT(normal, 0.5);
    // just after the return slot 2 is still small (hidden, then popping in); the others are not
    EXPECT_LT(BadgeOffset(b.dump, 2), 0.75 * normal);
    EXPECT_NEAR(BadgeOffset(b.dump, 0), BadgeOffset(a.dump, 0), 0.01);
    EXPECT_NEAR(BadgeOffset(b.dump, 1), BadgeOffset(a.dump, 1), 0.01);
    // and shown in full a second later
    EXPECT_NEAR(BadgeOffset(c.dump, 2), normal, 0.01);

    const json& g0 = a.dump["game"];
    const json& g1 = c.dump["game"];
    EXPECT_EQ(g1["activeMinigames"], g0["activeMinigames"]);
    EXPECT_EQ(g1["babiesMG"], g0["babiesMG"]);
    EXPECT_EQ(g1["minigamesQueye"], g0["minigamesQueye"]);
    EXPECT_FALSE(g1["bCompletedMinigame"].get<bool>());
}

}  // namespace
}  // namespace e2e
