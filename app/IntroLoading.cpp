/*
 * Turns a call of its one reflected method into a scene load request.
 */
#include "app/IntroLoading.h"

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(IntroLoading);

void IntroLoading::LoadSpashScreen() { rt::E().RequestSceneLoad("Splash"); }

}  // namespace nursery
