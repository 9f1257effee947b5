#include "runtime/core/JsonParse.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    // The parser reads the text a character at a time, whitespace too (and keeps each one for
    // its error messages): the game's files are indented, two thirds of their bytes whitespace,
    // so the tokens alone are parsed. A text that fails is parsed as it is for the error, so
    // its byte, line and column are the file's.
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
