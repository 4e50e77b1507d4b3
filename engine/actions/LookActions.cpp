/*
 * Blends a target's opacity or colour from its value at the start towards a goal.
 * `startWithTarget` records the starting value, so it must run before `update`, which works out
 * each channel afresh from that value and the progress rather than adding to the last result.
 * `mix` does the blending for fades and tints alike and keeps each channel within a byte.
 */
#include "engine/actions/LookActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The channel value at progress t: rounded half away from zero, then held to 0..255. Inline arithmetic
// rather than std::lround (a library call): for 0 < value < 254.5, floor(value + 0.5) in double is exact.
uint8_t mix(int from, int to, float t) {
    // From 0 to 255 at t = 0.5 this is 127.5, which ends up as 128.
    const float value = from + (to - from) * t;
    // Written as a negation so that NaN also gives 0 and never reaches the cast.
    if (!(value > 0.f)) {
        return 0;
    }
    if (value >= 254.5f) {
        return 255;
    }
    // The sum is made in double because in float the value just below 0.5 would round up to 1.
    return static_cast<uint8_t>(static_cast<double>(value) + 0.5);
}

} // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->m_uTo = opacity;
    return autoreleased(action);
}

FadeTo* FadeTo::clone() const {
    return create(m_fDuration, m_uTo);
}

// Reads the opacity now, not at creation, so a fade that follows another in a sequence carries on
// from where that one ended.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_uFrom = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_pTarget) {
        m_pTarget->setOpacity(mix(m_uFrom, m_uTo, t));
    }
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->m_uTo = 255;
    return autoreleased(action);
}

FadeIn* FadeIn::clone() const {
    return create(m_fDuration);
}

// Goes to 0, not back to the opacity the fade-in began with: one that started at 100 is reversed
// to 0.
FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(m_fDuration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->m_uTo = 0;
    return autoreleased(action);
}

FadeOut* FadeOut::clone() const {
    return create(m_fDuration);
}

FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(m_fDuration);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->m_colTo = color;
    return autoreleased(action);
}

TintTo* TintTo::clone() const {
    return create(m_fDuration, m_colTo);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_colFrom = target->getColor();
}

void TintTo::update(float t) {
    if (m_pTarget) {
        m_pTarget->setColor(Color3B(mix(m_colFrom.r, m_colTo.r, t), mix(m_colFrom.g, m_colTo.g, t),
                                    mix(m_colFrom.b, m_colTo.b, t)));
    }
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->m_nDeltaR = deltaRed;
    action->m_nDeltaG = deltaGreen;
    action->m_nDeltaB = deltaBlue;
    return autoreleased(action);
}

TintBy* TintBy::clone() const {
    return create(m_fDuration, m_nDeltaR, m_nDeltaG, m_nDeltaB);
}

// Negates the amounts, but a channel that hit a limit does not come back to its old value: 200
// plus 100 stops at 255, and the reverse then leaves 155.
TintBy* TintBy::reverse() const {
    return create(m_fDuration, static_cast<int16_t>(-m_nDeltaR), static_cast<int16_t>(-m_nDeltaG),
                  static_cast<int16_t>(-m_nDeltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_colFrom = target->getColor();
}

// The goal is passed as an int and may lie outside 0..255; only the blended result is held to the
// range. From 200 with a delta of 100, the channel is 250 halfway and stays at 255 from about t =
// 0.55.
void TintBy::update(float t) {
    if (m_pTarget) {
        m_pTarget->setColor(Color3B(mix(m_colFrom.r, m_colFrom.r + m_nDeltaR, t),
                                    mix(m_colFrom.g, m_colFrom.g + m_nDeltaG, t),
                                    mix(m_colFrom.b, m_colFrom.b + m_nDeltaB, t)));
    }
}

} // namespace engine
