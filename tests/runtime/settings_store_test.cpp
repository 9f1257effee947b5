// Settings store: values survive a restart exactly, a crash mid-save never leaves half a file
// loaded, and a damaged file costs the player their settings but never crashes or loads garbage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "runtime/core/Log.h"
#include "runtime/settings/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Fixture giving each test a data folder of its own, with helpers that read and write raw bytes
// there. Tests use them to put a file in place by hand or to see what a store left on disk,
// without going through the store under test. A restart is played by opening a second
// SettingsStore on the same folder.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps tests apart and the process id keeps two runs of the suite apart, so
        // neither can delete the other's files.
        dir_ = fs::path(::testing::TempDir()) /
               ("nursery_settings_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        // The folder is removed and not made again: the store has to create it at Open, and a test
        // that writes a file by hand must create the folder first.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "settings.json"; }
    static void Write(const fs::path& p, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on file before the next line runs. Binary mode keeps them unchanged. The parent
        // folder must already exist, as a failed open is not reported here.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Returns the whole file byte for byte, NULs included. A file that cannot be opened gives an
    // empty string, so tests that care about presence ask fs::exists as well.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

// Compares the bytes and not the values, because == calls -0.0f and 0.0f equal and would let a
// lost sign through.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(SettingsTest, EveryTypeRoundTripsExactlyAcrossReopen) {
    const std::vector<int> ints = {0, -1, 42, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // Values that suffer first from rounding in text: fractions with no exact binary form, the
    // neighbour of 1, the smallest denormal, the largest finite value, negative zero and both
    // infinities, which JSON has no number for.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       3.14159274f,
                                       1.0f / 3.0f,
                                       std::nextafter(1.0f, 2.0f),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // The explicit length 10 keeps the NUL and what follows it; built from the bare literal, the
    // string would stop at "nul".
    const std::vector<std::string> strings = {"", "Bear", "Привет, малыш 👶🍼",
                                              "quote\" back\\ tab\t line\nend",
                                              std::string("nul\0inside", 10)};
    {
        rt::SettingsStore s;
        s.Open(dir_);
        for (size_t i = 0; i < ints.size(); ++i) s.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i)
            s.SetString("s" + std::to_string(i), strings[i]);
        // NaN is kept out of the list of floats because it is checked with isnan: its exact bits
        // are not promised, only that it is still NaN.
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.SetString("ключ 🔑", "value under a UTF-8 key");
        ASSERT_TRUE(s.Save());
    }
    rt::SettingsStore s;
    // The capture must exist before Open, or a complaint made while loading would be missed.
    rt::LogCapture cap;
    s.Open(dir_);
    EXPECT_TRUE(cap.lines.empty());
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.GetInt("i" + std::to_string(i)), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        // The default is a number not in the list, so a key lost on the way shows as a mismatch.
        float got = s.GetFloat("f" + std::to_string(i), 12345.f);
        EXPECT_TRUE(SameBits(got, floats[i])) << i << ": " << got << " vs " << floats[i];
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        // The default "?" tells a stored empty string from a missing key, which matters for the
        // first entry.
        EXPECT_EQ(s.GetString("s" + std::to_string(i), "?"), strings[i]);
    }
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_EQ(s.GetString("ключ 🔑"), "value under a UTF-8 key");
    // Loading fills in values without counting as a change; otherwise each start would cause a
    // needless write.
    EXPECT_FALSE(s.IsDirty());
    // What --dump prints is what is on disk.
    EXPECT_EQ(nlohmann::json::parse(Read(File())), s.ToJson());
}

