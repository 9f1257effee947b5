/*
 * Prepares a scratch folder for the fuzz targets and lists it first among the asset roots, so
 * files written by WriteScratch lie where assets are looked up.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <fstream>

#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

namespace fuzz {

const std::filesystem::path& Scratch() {
    // The process id keeps fuzzers running side by side out of each other's files.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nursery_fuzz_" + std::to_string(::getpid()));
    return dir;
}

static void Init() {
    rt::SetLogEcho(false);
    std::filesystem::create_directories(Scratch());
    rt::Assets::SetRoots({Scratch(), NURSERY_SOURCE_ASSETS, NURSERY_COOKED_ASSETS});
}

void WriteScratch(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path p = Scratch() / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // caller loads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace fuzz

// libFuzzer calls this once before the first input, for every target.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}
