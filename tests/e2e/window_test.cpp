// The game in a real window on a private X server (Xvfb): every way of closing the window saves
// and quits cleanly, and a recorded window session replays headless to the same dump.
// Without Xvfb (or xdotool, for the pointer) these tests are skipped with one line saying so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/e2e/e2e_support.h"

#ifdef NURSERY_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

// Runs the game as a child process, acts on it from outside through signals, X requests or pointer
// events, and judges it by its exit code, dump, saved settings and log. The windowed tests share a
// fixture that starts an X server, opens a second connection to it for the test and hands its
// display name to the game. Their order is fixed: start the game, wait until its window is
// viewable, disturb it, reap it, and only then read the files it left. A missing tool or server
// becomes a skip, carried as text from the server's constructor to SetUp.
extern char** environ;

namespace e2e {
namespace {

// Walks the PATH entries in order and returns the first executable match as a full path. Empty
// entries are passed over, and an empty result means not found, which callers turn into a skip or
// a step left out.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(ss, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

// A private X server for one test: Xvfb picks a free display and tells us its number.
class XServer {
  public:
    // Each early return still leaves a complete object, so the destructor runs and stops a server
    // that started but never reported its number.
    XServer() {
        std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) {
            skip = "no X server can be started: Xvfb is not installed (tools/setup.sh installs it)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            skip = "no X server can be started: no pipe";
            return;
        }
        // The child inherits the write end of the pipe under the same descriptor number, so that
        // number can be passed as text. Xvfb writes the display number and a newline to it.
        std::vector<std::string> args = {xvfb,        "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1280x1024x24",
                                         "-nolisten", "tcp"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until the spawn is
        // done.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, xvfb.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        // The parent has to drop its copy of the write end: otherwise a server that dies early
        // would never show as end of file, and the read loop would sit out its poll timeout.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Reads one byte at a time up to the newline, waiting at most 10 s for each. The bytes
        // "9", "9", newline give number "99" and display ":99". A failed spawn leaves pid_ at -1
        // and skips the loop.
        while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            skip = "no X server can be started: Xvfb did not come up";
            return;
        }
        display = ":" + number;
    }
    // Waiting after the signal reaps the server, so no zombie is left and it is gone before the
    // next test starts its own.
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // After construction exactly one of the two is filled: display when the server is up,
    // otherwise skip with the reason.
    std::string display, skip;

  private:
    pid_t pid_ = -1;
};

// Waits for pid to end (its exit code, -signal) or kills it after timeout seconds (-9).
int WaitFor(pid_t pid, double timeout) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(timeout * 1000));
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // WNOHANG returns 0 while the child runs and its pid once it has ended. That call also
        // reaps it, so a pid that was reported here must not be waited for again. An exit with 3
        // gives 3, a death by SIGTERM gives -15.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // a run that does not end is a fault worth seeing: where every thread of it stands
    if (std::string gdb = FindProgram("gdb"); !gdb.empty()) {
        std::string cmd = gdb + " -batch -p " + std::to_string(pid) +
                          " -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' >&2";
        // The status of the pipeline is that of grep, so it is non-zero when gdb printed no stack
        // lines, for instance because it could not attach.
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "no stacks of %d\n", int(pid));
    }
    // The kill comes after the stacks are taken, and the blocking wait then reaps the child. A
    // timeout thus reads the same as a death by SIGKILL.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -9;
}

#ifdef NURSERY_HAVE_X11
// The top-level window the process pid has mapped, or 0.
Window WindowOf(Display* d, pid_t pid) {
    // With True the atom is looked up but not created. None means no client has used the name yet,
    // so no window can carry the property.
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = DefaultRootWindow(d), parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    // Only direct children of the root are searched. That suffices here, since no window manager
    // is started that could put the game's window inside a frame.
    if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // Xlib hands back 32-bit properties as an array of long, even where long has 64 bits,
        // hence the cast to unsigned long. A window without the property gives no items and is
        // passed over.
        if (XGetWindowProperty(d, kids[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XWindowAttributes a;
            // The window exists before it is on screen; accepting it only when viewable keeps
            // callers from acting too early.
            if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable) found = kids[i];
        }
        if (data) XFree(data);
    }
    if (kids) XFree(kids);
    return found;
}

