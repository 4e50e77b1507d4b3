/*
 * Moves a ProgressTimer's percentage in a straight line between two values, checking the target's
 * type at each use so that any other node is left alone.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->m_fFrom = fromPercentage;
    action->m_fTo = toPercentage;
    action->autorelease();
    return action;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_fDuration, m_fFrom, m_fTo);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(m_fDuration, m_fTo, m_fFrom);
}

// Computed from the two ends each time: from 20 to 80, t = 0.25 gives 35.
void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_pTarget)) {
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * t);
    }
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->m_fTo = percentage;
    action->autorelease();
    return action;
}

ProgressTo* ProgressTo::clone() const {
    return create(m_fDuration, m_fTo);
}

// Replaces the starting value on every start, so `clone` need only copy the goal. With a target of
// another type the old value stays, and `update` does not use it.
void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        m_fFrom = timer->getPercentage();
    }
}

} // namespace engine
