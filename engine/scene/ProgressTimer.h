#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows a part of a sprite (retained) as progress: a radial sweep around the midpoint, or a bar
// growing from the midpoint along the axes the change rate selects ((1, 0) horizontal, (0, 1)
// vertical). Percentage 0..100. Headless: the state is kept for tests and the dump.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Autoreleased; null when the sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }
    float getPercentage() const { return m_fPercentage; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    // Where the sweep or bar starts, in units of the sprite's size.
    const Vec2& getMidpoint() const { return m_vecMidpoint; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return m_vecBarChangeRate; }
    void setBarChangeRate(const Vec2& changeRate) { m_vecBarChangeRate = changeRate; }
    // Radial: counter-clockwise instead of clockwise.
    bool isReverseDirection() const { return m_bReverseDirection; }
    void setReverseDirection(bool reverse) { m_bReverseDirection = reverse; }
    Sprite* getSprite() const { return m_ptrSprite.get(); }
    void setSprite(Sprite* sprite);

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> m_ptrSprite;
    Type m_type = Type::RADIAL;
    float m_fPercentage = 0.f;
    Vec2 m_vecMidpoint{0.5f, 0.5f};
    Vec2 m_vecBarChangeRate{1.f, 1.f};
    bool m_bReverseDirection = false;
};

} // namespace engine
