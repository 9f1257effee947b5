/*
 * Turns each bridge call into a JNI call on the running activity and converts text both ways
 * between UTF-8 and UTF-16. Every public call goes through Invoke, which finds the environment,
 * the activity and the method in turn, and gives up with nullopt at the first one missing. JavaArg
 * and JavaCall choose the JNI form of arguments and results by C++ type, and Local frees the
 * references on each way out. In the other direction, RegisterMessages binds SendMessage, through
 * which Java posts messages to the game.
 */
#include "platform/JniBridge.h"

#include <tuple>
#include <type_traits>

#include "runtime/core/Log.h"
#include "runtime/core/PostedMessages.h"

namespace nursery {

namespace {

// A local reference, deleted when it goes out of scope (so on every path out of a call).
template <typename T>
class Local {
  public:
    // Takes over the reference, which may be null; the caller must not delete it as well.
    Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~Local() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    // A copy would delete the same reference twice.
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

// One argument as JNI passes it; a string lives as a local reference for the call.
template <typename T>
struct JavaArg;
template <>
struct JavaArg<int> {
    JavaArg(JNIEnv*, int v) : value(v) {}
    jint get() const { return value; }
    jint value;
};
template <>
struct JavaArg<std::string> {
    // The constructor makes a new Java string, and the member releases it when the argument is
    // destroyed, so the jstring from get() must not be kept longer than this object.
    JavaArg(JNIEnv* env, const std::string& v) : ref(env, ToJavaString(env, v)) {}
    jstring get() const { return ref.get(); }
    Local<jstring> ref;
};

// Calls a method returning R; the raw result is converted only when no exception is pending.
template <typename R>
struct JavaCall;
template <>
struct JavaCall<void> {
    // The empty tuple gives a void call a value, so Invoke can store the result of any return type
    // in one variable.
    template <typename... A>
    static std::tuple<> Raw(JNIEnv* env, jobject o, jmethodID m, A... a) {
        env->CallVoidMethod(o, m, a...);
        return {};
    }
};
template <>
struct JavaCall<int> {
    template <typename... A>
    static jint Raw(JNIEnv* env, jobject o, jmethodID m, A... a) {
        return env->CallIntMethod(o, m, a...);
    }
    static std::optional<int> Convert(JNIEnv*, jint v, const std::string&) { return int(v); }
};
template <>
struct JavaCall<bool> {
    template <typename... A>
    static jboolean Raw(JNIEnv* env, jobject o, jmethodID m, A... a) {
        return env->CallBooleanMethod(o, m, a...);
    }
    static std::optional<bool> Convert(JNIEnv*, jboolean v, const std::string&) {
        return v == JNI_TRUE;
    }
};
template <>
struct JavaCall<std::string> {
    template <typename... A>
    static jobject Raw(JNIEnv* env, jobject o, jmethodID m, A... a) {
        return env->CallObjectMethod(o, m, a...);
    }
    static std::optional<std::string> Convert(JNIEnv* env, jobject v, const std::string& name) {
        // Null becomes "no answer" rather than an empty text, so a caller keeps its cached value.
        if (!v) {
            rt::Log("native: " + name + " answered null");
            return std::nullopt;
        }
        return FromJavaString(env, static_cast<jstring>(v));
    }
};

// The held arguments are only borrowed here: they belong to the caller's full expression and so
// stay alive until the Java method has returned.
template <typename R, typename... Args>
auto RawCall(JNIEnv* env, jobject o, jmethodID m, JavaArg<Args>&&... held) {
    return JavaCall<R>::Raw(env, o, m, held.get()...);
}

// Writes one code point in one to four bytes. U+4E2D takes the three-byte branch: 0xE0 | 4, 0x80 |
// 0x38 and 0x80 | 0x2D give E4 B8 AD.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 text at i (advanced); a broken sequence reads as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // Read without a bounds check: the caller must pass i below s.size().
    const unsigned char b = byte(i++);
    if (b < 0x80) return b;
    int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 0x1F for one following byte, 0x0F for two,
    // 0x07 for three.
    char32_t c = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // The offending byte is not consumed, so it starts the next code point: E4 B8 41 reads as
        // U+FFFD and then "A".
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    // The smallest value that needs each length, indexed by the number of following bytes. It
    // rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates are refused too, as
    // they are not characters by themselves.
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

// The second parameter is the class because the Java method is static. The texts are copied into
// C++ strings before posting, since the references are valid only during this call.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    rt::PostMessage(FromJavaString(env, object), FromJavaString(env, method),
                    FromJavaString(env, arg));
}

}  // namespace

// A null reference reads as an empty text. GetStringRegion copies the units into our buffer, so
// there is nothing to release afterwards.
std::string FromJavaString(JNIEnv* env, jstring s) {
    if (!s) return "";
    const jsize n = env->GetStringLength(s);
    std::u16string units(size_t(n), u'\0');
    if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400
            // + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        AppendUtf8(out, c);
    }
    return out;
}

jstring ToJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        // Code points above the basic plane need two units: 0x1F600 less 0x10000 is 0xF600, whose
        // upper bits give D83D and lower ten bits DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            units += char16_t(0xD800 + (c >> 10));
            units += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            units += char16_t(c);
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

