// The device: keep the screen on, whether we run on Android, quit the app.
#pragma once

namespace rt {

struct Device {
    static void KeepScreenOn();
    static bool IsAndroid();
    static void Quit();  // the app ends after the current frame
    static bool QuitRequested();
    static void ResetQuit();
};

}  // namespace rt
