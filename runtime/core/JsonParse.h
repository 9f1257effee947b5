// Parsing JSON files of the game without letting any parser error escape: syntax errors,
// numbers out of range ("1e400"), invalid UTF-8 and absurd sizes all become one short text.
#pragma once
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The parsed document, or nullopt with `error` set: "not valid JSON at byte 12, line 1, column
// 13: ...", "not valid JSON: ends early after 40 bytes", "not valid JSON: a number is out of
// range (...)", "too large to load (out of memory)".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// What went wrong, for an error line: nlohmann's "[json.exception.type_error.302] " prefix is
// dropped, std::bad_alloc reads "out of memory".
std::string JsonErrorText(const std::exception& e);

}  // namespace rt
