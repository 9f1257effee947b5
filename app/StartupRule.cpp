/*
 * A static flag lets the first call decide and makes later ones do nothing.
 */
#include "app/StartupRule.h"

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(StartupRule);

bool StartupRule::applied = false;

void StartupRule::Awake() { Apply(); }

void StartupRule::Apply() {
    if (applied) return;
    // Set before the scene check, so a start in "Splash" uses up the rule too.
    applied = true;
    if (rt::E().ActiveSceneName() != "Splash") rt::E().RequestSceneLoad("Splash");
}

}  // namespace nursery
