// Scene and prefab files (assets/scenes/<Name>.json, assets/prefabs/<Name>.json): a tree of
// objects with transforms, rect transforms, components and the values set on them, references
// by path, and prefab instances with overrides. A structural fault (bad JSON, unknown component
// type or field, a value of the wrong kind) refuses the file with clear lines naming the file
// and the field; a missing picture, sound or reference is tolerated and reported as a warning.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Scene.h"

namespace rt {

struct LoadReport {
    std::vector<std::string> errors;    // the file was refused
    std::vector<std::string> warnings;  // loaded; something it names is missing
};

// Builds the scene from its file; nullptr (and errors) when the file is missing or damaged.
std::unique_ptr<Scene> LoadSceneFile(const std::string& sceneName, LoadReport& report);
// Builds a scene from JSON text (tests, tools); `file` names it in messages.
std::unique_ptr<Scene> BuildScene(const std::string& sceneName, const std::string& jsonText,
                                  const std::string& file, LoadReport& report);
// Whether a scene file of that name is part of the game's assets.
bool SceneExists(const std::string& sceneName);
// Whether the scene can be opened: its file exists and builds without a structural fault. A
// damaged file's problems are logged (one line each, naming the file). A scene found loadable
// is kept, never woken, and the next LoadSceneFile of that name takes it instead of building it
// again (unless the file changed); the last two checked are kept.
bool SceneLoadable(const std::string& sceneName);
// Drops the scenes kept by SceneLoadable (Engine::Reset).
void ForgetCheckedScenes();
// Builds one object tree from a prefab file, not attached to any scene.
std::unique_ptr<GameObject> LoadPrefab(const std::string& prefabName, LoadReport& report);

// The validator behind `nursery --check-assets`: loads every scene and prefab file and runs
// the asset check each component's class registered (ClassBuilder::Check: the sound of an audio
// source, the controller of an animator, ...); returns one line per problem ("file: where:
// what").
std::vector<std::string> CheckAllAssets();

// An object the game's scripts look up by path in a scene: the validator expects it there.
void ExpectObject(const std::string& scene, const std::string& path);

}  // namespace rt