// A key has one value of one type. Asking for it as another type gives the caller's default with
// no conversion, so the int 7 read as a float gives 0.5 here and not 7.0.
TEST_F(SettingsTest, KeyKeepsOneTypeAndOtherTypesReadAsDefault) {
    rt::SettingsStore s;
    s.Open(dir_);
    s.SetInt("volume", 7);
    EXPECT_TRUE(s.HasKey("volume"));
    EXPECT_EQ(s.GetInt("volume", -1), 7);
    EXPECT_EQ(s.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(s.GetString("volume", "none"), "none");
    EXPECT_EQ(s.GetInt("missing", 9), 9);

    s.SetString("volume", "loud");  // setting another type replaces the value
    EXPECT_EQ(s.GetInt("volume", -1), -1);
    EXPECT_EQ(s.GetString("volume"), "loud");
    ASSERT_TRUE(s.Save());

    // The replaced int must be gone from disk too: a file with "volume" in two sections would be
    // refused as damaged at the next Open.
    rt::SettingsStore again;
    again.Open(dir_);
    EXPECT_EQ(again.GetString("volume"), "loud");
    EXPECT_EQ(again.GetInt("volume", -1), -1);
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllPersist) {
    rt::SettingsStore s;
    s.Open(dir_);
    s.SetInt("a", 1);
    s.SetFloat("b", 2);
    s.SetString("c", "3");
    ASSERT_TRUE(s.Save());
    s.DeleteKey("b");
    // Deleting counts as a change like setting does; without the dirty mark the next Save would
    // skip the write and "b" would come back after a restart.
    EXPECT_TRUE(s.IsDirty());
    ASSERT_TRUE(s.Save());
    {
        // A second store reads only what reached the disk, so this checks the file and not the
        // memory of the first store.
        rt::SettingsStore r;
        r.Open(dir_);
        EXPECT_TRUE(r.HasKey("a"));
        EXPECT_FALSE(r.HasKey("b"));
        EXPECT_TRUE(r.HasKey("c"));
    }
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("a"));
    ASSERT_TRUE(s.Save());
    rt::SettingsStore r;
    r.Open(dir_);
    EXPECT_FALSE(r.HasKey("a"));
    EXPECT_FALSE(r.HasKey("c"));
}

// Save returns true both when it wrote and when there was nothing to write. The test removes the
// file by hand to tell the two apart: if it is back after Save, a write took place.
TEST_F(SettingsTest, SaveWritesOnlyWhenSomethingChanged) {
    rt::SettingsStore s;
    s.Open(dir_ / "nested" / "data");  // folder is created
    EXPECT_FALSE(s.IsDirty());
    s.SetInt("stars", 3);
    EXPECT_TRUE(s.IsDirty());
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::exists(dir_ / "nested" / "data" / "settings.json"));
    EXPECT_FALSE(s.IsDirty());

    fs::remove(s.FilePath());
    s.SetInt("stars", 3);  // same value: nothing to write
    // This new key is the only change since the last save, as the int above was set to the value
    // it already had, so it alone makes the next Save write.
    s.SetFloat("nan", NAN);
    ASSERT_TRUE(s.Save());
    // NaN never equals itself, so a plain comparison of old and new would mark the store dirty
    // each time this is set.
    s.SetFloat("nan", NAN);  // NaN again is not a change either
    EXPECT_FALSE(s.IsDirty());
    EXPECT_TRUE(fs::exists(s.FilePath()));  // written once for the new NaN key
    // With the file gone and nothing dirty, Save must report success and still leave no file.
    fs::remove(s.FilePath());
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(fs::exists(s.FilePath()));
}

// A store that was never opened has no folder to write to but still works in memory: Save fails
// with one line, the value can be read, and the store stays dirty because nothing was written.
TEST_F(SettingsTest, SaveWithoutOpenFailsWithOneLine) {
    rt::SettingsStore s;
    s.SetInt("a", 1);
    rt::LogCapture cap;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(cap.lines.size(), 1u);
    EXPECT_TRUE(cap.Contains("settings"));
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(s.GetInt("a"), 1);
}

