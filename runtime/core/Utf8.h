// UTF-8 checks for text that comes from files or scripts: the language table, labels, the log
// and the dump. Invalid sequences (stray continuation bytes, overlong forms, surrogates, code
// points past U+10FFFF, sequences cut short) are found or replaced by U+FFFD.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// Byte offset of the first invalid sequence, or std::string::npos when the text is valid.
size_t FindInvalidUtf8(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return FindInvalidUtf8(text) == std::string::npos;
}
// The text with every invalid sequence replaced by U+FFFD (valid text comes back unchanged).
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace rt
