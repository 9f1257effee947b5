// The native bridge and what hangs on its answers: test mode, cached answers off Android, the
// desktop stand-in of the native layer with its RewardSuccess callback, the home scene's
// service buttons per channel and age, the health notice per channel, and the language table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ButtonMgr.h"
#include "platform/Constant.h"
#include "platform/DesktopNativeLayer.h"
#include "platform/LocalizationManager.h"
#include "platform/LocalizationText.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Input.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Text.h"

namespace {

using nursery::ButtonMgr;
using nursery::Constant;
using nursery::LocalizationManager;

// Each test runs against its own temporary asset and settings folder and a scene built from JSON
// text. Load writes a scene called "Fixture" into scenes_, the scene factory looks names up there
// when the engine loads them, and the test then compares the bridge's answers, its log lines and
// the state of the scene's objects. The engine, settings store, native layer and localization
// manager are shared by the whole process, so SetUp and TearDown both put them back. A test that
// loops over cases also resets the engine before each Load.
class Bridge : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run side by side out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_platform_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // The language table test writes My/lang.txt here, and an ofstream does not create missing
        // folders.
        std::filesystem::create_directories(dir_ / "assets/resources/My");
        rt::Assets::SetRoots(rt::Assets::FindRoots("", dir_ / "assets"));
        rt::SettingsStore::Get().Open(dir_ / "data");
        rt::SettingsStore::Get().DeleteAll();
        rt::E().Reset();
        rt::Input::Get().Reset();
        Constant::SetNativeLayer(nullptr);
        LocalizationManager::ResetInstance();
        rt::Device::ResetQuit();
        // The lookup happens at load time, so a scene put into scenes_ later is still found. The
        // lambda holds this, which is why TearDown has to drop the factory before the fixture is
        // destroyed.
        rt::E().sceneFactory = [this](const std::string& name) -> std::unique_ptr<rt::Scene> {
            auto it = scenes_.find(name);
            // A name without an entry becomes an empty scene. That is how the health notice test
            // can move on to "HomeScene" without describing it.
            std::string text = it != scenes_.end() ? it->second : R"({"objects": []})";
            rt::LoadReport rep;
            auto s = rt::BuildScene(name, text, name + ".json", rep);
            // ADD_FAILURE marks the test as failed but does not stop it, so all load errors of a
            // scene are listed and the scene is still returned.
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
    }
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        Constant::SetNativeLayer(nullptr);
        LocalizationManager::ResetInstance();
        rt::Device::ResetQuit();
        // The asset roots go back to the default ones before the folder they pointed to is
        // deleted.
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        // With an error code remove_all does not throw on a file system error, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A scene whose bridge answers `channel` / `age` from its cache (test mode off, no native
    // layer), or test mode when channel is null; plus extra objects.
    void Load(const char* channel, int age, const std::string& extra = "") {
        // For "hw" and 12 this gives a Constant with isTest false, sChannel "hw" and nAge 12. With
        // a null channel no field is written and `age` is ignored, so the component keeps its own
        // defaults.
        std::string bridge =
            channel ? std::string(R"({"type": "Constant", "isTest": false, "sChannel": ")") +
                          channel + R"(", "nAge": )" + std::to_string(age) + "}"
                    : std::string(R"({"type": "Constant"})");
        // RewardNode sits on the same object as the bridge, so a RewardSuccess message sent to
        // "Bridge" reaches it. `extra` must be complete JSON objects joined by commas, without a
        // leading comma, because one is put in front here.
        scenes_["Fixture"] = R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Bridge", "components": [)" +
                             bridge + R"(, {"type": "RewardNode"}]})" +
                             (extra.empty() ? "" : "," + extra) + "]}";
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on, so a
        // failed load can be followed by further failures.
        ASSERT_TRUE(rt::E().LoadSceneNow("Fixture"));
        Frames(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    std::filesystem::path dir_;
    std::map<std::string, std::string> scenes_;
};

