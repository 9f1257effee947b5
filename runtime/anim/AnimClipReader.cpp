// The clip files as the exporter writes them, read straight into the clip without building a
// JSON tree first (a controller's clips are many and their keys thousands of small arrays).
// The reader takes only what it is sure of: plain strings (no escapes, ASCII), numbers in the
// JSON grammar, the fields a clip has, each once, and a clip that passes every check. Anything
// else, and every fault, makes it give up: the tree parse then reads the file and says what is
// wrong, so a clip read here is the very clip the tree would give, and errors are its errors.
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "runtime/anim/AnimClip.h"
#include "runtime/anim/AnimJson.h"

namespace rt {
namespace {

// A JSON number as the tree holds it: integers as such, the rest as doubles.
struct Number {
    double value = 0;
};

class Reader {
  public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    void Space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Eat(char c) {
        Space();
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        Space();
        return p_ < end_ && *p_ == c;
    }
    bool AtEnd() {
        Space();
        return p_ == end_;
    }

    bool String(std::string_view& out) {
        if (!Eat('"')) return false;
        const char* start = p_;
        for (; p_ < end_ && *p_ != '"'; ++p_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        if (p_ == end_) return false;
        out = std::string_view(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
    }

    bool Bool(bool& out) {
        Space();
        if (Word("true")) {
            out = true;
            return true;
        }
        if (Word("false")) {
            out = false;
            return true;
        }
        return false;
    }
    bool IsBool() {
        Space();
        return p_ < end_ && (*p_ == 't' || *p_ == 'f');
    }

    // A number in the JSON grammar, valued as the tree values it: an integer literal through
    // int64 or uint64 when it fits (so "-0" is 0), everything else by strtod.
    bool Num(double& out) {
        Space();
        const char* start = p_;
        const char* q = p_;
        if (q < end_ && *q == '-') ++q;
        if (q == end_ || !IsDigit(*q)) return false;
        if (*q == '0') {
            ++q;
        } else {
            while (q < end_ && IsDigit(*q)) ++q;
        }
        bool integer = true;
        if (q < end_ && *q == '.') {
            integer = false;
            ++q;
            if (q == end_ || !IsDigit(*q)) return false;
            while (q < end_ && IsDigit(*q)) ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            integer = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !IsDigit(*q)) return false;
            while (q < end_ && IsDigit(*q)) ++q;
        }
        if (q < end_ && !IsEndOfValue(*q)) return false;
        p_ = q;
        if (integer) {
            if (*start == '-') {
                int64_t i = 0;
                auto [ptr, ec] = std::from_chars(start, q, i);
                if (ec == std::errc() && ptr == q) {
                    out = static_cast<double>(i);
                    return true;
                }
            } else {
                uint64_t u = 0;
                auto [ptr, ec] = std::from_chars(start, q, u);
                if (ec == std::errc() && ptr == q) {
                    out = static_cast<double>(u);
                    return true;
                }
            }
        }
        char buf[64];
        const auto n = static_cast<size_t>(q - start);
        if (n >= sizeof buf) return false;
        std::copy(start, q, buf);
        buf[n] = '\0';
        char* stop = nullptr;
        out = std::strtod(buf, &stop);
        return stop == buf + n && std::isfinite(out);
    }

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsEndOfValue(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }
    bool Word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
            return false;
        if (p_ + w.size() < end_ && !IsEndOfValue(p_[w.size()])) return false;
        p_ += w.size();
        return true;
    }