// Cuts a good file at every possible length, as an interrupted write might, and demands all five
// values or none. The keys cover all three types, so a loader that stored each section as it read
// it would be caught with only the first ones present.
TEST_F(SettingsTest, CutShortAtEveryLengthLoadsAllOrNothing) {
    std::string full;
    {
        rt::SettingsStore s;
        s.Open(dir_);
        s.SetInt("stars", 12345);
        s.SetInt("room", -7);
        s.SetFloat("music", 0.625f);
        s.SetFloat("voice", 1e-3f);
        s.SetString("outfit", "pyjamas 🧸");
        ASSERT_TRUE(s.Save());
        full = Read(File());
    }
    ASSERT_GT(full.size(), 50u);
    // Both ends are included: length 0 is an empty file and full.size() is the file uncut.
    for (size_t len = 0; len <= full.size(); ++len) {
        SCOPED_TRACE("length " + std::to_string(len));
        // Clears the .bad file of the previous length; otherwise the next damaged file would go to
        // another name and the check on settings.json.bad would read old bytes.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write(File(), full.substr(0, len));
        rt::SettingsStore s;
        rt::LogCapture cap;
        s.Open(dir_);
        // Each HasKey adds 0 or 1, so the sum is the number of keys loaded: 0 means refused, 5
        // means whole, and anything between is a partial load.
        int present = s.HasKey("stars") + s.HasKey("room") + s.HasKey("music") + s.HasKey("voice") +
                      s.HasKey("outfit");
        if (present == 0) {
            EXPECT_EQ(cap.lines.size(), 1u);
            // A refused file is moved and not copied: its bytes are found unchanged under the .bad
            // name and the old name is free.
            EXPECT_EQ(Read(dir_ / "settings.json.bad"), full.substr(0, len));
            EXPECT_FALSE(fs::exists(File()));
        } else {
            ASSERT_EQ(present, 5) << "partial load";
            EXPECT_TRUE(cap.lines.empty());
            EXPECT_EQ(s.GetInt("stars"), 12345);
            EXPECT_EQ(s.GetInt("room"), -7);
            EXPECT_EQ(s.GetFloat("music"), 0.625f);
            EXPECT_EQ(s.GetFloat("voice"), 1e-3f);
            EXPECT_EQ(s.GetString("outfit"), "pyjamas 🧸");
        }
        // Only the trailing line feed may go missing and still load.
        EXPECT_EQ(present == 5, len + 1 >= full.size());
    }
}