// The bridge's three ways of answering: test mode (fixed answers, nothing reaches a native
// layer even when one exists), off Android without a native layer (the cached values), and with
// the desktop's native layer (asked, answers cached). The log line of a query shows the value
// held before the call.
TEST_F(Bridge, ThreeModesAnswerAndForward) {
    // One row holds the set-up of a mode and the results expected from it. The flags are separate
    // because the modes do not differ along one line: the cache row logs the service calls as the
    // native row does, but answers a video at once as test mode does.
    struct Mode {
        const char* name;
        bool nativeLayer;
        const char* channel;  // the scene's cached channel; null: test mode
        std::string answersChannel;
        int answersAge;
        bool answersReward;
        bool answersAdProj;
        bool quitsOnExit;     // test mode ends the app itself
        bool servicesLogged;  // clickYS / showTip write their lines
        bool videoAtOnce;     // without a native layer the reward callback runs at once
        std::string cachedAfter;
    };
    // The layer is built with "hw" and 12 while the scene caches "xiaomi" and 8, so the source of
    // an answer can be told from its value. Test mode gives "none" and 18, which match neither.
    for (const Mode& m : std::vector<Mode>{
             {"test mode", true, nullptr, "none", 18, false, false, true, false, true, "xiaomi"},
             {"cache", false, "xiaomi", "xiaomi", 8, true, true, false, true, true, "xiaomi"},
             {"native layer", true, "xiaomi", "hw", 12, false, false, false, true, false, "hw"}}) {
        SCOPED_TRACE(m.name);
        rt::E().Reset();
        rt::Device::ResetQuit();
        Constant::SetNativeLayer(
            m.nativeLayer ? std::make_unique<nursery::DesktopNativeLayer>("hw", 12) : nullptr);
        // In the test mode row the scene sets no channel or age, so the "xiaomi" and 8 expected in
        // the log below are the component's defaults.
        Load(m.channel, 8);
        Constant* c = Constant::Get();
        rt::LogCapture cap;
        EXPECT_EQ(c->getChannel(), m.answersChannel);
        EXPECT_EQ(c->getAge(), m.answersAge);
        EXPECT_EQ(c->getReward(), m.answersReward);
        EXPECT_EQ(c->getStatus(), 0);
        EXPECT_EQ(c->getAdProj(), m.answersAdProj);
        EXPECT_EQ(c->getPlan(), 0);
        // Only the native row changes the cache: its answer "hw" replaces "xiaomi". Test mode
        // returns "none" but leaves the cached value alone.
        EXPECT_EQ(c->sChannel, m.cachedAfter);
        EXPECT_TRUE(cap.Contains("getChannel：xiaomi"));
        EXPECT_TRUE(cap.Contains("getAge：8"));
        EXPECT_TRUE(cap.Contains("getReward：True"));
        EXPECT_TRUE(cap.Contains("getStatus0"));
        // True in the last row only. The test mode row has a layer too, but its null channel makes
        // this false, so a call that slipped through to the layer would be noticed.
        const bool native = m.nativeLayer && m.channel;
        EXPECT_EQ(cap.Contains("native: getChannel()"), native);
        c->clickYS();
        c->showTip("tip");
        c->changeState(3);
        EXPECT_TRUE(cap.Contains("changeState3"));
        EXPECT_EQ(cap.Contains("clickYS"), m.servicesLogged);
        EXPECT_EQ(cap.Contains("showTip：tip"), m.servicesLogged);
        EXPECT_EQ(cap.Contains("native: clickYS()"), native);
        EXPECT_EQ(cap.Contains("native: changeState(3)"), native);
        c->exit();
        EXPECT_EQ(rt::Device::QuitRequested(), m.quitsOnExit);
        EXPECT_EQ(cap.Contains("native: exit()"), native);
        bool ran = false;
        // No frame runs after this call, so in the native row the callback stays pending. The
        // lambda holds `ran` by reference, so frames added here must run while `ran` is still in
        // scope.
        c->openVideo([&] { ran = true; });
        EXPECT_EQ(ran, m.videoAtOnce);
        if (!native) {
            EXPECT_FALSE(cap.Contains("native:")) << "nothing reaches a native layer";
        }
    }
}

