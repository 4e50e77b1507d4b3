// The Java bridge in the JDK's real VM, against the stand-in host activity compiled by the test build
// (tests/game/services/java): what the activity's static methods receive.
#include "RealJavaVM.h"

#include "engine/jni/JniHelper.h"
#include "game/menu/CoverScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <thread>

namespace {

// Each test starts with the VM registered in JniHelper and with an empty record of activity calls.
// The tests then drive JniUtil from C++ and compare that record with what should have reached
// Java.
class JavaBridgeInRealVM : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        m_pVM = testsupport::startRealJavaVM(whyNot);
        if (m_pVM == nullptr) {
            testsupport::skipOrFailWithoutJdk(whyNot);
            // A skip or fatal failure raised inside a called function does not leave SetUp by
            // itself, and the lines below need a VM. GoogleTest then leaves out the test body but
            // still runs TearDown, which uses neither member.
            return;
        }
        engine::JniHelper::setJavaVM(m_pVM);
        m_pEnv = JniUtil::getJNIEnv();
        ASSERT_NE(m_pEnv, nullptr);
        // The result is dropped on purpose: taking the calls empties the record, so nothing left
        // by an earlier test is counted in this one.
        testsupport::takeActivityCalls(m_pEnv);
    }
    void TearDown() override { engine::JniHelper::setJavaVM(nullptr); }

    std::vector<std::string> takeCalls() { return testsupport::takeActivityCalls(m_pEnv); }

    JavaVM* m_pVM = nullptr;
    // A JNIEnv is valid only on its own thread, here the one that ran SetUp; code on another
    // thread has to obtain its own.
    JNIEnv* m_pEnv = nullptr;
};

} // namespace

