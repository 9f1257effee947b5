// Shared helpers for reading the animation JSON files: whole-file reads, parsing without
// exceptions leaking out, and the one-line error format "<file>: <field>: <what>".
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/JsonParse.h"

namespace rt::animjson {

// Reads a whole file; false when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& out);

// Parses JSON text; on failure returns nullopt and sets `error` to the parser's complaint
// (never throws).
std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

// "<file>: <field>: <what>", or "<file>: <what>" when field is empty.
std::string FieldError(const std::string& file, const std::string& field, const std::string& what);

// Short description of a JSON value's type for error lines ("a string", "an array", ...).
const char* TypeName(const nlohmann::json& v);

// The name of an animation file: its base name up to the first dot
// ("assets/anims/baby_happy.clip.json" -> "baby_happy").
std::string StemOf(const std::string& file);

// Number of a JSON value as float (ints and floats both count); false for anything else,
// also for a number a float cannot hold (1e300).
bool ReadNumber(const nlohmann::json& v, float& out);
// An integer that fits an int; false for anything else (1.5, 3000000000, "1").
bool ReadInt(const nlohmann::json& v, int& out);

// Runs a parser body and turns whatever it throws (a type error, an out-of-range access, an
// allocation failure on an absurd file) into the loader's one error line for `file`.
template <class Result, class Body>
Result Guarded(const std::string& file, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        Result r;
        r.error = FieldError(file, "", "cannot be loaded: " + JsonErrorText(e));
        return r;
    }
}

}  // namespace rt::animjson
