// End-to-end robustness: settings survive a process killed mid-run and copies of the game on one
// data folder, damaged files (a text, a prefab, a named pipe) are named and the game runs on or
// ends with one line, and random taps and drags on each scene's own targets, from launch, from
// every scene and in every minigame with every baby, end normally with the game state whole and
// nothing left blocking the child.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "runtime/core/Assets.h"
#include "runtime/core/Utf8.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

TEST(E2eRobustness, AKilledRunKeepsTheLastSavedSettings) {
    TempDir first, killed, third;
    // 1. sound off, and the run ends by itself
    RunResult a = RunGame(first, {.seconds = 3, .input = "2 tap @Canvas/SoundBtn\n"});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_EQ(a.SettingsFile()["ints"]["SoundOn"], 0);
    ASSERT_EQ(a.SettingsFile()["ints"]["MusicOn"], 0);
    const std::string data = a.dataDir;
    const std::string file = data + "/settings.json";

    // 2. a run that would go on for a day turns sound on again and is killed once that is saved
    RunArgs longRun{
        .seconds = 86400, .input = "2 tap @Canvas/SoundBtn\n", .dataDir = data, .dump = false};
    pid_t pid = StartGame(killed, longRun);
    ASSERT_GT(pid, 0);
    bool saved = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!saved && std::chrono::steady_clock::now() < deadline) {
        std::string err;
        json st = ReadJson(file, &err);
        // the store replaces the file in one step: every read finds a whole file
        ASSERT_FALSE(st.is_null()) << err;
        saved = st["ints"].value("SoundOn", -1) == 1;
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, SIGKILL);
    EXPECT_EQ(Wait(pid), -SIGKILL) << "the run had ended before it was killed";
    ASSERT_TRUE(saved) << "sound was never switched on again";

    std::string err;
    json st = ReadJson(file, &err);
    ASSERT_TRUE(st.is_object()) << err;
    EXPECT_EQ(st["ints"]["SoundOn"], 1);
    EXPECT_EQ(st["ints"]["MusicOn"], 1);
    EXPECT_EQ(st["strings"]["lang"], "zh");

    // 3. the next start reads it without complaint and starts with sound on
    RunResult c = RunGame(third, {.seconds = 1, .dataDir = data});
    ASSERT_EQ(c.exitCode, 0) << c.log;
    ASSERT_TRUE(c.dump.is_object()) << c.dumpError;
    EXPECT_FALSE(c.LogHas("settings:")) << c.log;
    EXPECT_EQ(c.dump["settings"]["ints"]["SoundOn"], 1);
    EXPECT_EQ(c.dump["settings"]["ints"]["MusicOn"], 1);
}

// An assets folder of the run's own (hard links to the real files: the game refuses links that
// lead out of its folder), with the file `rel` replaced by `text`.
std::string AssetsWithFile(const TempDir& dir, const std::string& rel, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path root = dir.File("assets");
    for (const fs::path& top : rt::Assets::FindRoots()) {  // the game's own, beside the binary
        for (const auto& e : fs::directory_iterator(top)) {
            const fs::path to = root / e.path().filename();
            if (!e.is_directory() || e.path().filename() == "art" || fs::exists(to)) continue;
            fs::create_directories(to);
            fs::copy(e.path(), to,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links);
        }
    }
    fs::remove(root / rel);
    std::ofstream(root / rel, std::ios::binary) << text;
    return root.string();
}

// Taps on the sound button every 0.35 s of game time from 2 s to `until` (each one is saved).
std::string SoundToggles(double until) {
    std::ostringstream in;
    for (double t = 2; t < until; t += 0.35) in << t << " tap @Canvas/SoundBtn\n";
    return in.str();
}

// Kills a game still running when a failed check ends the test early.
struct Reap {
    pid_t& pid;
    ~Reap() {
        if (pid > 0 && kill(pid, SIGKILL) == 0) Wait(pid);
    }
};

