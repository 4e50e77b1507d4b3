/*
 * Launches the whole application through StartUp, runs a frame and checks what the launch left
 * behind in the director, the store, the audio engine and the player. The launch reads its
 * surroundings as it runs, so a test puts the view, the saved profile or the server's origin in
 * place before calling launch(). The saved profile is a pair of entries: "_0" holds the text and
 * "_1" a digest made from that text. The last test goes on to send the running application to the
 * background and back.
 */
#include "engine/app/GLView.h"
#include "engine/app/StartUp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/menu/CoverScene.h"
#include "game/profile/Player.h"
#include "game/services/Networker.h"
#include "game/services/Util.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::AudioEngine;
using engine::Director;

namespace {

// Returns the value of a "Name: value" header line: for "Key: abc" the separator is found at 3,
// and the text from 5 on is "abc". The line has to contain a colon followed by a space.
std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

// Each test is its own process: one launch each, as on a phone.
class AppLaunch : public testing::Test {
protected:
    // The store's directory is set before a test touches the store or launches, so that both use
    // the test's data.
    void SetUp() override { engine::KeyValueStore::setDirectory(testsupport::dataDir()); }

    // The frame runs whatever the launch returned, and the result is kept until after it. Callers
    // can therefore check the running scene and the first frame's effects straight away.
    static bool launch() {
        const bool launched = engine::StartUp::launch(nullptr, nullptr, nullptr);
        Director::getInstance()->mainLoop(1.f / 60);
        return launched;
    }
    static std::string storedProfile() { return engine::KeyValueStore::getInstance()->getStringForKey("_0"); }
    // A saved profile holding only the two sound switches.
    static void storeSwitches(bool music, bool sound) {
        // Builds the JSON by hand: storeSwitches(false, true) gives an object with the music key
        // set to false and the sound key set to true. Keys go through Util::TAG, and the digest
        // under "_1" has to be made from exactly this text.
        const std::string text =
            "{\"" + Util::TAG(Player::KEY_MusicEffect) + "\":" + (music ? "true" : "false") + ",\"" +
            Util::TAG(Player::KEY_SoundEffect) + "\":" + (sound ? "true" : "false") + "}";
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        store->setStringForKey("_0", text);
        store->setStringForKey("_1", Player::EncodeMD5String(text));
        store->flush();
    }
    static bool coverSceneRuns() {
        engine::Scene* scene = Director::getInstance()->getRunningScene();
        // The size is checked before front() is called, which is not allowed on an empty list.
        return scene != nullptr && scene->getChildren().size() == 1 &&
               dynamic_cast<CoverScene*>(scene->getChildren().front()) != nullptr;
    }
};

} // namespace

TEST_F(AppLaunch, MakesTheMyGameViewLoadsTheProfileAndRunsTheCoverScene) {
    Director* director = Director::getInstance();
    // Both settings start at values the launch has to change: statistics shown and 30 frames a
    // second. The later checks would prove nothing if they already matched.
    director->setDisplayStats(true);
    director->setAnimationInterval(1.f / 30);
    ASSERT_TRUE(launch());
    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "My Game");
    EXPECT_EQ(view->getFrameSize(), engine::Size(1136, 640));
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.f / 60);
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    EXPECT_TRUE(coverSceneRuns());
    // The test stores no profile itself, so the text is the one the launch leaves, and its digest
    // has to match.
    const std::string text = storedProfile();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey("_1"), Player::EncodeMD5String(text));
    EXPECT_EQ(Player::getInstance()->m_vAchievements.size(), 39u);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicPath(), "Audio/MainMenu/title.ogg");
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicLooping());
}

TEST_F(AppLaunch, AViewAlreadySetKeepsItsFrameSize) {
    // 960 by 640 differs from the 1136 by 640 a launch gives the view it makes, so a replaced or
    // resized view would be noticed.
    engine::GLView* own = engine::GLView::createWithRect("phone", engine::Rect(0, 0, 960, 640));
    Director::getInstance()->setOpenGLView(own);
    ASSERT_TRUE(launch());
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), own);
    EXPECT_EQ(own->getFrameSize(), engine::Size(960, 640));
    EXPECT_TRUE(coverSceneRuns());
}

TEST_F(AppLaunch, TheCoverSceneFindsTheLoadedMusicSwitch) {
    // The switches have to be saved before the launch, since the cover scene sets the music's
    // volume from the loaded profile.
    storeSwitches(false, true);
    ASSERT_TRUE(launch());
    EXPECT_FALSE(Player::getInstance()->m_bMusicEffect);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "the music runs, silent";
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.f);
}

TEST_F(AppLaunch, TheLaunchLogsInThenAsksForTheConfiguration) {
    // The server gets the bare values of the two credential headers, and its object and address
    // are ready before the launch sends its first request.
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    cloud.createObject("Configure", {{"GDT_AD", "0"}});
    engine::HttpClient::getInstance()->setOrigin(cloud.getOrigin());
    ASSERT_TRUE(launch());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The stored "0" turns the flag off, so the flag going false marks the arrival of the
    // configuration. Frames keep running while the replies are awaited. After ten seconds the loop
    // gives up and the checks below report what is absent.
    while (Player::getInstance()->m_bGdtAd && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Director::getInstance()->mainLoop(1.f / 60);
    }
    const std::vector<tools::LoopbackCloud::Request> requests = cloud.getRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].target, "POST /1.1/classes/Login");
    EXPECT_EQ(requests[1].method + " " + requests[1].target, "GET /1.1/classes/Configure");
    EXPECT_EQ(Player::getInstance()->m_nLoginCounter, 1);
    EXPECT_FALSE(Player::getInstance()->m_bGdtAd);
}

TEST_F(AppLaunch, BackgroundStopsFramesAndPausesMusicEvenTwiceAndForegroundRestartsBoth) {
    ASSERT_TRUE(launch());
    AudioEngine* audio = AudioEngine::getInstance();
    const size_t eventsBefore = audio->getEvents().size();
    engine::StartUp::enterBackground();
    engine::StartUp::enterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    engine::StartUp::enterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    std::vector<AudioEngine::Event::Type> requests;
    // Starts at the count taken before the first call, so that audio events of the launch itself
    // are left out. Each background call asks for a pause, even when the music is already paused,
    // yet one foreground call is enough to resume.
    for (size_t i = eventsBefore; i < audio->getEvents().size(); ++i) {
        requests.push_back(audio->getEvents()[i].type);
    }
    EXPECT_EQ(requests, (std::vector<AudioEngine::Event::Type>{AudioEngine::Event::Type::PauseMusic,
                                                               AudioEngine::Event::Type::PauseMusic,
                                                               AudioEngine::Event::Type::ResumeMusic}));
}