// What others put in the data folder is never written through, read from a pipe or removed: a
// link or file at the old fixed temporary name stays as it was (the link's target too), a
// folder, a file or a link named settings.json.bad (or .bad.2) stays whole and the damaged file
// goes to the next free name, a named pipe in the file's place does not hold the start and is
// put aside with one line, and only the game's own leftover temporary files (regular files of
// its temporary names) are removed.
TEST_F(SettingsTest, PlantedLinksPipesAndFoldersAreNeverWrittenThroughOrRemoved) {
    // Has the shape of the game's own temporary names, 16 hex digits between the file name and
    // .tmp. The lambdas below hold it by reference, so it must outlive the loop over the cases.
    const std::string leftover = "settings.json.0123456789abcdef.tmp";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> plant;  // done in the data folder before Open
        bool loads;                                  // the saved "stars" 5 is read
        int lines;                                   // lines at Open
        std::function<void(const fs::path&)> check;  // after a save of "stars" 6
    } cases[] = {
        {"old temporary name a link",
         [](const fs::path& d) {
             // The victim stands for a file belonging to someone else: a save that opened the old
             // fixed temporary name for writing would follow the link and overwrite it.
             Write(d / "victim", "mine");
             fs::create_symlink(d / "victim", d / "settings.json.tmp");
         },
         true, 0,
         [](const fs::path& d) {
             EXPECT_EQ(Read(d / "victim"), "mine");
             EXPECT_TRUE(fs::is_symlink(d / "settings.json.tmp"));
         }},
        {"old temporary name a file",
         [](const fs::path& d) { Write(d / "settings.json.tmp", "{\"version\":1"); }, true, 0,
         [](const fs::path& d) { EXPECT_EQ(Read(d / "settings.json.tmp"), "{\"version\":1"); }},
        {"a folder named settings.json.bad",
         [](const fs::path& d) {
             Write(d / "settings.json", "{damaged");
             fs::create_directories(d / "settings.json.bad/inner");
             Write(d / "settings.json.bad/inner/photo", "keep");
         },
         false, 1,
         [](const fs::path& d) {
             EXPECT_EQ(Read(d / "settings.json.bad/inner/photo"), "keep");
             // The first name is taken by the folder, so the damaged file goes to the next,
             // .bad.2.
             EXPECT_EQ(Read(d / "settings.json.bad.2"), "{damaged");
         }},
        {"a file named settings.json.bad, and a link at the next name",
         [](const fs::path& d) {
             Write(d / "settings.json", "{damaged");
             Write(d / "settings.json.bad", "someone's");
             Write(d / "victim", "mine");
             // A link counts as a taken name even though it is not a regular file. With .bad and
             // .bad.2 both in use, the damaged file ends up as .bad.3.
             fs::create_symlink(d / "victim", d / "settings.json.bad.2");
         },
         false, 1,
         [](const fs::path& d) {
             EXPECT_EQ(Read(d / "settings.json.bad"), "someone's");
             EXPECT_TRUE(fs::is_symlink(d / "settings.json.bad.2"));
             EXPECT_EQ(Read(d / "victim"), "mine");
             EXPECT_EQ(Read(d / "settings.json.bad.3"), "{damaged");
         }},
        {"settings.json a named pipe",
         [](const fs::path& d) {
             fs::remove(d / "settings.json");
             // Opening a pipe for reading normally blocks until a writer comes, and none does
             // here, so a store that simply opened the file would hang the test. A failed ASSERT
             // leaves only this lambda, not the whole test.
             ASSERT_EQ(::mkfifo((d / "settings.json").c_str(), 0644), 0);
         },
         false, 1,
         [](const fs::path& d) {
             EXPECT_EQ(fs::status(d / "settings.json.bad").type(), fs::file_type::fifo);
         }},
        {"the game's own leftover", [&](const fs::path& d) { Write(d / leftover, "{\"ver"); }, true,
         0, [&](const fs::path& d) { EXPECT_FALSE(fs::exists(d / leftover)); }},
        {"a link at the game's temporary name",
         [&](const fs::path& d) {
             Write(d / "victim", "mine");
             fs::create_symlink(d / "victim", d / leftover);
         },
         true, 0,
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / leftover));
             EXPECT_EQ(Read(d / "victim"), "mine");
         }},
        {"a folder at the game's temporary name",
         [&](const fs::path& d) { fs::create_directories(d / leftover); }, true, 0,
         [&](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / leftover)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so names planted by one do not take up the .bad
        // names another expects to be free.
        fs::remove_all(dir_);
        {
            // Saves a good file first; the plant step then either leaves it and adds something
            // beside it, or replaces it with something damaged.
            rt::SettingsStore s;
            s.Open(dir_);
            s.SetInt("stars", 5);
            ASSERT_TRUE(s.Save());
        }
        c.plant(dir_);
        rt::SettingsStore s;
        rt::LogCapture cap;
        s.Open(dir_);
        EXPECT_EQ(cap.lines.size(), size_t(c.lines)) << ::testing::PrintToString(cap.lines);
        // When the file was put aside the store starts empty and gives the default -1; otherwise
        // the 5 saved above is read.
        EXPECT_EQ(s.GetInt("stars", -1), c.loads ? 5 : -1);
        // A different value from the 5 on disk makes the store dirty in every case, so the Save
        // below really writes past whatever was planted.
        s.SetInt("stars", 6);
        ASSERT_TRUE(s.Save()) << ::testing::PrintToString(cap.lines);
        c.check(dir_);
        rt::SettingsStore r;
        r.Open(dir_);
        EXPECT_EQ(r.GetInt("stars"), 6);
        // Looks for temporary files left by the saves of this test: the only names with .tmp in
        // them that may remain are the two the cases plant.
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find(".tmp") == std::string::npos ||
                          e.path().filename() == "settings.json.tmp" ||
                          e.path().filename() == leftover,
                      true)
                << "left behind: " << e.path();
    }
}

