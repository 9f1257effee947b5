// The native layer through JNI, on any JVM: every call gets the thread's JNIEnv and an object of
// the game's activity class from its Locate function, reads that class's static field
// "currentActivity" afresh, and calls the named Java method on it. Method signatures are made
// from the C++ types of the call (JavaSignature), every local reference made for a call is
// released when it returns, and a Java exception or a missing method is logged in one line and
// cleared, never left pending: the query then answers nothing and the game goes on.
// Android gets JNIEnv and activity from SDL (AndroidNativeLayer); the tests from a JVM they start.
#pragma once
#include <jni.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/NativeBridge.h"

namespace nursery {

// Java type descriptors of the C++ types that cross the bridge.
template <typename T>
struct JavaType;
template <>
struct JavaType<void> {
    static constexpr const char* kDescriptor = "V";
};
template <>
struct JavaType<int> {
    static constexpr const char* kDescriptor = "I";
};
template <>
struct JavaType<bool> {
    static constexpr const char* kDescriptor = "Z";
};
template <>
struct JavaType<std::string> {
    static constexpr const char* kDescriptor = "Ljava/lang/String;";
};

// "(I)V" for void(int), "()Ljava/lang/String;" for std::string().
template <typename R, typename... Args>
std::string JavaSignature() {
    std::string s = "(";
    ((s += JavaType<Args>::kDescriptor), ...);
    return s + ")" + JavaType<R>::kDescriptor;
}

// Text between C++ (UTF-8) and Java (UTF-16). JNI's own "UTF" calls use modified UTF-8, which
// writes characters outside the basic plane (emoji) differently; these convert exactly.
std::string FromJavaString(JNIEnv* env, jstring s);
jstring ToJavaString(JNIEnv* env, const std::string& utf8);  // a new local reference

class JniBridge : public NativeBridge {
  public:
    // The Java interface the activity implements and the type of its field "currentActivity".
    static constexpr const char* kLayerInterface = "org/nursery/game/NativeLayer";
    // The class whose static native method send(object, method, arg) posts a named message.
    static constexpr const char* kMessagesClass = "org/nursery/game/GameMessages";

    struct Where {
        JNIEnv* env = nullptr;
        jobject activityObject = nullptr;  // a local reference; the bridge deletes it
    };
    using Locate = std::function<Where()>;
    explicit JniBridge(Locate locate) : locate_(std::move(locate)) {}

    std::optional<std::string> CallString(const std::string& name) override;
    std::optional<int> CallInt(const std::string& name) override;
    std::optional<bool> CallBool(const std::string& name) override;
    void Call(const std::string& name) override;
    void CallInt(const std::string& name, int arg) override;
    void CallString(const std::string& name, const std::string& arg) override;

    // Binds GameMessages.send to rt::PostMessage: a named message from any Java thread is
    // delivered on the game's main thread at the start of the next frame. False (and one log
    // line) when the class or its method is missing.
    static bool RegisterMessages(JNIEnv* env, jclass messagesClass);

    // Logs and clears a pending Java exception; true if there was one.
    static bool ClearException(JNIEnv* env, const std::string& during);

  private:
    // What a call answers: its result, or for a command true; nullopt when it failed.
    template <typename R>
    using Answer = std::optional<std::conditional_t<std::is_void_v<R>, bool, R>>;
    template <typename R, typename... Args>
    Answer<R> Invoke(const std::string& name, Args... args);

    Locate locate_;
};

}  // namespace nursery
