#pragma once

#include "engine/SceneFixture.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/FileUtils.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <string>
#include <vector>

namespace enginetest {

// A running scene whose resource root is the test's data folder, where the cases write their own small
// skeleton and armature files; `delivered` collects what listeners saw, each line prefixed by the frame.
class AnimationFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    }
    void TearDown() override {
        engine::ArmatureDataManager::getInstance()->removeAll();
        SceneFixture::TearDown();
    }

    // Writes `P.json` with the text and an empty `P.atlas`.
    static void writeSkeleton(const std::string& path, const std::string& json) {
        testsupport::writeFile(testsupport::dataDir(), path + ".json", json);
        testsupport::writeFile(testsupport::dataDir(), path + ".atlas", "");
    }
    static void writeFile(const std::string& path, const std::string& text) {
        testsupport::writeFile(testsupport::dataDir(), path, text);
    }

    // Runs frames one by one, counting them in `frame`.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            director->mainLoop(kFrame);
        }
    }
    void note(const std::string& what) { delivered.push_back(std::to_string(frame) + ":" + what); }

    int frame = 0;
    std::vector<std::string> delivered;
};

} // namespace enginetest
