// Any bytes: the game's JSON reading takes them as the parser takes them. A text the parser
// accepts, its nesting within the game's bound, gives the very tree with each value of the same
// kind (the game's own reader for plain texts, the parser for the rest); a text it refuses is
// refused with a message; a text nested past the bound is refused whatever it holds.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "runtime/core/JsonParse.h"

namespace {
bool SameKinds(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameKinds(*i, *j)) return false;
    } else if (a.is_array()) {
        for (size_t k = 0; k < a.size(); ++k)
            if (!SameKinds(a[k], b[k])) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Bytes(data, size));
    std::string compact, error;
    const bool tooDeep = rt::CompactJson(text, compact) > rt::kMaxJsonDepth;
    const auto doc = rt::ParseJson(text, error);
    if (!doc && error.empty()) std::abort();  // refused without a word
    if (tooDeep) {
        if (doc) std::abort();
        return 0;
    }
    if (doc.has_value() != nlohmann::json::accept(text)) std::abort();
    if (doc) {
        const nlohmann::json want = nlohmann::json::parse(text);
        if (*doc != want || !SameKinds(*doc, want)) std::abort();
    }
    return 0;
}
