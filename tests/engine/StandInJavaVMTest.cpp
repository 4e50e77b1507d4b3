#include "engine/jni/StandInJavaVM.h"
#include "engine/jni/JniHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using engine::JniHelper;
using engine::StandInJavaVM;
using Type = StandInJavaVM::Value::Type;

namespace {

constexpr const char* ACTIVITY = "com/example/game/AppActivity";

// What a bridge does to reach the calling thread's environment.
JNIEnv* attachedEnv() {
    JavaVM* vm = JniHelper::getJavaVM();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // Attaches only when the thread is detached, and a negative result means that failed. For any
    // other state, env is returned as GetEnv left it.
    if (state == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) {
        return nullptr;
    }
    return env;
}

class StandInJavaVMTest : public testing::Test {
protected:
    void SetUp() override { JniHelper::setJavaVM(m_vm.getJavaVM()); }
    // Runs before m_vm is destroyed, so the helper is not left with a pointer to a dead VM. Each
    // test gets a new fixture and with it an empty call record.
    void TearDown() override { JniHelper::setJavaVM(nullptr); }

    StandInJavaVM m_vm;
};

} // namespace

TEST_F(StandInJavaVMTest, RecordsAStaticCallWithStringAndIntArguments) {
    // Registering the VM does not attach the thread. That happens in the helper call below.
    EXPECT_FALSE(m_vm.isThreadAttached());
    JNIEnv* env = attachedEnv();
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(m_vm.isThreadAttached());

    std::vector<StandInJavaVM::Call> observed;
    m_vm.setCallObserver([&observed](const StandInJavaVM::Call& call) { observed.push_back(call); });

    jclass activity = env->FindClass(ACTIVITY);
    ASSERT_NE(activity, nullptr);
    jmethodID buyLog = env->GetStaticMethodID(activity, "buyLog", "(Ljava/lang/String;I)V");
    ASSERT_NE(buyLog, nullptr);
    EXPECT_EQ(env->GetStaticMethodID(activity, "buyLog", "(Ljava/lang/String;I)V"), buyLog)
        << "ids are stable";
    jstring item = env->NewStringUTF("英雄 \"hero\"");
    env->CallStaticVoidMethod(activity, buyLog, item, 1);
    // FindClass and NewStringUTF each made a local reference, and both have to be deleted for the
    // count at the end to be 0.
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(item);

    const std::vector<StandInJavaVM::Call> calls = m_vm.getCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, ACTIVITY);
    EXPECT_EQ(calls[0].methodName, "buyLog");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;I)V");
    ASSERT_EQ(calls[0].arguments.size(), 2u);
    EXPECT_EQ(calls[0].arguments[0].type, Type::String);
    EXPECT_EQ(calls[0].arguments[0].bytes, "英雄 \"hero\"");
    EXPECT_EQ(calls[0].arguments[1].type, Type::Int);
    EXPECT_EQ(calls[0].arguments[1].integer, 1);
    // Strings are shown in quotes with inner quotes escaped, and numbers are shown bare.
    EXPECT_EQ(calls[0].describe(), "buyLog \"英雄 \\\"hero\\\"\" 1");
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].describe(), calls[0].describe());
    EXPECT_EQ(m_vm.getLiveLocalReferenceCount(), 0u);
}

