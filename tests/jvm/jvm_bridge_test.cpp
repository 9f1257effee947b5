// The JNI bridge on a real JVM: the test starts the installed JDK's JVM with -Xcheck:jni, loads
// RecordingLayer (a Java native layer that records each call and answers from its fields), and
// drives every operation of Constant outside test mode through JniBridge. It checks what Java
// recorded and answered, that RewardSuccess posted from a Java thread reaches RewardNode on the
// main thread at the next frame, that a throwing or missing Java method is one log line with
// the cached answer kept, and that the JVM's JNI checks reported nothing (no pending exception,
// no leaked local reference) over many rounds of calls.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Constant.h"
#include "platform/JniBridge.h"
#include "platform/RewardNode.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/platform/Device.h"

namespace {

using nursery::Constant;
using nursery::JavaSignature;
using nursery::JavaType;
using nursery::JniBridge;

// Everything the JVM prints (its -Xcheck:jni warnings among it) comes through this hook.
std::mutex gOutputLock;
// Guarded by gOutputLock, since the JVM may print from its own threads as well as from the test's
// thread. It grows until TakeJvmOutput empties it.
std::string gJvmOutput;
// Formats into a fixed buffer, so a message over 2047 bytes is stored cut short while the return
// value is still the full length, as vfprintf's callers expect. The stream argument is ignored:
// whatever comes through here is kept for the test and not printed.
jint JNICALL CaptureJvmOutput(FILE*, const char* format, va_list args) {
    char buf[2048];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard<std::mutex> g(gOutputLock);
    gJvmOutput += buf;
    return n;
}
// Swapping with an empty string hands over the text and clears the store under one lock, so each
// call returns just what was printed since the last one.
std::string TakeJvmOutput() {
    std::lock_guard<std::mutex> g(gOutputLock);
    std::string out;
    out.swap(gJvmOutput);
    return out;
}

// A process can hold only one JVM, so it is shared by all the tests and never destroyed here.
JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;  // the test's main thread, attached when the JVM was created

// Starts the JVM on the first call and returns the same env afterwards. A JNIEnv belongs to its
// thread, so the fixture has to stay on the thread that made the first call. On failure gEnv stays
// null and the caller gets null.
JNIEnv* Jvm() {
    if (gEnv) return gEnv;
    // The option array keeps a bare pointer into this string, so it has to live until
    // JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + NURSERY_JVM_CLASSES;
    // -Xrs keeps the JVM from taking over process signals such as the one for Ctrl-C. The
    // "vfprintf" entry is not a text flag: it passes the hook's address in the option's second
    // member.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureJvmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the JVM does not know makes the start fail, so the checks cannot be dropped
    // silently.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&gVm, &env, &args) != JNI_OK) return nullptr;
    gEnv = static_cast<JNIEnv*>(env);
    return gEnv;
}

// Gives each test a new RecordingLayer, set as the current activity, and a Constant whose native
// layer is a JniBridge to it. Tests set the Java answers with SetField, call Constant, then
// compare TakeCalls with the expected list.
class JvmBridge : public ::testing::Test {
  protected:
    void SetUp() override {
        env_ = Jvm();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        // the class that holds GameMessages.send must have it bound before anyone calls it
        jclass messages = env_->FindClass(JniBridge::kMessagesClass);
        ASSERT_NE(messages, nullptr);
        ASSERT_TRUE(JniBridge::RegisterMessages(env_, messages));
        env_->DeleteLocalRef(messages);

        jclass cls = env_->FindClass("org/nursery/game/RecordingLayer");
        ASSERT_NE(cls, nullptr) << "RecordingLayer is not on " << NURSERY_JVM_CLASSES;
        // Members used after SetUp need global references. The local ones are deleted by hand
        // because no Java call returns on this thread to free them.
        cls_ = static_cast<jclass>(env_->NewGlobalRef(cls));
        jmethodID make = env_->GetMethodID(cls, "<init>", JavaSignature<void>().c_str());
        jobject layer = env_->NewObject(cls, make);
        layer_ = env_->NewGlobalRef(layer);
        env_->DeleteLocalRef(layer);
        env_->DeleteLocalRef(cls);
        SetActivity(layer_);
        // Both stores are emptied here, so a test sees only its own calls and JVM messages.
        TakeCalls();
        TakeJvmOutput();

        rt::E().Reset();
        rt::Device::ResetQuit();
        // The lambda captures the fixture, so the bridge has to be removed before the fixture and
        // layer_ go away; TearDown does that.
        Constant::SetNativeLayer(std::make_unique<JniBridge>([this] {
            // what SDL hands out on Android: the env and a new local reference to the activity
            return JniBridge::Where{env_, env_->NewLocalRef(layer_)};
        }));
        rt::GameObject* go = rt::E().CreateObject("Bridge");
        constant_ = go->AddComponent<Constant>();
        constant_->isTest = false;
        rt::E().CreateObject("RewardNode")->AddComponent<nursery::RewardNode>();
        rt::E().Frame(1.0 / 60);
    }
    // The order matters: the engine's objects go first, then the bridge, then the Java references.
    // The JVM's output is read last so that complaints about the teardown's own JNI calls count
    // too.
    void TearDown() override {
        rt::E().Reset();
        Constant::SetNativeLayer(nullptr);
        rt::Device::ResetQuit();
        if (env_) {
            EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
            // Most JNI functions may not be called with an exception pending, so it is cleared
            // before the calls below.
            env_->ExceptionClear();
            SetActivity(nullptr);
            env_->DeleteGlobalRef(layer_);
            env_->DeleteGlobalRef(cls_);
            EXPECT_EQ(TakeJvmOutput(), "") << "the JVM's JNI checks reported the above";
        }
    }