// Polls up to 1000 times with 10 ms between, so about 10 s at least before it gives up with 0.
Window WaitForWindow(Display* d, pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        if (Window w = WindowOf(d, pid)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// What a window manager sends when the close button is clicked.
void SendClose(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 selects the data.l array: the first entry names the protocol, the second is its
    // time stamp.
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The request is only queued here; callers flush it.
    XSendEvent(d, w, False, NoEventMask, &e);
}

// Xlib's default handler prints the error and exits, which would end the whole test program when a
// request names a window that is already gone.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
#endif

// The server is a member, so it starts before SetUp and stops after TearDown has closed the test's
// connection to it.
class E2eWindow : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef NURSERY_HAVE_X11
        GTEST_SKIP() << "no X server can be started: built without X11";
#else
        if (!x_.skip.empty()) GTEST_SKIP() << x_.skip;
        display_ = XOpenDisplay(x_.display.c_str());
        if (!display_) GTEST_SKIP() << "no X server can be started: cannot open " << x_.display;
        XSetErrorHandler(IgnoreXErrors);  // the game's window may be gone before we look
#endif
    }
    void TearDown() override {
#ifdef NURSERY_HAVE_X11
        // TearDown also runs after a skip in SetUp, when display_ may still be null.
        if (display_) XCloseDisplay(display_);
#endif
    }
    pid_t StartWindowed(const TempDir& dir, std::vector<std::string> args) {
        std::vector<std::string> all = {
            "--size", "800x600",           "--data-dir", dir.File("data"),
            "--log",  dir.File("run.log"), "--dump",     dir.File("dump.json")};
        all.insert(all.end(), args.begin(), args.end());
        return Spawn(all, dir.File("stderr.txt"), {"DISPLAY=" + x_.display});
    }
    XServer x_;
#ifdef NURSERY_HAVE_X11
    Display* display_ = nullptr;
#endif
};

// Without a window the signals still end the run as a quit: dump written, settings saved.
TEST(E2eHeadless, SigtermAndSigintQuitCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        TempDir dir;
        // The time limit is far beyond the test's patience, so a dump time below 100000 shows that
        // the signal ended the run.
        pid_t pid = Spawn({"--headless", "--seconds", "100000", "--data-dir", dir.File("data"),
                           "--dump", dir.File("dump.json"), "--log", dir.File("run.log")});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // a write to a lost connection (the X server's, killed) raises SIGPIPE: not the end
        kill(pid, SIGPIPE);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, sig);
        // Death by the signal's default action would give -15 or -2 here; 0 needs a regular exit.
        EXPECT_EQ(WaitFor(pid, 20), 0) << "signal " << sig;
        json dump = ReadJson(dir.File("dump.json"));
        EXPECT_TRUE(dump.is_object() && dump.value("time", 0.0) < 100000) << "signal " << sig;
        EXPECT_TRUE(ReadJson(dir.File("data/settings.json")).is_object()) << "signal " << sig;
        EXPECT_NE(ReadText(dir.File("run.log")).find("quit: SIG"), std::string::npos);
    }
}

