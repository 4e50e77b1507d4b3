#pragma once

#include "engine/director/Scheduler.h"

#include <cstddef>
#include <vector>

namespace engine {

// The playback clock of one animation, shared by the skeletal and the bone-animation runtimes so that
// every animation of the game keeps one timing. It holds the time inside the current pass (seconds,
// 0 to the duration), the number of passes completed and the index of the next event of the pass.
//
// A caller steps it with the seconds a frame adds (`advance`), one occurrence at a time, so that it can
// stop delivering as soon as a listener replaced the animation. Within a step: events in time order,
// each once per pass; an event at (or after) the end time before that pass's completion; a looping
// animation completes at the end of every pass, and a long step runs through several passes in order;
// a non-looping one completes once and then holds at its end. Times within TIME_TOLERANCE of being due
// are due, as for the scheduler's timers. A looping animation shorter than MIN_LOOP plays as a
// non-looping one: a frame would run through dozens of its passes and all their events, and a pass
// within the time tolerance of its length would complete without end in one step. Plain value; any
// thread, one at a time.
class AnimationTimeline {
public:
    enum class OccurrenceKind { EVENT, COMPLETION };
    struct Occurrence {
        OccurrenceKind kind = OccurrenceKind::EVENT;
        size_t eventIndex = 0; // EVENT: the index into the event times
        int loopCount = 0;     // passes completed, this one included for a COMPLETION
    };

    // Seconds: the shortest pass that loops (well above the time tolerance, far below a frame).
    static constexpr float MIN_LOOP = 1e-3f;

    AnimationTimeline() = default;
    // Starts at time 0. `eventTimes` (seconds, ascending) is not owned and must outlive the timeline's
    // use; null means no events.
    AnimationTimeline(float duration, bool loop, const std::vector<float>* eventTimes);

    // Moves the time forward by up to `remaining` seconds: to the next occurrence within them (returns
    // true with it in `occurrence`, `remaining` reduced by the time consumed), or, when none is due,
    // by all of them (returns false, `remaining` 0). A finished timeline consumes everything.
    bool advance(double& remaining, Occurrence& occurrence);
    // The step of most frames: when nothing is due within `seconds`, moves the time by all of them and
    // returns true, exactly as `advance` would have; otherwise changes nothing and returns false (the
    // caller then steps with `advance`).
    bool advanceQuietly(double seconds) {
        if (m_bFinished) {
            return true;
        }
        if (m_dNextDue <= m_dTime + seconds + TIME_TOLERANCE) {
            return false;
        }
        m_dTime += seconds;
        return true;
    }
    // The time inside the current pass that `remaining` more seconds reach, capped at the pass's end.
    float timeAfter(double remaining) const;

    float getDuration() const { return m_fDuration; }
    bool isLoop() const { return m_bLoop; }
    float getTime() const { return static_cast<float>(m_dTime); }
    int getLoopCount() const { return m_nLoopCount; }
    // A non-looping animation that reached its end.
    bool isFinished() const { return m_bFinished; }

private:
    size_t eventCount() const { return m_pEventTimes ? m_pEventTimes->size() : 0; }
    // The time in the pass of what comes next: the next event (one keyed past the end at the end), else
    // the pass's end.
    double nextDue() const;

    float m_fDuration = 0.f;
    bool m_bLoop = false;
    const std::vector<float>* m_pEventTimes = nullptr; // not owned
    double m_dTime = 0.0; // kept as the scheduler keeps time, so the tolerance holds over a long pass
    int m_nLoopCount = 0;
    size_t m_nNextEvent = 0;
    double m_dNextDue = 0.0; // nextDue(), kept as the pass moves on
    bool m_bFinished = false;
};

} // namespace engine