    // The field is static and outlives a test, hence the reset to null in TearDown. Null also
    // serves a test as the state with no activity.
    void SetActivity(jobject activity) {
        const std::string type = std::string("L") + JniBridge::kLayerInterface + ";";
        jfieldID f = env_->GetStaticFieldID(cls_, "currentActivity", type.c_str());
        ASSERT_NE(f, nullptr);
        env_->SetStaticObjectField(cls_, f, activity);
    }
    // Splits the recorded text at newlines. "getAge()\nshowTip(hello)" gives [0, 8) and [9, 23),
    // then at becomes 24, past the size of 23, and the loop ends. Empty text gives an empty list,
    // not one empty entry; a trailing newline would add an empty entry.
    std::vector<std::string> TakeCalls() {
        jmethodID take = env_->GetMethodID(cls_, "takeCalls", JavaSignature<std::string>().c_str());
        auto s = static_cast<jstring>(env_->CallObjectMethod(layer_, take));
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            ADD_FAILURE() << "takeCalls threw";
            return {};
        }
        std::string all = nursery::FromJavaString(env_, s);
        env_->DeleteLocalRef(s);
        std::vector<std::string> out;
        for (size_t at = 0; !all.empty() && at <= all.size();) {
            size_t nl = all.find('\n', at);
            if (nl == std::string::npos) nl = all.size();
            out.push_back(all.substr(at, nl - at));
            at = nl + 1;
        }
        return out;
    }
    // T selects both the field descriptor and the setter, so it must be exactly int, bool or
    // std::string. A string literal would deduce as const char*, which is why callers spell out
    // SetField<std::string>.
    template <typename T>
    void SetField(const char* name, T value) {
        jfieldID f = env_->GetFieldID(cls_, name, JavaType<T>::kDescriptor);
        ASSERT_NE(f, nullptr) << name;
        if constexpr (std::is_same_v<T, int>) env_->SetIntField(layer_, f, value);
        if constexpr (std::is_same_v<T, bool>) env_->SetBooleanField(layer_, f, value);
        if constexpr (std::is_same_v<T, std::string>) {
            jstring s = nursery::ToJavaString(env_, value);
            env_->SetObjectField(layer_, f, s);
            env_->DeleteLocalRef(s);
        }
    }

