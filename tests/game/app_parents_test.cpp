// The grown-up's task and the parents' corner. The task's own logic against simulated toddlers
// (random taps, presses held for seconds, the close button) over many openings, and against a
// grown-up who taps the named digits; then the shipped home scene on the real frame loop and
// pointer: the corner answers only a press held for 2 s, the gate stands before the panel and
// before every service button that reaches the native layer, a press held past a tap closes
// the gate while still held, and each choice of the panel is stored under its key.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/BreakTime.h"
#include "baby/BabyController.h"
#include "app/GameData.h"
#include "app/LevelTransition.h"
#include "app/ParentSettings.h"
#include "dragdrop/DragItem.h"
#include "audio/SoundManager.h"
#include "platform/LocalizationManager.h"
#include "popups/EscapeButtonManager.h"
#include "popups/ParentalGate.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/render/DrawList.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::GameData;
using nursery::GateTask;
using nursery::ParentalGate;
using nursery::ParentSettings;
using Result = GateTask::Result;

GateTask Dealt(std::mt19937& rng) {
    GateTask t;
    t.Deal([&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); });
    return t;
}

TEST(GateTask, AGrownUpsTapsPassAndEveryOtherAnswerCloses) {
    std::mt19937 rng(11);
    for (int k = 0; k < 2000; ++k) {  // four different digits 1..9, and the named ones pass
        GateTask t = Dealt(rng);
        auto d = t.Digits();
        for (int i = 0; i < GateTask::kLength; ++i) {
            ASSERT_GE(d[size_t(i)], 1);
            ASSERT_LE(d[size_t(i)], 9);
            for (int j = 0; j < i; ++j) ASSERT_NE(d[size_t(i)], d[size_t(j)]);
        }
        for (int i = 0; i < GateTask::kLength; ++i)
            ASSERT_EQ(t.Press(d[size_t(i)], 0.1), i + 1 < GateTask::kLength ? Result::Open : Result::Passed);
    }
    const double frame = 1.0 / 60;
    struct Case {
        const char* what;
        int wrongAt;  // the press (0..3) that goes wrong, -1: none
        double held;  // how long that press is held
        bool wrongDigit;
        Result result;
    };
    for (Case c : {Case{"a tap a frame short of the longest", 3, GateTask::kLongestTap - frame, false, Result::Passed},
                   Case{"a press a frame past the longest tap", 0, GateTask::kLongestTap + frame, false, Result::Closed},
                   Case{"the last digit held for 3 s", 3, 3.0, false, Result::Closed},
                   Case{"a wrong first digit", 0, 0.1, true, Result::Closed},
                   Case{"a wrong last digit", 3, 0.1, true, Result::Closed}}) {
        SCOPED_TRACE(c.what);
        GateTask t = Dealt(rng);
        auto d = t.Digits();
        Result r = Result::Open;
        for (int i = 0; i < GateTask::kLength && r == Result::Open; ++i) {
            int digit = d[size_t(i)];
            if (i == c.wrongAt && c.wrongDigit) digit = digit % 9 + 1;
            r = t.Press(digit, i == c.wrongAt ? c.held : 0.1);
        }
        EXPECT_EQ(r, c.result);
        // a closed or passed task takes no more presses
        for (int digit = 1; digit <= 9; ++digit) EXPECT_EQ(t.Press(digit, 0.1), c.result);
    }
    GateTask t = Dealt(rng);
    t.Press(t.Digits()[0], 0.1);
    EXPECT_EQ(t.Close(), Result::Closed);
    EXPECT_EQ(t.Press(t.Digits()[1], 0.1), Result::Closed);
}

