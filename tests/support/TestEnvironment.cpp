/*
 * Gives each test its own numbered data folder and puts the engine's shared objects back to fixed
 * defaults before and after it. The environment makes and deletes the run's root folder, while the
 * listener makes and deletes the folders inside it. A reset first settles the network, then the
 * director, then runs the registered resets, and finally empties caches and restores settings. The
 * folder paths, the test number and the list of resets are process-wide state.
 */
#include "support/TestEnvironment.h"

#include "engine/animation/ArmatureDataManager.h"
#include "engine/app/StartUp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/jni/JniHelper.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace testsupport {

namespace {

std::string g_strRootDir; // the run's temporary folder
std::string g_strDataDir; // the running test's folder inside it
unsigned g_uTestNumber = 0;

// A function-local static is built on first use, so a static initialiser in another source file
// can register a reset at any time.
std::vector<std::function<void()>>& stateResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Setting GAME_KEEP_TEST_DATA to any value, even an empty one, keeps the folder. The error code
// stops a failed deletion from throwing.
void removeDataDir() {
    if (!g_strDataDir.empty() && std::getenv("GAME_KEEP_TEST_DATA") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(g_strDataDir, ignored);
    }
}

void makeDataDir() {
    g_strDataDir = g_strRootDir + "/" + std::to_string(++g_uTestNumber);
    std::error_code ignored;
    std::filesystem::create_directories(g_strDataDir, ignored);
}

// Answers still on their way belong to the test that sent them: they are waited for and delivered
// now, before the state they would reach is reset.
void settleNetwork(engine::Director* director) {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    if (http->getPendingCount() > 0) {
        http->waitForAnswers(10);
    }
    // Runs before the observer and the other settings are cleared, so queued functions still meet
    // the finished test's set-up.
    director->getScheduler()->runFunctionsInMainThread();
    http->setObserver(nullptr);
    http->setOrigin("");
    http->setTimeoutCap(0);
    http->setTimeoutForConnect(30);
    http->setTimeoutForRead(60);
}

// The time zone the run was started in (ctest gives the game's tests UTC); a test may change it.
void restoreTimeZone() {
    // Both statics are fixed by the first call, so that call must come before a test changes TZ.
    // The text is copied because setenv may invalidate what getenv returned; started then serves
    // only to tell unset from set.
    static const char* const started = std::getenv("TZ");
    static const std::string zone = started ? started : "";
    const char* now = std::getenv("TZ");
    // Unset and empty are different states: if TZ was unset at the start and is now "UTC", it is
    // removed again.
    if (started ? (now == nullptr || zone != now) : now != nullptr) {
        if (started) {
            setenv("TZ", zone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
}

void resetDirector(engine::Director* director) {
    director->end();
    director->getActionManager()->removeAllActions();
    director->getEventDispatcher()->removeAllEventListeners();
    engine::Scheduler* scheduler = director->getScheduler();
    scheduler->setTimeScale(1.f);
    director->resume();
    director->startAnimation();
    director->setAnimationInterval(1.f / 60.f);
    director->setDisplayStats(false);
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace

void TestEnvironment::SetUp() {
    // mkdtemp overwrites the X characters in place, so the string must be writable. If it fails,
    // the root stays empty and TearDown deletes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        g_strRootDir = pattern;
        // Others may pass through to a test's folder (a test runs the host as an unprivileged user there).
        std::error_code ignored;
        // mkdtemp gives access to the owner only. Adding just the execute bits lets others enter a
        // known path but not list the folder.
        std::filesystem::permissions(g_strRootDir, std::filesystem::perms::others_exec |
                                                       std::filesystem::perms::group_exec,
                                     std::filesystem::perm_options::add, ignored);
    }
}

void TestEnvironment::TearDown() {
    if (!g_strRootDir.empty() && std::getenv("GAME_KEEP_TEST_DATA") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(g_strRootDir, ignored);
    }
}

void ProcessStateReset::OnTestStart(const testing::TestInfo&) {
    // The folder comes first, so a registered reset that calls dataDir() already sees the new
    // test's path.
    makeDataDir();
    resetProcessState();
}

void ProcessStateReset::OnTestEnd(const testing::TestInfo&) {
    // Late answers are delivered during the reset, so the folder must still exist until it is
    // done.
    resetProcessState();
    removeDataDir();
}

// Resets run in the order they were added, at both the start and the end of a test, so they must
// bear being repeated.
void addStateReset(std::function<void()> reset) {
    stateResets().push_back(std::move(reset));
}

void resetProcessState() {
    engine::Director* director = engine::Director::getInstance();
    settleNetwork(director);
    resetDirector(director);
    for (const std::function<void()>& reset : stateResets()) {
        reset();
    }
    // The registered resets ran after resetDirector cleared the pool and may have autoreleased
    // more objects; these go before the caches are emptied.
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::ArmatureDataManager::getInstance()->removeAll();
    engine::KeyValueStore::reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(GAME_ASSETS_DIR);
    files->setSearchPaths({});
    files->setWritablePath("");
    engine::ParticleSystem::forgetReadFiles();
    engine::AudioEngine::getInstance()->reset();
    engine::AudioEngine::getInstance()->setRecording(true);
    engine::JniHelper::setJavaVM(nullptr);
    engine::StartUp::forgetJavaVM();
    engine::Clock::useSystemClocks();
    engine::RandomDevice::clearFixedValue();
    restoreTimeZone();
}

const std::string& dataDir() {
    return g_strDataDir;
}

std::string assetsDir() {
    return GAME_ASSETS_DIR;
}

std::string hostPath() {
    return GAME_HOST_PATH;
}

} // namespace testsupport
