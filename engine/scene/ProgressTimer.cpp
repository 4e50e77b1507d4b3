/*
 * Keeps the state of a progress display, holding percentage and midpoint within their ranges and
 * taking its content size from the sprite it shows.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return initAndAutorelease(new ProgressTimer(),
                              [sprite](ProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    m_fPercentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_vecMidpoint = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_ptrSprite = sprite;
    // The size is copied here, so resizing the sprite later does not change the timer's until
    // setSprite runs again; a null sprite gives zero size.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

} // namespace engine
