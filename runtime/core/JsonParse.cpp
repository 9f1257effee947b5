#include "runtime/core/JsonParse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace rt {

std::string JsonErrorText(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "out of memory";
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        if (size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    }
    // the parser quotes what it read last, which may be a whole long string of the file
    constexpr size_t kMax = 200;
    if (what.size() > kMax) {
        // Steps back over UTF-8 continuation bytes so no character is split: one that fills bytes
        // 199 to 201 is dropped whole, with cut at 199.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80) --cut;
        what = what.substr(0, cut) + "...";
    }
    return what;
}

namespace {
// What each character is to CompactJson: a token's own character, whitespace, one that ends a
// token by itself (whitespace next to it separates nothing), a string's quote, an opening or a
// closing bracket.
enum : uint8_t { kWord, kSpace, kMark, kQuote, kOpen, kClose };
constexpr std::array<uint8_t, 256> kKind = [] {
    std::array<uint8_t, 256> k{};
    for (unsigned char c : {' ', '\n', '\r', '\t'}) k[c] = kSpace;
    k[':'] = k[','] = kMark;
    k['"'] = kQuote;
    k['['] = k['{'] = kOpen;
    k[']'] = k['}'] = kClose;
    return k;
}();
}  // namespace

int CompactJson(std::string_view text, std::string& out, int limit) {
    out.resize(text.size());
    char* w = out.data();
    const char* const begin = out.data();
    const char* r = text.data();
    const char* const end = r + text.size();
    int depth = 0, deepest = 0;
    bool afterWord = false;  // the last character kept belongs to a word (a number, true, ...)
    while (r < end) {
        const char c = *r++;
        const uint8_t kind = kKind[static_cast<unsigned char>(c)];
        if (kind == kWord) {
            *w++ = c;
            afterWord = true;
            continue;
        }
        if (kind == kSpace) {
            while (r < end && kKind[static_cast<unsigned char>(*r)] == kSpace) ++r;
            // one space stays where two words would otherwise run together ("1 2", "tr ue")
            if (afterWord && r < end && kKind[static_cast<unsigned char>(*r)] == kWord) *w++ = ' ';
            continue;
        }
        *w++ = c;
        afterWord = false;
        if (kind == kQuote) {  // a string, copied as it is up to its closing quote
            while (r < end) {
                const char s = *r++;
                *w++ = s;
                if (s == '"') break;
                if (s == '\\' && r < end) *w++ = *r++;  // the escaped one, a quote included
            }
        } else if (kind == kOpen) {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (kind == kClose) {
            --depth;  // unbalanced text is the parser's to name
        }
    }
    out.resize(size_t(w - begin));
    return deepest;
}

namespace {
// A reader for the plain JSON the game writes and ships, building the very tree the parser
// would: objects and arrays, strings without escapes (UTF-8 checked as the parser checks it),
// numbers written plainly, true, false and null. Anything else (an escape, a long integer, a
// number out of range, any error) is left to the parser, which then reads the whole text: a
// text read here is one the parser reads alike, to the same tree. It reads about five times
// faster: the parser takes the text a character at a time and keeps each for its messages.
class PlainReader {
  public:
    explicit PlainReader(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}
    // The document, or false when it is the parser's to read (nesting past the limit too).
    bool Read(nlohmann::json& out) {
        Space();
        if (!Value(out, 0)) return false;
        Space();
        return p_ == end_;
    }

  private:
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    void Space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Value(nlohmann::json& out, int depth) {
        if (p_ >= end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't': return Word("true", 4, out, nlohmann::json(true));
            case 'f': return Word("false", 5, out, nlohmann::json(false));
            case 'n': return Word("null", 4, out, nlohmann::json(nullptr));
            default: return Number(out);
        }
    }
    bool Word(const char* word, size_t n, nlohmann::json& out, nlohmann::json value) {
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        out = std::move(value);
        return true;
    }
    bool Take(char c) {  // the next character, if it is c
        if (p_ >= end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool Object(nlohmann::json& out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;
        out = nlohmann::json::object();
        auto& members = *out.get_ptr<nlohmann::json::object_t*>();
        Space();
        if (Take('}')) return true;
        do {
            Space();
            std::string key;
            if (p_ >= end_ || *p_ != '"' || !String(key)) return false;
            Space();
            if (!Take(':')) return false;
            Space();
            // a key given twice keeps its last value, as the parser's tree does
            if (!Value(members[std::move(key)], depth)) return false;
            Space();
        } while (Take(','));
        return Take('}');
    }
    bool Array(nlohmann::json& out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;
        out = nlohmann::json::array();
        auto& items = *out.get_ptr<nlohmann::json::array_t*>();
        Space();
        if (Take(']')) return true;
        do {
            Space();
            if (!Value(items.emplace_back(), depth)) return false;
            Space();
        } while (Take(','));
        return Take(']');
    }
    // A string without escapes or control characters, its UTF-8 well formed (the byte ranges
    // of the Unicode standard's table 3-7: no overlong forms, no surrogates, nothing past
    // U+10FFFF), as the parser requires.
    bool String(std::string& out) {
        const char* start = ++p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.assign(start, p_);
                ++p_;
                return true;
            }
            if (c == '\\' || c < 0x20) return false;
            if (c < 0x80) {
                ++p_;
                continue;
            }
            int more = 0;
            unsigned char lo = 0x80, hi = 0xBF;  // the range of the byte after the first
            if (c >= 0xC2 && c <= 0xDF) {
                more = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                more = 2;
                if (c == 0xE0) lo = 0xA0;
                if (c == 0xED) hi = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                more = 3;
                if (c == 0xF0) lo = 0x90;
                if (c == 0xF4) hi = 0x8F;
            } else {
                return false;
            }
            if (end_ - p_ <= more) return false;
            for (int i = 1; i <= more; ++i) {
                const auto b = static_cast<unsigned char>(p_[i]);
                if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
            }
            p_ += more + 1;
        }
        return false;
    }
    bool Number(nlohmann::json& out) {
        const char* q = p_;
        if (q < end_ && *q == '-') ++q;
        if (q >= end_ || !Digit(*q)) return false;
        if (*q == '0' && q + 1 < end_ && Digit(q[1])) return false;  // a leading zero
        while (q < end_ && Digit(*q)) ++q;
        bool whole = true;
        if (q < end_ && *q == '.') {
            ++q;
            if (q >= end_ || !Digit(*q)) return false;
            while (q < end_ && Digit(*q)) ++q;
            whole = false;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q >= end_ || !Digit(*q)) return false;
            while (q < end_ && Digit(*q)) ++q;
            whole = false;
        }
        if (whole) {
            // up to 18 digits fit either kind; longer ones are the parser's to place
            if (q - p_ > (*p_ == '-' ? 19 : 18)) return false;
            if (*p_ == '-') {
                int64_t v = 0;
                if (std::from_chars(p_, q, v).ptr != q) return false;
                out = v;
            } else {
                uint64_t v = 0;
                if (std::from_chars(p_, q, v).ptr != q) return false;
                out = v;
            }
        } else {
            double v = 0;
            const auto got = std::from_chars(p_, q, v);
            if (got.ptr != q || got.ec != std::errc() || !std::isfinite(v)) return false;
            out = v;
        }
        p_ = q;
        return true;
    }

    const char* p_;
    const char* const end_;
};
}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    // The parser reads the text a character at a time, whitespace too (and keeps each one for
    // its error messages): the game's files are indented, two thirds of their bytes whitespace,
    // so the tokens alone are parsed. A text that fails is parsed as it is for the error, so
    // its byte, line and column are the file's.
    {
        PlainReader plain(text);
        nlohmann::json doc;
        try {
            if (plain.Read(doc)) return doc;
        } catch (const std::bad_alloc&) {
            // the parser says so below, if it fails too
        }
    }
    std::string compact;
    if (CompactJson(text, compact) > kMaxJsonDepth) {
        error = "not loaded: arrays and objects nest deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(compact.begin(), compact.end());
    } catch (const std::exception&) {
        // said below, from the text itself
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        if (e.byte > text.size()) {
            error = "not valid JSON: ends early after " + std::to_string(text.size()) + " bytes";
        } else {
            std::string detail = JsonErrorText(e);
            if (detail.rfind("parse error at ", 0) == 0) detail.erase(0, 15);
            error = "not valid JSON at byte " + std::to_string(e.byte) + ", " + detail;
        }
    } catch (const nlohmann::json::out_of_range& e) {
        error = "not valid JSON: a number is out of range (" + JsonErrorText(e) + ")";
    } catch (const std::bad_alloc&) {
        error = "too large to load (out of memory)";
    } catch (const std::exception& e) {
        error = "not valid JSON: " + JsonErrorText(e);
    }
    return std::nullopt;
}

}  // namespace rt
