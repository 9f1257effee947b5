#include "runtime/core/Utf8.h"

namespace rt {
namespace {

// Length of the valid sequence starting at text[i], or 0 when it is invalid (RFC 3629).
size_t ValidSequenceAt(std::string_view text, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    }
    return len;
}

}  // namespace

size_t FindInvalidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = ValidSequenceAt(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string::npos;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    size_t bad = FindInvalidUtf8(text);
    if (bad == std::string::npos) return std::string(text);
    std::string out(text.substr(0, bad));
    for (size_t i = bad; i < text.size();) {
        size_t n = ValidSequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // one U+FFFD per invalid byte
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace rt
