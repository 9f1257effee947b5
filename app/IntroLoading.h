// Script of an optional intro scene: its own animation decides when to go on to "Splash".
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class IntroLoading : public rt::Script {
  public:
    void LoadSpashScreen();  // loads "Splash" (end of this frame)

    static void Reflect(rt::ClassBuilder<IntroLoading>& b) {
        b.Method("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
    }
};

}  // namespace nursery