// With the native layer a rewarded video is answered on the next frame, through RewardNode.
TEST_F(Bridge, NativeLayerAnswersTheLatestVideoOnRewardNode) {
    // The layer is installed before the scene loads, so the bridge has it from its first frame.
    Constant::SetNativeLayer(std::make_unique<nursery::DesktopNativeLayer>("hw", 12));
    Load("xiaomi", 8);
    Constant* c = Constant::Get();
    rt::LogCapture cap;
    // Two counters show which request was answered; one shared counter could not tell the first
    // callback from the second.
    int first = 0, second = 0;
    c->openVideo([&] { ++first; });
    c->openVideo([&] { ++second; });
    EXPECT_EQ(first + second, 0) << "the video is still running";
    Frames(1);
    EXPECT_EQ(first, 0) << "only the latest request is answered";
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(cap.Contains("RewardSuccess"));
    // a second RewardSuccess runs the same callback again
    rt::E().Find("Bridge")->SendMessage("RewardSuccess");
    EXPECT_EQ(second, 2);
}

// Nothing is registered until openVideo is called. An unprompted message is therefore logged, but
// finds no callback to run.
TEST_F(Bridge, RewardSuccessBeforeAnyRequestRunsNothing) {
    Load("xiaomi", 8);
    rt::LogCapture cap;
    rt::E().Find("Bridge")->SendMessage("RewardSuccess");
    EXPECT_TRUE(cap.Contains("RewardSuccess"));
    EXPECT_TRUE(Constant::Get()->rewardEvent.empty());
}

// ---- service buttons ------------------------------------------------------------------------

std::string Buttons() {
    // Builds a canvas with nine buttons. Each object's name equals the name field of its
    // ButtonMgr, so a test can find a button by the same word that selects its behaviour. The
    // children "img" and "Text" are the two faces checked on the AGE button.
    std::string s = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    const char* kinds[] = {"REWARD", "MOREGAME", "YINSI", "KEFU", "EXIT",
                           "AGE",    "LANG",     "AgeBt", "Clean"};
    bool first = true;
    for (const char* k : kinds) {
        if (!first) s += ",";
        first = false;
        s += std::string(R"({"name": ")") + k + R"(", "components": [{"type": "Image"},
              {"type": "ButtonMgr", "name": ")" +
             k + R"("}], "children": [
              {"name": "img", "components": [{"type": "Image"}]}, {"name": "Text"}]})";
    }
    return s + "]}";
}

// Which buttons show, and how often the bridge is asked for the channel: afresh for every
// test of a button's condition (a condition stops at the first comparison that decides it).
TEST_F(Bridge, ServiceButtonsByChannelAndAge) {
    struct Case {
        const char* channel;  // null: test mode
        int age;
        std::vector<std::string> shown;
        // This exact count depends on the order of the comparisons in ButtonMgr. Reordering a
        // condition can change it even when the same buttons are shown, and the table must then be
        // updated.
        int channelAsks;
    };
    const std::vector<std::string> all = {"REWARD", "MOREGAME", "YINSI", "KEFU", "EXIT",
                                          "AGE",    "LANG",     "AgeBt", "Clean"};
    // The rows run without a native layer, so channel and age come from the scene's cache. The 0
    // in the first row is never used, because test mode answers with its fixed age.
    for (const Case& c : std::vector<Case>{
             {nullptr, 0, {"EXIT", "AGE"}, 11},
             {"overseas", 8, {"EXIT", "REWARD"}, 12},
             {"hw", 12, {"YINSI", "AGE", "LANG", "AgeBt", "Clean", "EXIT", "REWARD"}, 10},
             {"hwiaa", 18, {"YINSI", "AGE", "Clean", "EXIT", "REWARD"}, 12},
             {"oppo", 18, {"MOREGAME", "KEFU", "YINSI", "AGE", "EXIT", "REWARD"}, 10},
             {"vivo", 8, {"KEFU", "YINSI", "AGE", "EXIT", "REWARD"}, 11},
             {"hwedu", 8, {"KEFU", "YINSI", "AGE", "EXIT", "REWARD"}, 12},
             {"none", 8, {"AGE", "EXIT", "REWARD"}, 11},
             {"other", 8, {"YINSI", "AGE", "EXIT", "REWARD"}, 12}}) {
        rt::E().Reset();
        // The capture has to exist before Load, since the buttons ask for the channel while the
        // scene starts up.
        rt::LogCapture cap;
        Load(c.channel, c.age, Buttons());
        std::string label = c.channel ? c.channel : "test mode";
        EXPECT_EQ(cap.Count("getChannel："), c.channelAsks) << label;
        for (auto& k : all) {
            bool want = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
            // The lookup has to return hidden buttons as well, because ActiveSelf is compared for
            // both outcomes.
            rt::GameObject* go = rt::E().ActiveScene()->FindPath("Canvas/" + k);
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(go->ActiveSelf(), want) << label << " " << k;
        }
        rt::GameObject* age = rt::E().ActiveScene()->FindPath("Canvas/AGE");
        if (age->ActiveSelf()) {
            // Ages up to 17 show the picture and higher ones the text: "hw" at 12 shows "img",
            // "oppo" at 18 shows "Text". Test mode counts as 18 whatever the row says.
            bool picture = (c.channel ? c.age : 18) <= 17;
            EXPECT_EQ(age->FindChild("img")->ActiveSelf(), picture) << label;
            EXPECT_EQ(age->FindChild("Text")->ActiveSelf(), !picture) << label;
        }
    }
}