// When every name a damaged file could be put aside under is taken, it stays where it is, and
// the run saves nothing so that no save replaces it; the line says so.
TEST_F(SettingsTest, ADamagedFileWithNoFreeNameBesideItIsNeverReplaced) {
    fs::create_directories(dir_);
    Write(File(), "{damaged");
    Write(dir_ / "settings.json.bad", "1");
    // Together with .bad above this takes all nine names, .bad and .bad.2 to .bad.9, which is
    // where the search for a free name ends.
    for (int n = 2; n <= 9; ++n) Write(dir_ / ("settings.json.bad." + std::to_string(n)), "n");
    rt::SettingsStore s;
    rt::LogCapture cap;
    s.Open(dir_);
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_TRUE(
        cap.Contains("could not keep it as settings.json.bad.9 (File exists); it is left "
                     "as it is and this run saves nothing"))
        << cap.lines[0];
    s.SetInt("stars", 6);
    EXPECT_FALSE(s.Save());
    // The failed Save adds no line of its own, as the one at Open has already said that this run
    // saves nothing.
    EXPECT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(Read(File()), "{damaged");
    EXPECT_EQ(Read(dir_ / "settings.json.bad"), "1");
}

// Each kind of damage must give the same result: one log line with the path and the reason, no
// values loaded, the bytes kept as settings.json.bad, and a store that can save again.
TEST_F(SettingsTest, DamagedFileStartsFromDefaultsOneLineAndKeepsBad) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // part of the log line
    };
    // The bytes are std::string with explicit lengths where NULs occur. Several numbers sit just
    // past one limit only: 3000000000 fits 64 bits but not an int, whose largest value is
    // 2147483647; 1e300 fits a double but not a float; 1e400 fits neither.
    const std::vector<Case> cases = {
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not valid JSON at byte"},
        {"empty", "", "empty"},
        {"cut short", "{\"version\": 1, \"ints\": {\"a\": 1", "ends early"},
        {"array", "[1, 2, 3]", "not an object"},
        {"no version", "{\"ints\": {\"a\": 1}}", "version"},
        {"future version", "{\"version\": 2}", "version"},
        {"unknown section", "{\"version\": 1, \"bools\": {}}", "bools"},
        {"section not object", "{\"version\": 1, \"ints\": [1]}", "\"ints\" is not an object"},
        {"int as text", "{\"version\": 1, \"ints\": {\"a\": \"1\"}}", "\"ints\".\"a\""},
        {"fractional int", "{\"version\": 1, \"ints\": {\"a\": 1.5}}", "\"ints\".\"a\""},
        {"int overflow", "{\"version\": 1, \"ints\": {\"a\": 3000000000}}", "int range"},
        {"float overflow", "{\"version\": 1, \"floats\": {\"f\": 1e300}}", "\"floats\".\"f\""},
        {"float word", "{\"version\": 1, \"floats\": {\"f\": \"loud\"}}", "\"floats\".\"f\""},
        {"string number", "{\"version\": 1, \"strings\": {\"s\": 5}}", "\"strings\".\"s\""},
        {"two types", "{\"version\": 1, \"ints\": {\"k\": 1}, \"strings\": {\"k\": \"x\"}}",
         "more than one section"},
        {"bad utf8", "{\"version\": 1, \"strings\": {\"s\": \"\xff\xfe\"}}", "not valid JSON"},
        // numbers the parser itself cannot hold
        {"number past double", "{\"SoundOn\": 1e400}", "out of range"},
        {"float past double", "{\"version\": 1, \"floats\": {\"f\": -1e400}}", "out of range"},
        {"int past 64 bits", "{\"version\": 1, \"ints\": {\"a\": 99999999999999999999}}",
         "\"ints\".\"a\""},
        // wrong types and shapes
        {"null document", "null", "not an object"},
        {"version as text", "{\"version\": \"1\"}", "version"},
        {"section null", "{\"version\": 1, \"strings\": null}", "\"strings\" is not an object"},
        {"nested value", "{\"version\": 1, \"ints\": {\"a\": {\"b\": [1, {\"c\": 2}]}}}",
         "\"ints\".\"a\""},
        {"bool as int", "{\"version\": 1, \"ints\": {\"a\": true}}", "\"ints\".\"a\""},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']'),
         "nest deeper than 256 levels"},
        {"deep nesting cut", std::string(200000, '{'), "nest deeper than 256 levels"},
        {"huge", "{\"version\": 1, \"strings\": {\"s\": \"" + std::string(17 << 20, 'x') + "\"}}",
         "larger than 16 MB"},
        {"nul bytes", std::string(64, '\0'), "not valid JSON at byte"},
        {"trailing garbage", "{\"version\": 1}{}", "not valid JSON at byte"},
        {"only spaces", "  \n\t ", "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write(File(), c.bytes);
        rt::SettingsStore s;
        rt::LogCapture cap;
        s.Open(dir_);
        ASSERT_EQ(cap.lines.size(), 1u);
        EXPECT_TRUE(cap.Contains(File().string())) << cap.lines[0].substr(0, 300);
        // Some of these files hold hundreds of thousands of bytes or more, so a message that
        // repeated the content would flood the log.
        EXPECT_LT(cap.lines[0].size(), 400u) << "the line quotes the file";
        EXPECT_TRUE(cap.Contains(c.why)) << cap.lines[0].substr(0, 300);
        EXPECT_TRUE(cap.Contains("starting from defaults")) << cap.lines[0];
        // These are the keys used by the cases, some of which are valid in themselves: in "two
        // types" the int "k" is fine until the strings section repeats it, yet nothing may be
        // kept.
        EXPECT_FALSE(s.HasKey("a") || s.HasKey("f") || s.HasKey("s") || s.HasKey("k"));
        EXPECT_EQ(Read(dir_ / "settings.json.bad"), c.bytes);
        // The next save starts a good file again.
        s.SetInt("a", 2);
        ASSERT_TRUE(s.Save());
        rt::SettingsStore r;
        r.Open(dir_);
        EXPECT_EQ(r.GetInt("a"), 2);
        EXPECT_EQ(cap.lines.size(), 1u);
    }
}

