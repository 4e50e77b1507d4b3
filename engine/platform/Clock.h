#pragma once

#include <ctime>

namespace engine {

// The platform's clocks: the wall clock (whole seconds since the epoch, as time(2)) and a monotonic
// clock (seconds from an arbitrary start). Tests and the host can fix either; a fixed clock moves only
// through `advance`, `sleep` or, when following frames, each frame's dt. Any thread.
class Clock {
public:
    static time_t now();
    static double monotonic();
    // Sleeps for the seconds; with a fixed clock, advances it instead and returns at once.
    static void sleep(double seconds);

    // test and host hooks
    static void setFixedTime(time_t wallSeconds);
    static void setFixedMonotonic(double seconds);
    // Moves the fixed clocks forward (no effect on a system clock).
    static void advance(double seconds);
    // When on, each frame's (unscaled) dt advances the fixed clocks.
    static void setFollowFrames(bool follow);
    // Back to the system clocks.
    static void useSystemClocks();
    static bool isFixed();

    // Called by the director after each frame.
    static void frameElapsed(double dt);
};

} // namespace engine