TEST_F(JavaBridgeInRealVM, EveryOperationReachesItsActivityMethodWithItsArguments) {
    // Texts are recorded as length:text, and the length counts Java characters, not UTF-8 bytes:
    // "中" takes three bytes but arrives as 1:中. The guide steps are sent one-based, so
    // logGuidStep(13) arrives as GuideStep14.
    struct Row {
        const char* label;
        std::function<void()> call;
        const char* received; // as the stand-in activity records it
    };
    const Row rows[] = {
        {"exitGame", [] { JniUtil::exitGame(); }, "exitGame()"},
        {"moreGame", [] { JniUtil::moreGame(); }, "moreGame()"},
        {"startLevel chapter 2 stage 7", [] { JniUtil::startLevel("2-7"); }, "startLevel(3:2-7)"},
        {"finishLevel", [] { JniUtil::finishLevel("6-10"); }, "finishLevel(4:6-10)"},
        {"failLevel", [] { JniUtil::failLevel("1-1"); }, "failLevel(3:1-1)"},
        {"setPlayerLevel", [] { JniUtil::setPlayerLevel(40); }, "setPlayerLevel(40)"},
        {"buyLog", [] { JniUtil::buyLog("Mentor_Selvyne", 1); }, "buyLog(14:Mentor_Selvyne,1)"},
        {"eventLog", [] { JniUtil::eventLog("RazorSaint_Weapon"); }, "eventLog(17:RazorSaint_Weapon)"},
        {"eventLog of a Chinese character", [] { JniUtil::eventLog("中"); }, "eventLog(1:中)"},
        {"eventLog of an empty text", [] { JniUtil::eventLog(""); }, "eventLog(0:)"},
        {"eventLog2", [] { JniUtil::eventLog2("RazorSaint_LowerBody_Lv", "6"); },
         "eventLog2(23:RazorSaint_LowerBody_Lv,1:6)"},
        {"pauseGame", [] { JniUtil::pauseGame(); }, "pauseGame()"},
        {"awardClaimed", [] { JniUtil::awardClaimed(-3); }, "awardClaimed(-3)"},
        {"sendDumpFiles", [] { JniUtil::sendDumpFiles(); }, "sendDumpFiles()"},
        {"logGuidStep 0", [] { Player::getInstance()->logGuidStep(0); }, "eventLog(10:GuideStep1)"},
        {"logGuidStep 13", [] { Player::getInstance()->logGuidStep(13); }, "eventLog(11:GuideStep14)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        row.call();
        // Checked before the record is fetched, because most JNI functions must not be called
        // while an exception is pending.
        EXPECT_FALSE(m_pEnv->ExceptionCheck());
        // Comparing the whole list proves that the operation made exactly one recorded call, and
        // taking it clears the record for the next row.
        EXPECT_EQ(takeCalls(), std::vector<std::string>{row.received});
    }
}

TEST_F(JavaBridgeInRealVM, AppVersionIsTheActivityTextAndEmptyForNull) {
    testsupport::callActivity(m_pEnv, "setAppVersion", "2.1.0 测试");
    EXPECT_EQ(JniUtil::getAppVersion(), "2.1.0 测试");
    testsupport::callActivity(m_pEnv, "setAppVersion", nullptr);
    EXPECT_EQ(JniUtil::getAppVersion(), "");
    // Two entries for two reads: the version is asked of the activity each time and not
    // remembered, which is why the change to null is seen. The setAppVersion calls are not
    // recorded.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"getAppVersion2()", "getAppVersion2()"}));
}

TEST_F(JavaBridgeInRealVM, AThrowingActivityMethodDoesNotBreakTheNextCall) {
    // Arms a single failure: the next call of the named method throws, and the one after it works
    // again.
    testsupport::callActivity(m_pEnv, "failNextCall", "eventLog");
    JniUtil::eventLog("first");
    EXPECT_FALSE(m_pEnv->ExceptionCheck()) << "the bridge clears what the activity threw";
    JniUtil::eventLog("second");

    testsupport::callActivity(m_pEnv, "setAppVersion", "1.0");
    testsupport::callActivity(m_pEnv, "failNextCall", "getAppVersion2");
    // When the activity throws, the version is the empty text, the same result as for a null one.
    // The next read gets "1.0", so the failure leaves nothing behind.
    EXPECT_EQ(JniUtil::getAppVersion(), "");
    EXPECT_FALSE(m_pEnv->ExceptionCheck());
    EXPECT_EQ(JniUtil::getAppVersion(), "1.0");

    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"eventLog(5:first)", "eventLog(6:second)",
                                                     "getAppVersion2()", "getAppVersion2()"}));
}

TEST_F(JavaBridgeInRealVM, AFailedLookupFindsNothingAndLeavesNoExceptionPending) {
    // The three lookups fail on the class, the method name and the signature in turn. JNI leaves
    // an exception pending after each such failure, so getStaticMethodInfo has to clear it before
    // returning false, or the next JNI call would run with it pending.
    JniUtil::JniMethodInfo info;
    EXPECT_FALSE(
        JniUtil::getStaticMethodInfo(info, "com/pemberlock/qorv/tuvel/NoSuchActivity", "exitGame", "()V"));
    EXPECT_FALSE(m_pEnv->ExceptionCheck());
    EXPECT_FALSE(JniUtil::getStaticMethodInfo(info, JniUtil::ACTIVITY_CLASS_NAME, "noSuchMethod", "()V"));
    EXPECT_FALSE(m_pEnv->ExceptionCheck());
    EXPECT_FALSE(JniUtil::getStaticMethodInfo(info, JniUtil::ACTIVITY_CLASS_NAME, "exitGame", "(I)V"))
        << "a wrong signature is a missing method";
    EXPECT_FALSE(m_pEnv->ExceptionCheck());

    JniUtil::exitGame();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"exitGame()"});
}

