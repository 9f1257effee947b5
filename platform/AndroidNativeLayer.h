// The Android glue of the native layer: the JNI bridge with the JNIEnv and the activity that
// SDL hands out on the game's thread. Built only for Android; everything else is JniBridge.
#pragma once
#ifdef __ANDROID__
#include <memory>

#include "platform/NativeBridge.h"

namespace nursery {
std::unique_ptr<NativeBridge> MakeAndroidNativeLayer();
}  // namespace nursery
#endif
