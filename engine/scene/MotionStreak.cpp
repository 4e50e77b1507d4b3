/*
 * Counts the trail points a moving node would leave, without drawing them.
 */
#include "engine/scene/MotionStreak.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& imagePath) {
    auto* streak = new MotionStreak();
    streak->init();
    streak->m_fFade = fade;
    streak->m_fMinSegment = minSegment;
    streak->m_fStroke = stroke;
    streak->m_strImagePath = imagePath;
    streak->setColor(color);
    streak->autorelease();
    return streak;
}

void MotionStreak::setPosition(const Vec2& position) {
    // Distance is measured from the last counted point, so small steps add up: with a minimum of
    // 10, moves to x = 0, 6 and 12 count at 0 and 12.
    if (m_uPoints == 0 || position.distance(m_vecLastPoint) >= m_fMinSegment) {
        ++m_uPoints;
        m_vecLastPoint = position;
    }
    Node::setPosition(position);
}

void MotionStreak::reset() {
    m_uPoints = 0;
}

} // namespace engine
