#include "app/GameMain.h"

#include "runtime/platform/App.h"

namespace nursery {

int RunGame(int argc, char** argv) {
    rt::GameHooks hooks;
    hooks.firstScene = "Boot";
    return rt::RunApp(argc, argv, hooks);
}

}  // namespace nursery
