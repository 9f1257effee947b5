// Script of the splash scene: deals the game state for this run when the scene starts.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class SplashScene : public rt::Script {
  public:
    void Start() override;  // GameData::Init
    void Health();          // loads "HomeScene"

    static void Reflect(rt::ClassBuilder<SplashScene>& b) {
        b.Method("Health", &SplashScene::Health);
    }
};

}  // namespace nursery