    const char* p_;
    const char* end_;
};

// As animjson::ReadNumber: a float that holds it.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// The members of an object, calling field(name) for each; false when it is no object or the
// field reader gives up.
template <class Field>
bool Members(Reader& r, Field&& field) {
    if (!r.Eat('{')) return false;
    if (r.Eat('}')) return true;
    do {
        std::string_view name;
        if (!r.String(name) || !r.Eat(':') || !field(name)) return false;
    } while (r.Eat(','));
    return r.Eat('}');
}

// The items of an array, calling item() for each.
template <class Item>
bool Items(Reader& r, Item&& item) {
    if (!r.Eat('[')) return false;
    if (r.Eat(']')) return true;
    do {
        if (!item()) return false;
    } while (r.Eat(','));
    return r.Eat(']');
}

bool Key(Reader& r, AnimCurve& curve) {
    const AnimValueKind kind = AnimPropertyKind(curve.property);
    if (!r.Eat('[')) return false;
    double t = 0;
    if (!r.Num(t) || !FitsFloat(t)) return false;
    const auto time = static_cast<float>(t);
    if (time < 0 || (!curve.times.empty() && time < curve.times.back())) return false;
    curve.times.push_back(time);
    if (!r.Eat(',')) return false;
    switch (kind) {
        case AnimValueKind::Number:
            for (int i = 0; i < curve.arity; ++i) {
                double v = 0;
                if ((i > 0 && !r.Eat(',')) || !r.Num(v) || !FitsFloat(v)) return false;
                curve.numbers.push_back(static_cast<float>(v));
            }
            break;
        case AnimValueKind::Bool: {
            bool b = false;
            double v = 0;
            if (r.IsBool()) {
                if (!r.Bool(b)) return false;
            } else {
                if (!r.Num(v)) return false;
                b = v != 0;
            }
            curve.bools.push_back(b ? 1 : 0);
            break;
        }
        case AnimValueKind::Sprite: {
            std::string_view s;
            if (!r.String(s)) return false;
            curve.sprites.emplace_back(s);
            break;
        }
    }
    return r.Eat(']');  // a value more than the property takes: the tree says so
}

bool Curve(Reader& r, AnimCurve& curve) {
    bool path = false, property = false, interp = false, keys = false;
    const bool ok = Members(r, [&](std::string_view name) {
        std::string_view s;
        if (name == "path" && !path) {
            path = true;
            if (!r.String(s)) return false;
            curve.path = std::string(s);
            return true;
        }
        if (name == "property" && !property && !keys) {
            property = true;
            if (!r.String(s)) return false;
            std::optional<AnimProperty> p = AnimPropertyFromName(s);
            if (!p) return false;
            curve.property = *p;
            curve.arity = AnimPropertyArity(*p);
            curve.step = curve.step || AnimPropertyKind(*p) != AnimValueKind::Number;
            return true;
        }
        if (name == "interp" && !interp) {
            interp = true;
            if (!r.String(s) || (s != "linear" && s != "step")) return false;
            if (s == "step") curve.step = true;
            return true;
        }
        if (name == "keys" && !keys && property) {
            keys = true;
            return Items(r, [&] { return Key(r, curve); }) && !curve.times.empty();
        }
        return false;  // another field, a field twice, keys before the property
    });
    return ok && property && keys;
}

bool Event(Reader& r, AnimEvent& ev) {
    bool time = false, function = false;
    const bool ok = Members(r, [&](std::string_view name) {
        if (name == "time" && !time) {
            time = true;
            double t = 0;
            if (!r.Num(t) || !FitsFloat(t)) return false;
            ev.time = static_cast<float>(t);
            return true;
        }
        if (name == "function" && !function) {
            function = true;
            std::string_view s;
            if (!r.String(s) || s.empty()) return false;
            ev.function = std::string(s);
            return true;
        }
        return false;  // an argument (its kind hangs on how the number is written) or another field
    });
    return ok && time && function;
}

}  // namespace

std::shared_ptr<const AnimClip> AnimClip::ReadPlain(std::string_view text,
                                                    const std::string& file) {
    if (const std::lconv* lc = std::localeconv();
        !lc || lc->decimal_point[0] != '.' || lc->decimal_point[1] != '\0')
        return nullptr;  // strtod would read numbers otherwise than the tree
    auto clip = std::make_shared<AnimClip>();
    Reader r(text);
    bool length = false, loop = false, curves = false, events = false;
    const bool ok = Members(r, [&](std::string_view name) {
        if (name == "length" && !length) {
            length = true;
            double d = 0;
            if (!r.Num(d) || !FitsFloat(d)) return false;
            clip->length_ = static_cast<float>(d);
            return clip->length_ > 0;
        }
        if (name == "loop" && !loop) {
            loop = true;
            return r.Bool(clip->loop_);
        }
        if (name == "curves" && !curves) {
            curves = true;
            return Items(r, [&] {
                AnimCurve curve;
                if (!Curve(r, curve)) return false;
                clip->curves_.push_back(std::move(curve));
                return true;
            });
        }
        if (name == "events" && !events) {
            events = true;
            return Items(r, [&] {
                AnimEvent ev;
                if (!Event(r, ev)) return false;
                clip->events_.push_back(std::move(ev));
                return true;
            });
        }
        return false;
    });
    if (!ok || !length || !r.AtEnd()) return nullptr;
    for (AnimEvent& ev : clip->events_) {
        if (ev.time < 0 || ev.time > clip->length_ + 1e-4f) return nullptr;
        ev.time = std::min(ev.time, clip->length_);
    }
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    clip->name_ = animjson::StemOf(file);
    return clip;
}

}  // namespace rt