// Three copies of the game toggling sound on one data folder: the first holds the folder, the
// others say so in one line and save nothing; settings.json read all the while is always a
// whole settings file, and the next start reads the value the holder wrote last.
TEST(E2eRobustness, ThreeCopiesOnOneDataFolderNeverLeaveABrokenSettingsFile) {
    TempDir data, holderDir, next;
    TempDir others[2];
    const std::string folder = data.File("data"), file = folder + "/settings.json";
    pid_t holder =
        StartGame(holderDir, {.seconds = 86400, .input = SoundToggles(3000), .dataDir = folder});
    ASSERT_GT(holder, 0);
    Reap reapHolder{holder};
    int reads = 0, broken = 0;
    std::string lastError;
    auto readFile = [&] {
        if (!std::filesystem::exists(file)) return false;
        std::string err;
        const json st = ReadJson(file, &err);
        ++reads;
        if (!st.is_object() || !st["ints"].is_object()) {
            ++broken;
            lastError = err;
            return false;
        }
        return st["ints"].contains("SoundOn");
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!readFile() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pid_t pids[2] = {-1, -1};
    Reap reapOthers[2] = {{pids[0]}, {pids[1]}};
    for (int i = 0; i < 2; ++i) {
        pids[i] = StartGame(others[i],
                            {.seconds = 86400, .input = SoundToggles(3000), .dataDir = folder});
        ASSERT_GT(pids[i], 0);
    }
    // all three toggle for 8 s while the file is read again and again, then quit as told
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < end) readFile();
    for (int i = 0; i < 2; ++i) kill(pids[i], SIGTERM);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Wait(pids[i]), 0);
        pids[i] = -1;
        const std::string log = ReadText(others[i].File("run.log"));
        EXPECT_NE(log.find("settings: another copy of the game is running on " + folder +
                           "; this one plays without saving"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("cannot save"), std::string::npos) << log;
        const json dump = ReadJson(others[i].File("dump.json"));  // it played on
        ASSERT_TRUE(dump.is_object());
        EXPECT_TRUE(dump["settings"]["ints"].contains("SoundOn"));
    }
    for (int i = 0; i < 200; ++i) readFile();
    kill(holder, SIGTERM);  // a clean quit: the last toggle is saved
    EXPECT_EQ(Wait(holder), 0);
    holder = -1;
    EXPECT_EQ(broken, 0) << reads << " reads; " << lastError;
    const std::string holderLog = ReadText(holderDir.File("run.log"));
    EXPECT_EQ(holderLog.find("another copy"), std::string::npos) << holderLog;
    EXPECT_EQ(holderLog.find("cannot save"), std::string::npos) << holderLog;
    const json holderDump = ReadJson(holderDir.File("dump.json"));
    ASSERT_TRUE(holderDump.is_object());
    const json st = ReadJson(file);
    ASSERT_TRUE(st.is_object());
    const int last = holderDump["settings"]["ints"].value("SoundOn", -1);
    EXPECT_EQ(st["ints"].value("SoundOn", -2), last);
    // nothing but the settings, the kept lock and no temporary file is left in the folder
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(e.path().filename() == "settings.json" ||
                    e.path().filename() == "settings.lock")
            << e.path();
    RunResult r = RunGame(next, {.seconds = 1, .dataDir = folder});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_FALSE(r.LogHas("settings:")) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(r.dump["settings"]["ints"].value("SoundOn", -3), last);
}

// A small file system of its own for a data folder (a tmpfs), unmounted when the test is done.
struct SmallDisk {
    std::string dir;
    bool mounted = false;
    explicit SmallDisk(const std::string& at) : dir(at) {
        std::filesystem::create_directories(dir);
        mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    // A file open for writing (a save under way) keeps it from turning read-only: tried again
    // for up to 5 s.
    bool Remount(bool readOnly) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                        "size=256k") == 0)
                return true;
            if (errno != EBUSY || std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ~SmallDisk() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }
};

