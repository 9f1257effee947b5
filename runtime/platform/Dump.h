// The --dump file: the scene tree (names, activity, positions, pictures, texts, components),
// the settings and the game's own state, as JSON. Tests and replays compare these.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace rt {

nlohmann::json DumpState();  // scene tree, settings and game state
bool WriteDump(const std::string& path);

}  // namespace rt