// A toddler at the open gate for up to a minute: presses land on a random key of the pad, on
// the close button or beside them, and last a quick tap, a long press or anything between.
// Each opening of the gate is one try.
TEST(GateTask, ASimulatedToddlerPassesFewerThanOneTryInAThousand) {
    struct Toddler {
        const char* style;
        double shortest, longest;  // how long a press is held, seconds
    };
    const int kTries = 200000;
    for (Toddler td : {Toddler{"taps", 0.03, 0.4}, Toddler{"presses and holds", 0.5, 5.0},
                       Toddler{"anything", 0.03, 5.0}}) {
        SCOPED_TRACE(td.style);
        std::mt19937 rng(2024);
        std::uniform_real_distribution<double> held(td.shortest, td.longest), pause(0.2, 2.0),
            where(0, 1);
        std::uniform_int_distribution<int> key(1, 9);
        int passed = 0;
        long presses = 0;
        for (int k = 0; k < kTries; ++k) {
            GateTask t = Dealt(rng);
            for (double clock = 0; clock < 60 && t.State() == Result::Open;) {
                const double w = where(rng), h = held(rng);
                ++presses;
                if (w < 0.8)
                    t.Press(key(rng), h);
                else if (w < 0.85)
                    t.Close();
                clock += h + pause(rng);  // beside the keys: nothing happens
            }
            passed += t.State() == Result::Passed;
        }
        std::printf("[ gate ] %s: %d of %d tries passed (%.3f in 1,000), %.1f presses a try\n",
                    td.style, passed, kTries, 1000.0 * passed / kTries, double(presses) / kTries);
        EXPECT_LT(passed * 1000, kTries) << passed << " of " << kTries;
    }
}

// ---------------------------------------------------------------------------------------------
// The shipped home scene

const char* const kGate = "Canvas/PopUps/ParentalGate";
const char* const kPad = "Canvas/PopUps/ParentalGate/AnimationHolder/Body/ContentHolder/Pad/Key";
const char* const kPanel = "Canvas/PopUps/ParentsPanel";
const char* const kTiles = "Canvas/PopUps/ParentsPanel/AnimationHolder/Body/ContentHolder/";

