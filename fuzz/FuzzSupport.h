// Shared set-up of the fuzz targets: a quiet log, the real assets as the search roots (so a
// scene or controller under test finds the game's pictures, clips and prefabs) and a scratch
// folder of the process's own for targets that read their input from a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Set up once by the shared LLVMFuzzerInitialize: search roots are the scratch folder first,
// then the real assets.
const std::filesystem::path& Scratch();
// Writes the input to Scratch()/relative, replacing what was there.
void WriteScratch(const std::string& relative, std::string_view bytes);
inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
