#ifdef __ANDROID__
#include "platform/AndroidNativeLayer.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include "runtime/core/Log.h"
#include "runtime/core/PostedMessages.h"

namespace nursery {

namespace {
// The activity class of the game (derived from org.libsdl.app.SDLActivity) keeps the running
// activity in its static field "currentActivity".
struct JniCall {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jobject activity = nullptr;
    JniCall() {
        env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env) return;
        jobject sdlActivity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!sdlActivity) return;
        cls = env->GetObjectClass(sdlActivity);
        env->DeleteLocalRef(sdlActivity);
        jfieldID f =
            cls ? env->GetStaticFieldID(cls, "currentActivity", "Landroid/app/Activity;") : nullptr;
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            f = nullptr;
        }
        if (f) activity = env->GetStaticObjectField(cls, f);
        if (!activity) rt::Log("native: no currentActivity");
    }
    ~JniCall() {
        if (!env) return;
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (activity) env->DeleteLocalRef(activity);
        if (cls) env->DeleteLocalRef(cls);
    }
    jmethodID Method(const std::string& name, const char* sig) {
        if (!activity) return nullptr;
        jclass ac = env->GetObjectClass(activity);
        jmethodID m = env->GetMethodID(ac, name.c_str(), sig);
        env->DeleteLocalRef(ac);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            rt::Log("native: missing method " + name);
            return nullptr;
        }
        return m;
    }
};
}  // namespace

std::string AndroidNativeLayer::CallString(const std::string& name) {
    JniCall c;
    jmethodID m = c.Method(name, "()Ljava/lang/String;");
    if (!m) return "";
    auto js = static_cast<jstring>(c.env->CallObjectMethod(c.activity, m));
    std::string out;
    if (js) {
        const char* chars = c.env->GetStringUTFChars(js, nullptr);
        out = chars ? chars : "";
        if (chars) c.env->ReleaseStringUTFChars(js, chars);
        c.env->DeleteLocalRef(js);
    }
    return out;
}

int AndroidNativeLayer::CallInt(const std::string& name) {
    JniCall c;
    jmethodID m = c.Method(name, "()I");
    return m ? int(c.env->CallIntMethod(c.activity, m)) : 0;
}

bool AndroidNativeLayer::CallBool(const std::string& name) {
    JniCall c;
    jmethodID m = c.Method(name, "()Z");
    return m ? c.env->CallBooleanMethod(c.activity, m) == JNI_TRUE : false;
}

void AndroidNativeLayer::Call(const std::string& name) {
    JniCall c;
    jmethodID m = c.Method(name, "()V");
    if (m) c.env->CallVoidMethod(c.activity, m);
}

void AndroidNativeLayer::CallInt(const std::string& name, int arg) {
    JniCall c;
    jmethodID m = c.Method(name, "(I)V");
    if (m) c.env->CallVoidMethod(c.activity, m, jint(arg));
}

void AndroidNativeLayer::CallString(const std::string& name, const std::string& arg) {
    JniCall c;
    jmethodID m = c.Method(name, "(Ljava/lang/String;)V");
    if (!m) return;
    jstring js = c.env->NewStringUTF(arg.c_str());
    c.env->CallVoidMethod(c.activity, m, js);
    if (js) c.env->DeleteLocalRef(js);
}

}  // namespace nursery

namespace {
std::string FromJava(JNIEnv* env, jstring s) {
    if (!s) return "";
    const char* c = env->GetStringUTFChars(s, nullptr);
    std::string out = c ? c : "";
    if (c) env->ReleaseStringUTFChars(s, c);
    return out;
}
}  // namespace

// The native layer calls back into the game from its own threads, e.g.
// NurseryActivity.nativeSendMessage("RewardNode", "RewardSuccess", "") after a watched video:
// the call is queued and delivered as a named message on the game's thread at the next frame.
extern "C" JNIEXPORT void JNICALL Java_org_nursery_game_NurseryActivity_nativeSendMessage(
    JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    rt::PostMessage(FromJava(env, object), FromJava(env, method), FromJava(env, arg));
}
#endif
