#pragma once

#include <jni.h>

#include <string>

// The game's side of the bridge to the Java host activity "com/pemberlock/qorv/tuvel/AppActivity": each
// operation calls one static Java method of the activity. Without a Java VM (a desktop build, the host's
// --no-java) every operation does nothing and `getAppVersion` returns the empty string; a missing class
// or method, or a thread that cannot be attached, is skipped the same way, silently.
//
// An exception thrown by the activity's method is cleared after the call, which then counts as done: a
// pending exception would make the next JNI call of the thread abort the process. No Java reference is
// kept beyond the call that made it.
//
// Main (GL) thread; the first use attaches the calling thread to the VM, and it stays attached.
class JniUtil {
public:
    // What `getStaticMethodInfo` finds. `classID` is a local reference the caller deletes.
    struct JniMethodInfo {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
    };

    static constexpr const char* ACTIVITY_CLASS_NAME = "com/pemberlock/qorv/tuvel/AppActivity";

    // the activity's static methods: Java name and JNI signature
    static constexpr const char* EXIT_GAME_METHOD_NAME = "exitGame";
    static constexpr const char* EXIT_GAME_METHOD_SIGNATURE = "()V";
    static constexpr const char* MORE_GAME_METHOD_NAME = "moreGame";
    static constexpr const char* MORE_GAME_METHOD_SIGNATURE = "()V";
    static constexpr const char* START_LEVEL_METHOD_NAME = "startLevel";
    static constexpr const char* START_LEVEL_METHOD_SIGNATURE = "(Ljava/lang/String;)V";
    static constexpr const char* FINISH_LEVEL_METHOD_NAME = "finishLevel";
    static constexpr const char* FINISH_LEVEL_METHOD_SIGNATURE = "(Ljava/lang/String;)V";
    static constexpr const char* FAIL_LEVEL_METHOD_NAME = "failLevel";
    static constexpr const char* FAIL_LEVEL_METHOD_SIGNATURE = "(Ljava/lang/String;)V";
    static constexpr const char* SET_PLAYER_LV_METHOD_NAME = "setPlayerLevel";
    static constexpr const char* SET_PLAYER_LV_METHOD_SIGNATURE = "(I)V";
    static constexpr const char* BUY_LOG_METHOD_NAME = "buyLog";
    static constexpr const char* BUY_LOG_METHOD_SIGNATURE = "(Ljava/lang/String;I)V";
    static constexpr const char* EVENT_LOG_METHOD_NAME = "eventLog";
    static constexpr const char* EVENT_LOG_METHOD_SIGNATURE = "(Ljava/lang/String;)V";
    static constexpr const char* EVENT_LOG2_METHOD_NAME = "eventLog2";
    static constexpr const char* EVENT_LOG2_METHOD_SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* GET_APP_VERSION_METHOD_NAME = "getAppVersion2";
    static constexpr const char* GET_APP_VERSION_METHOD_SIGNATURE = "()Ljava/lang/String;";
    static constexpr const char* PAUSE_GAME_METHOD_NAME = "pauseGame";
    static constexpr const char* PAUSE_GAME_METHOD_SIGNATURE = "()V";
    static constexpr const char* AWARD_CLAIMED_METHOD_NAME = "awardClaimed";
    static constexpr const char* AWARD_CLAIMED_METHOD_SIGNATURE = "(I)V";
    static constexpr const char* SEND_DUMP_FILE_METHOD_NAME = "sendDumpFiles";
    static constexpr const char* SEND_DUMP_FILE_METHOD_SIGNATURE = "()V";

    // the activity's operations
    static void exitGame();
    static void moreGame();
    // `level`: the chapter-stage text, "2-7" for chapter 2, stage 7.
    static void startLevel(std::string level);
    static void finishLevel(std::string level);
    static void failLevel(std::string level);
    static void setPlayerLevel(int level);
    static void buyLog(std::string item, int count);
    static void eventLog(std::string event);
    static void eventLog2(std::string event, std::string value);
    // The activity's version text (its "getAppVersion2"); empty without a VM or when the method fails.
    static std::string getAppVersion();
    static void pauseGame();
    static void awardClaimed(int value);
    static void sendDumpFiles();

    // JNI helpers
    // The calling thread's environment (JNI 1.4), attaching the thread when it is not attached; null
    // without a VM or when attaching fails.
    static JNIEnv* getJNIEnv();
    // Finds the class and its static method. False when the environment, the class or the method can't
    // be had; then no reference is left behind and no exception is left pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // Calls the static method of a filled `info` for a Java string and returns its modified-UTF-8 text
    // (empty for a null result or a thrown exception); deletes the class reference of `info`.
    static std::string GetNativeString(JniMethodInfo& info);
    // A new Java string decoded from the UTF-8 bytes of `text` (not null) by java.lang.String's
    // (byte[], charset name) constructor; a local reference the caller deletes. Null when the class, its
    // constructor or the decoding fails.
    static jstring CStr2Jstring(JNIEnv* env, const char* text);
};

// The activity's native methods, exported for the Java side (and called by the host's script lines, as
// the phone would call them). Any thread; they only set a flag the main thread reads.
extern "C" {
// Sets the profile's low-device-memory flag, for good: the next loading screens load the "Mini/" resources.
JNIEXPORT void JNICALL Java_com_pemberlock_qorv_tuvel_AppActivity_setLowDeviceMemory(JNIEnv*, jobject);
// Stores the activity's music switch in `CoverScene::s_bMusinOn`, which nothing reads.
JNIEXPORT void JNICALL Java_com_pemberlock_qorv_tuvel_AppActivity_setMusic(JNIEnv*, jobject, jboolean on);
}