    JNIEnv* env_ = nullptr;
    // cls_ and layer_ are global references owned by the fixture and released in TearDown.
    jclass cls_ = nullptr;
    jobject layer_ = nullptr;
    Constant* constant_ = nullptr;
};

// The first type is the return type and the rest are parameters: <void, int> gives "(I)V". JNI
// looks methods up by this exact text. No JVM is needed here.
TEST(JavaSignatures, ComeFromTheCppTypes) {
    EXPECT_EQ((JavaSignature<std::string>()), "()Ljava/lang/String;");
    EXPECT_EQ((JavaSignature<int>()), "()I");
    EXPECT_EQ((JavaSignature<bool>()), "()Z");
    EXPECT_EQ((JavaSignature<void>()), "()V");
    EXPECT_EQ((JavaSignature<void, int>()), "(I)V");
    EXPECT_EQ((JavaSignature<void, std::string>()), "(Ljava/lang/String;)V");
}

TEST_F(JvmBridge, EveryOperationCallsItsJavaMethodAndReturnsTheJavaAnswer) {
    SetField<std::string>("channel", "hwedu");
    SetField("age", 16);
    SetField("reward", false);
    SetField("status", 7);
    SetField("adProj", false);
    SetField("plan", 2);
    // With this off the video brings no reward, so the callback must still not have run after a
    // frame.
    SetField("answerVideo", false);
    Constant& c = *constant_;
    // the queries answer Java's values (every one differs from the initial cache) and keep them
    EXPECT_EQ(c.getChannel(), "hwedu");
    EXPECT_EQ(c.getAge(), 16);
    EXPECT_FALSE(c.getReward());
    EXPECT_EQ(c.getStatus(), 7);
    EXPECT_FALSE(c.getAdProj());
    EXPECT_EQ(c.getPlan(), 2);
    // Reading the cached fields directly adds no Java call, so each query appears once in the list
    // below.
    EXPECT_EQ(c.sChannel, "hwedu");
    EXPECT_EQ(c.nAge, 16);
    EXPECT_FALSE(c.bReward);
    EXPECT_EQ(c.nStatus, 7);
    EXPECT_FALSE(c.bAdProj);
    EXPECT_EQ(c.nPlan, 2);
    c.exit();
    c.moreGame();
    c.clickAge();
    c.clickYS();
    c.changeState(3);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    c.changeState(-2147483647 - 1);
    // The emoji takes four bytes in UTF-8 but a surrogate pair in Java, so this checks the string
    // conversion in both directions.
    c.showTip("宝宝睡了 🍼 \"ok\"");
    c.wuchu();
    c.openNativeIcon();
    c.closeNativeIcon();
    int ran = 0;
    c.openVideo([&] { ++ran; });
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{
                  "getChannel()", "getAge()", "getReward()", "getStatus()", "getAdProj()",
                  "getPlan()", "exit()", "moreGame()", "clickAge()", "clickYS()", "changeState(3)",
                  "changeState(-2147483648)", "showTip(宝宝睡了 🍼 \"ok\")", "wuchu()",
                  "openNativeIcon()", "closeNativeIcon()", "openVideo()"}));
    EXPECT_FALSE(rt::Device::QuitRequested()) << "leaving the app is the activity's business";
    rt::E().Frame(1.0 / 60);
    EXPECT_EQ(ran, 0) << "the callback waits for RewardSuccess";
}

