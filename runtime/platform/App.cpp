#include "runtime/platform/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>

#include "runtime/audio/AudioEngine.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Input.h"
#include "runtime/render/Renderer.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace rt {
namespace {
AppOptions gOpt;
GameHooks gHooks;
bool gWindowed = false;
bool gScreenshotDue = false;

// A gesture waiting to be played as raw pointer events on the coming frames.
struct PendingGesture {
    double start = 0, end = 0;
    std::string kind;
    std::string a, b;  // targets resolved when the gesture starts
    Vec2 pa, pb;
    bool begun = false;
    bool on = true;
};
std::deque<PendingGesture> gGestures;
std::vector<PendingGesture> gActive;
std::vector<std::pair<double, std::string>> gShots;

std::optional<Vec2> ResolveTarget(const std::string& t) {
    if (!t.empty() && t[0] == '@') return ObjectScreenCentre(t.substr(1));
    std::istringstream ss(t);
    float x, y;
    if (!(ss >> x >> y)) return std::nullopt;
    return ReferenceToScreen({x, y});
}

void FeedGestures(double now) {
    // start what is due
    while (!gGestures.empty() && gGestures.front().start <= now + 1e-9) {
        PendingGesture g = gGestures.front();
        gGestures.pop_front();
        if (g.kind == "back") {
            Input::Get().Push({RawInput::Back, {}});
            continue;
        }
        if (g.kind == "focus") {
            Input::Get().Push({g.on ? RawInput::FocusGained : RawInput::FocusLost, {}});
            if (!g.on) SettingsStore::Get().Save();
            continue;
        }
        auto pa = ResolveTarget(g.a);
        if (!pa) {
            Log("input: target not found: " + g.a);
            continue;
        }
        g.pa = *pa;
        if (g.kind == "drag") {
            auto pb = ResolveTarget(g.b);
            if (!pb) {
                Log("input: target not found: " + g.b);
                continue;
            }
            g.pb = *pb;
            Input::Get().Push({RawInput::Down, g.pa});
            gActive.push_back(g);
        } else if (g.kind == "tap") {
            Input::Get().Push({RawInput::Down, g.pa});
            g.end = now + 1e-9;  // released on the next frame
            g.pb = g.pa;
            gActive.push_back(g);
        } else if (g.kind == "down") {
            Input::Get().Push({RawInput::Down, g.pa});
        } else if (g.kind == "move") {
            Input::Get().Push({RawInput::Move, g.pa});
        } else if (g.kind == "up") {
            Input::Get().Push({RawInput::Up, g.pa});
        }
    }
    // continue running drags and taps
    for (auto& g : gActive) {
        if (!g.begun) {
            g.begun = true;
            continue;
        }  // the press frame
        double span = std::max(1e-9, g.end - g.start);
        float t = float(std::clamp((now - g.start) / span, 0.0, 1.0));
        Vec2 p = g.pa + (g.pb - g.pa) * t;
        if (now + 1e-9 >= g.end) {
            if (g.kind == "drag") Input::Get().Push({RawInput::Move, g.pb});
            Input::Get().Push({RawInput::Up, g.pb});
            g.kind.clear();
        } else {
            Input::Get().Push({RawInput::Move, p});
        }
    }
    std::erase_if(gActive, [](const PendingGesture& g) { return g.kind.empty(); });
}

json DumpObject(const GameObject* g) {
    json j;
    j["name"] = g->Name();
    j["active"] = g->ActiveInHierarchy();
    j["activeSelf"] = g->ActiveSelf();
    Vec3 p = g->Position();
    j["position"] = {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
    if (auto* img = g->GetComponent<Image>()) {
        if (SpriteRef s = img->ActiveSprite()) j["sprite"] = s->path;
        if (img->type == Image::Type::Filled) j["fill"] = img->fillAmount;
        if (!img->Enabled()) j["imageEnabled"] = false;
    }
    if (auto* t = g->GetComponent<Text>()) j["text"] = t->text;
    if (auto* a = g->GetComponent<Animator>()) j["state"] = a->CurrentState();
    // a full-screen group that blocks raycasts is what keeps a child's taps from the scene
    if (auto* cg = g->GetComponent<CanvasGroup>()) j["blocksRaycasts"] = cg->blocksRaycasts;
    json comps = json::array();
    for (auto& c : g->Components()) comps.push_back(c->ClassName());
    if (!comps.empty()) j["components"] = comps;
    if (g->ChildCount()) {
        json ch = json::array();
        for (auto& c : g->Children()) ch.push_back(DumpObject(c.get()));
        j["children"] = ch;
    }
    return j;
}
}  // namespace

const AppOptions& CurrentOptions() { return gOpt; }

Vec2 ReferenceToScreen(Vec2 ref) {
    float s = Screen::CanvasScale();
    return {(ref.x - 960.0f) * s + Screen::width * 0.5f, float(Screen::height) - ref.y * s};
}

std::optional<Vec2> ObjectScreenCentre(const std::string& path) {
    GameObject* g = Engine::Get().Find(path);
    if (!g) {
        for (Scene* s : Engine::Get().LoadedScenes())
            if ((g = s->FindPath(path))) break;
    }
    if (!g) return std::nullopt;
    Rect r = g->LocalRect();
    Vec2 w = g->WorldMatrix().Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    Camera* cam = Camera::Main();
    if (!cam) return std::nullopt;
    Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    return Vec2{s.x, s.y};
}

void PointerTapAt(Vec2 screen) {
    PendingGesture g;
    g.kind = "down";
    g.start = GameTime();
    Input::Get().Push({RawInput::Down, screen});
    g.kind = "tap";
    g.pa = g.pb = screen;
    g.end = GameTime();
    g.begun = false;
    gActive.push_back(g);
}

void PointerDragPath(Vec2 from, Vec2 to, double seconds) {
    PendingGesture g;
    g.kind = "drag";
    g.start = GameTime();
    g.end = GameTime() + seconds;
    g.pa = from;
    g.pb = to;
    Input::Get().Push({RawInput::Down, from});
    gActive.push_back(g);
}

bool PointerBusy() { return !gActive.empty(); }

std::optional<std::vector<ScriptedEvent>> ParseInputScript(const std::string& text,
                                                           std::string* error) {
    std::vector<ScriptedEvent> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(n) + ": " + what;
        return std::nullopt;
    };
    auto readTarget = [](std::istringstream& ss, std::string& t) -> bool {
        std::string first;
        if (!(ss >> first)) return false;
        if (first[0] == '@') {
            t = first;
            return first.size() > 1;
        }  // "@" names no object
        std::string second;
        if (!(ss >> second)) return false;
        char* e1;
        char* e2;
        std::strtod(first.c_str(), &e1);
        std::strtod(second.c_str(), &e2);
        if (*e1 || *e2) return false;
        t = first + " " + second;
        return true;
    };
    while (std::getline(in, line)) {
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ss(line);
        ScriptedEvent e;
        std::string ts;
        if (!(ss >> ts)) continue;
        char* end;
        e.time = std::strtod(ts.c_str(), &end);
        if (*end || e.time < 0) return fail("time \"" + ts + "\" is not a number of seconds");
        if (!(ss >> e.kind)) return fail("missing event kind");
        if (e.kind == "tap" || e.kind == "down" || e.kind == "move" || e.kind == "up") {
            if (!readTarget(ss, e.a)) return fail(e.kind + " needs X Y or @Path");
        } else if (e.kind == "drag") {
            if (!readTarget(ss, e.a) || !readTarget(ss, e.b) || !(ss >> e.duration) ||
                e.duration < 0)
                return fail("drag needs X1 Y1 X2 Y2 DURATION (targets may be @Path)");
        } else if (e.kind == "back") {
        } else if (e.kind == "focus") {
            std::string v;
            ss >> v;
            if (v != "on" && v != "off") return fail("focus needs on or off");
            e.on = v == "on";
        } else {
            return fail("unknown event \"" + e.kind + "\"");
        }
        std::string extra;
        if (ss >> extra) return fail("unexpected \"" + extra + "\"");
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.time < y.time; });
    return out;
}