// The data folder fills up, or turns read-only, while the game plays and saves (sound toggled
// again and again), or is read-only from the start: the game plays on and quits normally, says
// so in one line, and the file on disk stays the one saved before, whole; with room again the
// next start reads it.
TEST(E2eRobustness, AFullOrReadOnlyDataFolderKeepsTheOldSettingsAndTheGamePlaysOn) {
    enum Kind { kFull, kReadOnly, kReadOnlyAtStart };
    for (const Kind kind : {kFull, kReadOnly, kReadOnlyAtStart}) {
        const bool full = kind == kFull;
        SCOPED_TRACE(full ? "full" : kind == kReadOnly ? "read-only" : "read-only at start");
        TempDir run, next;
        SmallDisk disk(run.File("disk"));
        if (!disk.mounted) GTEST_SKIP() << "mounting a small file system is not allowed here";
        const std::string folder = disk.dir + "/data", file = folder + "/settings.json";
        if (kind == kReadOnlyAtStart) {
            TempDir first;
            ASSERT_EQ(
                RunGame(first,
                        {.seconds = 3, .input = "2 tap @Canvas/SoundBtn\n", .dataDir = folder})
                    .exitCode,
                0);
            ASSERT_TRUE(disk.Remount(true)) << std::strerror(errno);
        }
        pid_t pid =
            StartGame(run, {.seconds = 86400, .input = SoundToggles(3000), .dataDir = folder});
        ASSERT_GT(pid, 0);
        Reap reap{pid};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto toggled = [&] {
            const json st = ReadJson(file);
            return st.is_object() && st["ints"].is_object() && st["ints"].contains("SoundOn");
        };
        while (!toggled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(toggled()) << "no toggle was saved";
        const std::string filler = disk.dir + "/filler";
        auto fill = [&] {  // until no page is left
            std::ofstream out(filler, std::ios::binary | std::ios::app);
            const std::string block(4096, 'x');
            while (out.write(block.data(), block.size()) && out.flush()) {
            }
        };
        if (full) {
            fill();
            // a save under way when it filled may have been renamed over the old file since,
            // freeing its page: fill that too
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            fill();
        } else if (kind == kReadOnly) {
            ASSERT_TRUE(disk.Remount(true)) << std::strerror(errno);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string before = ReadText(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // more toggles fail
        kill(pid, SIGTERM);  // a clean quit saves once more
        EXPECT_EQ(Wait(pid), 0);
        pid = -1;
        RunResult ran;
        ran.log = ReadText(run.File("run.log"));
        EXPECT_EQ(ReadText(file), before);
        EXPECT_EQ(ran.LogCount("settings: cannot save"), 1) << ran.log;
        EXPECT_EQ(ran.LogCount(full ? "No space left on device" : "Read-only file system"), 1)
            << ran.log;
        const json dump = ReadJson(run.File("dump.json"));
        ASSERT_TRUE(dump.is_object()) << "the game did not play to its end";
        EXPECT_FALSE(ran.LogHas("another copy")) << ran.log;
        if (full) {
            std::filesystem::remove(filler);
        } else {
            ASSERT_TRUE(disk.Remount(false)) << std::strerror(errno);
        }
        for (const auto& e : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(e.path().filename() == "settings.json" ||
                        e.path().filename() == "settings.lock")
                << "left behind: " << e.path();
        RunResult r = RunGame(next, {.seconds = 1, .dataDir = folder});
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_FALSE(r.LogHas("settings:")) << r.log;
        ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
        EXPECT_EQ(r.dump["settings"]["ints"].value("SoundOn", -1),
                  json::parse(before)["ints"].value("SoundOn", -2));
    }
}

// A named pipe where the settings file or the assets folder's roots.txt should be, or a
// roots.txt of 200,000 lines, does not hold the start: the game is on the home screen within
// 5 s, with one line naming the file.
TEST(E2eRobustness, ANamedPipeOrAHugeListAtStartDoesNotHoldIt) {
    const struct {
        const char* name;
        bool settings;  // the pipe is settings.json; else the assets' roots.txt is planted
        bool pipe;      // a named pipe; else 200,000 lines naming folders
        const char* line;
    } cases[] = {
        {"settings.json a named pipe", true, true, "not a regular file"},
        {"roots.txt a named pipe", false, true, "roots.txt: not a regular file"},
        {"roots.txt of 200,000 lines", false, false, "more than 16 asset folders are named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directories(dir.File("data"));
        RunArgs args{.seconds = 3};
        std::string file = dir.File("data") + "/settings.json";
        if (!c.settings) {
            const std::string assets = AssetsWithFile(dir, "text.txt", "");
            file = assets + "/roots.txt";
            args.extra = {"--assets", assets};
        }
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            std::ofstream out(file);
            for (int i = 0; i < 200000; ++i) out << "../more/" << i << "\n";
        }
        const auto start = std::chrono::steady_clock::now();
        RunResult r = RunGame(dir, args, 30);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(r.dump["scene"], "HomeScene");
        EXPECT_EQ(r.LogCount(c.line), 1) << r.log;
        EXPECT_EQ(r.LogCount(file), 1) << r.log;
    }
}

TEST(E2eRobustness, InvalidUtf8InTheLanguageTableIsReplacedAndNamed) {
    TempDir dir;
    std::string table = ReadText(std::string(NURSERY_SOURCE_ASSETS) + "/resources/My/lang.txt");
    const std::string title = "title=宝宝托儿所=Nursery\n";
    ASSERT_EQ(table.rfind(title, 0), 0u) << "the title is the table's first line";
    // a byte that starts no character inside the Chinese title, a cut sequence in the English
    table.replace(0, title.size(), "title=宝宝\xFF托儿所=Nurs\xE5ry\n");
    RunResult r = RunGame(
        dir,
        {.seconds = 3, .extra = {"--assets", AssetsWithFile(dir, "resources/My/lang.txt", table)}});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_EQ(
        r.LogCount("My/lang: line 1: invalid UTF-8 at byte 13 of the line, replaced by U+FFFD"), 1)
        << r.log;
    EXPECT_EQ(r.LogCount("invalid UTF-8"), 1) << r.log;
    EXPECT_TRUE(rt::IsValidUtf8(r.log));
    const json* label = Find(r.dump, "Canvas/Title/TitleText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->value("text", ""), "宝宝\uFFFD托儿所");
}

// How many runs a case makes: a few in the test suite, many more from tools/soak.sh, which
// sets the variable.
unsigned RunsFromEnvironment(const char* name, unsigned fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long n = std::strtoul(v, &end, 10);
    return *end == '\0' && n > 0 && n < 100000 ? unsigned(n) : fallback;
}

// The objects of a scene the child can touch, by path, read from the scene file itself (and
// from the prefabs it instances): every object with a button, a raycast-target picture or a
// collider, the tools, toys, menu items and buttons of that scene. Paths with a space cannot be
// written in an input script and are left out.
std::vector<std::string> SceneTargets(const std::string& scene) {
    std::vector<std::string> out;
    const std::string root = NURSERY_SOURCE_ASSETS;
    auto touchable = [](const json& o) {
        for (const json& c : o.value("components", json::array())) {
            const std::string type = c.value("type", "");
            if (type == "Button" || type == "Collider2D" ||
                (type == "Image" && c.value("raycastTarget", false)))
                return true;
        }
        return false;
    };
    auto walk = [&](auto&& self, const json& o, const std::string& parent, int depth) -> void {
        if (!o.is_object() || depth > 8) return;
        const std::string path =
            parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
        if (touchable(o) && path.find(' ') == std::string::npos) out.push_back(path);
        if (o.contains("prefab")) {
            const json prefab =
                ReadJson(root + "/prefabs/" + o["prefab"].get<std::string>() + ".json");
            if (touchable(prefab) && path.find(' ') == std::string::npos) out.push_back(path);
            for (const json& c : prefab.value("children", json::array()))
                self(self, c, path, depth + 1);
        }
        for (const json& c : o.value("children", json::array())) self(self, c, path, depth + 1);
    };
    const json file = ReadJson(root + "/scenes/" + scene + ".json");
    for (const json& o : file.value("objects", json::array())) walk(walk, o, "", 0);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The scene's targets where they are once it runs: a controller may put a tool under another
// parent as the scene starts (the toys go to their start places), so a path the scene file
// gives that is not in a short run's tree is looked for there by its last two names; when one
// object alone has them, its path is the target.
std::vector<std::string> LiveTargets(const std::string& scene) {
    std::vector<std::string> targets = SceneTargets(scene);
    TempDir dir;
    const RunResult r = RunGame(dir, {.seconds = 1.5, .extra = {"--scene", scene}}, 60);
    if (!r.dump.is_object()) return targets;
    std::vector<std::string> live;
    auto walk = [&](auto&& self, const json& o, const std::string& parent) -> void {
        if (!o.is_object()) return;
        const std::string path =
            parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
        live.push_back(path);
        for (const json& c : o.value("children", json::array())) self(self, c, path);
    };
    for (const json& o : r.dump.value("objects", json::array())) walk(walk, o, "");
    for (std::string& t : targets) {
        if (std::find(live.begin(), live.end(), t) != live.end()) continue;
        const size_t cut = t.rfind('/', t.rfind('/') - 1);
        if (t.rfind('/') == std::string::npos || cut == std::string::npos) continue;
        const std::string tail = t.substr(cut);
        std::vector<std::string> found;
        for (const std::string& p : live)
            if (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0)
                found.push_back(p);
        if (found.size() == 1 && found[0].find(' ') == std::string::npos) t = found[0];
    }
    return targets;
}

// Random input for `seconds` of game time: taps and drags on the scene's own targets (from one
// to another, or off into the room) and anywhere on the 1920x1080 canvas, now and then a back
// press or a focus change, and bursts of several events in one frame as a real window delivers
// them after a stall (a press, moves and a lift at once; two taps; a tap and a back press).
std::string RandomInput(unsigned seed, double seconds, const std::vector<std::string>& targets) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, 1920), y(0, 1080), gap(0.0, 0.6), dur(0.1, 1.5);
    std::uniform_int_distribution<int> kind(0, 23);
    std::uniform_int_distribution<size_t> pick(0, targets.empty() ? 0 : targets.size() - 1);
    auto point = [&] {
        std::ostringstream p;
        p << x(rng) << " " << y(rng);
        return p.str();
    };
    auto target = [&] { return targets.empty() ? point() : "@" + targets[pick(rng)]; };
    std::ostringstream in;
    for (double t = 0.5; t < seconds; t += std::max(gap(rng), 0.02)) {
        const int k = kind(rng);
        if (k < 5) {
            in << t << " tap " << target() << "\n";
        } else if (k < 8) {
            in << t << " tap " << point() << "\n";
        } else if (k < 14) {
            const double d = dur(rng);
            in << t << " drag " << target() << " " << (k < 11 ? target() : point()) << " " << d
               << "\n";
            t += d;
        } else if (k < 17) {
            in << t << " drag " << point() << " " << point() << " " << dur(rng) << "\n";
        } else if (k < 19) {  // one frame: press, moves, lift
            const std::string from = target();
            in << t << " down " << from << "\n";
            for (int m = 0; m < 3; ++m) in << t << " move " << point() << "\n";
            in << t << " up " << point() << "\n";
        } else if (k == 19) {
            in << t << " tap " << target() << "\n" << t << " tap " << target() << "\n";
        } else if (k == 20) {
            in << t << " tap " << target() << "\n" << t << " back\n";
        } else if (k == 21) {
            in << t << " back\n";
        } else {
            in << t << " focus off\n" << t + 0.2 << " focus on\n";
            t += 0.2;
        }
    }
    return in.str();
}

// A monkey run: from launch (scene "") or from one scene of the game, with its own seed; a
// minigame may be started as picked with one of the babies (--slot 0 --baby N).
struct Monkey {
    std::string scene;
    unsigned seed = 0;
    int baby = -1;
};

void PrintTo(const Monkey& m, std::ostream* os) {
    *os << (m.scene.empty() ? "launch" : m.scene) << ", seed " << m.seed;
    if (m.baby >= 0) *os << ", baby " << m.baby;
}

std::vector<Monkey> Monkeys() {
    std::vector<std::string> scenes = {""};
    std::vector<std::string> files;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(NURSERY_SOURCE_ASSETS) + "/scenes"))
        if (e.path().extension() == ".json") files.push_back(e.path().stem().string());
    std::sort(files.begin(), files.end());
    scenes.insert(scenes.end(), files.begin(), files.end());
    const unsigned runs = RunsFromEnvironment("NURSERY_MONKEY_RUNS", 2);
    const unsigned first = RunsFromEnvironment("NURSERY_MONKEY_FIRST_SEED", 11);
    std::vector<Monkey> all;
    for (const std::string& scene : scenes) {
        for (unsigned i = 0; i < runs; ++i) all.push_back({scene, first + i});
        // every minigame with every baby, as the selection starts it
        if (scene.rfind("Minigame ", 0) == 0)
            for (int baby : {1, 2, 4, 5})
                all.push_back({scene, first + 100 + unsigned(baby), baby});
    }
    return all;
}

std::string MonkeyName(const ::testing::TestParamInfo<Monkey>& info) {
    std::string name = info.param.scene.empty() ? "Launch" : info.param.scene;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    name += "_seed" + std::to_string(info.param.seed);
    if (info.param.baby >= 0) name += "_baby" + std::to_string(info.param.baby);
    return name;
}

// The game state's invariants: the babies are always the four of the pool, and once dealt the
// three slots and the five waiting minigames are always the eight of the pool.
void ExpectGameStateWhole(const json& game) {
    ASSERT_TRUE(game.is_object());
    std::vector<int> babies = game.value("babiesMG", std::vector<int>{});
    std::sort(babies.begin(), babies.end());
    EXPECT_EQ(babies, (std::vector<int>{1, 2, 4, 5})) << game.dump();
    std::vector<int> slots = game.value("activeMinigames", std::vector<int>{});
    std::vector<int> queue = game.value("minigamesQueye", std::vector<int>{});
    if (slots.empty() && queue.empty()) return;  // started past the deal
    EXPECT_EQ(slots.size(), 3u) << game.dump();
    slots.insert(slots.end(), queue.begin(), queue.end());
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{2, 2, 4, 4, 5, 5, 7, 7})) << game.dump();
}

