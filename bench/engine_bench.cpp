// Engine benchmarks: one frame of game logic on a busy synthetic scene against the same work
// in a plain C++ loop (and, from minigame_bench.cpp, frames of the real minigames), drawing 300
// pictures at 1920x1080 against bare SDL calls on the same textures, loading a 300-object scene
// file with its pictures; play_bench.cpp plays the game for 60 s against a bare replay of its
// frames, startup_bench.cpp times its start to the first home frame against a bare program. Each
// result is printed next to a baseline measured in the same process, with the ratio and goal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/components/Animator.h"
#include "runtime/components/Systems.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Image.h"

namespace {

namespace fs = std::filesystem;

// A script as busy as a game one: an update, a routine resumed every frame.
class BenchMover : public rt::Script {
  public:
    float phase = 0;
    // Counts how often the routine has been resumed. The 300-image logic benchmark reads it after
    // its warm-up frames to prove that routines run at all.
    int ticks = 0;
    rt::Handle<rt::GameObject> next;  // another picture, found by its path when the scene loads
    void Start() override { StartCoroutine(Tick(), "Tick"); }
    void Update() override {
        phase += rt::DeltaTime();
        rt::Vec3 p = gameObject()->LocalPosition();
        // Only z changes; x and y go back as they were read, so the grid of pictures keeps its
        // layout while each script still writes a position every frame.
        p.z = std::sin(phase);
        gameObject()->SetLocalPosition(p);
    }
    rt::Routine Tick() {
        // The routine never ends by itself: each pass counts once, then hands control back until
        // the next frame.
        for (;;) {
            ++ticks;
            co_await rt::NextFrame();
        }
    }
    // These names are the keys a scene file uses. SyntheticScene writes "next" as an object path
    // and leaves "phase" out, so phase starts from its default of 0.
    static void Reflect(rt::ClassBuilder<BenchMover>& b) {
        b.Field("phase", &BenchMover::phase).Field("next", &BenchMover::next);
    }
};
RT_REGISTER(BenchMover);

// ---- a scratch assets root next to the cooked one ------------------------------------------
fs::path ScratchRoot() {
    // The lambda runs on the first call only, so the folders and files are made once per process
    // and later calls just return the path. The process id in the name keeps two runs at the same
    // time out of each other's files.
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("nursery_bench_" + std::to_string(::getpid()));
        // Both folders must exist before the streams below open their files, because ofstream does
        // not create directories.
        fs::create_directories(d / "scenes");
        fs::create_directories(d / "anims");
        // copies, not links: asset lookups refuse links that lead out of their root
        std::error_code ec;
        // With the error_code overload a failed copy does not throw. The benchmarks carry on, and
        // those that compare Count() with the requested scene are the ones to notice missing
        // sprites.
        for (const char* sub : {"sheets", "sounds"})
            fs::copy(rt::Assets::FindRoots().front() / sub, d / sub, fs::copy_options::recursive,
                     ec);
        // The temporary stream closes at the end of the statement, so the clip is complete on disk
        // before anything loads it. The curves are the same three that the plain loop samples
        // (rotation to 8, scale to 1.1 by 0.9, alpha to 0.8, peaking at 0.5 s); change both
        // together or the comparison no longer holds.
        std::ofstream(d / "anims/bench_wobble.clip.json")
            << R"({"length": 1, "loop": true, "curves": [
            {"path": "", "property": "rotation", "keys": [[0, 0], [0.5, 8], [1, 0]]},
            {"path": "", "property": "scale", "keys": [[0, 1, 1], [0.5, 1.1, 0.9], [1, 1, 1]]},
            {"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0.8], [1, 1]]}]})";
        // "bench" is the controller name SyntheticScene gives its Animators, and "bench_wobble" is
        // the clip written just above; the names have to agree.
        std::ofstream(d / "anims/bench.controller.json")
            << R"({"states": [{"name": "Wobble", "clip": "bench_wobble"}]})";
        return d;
    }();
    return dir;
}

// The asset roots are state shared by the whole process, so benchmarks set them again before they
// build or load a scene instead of relying on what ran earlier.
void UseScratchRoots() { rt::Assets::SetRoots(rt::Assets::FindRoots("", ScratchRoot())); }

// Reads the sheets through the current asset roots, so callers set the scratch roots before
// building a scene text.
std::vector<std::string> SpritePaths() {
    std::vector<std::string> v;
    for (const char* sheet : {"UI", "Toys", "Icons"})
        for (rt::SpriteRef s : rt::SpriteLibrary::Get().LoadAll(sheet)) v.push_back(s->path);
    return v;
}

// Pictures on a canvas in a 20 x 15 grid (more than 300 start the grid again over the first),
// `scripts` of them also moving and animated.
std::string SyntheticScene(int images, int scripts, bool animated) {
    using nlohmann::json;
    std::vector<std::string> sprites = SpritePaths();
    json children = json::array();
    for (int i = 0; i < images; ++i) {
        json o;
        o["name"] = "Pic" + std::to_string(i);
        // The column is i % 20 and the row i / 20 % 15. Picture 25 is in column 5 of row 1, at x =
        // -900 + 475 = -425 and y = -500 + 70 = -430; picture 300 is back at (-900, -500), on top
        // of picture 0. At 90 x 90 the pictures have gaps of 5 across and overlap by 20 between
        // rows.
        o["rect"] = {{"pos", {-900 + (i % 20) * 95, -500 + (i / 20 % 15) * 70}},
                     {"size", {90, 90}}};
        json comps = json::array();
        json img = {{"type", "Image"}};
        // Sprites are dealt out in turn and start again when the list runs out. With an empty list
        // the key is left out, which also avoids a modulo by zero.
        if (!sprites.empty()) img["sprite"] = sprites[size_t(i) % sprites.size()];
        comps.push_back(img);
        // The first `scripts` pictures get the extra components, so asking for more scripts than
        // pictures gives only as many as there are pictures.
        if (i < scripts) {
            // each script holds the last picture of the scene, the slowest one to find
            comps.push_back(
                {{"type", "BenchMover"}, {"next", "Canvas/Pic" + std::to_string(images - 1)}});
            if (animated) comps.push_back({{"type", "Animator"}, {"controller", "bench"}});
        }
        o["components"] = comps;
        children.push_back(o);
    }
    json scene;
    // In nlohmann's brace syntax a list of pairs that start with a string becomes an object and
    // other lists become arrays, so the extra brace level around a component is what makes
    // "components" an array. The name "Canvas" is also the first part of the path each BenchMover
    // looks up.
    scene["objects"] = json::array({{{"name", "Main Camera"},
                                     {"position", {0, 0, -10}},
                                     {"components", {{{"type", "Camera"}}}}},
                                    {{"name", "Canvas"},
                                     {"components", {{{"type", "Canvas"}, {"sortingOrder", 0}}}},
                                     {"children", children}}});
    return scene.dump(1);
}

// What the installed scene holds, so a benchmark never times an empty or broken scene.
struct SceneCounts {
    // withSprite counts only images that have an actual sprite, and animators only those that
    // report Ready, so a component that exists but lacks its asset shows up as a difference
    // between the numbers.
    int images = 0, withSprite = 0, movers = 0, animators = 0;
};
SceneCounts Count() {
    SceneCounts c;
    rt::Scene* s = rt::E().ActiveScene();
    // Without an active scene all counts stay 0, so a caller's comparison fails cleanly instead of
    // reading a null scene.
    if (!s) return c;
    for (auto& r : s->Roots()) {
        std::vector<rt::Image*> imgs;
        r->GetComponentsInChildren<rt::Image>(imgs, true);
        c.images += int(imgs.size());
        // The comparison adds 1 or 0, so an image without a sprite is in images but not in
        // withSprite.
        for (auto* i : imgs) c.withSprite += i->ActiveSprite() != nullptr;
        std::vector<BenchMover*> m;
        r->GetComponentsInChildren<BenchMover>(m, true);
        c.movers += int(m.size());
        std::vector<rt::Animator*> a;
        r->GetComponentsInChildren<rt::Animator>(a, true);
        for (auto* x : a) c.animators += x->Ready();
    }
    return c;
}

void InstallScene(const std::string& text) {
    rt::E().Reset();
    // The factory holds its own copy of the text, since it can be called after InstallScene has
    // returned. Load errors are only printed and the scene is handed on as built, which is why
    // benchmarks check the counts themselves.
    rt::E().sceneFactory = [text](const std::string& name) {
        rt::LoadReport report;
        auto s = rt::BuildScene(name, text, "bench.json", report);
        for (auto& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return s;
    };
    rt::E().LoadSceneNow("Bench");
}

// ---- 1. one frame of logic -------------------------------------------------------------------
void BM_FrameLogic_EmptyScene(benchmark::State& st) {
    UseScratchRoots();
    // Zero pictures still leaves the camera and an empty canvas, so this times the fixed cost of a
    // frame.
    InstallScene(SyntheticScene(0, 0, false));
    // Untimed frames first, so that Start calls and other first-frame work stay out of the
    // measurement. The step is a fixed 1/60 s, independent of how fast the machine runs the loop.
    for (int i = 0; i < 10; ++i) rt::E().Frame(1.0 / 60);
    for (auto _ : st) rt::E().Frame(1.0 / 60);
}
BENCHMARK(BM_FrameLogic_EmptyScene)->Unit(benchmark::kMicrosecond);

void BM_FrameLogic_300Images40Scripts(benchmark::State& st) {
    UseScratchRoots();
    InstallScene(SyntheticScene(300, 40, true));
    for (int i = 0; i < 10; ++i) rt::E().Frame(1.0 / 60);
    SceneCounts c = Count();
    BenchMover* m = rt::E().FindObjectOfType<BenchMover>();
    // The null test on m comes before its ticks are read. Ten warm-up frames must give at least
    // ten ticks, so a routine that missed even one frame fails the check.
    if (c.images != 300 || c.withSprite != 300 || c.movers != 40 || c.animators != 40 || !m ||
        m->ticks < 10) {
        std::fprintf(stderr, "scene: %d images, %d with sprite, %d movers, %d animators\n",
                     c.images, c.withSprite, c.movers, c.animators);
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return after it is needed.
        st.SkipWithError("the synthetic scene did not build as asked");
        return;
    }
    for (auto _ : st) rt::E().Frame(1.0 / 60);
    st.counters["scripts"] = c.movers;
    st.counters["animators"] = c.animators;
}
BENCHMARK(BM_FrameLogic_300Images40Scripts)->Unit(benchmark::kMicrosecond);

// The same frame's work by the shortest road, in plain C++: the layout walk over the 301
// objects (each asked whether it is active and has a layout group among its components), 40
// virtual updates moving their object, 40 coroutines resumed, 40 clips of three curves
// (rotation, scale, alpha; three keys each, looping) sampled and written to their object.
struct PlainObject {
    float x = 0, y = 0, z = 0, rotation = 0, sx = 1, sy = 1, alpha = 1;
    bool active = true;
    std::vector<int> components;  // kinds; 2: a layout group
};

// The base is virtual and the scripts are held by pointer, so each update in the baseline pays for
// an indirect call, as an engine script's would.
struct PlainScript {
    virtual ~PlainScript() = default;
    virtual void Update(float dt) = 0;
};

struct PlainMover : PlainScript {
    // Not owned: it points into the benchmark's vector of objects, which must therefore not grow
    // or move while the scripts live.
    PlainObject* object = nullptr;
    float phase = 0;
    void Update(float dt) override {
        phase += dt;
        object->z = std::sin(phase);
    }
};

// A bare handle with no destructor. Copies share one coroutine frame, and whoever created the
// routine has to destroy that frame exactly once.
struct PlainRoutine {
    struct promise_type {
        PlainRoutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Creating the routine runs none of its body; the first resume does the first tick. That
        // keeps the start of all 40 routines outside the timed loop.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
};

// The coroutine frame keeps the reference, not a copy of the number, so the counter has to outlive
// the routine.
PlainRoutine PlainTicks(int& ticks) {
    for (;;) {
        ++ticks;
        co_await std::suspend_always{};
    }
}

// Scale uses both values, x and y; rotation and alpha use only v[0] and leave v[1] at 0.
struct PlainKey {
    float t, v[2];
};
// Finds the first key at or after t and blends linearly from the one before it. For the rotation
// keys at t = 0.25, u = 0.25 / 0.5 = 0.5 and the result is 0 + 8 * 0.5 = 4. Needs at least one
// key, with times strictly rising, or the division would be by zero; a time past the last key
// gives the last value.
float PlainSample(const std::vector<PlainKey>& keys, float t, int i) {
    for (size_t k = 1; k < keys.size(); ++k)
        if (t <= keys[k].t) {
            const PlainKey &a = keys[k - 1], &b = keys[k];
            float u = (t - a.t) / (b.t - a.t);
            return a.v[i] + (b.v[i] - a.v[i]) * u;
        }
    return keys.back().v[i];
}

void BM_FrameLogic_PlainLoop300Images40Scripts(benchmark::State& st) {
    std::vector<PlainObject> objects(301);
    // No object has kind 2, so the layout walk visits all 301 and counts nothing. Object 0 is the
    // extra one beside the 300 pictures and gets no script; the scripts take objects 1 to 40.
    for (size_t i = 0; i < objects.size(); ++i) objects[i].components = {i < 1 ? 1 : 0};
    std::vector<std::unique_ptr<PlainScript>> scripts;
    std::vector<PlainRoutine> routines;
    // One counter shared by all 40 routines, so a single pass of the timed loop raises it by 40.
    int ticks = 0;
    for (int i = 0; i < 40; ++i) {
        auto m = std::make_unique<PlainMover>();
        m->object = &objects[size_t(i) + 1];
        scripts.push_back(std::move(m));
        routines.push_back(PlainTicks(ticks));
    }
    const std::vector<PlainKey> rotation = {{0, {0, 0}}, {0.5f, {8, 0}}, {1, {0, 0}}};
    const std::vector<PlainKey> scale = {{0, {1, 1}}, {0.5f, {1.1f, 0.9f}}, {1, {1, 1}}};
    const std::vector<PlainKey> alpha = {{0, {1, 0}}, {0.5f, {0.8f, 0}}, {1, {1, 0}}};
    float clock = 0;
    const float dt = 1.0f / 60;
    for (auto _ : st) {
        int layouts = 0;
        for (PlainObject& o : objects) {
            if (!o.active) continue;
            for (int k : o.components) layouts += k == 2;
        }
        // The count is not used afterwards; without this the compiler could drop the whole walk
        // and the baseline would look too fast.
        benchmark::DoNotOptimize(layouts);
        for (auto& s : scripts) s->Update(dt);
        for (auto& r : routines) r.h.resume();
        clock += dt;
        // Wraps the clock into the clip's length of one second. After 75 steps the clock is about
        // 1.25, so t is about 0.25 and the rotation comes out near 4.
        float t = std::fmod(clock, 1.0f);
        for (int i = 0; i < 40; ++i) {
            PlainObject& o = objects[size_t(i) + 1];
            o.rotation = PlainSample(rotation, t, 0);
            o.sx = PlainSample(scale, t, 0);
            o.sy = PlainSample(scale, t, 1);
            o.alpha = PlainSample(alpha, t, 0);
        }
        // Makes the compiler treat the objects' memory as read here, so the writes of one
        // iteration cannot be removed as overwritten by the next.
        benchmark::ClobberMemory();
    }
    // PlainRoutine does not free its frame, so it is done by hand here. Each routine is suspended
    // at its co_await at this point, the only state in which a handle may be destroyed.
    for (auto& r : routines) r.h.destroy();
    if (ticks < 40) st.SkipWithError("the routines did not run");
}
BENCHMARK(BM_FrameLogic_PlainLoop300Images40Scripts)->Unit(benchmark::kMicrosecond);

// ---- 2. drawing at 1920x1080 -------------------------------------------------------------------
bool RenderReady() {
    // The renderer is set up once, on the first call, and shared by the drawing benchmarks. A
    // failure is remembered too, so later calls return false without trying again.
    static bool ok = rt::Renderer::Get().InitOffscreen(1920, 1080);
    return ok;
}

void BM_Render_Renderer300(benchmark::State& st) {
    if (!RenderReady()) {
        st.SkipWithError("no offscreen renderer");
        return;
    }
    UseScratchRoots();
    InstallScene(SyntheticScene(300, 0, false));
    rt::Renderer::Get().Draw();  // textures made
    for (auto _ : st) {
        rt::Renderer::Get().Invalidate();  // a still scene would draw once: draw every frame
        rt::Renderer::Get().Draw();
    }
    st.counters["draws"] = rt::Renderer::Get().drawCalls;
}
BENCHMARK(BM_Render_Renderer300)->Unit(benchmark::kMicrosecond);

// The same still screen on the real loop: after its first frame nothing changes, so a frame
// costs the fingerprint of the draw list and no drawing.
void BM_Render_Renderer300Still(benchmark::State& st) {
    if (!RenderReady()) {
        st.SkipWithError("no offscreen renderer");
        return;
    }
    UseScratchRoots();
    InstallScene(SyntheticScene(300, 0, false));
    // The first draw is left out of the timing; it gives the renderer the screen that the timed
    // draws then find unchanged.
    rt::Renderer::Get().Draw();
    for (auto _ : st) rt::Renderer::Get().Draw();
}
BENCHMARK(BM_Render_Renderer300Still)->Unit(benchmark::kMicrosecond);

// The same quads as the renderer draws for the scene, straight through SDL.
void BM_Render_BareSdl300(benchmark::State& st) {
    if (!RenderReady()) {
        st.SkipWithError("no offscreen renderer");
        return;
    }
    UseScratchRoots();
    InstallScene(SyntheticScene(300, 0, false));
    SDL_Renderer* r = rt::Renderer::Get().Sdl();
    struct Quad {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
    };
    std::vector<Quad> quads;
    // World units become pixels through the main camera's scale; with no main camera a fixed 108
    // pixels per unit is used.
    float ppu = rt::Camera::Main() ? rt::Camera::Main()->PixelsPerUnit() : 108;
    for (const rt::DrawItem& it : rt::DrawList::Build(false).items) {
        auto* img = dynamic_cast<rt::Image*>(it.graphic);
        // Only images with a sprite become quads; a graphic of another type gives a null pointer
        // from the cast and is passed over.
        if (!img || !img->ActiveSprite()) continue;
        rt::SpriteRef s = img->ActiveSprite();
        rt::Rect l = img->gameObject()->LocalRect();
        rt::Vec2 sc = it.world.Scale();
        // The centre of the rect goes through the world transform and the size is scaled
        // separately. A width of 90 at a world scale of 0.01 and 108 pixels per unit gives 97.2
        // pixels. fabs keeps the size positive for a mirrored object. Rotation is not applied,
        // which suits this scene because it has no animators to turn its pictures.
        rt::Vec2 c = rt::WorldToScreenPx(it.world.Apply({l.x + l.w * 0.5f, l.y + l.h * 0.5f}));
        float w = l.w * std::fabs(sc.x) * ppu, h = l.h * std::fabs(sc.y) * ppu;
        // The texture is fetched here, before the timed loop, so the loop contains SDL calls
        // alone.
        quads.push_back({s->Texture(r), s->rect, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}});
    }
    for (auto _ : st) {
        SDL_SetRenderDrawColor(r, 245, 237, 224, 255);
        SDL_RenderClear(r);
        for (const Quad& q : quads) {
            SDL_SetTextureColorMod(q.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(q.tex, 255);
            SDL_RenderCopyF(r, q.tex, &q.src, &q.dst);
        }
        // SDL may queue copies and run them later; the flush makes each iteration pay for its own
        // drawing.
        SDL_RenderFlush(r);
    }
    st.counters["draws"] = double(quads.size());
}
BENCHMARK(BM_Render_BareSdl300)->Unit(benchmark::kMicrosecond);

// ---- 3. loading a 300-object scene file with its pictures ---------------------------------------
const std::string& LoadSceneText() {
    // Built and written once, so the string that the parse-only baseline reads and the file
    // "Bench300" that the loader opens hold the same JSON.
    static std::string text = [] {
        UseScratchRoots();
        std::string t = SyntheticScene(300, 0, false);
        std::ofstream(ScratchRoot() / "scenes/Bench300.json") << t;
        return t;
    }();
    return text;
}

// Milliseconds of the first load in this process; -1 means it has not been measured yet.
double gColdLoadMs = -1;

// One whole load: the file is built into a scene and each picture is asked for its texture. A
// missing scene aborts the program, since any time taken after that would mean nothing. Without a
// renderer the scene is still loaded but no texture is requested.
void LoadWithPictures() {
    rt::LoadReport report;
    auto scene = rt::LoadSceneFile("Bench300", report);
    if (!scene) std::abort();
    SDL_Renderer* r = RenderReady() ? rt::Renderer::Get().Sdl() : nullptr;
    std::vector<rt::Image*> imgs;
    for (auto& root : scene->Roots()) root->GetComponentsInChildren<rt::Image>(imgs, true);
    for (rt::Image* i : imgs)
        if (rt::SpriteRef s = i->ActiveSprite(); s && r) benchmark::DoNotOptimize(s->Texture(r));
}

void BM_LoadScene_JsonParseOnly(benchmark::State& st) {
    const std::string& text = LoadSceneText();
    // The text is fetched before the loop, so only parsing is timed: the least that any loader of
    // this JSON has to do.
    for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_LoadScene_JsonParseOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadScene_300Objects(benchmark::State& st) {
    // Called for its side effect: the scene file must be on disk before LoadWithPictures opens it.
    LoadSceneText();
    UseScratchRoots();
    rt::E().Reset();
    // Google Benchmark can call this function several times while it settles on an iteration
    // count. The test for a negative value lets the cold load be timed once per process, as a
    // second one would already be warm.
    if (gColdLoadMs < 0) {
        // the first load also reads the sheet indexes and pictures and makes the textures
        auto t0 = std::chrono::steady_clock::now();
        LoadWithPictures();
        gColdLoadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
    for (auto _ : st) LoadWithPictures();
    st.counters["cold_ms"] = gColdLoadMs;
}
BENCHMARK(BM_LoadScene_300Objects)->Unit(benchmark::kMicrosecond);

// ---- 4. growth: 100, 300, 1000 and 3000 pictures -----------------------------------------------
// Scene load, frame logic, drawing and the still screen's check at each size, with the cost per
// picture: a cost that grows with the scene stays flat per picture. A tenth of the pictures have
// a moving script and an animator, as in the game's scenes.
std::string GrowthScene(int pictures) {
    // Maps a picture count to the name of the scene already written for it, so each size is
    // generated and saved once. What comes back is the scene's name, not its text.
    static std::map<int, std::string> made;
    auto it = made.find(pictures);
    if (it != made.end()) return it->second;
    UseScratchRoots();
    std::string name = "Growth" + std::to_string(pictures);
    std::ofstream(ScratchRoot() / ("scenes/" + name + ".json"))
        << SyntheticScene(pictures, pictures / 10, true);
    made[pictures] = name;
    return name;
}

// The scene of that size installed as the game loads it (from its file), stepped a few frames.
bool InstallGrowth(benchmark::State& st) {
    // The size comes from the benchmark's Arg. On false the run has already been marked as failed,
    // so callers just return.
    const int n = int(st.range(0));
    const std::string name = GrowthScene(n);
    UseScratchRoots();
    rt::E().Reset();
    // Unlike the factory in InstallScene, this one opens the file for whatever name it is given.
    // It stays installed, so BM_Growth_Load reads and builds the scene from disk again at each
    // LoadSceneNow.
    rt::E().sceneFactory = [](const std::string& scene) {
        rt::LoadReport report;
        auto s = rt::LoadSceneFile(scene, report);
        for (auto& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return s;
    };
    if (!rt::E().LoadSceneNow(name)) {
        st.SkipWithError("the growth scene did not load");
        return false;
    }
    for (int i = 0; i < 3; ++i) rt::E().Frame(1.0 / 60);
    SceneCounts c = Count();
    BenchMover* m = rt::E().FindObjectOfType<BenchMover>();
    // The tests run left to right, so m and its handle are known to be set before the name is
    // read. With 100 pictures the handle must have resolved to "Pic99", which proves that the path
    // lookup worked as well as the counts.
    if (c.images != n || c.withSprite != n || c.movers != n / 10 || c.animators != n / 10 || !m ||
        !m->next || m->next->Name() != "Pic" + std::to_string(n - 1)) {
        st.SkipWithError("the growth scene did not build as asked");
        return false;
    }
    return true;
}

// The rate flag multiplies the count by the iterations and divides by the time; the invert flag
// turns that upside down. With 1000 pictures, 10 iterations and 0.02 s the rate is 500,000 per
// second, shown as 0.000002 s per picture.
void PerPicture(benchmark::State& st) {  // seconds per picture
    st.counters["per_picture"] =
        benchmark::Counter(double(st.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// Opening the scene: the previous one freed, the file read and built, every object awake and
// laid out (pictures already have their textures).
void BM_Growth_Load(benchmark::State& st) {
    if (!InstallGrowth(st)) return;
    // InstallGrowth has already written this scene, so the call only looks the name up in the map.
    const std::string name = GrowthScene(int(st.range(0)));
    for (auto _ : st)
        if (!rt::E().LoadSceneNow(name)) {
            st.SkipWithError("the growth scene did not load");
            return;
        }
    PerPicture(st);
}

void BM_Growth_FrameLogic(benchmark::State& st) {
    if (!InstallGrowth(st)) return;
    for (auto _ : st) rt::E().Frame(1.0 / 60);
    PerPicture(st);
}

void BM_Growth_Draw(benchmark::State& st) {
    if (!RenderReady()) {
        st.SkipWithError("no offscreen renderer");
        return;
    }
    if (!InstallGrowth(st)) return;
    rt::Renderer& r = rt::Renderer::Get();
    r.Draw();  // textures made
    for (auto _ : st) {
        r.Invalidate();
        r.Draw();
        // Runs the commands SDL has queued inside the iteration that made them, so the cost of one
        // frame does not slip into the next.
        SDL_RenderFlush(r.Sdl());
    }
    PerPicture(st);
}

// The frame of a still screen: the draw list built and found unchanged.
void BM_Growth_Still(benchmark::State& st) {
    if (!RenderReady()) {
        st.SkipWithError("no offscreen renderer");
        return;
    }
    if (!InstallGrowth(st)) return;
    rt::Renderer::Get().Draw();
    for (auto _ : st) rt::Renderer::Get().Draw();
    PerPicture(st);
}

// The sizes become part of the benchmark names, as in "BM_Growth_Load/100". The growth table in
// main looks up those names, so its list of sizes has to match these.
BENCHMARK(BM_Growth_Load)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Growth_FrameLogic)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);
// The unit changes only the console output; the summary works from the accumulated time in
// seconds.
BENCHMARK(BM_Growth_Draw)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Growth_Still)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// ---- the summary --------------------------------------------------------------------------------
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ns;  // real time per iteration
    // Keyed by the benchmark name, a dot and the counter name, as in
    // "BM_LoadScene_300Objects.cold_ms".
    std::map<std::string, double> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A failed run leaves no entry, so the summary shows it as not measured instead of
            // printing a meaningless time.
            if (r.error_occurred) continue;
            // Total seconds become nanoseconds per iteration: 0.5 s over 1000 iterations is
            // 500,000 ns. The max keeps a run with no iterations from dividing by zero.
            double t = r.real_accumulated_time / double(std::max<int64_t>(1, r.iterations)) * 1e9;
            ns[r.benchmark_name()] = t;
            for (auto& [k, c] : r.counters) counters[r.benchmark_name() + "." + k] = c.value;
        }
    }
    // A suffix has to begin with "/", so "BM_Growth_Load/100" does not pick up
    // "BM_Growth_Load/1000", nor "BM_Render_Renderer300" its Still variant. The first match in
    // name order wins, and -1 means there is none.
    double Ms(const std::string& n) const {  // by name, before any "/iterations:..." suffix
        for (auto& [k, v] : ns)
            if (k == n || k.rfind(n + "/", 0) == 0) return v / 1e6;
        return -1;
    }
    double Counter(const std::string& n, const std::string& counter) const {  // the same
        for (auto& [k, v] : counters) {
            // The length is tested first because the unsigned subtraction would wrap on a short
            // key. Including the dot in the comparison keeps "main_ms" from matching a key that
            // ends in "bare_main_ms".
            if (k.size() < counter.size() + 1 ||
                k.compare(k.size() - counter.size() - 1, std::string::npos, "." + counter) != 0)
                continue;
            std::string name = k.substr(0, k.size() - counter.size() - 1);
            if (name == n || name.rfind(n + "/", 0) == 0) return v;
        }
        return -1;
    }
};

// A negative value prints "not measured", a base of 0 or less leaves out the baseline and ratio,
// and an empty goal leaves out the goal. A value of 0.24 against a base of 0.2 prints a ratio of
// 1.20.
void Line(const char* what, double v, double base, const char* unit, const char* goal) {
    if (v < 0) {
        std::printf("%-44s not measured\n", what);
        return;
    }
    std::printf("%-44s %9.3f %s", what, v, unit);
    if (base > 0) std::printf("   baseline %9.3f %s   ratio %6.2f", base, unit, v / base);
    if (*goal) std::printf("   goal %s", goal);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    rt::SetLogEcho(false);
    rt::InstallSystems();
    // Takes the library's own flags, such as a filter, out of the arguments. Benchmarks that are
    // filtered out appear in the summary as not measured.
    benchmark::Initialize(&argc, argv);
    // before anything has read a sheet: the first load pays for indexes, pixels and textures
    LoadSceneText();
    UseScratchRoots();
    {
        auto t0 = std::chrono::steady_clock::now();
        LoadWithPictures();
        gColdLoadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
    SummaryReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\n---- summary ----\n");
    Line("frame logic, empty scene", rep.Ms("BM_FrameLogic_EmptyScene"), -1, "ms", "< 0.01 ms");
    Line("frame logic, 300 images + 40 scripts", rep.Ms("BM_FrameLogic_300Images40Scripts"),
         rep.Ms("BM_FrameLogic_PlainLoop300Images40Scripts"), "ms", "< 0.3 ms");
    Line("frame logic, Minigame 6 playing", rep.Ms("BM_Minigame6_Frame"), -1, "ms", "< 0.5 ms");
    Line("frame logic, Minigame 6 with confetti", rep.Ms("BM_Minigame6_FrameCelebrating"), -1, "ms",
         "< 0.5 ms");
    Line("frame logic, Minigame 3 playing", rep.Ms("BM_Minigame3_Frame"), -1, "ms", "< 0.5 ms");
    Line("frame logic, Minigame 8 with a record on", rep.Ms("BM_Minigame8_FrameMusic"), -1, "ms",
         "< 0.5 ms");
    // This is a counter already in milliseconds, the longest single frame, so it is read from the
    // counters map and not through Ms, which gives an average per iteration.
    auto longest = rep.counters.find("BM_TopMenu_TwentyItemsScrolling.max_frame_ms");
    Line("strip of 20 items scrolling, longest frame",
         longest == rep.counters.end() ? -1 : longest->second, -1, "ms", "< 16 ms");
    Line("frame logic, Minigame 5A blending", rep.Ms("BM_Minigame5A_FrameBlending"), -1, "ms",
         "< 0.5 ms");
    Line("frame logic, Minigame 5B feeding", rep.Ms("BM_Minigame5B_FrameFeeding"), -1, "ms",
         "< 0.5 ms");
    Line("frame logic, Minigame 2 shower over bubbles", rep.Ms("BM_Minigame2_FrameShower"), -1,
         "ms", "< 0.5 ms");
    Line("frame logic, Minigame 7 twelve mosquitoes", rep.Ms("BM_Minigame7_FrameTwelveMosquitoes"),
         -1, "ms", "< 0.5 ms");
    // The drawn frame's time is used twice: against bare SDL, and then as the baseline for the
    // still screen.
    double r = rep.Ms("BM_Render_Renderer300"), b = rep.Ms("BM_Render_BareSdl300");
    Line("draw 300 pictures at 1920x1080", r, b, "ms", "ratio <= 1.2");
    Line("300 pictures, still screen (nothing drawn)", rep.Ms("BM_Render_Renderer300Still"), r,
         "ms", "ratio <= 0.1");
    Line("load 300-object scene, warm", rep.Ms("BM_LoadScene_300Objects"),
         rep.Ms("BM_LoadScene_JsonParseOnly"), "ms", "< 30 ms");
    auto cold = rep.counters.find("BM_LoadScene_300Objects.cold_ms");
    Line("load 300-object scene, first (pictures)", cold == rep.counters.end() ? -1 : cold->second,
         -1, "ms", "< 30 ms");
    std::printf("\n%-28s %17s %17s %17s %17s\n", "growth: us per picture / ms", "100", "300",
                "1000", "3000");
    // The first string completes the benchmark name and the second is the label of the row.
    for (auto [kind, what] : {std::pair{"Load", "scene load"},
                              {"FrameLogic", "frame logic"},
                              {"Draw", "draw at 1920x1080"},
                              {"Still", "still screen"}}) {
        std::printf("%-28s", what);
        for (int n : {100, 300, 1000, 3000}) {
            // Each cell shows microseconds per picture, then milliseconds in all: 0.6 ms for 300
            // pictures prints as 2.000 / 0.600. A size that was not run prints a dash.
            double ms = rep.Ms(std::string("BM_Growth_") + kind + "/" + std::to_string(n));
            if (ms < 0)
                std::printf(" %17s", "-");
            else
                std::printf("  %7.3f / %-7.3f", ms * 1000 / n, ms);
        }
        std::printf("\n");
    }
    std::printf("\n");
    for (auto [start, what] :
         {std::pair{"BM_Process_StartToFirstFrame", "process start to first home frame, CPU"},
          {"BM_Process_StartToFirstFrameCold", "  the same, asset files cold"}})
    {
        const char* goal = std::string_view(start).ends_with("Cold") ? "ratio <= 1.5" : "ratio <= 1.3";
        // The values are CPU times the benchmark reports as counters, so the time per iteration
        // from Ms is not used here.
        Line(what, rep.Counter(start, "game_cpu_ms"), rep.Counter(start, "bare_cpu_ms"), "ms", goal);
        Line("  against the plain twin", rep.Counter(start, "game_cpu_ms"),
             rep.Counter(start, "plain_cpu_ms"), "ms", "");
        // Counter gives -1 when the value is absent, so this line is left out entirely instead of
        // printing "not measured".
        if (rep.Counter(start, "other_cpu_ms") > 0)  // NURSERY_BIN's build, the same bare runs
            Line("    NURSERY_BIN's build", rep.Counter(start, "other_cpu_ms"),
                 rep.Counter(start, "bare_cpu_ms"), "ms", goal);
    }
    for (const char* size : {"960/540", "1920/1080"}) {
        const std::string name = std::string("BM_Play60s/") + size;
        std::string what = std::string("60 s of play at ") + size;
        // Only the label changes, from "960/540" to "960x540"; the lookup name keeps its slash,
        // since that is how benchmark arguments are joined.
        what.replace(what.find('/'), 1, "x");
        Line((what + ", every frame drawn").c_str(), rep.Ms(name), rep.Counter(name, "bare_ms"),
             "ms", "ratio <= 1.2");
        Line(("  of which drawing, " + what).c_str(), rep.Counter(name, "draw_ms"),
             rep.Counter(name, "bare_ms"), "ms", "ratio <= 1.1");
    }
    // These strings are part of the lookup, so each has to match the benchmark's name exactly,
    // spaces included.
    for (const char* scene :
         {"Splash", "HomeScene", "SelectMinigame", "Minigame 1", "Minigame 2", "Minigame 3",
          "Minigame 4", "Minigame 5A", "Minigame 5B", "Minigame 6", "Minigame 7", "Minigame 8",
          "BreakTime"}) {
        const std::string name = std::string("BM_SceneFrame/") + scene;
        Line(("busy frame, " + std::string(scene)).c_str(), rep.Counter(name, "game_ms"),
             rep.Counter(name, "bare_ms"), "ms", "ratio <= 1.1");
        Line("  of which drawing", rep.Counter(name, "draw_ms"), rep.Counter(name, "bare_ms"),
             "ms", "");
    }
    const char* idle = "BM_Window_HomeIdle";
    Line("home idle in a window, CPU per frame", rep.Ms(idle), rep.Counter(idle, "bare_cpu_ms"),
         "ms", "ratio <= 1.1");
    Line("  against the frame as one picture", rep.Ms(idle), rep.Counter(idle, "picture_cpu_ms"),
         "ms", "(the least a window can do)");
    Line("  main thread only (a real GPU)", rep.Counter(idle, "main_ms"),
         rep.Counter(idle, "bare_main_ms"), "ms", "ratio <= 1.2");
    benchmark::Shutdown();
    // The scene is dropped while the renderer is still up, and the scratch folder goes last, when
    // nothing will load from it any more.
    rt::E().Reset();
    rt::Renderer::Get().Shutdown();
    std::error_code ec;
    // With the error_code a failed delete neither throws nor changes the exit status.
    fs::remove_all(ScratchRoot(), ec);
    return 0;
}