#ifdef NURSERY_HAVE_X11
TEST_F(E2eWindow, EveryWayOfClosingSavesAndQuitsCleanly) {
    struct Way {
        const char* name;
        std::function<void(Display*, Window, pid_t)> close;
    };
    const Way ways[] = {
        {"close button", [](Display* d, Window w, pid_t) { SendClose(d, w), XFlush(d); }},
        {"closed while it is being destroyed",
         [](Display* d, Window w, pid_t) {
             // Both requests leave in one flush, so the window is destroyed right behind the close
             // message, with no pause for the game to answer it first.
             SendClose(d, w);
             XDestroyWindow(d, w);
             XFlush(d);
         }},
        {"destroyed by another client",
         [](Display* d, Window w, pid_t) {
             XDestroyWindow(d, w);
             XFlush(d);
         }},
        {"connection to the X server lost",
         [](Display* d, Window w, pid_t) {
             // Makes the server close the connection of the client that owns the window, not just
             // destroy the window.
             XKillClient(d, w);
             XFlush(d);
         }},
        {"SIGTERM", [](Display*, Window, pid_t pid) { kill(pid, SIGTERM); }},
        {"SIGINT", [](Display*, Window, pid_t pid) { kill(pid, SIGINT); }},
    };
    // Each way gets a fresh directory and a fresh game, so files of an earlier run cannot satisfy
    // the checks; the X server is shared.
    for (const Way& way : ways) {
        TempDir dir;
        pid_t pid = StartWindowed(dir, {"--seconds", "60"});
        ASSERT_GT(pid, 0);
        Window w = WaitForWindow(display_, pid);
        ASSERT_NE(w, 0u) << way.name << ": no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // playing by now
        way.close(display_, w, pid);
        int code = WaitFor(pid, 20);
        std::string err = ReadText(dir.File("stderr.txt"));
        EXPECT_EQ(code, 0) << way.name << "\n" << err;
        // Xlib's default handler starts its message with "X Error", so finding it means a request
        // on the lost window went unhandled.
        EXPECT_EQ(err.find("X Error"), std::string::npos) << way.name << "\n" << err;
        std::string why;
        json dump = ReadJson(dir.File("dump.json"), &why);
        EXPECT_TRUE(dump.is_object() && dump.value("frame", 0) > 0)
            << way.name << ": no dump of the run (" << why << ")";
        json settings = ReadJson(dir.File("data/settings.json"), &why);
        EXPECT_TRUE(settings.is_object() && settings["ints"].contains("SoundOn"))
            << way.name << ": settings not saved (" << why << ")";
    }
}

