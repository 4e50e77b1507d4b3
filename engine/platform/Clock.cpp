/*
 * Serves wall and monotonic time from the system until a test or the host fixes one of them; the
 * two are fixed independently. All callers share one state behind one mutex. Time added by a
 * sleep, an explicit advance or a followed frame goes through the same helper, which moves just
 * the clocks that are fixed.
 */
#include "engine/platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct ClockState {
    std::mutex mutex;
    bool wallFixed = false;
    bool monotonicFixed = false;
    bool followFrames = false;
    time_t wallSeconds = 0;
    double wallFraction = 0.0; // kept apart so that frames add up to whole seconds
    double monotonicSeconds = 0.0;
};

ClockState& state() {
    static ClockState clockState;
    return clockState;
}

// The caller must hold the mutex: it is not recursive, so locking again here would deadlock.
void advanceLocked(ClockState& s, double seconds) {
    if (s.wallFixed) {
        // Rounding of many frame times must not hold a whole second back.
        constexpr double kTolerance = 1e-9;
        s.wallFraction += seconds;
        // Carries whole seconds over: 0.75 + 0.5 gives 1.25, so one second moves and 0.25 stays.
        // Ten frames of 0.1 sum to just under 1; the tolerance still counts them as a full second.
        const double whole = std::floor(s.wallFraction + kTolerance);
        s.wallSeconds += static_cast<time_t>(whole);
        // After such a rounded-up carry the difference is slightly negative, hence the clamp to 0.
        s.wallFraction = std::max(0.0, s.wallFraction - whole);
    }
    if (s.monotonicFixed) {
        s.monotonicSeconds += seconds;
    }
}

} // namespace

time_t Clock::now() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.wallFixed) {
        return s.wallSeconds;
    }
    return std::time(nullptr);
}

double Clock::monotonic() {
    ClockState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.monotonicFixed) {
            return s.monotonicSeconds;
        }
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::sleep(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    {
        ClockState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // One fixed clock is enough to skip the real wait; the lock ends with this block, so a
        // real sleep never holds up other threads.
        if (s.wallFixed || s.monotonicFixed) {
            advanceLocked(s, seconds);
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Clock::setFixedTime(time_t wallSeconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.wallFixed = true;
    s.wallSeconds = wallSeconds;
    // Drops the part second left from earlier advances, so the next whole second is a full second
    // away.
    s.wallFraction = 0.0;
}

void Clock::setFixedMonotonic(double seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.monotonicFixed = true;
    s.monotonicSeconds = seconds;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    advanceLocked(s, seconds);
}

void Clock::setFollowFrames(bool follow) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.followFrames = follow;
}

void Clock::useSystemClocks() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.wallFixed = false;
    s.monotonicFixed = false;
    s.followFrames = false;
}

bool Clock::isFixed() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.wallFixed || s.monotonicFixed;
}

// Does nothing unless following was switched on, so frames alone leave a fixed clock standing.
void Clock::frameElapsed(double dt) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.followFrames) {
        advanceLocked(s, dt);
    }
}

} // namespace engine