void QueueScriptedEvents(std::vector<ScriptedEvent> events) {
    double base = GameTime();
    for (auto& e : events) {
        PendingGesture g;
        g.start = base + e.time;
        g.end = g.start + e.duration;
        g.kind = e.kind;
        g.a = e.a;
        g.b = e.b;
        g.on = e.on;
        auto it = std::upper_bound(gGestures.begin(), gGestures.end(), g.start,
                                   [](double t, const PendingGesture& x) { return t < x.start; });
        gGestures.insert(it, g);
    }
}

std::optional<AppOptions> ParseCommandLine(int argc, char** argv) {
    AppOptions o;
    auto need = [&](int& i) -> const char* {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--check-assets")
            o.checkAssets = true;
        else if (a == "--list-classes")
            o.listClasses = true;
        else if (a == "--render-all")
            o.render = true;
        else if (a == "--seconds") {
            if (!(v = need(i))) return std::nullopt;
            o.seconds = std::atof(v);
        } else if (a == "--seed") {
            if (!(v = need(i))) return std::nullopt;
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--size") {
            if (!(v = need(i))) return std::nullopt;
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 ||
                o.height < 16) {
                std::fprintf(stderr, "--size wants WxH, e.g. 1920x1080\n");
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!(v = need(i))) return std::nullopt;
            o.scene = v;
        } else if (a == "--slot") {
            if (!(v = need(i))) return std::nullopt;
            o.slot = std::atoi(v);
        } else if (a == "--baby") {
            if (!(v = need(i))) return std::nullopt;
            o.baby = std::atoi(v);
        } else if (a == "--input") {
            if (!(v = need(i))) return std::nullopt;
            o.inputFile = v;
        } else if (a == "--screenshot") {
            if (!(v = need(i))) return std::nullopt;
            std::string s = v;
            size_t c = s.find(':');
            if (c == std::string::npos) {
                std::fprintf(stderr, "--screenshot wants T:PATH\n");
                return std::nullopt;
            }
            o.screenshots.push_back({std::atof(s.substr(0, c).c_str()), s.substr(c + 1)});
        } else if (a == "--dump") {
            if (!(v = need(i))) return std::nullopt;
            o.dumpPath = v;
        } else if (a == "--log") {
            if (!(v = need(i))) return std::nullopt;
            o.logPath = v;
        } else if (a == "--audio-out") {
            if (!(v = need(i))) return std::nullopt;
            o.audioOut = v;
        } else if (a == "--data-dir") {
            if (!(v = need(i))) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--channel") {
            if (!(v = need(i))) return std::nullopt;
            o.channel = v;
        } else if (a == "--age") {
            if (!(v = need(i))) return std::nullopt;
            o.age = std::atoi(v);
        } else if (a == "--assets") {
            if (!(v = need(i))) return std::nullopt;
            o.assetsDir = v;
        } else if (a == "--help" || a == "-h") {
            std::printf(
                "nursery [--headless] [--seconds S] [--seed N] [--size WxH] [--scene NAME [--slot "
                "S --baby B]]\n"
                "        [--input FILE] [--screenshot T:PATH]... [--dump PATH] [--log PATH]\n"
                "        [--audio-out PATH.wav] [--data-dir DIR] [--channel NAME --age N] "
                "[--autoplay]\n"
                "        [--check-assets] [--render-all] [--list-classes]\n");
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option %s (see --help)\n", a.c_str());
            return std::nullopt;
        }
    }
    return o;
}

