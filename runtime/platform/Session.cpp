/*
 * Turns session text into a Session and writes the same text from a running game. ParseSession
 * goes line by line: the magic line, the header items in any order, then frames, where an event
 * line joins the frame opened last. The first bad line ends the parse with its number and no
 * partial result. SessionRecorder goes the other way: Start writes the header, Frame appends one
 * frame, Finish closes the file. Both sides must agree on the item words and ranges, so change
 * them together.
 */
#include "runtime/platform/Session.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "runtime/core/JsonParse.h"
#include "runtime/core/Log.h"
#include "runtime/platform/CommandLine.h"

namespace rt {
namespace {

constexpr const char* kMagic = "nursery session 1";

// Seventeen significant digits are enough for a double to read back bit for bit: 0.1 is written as
// 0.10000000000000001.
std::string Exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// These are the words ParseSession looks for; the two focus names hold a space, which it splits
// into the key focus and the rest, on or off.
const char* KindName(RawInput::Type t) {
    switch (t) {
        case RawInput::Down:
            return "down";
        case RawInput::Move:
            return "move";
        case RawInput::Up:
            return "up";
        case RawInput::Back:
            return "back";
        case RawInput::FocusLost:
            return "focus off";
        case RawInput::FocusGained:
            return "focus on";
    }
    return "";
}

}  // namespace

std::optional<Session> ParseSession(const std::string& text, std::string* error) {
    Session s;
    std::istringstream in(text);
    std::string line;
    // The number of the line being read, from 1; it is still 0 when the text is empty.
    int n = 0;
    auto fail = [&](const std::string& what) -> std::optional<Session> {
        if (error) *error = "line " + std::to_string(n) + ": " + what;
        return std::nullopt;
    };
    // the rest of the line as numbers, all finite
    auto numbers = [](std::istringstream& ss, size_t count, std::vector<double>& out) {
        // A word that is no number fails, and so does one value too many or too few: with count 1,
        // "0.1 0.2" is refused.
        out.clear();
        std::string w;
        while (ss >> w) {
            auto v = ParseFiniteNumber(w);
            if (!v) return false;
            out.push_back(*v);
        }
        return out.size() == count;
    };
    // Flags, because 0 is a valid seed and its value cannot tell whether the line was there.
    bool sized = false, seeded = false;
    std::vector<double> v;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n == 1) {
            if (line != kMagic)
                return fail("not a session file (it starts with \"" + std::string(kMagic) + "\")");
            continue;
        }
        if (line.empty()) continue;
        std::istringstream ss(line);
        std::string key;
        ss >> key;
        // Skips one separator and keeps the rest whole, so "scene Minigame 6" yields the name
        // "Minigame 6".
        std::string rest = line.size() > key.size() ? line.substr(key.size() + 1) : "";
        if (key == "frame") {
            if (!numbers(ss, 1, v) || v[0] < 0 || v[0] > 1)
                return fail("frame needs its time step, from 0 to 1 second");
            s.frames.push_back({v[0], {}});
            continue;
        }
        if (key == "down" || key == "move" || key == "up" || key == "back" || key == "focus" ||
            key == "resize") {
            if (s.frames.empty()) return fail(key + " before the first frame");
            SessionEvent e;
            if (key == "back") {
                if (!rest.empty()) return fail("back takes nothing");
                e.input.type = RawInput::Back;
            } else if (key == "focus") {
                if (rest != "on" && rest != "off") return fail("focus needs on or off");
                e.input.type = rest == "on" ? RawInput::FocusGained : RawInput::FocusLost;
            } else {
                // The values are looked at once numbers has confirmed two of them, and bounded
                // before they are narrowed to float.
                if (!numbers(ss, 2, v) || std::fabs(v[0]) > 1e6 || std::fabs(v[1]) > 1e6)
                    return fail(key + " needs two finite numbers");
                e.input.pos = {float(v[0]), float(v[1])};
                e.input.type = key == "down" ? RawInput::Down
                               : key == "up" ? RawInput::Up
                                             : RawInput::Move;
                // A resize travels as a Move whose position is the new size, so users of the event
                // must test this flag before the type.
                e.resize = key == "resize";
                if (e.resize && (v[0] < 16 || v[1] < 16 || v[0] > 16384 || v[1] > 16384))
                    return fail("resize needs a width and height from 16 to 16384");
            }
            s.frames.back().events.push_back(e);
            continue;
        }
        if (!s.frames.empty()) return fail("\"" + key + "\" after the first frame");
        if (key == "seed") {
            // strtoull sets errno on overflow but does not clear it, so a stale ERANGE would
            // refuse a good seed. The digit test is needed too, since strtoull would take -1 and
            // wrap it.
            errno = 0;
            if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos)
                return fail("seed needs a whole number from 0");
            s.seed = std::strtoull(rest.c_str(), nullptr, 10);
            if (errno == ERANGE) return fail("seed needs a whole number below 2^64");
            seeded = true;
        } else if (key == "size") {
            if (!numbers(ss, 2, v) || v[0] < 16 || v[1] < 16 || v[0] > 16384 || v[1] > 16384)
                return fail("size needs a width and height from 16 to 16384");
            s.width = int(v[0]);
            s.height = int(v[1]);
            sized = true;
        } else if (key == "scene") {
            if (rest.empty()) return fail("scene needs a name");
            s.scene = rest;
        } else if (key == "channel") {
            s.channel = rest;
        } else if (key == "slot" || key == "baby" || key == "age") {
            auto x = ParseWholeNumber(rest);
            // -1 is accepted as the mark for not given; the recorder leaves such a line out.
            if (!x || *x < -1 || *x > 1000) return fail(key + " needs a whole number");
            (key == "slot" ? s.slot : key == "baby" ? s.baby : s.age) = int(*x);
        } else if (key == "settings") {
            std::string why;
            auto j = ParseJson(rest, why);
            if (!j) return fail("settings: " + why);
            if (!j->is_object()) return fail("settings needs a JSON object");
            s.settings = std::move(*j);
        } else {
            return fail("unknown item \"" + key + "\"");
        }
    }
    if (n == 0) return fail("empty file");
    if (!seeded || !sized) return fail("the session names no seed or size");
    return s;
}

