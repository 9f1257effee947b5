/*
 * Loads animation JSON for the clip and controller parsers: it reads text, parses it, checks that
 * numbers fit their C++ type before converting them, and builds one-line error messages. The
 * readers return false rather than throw on a value of the wrong type or range, and leave the
 * output untouched, so a caller can combine FieldError and TypeName into a message.
 */
#include "runtime/anim/AnimJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "runtime/core/JsonParse.h"

namespace rt::animjson {

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only the input stream is checked: an empty file sets a fail flag on ss, not on in, and so
    // counts as read, with empty text.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

std::optional<nlohmann::json> Parse(std::string_view text, std::string& error) {
    return ParseJson(text, error);
}

bool FitsFloat(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    // Checked as a double first, because converting a value beyond float's range to float is
    // undefined behaviour.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

bool ReadInt(const nlohmann::json& v, int& out) {
    // The unsigned test must come first: the library's is_number_integer is also true for unsigned
    // values, and a huge one read as int64_t could turn negative and pass.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return false;
        }
    } else {
        return false;
    }
    out = v.get<int>();
    return true;
}

std::string FieldError(const std::string& file, const std::string& field, const std::string& what) {
    std::string line = field.empty() ? file + ": " + what : file + ": " + field + ": " + what;
    // names quoted from the file may hold line feeds: the error stays one line
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

const char* TypeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return FitsFloat(v) ? "a number" : "a number out of range";
        default:
            return "an unsupported value";
    }
}

bool ReadNumber(const nlohmann::json& v, float& out) {
    if (!FitsFloat(v)) return false;
    out = static_cast<float>(v.get<double>());
    return true;
}

std::string StemOf(const std::string& file) {
    std::string base = file;
    // The directory is cut before the dot is sought, so dots in folder names do not count:
    // "v1.2/walk.clip.json" gives "walk".
    if (size_t slash = base.find_last_of("/\\"); slash != std::string::npos) {
        base = base.substr(slash + 1);
    }
    if (size_t dot = base.find('.'); dot != std::string::npos) base = base.substr(0, dot);
    return base;
}

}  // namespace rt::animjson
