// Game JSON files are parsed through one helper that refuses absurd nesting before the parser
// builds a tree: every later copy, comparison or dump of a tree recurses once a level, so a
// file of a few hundred kilobytes of brackets would otherwise overflow the stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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

// Each value's kind, in order (a whole number read as unsigned, signed or floating).
std::string Kinds(const nlohmann::json& j) {
    std::string out = std::to_string(int(j.type()));
    if (j.is_structured())
        for (const auto& item : j) out += Kinds(item);
    return out + ";";
}

// Plain texts are read by the game's own reader, the rest by the parser given the text without
// the whitespace between its tokens: every text must come out as the parser takes the text
// itself, valid or not, to the same values of the same kinds, and an error must name the file's
// own byte. Texts made at random from the characters that matter (tokens that could run
// together, strings with spaces and escapes, whitespace of every kind), and every shipped file,
// against the parser on the text.
TEST(JsonParse, EveryTextReadsAsTheParserReadsIt) {
    const std::string alphabet = "[]{}:,\"\\1-.e0tru a \n\t\r";
    std::mt19937 rng(7);
    int valid = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text(size_t(rng() % 14), ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        std::string error;
        const auto doc = rt::ParseJson(text, error);
        ASSERT_EQ(doc.has_value(), nlohmann::json::accept(text)) << "[" << text << "] " << error;
        if (doc) {
            ++valid;
            ASSERT_EQ(*doc, nlohmann::json::parse(text)) << "[" << text << "]";
        }
    }
    EXPECT_GT(valid, 100);  // the alphabet makes valid texts too, not only errors
    // ... and texts made of tokens, most of them valid: numbers of every kind and length,
    // strings with escapes, well and badly formed UTF-8, keys given twice
    const std::vector<std::string> tokens = {
        "{", "}", "[", "]", ",", ":", " ", "\n", "\"a\"", "\"a b\"", "\"\\u00e9\"", "\"\\\"\"",
        "\"\xC3\xA9\"", "\"\xE5\xAE\x9D\"", "\"\xF0\x9F\x98\x80\"", "\"\x80\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xE0\x80\xAF\"", "\"\xC3\"", "0", "-0", "7", "-12", "3.25", "-0.5",
        "1e3", "2.5E-2", "1e400", "1e-400", "01", "1.", "-", "123456789012345678",
        "1234567890123456789", "-1234567890123456789", "18446744073709551615", "18446744073709551616",
        "-9223372036854775809", "true", "false", "null", "nul", "{\"k\":1,\"k\":2}"};
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (size_t n = rng() % 9; n > 0; --n) text += tokens[rng() % tokens.size()];
        std::string error;
        const auto doc = rt::ParseJson(text, error);
        ASSERT_EQ(doc.has_value(), nlohmann::json::accept(text)) << "[" << text << "] " << error;
        if (doc) {
            ++valid;
            const auto want = nlohmann::json::parse(text);
            ASSERT_EQ(*doc, want) << "[" << text << "]";
            ASSERT_EQ(Kinds(*doc), Kinds(want)) << "[" << text << "]";
        }
    }
    EXPECT_GT(valid, 1500);
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(NURSERY_SOURCE_ASSETS))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            std::string error;
            const auto doc = rt::ParseJson(text, error);
            ASSERT_TRUE(doc) << entry.path() << ": " << error;
            const auto want = nlohmann::json::parse(text);
            ASSERT_EQ(*doc, want) << entry.path();
            ASSERT_EQ(Kinds(*doc), Kinds(want)) << entry.path();
            ++files;
        }
    EXPECT_GT(files, 100);
    const struct {
        const char* text;
        const char* error;  // "" when it parses
    } cases[] = {
        {"{\n  \"a b\" : [ 1 , -2.5e3 ,\ttrue ],\r\n  \"c\": \" x \\\" \\n \"\n}\n", ""},
        {"[1 2]", "not valid JSON at byte 4, line 1, column 4: syntax error while parsing array - "
                  "unexpected number literal; expected ']'"},
        {"{\n  \"a\": tru e\n}", "not valid JSON at byte 13, line 2, column 11: syntax error while "
                                 "parsing value - invalid literal; last read: '\"a\": tru '"},
        {"[\"a\" \"b\"]", "not valid JSON at byte 8, line 1, column 8: syntax error while parsing "
                       "array - unexpected string literal; expected ']'"},
        {"  [1,\n\n", "not valid JSON: ends early after 7 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto doc = rt::ParseJson(c.text, error);
        EXPECT_EQ(error, c.error) << c.text;
        if (doc) {
            EXPECT_EQ(*doc, nlohmann::json::parse(c.text)) << c.text;
        }
    }
}

}  // namespace
