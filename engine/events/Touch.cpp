/*
 * Tracks a finger's current, previous and starting points; setTouchInfo starts a touch, and moveTo
 * leaves its start unchanged.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location) {
    m_nId = id;
    m_vecPoint = location;
    m_vecPreviousPoint = location;
    m_vecStartPoint = location;
}

void Touch::moveTo(const Vec2& location) {
    m_vecPreviousPoint = m_vecPoint;
    m_vecPoint = location;
}

} // namespace engine