TEST_F(SettingsTest, FailingSavesLogOncePerCause) {
    // A file where the data folder should be: every save fails the same way (also as root).
    fs::create_directories(dir_);
    Write(dir_ / "data", "not a folder");
    rt::SettingsStore s;
    rt::LogCapture cap;
    s.Open(dir_ / "data");
    ASSERT_EQ(cap.Count("cannot create data folder"), 1);
    // Each round sets a new value, so the store is dirty and each Save really tries to write; the
    // 50 failures together must give a single line.
    for (int i = 0; i < 50; ++i) {
        s.SetInt("stars", i);
        EXPECT_FALSE(s.Save());
    }
    EXPECT_EQ(cap.Count("cannot save"), 1);
    EXPECT_TRUE(cap.Contains("changes stay in memory only"));
    EXPECT_EQ(s.GetInt("stars"), 49);

    // once the folder can be written the save goes through; a later failure is logged again
    fs::remove(dir_ / "data");
    // The same store is used again without a new Open, so Save itself has to notice that the
    // folder is now usable. Success also ends the silence about this cause, which is why the next
    // failure is logged.
    fs::create_directories(dir_ / "data");
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(cap.Count("cannot save"), 1);
    fs::remove_all(dir_ / "data");
    Write(dir_ / "data", "not a folder");
    s.SetInt("stars", 100);
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    // One line from the first run of failures and one from the second, whose repeated Save adds
    // none.
    EXPECT_EQ(cap.Count("cannot save"), 2);
}

