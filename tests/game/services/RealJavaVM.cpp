/*
 * Starts a real Java VM inside the test process and lets tests exchange calls with the Java test
 * activity. The VM is created on the first request and shared from then on, together with the
 * reason if that failed, which callers hand on to skip the test or, on CI, to fail it. The
 * activity helpers need the environment of an attached thread and release the local references
 * they make when they run to the end.
 */
#include "RealJavaVM.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

constexpr const char* ACTIVITY = "com/pemberlock/qorv/tuvel/AppActivity";

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

// Atomic because the sanitizer's hook at the end of the file reads it from outside the tests' own
// flow.
std::atomic<bool> s_bJavaVMStarted{false};
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

JavaVM* createVM(std::string& whyNot) {
    // Both paths are fixed when the tests are built. An empty one means that no JDK was found
    // then, which is reported as a reason and not as an error.
    const std::string library = GAME_JVM_LIBRARY;
    const std::string classes = GAME_JAVA_CLASSES_DIR;
    if (library.empty() || classes.empty()) {
        whyNot = "the build found no JDK (javac and libjvm.so); run scripts/bootstrap and configure again";
        return nullptr;
    }
    // The handle is not closed after success, because the VM's code and threads live in this
    // library until the process ends.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        whyNot = "cannot load " + library + ": " + dlerror();
        return nullptr;
    }
    auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(handle, "JNI_CreateJavaVM"));
    if (created == nullptr || create == nullptr) {
        whyNot = library + " has no JNI invocation functions";
        return nullptr;
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    // A process can hold only one VM, so one that is already running is used instead of creating
    // another.
    if (created(&vm, 1, &count) == JNI_OK && count == 1) {
        return vm;
    }
    // The option below points into this string, so it has to stay alive and unchanged until the VM
    // has been created.
    std::string classPath = "-Djava.class.path=" + classes;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        // Leave the process's SIGINT/SIGTERM/SIGQUIT handling to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = jint(sizeof(options) / sizeof(options[0]));
    arguments.options = options;
    // An option the VM does not know makes creation fail with a status, instead of being dropped
    // silently.
    arguments.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &arguments);
    if (status != JNI_OK) {
        whyNot = "JNI_CreateJavaVM of " + library + " failed with " + std::to_string(status);
        return nullptr;
    }
    s_bJavaVMStarted = true;
    return vm;
}

} // namespace

// The reason is declared before the VM because the VM's initializer writes to it. Creation is
// tried once per process, so after a failure later calls return null again with the same reason.
JavaVM* startRealJavaVM(std::string& whyNot) {
    static std::string s_whyNot;
    static JavaVM* s_vm = createVM(s_whyNot);
    whyNot = s_whyNot;
    return s_vm;
}

// The gtest macros return from this function only. A caller has to return as well, or its test
// goes on without a VM.
void skipOrFailWithoutJdk(const std::string& whyNot) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::strcmp(ci, "true") == 0) {
        FAIL() << "CI needs the JDK for the Java bridge tests: " << whyNot;
    }
    GTEST_SKIP() << "no real Java VM: " << whyNot;
}

std::vector<std::string> takeActivityCalls(JNIEnv* env) {
    std::vector<std::string> calls;
    jclass activity = env->FindClass(ACTIVITY);
    if (activity == nullptr) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        ADD_FAILURE() << "the test class " << ACTIVITY << " is not on the class path";
        return calls;
    }
    jmethodID take = env->GetStaticMethodID(activity, "takeCalls", "()[Ljava/lang/String;");
    auto taken = static_cast<jobjectArray>(env->CallStaticObjectMethod(activity, take));
    const jsize count = env->GetArrayLength(taken);
    for (jsize i = 0; i < count; ++i) {
        auto call = static_cast<jstring>(env->GetObjectArrayElement(taken, i));
        const char* chars = env->GetStringUTFChars(call, nullptr);
        // The text is copied before the buffer is released. References are deleted on each pass
        // because a native thread that does not return to Java would otherwise collect one for
        // each element.
        calls.emplace_back(chars);
        env->ReleaseStringUTFChars(call, chars);
        env->DeleteLocalRef(call);
    }
    env->DeleteLocalRef(taken);
    env->DeleteLocalRef(activity);
    return calls;
}

// Suits static methods that take one String and return nothing. A null argument is passed on as
// Java null, not as an empty string. A failed check ends only this function, so the caller
// continues after it.
void callActivity(JNIEnv* env, const char* method, const char* argument) {
    jclass activity = env->FindClass(ACTIVITY);
    ASSERT_NE(activity, nullptr);
    jmethodID id = env->GetStaticMethodID(activity, method, "(Ljava/lang/String;)V");
    ASSERT_NE(id, nullptr) << method;
    jstring text = argument != nullptr ? env->NewStringUTF(argument) : nullptr;
    env->CallStaticVoidMethod(activity, id, text);
    ASSERT_FALSE(env->ExceptionCheck()) << method;
    if (text != nullptr) {
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(activity);
}

} // namespace testsupport

// The leak sanitizer's exit check stops every thread of the process, and the JVM's threads do not survive
// that (their guard pages fault the tracer). A process that started the VM skips the exit check; the
// address checks stay on.
extern "C" int __lsan_is_turned_off() {
    // Decided at exit from what happened in the run, so a process whose tests were skipped for
    // lack of a JDK still has its leaks checked.
    return testsupport::s_bJavaVMStarted ? 1 : 0;
}