TEST_F(JvmBridge, RewardSuccessFromAJavaThreadRunsTheCallbackOnTheMainThreadAtTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> runs;
    const auto frame = [] { return rt::E().time.frameCount; };
    constant_->openVideo([&] {
        runs.push_back(std::string(std::this_thread::get_id() == main ? "main" : "other") +
                       " frame " + std::to_string(frame()));
    });
    // No frame has run since openVideo, so a callback delivered by the next Frame reports this
    // count plus one.
    const auto requested = frame();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"openVideo()"}));
    EXPECT_TRUE(runs.empty()) << "posted from the video thread, not run there";
    rt::LogCapture log;
    rt::E().Frame(1.0 / 60);
    EXPECT_EQ(runs, (std::vector<std::string>{"main frame " + std::to_string(requested + 1)}));
    EXPECT_EQ(log.Count("RewardSuccess"), 1);
    rt::E().Frame(1.0 / 60);
    EXPECT_EQ(runs.size(), 1u) << "delivered once";
}

// No earlier call has changed the cache, so the failed query returns the starting age of 8, and 12
// is Java's own answer. The throwing calls still appear in the recorded list.
TEST_F(JvmBridge, AThrowingJavaMethodIsLoggedClearedAndTheCachedAnswerKept) {
    SetField<std::string>("throwFrom", "getAge");
    rt::LogCapture log;
    EXPECT_EQ(constant_->getAge(), 8) << "the cached age";
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(log.Count("native: getAge threw java.lang.IllegalStateException: refused getAge()"),
              1);
    SetField<std::string>("throwFrom", "showTip");
    constant_->showTip("hello");
    EXPECT_EQ(log.Count("native: showTip threw"), 1);
    SetField<std::string>("throwFrom", "");
    EXPECT_EQ(constant_->getAge(), 12) << "the next call goes through";
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"getAge()", "showTip(hello)", "getAge()"}));
}

TEST_F(JvmBridge, AMissingMethodOrActivityIsOneLogLineAndTheGameGoesOn) {
    // The cast is valid because SetUp installed a JniBridge; it gives access to calls with a name
    // and type that Constant would never combine.
    JniBridge& bridge = static_cast<JniBridge&>(*Constant::NativeLayer());
    rt::LogCapture log;
    EXPECT_EQ(bridge.CallInt("getNothing"), std::nullopt);
    EXPECT_EQ(bridge.CallInt("getChannel"), std::nullopt) << "the name is there, not the type";
    bridge.CallString("changeState", "3");
    EXPECT_EQ(log.Count("native: the activity has no method getNothing()I"), 1);
    EXPECT_EQ(log.Count("native: the activity has no method getChannel()I"), 1);
    EXPECT_EQ(log.Count("native: the activity has no method changeState(Ljava/lang/String;)V"), 1);
    // Three failed lookups, three lines in all: nothing else was logged beside them.
    EXPECT_EQ(log.lines.size(), 3u);
    SetActivity(nullptr);
    EXPECT_EQ(constant_->getChannel(), "xiaomi") << "the cached channel";
    EXPECT_EQ(log.Count("native: currentActivity is not set; getChannel not called"), 1);
    // TakeCalls goes through layer_ and not through currentActivity, so it works while the
    // activity is unset.
    EXPECT_TRUE(TakeCalls().empty());
    SetActivity(layer_);
    EXPECT_EQ(constant_->getChannel(), "hw");
}

TEST_F(JvmBridge, ManyRoundsOfCallsLeaveNoLocalReferenceBehind) {
    // No frame runs during the loop, so rewards are turned off to keep them from piling up.
    SetField("answerVideo", false);
    for (int i = 0; i < 300; ++i) {
        constant_->getChannel();
        constant_->getAge();
        constant_->getReward();
        constant_->changeState(i);
        constant_->showTip("tip");
        constant_->openVideo([] {});
    }
    EXPECT_EQ(TakeCalls().size(), 6u * 300);
    // a leak of one reference a call would have exceeded the frame's capacity many times over,
    // which -Xcheck:jni reports (checked in TearDown); so would a new local frame left open
    EXPECT_EQ(env_->PushLocalFrame(16), JNI_OK);
    // Closes the frame opened just above; null means no reference is carried out of it.
    env_->PopLocalFrame(nullptr);
}

}  // namespace