// Nothing stands between the child and the scene: no curtain left closed, no blocker left on.
void ExpectNothingStuck(const json& dump) {
    std::vector<const json*> curtains, blockers;
    for (const char* part : {"objects", "persistent"}) {
        FindAllNamed(dump[part], "TransitionImageC", curtains);
        FindAllNamed(dump[part], "BlockAll", blockers);
    }
    for (const json* c : curtains) EXPECT_FALSE(c->value("active", false)) << "curtain left closed";
    for (const json* b : blockers)
        EXPECT_FALSE(b->value("active", false) && b->value("blocksRaycasts", false))
            << "blocker left on";
}

// A garbage prefab of the home scene never leaves the child on the splash: a piece home plays
// on without (the blocker, the greeting baby) is left out with one line and the home scene
// takes taps (the sound button switches sound off); without a piece it needs (the curtain, the
// popups' buttons) the run ends at once with one line and code 1.
TEST(E2eRobustness, ADamagedPieceOfTheHomeSceneNeverStrandsTheChildOnTheSplash) {
    const struct {
        const char* prefab;
        bool homePlays;
    } cases[] = {{"Curtain", false},
                 {"BlockAll", true},
                 {"ButtonClose", false},
                 {"LabelButton", false},
                 {"Baby", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        TempDir dir;
        const std::string rel = std::string("prefabs/") + c.prefab + ".json";
        RunArgs args{.seconds = 12,
                     .input = "5 tap @Canvas/SoundBtn\n",
                     .extra = {"--assets", AssetsWithFile(dir, rel, "garbage{\x01")}};
        RunResult r = RunGame(dir, args, 60);
        ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
        if (c.homePlays) {
            EXPECT_EQ(r.exitCode, 0) << r.log;
            EXPECT_EQ(r.dump["scene"], "HomeScene");
            EXPECT_EQ(r.LogCount(rel + ": line 1: not valid JSON"), 1) << r.log;
            EXPECT_EQ(r.LogCount("is left out of the scene"), 1) << r.log;
            EXPECT_EQ(r.SettingsFile()["ints"].value("SoundOn", -1), 0) << "home took no tap";
            ExpectNothingStuck(r.dump);
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.log;
            EXPECT_EQ(
                r.LogCount("cannot go on: scene \"HomeScene\" did not load (from \"Splash\")"), 1)
                << r.log;
            EXPECT_TRUE(r.LogHas(rel)) << r.log;
            EXPECT_LT(r.dump["time"].get<double>(), 10) << "ended at once";
        }
    }
}

class E2eRandomInput : public ::testing::TestWithParam<Monkey> {};

TEST_P(E2eRandomInput, RandomInputKeepsTheGameWholeAndNothingStuck) {
    const Monkey& m = GetParam();
    // 40 s of input from launch (the home screen takes taps from 1.6 s), 30 s from a scene;
    // then 10 s without input in which every curtain and blocker must have let go
    const double input = m.scene.empty() ? 40 : 30, seconds = input + 10;
    TempDir dir;
    // from launch, the targets of the home screen and of the minigames' choice it leads to
    std::vector<std::string> targets = LiveTargets(m.scene.empty() ? "HomeScene" : m.scene);
    if (m.scene.empty())
        for (const std::string& t : LiveTargets("SelectMinigame")) targets.push_back(t);
    // the scenes that pass on by themselves at once; any other one waits for the child
    const bool passing = m.scene == "Boot" || m.scene == "Splash" || m.scene == "TransitionScene";
    if (!passing) {
        ASSERT_FALSE(targets.empty()) << "the scene file shows nothing to touch";
    }
    RunArgs args{.seconds = seconds, .seed = m.seed, .input = RandomInput(m.seed, input, targets)};
    int aimed = 0;  // input lines aimed at a target
    std::istringstream lines(args.input);
    for (std::string line; std::getline(lines, line);) aimed += line.find('@') != std::string::npos;
    if (!m.scene.empty()) args.extra = {"--scene", m.scene};
    if (m.baby >= 0)
        args.extra.insert(args.extra.end(), {"--slot", "0", "--baby", std::to_string(m.baby)});
    RunResult r = RunGame(dir, args, 240);
    ASSERT_EQ(r.exitCode, 0) << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
    ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
    EXPECT_TRUE(r.SettingsFile().is_object());
    ExpectGameStateWhole(r.dump["game"]);
    // a target gone when its line comes (the scene was left) is said once per line
    if (!passing && aimed > 0) {
        EXPECT_LT(r.LogCount("input: target not found"), aimed) << "no target was ever found";
    }
    // a tap on the exit button ends the game early, and normally
    if (r.LogHas("\nexit\n")) return;
    EXPECT_NEAR(r.dump["time"].get<double>(), seconds, 0.05);
    ExpectNothingStuck(r.dump);
    if (m.scene.empty()) {
        EXPECT_TRUE(r.LogHas("当前随机到的关卡：")) << "the taps never left the home screen";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, E2eRandomInput, ::testing::ValuesIn(Monkeys()), MonkeyName);

// Sound toggled again and again (each toggle is saved) and the process killed at a moment of
// its seed: the file on disk is always a whole settings file that the next start reads as is.
class E2eKilledWhileSaving : public ::testing::TestWithParam<unsigned> {};

TEST_P(E2eKilledWhileSaving, TheSettingsFileIsAlwaysWhole) {
    const unsigned seed = GetParam();
    std::mt19937 rng(seed);
    std::ostringstream in;
    for (double t = 2; t < 600; t += 0.35) in << t << " tap @Canvas/SoundBtn\n";
    TempDir run, next;
    RunArgs args{.seconds = 86400, .seed = seed, .input = in.str(), .dump = false};
    pid_t pid = StartGame(run, args);
    ASSERT_GT(pid, 0);
    const std::string file = run.File("data") + "/settings.json";
    // wait for the first toggle to be saved, then kill after a seeded 0..300 ms of toggling
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto soundSaved = [&] {
        const json st = ReadJson(file);
        return st.is_object() && st.contains("ints") && st["ints"].is_object() &&
               st["ints"].contains("SoundOn");
    };
    while (!soundSaved() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300000)(rng)));
    kill(pid, SIGKILL);
    ASSERT_EQ(Wait(pid), -SIGKILL) << "the run had ended before it was killed";

    std::string err;
    json st = ReadJson(file, &err);
    ASSERT_TRUE(st.is_object()) << err;
    const int sound = st["ints"].value("SoundOn", -1);
    EXPECT_TRUE(sound == 0 || sound == 1) << st.dump();
    RunResult c = RunGame(next, {.seconds = 1, .dataDir = run.File("data")});
    ASSERT_EQ(c.exitCode, 0) << c.log;
    EXPECT_FALSE(c.LogHas("settings:")) << c.log;
    ASSERT_TRUE(c.dump.is_object()) << c.dumpError;
    EXPECT_EQ(c.dump["settings"]["ints"].value("SoundOn", -1), sound);
}

std::vector<unsigned> KillSeeds() {
    std::vector<unsigned> seeds;
    const unsigned runs = RunsFromEnvironment("NURSERY_KILL_RUNS", 4);
    for (unsigned i = 0; i < runs; ++i) seeds.push_back(100 + i);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eKilledWhileSaving, ::testing::ValuesIn(KillSeeds()));

}  // namespace
}  // namespace e2e
