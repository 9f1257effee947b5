/*
 * Start sets up GameData; Health, callable by name, later asks for the home scene.
 */
#include "app/SplashScene.h"

#include "app/GameData.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(SplashScene);

void SplashScene::Start() { GameData::Init(); }

void SplashScene::Health() { rt::E().RequestSceneLoad("HomeScene"); }

}  // namespace nursery
