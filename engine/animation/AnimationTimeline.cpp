#include "engine/animation/AnimationTimeline.h"

#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {

AnimationTimeline::AnimationTimeline(float duration, bool loop, const std::vector<float>* eventTimes)
    : m_fDuration(std::max(duration, 0.f)), m_bLoop(loop && m_fDuration >= MIN_LOOP),
      m_pEventTimes(eventTimes) {}

bool AnimationTimeline::advance(float& remaining, Occurrence& occurrence) {
    if (m_bFinished) {
        remaining = 0.f;
        return false;
    }
    const double reach = static_cast<double>(m_fTime) + remaining + TIME_TOLERANCE;
    if (m_nNextEvent < eventCount()) {
        // An event keyed past the end belongs to the end of the pass.
        const float due = std::min((*m_pEventTimes)[m_nNextEvent], m_fDuration);
        if (due <= reach) {
            remaining = std::max(remaining - std::max(due - m_fTime, 0.f), 0.f);
            m_fTime = std::max(m_fTime, due);
            occurrence = {OccurrenceKind::EVENT, m_nNextEvent++, m_nLoopCount};
            return true;
        }
    }
    if (m_fDuration <= reach) {
        remaining = std::max(remaining - std::max(m_fDuration - m_fTime, 0.f), 0.f);
        ++m_nLoopCount;
        if (m_bLoop) {
            m_fTime = 0.f;
            m_nNextEvent = 0;
        } else {
            m_fTime = m_fDuration;
            m_bFinished = true;
            remaining = 0.f;
        }
        occurrence = {OccurrenceKind::COMPLETION, 0, m_nLoopCount};
        return true;
    }
    m_fTime += remaining;
    remaining = 0.f;
    return false;
}

float AnimationTimeline::timeAfter(float remaining) const {
    return std::min(m_fTime + std::max(remaining, 0.f), m_fDuration);
}

} // namespace engine
