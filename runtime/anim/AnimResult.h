// Result of loading an animation file: the loaded object or one line saying which file and
// which field is wrong. Loading never throws across the module boundary.
#pragma once
#include <memory>
#include <string>

namespace rt {

template <class T>
struct AnimResult {
    std::shared_ptr<const T> value;  // null when loading failed
    std::string error;               // "<file>: <field>: <what is wrong>" when value is null

    bool ok() const { return value != nullptr; }
    explicit operator bool() const { return ok(); }
};

}  // namespace rt
