#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen. Locations are in world space (design-resolution pixels, origin at the
// bottom-left of the window).
class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return m_nId; }
    Vec2 getLocation() const { return m_vecPoint; }
    Vec2 getPreviousLocation() const { return m_vecPreviousPoint; }
    Vec2 getStartLocation() const { return m_vecStartPoint; }
    Vec2 getDelta() const { return m_vecPoint - m_vecPreviousPoint; }

    // Sets the finger down at a point (all three locations become it).
    void setTouchInfo(int id, const Vec2& location);
    // Moves the finger; the former location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int m_nId = 0;
    Vec2 m_vecPoint;
    Vec2 m_vecPreviousPoint;
    Vec2 m_vecStartPoint;
};

} // namespace engine