bool InitRuntime(const AppOptions& opt, const GameHooks& hooks) {
    gOpt = opt;
    gHooks = hooks;
    gGestures.clear();
    gActive.clear();
    gShots = opt.screenshots;
    std::sort(gShots.begin(), gShots.end());
    Device::ResetQuit();
    if (!opt.logPath.empty()) LogToFile(opt.logPath);
    if (!opt.assetsDir.empty())
        Assets::SetRoots({opt.assetsDir});
    else
        Assets::SetRoots({NURSERY_COOKED_ASSETS, NURSERY_SOURCE_ASSETS});
    if (opt.seed) Random::Seed(*opt.seed);

    // settings: the user data folder, or --data-dir
    std::string dir = opt.dataDir;
    if (dir.empty()) {
        if (char* p = SDL_GetPrefPath("Nursery", "Nursery")) {
            dir = p;
            SDL_free(p);
        }
    }
    if (!dir.empty()) SettingsStore::Get().Open(dir);

    // pictures: a window when a display exists, else an offscreen surface
    IMG_Init(IMG_INIT_PNG);
    if (!TTF_WasInit()) TTF_Init();
    gWindowed = false;
    if (!opt.headless) {
        if (Renderer::Get().InitWindow("Nursery", opt.width, opt.height))
            gWindowed = true;
        else
            Log("no display: running headless");
    }
    if (!gWindowed && !Renderer::Get().InitOffscreen(opt.width, opt.height)) {
        Log("offscreen renderer failed: " + std::string(SDL_GetError()));
        return false;
    }
    gOpt.headless = !gWindowed;

    // sound: the loopback device follows the virtual clock headless and when recording
    AudioEngine::Get().Init(gWindowed && opt.audioOut.empty() ? AudioMode::Device
                                                              : AudioMode::Loopback);
    if (!opt.audioOut.empty()) AudioEngine::Get().SetCaptureFile(opt.audioOut);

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
    static bool renderHooked = false;
    if (!renderHooked) {
        renderHooked = true;
        e.AddSystem(Engine::Phase::Render, [] {
            if (!gOpt.headless || gOpt.render || gScreenshotDue) Renderer::Get().Draw();
        });
    }
    if (!opt.inputFile.empty()) {
        std::ifstream in(opt.inputFile);
        if (!in) {
            Log("input: cannot read " + opt.inputFile);
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        auto ev = ParseInputScript(ss.str(), &err);
        if (!ev) {
            Log("input: " + opt.inputFile + ": " + err);
            return false;
        }
        QueueScriptedEvents(*ev);
    }
    if (gHooks.configure) gHooks.configure(gOpt);
    std::string first = !opt.scene.empty() ? opt.scene : gHooks.firstScene;
    if (!e.LoadSceneNow(first)) {
        Log("cannot start: scene \"" + first + "\" did not load");
        return false;
    }
    return true;
}

void StepFrame() {
    static auto last = std::chrono::steady_clock::now();
    double dt = gOpt.frameTime;
    if (gWindowed) {
        auto now = std::chrono::steady_clock::now();
        dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
        last = now;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    Device::Quit();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                        Input::Get().Push(
                            {RawInput::Down,
                             {float(ev.button.x), float(Screen::height - ev.button.y)}});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                        Input::Get().Push(
                            {RawInput::Up,
                             {float(ev.button.x), float(Screen::height - ev.button.y)}});
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which != SDL_TOUCH_MOUSEID)
                        Input::Get().Push(
                            {RawInput::Move,
                             {float(ev.motion.x), float(Screen::height - ev.motion.y)}});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    static SDL_FingerID active = -1;
                    if (ev.type == SDL_FINGERDOWN && active == -1) active = ev.tfinger.fingerId;
                    if (ev.tfinger.fingerId != active) break;  // one pointer only
                    Vec2 p{ev.tfinger.x * Screen::width, (1 - ev.tfinger.y) * Screen::height};
                    RawInput::Type t = ev.type == SDL_FINGERDOWN ? RawInput::Down
                                       : ev.type == SDL_FINGERUP ? RawInput::Up
                                                                 : RawInput::Move;
                    if (ev.type == SDL_FINGERUP) active = -1;
                    Input::Get().Push({t, p});
                    break;
                }
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                        Input::Get().Push({RawInput::Back, {}});
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        Input::Get().Push({RawInput::FocusLost, {}});
                        SettingsStore::Get().Save();
                    } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        Input::Get().Push({RawInput::FocusGained, {}});
                    } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        int w, h;
                        SDL_GetRendererOutputSize(Renderer::Get().Sdl(), &w, &h);
                        Renderer::Get().Resize(w, h);
                    }
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    // Android may kill the process right after this: save now
                    SettingsStore::Get().Save();
                    Input::Get().Push({RawInput::FocusLost, {}});
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    Input::Get().Push({RawInput::FocusGained, {}});
                    break;
                default:
                    break;
            }
        }
    }
    Engine& e = Engine::Get();
    double next = e.time.time + dt * e.time.timeScale;
    FeedGestures(next);
    if (gOpt.autoplay && gHooks.autoplayFrame) gHooks.autoplayFrame();
    gScreenshotDue = !gShots.empty() && gShots.front().first <= next + 1e-9;
    e.Frame(dt);
    AudioEngine::Get().Advance(dt);
    while (!gShots.empty() && gShots.front().first <= e.time.time + 1e-9) {
        Renderer::Get().SavePng(gShots.front().second);
        gShots.erase(gShots.begin());
    }
    if (gWindowed) {
        Renderer::Get().Present();
        // without vsync (a software renderer) the loop would spin: keep to about 60 frames a
        // second so a phone or laptop is not kept busy for nothing
        static Uint64 lastPresent = SDL_GetPerformanceCounter();
        const double frame =
            double(SDL_GetPerformanceCounter() - lastPresent) / SDL_GetPerformanceFrequency();
        if (frame < 1.0 / 62) SDL_Delay(Uint32((1.0 / 62 - frame) * 1000));
        lastPresent = SDL_GetPerformanceCounter();
    }
}

