/*
 * Carries the game's calls to the Java activity over JNI and takes two flags back from it. An
 * operation without a result hands a name, a signature and its arguments to one template, which
 * looks the method up afresh, converts the arguments, makes the call and deletes its local
 * references. The version query shares the look-up but reads its result through a helper that also
 * deletes the class reference. The look-up comes first on both routes, and its failure ends the
 * operation before anything is converted or called.
 */
#include "game/services/JniUtil.h"

#include "engine/jni/JniHelper.h"
#include "game/menu/CoverScene.h"
#include "game/profile/Player.h"

#include <cstring>
#include <tuple>
#include <vector>

namespace {

// A pending exception makes any further JNI call of the thread undefined (Android aborts), so every
// step that may raise one is followed by this.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    // The exception is dropped without a log; the true returned here is its only trace.
    env->ExceptionClear();
    return true;
}

// Java strings made for one call, deleted in the order made when the call is over.
class CallStrings {
public:
    // A JNIEnv belongs to one thread, so the object must be used and destroyed on the thread that
    // `env` came from.
    explicit CallStrings(JNIEnv* env) : m_pEnv(env) {}
    ~CallStrings() {
        for (jstring text : m_vStrings) {
            if (text != nullptr) {
                m_pEnv->DeleteLocalRef(text);
            }
        }
    }
    CallStrings(const CallStrings&) = delete;
    CallStrings& operator=(const CallStrings&) = delete;

    jstring make(const std::string& text) {
        jstring made = m_pEnv->NewStringUTF(text.c_str());
        // A null from a failed NewStringUTF is stored too; the destructor skips it.
        m_vStrings.push_back(made);
        return made;
    }

private:
    JNIEnv* m_pEnv;
    std::vector<jstring> m_vStrings;
};

jstring toJava(CallStrings& strings, const std::string& text) {
    return strings.make(text);
}

// The unused first parameter gives both overloads the same call form, so the pack expansion below
// can choose one by argument type.
jint toJava(CallStrings&, int value) {
    return jint(value);
}

// Calls the activity's static void method with the arguments converted in order (strings become Java
// strings, ints Java ints), then deletes the class reference and the strings.
template <typename... Args>
void callActivityVoid(const char* methodName, const char* signature, const Args&... args) {
    JniUtil::JniMethodInfo info;
    if (!JniUtil::getStaticMethodInfo(info, JniUtil::ACTIVITY_CLASS_NAME, methodName, signature)) {
        return;
    }
    {
        CallStrings strings(info.env);
        // A braced list converts left to right, so the strings are made in argument order.
        std::tuple<decltype(toJava(strings, args))...> javaArgs{toJava(strings, args)...};
        // A string that could not be made leaves an exception pending: the Java call is then
        // skipped, but the references are still deleted below.
        if (!clearPendingException(info.env)) {
            std::apply(
                [&](auto... values) {
                    // CallStaticVoidMethod is variadic and checks nothing at compile time, so the
                    // arguments must match the signature in number, order and type.
                    info.env->CallStaticVoidMethod(info.classID, info.methodID, values...);
                },
                javaArgs);
            clearPendingException(info.env);
        }
        // A natively attached thread has no Java frame whose return would free local references,
        // so they would pile up call after call.
        info.env->DeleteLocalRef(info.classID);
    }
}

} // namespace

void JniUtil::exitGame() {
    callActivityVoid(EXIT_GAME_METHOD_NAME, EXIT_GAME_METHOD_SIGNATURE);
}

void JniUtil::moreGame() {
    callActivityVoid(MORE_GAME_METHOD_NAME, MORE_GAME_METHOD_SIGNATURE);
}

void JniUtil::startLevel(std::string level) {
    callActivityVoid(START_LEVEL_METHOD_NAME, START_LEVEL_METHOD_SIGNATURE, level);
}

void JniUtil::finishLevel(std::string level) {
    callActivityVoid(FINISH_LEVEL_METHOD_NAME, FINISH_LEVEL_METHOD_SIGNATURE, level);
}

void JniUtil::failLevel(std::string level) {
    callActivityVoid(FAIL_LEVEL_METHOD_NAME, FAIL_LEVEL_METHOD_SIGNATURE, level);
}

void JniUtil::setPlayerLevel(int level) {
    callActivityVoid(SET_PLAYER_LV_METHOD_NAME, SET_PLAYER_LV_METHOD_SIGNATURE, level);
}

void JniUtil::buyLog(std::string item, int count) {
    // For an item "gem" and count 3 the tuple holds a jstring and the jint 3, which fits
    // "(Ljava/lang/String;I)V".
    callActivityVoid(BUY_LOG_METHOD_NAME, BUY_LOG_METHOD_SIGNATURE, item, count);
}

void JniUtil::eventLog(std::string event) {
    callActivityVoid(EVENT_LOG_METHOD_NAME, EVENT_LOG_METHOD_SIGNATURE, event);
}

void JniUtil::eventLog2(std::string event, std::string value) {
    callActivityVoid(EVENT_LOG2_METHOD_NAME, EVENT_LOG2_METHOD_SIGNATURE, event, value);
}