// The same binary is a test build in its build tree and a release once installed: the mark in
// the asset folder (written only by the install) makes the desktop answer as a platform of its
// own, a scene's test-mode bridge included: no channel, the toddler age band, no rewards, and
// exit ends the game. Its answers are the bridge's from the moment it wakes, the bridge of a
// scene loaded later included: no line shows a phone's channel or age ("xiaomi", 8) first, and
// the queries ask no layer. Without the mark the scene's test mode stands.
TEST_F(Bridge, InstalledReleaseAnswersAsTheDesktop) {
    struct Case {
        const char* name;
        bool mark;
        int answersAge;
        bool native;
    };
    for (const Case& k : std::vector<Case>{{"build tree", false, 18, false},
                                          {"installed", true, 3, true}}) {
        SCOPED_TRACE(k.name);
        rt::E().Reset();
        rt::Device::ResetQuit();
        Constant::SetNativeLayer(nullptr);
        const auto mark = dir_ / "assets" / nursery::DesktopNativeLayer::kReleaseMark;
        std::error_code ec;
        std::filesystem::remove(mark, ec);
        if (k.mark) std::ofstream(mark) << "# installed\n";
        EXPECT_EQ(nursery::DesktopNativeLayer::IsRelease(), k.mark);
        rt::LogCapture cap;
        Load(nullptr, 0, Buttons());  // the scene's bridge is in test mode
        Constant* c = Constant::Get();
        EXPECT_EQ(c->isTest, !k.mark);
        EXPECT_EQ(c->getChannel(), "none");
        EXPECT_EQ(c->getAge(), k.answersAge);
        EXPECT_FALSE(c->getReward());
        EXPECT_EQ(cap.Contains("desktop release: channel none, age 3"), k.mark);
        EXPECT_FALSE(cap.Contains("native: getChannel()"));
        EXPECT_FALSE(cap.Contains("native: getAge()"));
        // the next scene's bridge, which wakes with the fields' first values
        Load(nullptr, 0, Buttons());
        Constant* next = Constant::Get();
        EXPECT_EQ(next->getChannel(), "none");
        EXPECT_EQ(next->getAge(), k.answersAge);
        EXPECT_EQ(cap.Count("desktop release:"), k.mark ? 1 : 0) << "one desktop, asked once";
        if (k.mark) {
            for (const std::string& line : cap.lines) {
                EXPECT_EQ(line.find("xiaomi"), std::string::npos) << line;
                EXPECT_NE(line, "getAge：8");
            }
            EXPECT_TRUE(cap.Contains("getChannel：none"));
            EXPECT_TRUE(cap.Contains("getAge：3"));
            EXPECT_TRUE(cap.Contains("getReward：False"));
        }
        // the age button: the 3+ picture on a release, the 18+ text in test mode
        rt::GameObject* age = rt::E().ActiveScene()->FindPath("Canvas/AGE");
        ASSERT_NE(age, nullptr);
        EXPECT_TRUE(age->ActiveSelf());
        EXPECT_EQ(age->FindChild("img")->ActiveSelf(), k.mark);
        EXPECT_EQ(age->FindChild("Text")->ActiveSelf(), !k.mark);
        for (const char* hidden : {"YINSI", "MOREGAME", "KEFU", "LANG", "AgeBt", "Clean", "REWARD"})
            EXPECT_FALSE(rt::E().ActiveScene()->FindPath(std::string("Canvas/") + hidden)->ActiveSelf())
                << hidden;
        // what the exit button calls once the grown-up's task is answered (the gate and the
        // installed game's exit through it are tested on their own)
        c->exit();
        EXPECT_TRUE(rt::Device::QuitRequested()) << "exit ends the game on the desktop";
        EXPECT_EQ(cap.Contains("native: exit()"), k.native);
        std::filesystem::remove(mark, ec);
    }
}

