// The Java bridge without a VM and on the platform's recording stand-in VM (what the host prints as
// "java METHOD ARGS"), including the references and buffers each call leaves behind.
#include "game/services/JniUtil.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/StandInJavaVM.h"
#include "game/profile/Player.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using engine::StandInJavaVM;

namespace {

// One row serves the test without a VM, the one-call test and the missing-class test, so an
// operation added to the table is covered by all three. The callable throws away any result, which
// is why the version text is checked separately.
struct Operation {
    const char* label;
    std::function<void()> call;
    const char* described; // the stand-in's description of the call it received
};

// Built on the first call and shared afterwards. Two rows differ from their label: getAppVersion
// reaches a Java method named getAppVersion2, and the player's step 0 is logged as GuideStep1,
// because the logged number is one higher than the argument.
const std::vector<Operation>& everyOperation() {
    static const std::vector<Operation> operations = {
        {"exitGame", [] { JniUtil::exitGame(); }, "exitGame"},
        {"moreGame", [] { JniUtil::moreGame(); }, "moreGame"},
        {"startLevel", [] { JniUtil::startLevel("2-7"); }, "startLevel \"2-7\""},
        {"finishLevel", [] { JniUtil::finishLevel("2-7"); }, "finishLevel \"2-7\""},
        {"failLevel", [] { JniUtil::failLevel("2-7"); }, "failLevel \"2-7\""},
        {"setPlayerLevel", [] { JniUtil::setPlayerLevel(12); }, "setPlayerLevel 12"},
        {"buyLog", [] { JniUtil::buyLog("Coal", 1); }, "buyLog \"Coal\" 1"},
        {"eventLog", [] { JniUtil::eventLog("Talent_Reset"); }, "eventLog \"Talent_Reset\""},
        {"eventLog2", [] { JniUtil::eventLog2("Panda_Flag_Lv", "3"); }, "eventLog2 \"Panda_Flag_Lv\" \"3\""},
        {"getAppVersion", [] { JniUtil::getAppVersion(); }, "getAppVersion2"},
        {"pauseGame", [] { JniUtil::pauseGame(); }, "pauseGame"},
        {"awardClaimed", [] { JniUtil::awardClaimed(5); }, "awardClaimed 5"},
        {"sendDumpFiles", [] { JniUtil::sendDumpFiles(); }, "sendDumpFiles"},
        {"logGuidStep", [] { Player::getInstance()->logGuidStep(0); }, "eventLog \"GuideStep1\""},
    };
    return operations;
}

class JavaBridgeOnStandInVM : public testing::Test {
protected:
    void SetUp() override { engine::JniHelper::setJavaVM(m_vm.getJavaVM()); }
    // The helper holds a pointer to a member of this fixture, so it is reset before the fixture is
    // destroyed. The test without a VM also relies on finding null here, whatever order the tests
    // run in.
    void TearDown() override { engine::JniHelper::setJavaVM(nullptr); }

    // Empties the record as it reads it, so each comparison sees just the calls made since the
    // previous one. The class name is checked here because describe() gives only the method and
    // its arguments.
    std::vector<std::string> takeDescriptions() {
        std::vector<std::string> descriptions;
        for (const StandInJavaVM::Call& call : m_vm.getCalls()) {
            EXPECT_EQ(call.className, JniUtil::ACTIVITY_CLASS_NAME);
            descriptions.push_back(call.describe());
        }
        m_vm.clearCalls();
        return descriptions;
    }

    // Nothing of a finished call may stay behind on the thread: the game's thread never returns to Java,
    // so its local references would pile up until the VM's table overflows.
    void expectNothingLeftBehind() {
        EXPECT_EQ(m_vm.getLiveLocalReferenceCount(), 0u);
        EXPECT_EQ(m_vm.getUnreleasedBufferCount(), 0u);
        EXPECT_FALSE(m_vm.hasPendingException());
    }

    StandInJavaVM m_vm;
};

} // namespace

TEST(JavaBridgeWithoutVM, EveryOperationDoesNothingAndTheVersionIsEmpty) {
    // Stops at once if a VM is still installed, since the expectations below would then say
    // nothing about the case without one.
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    for (const Operation& operation : everyOperation()) {
        SCOPED_TRACE(operation.label);
        operation.call();
    }
    EXPECT_EQ(JniUtil::getAppVersion(), "");
    EXPECT_EQ(JniUtil::getJNIEnv(), nullptr);
    JniUtil::JniMethodInfo info;
    EXPECT_FALSE(JniUtil::getStaticMethodInfo(info, JniUtil::ACTIVITY_CLASS_NAME, "exitGame", "()V"));
}

TEST_F(JavaBridgeOnStandInVM, EachOperationMakesOneCallAndLeavesNothingBehind) {
    for (const Operation& operation : everyOperation()) {
        SCOPED_TRACE(operation.label);
        operation.call();
        // Comparing the whole list catches a second call or a missing one as well as a wrong
        // argument.
        EXPECT_EQ(takeDescriptions(), std::vector<std::string>{operation.described});
        expectNothingLeftBehind();
    }
}

