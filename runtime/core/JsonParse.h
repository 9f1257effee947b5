// Parsing JSON files of the game without letting any parser error escape: syntax errors,
// numbers out of range ("1e400"), invalid UTF-8, absurd sizes and absurd nesting all become one
// short text. Every JSON text the game reads from a file or the command line is parsed here, so
// every parsed tree is at most kMaxJsonDepth deep: copying, comparing, dumping and walking a
// tree recurse once a level.
#pragma once
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The deepest nesting of arrays and objects a game file may have (the scenes use about 20).
constexpr int kMaxJsonDepth = 256;

// How deeply the arrays and objects of a JSON text nest, counted without parsing it (brackets
// inside strings are skipped; stops counting past `limit`), and `out` set to the text without
// the whitespace between its tokens (one space kept where two tokens would run together): the
// same document, or the same error, for the parser. Strings are copied as they are. Past
// `limit`, `out` holds the text up to there.
int CompactJson(std::string_view text, std::string& out, int limit = kMaxJsonDepth);

// The parsed document, or nullopt with `error` set: "not valid JSON at byte 12, line 1, column
// 13: ...", "not valid JSON: ends early after 40 bytes", "not valid JSON: a number is out of
// range (...)", "too large to load (out of memory)", "not loaded: arrays and objects nest deeper
// than 256 levels".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// What went wrong, for an error line: nlohmann's "[json.exception.type_error.302] " prefix is
// dropped, std::bad_alloc reads "out of memory".
std::string JsonErrorText(const std::exception& e);

}  // namespace rt