// Resident memory of a process in MB, or -1 once it is gone.
double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long pages = 0, resident = -1;
    if (!(in >> pages >> resident)) return -1;
    // The second field of statm counts pages: 25600 pages of 4096 bytes are 100 MB.
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A window destroyed under the game by another client (no window manager to ask it first) in
// the middle of a scene change: the game quits at once, with one line, and draws nothing more
// into the window, so that its memory does not grow while it goes.
TEST_F(E2eWindow, AWindowDestroyedUnderTheGameEndsItAtOnceWithoutGrowing) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TempDir dir;
        std::ofstream(dir.File("input.txt")) << "1 tap @Canvas/ButtonHome\n";
        pid_t pid = StartWindowed(dir, {"--scene", "SelectMinigame", "--input", dir.File("input.txt"),
                                        "--seconds", "60"});
        ASSERT_GT(pid, 0);
        Window w = WaitForWindow(display_, pid);
        ASSERT_NE(w, 0u) << "no window";
        // The tap comes at 1 s and the waits are 1200, 1500 and 1800 ms, so the three runs lose
        // the window at different points of the scene change.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200 + 300 * run));  // leaving
        const double before = ResidentMb(pid);
        XDestroyWindow(display_, w);
        XFlush(display_);
        double peak = before;
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        pid_t ended = 0;
        // Polls by hand instead of calling WaitFor, because memory must be sampled while the game
        // goes down. A reading of -1 cannot raise the peak.
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < end) {
            peak = std::max(peak, ResidentMb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A pid returned by the loop is already reaped, so its status is judged directly. WaitFor
        // is left for a game still running, which it kills after one more second.
        if (ended == pid)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        else
            EXPECT_EQ(WaitFor(pid, 1), 0) << "still running 20 s after its window was destroyed";
        EXPECT_LT(peak, before + 64) << "grew from " << before << " MB after the window was gone";
        const std::string log = ReadText(dir.File("run.log"));
        // Counts the occurrences of the prefix in the log; more than one would mean the loss was
        // reported repeatedly.
        size_t lines = 0;
        for (size_t at = log.find("window: "); at != std::string::npos;
             at = log.find("window: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
    }
}

TEST_F(E2eWindow, ARecordedSessionReplaysHeadlessToTheSameDump) {
    const std::string xdotool = FindProgram("xdotool");
    if (xdotool.empty()) GTEST_SKIP() << "no pointer for the X server: xdotool is not installed";
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // game starts.
    std::ofstream(dir.File("input.txt")) << "2.5 tap @Canvas/PlayButton\n";
    pid_t pid = StartWindowed(dir, {"--seconds", "6", "--record", dir.File("session.txt"),
                                    "--input", dir.File("input.txt")});
    ASSERT_GT(pid, 0);
    Window w = WaitForWindow(display_, pid);
    ASSERT_NE(w, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // real pointer events in the window: a press, a drag across the home screen and a release
    std::string win = std::to_string(w);
    // One xdotool call chains the whole gesture; the sleeps between the steps give the game time
    // to see separate positions rather than one jump.
    std::vector<std::string> cmd = {
        xdotool, "mousemove", "--window", win,         "200",      "300",   "mousedown",
        "1",     "sleep",     "0.2",      "mousemove", "--window", win,     "400",
        "320",   "sleep",     "0.2",      "mousemove", "--window", win,     "600",
        "350",   "mouseup",   "1",        "sleep",     "0.3",      "click", "1"};
    std::string env = "DISPLAY=" + x_.display;
    std::vector<char*> argv, envp;
    for (auto& c : cmd) argv.push_back(c.data());
    argv.push_back(nullptr);
    // The environment holds DISPLAY alone, which points xdotool at the private server and not at a
    // desktop the tests may run on.
    envp.push_back(env.data());
    envp.push_back(nullptr);
    pid_t xd = -1;
    ASSERT_EQ(posix_spawn(&xd, xdotool.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    EXPECT_EQ(WaitFor(xd, 10), 0) << "xdotool failed";
    ASSERT_EQ(WaitFor(pid, 30), 0) << ReadText(dir.File("stderr.txt"));
    json recorded = ReadJson(dir.File("dump.json"));
    ASSERT_TRUE(recorded.is_object());
    EXPECT_EQ(recorded.value("scene", ""), "SelectMinigame") << "the Play tap did not land";

    std::string session = ReadText(dir.File("session.txt"));
    EXPECT_NE(session.find("\ndown 200 300\n"), std::string::npos) << "the press is not recorded";
    // Recorded y counts from the bottom of the 600 pixel high window while xdotool counts from the
    // top: 320 becomes 280, 350 becomes 250, and 300 stays 300.
    EXPECT_NE(session.find("\nmove 400 280\n"), std::string::npos) << "the drag is not recorded";
    EXPECT_NE(session.find("\nup 600 250\n"), std::string::npos) << "the release is not recorded";

    // A second directory keeps the replay's dump and log apart from the recorded ones, so the
    // comparison cannot read the same file twice.
    TempDir again;
    pid_t rp = Spawn({"--replay", dir.File("session.txt"), "--dump", again.File("dump.json"),
                      "--log", again.File("run.log")},
                     again.File("stderr.txt"));
    int code = WaitFor(rp, 60);
    std::string err = ReadText(again.File("stderr.txt"));
    ASSERT_EQ(code, 0) << err;
    json replayed = ReadJson(again.File("dump.json"));
    // Compares the complete JSON values, so a difference in a single field of the dump fails the
    // test.
    EXPECT_EQ(replayed, recorded) << "the replay went elsewhere";
}
#endif

}  // namespace
}  // namespace e2e
