// Scripts and helpers used only by the engine tests: a trace every probe writes its hooks to,
// probes for routines, messages, references and pointer handlers, one finger's drags, and a
// throw-away assets root with small files written on the fly. Registration is by inline variables, so every test file
// can include this header.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/core/Script.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Image.h"

namespace tst {

// A folder of the running test's own below the system's temporary one, "<prefix><pid>_<test>":
// a parameterised test's "Name/3" becomes "Name_3", so that removing the folder removes it all.
inline std::filesystem::path TestFolder(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "_" + name);
}

// What the probes did, in order. Cleared by EngineTest.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}
inline void Note(const std::string& s) { Trace().push_back(s); }

// Every scene loads from this one scene file's text (named `file` in its errors); each load
// error fails the test.
inline void UseSceneText(std::string json, std::string file = "fixture.json") {
    rt::E().sceneFactory = [json = std::move(json), file = std::move(file)](const std::string& name) {
        rt::LoadReport report;
        auto s = rt::BuildScene(name, json, file, report);
        for (const std::string& e : report.errors) ADD_FAILURE() << e;
        return s;
    };
}

// What the game keeps for the whole process (its static state: the minigames' counts, the drag
// gates, the rotation, the sound switches), set back to how a fresh process has it. The game's
// tests fill it in (tests/game/process_reset.cpp); every EngineTest calls it before and after.
inline std::function<void()>& ProcessReset() {
    static std::function<void()> reset;
    return reset;
}

// A fresh engine for every test, with the 1/60 clock the game runs on.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::Input::Get().Reset();
        if (ProcessReset()) ProcessReset()();
        Trace().clear();
    }
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        rt::Input::Get().Reset();
        if (ProcessReset()) ProcessReset()();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    // Every scene loads from this one scene file's text (tst::UseSceneText).
    static void UseSceneText(std::string json, std::string file = "fixture.json") {
        tst::UseSceneText(std::move(json), std::move(file));
    }
    // Scenes come from the game's own asset roots, as shipped; a load error fails the test.
    static void UseShippedScenes() {
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        rt::E().sceneFactory = [](const std::string& name) {
            rt::LoadReport rep;
            auto s = rt::LoadSceneFile(name, rep);
            for (auto& e : rep.errors) ADD_FAILURE() << e;
            return s;
        };
    }
};

// One finger on the screen, through the input queue as the platform delivers it: a press, then
// `moves` even moves from `from` to `to` spread over `frames` frames (several in one frame when
// there are more moves than frames: a brisk drag on a slow phone, or a touch screen sampling
// faster than the frames are drawn), `hold` frames held still, and the release in a frame of
// its own (unless `release` is false). Without `frames`, one move a frame.
struct Stroke {
    int moves = 15;
    int frames = 0;
    int hold = 0;
    bool release = true;
};
inline void Drag(rt::Vec2 from, rt::Vec2 to, Stroke s = {}) {
    const int frames = s.frames > 0 ? s.frames : s.moves;
    auto frame = [] { rt::E().Frame(1.0 / 60); };
    rt::Input::Get().Push({rt::RawInput::Down, from});
    frame();
    for (int i = 1; i <= s.moves; ++i) {
        rt::Input::Get().Push({rt::RawInput::Move, from + (to - from) * (float(i) / s.moves)});
        if (i * frames % s.moves == 0) frame();
    }
    for (int i = 0; i < s.hold; ++i) frame();
    if (!s.release) return;
    rt::Input::Get().Push({rt::RawInput::Up, to});
    frame();
}