TEST_F(StandInJavaVMTest, ReadsArgumentsOfEveryTypeFromVarargsVaListAndArrays) {
    JNIEnv* env = attachedEnv();
    jclass activity = env->FindClass(ACTIVITY);
    // Ten parameters: the eight primitive types, a byte array and a string. The signature is the
    // only thing that tells the VM how to read each argument.
    jmethodID method = env->GetStaticMethodID(activity, "mixed", "(ZBCSIJFD[BLjava/lang/String;)V");
    ASSERT_NE(method, nullptr);
    jbyteArray bytes = env->NewByteArray(3);
    const jbyte data[] = {1, 2, 3};
    env->SetByteArrayRegion(bytes, 0, 3, data);

    // Passing through "..." widens the small integer types to int and float to double, so the
    // reader has to fetch the widened type and narrow it by the signature. The long does not fit
    // in 32 bits, so a read of the wrong width would spoil it and what follows.
    env->CallStaticVoidMethod(activity, method, JNI_TRUE, jbyte(-2), jchar(65), jshort(-3), jint(7),
                              jlong(1) << 40, 1.5f, 2.25, bytes, nullptr);
    // jvalue is a union, so each element is set through the member that matches its place in the
    // signature. Nothing is widened here, unlike in the call above.
    jvalue values[10];
    values[0].z = JNI_TRUE;
    values[1].b = -2;
    values[2].c = 65;
    values[3].s = -3;
    values[4].i = 7;
    values[5].j = jlong(1) << 40;
    values[6].f = 1.5f;
    values[7].d = 2.25;
    values[8].l = bytes;
    values[9].l = nullptr;
    env->CallStaticVoidMethodA(activity, method, values);

    const std::vector<StandInJavaVM::Call> calls = m_vm.getCalls();
    ASSERT_EQ(calls.size(), 2u);
    for (const StandInJavaVM::Call& call : calls) {
        // Both ways of passing have to decode alike. 1 << 40 is 1099511627776, the array is shown
        // by its length, and the null string as null.
        EXPECT_EQ(call.describe(), "mixed true -2 65 -3 7 1099511627776 1.5 2.25 bytes[3] null");
        EXPECT_EQ(call.arguments[8].bytes, std::string("\x01\x02\x03", 3));
    }
}

TEST_F(StandInJavaVMTest, ReturnsConfiguredResultsOfIntAndObjectCalls) {
    JNIEnv* env = attachedEnv();
    jclass activity = env->FindClass(ACTIVITY);
    jmethodID version = env->GetStaticMethodID(activity, "getAppVersion2", "()Ljava/lang/String;");
    EXPECT_EQ(env->CallStaticObjectMethod(activity, version), nullptr) << "no result set: null";

    // Set after the id was looked up, so the result is found at the time of the call.
    m_vm.setStringResult("getAppVersion2", "1.0.3");
    jstring text = static_cast<jstring>(env->CallStaticObjectMethod(activity, version));
    ASSERT_NE(text, nullptr);
    const char* chars = env->GetStringUTFChars(text, nullptr);
    EXPECT_STREQ(chars, "1.0.3");
    // The characters count as an unreleased buffer until this call, separately from the reference
    // to the string.
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);

    m_vm.setIntResult("level", 12);
    jmethodID level = env->GetStaticMethodID(activity, "level", "()I");
    EXPECT_EQ(env->CallStaticIntMethod(activity, level), 12);
    env->DeleteLocalRef(activity);
    // The earlier call that returned null left no reference to delete.
    EXPECT_EQ(m_vm.getLiveLocalReferenceCount(), 0u);
    EXPECT_EQ(m_vm.getUnreleasedBufferCount(), 0u);
}

TEST_F(StandInJavaVMTest, BuildsAStringFromUtf8BytesAndACharsetName) {
    JNIEnv* env = attachedEnv();
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    ASSERT_NE(constructor, nullptr);
    const char* text = "中";
    // The character takes three bytes in UTF-8, which is why the copy below can use a fixed 3.
    // Decoded as UTF-8 it becomes one UTF-16 unit, hence length 1 and UTF length 3.
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(std::strlen(text)));
    env->SetByteArrayRegion(bytes, 0, 3, reinterpret_cast<const jbyte*>(text));
    jstring charset = env->NewStringUTF("utf-8");
    jstring built = static_cast<jstring>(env->NewObject(stringClass, constructor, bytes, charset));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(env->GetStringLength(built), 1);
    EXPECT_EQ(env->GetStringUTFLength(built), 3);
    EXPECT_EQ(env->GetArrayLength(bytes), 3);
    for (jobject reference : {static_cast<jobject>(stringClass), static_cast<jobject>(bytes),
                              static_cast<jobject>(charset), static_cast<jobject>(built)}) {
        env->DeleteLocalRef(reference);
    }
    EXPECT_EQ(m_vm.getLiveLocalReferenceCount(), 0u);
}