class Parents : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedScenes();
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_parents_" + std::to_string(::getpid()));
        rt::SettingsStore::Get().Open(dir_);
        rt::SettingsStore::Get().DeleteAll();
        nursery::LocalizationManager::ResetInstance();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        rt::Random::Seed(5);
        GameData::ResetState();
        ParentSettings::ResetClock();
        nursery::LevelTransition::nextLevelName.clear();
        rt::LoadReport rep;
        std::unique_ptr<rt::GameObject> shared = rt::LoadPrefab("Shared", rep);
        ASSERT_TRUE(shared && rep.errors.empty());
        rt::E().PersistentScene().AddRoot(std::move(shared))->Internal_Activate(true);
        GameData::Init();
        ASSERT_TRUE(rt::E().LoadSceneNow("HomeScene"));
        Seconds(2);  // the home scene's first arrival lets go of the blocker at 1.6 s
    }
    void TearDown() override {
        EngineTest::TearDown();
        GameData::ResetState();
        rt::SettingsStore::Get().DeleteAll();
        nursery::LocalizationManager::ResetInstance();
        nursery::LevelTransition::nextLevelName.clear();
        nursery::SoundManager::soundOn = 1;
        nursery::SoundManager::musicOn = 1;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    static rt::Vec2 At(const std::string& path) {
        rt::GameObject* go = rt::E().Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {-100, -100};
        rt::Rect r = go->LocalRect();
        rt::Vec2 w = go->WorldMatrix().Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // A press on the object for `frames` frames, let go in the next: the scripts' last look at
    // the press while it is held is (frames - 1) / 60 s after it began.
    static void Hold(const std::string& path, int frames) {
        rt::Vec2 p = At(path);
        rt::Input::Get().Push({rt::RawInput::Down, p});
        Frames(frames);
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    static void Tap(const std::string& path) { Hold(path, 1); }
    static bool Active(const std::string& path) {
        rt::GameObject* go = rt::E().Find(path);
        return go && go->ActiveInHierarchy();
    }
    static ParentalGate* Gate() { return ParentalGate::Find(); }
    // Taps the digits the gate names, after its opening animation; Seconds(1) lets it close.
    static void Answer(int rightDigits = GateTask::kLength) {
        Seconds(0.5);
        auto digits = Gate()->Task().Digits();
        for (int i = 0; i < rightDigits; ++i) Tap(kPad + std::to_string(digits[size_t(i)]));
        Seconds(1);
    }
    std::filesystem::path dir_;
};

TEST_F(Parents, TheCornerAnswersOnlyATwoSecondHoldAndTheGateOpensThePanel) {
    ASSERT_NE(rt::E().Find("Canvas/ParentsCorner"), nullptr);
    ASSERT_NE(Gate(), nullptr) << "the home scene's gate";
    rt::LogCapture cap;
    Tap("Canvas/ParentsCorner");
    Hold("Canvas/ParentsCorner", 120);  // seen held 119 frames: a frame short of 2 s
    Seconds(0.5);
    EXPECT_FALSE(Active(kGate));
    EXPECT_EQ(cap.Count("parental gate: open"), 0);

    Hold("Canvas/ParentsCorner", 122);  // seen held 121 frames: a frame past
    EXPECT_TRUE(Gate()->IsOpen());
    EXPECT_EQ(cap.Count("parental gate: open"), 1) << "once, however long the press goes on";
    // the task in words, in the language of the game
    const std::string task = rt::E().Find(std::string(kGate) +
                                          "/AnimationHolder/Body/ContentHolder/TextBG/TextMessage")
                                 ->GetComponent<rt::Text>()
                                 ->text;
    EXPECT_NE(task.find(ParentalGate::Words(Gate()->Task().Digits())), std::string::npos) << task;
    Answer(3);
    EXPECT_TRUE(Gate()->IsOpen()) << "three of the four digits";
    EXPECT_FALSE(Active(kPanel));
    Tap(kPad + std::to_string(Gate()->Task().Digits()[3]));
    Seconds(1);
    EXPECT_FALSE(Active(kGate));
    EXPECT_TRUE(Active(kPanel));
    EXPECT_EQ(cap.Count("parental gate: passed"), 1);

    // once more, with a wrong digit: the gate closes and the panel stays shut
    rt::E().Find(kPanel)->SetActive(false);
    Hold("Canvas/ParentsCorner", 125);
    Seconds(0.5);
    const int right = Gate()->Task().Digits()[0];
    Tap(kPad + std::to_string(right % 9 + 1));
    Seconds(1);
    EXPECT_FALSE(Active(kGate));
    EXPECT_FALSE(Active(kPanel));
    EXPECT_EQ(cap.Count("parental gate: closed"), 1);
}

// Test mode answers the channel "none": the exit and age buttons show. The age notice is asked
// of the bridge only behind the gate; a right digit held a frame short of the longest tap still
// counts, one held a frame past it closes the gate before it is let go; the back key closes it.
TEST_F(Parents, TheServiceButtonsReachTheBridgeOnlyThroughTheGate) {
    rt::LogCapture cap;
    Tap("Canvas/TopBar/BtnAge");
    EXPECT_TRUE(Gate()->IsOpen());
    EXPECT_FALSE(cap.Contains("clickAge"));
    Answer();
    EXPECT_EQ(cap.Count("clickAge"), 1);

    const int frames = int(GateTask::kLongestTap * 60);
    Tap("Canvas/TopBar/BtnAge");
    Seconds(0.5);
    // let go 59 frames after the press
    Hold(kPad + std::to_string(Gate()->Task().Digits()[0]), frames - 1);
    EXPECT_EQ(Gate()->Task().Entered(), 1);
    rt::Vec2 p = At(kPad + std::to_string(Gate()->Task().Digits()[1]));
    rt::Input::Get().Push({rt::RawInput::Down, p});
    Frames(frames);
    EXPECT_TRUE(Gate()->IsOpen()) << "held 59 frames so far";
    Frames(2);
    EXPECT_FALSE(Gate()->IsOpen()) << "closed at 61 frames, while the press is still held";
    rt::Input::Get().Push({rt::RawInput::Up, p});
    Seconds(1);
    EXPECT_FALSE(Active(kGate));

    Tap("Canvas/TopBar/BtnAge");
    EXPECT_TRUE(Gate()->IsOpen());
    Seconds(0.5);
    rt::Input::Get().Push({rt::RawInput::Back, {0, 0}});
    Seconds(1);
    EXPECT_FALSE(Active(kGate));
    EXPECT_FALSE(Gate() && Gate()->IsOpen());
    EXPECT_EQ(cap.Count("clickAge"), 1);
}

// The corner is an object of the home scene whose name begins with "Parents"; every settings
// key the panel writes (found by tapping each of its tiles from a fresh store) has its row in
// the README's table of the parents' corner, with its values and the default an absent key
// means, the same default the game reads.
TEST_F(Parents, EveryKeyThePanelWritesIsListedInTheReadmeWithItsDefault) {
    rt::GameObject* corner = rt::E().Find("Canvas/ParentsCorner");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->Name().rfind("Parents", 0), 0u) << corner->Name();

    auto& st = rt::SettingsStore::Get();
    Hold("Canvas/ParentsCorner", 125);
    Answer();
    ASSERT_TRUE(Active(kPanel));
    std::set<std::string> written;
    nlohmann::json last = st.ToJson();
    for (const char* tile : {"Games9", "Reminder10", "Reminder20", "Reminder30", "Assist",
                             "SoundOnOff", "MusicOnOff", "Games5", "Reminder0", "Assist",
                             "SoundOnOff", "MusicOnOff"}) {
        Tap(std::string(kTiles) + tile);
        const nlohmann::json now = st.ToJson();
        for (const char* kind : {"ints", "floats", "strings"})
            for (auto& [key, value] : now[kind].items())
                if (!last[kind].contains(key) || last[kind][key] != value) written.insert(key);
        last = now;
    }
    EXPECT_EQ(written, (std::set<std::string>{ParentSettings::kAllMinigames,
                                              ParentSettings::kAssistMode,
                                              ParentSettings::kPlayReminder, "SoundOn", "MusicOn"}));

    // the table's rows: | `Key` (, `Key2`) | type | values | default |
    std::ifstream in(std::filesystem::path(NURSERY_SOURCE_ASSETS) / ".." / "README.md");
    ASSERT_TRUE(in) << "README.md beside the assets";
    std::map<std::string, std::vector<std::string>> rows;
    bool inCorner = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inCorner = line == "## The parents' corner";
        if (!inCorner || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream cellsOf(line.substr(1));
        for (std::string cell; std::getline(cellsOf, cell, '|');) cells.push_back(cell);
        for (size_t at = cells[0].find('`'); at != std::string::npos;) {
            const size_t end = cells[0].find('`', at + 1);
            rows[cells[0].substr(at + 1, end - at - 1)] = cells;
            at = cells[0].find('`', end + 1);
        }
    }
    // what the game reads when the key is absent
    st.DeleteAll();
    const std::map<std::string, int> defaults{
        {ParentSettings::kAllMinigames, ParentSettings::AllMinigames()},
        {ParentSettings::kAssistMode, ParentSettings::AssistMode()},
        {ParentSettings::kPlayReminder, ParentSettings::PlayReminderMinutes()},
        {"SoundOn", st.GetInt("SoundOn", 1)},
        {"MusicOn", st.GetInt("MusicOn", 1)}};
    for (const std::string& key : written) {
        SCOPED_TRACE(key);
        auto row = rows.find(key);
        ASSERT_NE(row, rows.end()) << "no row in the README";
        ASSERT_EQ(row->second.size(), 4u);
        EXPECT_GT(row->second[2].size(), 3u) << "its values";
        EXPECT_EQ(std::stoi(row->second[3]), defaults.at(key)) << "its default";
    }
}

TEST_F(Parents, EachChoiceOfThePanelIsStoredUnderItsKey) {
    auto& st = rt::SettingsStore::Get();
    Hold("Canvas/ParentsCorner", 125);
    Answer();
    ASSERT_TRUE(Active(kPanel));
    auto chosen = [](const std::string& tile) { return Active(kTiles + tile + "/Chosen"); };
    EXPECT_TRUE(chosen("Games5"));
    EXPECT_FALSE(chosen("Games9"));
    EXPECT_TRUE(chosen("Reminder0"));
    EXPECT_TRUE(Active(std::string(kTiles) + "Assist/Off"));

    Tap(std::string(kTiles) + "Games9");
    EXPECT_EQ(st.GetInt(ParentSettings::kAllMinigames, -1), 1);
    EXPECT_EQ(GameData::minigamesQueye.size(), 13u) << "dealt afresh from all nine";
    EXPECT_TRUE(chosen("Games9"));
    EXPECT_FALSE(chosen("Games5"));
    for (int minutes : {20, 10, 30, 0}) {
        Tap(std::string(kTiles) + "Reminder" + std::to_string(minutes));
        EXPECT_EQ(st.GetInt(ParentSettings::kPlayReminder, -1), minutes);
        for (int m : {0, 10, 20, 30})
            EXPECT_EQ(chosen("Reminder" + std::to_string(m)), m == minutes) << minutes << " " << m;
    }
    Tap(std::string(kTiles) + "Assist");
    EXPECT_EQ(st.GetInt(ParentSettings::kAssistMode, -1), 1);
    EXPECT_FALSE(Active(std::string(kTiles) + "Assist/Off"));

    // the two sound switches: stored as the separate sound buttons store them, and the home
    // scene's own sound button follows
    auto offShown = [](const std::string& path) {
        return rt::E().Find(path)->GetComponent<rt::Image>()->Enabled();
    };
    Tap(std::string(kTiles) + "SoundOnOff");
    EXPECT_EQ(st.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(st.GetInt("MusicOn", -1), 1);
    EXPECT_TRUE(offShown(std::string(kTiles) + "SoundOnOff/Off"));
    EXPECT_FALSE(offShown(std::string(kTiles) + "MusicOnOff/Off"));
    EXPECT_TRUE(offShown("Canvas/SoundBtn/Off"));
    Tap(std::string(kTiles) + "MusicOnOff");
    EXPECT_EQ(st.GetInt("MusicOn", -1), 0);
    EXPECT_TRUE(offShown(std::string(kTiles) + "MusicOnOff/Off"));
    Tap(std::string(kTiles) + "SoundOnOff");
    EXPECT_EQ(st.GetInt("SoundOn", -1), 1);
    EXPECT_FALSE(offShown("Canvas/SoundBtn/Off"));

    // back to the five: the usual pool again; nothing on the panel left the game
    Tap(std::string(kTiles) + "Games5");
    EXPECT_EQ(st.GetInt(ParentSettings::kAllMinigames, -1), 0);
    EXPECT_EQ(GameData::minigamesQueye.size(), 5u);
    rt::SettingsStore::Get().Open(dir_);  // what the next start reads
    EXPECT_EQ(st.GetInt(ParentSettings::kAssistMode, -1), 1);
    EXPECT_EQ(st.GetInt(ParentSettings::kPlayReminder, -1), 0);
}

// ---------------------------------------------------------------------------------------------
// Assist mode in the drag contract, on one carried tool (a meal's milk jug, drop radius 2.5
// world units) and the real pointer: a drop 3.2 units beside its target is refused, and taken in
// assist mode (1.5 times the radius); a tap on the jug and a tap at that point deliver it the
// same way, and do nothing without assist mode.

// 1920x1080, camera at the origin: world (x, y) is screen (960 + 108x, 540 + 108y). The target A
// at (4, 0.5); the jug at home at (-4, -2).
const char* const kJugScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ActiveItemHolder", "rect": {"size": [0, 0]}},
    {"name": "TopMovementLimit", "rect": {"size": [0, 0], "pos": [0, 500]}},
    {"name": "A", "rect": {"size": [0, 0], "pos": [432, 54]}},
    {"name": "Table", "rect": {"size": [0, 0]}, "children": [
      {"name": "Milk", "rect": {"size": [120, 120], "pos": [-432, -216]},
       "components": [{"type": "Animator", "controller": "test_assist_pour"},
         {"type": "DragItem", "ItemNo": 1, "animationType": "Milk", "TargetPoint": ["Canvas/A"],
          "animator": "Canvas/Table/Milk"}],
       "children": [{"name": "Image", "rect": {"size": [120, 120]}, "components": [{"type": "Image"}]},
                    {"name": "TestPoint", "rect": {"size": [0, 0]}}]}]}]}]})";

