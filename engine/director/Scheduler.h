#pragma once

#include "engine/base/Ref.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// A member function that takes the elapsed seconds, scheduled on a Ref (a node or any engine object).
using SEL_SCHEDULE = void (Ref::*)(float);

// The SEL_SCHEDULE of a member function of a Ref class: scheduleSelector(&Networker::poll).
template <typename T> SEL_SCHEDULE scheduleSelector(void (T::*selector)(float)) {
    static_assert(std::is_base_of<Ref, T>::value, "schedule a member function of a Ref class");
    return static_cast<SEL_SCHEDULE>(selector);
}

// Repeat count of a callback that runs until it is unscheduled.
constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

// Frame times are floats: a callback or action whose accumulated time falls this little (seconds)
// short of its due time is due now, so rounding never makes it slip a frame.
constexpr double TIME_TOLERANCE = 1e-6;

// Runs, once a frame, the per-frame updates (by priority: lower first, then in the order they were
// scheduled) and then the interval callbacks (in the order their targets were first scheduled). Every dt
// is multiplied by the time scale first. An interval callback accumulates time and runs at most once a
// frame, when the accumulated time reaches its interval (the first run waits for the delay, if any); the
// time past that carries toward the next run. A run is told the seconds since the run before (since
// scheduling, for the first), so what one callback is told adds up to the time that passed. A target is
// an opaque pointer the caller unschedules before it dies (nodes do so themselves). Main thread only,
// except `performFunctionInMainThread`.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    // A per-frame update: a plain function given its target, so the frame calls it without a wrapper.
    using UpdateFunction = void (*)(void* target, float dt);

    // The action manager's priority: it runs before every other update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // frame
    void update(float dt);
    float getTimeScale() const { return m_fTimeScale; }
    // Multiplies the dt of every update, callback and action (0.5 = half speed, 0 = frozen).
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // per-frame updates; scheduling a target twice keeps the first entry
    void scheduleUpdate(void* target, int priority, bool paused, UpdateFunction update);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // interval callbacks; scheduling the same key (or selector) of a target again changes its interval
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    // Removes the target's update and all its callbacks.
    void unscheduleAllForTarget(void* target);

    // pausing: a paused target's update and callbacks do not run and their time does not pass
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Queues a function to run on the main thread at the start of the next frame, after the functions
    // queued before it. Any thread.
    void performFunctionInMainThread(std::function<void()> function);
    // Runs the queued functions; the director calls it at the start of each frame. Functions queued while
    // these run wait for the next call.
    void runFunctionsInMainThread();

private:
    struct UpdateEntry;
    struct Timer;
    struct TimerTarget;

    static std::unique_ptr<Timer> makeTimer(float interval, unsigned int repeat, float delay);
    Timer* findTimer(const TimerTarget& owner, const std::string& key, SEL_SCHEDULE selector) const;
    TimerTarget& timerTargetFor(void* target, bool paused);
    void addTimer(void* target, bool paused, std::unique_ptr<Timer> timer);
    void removeTimer(Timer* timer);
    void runUpdates(float dt);
    void runTimers(float dt);
    void fire(Timer& timer, float elapsed);
    void compact();
    void setTargetPaused(const void* target, bool paused);

    float m_fTimeScale = 1.f;
    bool m_bUpdating = false;
    uint64_t m_uUpdate = 0;   // the number of the current (or last) update
    bool m_bRemovals = false; // entries marked removed and not yet swept

    std::vector<std::unique_ptr<UpdateEntry>> m_vUpdates; // sorted by priority, then arrival
    std::vector<std::unique_ptr<UpdateEntry>> m_vPendingUpdates;
    std::unordered_map<const void*, UpdateEntry*> m_mapUpdates;

    std::vector<std::unique_ptr<TimerTarget>> m_vTimerTargets; // in order of first scheduling
    std::unordered_map<const void*, TimerTarget*> m_mapTimerTargets;

    std::mutex m_mutexFunctions;
    std::vector<std::function<void()>> m_vFunctions;
};

} // namespace engine