TEST_F(StandInJavaVMTest, MissingClassesAndMethodsFailLookUpWithAPendingException) {
    JNIEnv* env = attachedEnv();
    m_vm.setMissing("com/example/Missing");
    m_vm.setMissing(ACTIVITY, "exitGame");
    EXPECT_EQ(env->FindClass("com/example/Missing"), nullptr);
    EXPECT_TRUE(env->ExceptionCheck());
    // Returns a new local reference, deleted below, and leaves the exception pending until
    // ExceptionClear.
    jthrowable thrown = env->ExceptionOccurred();
    EXPECT_NE(thrown, nullptr);
    env->DeleteLocalRef(thrown);
    // JNI allows few calls while an exception is pending, so it is cleared before the next lookup.
    env->ExceptionClear();
    EXPECT_FALSE(env->ExceptionCheck());

    jclass activity = env->FindClass(ACTIVITY);
    EXPECT_EQ(env->GetStaticMethodID(activity, "exitGame", "()V"), nullptr);
    EXPECT_TRUE(m_vm.hasPendingException());
    env->ExceptionClear();
    // Q is not a JNI type letter.
    EXPECT_EQ(env->GetStaticMethodID(activity, "bad", "(Q)V"), nullptr)
        << "a malformed signature finds nothing";
    env->ExceptionClear();

    // Affects the call and not the lookup, so the method id is still found.
    m_vm.setThrowingMethod("moreGame");
    jmethodID moreGame = env->GetStaticMethodID(activity, "moreGame", "()V");
    env->CallStaticVoidMethod(activity, moreGame);
    EXPECT_TRUE(env->ExceptionCheck()) << "the call is recorded and leaves an exception";
    // Failed lookups are not recorded as calls, so only moreGame counts.
    EXPECT_EQ(m_vm.getCalls().size(), 1u);
    EXPECT_EQ(env->ExceptionOccurred() != nullptr, true);
}

TEST_F(StandInJavaVMTest, GetEnvNeedsAnAttachedThreadAndASupportedVersion) {
    JavaVM* vm = m_vm.getJavaVM();
    // Starts as a non-null dummy, so the null check below proves that GetEnv wrote to it.
    JNIEnv* env = reinterpret_cast<JNIEnv*>(1);
    EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4), JNI_EDETACHED);
    EXPECT_EQ(env, nullptr);
    m_vm.setAttachFails(true);
    EXPECT_EQ(attachedEnv(), nullptr);
    m_vm.setAttachFails(false);
    ASSERT_EQ(attachedEnv(), m_vm.getEnv());
    // The thread is attached by now, so the refusal comes from the version alone.
    EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), 0x7fff0000), JNI_EVERSION);

    // Starts true, so false can only come from the other thread, which is joined before the value
    // is read.
    bool attachedElsewhere = true;
    std::thread([&] { attachedElsewhere = m_vm.isThreadAttached(); }).join();
    EXPECT_FALSE(attachedElsewhere) << "attachment is per thread";
    EXPECT_EQ(vm->DetachCurrentThread(), JNI_OK);
    EXPECT_FALSE(m_vm.isThreadAttached());
}

using StandInJavaVMDeathTest = StandInJavaVMTest;

// EXPECT_DEATH runs each block in a child process, so the aborts and anything changed there do not
// reach this one. The pattern is matched against what the child wrote to stderr. gtest runs suites
// whose names end in DeathTest first, which is why the fixture has a second name.
TEST_F(StandInJavaVMDeathTest, UnimplementedFunctionsAndMisusedReferencesAbortNamingTheProblem) {
    EXPECT_DEATH(
        {
            JNIEnv* env = m_vm.getEnv();
            env->NewGlobalRef(nullptr);
        },
        "JNI function NewGlobalRef is not implemented");
    EXPECT_DEATH(
        {
            JNIEnv* env = m_vm.getEnv();
            env->GetStaticFieldID(nullptr, "x", "I");
        },
        "GetStaticFieldID is not implemented");
    EXPECT_DEATH(m_vm.getJavaVM()->DestroyJavaVM(), "DestroyJavaVM is not implemented");
    // The first delete is valid, and the second, on the same reference, has to abort.
    EXPECT_DEATH(
        {
            JNIEnv* env = m_vm.getEnv();
            jclass activity = env->FindClass(ACTIVITY);
            env->DeleteLocalRef(activity);
            env->DeleteLocalRef(activity);
        },
        "already deleted");
    // The signature says the method returns an int, but it is called through the void function.
    EXPECT_DEATH(
        {
            JNIEnv* env = m_vm.getEnv();
            jclass activity = env->FindClass(ACTIVITY);
            jmethodID method = env->GetStaticMethodID(activity, "level", "()I");
            env->CallStaticVoidMethod(activity, method);
        },
        "returns another type");
}