// The desktop's stand-in for the native layer (--channel in a build tree) only logs exit, as
// a device's layer shows its own screens; the release's layer ends the game.
TEST_F(Bridge, OnlyTheReleaseLayerEndsTheGameOnExit) {
    for (bool release : {false, true}) {
        rt::Device::ResetQuit();
        auto layer = release ? nursery::DesktopNativeLayer::Release("hw", 12)
                             : std::make_unique<nursery::DesktopNativeLayer>("hw", 12);
        EXPECT_EQ(layer->Channel(), "hw") << "--channel and --age still choose";
        EXPECT_EQ(layer->Age(), 12);
        layer->Call("exit");
        EXPECT_EQ(rt::Device::QuitRequested(), release);
    }
    auto own = nursery::DesktopNativeLayer::Release("", -1);
    EXPECT_EQ(own->Channel(), "none");
    EXPECT_EQ(own->Age(), 3);
}

TEST_F(Bridge, LanguageButtonTogglesAndCleanResetsEverything) {
    Load(nullptr, 0, Buttons());
    // In test mode the LANG button is hidden, but its component can still be called directly, so
    // visibility plays no part here.
    auto* lang = rt::E().ActiveScene()->FindPath("Canvas/LANG")->GetComponent<ButtonMgr>();
    auto& st = rt::SettingsStore::Get();
    st.SetString("lang", "en");
    lang->changeLang();
    EXPECT_EQ(st.GetString("lang"), "zh");
    lang->changeLang();
    EXPECT_EQ(st.GetString("lang"), "en");
    EXPECT_EQ(LocalizationManager::GetInstance()->language, "en");
    st.DeleteKey("lang");
    lang->changeLang();  // absent counts as "not zh"
    EXPECT_EQ(st.GetString("lang"), "zh");

    // Both settings are stored as 0 and later checked with HasKey, which tells a deleted key from
    // one that merely holds 0.
    st.SetInt("SoundOn", 0);
    st.SetInt("music", 0);
    lang->Clean();
    EXPECT_FALSE(st.HasKey("SoundOn"));
    EXPECT_FALSE(st.HasKey("music"));
    EXPECT_EQ(st.GetString("lang"), "zh");
    EXPECT_EQ(LocalizationManager::GetInstance()->language, "zh");
}

// ---- health notice ----------------------------------------------------------------------------

