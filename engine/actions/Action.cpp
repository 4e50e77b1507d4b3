/*
 * Gives the base behaviour that concrete actions build on: starting binds the target and resets
 * progress, stepping turns elapsed time into a call of update, and stopping clears the target.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    m_pTarget = target;
    m_pOriginalTarget = target;
}

void Action::stop() {
    m_pTarget = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_bDone = false;
}

void ActionInstant::step(float) {
    m_bDone = true;
    update(1.f);
}

bool ActionInterval::initWithDuration(float duration) {
    m_fDuration = std::max(0.f, duration);
    return true;
}

bool ActionInterval::isDone() const {
    // The same tolerance as in progressAt, so the step that applies progress 1 is also the one
    // that reports done.
    return m_dElapsed + TIME_TOLERANCE >= m_fDuration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_dElapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_dElapsed += dt;
    updateAt(std::max(m_dElapsed, 0.0));
}

} // namespace engine
