// Shared helpers for reading the animation JSON files: whole-file reads, parsing without
// exceptions leaking out, and the one-line error format "<file>: <field>: <what>".
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt::animjson {

// Reads a whole file; false when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& out);

// Parses JSON text; on failure returns nullopt and sets `error` to the parser's complaint.
std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

// "<file>: <field>: <what>", or "<file>: <what>" when field is empty.
std::string FieldError(const std::string& file, const std::string& field, const std::string& what);

// Short description of a JSON value's type for error lines ("a string", "an array", ...).
const char* TypeName(const nlohmann::json& v);

// The name of an animation file: its base name up to the first dot
// ("assets/anims/baby_happy.clip.json" -> "baby_happy").
std::string StemOf(const std::string& file);

// Number of a JSON value as float (ints and floats both count); false for anything else.
bool ReadNumber(const nlohmann::json& v, float& out);

}  // namespace rt::animjson
