/*
 * Bends the progress of an inner interval action. The wrapper counts the elapsed time itself,
 * turns it into linear progress, puts that through its curve and hands the result to the inner
 * action's update. It does not step the inner action, whose own elapsed time stays at 0. Start and
 * stop are passed on so that both work on the same target.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;

} // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    m_ptrInner = action;
    // A null inner action gives a duration of 0, so the ease ends on its first step and changes
    // nothing.
    return initWithDuration(action ? action->getDuration() : 0.f);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_ptrInner) {
        m_ptrInner->startWithTarget(target);
    }
}

void ActionEase::stop() {
    if (m_ptrInner) {
        m_ptrInner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_ptrInner && m_pTarget) {
        // The end skips the curve because not every curve reaches 1 there: EaseExponentialOut
        // gives 1 - 2^-10, about 0.999, which would leave the target just short of its end state.
        m_ptrInner->update(t >= 1.f ? 1.f : ease(t));
    }
}

// The clone gets its own copy of the inner action, because an action runs on one target at a time.
#define ENGINE_EASE_FACTORY(Class)                                                                           \
    Class* Class::create(ActionInterval* action) {                                                           \
        auto* ease = new Class();                                                                            \
        ease->initWithAction(action);                                                                        \
        ease->autorelease();                                                                                 \
        return ease;                                                                                         \
    }                                                                                                        \
    Class* Class::clone() const {                                                                            \
        return create(m_ptrInner ? m_ptrInner->clone() : nullptr);                                           \
    }

#define ENGINE_RATE_EASE_FACTORY(Class)                                                                      \
    Class* Class::create(ActionInterval* action, float rate) {                                               \
        auto* ease = new Class();                                                                            \
        ease->initWithAction(action);                                                                        \
        ease->m_fRate = rate;                                                                                \
        ease->autorelease();                                                                                 \
        return ease;                                                                                         \
    }                                                                                                        \
    Class* Class::clone() const {                                                                            \
        return create(m_ptrInner ? m_ptrInner->clone() : nullptr, m_fRate);                                  \
    }

ENGINE_RATE_EASE_FACTORY(EaseIn)
ENGINE_RATE_EASE_FACTORY(EaseOut)
ENGINE_RATE_EASE_FACTORY(EaseInOut)
ENGINE_EASE_FACTORY(EaseExponentialIn)
ENGINE_EASE_FACTORY(EaseExponentialOut)
ENGINE_EASE_FACTORY(EaseExponentialInOut)
ENGINE_EASE_FACTORY(EaseBackIn)
ENGINE_EASE_FACTORY(EaseBackOut)

#undef ENGINE_EASE_FACTORY
#undef ENGINE_RATE_EASE_FACTORY

float EaseIn::ease(float t) const {
    return std::pow(t, m_fRate);
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5: fast at first, slow toward the end.
    return std::pow(t, 1.f / m_fRate);
}

float EaseInOut::ease(float t) const {
    // Each half of the time covers half of the way. With rate 2, t = 0.25 doubles to 0.5 and gives
    // 0.125, while t = 0.75 doubles to 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    t *= 2.f;
    if (t < 1.f) {
        return 0.5f * std::pow(t, m_fRate);
    }
    return 1.f - 0.5f * std::pow(2.f - t, m_fRate);
}

float EaseExponentialIn::ease(float t) const {
    // The power alone is still 2^-10 at t = 0, so the start is set to exactly 0.
    return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
}

float EaseExponentialOut::ease(float t) const {
    return 1.f - std::pow(2.f, -10.f * t);
}

float EaseExponentialInOut::ease(float t) const {
    if (t <= 0.f) {
        return 0.f;
    }
    t *= 2.f;
    if (t < 1.f) {
        return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
    }
    return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}

float EaseBackIn::ease(float t) const {
    // Negative until t is about 0.63 (1.70158 / 2.70158), which pulls the target backwards first,
    // and 1 at t = 1.
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    // Shifted to run from -1 to 0, which mirrors the curve of EaseBackIn: t = 0.5 becomes -0.5 and
    // gives about 1.09, already past the end.
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

} // namespace engine
