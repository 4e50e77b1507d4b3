#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "host/RunSummary.h"
#include "host/Script.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Drives the engine for the script commands: frames at the director's fixed interval, one finger and
// the back key through the GL view, the results of expectations. After every frame it reports a change
// of the running scene on the timeline ("scene CLASS") and lets the run's summary watch the battles. Main
// thread only.
class ScriptRunner {
public:
    // Runs the lines in order; a failed expectation does not stop the script.
    void run(const std::vector<ScriptLine>& lines);

    // frames
    void runFrames(int count);
    // The frames run through runFrames (a whole run may hold more than one frame count).
    int64_t getFramesRun() const { return m_nFramesRun; }
    // The number of frames that make up the seconds (rounded to the nearest frame; at most INT32_MAX,
    // which the host's limit on seconds keeps clear of at 60 frames a second).
    int framesFor(double seconds) const;
    // Prints "scene CLASS" when the running scene is another than at the last call.
    void reportSceneChange();

    // input: finger 0, world coordinates (design pixels, origin bottom-left)
    void touchBegan(const engine::Vec2& location);
    void touchMoved(const engine::Vec2& location);
    void touchEnded(const engine::Vec2& location);
    void pressBackKey();

    // results: "expect ok LINE" or "expect failed LINE: DETAIL" on the timeline
    void expect(const ScriptLine& line, bool passed, const std::string& detail);
    bool hasFailed() const { return m_bFailed; }

    // what the run did for the player (the `summary` line)
    RunSummary& summary() { return m_summary; }

private:
    engine::WeakRef<engine::Scene> m_lastScene;
    bool m_bSceneReported = false;
    bool m_bFailed = false;
    int64_t m_nFramesRun = 0;
    RunSummary m_summary;
};

} // namespace host