TEST_F(JavaBridgeOnStandInVM, TheAppVersionIsTheMethodsText) {
    m_vm.setStringResult("getAppVersion2", "1.4.2");
    EXPECT_EQ(JniUtil::getAppVersion(), "1.4.2");
    expectNothingLeftBehind();
}

TEST_F(JavaBridgeOnStandInVM, AMissingClassOrMethodCallsNothingAndLeavesNothingBehind) {
    // With a method name, only that method is hidden and the class is still found, so eventLog
    // below gets through. The call further down without a method name hides the whole class.
    m_vm.setMissing(JniUtil::ACTIVITY_CLASS_NAME, JniUtil::START_LEVEL_METHOD_NAME);
    JniUtil::startLevel("1-1");
    expectNothingLeftBehind();
    JniUtil::eventLog("still reached");
    // The list holds one entry, which also proves that startLevel was not recorded.
    EXPECT_EQ(takeDescriptions(), std::vector<std::string>{"eventLog \"still reached\""});

    m_vm.setMissing(JniUtil::ACTIVITY_CLASS_NAME);
    for (const Operation& operation : everyOperation()) {
        SCOPED_TRACE(operation.label);
        operation.call();
        expectNothingLeftBehind();
    }
    EXPECT_EQ(JniUtil::getAppVersion(), "");
    EXPECT_TRUE(takeDescriptions().empty());
}

TEST_F(JavaBridgeOnStandInVM, AThrowingMethodCountsAsDoneAndLeavesNoExceptionPending) {
    m_vm.setThrowingMethod(JniUtil::EVENT_LOG_METHOD_NAME);
    m_vm.setThrowingMethod(JniUtil::GET_APP_VERSION_METHOD_NAME);
    // A result is set although the method throws, so the empty version below shows that the
    // exception wins over the returned text.
    m_vm.setStringResult(JniUtil::GET_APP_VERSION_METHOD_NAME, "1.0");
    JniUtil::eventLog("a");
    expectNothingLeftBehind();
    EXPECT_EQ(JniUtil::getAppVersion(), "");
    expectNothingLeftBehind();
    JniUtil::exitGame();
    // The throwing calls are recorded like any other, and exitGame arrives after them, so neither
    // exception blocked the next call.
    EXPECT_EQ(takeDescriptions(), (std::vector<std::string>{"eventLog \"a\"", "getAppVersion2", "exitGame"}));
}

TEST_F(JavaBridgeOnStandInVM, AThreadIsAttachedOnFirstUseAndSkippedWhenAttachingFails) {
    // The id is taken inside the thread because std::thread::get_id() no longer names it after
    // join(). Joining before the return also keeps the captured references valid while the thread
    // runs.
    auto onNewThread = [](const std::function<void()>& work) {
        std::thread::id id;
        std::thread thread([&] {
            id = std::this_thread::get_id();
            work();
        });
        thread.join();
        return id;
    };

    m_vm.setAttachFails(true);
    const std::thread::id refused = onNewThread([] {
        // A refused attachment gives a null environment, and startLevel on the same thread then
        // has to return without a call.
        EXPECT_EQ(JniUtil::getJNIEnv(), nullptr);
        JniUtil::startLevel("1-2");
    });
    EXPECT_FALSE(m_vm.isThreadAttached(refused));
    EXPECT_TRUE(takeDescriptions().empty());

    // Attaching is tried afresh on another new thread, so the earlier refusal must not be
    // remembered.
    m_vm.setAttachFails(false);
    const std::thread::id attached = onNewThread([] { JniUtil::startLevel("1-3"); });
    EXPECT_TRUE(m_vm.isThreadAttached(attached)) << "the thread stays attached";
    EXPECT_EQ(takeDescriptions(), std::vector<std::string>{"startLevel \"1-3\""});
}

TEST_F(JavaBridgeOnStandInVM, CStr2JstringLeavesOnlyTheNewString) {
    JNIEnv* env = JniUtil::getJNIEnv();
    ASSERT_NE(env, nullptr);
    // The empty string checks that a zero-length byte array still gives a real Java string. The
    // other text is three bytes in UTF-8 but one UTF-16 unit, so a length of 1 shows that the
    // bytes were decoded and not widened one by one.
    for (const char* text : {"", "中"}) {
        SCOPED_TRACE(text);
        jstring made = JniUtil::CStr2Jstring(env, text);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(m_vm.getLiveLocalReferenceCount(), 1u) << "class, byte array and charset name are deleted";
        EXPECT_EQ(env->GetStringLength(made), jsize(*text == '\0' ? 0 : 1));
        // The returned string belongs to the caller. Once it is deleted the count must be back at
        // zero before the next text is tried.
        env->DeleteLocalRef(made);
        expectNothingLeftBehind();
    }
}
