#ifdef __ANDROID__
#include "platform/AndroidNativeLayer.h"

#include <SDL.h>
#include <SDL_system.h>

#include "platform/JniBridge.h"

namespace nursery {

std::unique_ptr<NativeBridge> MakeAndroidNativeLayer() {
    return std::make_unique<JniBridge>([] {
        return JniBridge::Where{static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()),
                                static_cast<jobject>(SDL_AndroidGetActivity())};
    });
}

}  // namespace nursery

// Called when the activity loads libmain.so: binds GameMessages.send, through which the
// activity's own threads call back into the game (RewardSuccess after a watched video).
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass messages = env->FindClass(nursery::JniBridge::kMessagesClass);
    nursery::JniBridge::ClearException(env, "finding GameMessages");
    nursery::JniBridge::RegisterMessages(env, messages);
    if (messages) env->DeleteLocalRef(messages);
    return JNI_VERSION_1_6;
}
#endif
