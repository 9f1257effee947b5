#include "runtime/core/JsonParse.h"

#include <algorithm>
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

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote included
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced text is the parser's to name
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        error = "not loaded: arrays and objects nest deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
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
