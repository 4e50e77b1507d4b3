#include "engine/animation/AnimationTimeline.h"

#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {

AnimationTimeline::AnimationTimeline(float duration, bool loop, const std::vector<float>* eventTimes)
    : m_fDuration(std::max(duration, 0.f)), m_bLoop(loop && m_fDuration >= MIN_LOOP),
      m_pEventTimes(eventTimes) {}

bool AnimationTimeline::advance(double& remaining, Occurrence& occurrence) {
    if (m_bFinished) {
        remaining = 0.0;
        return false;
    }
    const double reach = m_dTime + remaining + TIME_TOLERANCE;
    if (m_nNextEvent < eventCount()) {
        // An event keyed past the end belongs to the end of the pass.
        const double due = std::min((*m_pEventTimes)[m_nNextEvent], m_fDuration);
        if (due <= reach) {
            remaining = std::max(remaining - std::max(due - m_dTime, 0.0), 0.0);
            m_dTime = std::max(m_dTime, due);
            occurrence = {OccurrenceKind::EVENT, m_nNextEvent++, m_nLoopCount};
            return true;
        }
    }
    if (m_fDuration <= reach) {
        remaining = std::max(remaining - std::max(m_fDuration - m_dTime, 0.0), 0.0);
        ++m_nLoopCount;
        if (m_bLoop) {
            m_dTime = 0.0;
            m_nNextEvent = 0;
        } else {
            m_dTime = m_fDuration;
            m_bFinished = true;
            remaining = 0.0;
        }
        occurrence = {OccurrenceKind::COMPLETION, 0, m_nLoopCount};
        return true;
    }
    m_dTime += remaining;
    remaining = 0.0;
    return false;
}

float AnimationTimeline::timeAfter(double remaining) const {
    return static_cast<float>(std::min(m_dTime + std::max(remaining, 0.0), static_cast<double>(m_fDuration)));
}

} // namespace engine