json DumpState() {
    json j;
    Engine& e = Engine::Get();
    j["scene"] = e.ActiveSceneName();
    j["time"] = e.time.time;
    j["frame"] = e.time.frameCount;
    json objs = json::array();
    if (Scene* s = e.ActiveScene())
        for (auto& r : s->Roots()) objs.push_back(DumpObject(r.get()));
    j["objects"] = objs;
    json per = json::array();
    for (auto& r : e.PersistentScene().Roots()) per.push_back(DumpObject(r.get()));
    j["persistent"] = per;
    j["settings"] = SettingsStore::Get().ToJson();
    if (gHooks.dumpState) j["game"] = gHooks.dumpState();
    return j;
}

bool WriteDump(const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Log("dump: cannot write " + path);
        return false;
    }
    // strings come from files and scripts: invalid UTF-8 is written as U+FFFD, never thrown
    out << DumpState().dump(1, ' ', false, json::error_handler_t::replace) << "\n";
    return bool(out);
}

void ShutdownRuntime() {
    SettingsStore::Get().Save();
    Engine::Get().Reset();
    AudioEngine::Get().Shutdown();
    Renderer::Get().Shutdown();
}

int RunApp(int argc, char** argv, const GameHooks& hooks) {
    auto opt = ParseCommandLine(argc, argv);
    if (!opt) return 2;
    if (opt->listClasses) {  // the scene generator's list of script and component classes
        for (const ClassInfo* c : Registry::Get().All()) std::printf("%s\n", c->name.c_str());
        return 0;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (opt->headless) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (opt->checkAssets) {
        Assets::SetRoots(
            opt->assetsDir.empty()
                ? std::vector<std::filesystem::path>{NURSERY_COOKED_ASSETS, NURSERY_SOURCE_ASSETS}
                : std::vector<std::filesystem::path>{opt->assetsDir});
        if (hooks.configure) {
            AppOptions o = *opt;
            o.headless = true;
            (void)o;
        }
        auto problems = CheckAllAssets();
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("%zu problem(s) in the assets\n", problems.size());
        return problems.empty() ? 0 : 1;
    }
    if (!InitRuntime(*opt, hooks)) {
        ShutdownRuntime();
        return 1;
    }
    double limit = gOpt.seconds > 0 ? gOpt.seconds : (gOpt.headless ? 10.0 : -1);
    while (!Device::QuitRequested()) {
        StepFrame();
        if (limit > 0 && Engine::Get().time.time + 1e-9 >= limit) break;
    }
    if (!gOpt.dumpPath.empty()) WriteDump(gOpt.dumpPath);
    ShutdownRuntime();
    SDL_Quit();
    return 0;
}

}  // namespace rt