TEST_F(JavaBridgeInRealVM, CStr2JstringDecodesTheTextsUtf8Bytes) {
    struct Row {
        const char* text;
        const char* received;
    };
    // The last text has 12 characters but 16 UTF-8 bytes, so taking bytes for characters would
    // give another length.
    const Row rows[] = {{"", "0:"}, {"中", "1:中"}, {"Level 2-7 关卡", "12:Level 2-7 关卡"}};
    jclass activity = m_pEnv->FindClass(JniUtil::ACTIVITY_CLASS_NAME);
    ASSERT_NE(activity, nullptr);
    jmethodID describe =
        m_pEnv->GetStaticMethodID(activity, "describe", "(Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_NE(describe, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        jstring made = JniUtil::CStr2Jstring(m_pEnv, row.text);
        ASSERT_NE(made, nullptr);
        auto description = static_cast<jstring>(m_pEnv->CallStaticObjectMethod(activity, describe, made));
        const char* chars = m_pEnv->GetStringUTFChars(description, nullptr);
        // GetStringUTFChars returns modified UTF-8, which differs from standard UTF-8 only for the
        // zero character and those beyond U+FFFF. None of these texts has either, so a plain
        // comparison works.
        EXPECT_STREQ(chars, row.received);
        m_pEnv->ReleaseStringUTFChars(description, chars);
        // This native code does not return to Java, which would free local references, so each
        // pass deletes its own. The characters are released first, while their string is still
        // referenced.
        m_pEnv->DeleteLocalRef(description);
        m_pEnv->DeleteLocalRef(made);
    }
    m_pEnv->DeleteLocalRef(activity);
}

TEST_F(JavaBridgeInRealVM, AThreadThatIsNotAttachedIsAttachedOnFirstUse) {
    std::thread caller([this] {
        JNIEnv* env = nullptr;
        // Confirms the starting point: a new native thread is unknown to the VM, so the JNI_OK
        // below can only come from the attachment made by startLevel.
        EXPECT_EQ(m_pVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4), JNI_EDETACHED);
        JniUtil::startLevel("3-1");
        EXPECT_EQ(m_pVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4), JNI_OK)
            << "it stays attached";
        // The thread ends here; a Java thread must not end attached.
        m_pVM->DetachCurrentThread();
    });
    // Joining first makes sure the call has been recorded and the thread has detached before the
    // record is read through this thread's m_pEnv.
    caller.join();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"startLevel(3:3-1)"});
}

TEST_F(JavaBridgeInRealVM, NativesCalledFromAJavaThreadSetTheFlags) {
    // dladdr names the binary that holds JniUtil::exitGame, and Java is told to load that same
    // path. The natives then run in the copy already loaded and write the very Player and
    // CoverScene objects read below; a second copy would have its own.
    Dl_info library{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&JniUtil::exitGame), &library), 0);
    testsupport::callActivity(m_pEnv, "loadGameLibrary", library.dli_fname);
    // Both flags must start out false, or the checks after the call would prove nothing. As the
    // low-memory flag is never cleared, nothing earlier in the process may have set it.
    ASSERT_FALSE(Player::getInstance()->m_bLowDeviceMemory);
    ASSERT_FALSE(CoverScene::s_bMusinOn);

    jclass activity = m_pEnv->FindClass(JniUtil::ACTIVITY_CLASS_NAME);
    ASSERT_NE(activity, nullptr);
    jmethodID fromThread = m_pEnv->GetStaticMethodID(activity, "callNativesFromThread", "(Z)V");
    ASSERT_NE(fromThread, nullptr);
    // The flags are read as soon as this returns, so callNativesFromThread has to wait for its
    // thread to finish.
    m_pEnv->CallStaticVoidMethod(activity, fromThread, JNI_TRUE);
    ASSERT_FALSE(m_pEnv->ExceptionCheck());
    EXPECT_TRUE(Player::getInstance()->m_bLowDeviceMemory);
    EXPECT_TRUE(CoverScene::s_bMusinOn);

    m_pEnv->CallStaticVoidMethod(activity, fromThread, JNI_FALSE);
    EXPECT_FALSE(CoverScene::s_bMusinOn) << "music follows the activity";
    EXPECT_TRUE(Player::getInstance()->m_bLowDeviceMemory) << "the low-memory flag is never cleared";
    m_pEnv->DeleteLocalRef(activity);
}
