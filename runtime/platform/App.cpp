#include "runtime/platform/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/audio/AudioEngine.h"
#include "runtime/components/Systems.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Reflection.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Input.h"
#include "runtime/platform/Memory.h"
#include "runtime/platform/SdlBackend.h"
#include "runtime/platform/Session.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"

namespace rt {
namespace {
namespace fs = std::filesystem;

AppOptions gOpt;
GameHooks gHooks;
bool gStranded = false;  // the run ends because the scene after a lead-on scene did not load
bool gScreenshotDue = false;
std::vector<std::pair<double, std::string>> gShots;
SessionRecorder gRecorder;
size_t gReplayFrame = 0;
fs::path gReplayData;  // the throwaway data folder of a replay

// A replay never touches the player's data: it starts from the recorded settings in a
// throwaway folder.
std::string ReplayDataFolder(const Session& s) {
    std::string tmpl = (fs::temp_directory_path() / "nursery-replay-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return "";
    gReplayData = tmpl;
    std::ofstream(gReplayData / "settings.json") << s.settings.dump() << "\n";
    return tmpl;
}

// One frame's events as the recorder keeps them: what is queued for the frame (from the window,
// scripted input or autoplay) and a size change since the last frame.
std::vector<SessionEvent> QueuedEvents(int& lastW, int& lastH) {
    std::vector<SessionEvent> out;
    if (Screen::width != lastW || Screen::height != lastH) {
        SessionEvent e;
        e.resize = true;
        e.input.pos = {float(Screen::width), float(Screen::height)};
        out.push_back(e);
        lastW = Screen::width;
        lastH = Screen::height;
    }
    for (const RawInput& r : Input::Get().Queued()) out.push_back({r, false});
    return out;
}

std::string Mb(size_t bytes) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return b;
}

bool gPreloadDue = false;      // the new scene's shown pages are to be made textures
bool gPreloadRest = false;     // ... those its first frame did not draw, a page a frame
uint64_t gPresentsAtLoad = 0;  // frames shown when it came in
size_t gRunPeakKb = 0;         // the highest of the scenes' peaks: the run's, which the resets hide

// With --log, memory by scene: once a scene load has freed the pages of the scene that left,
// the peak resident size of that scene (from the end of its own load to the end of this one;
// "start-up" before the first), then what the new scene's pictures hold.
std::string gLeaving;  // the scene a load started from
PageStats gLeavingPages;  // what its pictures held when it was left

std::string Held(const PageStats& st) {
    return std::to_string(st.pages) + " pages, " + std::to_string(st.textures) + " textures (" +
           Mb(st.textureBytes) + "), " + Mb(st.pixelBytes) + " of pixels";
}

void LogLeavingScenePeak(const std::string& name, const PageStats& held) {
    if (gOpt.logPath.empty()) return;
    const size_t peak = ProcessMemory::PeakKb();
    gRunPeakKb = std::max(gRunPeakKb, peak);
    Log("memory: " + (name.empty() ? std::string("start-up") : "scene \"" + name + "\"") +
        " peak RSS " + Mb(peak * 1024) + (name.empty() ? "" : "; held at its end " + Held(held)));
    ProcessMemory::ResetPeak();
}

void LogScenePages() {
    if (gOpt.logPath.empty()) return;
    const PageStats st = SpriteLibrary::Get().Stats();
    Log("memory: scene \"" + Engine::Get().ActiveSceneName() + "\" loaded holding " + Held(st) +
        "; RSS " + Mb(ProcessMemory::ResidentKb() * 1024));
}

}  // namespace

const AppOptions& CurrentOptions() { return gOpt; }
const GameHooks& CurrentHooks() { return gHooks; }

bool InitRuntime(const AppOptions& opt, const GameHooks& hooks) {
    gOpt = opt;
    gHooks = hooks;
    ResetScriptedInput();
    gShots = opt.screenshots;
    gRunPeakKb = 0;
    gPreloadDue = false;
    gPreloadRest = false;
    std::sort(gShots.begin(), gShots.end());
    gReplayFrame = 0;
    Device::ResetQuit();
    gStranded = false;
    if (!opt.logPath.empty()) LogToFile(opt.logPath);

    // Sound: the loopback device follows the virtual clock headless and when recording. It opens
    // on a worker while the settings are read, the display opens and the first scene loads; the
    // first play, or the first frame's Advance, waits for it (AudioEngine::StartInit).
    const bool loopback = opt.headless || !opt.audioOut.empty();
    // OpenAL Soft looks for every output system it knows (JACK, PulseAudio, ALSA...) when first
    // used, tens of ms at start-up; a loopback device needs none of them. Set before the
    // opener starts: no other thread may read the environment while it changes.
    if (loopback) setenv("ALSOFT_DRIVERS", "null", 0);
    AudioEngine::Get().StartInit(loopback ? AudioMode::Loopback : AudioMode::Device);
    if (!opt.audioOut.empty()) AudioEngine::Get().SetCaptureFile(opt.audioOut);

    Assets::SetRoots(Assets::FindRoots(opt.assetsDir));
    if (!opt.recordFile.empty() && !opt.seed) gOpt.seed = std::random_device{}();
    if (gOpt.seed) Random::Seed(*gOpt.seed);
    if (opt.replay) {
        gOpt.channel = opt.replay->channel;
        gOpt.age = opt.replay->age;
    }

    // settings: the user data folder, or --data-dir (a replay: a throwaway copy of its own)
    std::string dir = opt.replay ? ReplayDataFolder(*opt.replay) : opt.dataDir;
    if (dir.empty() && !opt.replay) {
        if (char* p = SDL_GetPrefPath("Nursery", "Nursery")) {
            dir = p;
            SDL_free(p);
        }
    }
    if (!dir.empty()) SettingsStore::Get().Open(dir);

    bool displayOk = false;
    const bool windowed = backend::OpenDisplay(opt, &displayOk);
    if (!displayOk) return false;
    gOpt.headless = !windowed;
    backend::OnDisplayLost([] {
        if (!gOpt.dumpPath.empty()) WriteDump(gOpt.dumpPath);
        gRecorder.Finish();
    });

    // A window that did not open runs headless: its sound goes on the virtual clock after all
    // (Init waits for the output device's open and closes it first).
    if (!windowed && !loopback) AudioEngine::Get().Init(AudioMode::Loopback);

    InstallSystems();
    Engine& e = Engine::Get();
    e.Reset();
    Input::Get().Reset();
    e.sceneFactory = [](const std::string& name) -> std::unique_ptr<Scene> {
        LoadReport rep;
        auto s = LoadSceneFile(name, rep);
        for (auto& w : rep.warnings) Log(w);
        for (auto& w : rep.errors) Log(w);
        return s;
    };
    e.sceneExists = [](const std::string& name) { return SceneLoadable(name); };
    e.onSceneLoadFailed = [](const std::string& name) {
        const std::string from = Engine::Get().ActiveSceneName();
        const auto& stops = gHooks.leadOnScenes;
        if (std::find(stops.begin(), stops.end(), from) == stops.end()) return;
        Log("cannot go on: scene \"" + name + "\" did not load (from \"" + from + "\")");
        gStranded = true;
        Device::Quit();
    };
    static bool renderHooked = false;
    if (!renderHooked) {
        renderHooked = true;
        e.AddSystem(Engine::Phase::Render, [] {
            if (gPreloadDue &&
                (!Renderer::Get().Window() || Renderer::Get().presents > gPresentsAtLoad)) {
                gPreloadDue = false;
                Renderer::Get().PrerenderLabels();  // side by side with the pages
                const std::vector<const Sprite*> now = Renderer::Get().SpritesDrawnNext();
                SpriteLibrary::Get().Preload(Renderer::Get().Sdl(), &now);
                gPreloadRest = true;
            } else if (gPreloadRest) {
                gPreloadRest = SpriteLibrary::Get().Preload(Renderer::Get().Sdl(), nullptr, 1) > 0;
            }
            if (!gOpt.headless || gOpt.render || gScreenshotDue) Renderer::Get().Draw();
        });
        e.AddSystem(
            Engine::Phase::LoadStart,
            [] {
                gLeaving = Engine::Get().ActiveSceneName();
                gLeavingPages = SpriteLibrary::Get().Stats();
            },
            -100);
        // When every frame is drawn, the pictures on screen in the new scene have their pages
        // made textures at the start of a frame's drawing, under the curtain, rather than at
        // their first draw, which would stall the curtain's opening; the pages of its other
        // shown pictures (faded out, off the screen) follow, one a frame, from the next frame
        // on, so that the first frame waits only for what it shows. In a window that waits
        // for a frame to be shown after the load: the driver gives back the memory of the
        // textures freed at the load only then, and making the new ones first would hold both.
        e.AddSystem(
            Engine::Phase::LoadEnd,
            [] {
                gPreloadDue = !gOpt.headless || gOpt.render;
                gPresentsAtLoad = Renderer::Get().presents;
                LogLeavingScenePeak(gLeaving, gLeavingPages);
                LogScenePages();
            },
            100);
    }
    if (!opt.input.empty()) QueueScriptedEvents(opt.input);
    if (!opt.recordFile.empty()) {
        Session header;
        header.seed = *gOpt.seed;
        header.width = Screen::width;
        header.height = Screen::height;
        header.scene = opt.scene;
        header.slot = opt.slot;
        header.baby = opt.baby;
        header.channel = opt.channel;
        header.age = opt.age;
        header.settings = SettingsStore::Get().ToJson();
        if (!gRecorder.Start(opt.recordFile, header)) {
            Log("record: cannot write " + opt.recordFile);
            return false;
        }
    }
    if (gHooks.configure) gHooks.configure(gOpt);
    std::string first = !gOpt.scene.empty() ? gOpt.scene : gHooks.firstScene;
    if (!e.LoadSceneNow(first)) {
        Log("cannot start: scene \"" + first + "\" did not load");
        return false;
    }
    return true;
}

// The first frame's pages, drawing and sound, one call a line: "first frame: draw PAGE sx sy sw
// sh dx dy dw dh angle flip r g b a blend", "text w h dx dy dw dh angle r g b a LOOK" (a label's
// picture and how it was rendered: DrawCall::label, its text's line breaks written "\n"),
// "fill dx dy dw dh r g b a" and "clear r g b"; "font FILE" when a label was drawn; then
// "first frame: pages" and every page read. Once the frame's sound is rendered, "first frame:
// stream CLIP FRAMES" for each streamed sound and what its start queued.
void LogFirstFrameCalls(const std::vector<DrawCall>& calls) {
    char line[512];
    bool labels = false;
    for (const DrawCall& c : calls) {
        const SDL_FRect& d = c.dst;
        const SDL_Color& k = c.color;
        if (c.kind == DrawCall::Clear) {
            std::snprintf(line, sizeof line, "clear %d %d %d", k.r, k.g, k.b);
        } else if (c.kind == DrawCall::Fill) {
            std::snprintf(line, sizeof line, "fill %.9g %.9g %.9g %.9g %d %d %d %d", d.x, d.y, d.w,
                          d.h, k.r, k.g, k.b, k.a);
        } else if (c.wholeTexture) {
            int w = 0, h = 0;
            SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
            std::snprintf(line, sizeof line, "text %d %d %.9g %.9g %.9g %.9g %.17g %d %d %d %d", w, h,
                          d.x, d.y, d.w, d.h, c.angle, k.r, k.g, k.b, k.a);
            std::string look;
            for (char ch : c.label) look += ch == '\n' ? std::string("\\n") : std::string(1, ch);
            Log(std::string("first frame: ") + line + " " + look);
            labels = true;
            continue;
        } else {
            const std::string page = SpriteLibrary::Get().FileOfTexture(c.texture);
            if (page.empty()) continue;
            std::snprintf(line, sizeof line,
                          "draw %s %d %d %d %d %.9g %.9g %.9g %.9g %.17g %d %d %d %d %d %d",
                          page.c_str(), c.src.x, c.src.y, c.src.w, c.src.h, d.x, d.y, d.w, d.h,
                          c.angle, int(c.flip), k.r, k.g, k.b, k.a, int(c.blend));
        }
        Log(std::string("first frame: ") + line);
    }
    if (labels && !GameFontFile().empty()) Log("first frame: font " + GameFontFile());
    std::string files;
    for (const std::string& f : SpriteLibrary::Get().ResidentFiles()) files += " " + f;
    Log("first frame: pages" + files);
}

bool ReplayFinished() { return gOpt.replay && gReplayFrame >= gOpt.replay->frames.size(); }

void StepFrame() {
    double dt = gOpt.frameTime;
    backend::PumpEvents();
    if (backend::WindowGone()) return;  // quitting: nothing is drawn into a window not there
    if (backend::InBackground() && !Device::QuitRequested()) {
        backend::WaitInBackground();  // nothing is played while away: the clock stands still
        return;
    }
    if (backend::Windowed()) dt = backend::WallClockStep();
    Engine& e = Engine::Get();
    if (gOpt.replay) {
        if (ReplayFinished()) return;
        const SessionFrame& f = gOpt.replay->frames[gReplayFrame++];
        dt = f.dt;
        for (const SessionEvent& ev : f.events) {
            if (ev.resize) {
                Renderer::Get().Resize(int(ev.input.pos.x), int(ev.input.pos.y));
                continue;
            }
            Input::Get().Push(ev.input);
            if (ev.input.type == RawInput::FocusLost) SettingsStore::Get().Save();
        }
    }
    double next = e.time.time + dt * e.time.timeScale;
    FeedScriptedInput(next);
    if (gOpt.autoplay && gHooks.autoplayFrame) gHooks.autoplayFrame();
    if (gRecorder.Active()) {
        static int lastW = 0, lastH = 0;
        if (e.time.frameCount == 0) lastW = Screen::width, lastH = Screen::height;
        gRecorder.Frame(dt, QueuedEvents(lastW, lastH));
    }
    gScreenshotDue = !gShots.empty() && gShots.front().first <= next + 1e-9;
    // with a log, the first frame's drawing is written down: the start-up benchmark's bare twin
    // makes the very same calls on the very same pages
    std::vector<DrawCall> firstCalls;
    const bool noteFirst = e.time.frameCount == 0 && !gOpt.logPath.empty();
    if (noteFirst) Renderer::Get().RecordCalls(&firstCalls, true);
    e.Frame(dt);
    if (noteFirst) {
        Renderer::Get().RecordCalls(nullptr);
        LogFirstFrameCalls(firstCalls);
    }
    while (!gShots.empty() && gShots.front().first <= e.time.time + 1e-9) {
        Renderer::Get().SavePng(gShots.front().second);
        gShots.erase(gShots.begin());
    }
    if (backend::Windowed()) backend::Present();
    // Sound follows the frame on screen: delayed starts, streams refilled, loopback rendered.
    // Nothing is decoded before the first frame shows; then the decode worker starts.
    if (e.time.frameCount == 1) {
        AudioEngine::Get().StartDecodeWorker();
    }
    AudioEngine::Get().Advance(dt);
    if (noteFirst)
        for (const auto& [clip, frames] : AudioEngine::Get().QueuedStreams())
            Log("first frame: stream " + clip + " " + std::to_string(frames));
    backend::FinishLeaving();  // gone to the background: the sound stops after this frame's
}

void ShutdownRuntime() {
    LogLeavingScenePeak(Engine::Get().ActiveSceneName(), SpriteLibrary::Get().Stats());
    if (!gOpt.logPath.empty()) Log("memory: run peak RSS " + Mb(gRunPeakKb * 1024));
    gRecorder.Finish();
    SettingsStore::Get().Save();
    Engine::Get().Reset();
    const AudioDecodeStats a = AudioEngine::Get().DecodeStats();
    Log("audio: " + std::to_string(a.clipsOpened) + " clips opened, " +
        std::to_string(a.clipsDecoded) + " decoded (" + std::to_string(a.byWorker) +
        " by the worker), " + std::to_string(a.streamsOpened) + " streams, " +
        (a.beforeFirstFrame < 0
             ? std::string("no frame shown")
             : std::to_string(a.beforeFirstFrame) + " decodes before the first frame"));
    AudioEngine::Get().Shutdown();
    backend::CloseDisplay();
    if (!gReplayData.empty()) {
        std::error_code ec;
        fs::remove_all(gReplayData, ec);
        gReplayData.clear();
    }
}

int RunApp(int argc, char** argv, const GameHooks& hooks) {
    auto opt = ParseCommandLine(argc, argv);
    if (!opt) return 2;
    if (hooks.checkOptions) {
        std::string why = hooks.checkOptions(*opt);
        if (!why.empty()) {
            std::fprintf(stderr, "nursery: %s\n", why.c_str());
            return 2;
        }
    }
    if (opt->listClasses) {  // the scene generator's list of script and component classes
        for (const ClassInfo* c : Registry::Get().All()) std::printf("%s\n", c->name.c_str());
        return 0;
    }
    // the assets are found now: a run without them would only say that its first scene is missing
    Assets::SetRoots(Assets::FindRoots(opt->assetsDir));
    if (!Assets::HasFolder("scenes")) {
        std::string where = Assets::Roots().empty() ? "" : Assets::Roots().front().string();
        std::fprintf(stderr,
                     "nursery: no game assets in %s (it has no scenes folder; see --assets)\n",
                     where.c_str());
        return 2;
    }
    if (!backend::Start(*opt)) return 1;
    if (opt->checkAssets) {
        auto problems = CheckAllAssets();
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("%zu problem(s) in the assets\n", problems.size());
        return problems.empty() ? 0 : 1;
    }
    if (!InitRuntime(*opt, hooks)) {
        ShutdownRuntime();
        return 1;
    }
    // a replay plays every recorded frame; otherwise a headless run stops after 10 s of game
    // time unless told otherwise, and a window runs until it is closed
    double limit = gOpt.seconds > 0 ? gOpt.seconds : (gOpt.headless && !gOpt.replay ? 10.0 : -1);
    while (!Device::QuitRequested() && !ReplayFinished()) {
        StepFrame();
        if (limit > 0 && Engine::Get().time.time + 1e-9 >= limit) break;
    }
    if (!gOpt.dumpPath.empty()) WriteDump(gOpt.dumpPath);
    ShutdownRuntime();
    backend::Stop();
    return gStranded ? 1 : 0;
}

}  // namespace rt
