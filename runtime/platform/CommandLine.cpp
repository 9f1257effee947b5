/*
 * Turns argv into an AppOptions by driving a table: each option's entry holds a function that
 * checks its value, stores it and gives back a reason when it refuses. ParseCommandLine walks the
 * arguments, finds the entry, applies it and stops at the first refusal with one line on stderr.
 * Rules that span several options are checked after the walk, so the order on the command line
 * does not matter to them. The two number readers are also open to other code.
 */
#include "runtime/platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace rt {
namespace fs = std::filesystem;

// strtod would skip leading white space, so that is refused first. A range error or a spelled-out
// infinity or nan gives no number either.
std::optional<double> ParseFiniteNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Text with no number in it leaves end at its first character, so this one test catches both
    // "abc" and "12abc".
    if (*end || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Decimal only, with an optional sign: "-3" and "+3" are both read, and callers that want neither
// must check for themselves.
std::optional<long long> ParseWholeNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end || errno == ERANGE) return std::nullopt;
    return v;
}

namespace {

// Kept by hand beside the table in Options(); a new option has to be added in both places.
const char* const kUsage =
    "nursery [--headless] [--seconds S] [--seed N] [--size WxH] [--scene NAME [--slot S --baby "
    "B]]\n"
    "        [--input FILE] [--screenshot T:PATH]... [--dump PATH] [--log PATH]\n"
    "        [--audio-out PATH.wav] [--data-dir DIR] [--assets DIR] [--channel NAME --age N]\n"
    "        [--autoplay] [--check-assets] [--render-all] [--record FILE] [--replay FILE]\n"
    "        [--list-classes]\n";

// Failure shows only in why, which is left alone on success: an empty file also returns empty
// text, so callers must test why and not the result.
std::string ReadWholeFile(const std::string& path, std::string* why) {
    std::error_code ec;
    // Asked before opening, because on Linux a folder can open as a stream and fail only when
    // read, which would look like an empty file.
    if (fs::is_directory(path, ec)) {
        *why = "is a folder, not a file";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = fs::exists(path, ec) ? "cannot be read" : "no such file";
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An output file: its folder must exist (the file itself is written later).
std::string CheckOutputPath(const std::string& path) {
    if (path.empty()) return "wants a file name";
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "is a folder, not a file";
    fs::path dir = fs::path(path).parent_path();
    // A bare name such as "out.png" has an empty parent and means the current folder, so there is
    // nothing to look up.
    if (!dir.empty() && !fs::is_directory(dir, ec))
        return "cannot be written: no folder " + dir.string();
    return "";
}

// apply writes straight into the AppOptions and may have stored a value it then refuses; that does
// no harm, since a refusal makes ParseCommandLine drop the whole object.
struct Option {
    const char* name;
    bool takesValue;
    // checks and stores the value; the reason it is refused, or ""
    std::function<std::string(AppOptions&, const std::string&)> apply;
};

// The range is tested on the long long, before the narrowing, so lo and hi must themselves fit an
// int. out keeps its old value on a refusal.
std::string Whole(const std::string& v, int& out, long long lo, long long hi, const char* what) {
    auto n = ParseWholeNumber(v);
    if (!n || *n < lo || *n > hi) return std::string("wants ") + what;
    out = int(*n);
    return "";
}

// Built on the first call and constant afterwards, so pointers to its entries stay valid.
const std::vector<Option>& Options() {
    // In the flag entries the comma operator sets the field and then yields "", the sign of
    // success.
    static const std::vector<Option> table = {
        {"--headless", false,
         [](AppOptions& o, const std::string&) { return o.headless = true, ""; }},
        {"--autoplay", false,
         [](AppOptions& o, const std::string&) { return o.autoplay = true, ""; }},
        {"--check-assets", false,
         [](AppOptions& o, const std::string&) { return o.checkAssets = true, ""; }},
        {"--list-classes", false,
         [](AppOptions& o, const std::string&) { return o.listClasses = true, ""; }},
        {"--render-all", false,
         [](AppOptions& o, const std::string&) { return o.render = true, ""; }},
        {"--seconds", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             auto s = ParseFiniteNumber(v);
             if (!s || *s <= 0) return "wants a number of seconds above 0, e.g. 10";
             o.seconds = *s;
             return "";
         }},
        {"--seed", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             const char* err = "wants a whole number from 0 to 18446744073709551615";
             // Digits only, because strtoull accepts a minus sign and wraps the value: "-1" would
             // become 18446744073709551615. One above that maximum passes this test and is caught
             // by ERANGE.
             if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return err;
             errno = 0;
             unsigned long long n = std::strtoull(v.c_str(), nullptr, 10);
             if (errno == ERANGE) return err;
             o.seed = n;
             return "";
         }},
        {"--size", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             const char* err = "wants WIDTHxHEIGHT in pixels from 16 to 16384, e.g. 1920x1080";
             size_t x = v.find('x');
             if (x == std::string::npos) return err;
             auto w = ParseWholeNumber(v.substr(0, x)), h = ParseWholeNumber(v.substr(x + 1));
             // "1920x1080" splits at index 4 into 1920 and 1080. ParseWholeNumber lets a plus sign
             // through, so it is refused here; a minus falls to the lower bound, and a second x
             // makes the height unreadable.
             if (!w || !h || v[0] == '+' || v[x + 1] == '+' || *w < 16 || *h < 16 || *w > 16384 ||
                 *h > 16384)
                 return err;
             o.width = int(*w);
             o.height = int(*h);
             return "";
         }},
        {"--scene", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "wants a scene name, e.g. \"Minigame 6\"";
             o.scene = v;
             return "";
         }},
        {"--slot", true,
         [](AppOptions& o, const std::string& v) {
             // The lower bound of 0 keeps -1 free to mean that no slot was given.
             return Whole(v, o.slot, 0, 1 << 30, "a slot number (0, 1 or 2)");
         }},
        {"--baby", true,
         [](AppOptions& o, const std::string& v) {
             return Whole(v, o.baby, 0, 1 << 30, "a baby number (1, 2, 4 or 5)");
         }},
        {"--age", true,
         [](AppOptions& o, const std::string& v) {
             return Whole(v, o.age, 0, 200, "an age in years from 0 to 200");
         }},
        {"--input", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             std::string why;
             std::string text = ReadWholeFile(v, &why);
             if (!why.empty()) return why;
             std::string err;
             auto ev = ParseInputScript(text, &err);
             if (!ev) return err;
             o.inputFile = v;
             // Stored only once the whole script has parsed; a second --input replaces the first.
             o.input = std::move(*ev);
             return "";
         }},
        {"--replay", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             std::string why;
             std::string text = ReadWholeFile(v, &why);
             if (!why.empty()) return why;
             std::string err;
             auto s = ParseSession(text, &err);
             if (!s) return err;
             o.replayFile = v;
             o.replay = std::move(*s);
             return "";
         }},
        {"--record", true,
         [](AppOptions& o, const std::string& v) {
             o.recordFile = v;
             return CheckOutputPath(v);
         }},
        {"--screenshot", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             size_t c = v.find(':');
             // Without a colon t stays empty and the next line refuses, so c is a real position
             // from there on. The first colon splits, so "2.5:a:b.png" means 2.5 seconds and the
             // path "a:b.png".
             auto t = c == std::string::npos ? std::nullopt : ParseFiniteNumber(v.substr(0, c));
             if (!t || *t < 0) return "wants T:PATH, T seconds of game time from 0";
             std::string bad = CheckOutputPath(v.substr(c + 1));
             if (!bad.empty()) return bad;
             // Repeats add up, in the order given; InitRuntime sorts its own copy by time.
             o.screenshots.push_back({*t, v.substr(c + 1)});
             return "";
         }},
        {"--dump", true,
         [](AppOptions& o, const std::string& v) {
             o.dumpPath = v;
             return CheckOutputPath(v);
         }},
        {"--audio-out", true,
         [](AppOptions& o, const std::string& v) {
             o.audioOut = v;
             return CheckOutputPath(v);
         }},
        {"--log", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             // Goes first for its more exact reasons. The trial open after it appends, so an
             // existing log keeps its text, while a missing one is created empty.
             std::string bad = CheckOutputPath(v);
             if (!bad.empty()) return bad;
             // the log is opened at start-up: make sure it can be
             if (!std::ofstream(v, std::ios::app)) return "cannot be written";
             o.logPath = v;
             return "";
         }},
        {"--data-dir", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             std::error_code ec;
             if (v.empty()) return "wants a folder";
             // A folder that does not exist yet is accepted; only an existing non-folder is
             // refused.
             if (fs::exists(v, ec) && !fs::is_directory(v, ec)) return "is a file, not a folder";
             o.dataDir = v;
             return "";
         }},
        {"--assets", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             std::error_code ec;
             if (v.empty() || !fs::is_directory(v, ec)) return "no such folder";
             o.assetsDir = v;
             return "";
         }},
        {"--channel", true,
         [](AppOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "wants a channel name, e.g. hw";
             o.channel = v;
             return "";
         }},
    };
    return table;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::optional<AppOptions> ParseCommandLine(int argc, char** argv) {
    AppOptions o;
    // Names seen so far, because a field's value alone cannot tell a default from the same value
    // typed by the user.
    std::set<std::string> given;
    auto refuse = [](const std::string& message) -> std::optional<AppOptions> {
        std::fprintf(stderr, "nursery: %s\n", message.c_str());
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Acts as soon as it is reached, so a bad option before it is reported instead.
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            std::exit(0);
        }
        const Option* opt = nullptr;
        for (const Option& x : Options())
            if (a == x.name) opt = &x;
        if (!opt) return refuse("unknown option " + a + " (see --help)");
        std::string value;
        if (opt->takesValue) {
            if (i + 1 >= argc) return refuse(a + " needs a value");
            // The next argument is taken even if it starts with a dash, so "--seconds -5" reaches
            // the option's own check and gets its message.
            value = argv[++i];
        }
        given.insert(a);
        std::string why = opt->apply(o, value);
        if (!why.empty()) {
            if (a == "--input" || a == "--replay")  // the file's own messages name their line
                return refuse(a + " " + value + ": " + why);
            // The quotes keep an empty value visible in the message.
            return refuse(a + " " + Quoted(value) + ": " + why);
        }
    }
    // The session supplies these settings itself. Options that only observe or bound the run, such
    // as --dump, --screenshot and --seconds, are not in the list and still work.
    if (o.replay) {
        for (const char* clash : {"--input", "--autoplay", "--record", "--seed", "--size",
                                  "--scene", "--slot", "--baby", "--data-dir"})
            if (given.count(clash))
                return refuse(std::string("--replay plays its session as recorded: ") + clash +
                              " cannot be changed");
        o.headless = true;
        o.seed = o.replay->seed;
        o.width = o.replay->width;
        o.height = o.replay->height;
        o.scene = o.replay->scene;
        o.slot = o.replay->slot;
        o.baby = o.replay->baby;
    }
    // Reached with --headless typed by the user; a replay, which also sets headless, has already
    // refused --record above.
    if (!o.recordFile.empty() && o.headless)
        return refuse("--record records a window session; it cannot be headless");
    return o;
}

}  // namespace rt
