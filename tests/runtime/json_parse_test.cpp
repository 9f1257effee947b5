// Game JSON files are parsed through one helper that refuses absurd nesting before the parser
// builds a tree: every later copy, comparison or dump of a tree recurses once a level, so a
// file of a few hundred kilobytes of brackets would otherwise overflow the stack.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/JsonParse.h"

namespace {

std::string Nested(int depth, char open = '[', char close = ']', const std::string& in = "") {
    return std::string(size_t(depth), open) + in + std::string(size_t(depth), close);
}

TEST(JsonParse, NestingPastTheLimitIsRefusedBeforeParsingAndBracketsInStringsDoNotCount) {
    const std::string deepest = Nested(rt::kMaxJsonDepth);
    const struct {
        const char* name;
        std::string text;
        bool parsed;
    } cases[] = {
        {"at the limit", deepest, true},
        {"one past it", Nested(rt::kMaxJsonDepth + 1), false},
        {"objects past it",
         [] {
             std::string t;
             for (int i = 0; i <= rt::kMaxJsonDepth; ++i) t += "{\"a\":";
             return t + "1" + std::string(size_t(rt::kMaxJsonDepth) + 1, '}');
         }(),
         false},
        {"a replay's settings line", Nested(100000), false},
        {"unclosed", std::string(100000, '['), false},
        {"brackets in a string", "{\"a\": \"" + std::string(1000, '[') + "\"}", true},
        {"an escaped quote keeps the string open",
         "[\"\\\"" + std::string(1000, '{') + "\"]", true},
        {"escaped backslash ends it", "[\"\\\\\", " + Nested(rt::kMaxJsonDepth) + "]", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto doc = rt::ParseJson(c.text, error);
        EXPECT_EQ(doc.has_value(), c.parsed) << c.name << ": " << error;
        EXPECT_EQ(error.empty(), c.parsed) << c.name;
    }
    std::string error;
    EXPECT_FALSE(rt::ParseJson(Nested(rt::kMaxJsonDepth + 1), error));
    EXPECT_EQ(error, "not loaded: arrays and objects nest deeper than 256 levels");
}

}  // namespace
