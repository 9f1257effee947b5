// UTF-8 checks for text from files: every kind of invalid sequence is found at its first byte
// and replaced by U+FFFD, valid text (Chinese, emoji, the largest code point) passes unchanged,
// and the log never carries invalid bytes.
#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/Utf8.h"

namespace {

TEST(Utf8Text, InvalidSequencesAreFoundAndReplaced) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        size_t bad;  // npos: valid
        std::string replaced;
    } cases[] = {
        {"ascii", "Play", std::string::npos, "Play"},
        {"chinese", "宝宝托儿所", std::string::npos, "宝宝托儿所"},
        {"emoji", "a👶b", std::string::npos, "a👶b"},
        {"largest", "\xF4\x8F\xBF\xBF", std::string::npos, "\xF4\x8F\xBF\xBF"},
        {"nul inside", std::string("a\0b", 3), std::string::npos, std::string("a\0b", 3)},
        {"stray continuation", "ab\x80", 2, "ab" + fffd},
        {"lone lead at the end", "ab\xE5", 2, "ab" + fffd},
        {"cut short", "\xE5\xAE", 0, fffd + fffd},
        {"overlong slash", "\xC0\xAF", 0, fffd + fffd},
        {"overlong three bytes", "\xE0\x80\xAF", 0, fffd + fffd + fffd},
        {"surrogate", "x\xED\xA0\x80", 1, "x" + fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, fffd + fffd + fffd + fffd},
        {"ff byte", "\xFF宝", 0, fffd + "宝"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::FindInvalidUtf8(c.text), c.bad);
        const std::string r = rt::ReplaceInvalidUtf8(c.text);
        EXPECT_EQ(r, c.replaced);
        EXPECT_TRUE(rt::IsValidUtf8(r));
    }
}

TEST(Utf8Text, TheLogStaysValid) {
    rt::LogCapture cap;
    rt::Log("file: bad \xFF\xFE bytes");
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0], "file: bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

}  // namespace