// A temporary assets root; the previous roots come back when it goes away.
class TempAssets {
  public:
    TempAssets() : old_(rt::Assets::Roots()) {
        static std::atomic<int> counter{0};
        dir_ =
            std::filesystem::temp_directory_path() /
            ("nursery_engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        rt::Assets::SetRoots({dir_});
    }
    ~TempAssets() {
        rt::Assets::SetRoots(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::vector<std::filesystem::path> old_;
    std::filesystem::path dir_;
};

// Logs every hook it gets, prefixed with its object's name.
class HookProbe : public rt::Script {
  public:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void Ping() { Say("Ping"); }
    void Take(int v) { Say("Take " + std::to_string(v)); }
    void AnimEvent(const std::string& s) { Say("AnimEvent " + s); }
    static void Reflect(rt::ClassBuilder<HookProbe>& b) {
        b.Method("Ping", &HookProbe::Ping)
            .Method("Take", &HookProbe::Take)
            .Method("AnimEvent", &HookProbe::AnimEvent);
    }
    void Say(const std::string& what) { Note(gameObject()->Name() + ":" + what); }
};
inline const bool kHookProbe = rt::Registry::Register<HookProbe>("HookProbe");

// A probe whose start hook starts a routine of each wait kind and a delayed call of delay 0.
class FrameOrderProbe : public rt::Script {
  public:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void Ping() { Say("Ping"); }
    void AnimEvent(const std::string& s) { Say("AnimEvent " + s); }
    void Say(const std::string& what) { Note(what); }
    void Start() override {
        Say("Start");
        StartCoroutine(WaitFrame(), "WaitFrame");
        StartCoroutine(WaitSeconds(), "WaitSeconds");
        StartCoroutine(WaitFixed(), "WaitFixed");
        StartCoroutine(WaitEnd(), "WaitEnd");
        Invoke("Ping", 0);
    }
    rt::Routine WaitFrame() {
        Say("frame:begin");
        co_await rt::NextFrame();
        Say("frame:end");
    }
    rt::Routine WaitSeconds() {
        Say("seconds:begin");
        co_await rt::WaitForSeconds(0.01);
        Say("seconds:end");
    }
    rt::Routine WaitFixed() {
        Say("fixed:begin");
        co_await rt::WaitForFixedStep();
        Say("fixed:end");
    }
    rt::Routine WaitEnd() {
        Say("end:begin");
        co_await rt::EndOfFrame();
        Say("end:end");
    }
    static void Reflect(rt::ClassBuilder<FrameOrderProbe>& b) {
        b.Method("Ping", &FrameOrderProbe::Ping).Method("AnimEvent", &FrameOrderProbe::AnimEvent);
    }
};
inline const bool kFrameOrderProbe = rt::Registry::Register<FrameOrderProbe>("FrameOrderProbe");

// Routines and delayed calls started from the test, recording when they ran.
class TimerProbe : public rt::Script {
  public:
    std::vector<uint64_t> resumedAtFrame;
    int pings = 0;
    int glideSteps = 0;
    float glide = 0;
    uint64_t glideEndFrame = 0;
    rt::Routine Wait(double s) {
        co_await rt::WaitForSeconds(s);
        resumedAtFrame.push_back(rt::E().time.frameCount);
    }
    // the toy glides to 1 at two units per second, one fixed step at a time
    rt::Routine Glide() {
        while (glide < 1 - 1e-4f) {
            glide += 2 * rt::FixedDeltaTime();
            ++glideSteps;
            co_await rt::WaitForFixedStep();
        }
        glideEndFrame = rt::E().time.frameCount;
    }
    rt::Routine Loop(std::string tag) {
        for (;;) {
            Note(tag);
            co_await rt::NextFrame();
        }
    }
    rt::Routine StopSelfThenWait() {
        Note("self:before");
        StopCoroutine("Self");
        Note("self:after");  // the current segment always finishes
        co_await rt::NextFrame();
        Note("self:never");
    }
    void Ping() { ++pings; }
    static void Reflect(rt::ClassBuilder<TimerProbe>& b) {
        b.Method("Ping", &TimerProbe::Ping).Method("Loop", &TimerProbe::Loop);
    }
};
inline const bool kTimerProbe = rt::Registry::Register<TimerProbe>("TimerProbe");

// References the way game scripts hold them: an object, a component, and a list.
class RefHolder : public rt::Script {
  public:
    rt::Handle<rt::GameObject> inner, outer;
    rt::Handle<rt::Image> innerImage;
    std::vector<rt::Handle<rt::GameObject>> list;
    int count = 0;
    static void Reflect(rt::ClassBuilder<RefHolder>& b) {
        b.Field("inner", &RefHolder::inner)
            .Field("outer", &RefHolder::outer)
            .Field("innerImage", &RefHolder::innerImage)
            .Field("list", &RefHolder::list)
            .Field("count", &RefHolder::count);
    }
};
inline const bool kRefHolder = rt::Registry::Register<RefHolder>("RefHolder");

// Logs every pointer handler it gets with the object's name.
class PointerProbe : public rt::Script {
  public:
    void OnPointerDown(rt::PointerEvent&) override { Say("down"); }
    void OnPointerUp(rt::PointerEvent&) override { Say("up"); }
    void OnPointerClick(rt::PointerEvent&) override { Say("click"); }
    void OnBeginDrag(rt::PointerEvent&) override { Say("begindrag"); }
    void OnDrag(rt::PointerEvent&) override { Say("drag"); }
    void OnEndDrag(rt::PointerEvent&) override { Say("enddrag"); }
    static void Reflect(rt::ClassBuilder<PointerProbe>&) {}
    void Say(const std::string& what) { Note(gameObject()->Name() + ":" + what); }
};
inline const bool kPointerProbe = rt::Registry::Register<PointerProbe>("PointerProbe");

}  // namespace tst