std::string JniUtil::getAppVersion() {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, ACTIVITY_CLASS_NAME, GET_APP_VERSION_METHOD_NAME,
                             GET_APP_VERSION_METHOD_SIGNATURE)) {
        return std::string();
    }
    // Ownership of the class reference passes on here, so it is not deleted in this method.
    return GetNativeString(info);
}

void JniUtil::pauseGame() {
    callActivityVoid(PAUSE_GAME_METHOD_NAME, PAUSE_GAME_METHOD_SIGNATURE);
}

void JniUtil::awardClaimed(int value) {
    callActivityVoid(AWARD_CLAIMED_METHOD_NAME, AWARD_CLAIMED_METHOD_SIGNATURE, value);
}

void JniUtil::sendDumpFiles() {
    callActivityVoid(SEND_DUMP_FILE_METHOD_NAME, SEND_DUMP_FILE_METHOD_SIGNATURE);
}

JNIEnv* JniUtil::getJNIEnv() {
    JavaVM* vm = engine::JniHelper::getJavaVM();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    switch (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4)) {
    case JNI_OK:
        return env;
    case JNI_EDETACHED:
        // Once attached, the thread takes the JNI_OK branch on later calls.
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            return nullptr;
        }
        return env;
    default:
        return nullptr;
    }
}

bool JniUtil::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                  const char* signature) {
    JNIEnv* env = getJNIEnv();
    if (env == nullptr) {
        return false;
    }
    jclass classID = env->FindClass(className);
    if (classID == nullptr) {
        clearPendingException(env);
        return false;
    }
    // Name and signature must both match exactly; otherwise the result is null and an exception is
    // pending.
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (methodID == nullptr) {
        clearPendingException(env);
        env->DeleteLocalRef(classID);
        return false;
    }
    // `info` is written only on success. Of its members only `classID` is a reference to delete; a
    // method ID is not one.
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

std::string JniUtil::GetNativeString(JniMethodInfo& info) {
    JNIEnv* env = info.env;
    // The cast is unchecked and no arguments are passed: the method must take none and return a
    // String.
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string text;
    // The exception test stands first so that it runs for a null result too; the other way round,
    // the exception would stay pending.
    if (!clearPendingException(env) && result != nullptr) {
        if (const char* chars = env->GetStringUTFChars(result, nullptr)) {
            // The text is copied before the release, which ends the life of `chars`.
            text = chars;
            env->ReleaseStringUTFChars(result, chars);
        } else {
            clearPendingException(env);
        }
    }
    // From here on `info.classID` is stale, so the same `info` cannot serve a second call.
    env->DeleteLocalRef(info.classID);
    if (result != nullptr) {
        env->DeleteLocalRef(result);
    }
    return text;
}

jstring JniUtil::CStr2Jstring(JNIEnv* env, const char* text) {
    if (*text == '\0') {
        return env->NewStringUTF("");
    }
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        clearPendingException(env);
        return nullptr;
    }
    // The signature reads: byte array, String, no result. NewStringUTF expects modified UTF-8,
    // which has no four-byte sequences; this constructor takes standard UTF-8, so F0 9F 98 80
    // becomes one surrogate pair.
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    if (constructor == nullptr) {
        clearPendingException(env);
        env->DeleteLocalRef(stringClass);
        return nullptr;
    }
    // The length counts bytes, not characters: "é" gives 2. The terminating zero is left out.
    const auto length = jsize(std::strlen(text));
    jbyteArray bytes = env->NewByteArray(length);
    jstring charset = nullptr;
    jstring made = nullptr;
    // Each step runs only if the one before gave an object, so no further object is created while
    // an exception is pending.
    if (bytes != nullptr) {
        env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text));
        charset = env->NewStringUTF("utf-8");
        if (charset != nullptr) {
            made = static_cast<jstring>(env->NewObject(stringClass, constructor, bytes, charset));
        }
    }
    // One check covers all three creations above. The clearing stands first, so it happens even
    // when `made` is null.
    if (clearPendingException(env) && made != nullptr) {
        env->DeleteLocalRef(made);
        made = nullptr;
    }
    env->DeleteLocalRef(stringClass);
    if (bytes != nullptr) {
        env->DeleteLocalRef(bytes);
    }
    if (charset != nullptr) {
        env->DeleteLocalRef(charset);
    }
    return made;
}

// The activity's native methods. They run on the Java thread that calls them and only store a flag,
// which the main thread reads atomically.
extern "C" {

JNIEXPORT void JNICALL Java_com_pemberlock_qorv_tuvel_AppActivity_setLowDeviceMemory(JNIEnv*, jobject) {
    Player::getInstance()->m_bLowDeviceMemory = true;
}

JNIEXPORT void JNICALL Java_com_pemberlock_qorv_tuvel_AppActivity_setMusic(JNIEnv*, jobject, jboolean on) {
    // A jboolean is a byte, so comparing with JNI_FALSE turns any non-zero value into true.
    CoverScene::s_bMusinOn = on != JNI_FALSE;
}

} // extern "C"
