/*
 * Quitting is a flag raised and polled here; it stays set until ResetQuit clears it.
 */
#include "runtime/platform/Device.h"

#include <SDL.h>

namespace rt {
namespace {
bool gQuit = false;
}

void Device::KeepScreenOn() { SDL_DisableScreenSaver(); }
bool Device::IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}
void Device::Quit() { gQuit = true; }
bool Device::QuitRequested() { return gQuit; }
void Device::ResetQuit() { gQuit = false; }

}  // namespace rt