TEST_F(Bridge, HealthNoticeByChannel) {
    struct Case {
        const char* channel;
        bool shown;
        const char* lang;
    };
    // The expected language is "en" for "overseas" and "zh" for the other rows, whether or not the
    // notice is shown.
    for (Case c : {Case{nullptr, false, "zh"}, Case{"overseas", false, "en"},
                   Case{"hwedu", false, "zh"}, Case{"", true, "zh"}, Case{"oppo", true, "zh"}}) {
        rt::E().Reset();
        // "xx" is not an expected result in any row, so finding "zh" or "en" afterwards proves
        // that start-up wrote the language itself.
        rt::SettingsStore::Get().SetString("lang", "xx");
        Load(c.channel, 8, R"({"name": "Splash", "components": [{"type": "SplashScene"},
            {"type": "Health", "health": "Splash/Notice"}], "children": [{"name": "Notice"}]})");
        std::string label = c.channel ? std::string("'") + c.channel + "'" : "test mode";
        EXPECT_EQ(rt::SettingsStore::Get().GetString("lang"), c.lang) << label;
        // Load has already run one frame, and that is enough for the scene change when there is no
        // notice to wait for.
        if (!c.shown) {
            EXPECT_EQ(rt::E().ActiveSceneName(), "HomeScene") << label << ": straight on";
            continue;
        }
        EXPECT_TRUE(rt::E().Find("Splash/Notice")) << label;
        // With the frame inside Load this makes 171 frames, or 2.85 s, just short of the 3 s. The
        // 15 frames that follow bring it to 186, or 3.1 s.
        Frames(170);
        EXPECT_EQ(rt::E().ActiveSceneName(), "Fixture") << label << ": shown for 3 s";
        Frames(15);
        EXPECT_EQ(rt::E().ActiveSceneName(), "HomeScene") << label;
    }
}

// ---- language table ---------------------------------------------------------------------------

TEST_F(Bridge, LanguageTableParsesAndReportsBadLines) {
    LocalizationManager m;
    rt::LogCapture cap;
    int keys = m.Parse(
        "title=宝宝=Baby\nbad line\nhint=点@@这里=Tap@@here=extra\ntitle=x=y\n\nlast=末=End",
        "My/lang");
    EXPECT_EQ(keys, 3);
    EXPECT_TRUE(cap.Contains("My/lang: line 2"));
    EXPECT_TRUE(cap.Contains("My/lang: line 4: duplicate key \"title\""));
    EXPECT_TRUE(cap.Contains("My/lang: line 5"));
    EXPECT_EQ(cap.Count("My/lang"), 3) << "one line per bad line";
    m.language = "zh";
    EXPECT_EQ(m.GetValue("title"), "宝宝");
    // Parse keeps "@@" as it is; the line break appears only when a label shows the text.
    EXPECT_EQ(m.GetValue("hint"), "点@@这里");
    m.language = "en";
    EXPECT_EQ(m.GetValue("last"), "End");
    m.language = "fr";  // anything but "zh" reads English
    EXPECT_EQ(m.GetValue("title"), "Baby");
    EXPECT_FALSE(m.GetValue("missing").has_value());
    // A new manager and a new capture keep the keys and messages of the first table out of this
    // check.
    LocalizationManager n;
    rt::LogCapture cap2;
    EXPECT_EQ(n.Parse("a=b=c\n", "My/lang"), 1) << "a final line feed is tolerated";
    EXPECT_TRUE(cap2.lines.empty());
}

TEST_F(Bridge, FirstRunLanguageFollowsTheChannelAndLabelsFollowSetLang) {
    // The temporary stream closes at the end of this statement, so the table is complete on disk
    // before the scene loads. Its last line has no separators, which must not cost the valid entry
    // before it.
    std::ofstream(dir_ / "assets/resources/My/lang.txt") << "hint=点@@这里=Tap@@here\nbroken";
    Load("overseas", 8, R"({"name": "Label", "components": [{"type": "Text", "text": "?"},
        {"type": "LocalizationText", "key": "hint"}]},
        {"name": "Other", "components": [{"type": "Text", "text": "keep"},
        {"type": "LocalizationText", "key": "nope"}]})");
    // SetUp emptied the store, so this value can only have been written during the load.
    EXPECT_EQ(rt::SettingsStore::Get().GetString("lang"), "en");
    auto* label = rt::E().Find("Label")->GetComponent<rt::Text>();
    EXPECT_EQ(label->text, "Tap\nhere");
    EXPECT_EQ(rt::E().Find("Other")->GetComponent<rt::Text>()->text, "keep");
    LocalizationManager::GetInstance()->setLang("zh");
    // setLang does not touch the label itself; the label fetches the new text during the next
    // frame.
    Frames(1);
    EXPECT_EQ(label->text, "点\n这里");
    EXPECT_EQ(rt::SettingsStore::Get().GetString("lang"), "zh");
}

}  // namespace
