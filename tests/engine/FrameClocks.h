#pragma once

#include "engine/director/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace enginetest {

// A frame time and a time scale: the scheduler hands every update the frame time times the time scale,
// in float.
struct FrameClock {
    float frame;
    float timeScale;

    float scaledFrame() const { return frame * timeScale; }
    std::string name() const {
        return "frame 1/" + std::to_string(std::lround(1.f / frame)) + " s, time scale " +
               std::to_string(timeScale);
    }
    // The rule every clock of the engine keeps: what is due `seconds` after the start comes in the first
    // frame (counted from 1) whose scaled time reaches it within the time tolerance.
    int dueFrame(double seconds) const {
        const double dt = scaledFrame();
        int due = std::max(1, static_cast<int>(std::floor((seconds - engine::TIME_TOLERANCE) / dt)));
        while (due * dt + engine::TIME_TOLERANCE < seconds) {
            ++due;
        }
        return due;
    }
};

// The game's frame times and time scales: none, the flash-kill chance's, a boss death's, the fury kill's.
inline constexpr FrameClock FRAME_CLOCKS[] = {{1.f / 60.f, 1.f},   {1.f / 60.f, 1.01f}, {1.f / 60.f, 0.5f},
                                              {1.f / 60.f, 0.33f}, {1.f / 30.f, 1.f},   {1.f / 30.f, 1.01f},
                                              {1.f / 30.f, 0.5f},  {1.f / 30.f, 0.33f}};

} // namespace enginetest