bool SessionRecorder::Start(const std::string& path, const Session& h) {
    out_.open(path, std::ios::trunc);
    if (!out_) return false;
    out_ << kMagic << "\nseed " << h.seed << "\nsize " << h.width << " " << h.height << "\n";
    if (!h.scene.empty()) out_ << "scene " << h.scene << "\n";
    if (h.slot >= 0) out_ << "slot " << h.slot << "\n";
    if (h.baby >= 0) out_ << "baby " << h.baby << "\n";
    if (!h.channel.empty()) out_ << "channel " << h.channel << "\n";
    if (h.age >= 0) out_ << "age " << h.age << "\n";
    // dump without an indent stays on one line and escapes line breaks inside strings, as the
    // line-by-line parser needs.
    out_ << "settings " << h.settings.dump() << "\n";
    out_.flush();
    return bool(out_);
}

// dt has to lie from 0 to 1, or ParseSession refuses the frame.
void SessionRecorder::Frame(double dt, const std::vector<SessionEvent>& events) {
    if (!out_.is_open()) return;
    out_ << "frame " << Exact(dt) << "\n";
    for (const SessionEvent& e : events) {
        if (e.resize)
            out_ << "resize " << Exact(e.input.pos.x) << " " << Exact(e.input.pos.y) << "\n";
        else if (e.input.type == RawInput::Down || e.input.type == RawInput::Move ||
                 e.input.type == RawInput::Up)
            out_ << KindName(e.input.type) << " " << Exact(e.input.pos.x) << " "
                 << Exact(e.input.pos.y) << "\n";
        else
            out_ << KindName(e.input.type) << "\n";
    }
    // Flushing makes a write error show at this frame; the close then makes Active false and later
    // calls return at the top, so the message is logged once.
    out_.flush();
    if (!out_) {
        Log("record: the session file cannot be written any more; recording stops");
        out_.close();
    }
}

void SessionRecorder::Finish() {
    if (out_.is_open()) out_.close();
}

}  // namespace rt
