/*
 * Moves its target along the curve and keeps the start and last written position, so that a push
 * of 5 pixels by another action shifts the rest of the path by 5.
 */
#include "game/units/ArrowPathBezier.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;

} // namespace

ArrowPathBezier* ArrowPathBezier::create(float duration, const Config& config) {
    auto* action = new ArrowPathBezier();
    action->initWithDuration(duration);
    action->m_arrowConfig = config;
    action->m_config = {config.first, config.second, config.second};
    return engine::autoreleased(action);
}

ArrowPathBezier* ArrowPathBezier::clone() const {
    return create(m_fDuration, m_arrowConfig);
}

void ArrowPathBezier::update(float t) {
    if (!m_pTarget) {
        return;
    }
    const engine::Vec2 before = m_pTarget->getPosition();
    m_vecStart += before - m_vecPrevious;
    const float u = 1.f - t;
    const engine::Vec2 offset = m_arrowConfig.second * (2.f * u * t) + m_arrowConfig.first * (t * t);
    m_vecPrevious = m_vecStart + offset;
    m_pTarget->setPosition(m_vecPrevious);
    if (t != 0.f) {
        // Points from the new position back to the old one: level flight to the right gives atan2
        // = 180 degrees and a rotation of -360, upright. At t = 0 there is no direction yet.
        const engine::Vec2 d = before - m_vecPrevious;
        m_pTarget->setRotation(-std::atan2(d.y, d.x) * DEGREES_PER_RADIAN - 180.f);
    }
}