class AssistDrops : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Write("anims/test_assist_pour.controller.json",
                      R"({"default": "Idle", "states": [{"name": "Idle"}, {"name": "InsertMilk"}]})");
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        nursery::DragItem::OneItemEnabledNo = -1;
        UseSceneText(kJugScene);
    }
    void TearDown() override {
        rt::SettingsStore::Get().DeleteKey(ParentSettings::kAssistMode);
        EngineTest::TearDown();
    }
    static nursery::DragItem* Jug() {
        nursery::DragItem::OneItemEnabledNo = -1;  // a delivery closes the gate until it ends
        EXPECT_TRUE(rt::E().LoadSceneNow("Minigame 5B"));
        rt::DrawList::Build(true);
        Frames(10);
        return rt::E().Find("Canvas/Table/Milk")->GetComponent<nursery::DragItem>();
    }
    static rt::Vec2 Screen(float wx, float wy) { return {960 + 108 * wx, 540 + 108 * wy}; }
    static void TapAt(rt::Vec2 p) {
        rt::Input::Get().Push({rt::RawInput::Down, p});
        Frames(1);
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    tst::TempAssets assets_;
};

TEST_F(AssistDrops, DropsReachOneAndAHalfTimesAsFarAndTwoTapsPlaceATool) {
    const rt::Vec2 beside = Screen(4 - 3.2f, 0.5f), home = Screen(-4, -2);
    for (bool assist : {false, true}) {
        SCOPED_TRACE(assist ? "assist mode" : "plain");
        rt::SettingsStore::Get().SetInt(ParentSettings::kAssistMode, assist ? 1 : 0);
        // dragged there and let go
        nursery::DragItem* jug = Jug();
        rt::Input::Get().Push({rt::RawInput::Down, home});
        Frames(1);
        for (int i = 1; i <= 12; ++i) {
            rt::Input::Get().Push({rt::RawInput::Move, home + (beside - home) * (i / 12.0f)});
            Frames(1);
        }
        Frames(40);
        rt::Input::Get().Push({rt::RawInput::Up, beside});
        Frames(1);
        EXPECT_EQ(jug->targetPointIndex, assist ? 0 : -1);
        EXPECT_EQ(jug->bIskoriscen, assist);

        // a tap on the jug, then one there
        jug = Jug();
        TapAt(home);
        EXPECT_EQ(jug->bDrag, assist) << "lifted by the tap";
        Frames(30);
        EXPECT_NEAR(jug->gameObject()->Position().x, -4, 1e-3f) << "it waits where it was";
        TapAt(beside);
        EXPECT_EQ(jug->targetPointIndex, assist ? 0 : -1);
        EXPECT_EQ(jug->bIskoriscen, assist);
        if (assist) {
            Frames(60);
            EXPECT_EQ(jug->animator->CurrentState(), "InsertMilk") << "delivered as a drop is";
        }
    }
}

}  // namespace