bool JniBridge::ClearException(JNIEnv* env, const std::string& during) {
    if (!env->ExceptionCheck()) return false;
    Local<jthrowable> thrown(env, env->ExceptionOccurred());
    // Cleared before toString is looked up, because JNI allows hardly any calls while an exception
    // is pending. The reference taken above keeps the exception object reachable.
    env->ExceptionClear();
    std::string text = "an exception";
    if (thrown) {
        Local<jclass> cls(env, env->GetObjectClass(thrown.get()));
        jmethodID toString =
            env->GetMethodID(cls.get(), "toString", JavaSignature<std::string>().c_str());
        if (toString) {
            Local<jobject> s(env, env->CallObjectMethod(thrown.get(), toString));
            if (!env->ExceptionCheck() && s)
                text = FromJavaString(env, static_cast<jstring>(s.get()));
        }
        // toString may be missing or throw in its turn; that second exception is dropped and the
        // log keeps its general wording.
        env->ExceptionClear();
    }
    rt::Log("native: " + during + " threw " + text);
    return true;
}

// The signature follows from the template arguments, so the Java method must match exactly:
// Invoke<void>(name, 3) looks for "(I)V".
template <typename R, typename... Args>
JniBridge::Answer<R> JniBridge::Invoke(const std::string& name, Args... args) {
    const std::string signature = JavaSignature<R, Args...>();
    Where where = locate_ ? locate_() : Where{};
    JNIEnv* env = where.env;
    if (!env) {
        rt::Log("native: no JNI environment; " + name + " not called");
        return std::nullopt;
    }
    // Owns the located object from here on, so the early returns below release it too.
    Local<jobject> holder(env, where.activityObject);
    if (!holder) {
        rt::Log("native: no activity; " + name + " not called");
        return std::nullopt;
    }
    // the running activity, looked up afresh for every call
    Local<jclass> holderClass(env, env->GetObjectClass(holder.get()));
    // JNI matches the declared type of a field, so currentActivity must be declared as the
    // interface, not as the activity's own class.
    const std::string fieldType = std::string("L") + kLayerInterface + ";";
    jfieldID field = env->GetStaticFieldID(holderClass.get(), "currentActivity", fieldType.c_str());
    if (ClearException(env, "looking up currentActivity for " + name) || !field)
        return std::nullopt;
    Local<jobject> activity(env, env->GetStaticObjectField(holderClass.get(), field));
    if (!activity) {
        rt::Log("native: currentActivity is not set; " + name + " not called");
        return std::nullopt;
    }
    // The method is looked up on the object's actual class, as the field names only an interface.
    Local<jclass> activityClass(env, env->GetObjectClass(activity.get()));
    jmethodID method = env->GetMethodID(activityClass.get(), name.c_str(), signature.c_str());
    if (!method || env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchMethodError: the line below says it all
        rt::Log("native: the activity has no method " + name + signature);
        return std::nullopt;
    }
    // the arguments are temporaries of this one statement: a string's reference goes with them
    auto raw = RawCall<R, Args...>(env, activity.get(), method, JavaArg<Args>(env, args)...);
    // The returned object is wrapped before the exception check, so its reference is released
    // whether the call threw or not.
    if constexpr (std::is_same_v<R, std::string>) {
        Local<jobject> result(env, raw);
        if (ClearException(env, name)) return std::nullopt;
        return JavaCall<R>::Convert(env, result.get(), name);
    } else if constexpr (std::is_void_v<R>) {
        (void)raw;
        if (ClearException(env, name)) return std::nullopt;
        return true;
    } else {
        // After an exception the raw number means nothing, so it must not be converted or cached.
        if (ClearException(env, name)) return std::nullopt;
        return JavaCall<R>::Convert(env, raw, name);
    }
}

std::optional<std::string> JniBridge::CallString(const std::string& name) {
    return Invoke<std::string>(name);
}
std::optional<int> JniBridge::CallInt(const std::string& name) { return Invoke<int>(name); }
std::optional<bool> JniBridge::CallBool(const std::string& name) { return Invoke<bool>(name); }
void JniBridge::Call(const std::string& name) { Invoke<void>(name); }
// With an argument the call is a command returning void, unlike the query of the same name:
// CallInt(name) needs "()I", this one "(I)V".
void JniBridge::CallInt(const std::string& name, int arg) { Invoke<void>(name, arg); }
void JniBridge::CallString(const std::string& name, const std::string& arg) {
    Invoke<void>(name, arg);
}

bool JniBridge::RegisterMessages(JNIEnv* env, jclass messagesClass) {
    if (!messagesClass) {
        rt::Log(std::string("native: no class ") + kMessagesClass + "; callbacks will not arrive");
        return false;
    }
    // Must agree with the three strings SendMessage takes. The local string also has to outlive
    // RegisterNatives, which reads it through the pointer in send.
    const std::string signature = JavaSignature<void, std::string, std::string, std::string>();
    JNINativeMethod send{const_cast<char*>("send"), const_cast<char*>(signature.c_str()),
                         reinterpret_cast<void*>(&SendMessage)};
    if (env->RegisterNatives(messagesClass, &send, 1) != JNI_OK) {
        // A failed registration leaves a Java exception pending, which would disturb the next JNI
        // call.
        ClearException(env, "registering GameMessages.send");
        return false;
    }
    return true;
}

}  // namespace nursery
