/*
 * Forks a process that plays the real game and feeds it synthetic SDL events. PlayInChild starts
 * the runtime in the child, calls the play there and turns the way the child ended into one int
 * for the parent. The input helpers just queue events, so a play has to call Frames after them for
 * the game to take them in. Memory changed in the child is not seen by the parent, which is why
 * findings leave through Write as files.
 */
#include "tests/e2e/phone_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "app/GameMain.h"
#include "runtime/core/Log.h"
#include "runtime/platform/App.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/ScriptedInput.h"
#include "runtime/platform/SdlBackend.h"
#include "runtime/ui/Camera.h"

namespace e2e::phone {

// Besides the codes named in the header, -1 means the fork failed, 4 that the play threw, and
// another negative value is the signal that ended the child, such as -11 for a segmentation fault
// on Linux.
int PlayInChild(const TempDir& dir, std::vector<std::string> args,
                const std::function<void()>& play, double timeout) {
    std::vector<std::string> all = {"nursery",  "--headless", "--seed",
                                    "1",        "--data-dir", dir.File("data")};
    all.insert(all.end(), args.begin(), args.end());
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // the child: the game's own start, the test's play, the game's own end
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        rt::SetLogEcho(false);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        auto opt = rt::ParseCommandLine(int(argv.size()), argv.data());
        if (!opt || !rt::backend::Start(*opt)) _exit(3);
        nursery::GameData::ResetState();
        nursery::Autoplay::Reset();
        if (!rt::InitRuntime(*opt, nursery::Hooks())) _exit(3);
        // the child never returns into the test runner, whatever happens in it
        try {
            play();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the child's play threw: %s\n", e.what());
            _exit(4);
        } catch (...) {
            _exit(4);
        }
        if (!opt->dumpPath.empty()) rt::WriteDump(opt->dumpPath);
        rt::ShutdownRuntime();
        rt::backend::Stop();
        // _exit skips the exit handlers and static destructors inherited from the test runner;
        // stdio buffers are not flushed either.
        _exit(0);
    }
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(timeout * 1000));
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls about
        // every 10 ms.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // Reaps the killed child so that no zombie stays behind.
    waitpid(pid, &status, 0);
    return -9;
}

void Frames(int n) {
    for (int i = 0; i < n && !rt::Device::QuitRequested(); ++i) rt::StepFrame();
}

void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void Key(SDL_Keycode key) {
    // Both events are queued before any frame runs, so one pump can take the press and the release
    // together.
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

rt::Vec2 PixelOf(const std::string& path) {
    auto p = rt::ObjectScreenCentre(path);
    if (!p) return {-1, -1};
    // Screen centres count y from the bottom: at height 540, a y of 500 becomes 40.
    return {p->x, float(rt::Screen::height) - p->y};
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// child's _exit.
void Write(const std::string& path, const json& j) { std::ofstream(path) << j.dump(1) << "\n"; }

}  // namespace e2e::phone
