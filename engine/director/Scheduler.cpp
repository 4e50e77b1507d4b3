/*
 * Steps per-frame updates and interval timers from two lists of heap records, with a map for each
 * that finds a target's live record. Callbacks may schedule and unschedule freely during a step,
 * because removal only marks a record and `compact` sweeps the marks once no walk is running. New
 * updates wait in a pending list until then, while new timers join their target at once but carry
 * the number of the first update that may count them. Functions from other threads pass through a
 * separate queue behind a mutex.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Owned by `m_vUpdates` or `m_vPendingUpdates`. Being on the heap, it keeps its address when it
// moves between them, so the pointer in `m_mapUpdates` stays valid.
struct Scheduler::UpdateEntry {
    void* target = nullptr;
    UpdateFunction update = nullptr;
    int priority = 0;
    bool paused = false;
    bool removed = false;
};

// Runs either a selector or a callback. A null `selector` marks the keyed kind, which `findTimer`
// tells apart by `key`.
struct Scheduler::Timer {
    Callback callback;
    SEL_SCHEDULE selector = nullptr;
    Ref* selectorTarget = nullptr;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    // Runs after the first one: 0 runs once, 2 runs three times.
    unsigned int repeat = REPEAT_FOREVER;
    unsigned int timesExecuted = 0;
    double elapsed = 0.0;  // toward the next run: what a run is due at carries over
    double sinceRun = 0.0; // since the last run (since scheduling, for the first): what the next is told
    bool waitingForDelay = false;
    bool removed = false;
    uint64_t firstUpdate = 0; // the number of the first update that counts its time
    TimerTarget* owner = nullptr;
};

// Once `removed` is set the record is out of the map, so scheduling the same target again starts a
// new record at the end of the list.
struct Scheduler::TimerTarget {
    void* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

// Defined here because destroying the lists of `unique_ptr` needs the complete record types, which
// the header only declares.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::update(float dt) {
    dt *= m_fTimeScale;
    m_bUpdating = true;
    // Raised before the walks, so a timer added by a callback gets a higher `firstUpdate` and sits
    // this update out.
    ++m_uUpdate;
    runUpdates(dt);
    runTimers(dt);
    m_bUpdating = false;
    // Nothing to sweep or join on most frames: then the lists are left as they are.
    if (m_bRemovals || !m_vPendingUpdates.empty()) {
        compact();
    }
}

void Scheduler::runUpdates(float dt) {
    // Entries scheduled during the walk wait in m_vPendingUpdates, so indices stay valid.
    for (size_t i = 0; i < m_vUpdates.size(); ++i) {
        UpdateEntry& entry = *m_vUpdates[i];
        // Tested when the walk gets there, so an update removed or paused by an earlier one is
        // already skipped this frame.
        if (!entry.removed && !entry.paused) {
            entry.update(entry.target, dt);
        }
    }
}

void Scheduler::runTimers(float dt) {
    // Both counts are taken up front, so targets and timers added by callbacks are not visited.
    // The references below survive a growing vector because the records themselves do not move.
    const size_t targetCount = m_vTimerTargets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TimerTarget& owner = *m_vTimerTargets[t];
        const size_t timerCount = owner.timers.size();
        // The owner is tested again before each timer, since the last callback may have removed or
        // paused the whole target.
        for (size_t i = 0; i < timerCount && !owner.removed && !owner.paused; ++i) {
            Timer& timer = *owner.timers[i];
            if (timer.removed || timer.firstUpdate > m_uUpdate) {
                continue;
            }
            timer.elapsed += dt;
            timer.sinceRun += dt;
            // The delay replaces the interval for the first run: delay 2 and interval 0.5 run at
            // 2, 2.5, 3.
            const double due = timer.waitingForDelay ? timer.delay : timer.interval;
            if (timer.elapsed + TIME_TOLERANCE < due) {
                continue;
            }
            const float told = static_cast<float>(timer.sinceRun);
            timer.sinceRun = 0.0;
            // May end slightly below zero when the tolerance let the run through early; the
            // shortfall then counts against the next run.
            timer.elapsed -= due;
            timer.waitingForDelay = false;
            if (timer.interval <= 0.0) {
                // An interval of 0 runs every frame and carries nothing over; it must not reach
                // the `fmod` below, which has no result for a zero divisor.
                timer.elapsed = 0.0;
            } else if (timer.elapsed >= timer.interval) {
                // Whole intervals missed in a long frame are dropped and the phase is kept: with
                // interval 0.5 and 1.7 elapsed, 1.2 is left after the subtraction and 0.2 after
                // this, so there is one run instead of three.
                timer.elapsed = std::fmod(timer.elapsed, timer.interval);
            }
            ++timer.timesExecuted;
            fire(timer, told);
            if (timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat) {
                removeTimer(&timer);
            }
        }
    }
}

void Scheduler::fire(Timer& timer, float elapsed) {
    if (timer.selector) {
        (timer.selectorTarget->*timer.selector)(elapsed);
    } else {
        // The callback may unschedule itself, which must not destroy the function while it runs.
        Callback callback = timer.callback;
        callback(elapsed);
    }
}

// Destroys records, so it must not run while a walk holds references to them; callers test
// `m_bUpdating` first.
void Scheduler::compact() {
    m_bRemovals = false;
    auto isRemoved = [](const auto& item) { return item->removed; };
    m_vUpdates.erase(std::remove_if(m_vUpdates.begin(), m_vUpdates.end(), isRemoved), m_vUpdates.end());
    for (auto& pending : m_vPendingUpdates) {
        // Scheduled and unscheduled within the same update; the `clear` below destroys it.
        if (pending->removed) {
            continue;
        }
        // The upper bound lands behind entries of equal priority, which keeps arrival order: a
        // pending 0 joining 0, 0, 5 goes in just before the 5.
        auto at =
            std::upper_bound(m_vUpdates.begin(), m_vUpdates.end(), pending->priority,
                             [](int priority, const auto& entry) { return priority < entry->priority; });
        m_vUpdates.insert(at, std::move(pending));
    }
    m_vPendingUpdates.clear();
    for (auto& owner : m_vTimerTargets) {
        owner->timers.erase(std::remove_if(owner->timers.begin(), owner->timers.end(), isRemoved),
                            owner->timers.end());
    }
    m_vTimerTargets.erase(std::remove_if(m_vTimerTargets.begin(), m_vTimerTargets.end(), isRemoved),
                          m_vTimerTargets.end());
}

// per-frame updates

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, UpdateFunction update) {
    // The map holds unremoved entries only, pending ones included, so a target unscheduled earlier
    // in this update can be scheduled afresh.
    if (m_mapUpdates.count(target)) {
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    entry->update = update;
    m_mapUpdates[target] = entry.get();
    m_vPendingUpdates.push_back(std::move(entry));
    if (!m_bUpdating) {
        compact();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = m_mapUpdates.find(target);
    if (found == m_mapUpdates.end()) {
        return;
    }
    // Marked before the erase, which invalidates `found`.
    found->second->removed = true;
    m_mapUpdates.erase(found);
    m_bRemovals = true;
    if (!m_bUpdating) {
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return m_mapUpdates.count(target) != 0;
}

// interval callbacks

Scheduler::Timer* Scheduler::findTimer(const TimerTarget& owner, const std::string& key,
                                       SEL_SCHEDULE selector) const {
    for (const auto& timer : owner.timers) {
        // Selector timers match on the selector alone; keys are compared only when both selectors
        // are null.
        if (!timer->removed && timer->selector == selector && (selector || timer->key == key)) {
            return timer.get();
        }
    }
    return nullptr;
}

Scheduler::TimerTarget& Scheduler::timerTargetFor(void* target, bool paused) {
    auto found = m_mapTimerTargets.find(target);
    if (found != m_mapTimerTargets.end()) {
        // The `paused` argument counts only for a new record. A timer added to a paused target
        // waits with the others.
        return *found->second;
    }
    auto owner = std::make_unique<TimerTarget>();
    owner->target = target;
    owner->paused = paused;
    TimerTarget& result = *owner;
    m_mapTimerTargets[target] = owner.get();
    m_vTimerTargets.push_back(std::move(owner));
    return result;
}

void Scheduler::addTimer(void* target, bool paused, std::unique_ptr<Timer> timer) {
    TimerTarget& owner = timerTargetFor(target, paused);
    // Only the interval is taken over. The existing timer keeps its callback, repeat count, delay
    // and accumulated time, and the new one is discarded.
    if (Timer* existing = findTimer(owner, timer->key, timer->selector)) {
        existing->interval = timer->interval;
        return;
    }
    timer->owner = &owner;
    // Its time counts from the next update, so one scheduled during an update waits for the next frame.
    timer->firstUpdate = m_uUpdate + 1;
    owner.timers.push_back(std::move(timer));
}

std::unique_ptr<Scheduler::Timer> Scheduler::makeTimer(float interval, unsigned int repeat, float delay) {
    auto timer = std::make_unique<Timer>();
    // A negative interval becomes 0, which means every frame.
    timer->interval = std::max(0.f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.f, delay);
    // Without a delay the first run waits one full interval.
    timer->waitingForDelay = delay > 0.f;
    return timer;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    auto timer = makeTimer(interval, repeat, delay);
    timer->callback = std::move(callback);
    timer->key = key;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    auto timer = makeTimer(interval, repeat, delay);
    timer->selector = selector;
    timer->selectorTarget = target;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::removeTimer(Timer* timer) {
    timer->removed = true;
    m_bRemovals = true;
    TimerTarget* owner = timer->owner;
    const bool empty = std::all_of(owner->timers.begin(), owner->timers.end(),
                                   [](const auto& each) { return each->removed; });
    // The last live timer takes its target's record with it, so the map never keeps a target whose
    // timers are all marked removed.
    if (empty) {
        owner->removed = true;
        m_mapTimerTargets.erase(owner->target);
    }
    if (!m_bUpdating) {
        compact();
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto found = m_mapTimerTargets.find(target);
    if (found == m_mapTimerTargets.end()) {
        return;
    }
    if (Timer* timer = findTimer(*found->second, key, nullptr)) {
        removeTimer(timer);
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    auto found = m_mapTimerTargets.find(target);
    // A null selector would make `findTimer` look for a keyed timer with an empty key.
    if (found == m_mapTimerTargets.end() || !selector) {
        return;
    }
    if (Timer* timer = findTimer(*found->second, std::string(), selector)) {
        removeTimer(timer);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto found = m_mapTimerTargets.find(target);
    return found != m_mapTimerTargets.end() && findTimer(*found->second, key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    auto found = m_mapTimerTargets.find(target);
    return selector && found != m_mapTimerTargets.end() &&
           findTimer(*found->second, std::string(), selector) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Updates and timers are recorded separately, so this runs even for a target without timers,
    // before the early return.
    unscheduleUpdate(target);
    auto found = m_mapTimerTargets.find(target);
    if (found == m_mapTimerTargets.end()) {
        return;
    }
    TimerTarget* owner = found->second;
    for (auto& timer : owner->timers) {
        timer->removed = true;
    }
    owner->removed = true;
    m_mapTimerTargets.erase(found);
    m_bRemovals = true;
    if (!m_bUpdating) {
        compact();
    }
}

// pausing

void Scheduler::pauseTarget(void* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(void* target) {
    setTargetPaused(target, false);
}

// Sets the flag on records that exist now. Pausing a target with nothing scheduled is not
// remembered; what is scheduled later follows its own `paused` argument.
void Scheduler::setTargetPaused(const void* target, bool paused) {
    if (auto found = m_mapUpdates.find(target); found != m_mapUpdates.end()) {
        found->second->paused = paused;
    }
    if (auto found = m_mapTimerTargets.find(target); found != m_mapTimerTargets.end()) {
        found->second->paused = paused;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    // The timers' flag is asked first and the update's only when there are no timers; the two can
    // differ, as each is set when its record is made. An unknown target counts as not paused.
    if (auto found = m_mapTimerTargets.find(target); found != m_mapTimerTargets.end()) {
        return found->second->paused;
    }
    if (auto found = m_mapUpdates.find(target); found != m_mapUpdates.end()) {
        return found->second->paused;
    }
    return false;
}

// main-thread queue

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(m_mutexFunctions);
    m_vFunctions.push_back(std::move(function));
}

void Scheduler::runFunctionsInMainThread() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_mutexFunctions);
        // The queue is swapped out under the lock and run after its release, so a function may
        // queue another without deadlocking, and other threads do not wait while these run.
        functions.swap(m_vFunctions);
    }
    for (auto& function : functions) {
        function();
    }
}

} // namespace engine