namespace {

// The reminder's deadline, a frame before and a frame after, for each of its lengths: a
// finished minigame's Next leads to the selection until the minutes are up and to the break
// screen from then on; Home (no finished minigame) always to the selection; setting the
// reminder again starts its time anew.
class Reminder : public tst::EngineTest {
  protected:
    void TearDown() override {
        rt::SettingsStore::Get().DeleteKey(nursery::ParentSettings::kPlayReminder);
        nursery::GameData::bCompletedMinigame = false;
        EngineTest::TearDown();
    }
};

TEST_F(Reminder, TheBreakComesWithTheFirstFinishedMinigameOnceTheMinutesAreUp) {
    using nursery::BreakTime;
    using nursery::GameData;
    using nursery::ParentSettings;
    for (int minutes : {10, 20, 30}) {
        SCOPED_TRACE(std::to_string(minutes) + " minutes");
        ParentSettings::SetPlayReminderMinutes(minutes);
        const int deadline = minutes * 60 * 60;  // frames
        Frames(deadline - 1);
        GameData::bCompletedMinigame = true;
        EXPECT_STREQ(BreakTime::SceneAfterMinigame(), "SelectMinigame") << "a frame before";
        Frames(2);
        EXPECT_STREQ(BreakTime::SceneAfterMinigame(), BreakTime::kScene) << "a frame after";
        GameData::bCompletedMinigame = false;
        EXPECT_STREQ(BreakTime::SceneAfterMinigame(), "SelectMinigame") << "Home";
    }
    ParentSettings::SetPlayReminderMinutes(0);
    GameData::bCompletedMinigame = true;
    Frames(3600);
    EXPECT_STREQ(BreakTime::SceneAfterMinigame(), "SelectMinigame") << "no reminder";
}

}  // namespace