// A disk that fills up while saving (a file size limit stands in for it: writes past it fail
// as on a full disk, for any user): every save fails, the game goes on with its values in
// memory, says so once, and the file on disk stays the old one byte for byte, with no temporary
// file left; once there is room again the next save goes through.
TEST_F(SettingsTest, AFullDiskKeepsTheOldFileWholeAndSaysSoOnce) {
    {
        rt::SettingsStore s;
        s.Open(dir_);
        s.SetInt("stars", 5);
        ASSERT_TRUE(s.Save());
    }
    const std::string before = Read(File());
    // The size limit holds for a whole process and a lowered hard limit cannot normally be raised
    // again, so it is set in a child and the test process keeps writing freely.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rt::SetLogEcho(false);
        ::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 64 bytes. One name of 100 characters is already
        // longer, so no save below can fit. With SIGXFSZ ignored, a write past the limit returns
        // an error and does not kill the child.
        struct rlimit lim {
            64, 64
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        rt::SettingsStore s;
        rt::LogCapture cap;
        s.Open(dir_);
        int failed = 0;
        for (int i = 0; i < 20; ++i) {
            s.SetString("name" + std::to_string(i), std::string(100, 'x'));
            failed += !s.Save();
        }
        const bool once = cap.Count("cannot save") == 1 && cap.Count("changes stay in memory") == 1;
        const bool kept = s.GetString("name19").size() == 100 && s.IsDirty();
        // Leaves by _exit so that the child runs neither TearDown, which would delete the folder
        // the parent still checks, nor the exit handlers. The failures add up: 2 is a save that
        // went through, 3 is not said once, 4 is both.
        _exit(failed == 20 && once && kept ? 0 : 1 + (failed != 20) + 2 * !once + 4 * !kept);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 + 1: a save went through, 2: not said once, "
                                         "4: the values were lost";
    EXPECT_EQ(Read(File()), before);
    // Besides the settings file only settings.lock may be there, so twenty failed saves have each
    // cleaned up their temporary file.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_TRUE(e.path().filename() == "settings.json" ||
                    e.path().filename() == "settings.lock")
            << "left behind: " << e.path();
    rt::SettingsStore s;
    s.Open(dir_);
    s.SetString("name", std::string(100, 'x'));
    EXPECT_TRUE(s.Save());
}

TEST_F(SettingsTest, UnreadableFileStartsFromDefaults) {
    // Root can read any file whatever its mode, so a folder in the file's place stands in.
    fs::create_directories(File());
    rt::SettingsStore s;
    rt::LogCapture cap;
    s.Open(dir_);
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_TRUE(cap.Contains("cannot read")) << cap.lines[0];
    EXPECT_TRUE(fs::is_directory(dir_ / "settings.json.bad"));
    s.SetString("name", "Mia");
    ASSERT_TRUE(s.Save());
    rt::SettingsStore r;
    r.Open(dir_);
    EXPECT_EQ(r.GetString("name"), "Mia");
}

TEST_F(SettingsTest, ProcessKilledWhileSavingLeavesOldOrNewFile) {
    constexpr int kKeys = 40;
    // Writes one generation number into all 40 int keys and ties the string lengths to it, so
    // values from two different saves in one file can be recognised. Generation 9, for example,
    // gives strings of 50 + 9 % 7 = 52 characters.
    auto fill = [&](rt::SettingsStore& s, int generation) {
        for (int k = 0; k < kKeys; ++k) {
            s.SetInt("k" + std::to_string(k), generation);
            s.SetString("s" + std::to_string(k), std::string(50 + generation % 7, 'x'));
        }
    };
    {
        // Generation 0 is saved before any child starts, so there is a whole file to find even if
        // a child is killed before its first save.
        rt::SettingsStore s;
        s.Open(dir_);
        fill(s, 0);
        ASSERT_TRUE(s.Save());
    }
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rt::SetLogEcho(false);
            rt::SettingsStore s;
            s.Open(dir_);
            // Never ends by itself, so the child cannot fall through into the parent's checks;
            // only the kill stops it.
            for (int g = 1;; ++g) {
                fill(s, g);
                s.Save();
            }
        }
        // The delay grows from 1 ms in round 0 to 10.6 ms in round 24, so the kill lands at
        // different points of opening and saving.
        usleep(static_cast<useconds_t>(1000 + round * 400));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure it is gone before the folder is read, and leaves no
        // zombie behind.
        waitpid(child, &status, 0);

        rt::SettingsStore s;
        rt::LogCapture cap;
        s.Open(dir_);
        // A log line here would mean the store found the file damaged, so silence shows that the
        // kill left a whole one.
        ASSERT_TRUE(cap.lines.empty()) << cap.lines[0];
        // Any generation from 0 up will do, as the kill time is not exact and a child may die
        // before saving. What counts is that all the other keys agree with this one.
        int generation = s.GetInt("k0", -1);
        ASSERT_GE(generation, 0);
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(s.GetInt("k" + std::to_string(k), -1), generation) << "key " << k;
            ASSERT_EQ(s.GetString("s" + std::to_string(k)).size(), 50u + generation % 7);
        }
    }
}

}  // namespace
