#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/StandInJavaVM.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/WidgetTestSupport.h"
#include "game/profile/Player.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A running scene on a 1136 x 640 view for the menu screens: the source assets, the store in the test's
// data folder with every save counted, a first-start profile, and the recording Java VM.
class MenuFixture : public enginetest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(assetsDir());
        engine::KeyValueStore::setDirectory(dataDir());
        engine::KeyValueStore::setFlushObserver([this](size_t) {
            ++saves;
            if (onSave) {
                onSave();
            }
        });
        engine::JniHelper::setJavaVM(vm.getJavaVM());
        player()->initPlayerFirstTime();
    }

    void TearDown() override {
        engine::KeyValueStore::setFlushObserver(nullptr);
        engine::JniHelper::setJavaVM(nullptr);
        WidgetFixture::TearDown();
    }

    static Player* player() { return Player::getInstance(); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // The main menu takes no tap until its camera has flown to the reached region (1 s): the frames of
    // that entry, after which taps reach the menu and the screens opened over it.
    void runPastMenuEntry() { runFrames(61); }

    // Touches the widget at the centre of its content and lifts the finger there.
    void tapWidget(const engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->getContentSize();
        const engine::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(centre.x, centre.y);
    }

    // The Java calls since the last look, as the host prints them ("eventLog \"Talent_Reset\"").
    std::vector<std::string> takeJavaCalls() {
        std::vector<std::string> calls;
        for (const engine::StandInJavaVM::Call& call : vm.getCalls()) {
            calls.push_back(call.describe());
        }
        vm.clearCalls();
        return calls;
    }

    engine::StandInJavaVM vm;
    int saves = 0;
    // Run at each save, after the store's file was replaced: what the profile held then was saved.
    std::function<void()> onSave;
};

} // namespace testsupport
