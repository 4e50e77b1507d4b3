/*
 * Steps a playback clock from one due point to the next. The cached due time decides whether a
 * step ends quietly or yields an event or completion, so it is recomputed whenever the event index
 * changes.
 */
#include "engine/animation/AnimationTimeline.h"

#include <algorithm>

namespace engine {

// The initialiser of m_dNextDue reads the duration, event times and event index, so those must
// stay declared before it.
AnimationTimeline::AnimationTimeline(float duration, bool loop, const std::vector<float>* eventTimes)
    : m_fDuration(std::max(duration, 0.f)), m_bLoop(loop && m_fDuration >= MIN_LOOP),
      m_pEventTimes(eventTimes), m_dNextDue(nextDue()) {}

double AnimationTimeline::nextDue() const {
    // An event keyed past the end belongs to the end of the pass.
    return m_nNextEvent < eventCount() ? std::min((*m_pEventTimes)[m_nNextEvent], m_fDuration) : m_fDuration;
}

bool AnimationTimeline::advance(double& remaining, Occurrence& occurrence) {
    if (m_bFinished) {
        remaining = 0.0;
        return false;
    }
    // With a looping 1 s pass, an event at 0.5 and 1.2 s remaining, successive calls give the
    // event (0.7 left), the completion (0.2 left), then false at time 0.2.
    const double reach = m_dTime + remaining + TIME_TOLERANCE;
    if (!(m_dNextDue <= reach)) {
        m_dTime += remaining;
        remaining = 0.0;
        return false;
    }
    if (m_nNextEvent < eventCount()) {
        const double due = m_dNextDue;
        // An occurrence may be due slightly beyond the remaining time, within the tolerance; the
        // clamp keeps the remainder from going negative.
        remaining = std::max(remaining - std::max(due - m_dTime, 0.0), 0.0);
        m_dTime = std::max(m_dTime, due);
        occurrence = {OccurrenceKind::EVENT, m_nNextEvent++, m_nLoopCount};
        m_dNextDue = nextDue();
        return true;
    }
    remaining = std::max(remaining - std::max(m_fDuration - m_dTime, 0.0), 0.0);
    ++m_nLoopCount;
    if (m_bLoop) {
        m_dTime = 0.0;
        m_nNextEvent = 0;
        m_dNextDue = nextDue();
    } else {
        m_dTime = m_fDuration;
        m_bFinished = true;
        remaining = 0.0;
    }
    occurrence = {OccurrenceKind::COMPLETION, 0, m_nLoopCount};
    return true;
}

float AnimationTimeline::timeAfter(double remaining) const {
    return static_cast<float>(std::min(m_dTime + std::max(remaining, 0.0), static_cast<double>(m_fDuration)));
}

} // namespace engine
