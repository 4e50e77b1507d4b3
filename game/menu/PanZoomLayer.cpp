/*
 * Lets fingers drag and zoom a layer, holds it inside a bounds rectangle, and lets it glide on
 * after a drag. The touch handlers keep a list of the fingers that are down: one pans, two or more
 * pinch with the first two. Panning also gathers a drag direction and a speed, which the per-frame
 * update turns into motion once the list is empty. Moves made here go through setPosition, which
 * applies the bounds at the current scale, so a scale change has to place the layer again.
 */
#include "game/menu/PanZoomLayer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29578;
constexpr double SPEED_PER_DRAG = 4.0;
constexpr double GLIDE_PER_SPEED = 2.5;
constexpr double GLIDE_FRICTION = 0.025;
// Staying below 1 makes a glide lose speed on long frames too, even before friction is counted.
constexpr double MAX_GLIDE_FACTOR = 0.99;
// Below this a speed is as good as none: it is only made positive, and nothing moves.
constexpr double NEGLIGIBLE_SPEED = 1.0 / 8388608.0; // 2^-23

bool contains(const std::vector<engine::Touch*>& touches, const engine::Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

} // namespace

PanZoomLayer* PanZoomLayer::create() {
    return engine::initAndAutorelease(new PanZoomLayer());
}

PanZoomLayer::~PanZoomLayer() {
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool PanZoomLayer::init() {
    if (!initWithColor(engine::Color4B(0, 0, 255, 0))) {
        return false;
    }
    // The layer scales from its lower left corner, which the limits in setPosition count on.
    setAnchorPoint(engine::Vec2::ZERO);
    m_dSpeed = 0.0;
    // These are starting limits; SetPanBoundsRect replaces the minimum, so it has to be called
    // after init to have effect.
    m_fMaxScale = 2.5f;
    m_fMinScale = 1.0f;
    return true;
}

// limits

void PanZoomLayer::setScale(float scale) {
    // The maximum is applied last and wins if the bounds give a larger minimum.
    const float held = std::min(std::max(scale, m_fMinScale), m_fMaxScale);
    Use::setScale(held, held);
    // The limits grow and shrink with the scale, so a position that was inside them may now be
    // outside.
    setPosition(getPosition());
}

// Neither the current scale nor the position is adjusted here; the new limits act from the next
// setScale or setPosition.
void PanZoomLayer::SetPanBoundsRect(const engine::Rect& rect) {
    m_rectBounds = rect;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_fMinScale = std::max(rect.size.width / visible.width, rect.size.height / visible.height);
}

void PanZoomLayer::setPosition(engine::Vec2 position) {
    Use::setPosition(position);
    // A zero rectangle means no bounds, and the requested point stands.
    if (m_rectBounds == engine::Rect::ZERO) {
        return;
    }
    const float scale = getScale();
    const engine::Size& content = getContentSize();
    const float minX = m_rectBounds.getMinX();
    const float maxX = m_rectBounds.getMaxX();
    const float minY = m_rectBounds.getMinY();
    const float maxY = m_rectBounds.getMaxY();
    // Each limit is tested on the point as requested; where both limits of one axis fire (bounds
    // narrower than the window at this scale) the later one decides.
    engine::Vec2 held = position;
    // With minX -2000, maxX 0, a content width of 960 and scale 2, x may run from -3040 to 0.
    if (position.x < minX * scale + content.width) {
        held.x = minX * scale + content.width;
    }
    if (position.x > maxX * scale) {
        held.x = maxX * scale;
    }
    if (position.y > maxY * scale) {
        held.y = maxY * scale;
    }
    if (position.y < minY * scale + content.height) {
        held.y = minY * scale + content.height;
    }
    Use::setPosition(held);
}

// running

void PanZoomLayer::onEnter() {
    LayerColor::onEnter();
    scheduleUpdateWithPriority(0);
    setTouchListener();
}

void PanZoomLayer::onExit() {
    unscheduleUpdate();
    unscheduleAllCallbacks();
    LayerColor::onExit();
}

void PanZoomLayer::update(float dt) {
    if (dt > LONG_FRAME) {
        return;
    }
    if (m_vTouches.size() == 1) {
        // A finger that rests bleeds off the speed it built up, so holding still before lifting
        // gives little or no glide. At 60 frames a second about 0.63 of the speed is left after
        // each frame.
        const float decay = dt * 40.f * 0.95f;
        m_dSpeed *= decay;
        return;
    }
    if (m_vTouches.size() >= 2) {
        return;
    }
    const double speed = std::fabs(m_dSpeed);
    if (speed < NEGLIGIBLE_SPEED) {
        m_dSpeed = speed;
        return;
    }
    if (speed < MIN_SPEED) {
        m_dSpeed = 0.0;
        return;
    }
    // For a frame of 1/60 s the factor is held at 0.99, and the speed falls to about 0.9655 of its
    // value. Frame time enters only through this factor.
    const double glide = std::min(60.0 * dt, MAX_GLIDE_FACTOR);
    m_dSpeed = (speed - speed * GLIDE_FRICTION * glide) * glide;
    const engine::Size& content = getContentSize();
    const double step = GLIDE_PER_SPEED * m_dSpeed;
    // The direction is a fraction of the content size, so multiplying by that size turns it back
    // into a distance.
    const engine::Vec2 move(static_cast<float>(m_vecDragDirection.x * content.width * step),
                            static_cast<float>(m_vecDragDirection.y * content.height * step));
    setPosition(getPosition() + move);
}

// touch

void PanZoomLayer::setTouchListener() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // Entering again would otherwise leave two listeners, and each drag would be applied twice.
    if (m_ptrTouchListener) {
        dispatcher->removeEventListener(m_ptrTouchListener.get());
    }
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesMoved(touches, event);
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesCancelled(touches, event);
    };
    m_ptrTouchListener = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void PanZoomLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        const bool tracked = std::any_of(m_vTouches.begin(), m_vTouches.end(),
                                         [touch](const auto& held) { return held.get() == touch; });
        if (!tracked) {
            m_vTouches.emplace_back(touch);
        }
    }
    // A new finger stops a running glide. The last move can stay: with a zero direction, the angle
    // test in the next pan changes nothing.
    m_vecDragDirection = engine::Vec2::ZERO;
    m_dSpeed = 0.0;
}

void PanZoomLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (m_vTouches.size() == 1) {
        if (contains(touches, m_vTouches.front().get())) {
            pan(m_vTouches.front().get());
        }
    } else if (m_vTouches.size() >= 2) {
        pinch(touches);
    }
}

void PanZoomLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    forget(touches);
}

void PanZoomLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // The engine lets a cancelled touch go as it does an ended one: keeping it would keep a finger
    // that is no longer there (and one the engine no longer updates).
    forget(touches);
}

// The remaining fingers keep their order, so after one of two lifts, the other goes on panning
// from its own movement without a jump.
void PanZoomLayer::forget(const std::vector<engine::Touch*>& touches) {
    m_vTouches.erase(std::remove_if(m_vTouches.begin(), m_vTouches.end(),
                                    [&touches](const auto& held) { return contains(touches, held.get()); }),
                     m_vTouches.end());
}

void PanZoomLayer::pan(engine::Touch* touch) {
    const engine::Vec2 move = touch->getLocation() - touch->getPreviousLocation();
    setPosition(getPosition() + move);

    const double lastAngle = std::atan2(m_vecLastMove.y, m_vecLastMove.x) * DEGREES_PER_RADIAN;
    const double angle = std::atan2(move.y, move.x) * DEGREES_PER_RADIAN;
    // A move close in angle to the last one restarts the direction, leaving just this move in it;
    // a sharper turn is added to what was gathered.
    if (std::fabs(lastAngle - angle) <= SAME_DIRECTION_DEGREES) {
        m_vecDragDirection = engine::Vec2::ZERO;
    }
    m_vecLastMove = move;
    const engine::Size& content = getContentSize();
    m_vecDragDirection = m_vecDragDirection + engine::Vec2(move.x / content.width, move.y / content.height);
    // A 48 point move across a content width of 960 is 0.05, adding 0.2 to the speed. Released
    // then, the first glide frame at 1/60 s moves the layer about 23 points.
    m_dSpeed += SPEED_PER_DRAG * m_vecDragDirection.length();
}

void PanZoomLayer::pinch(const std::vector<engine::Touch*>& moved) {
    engine::Touch* first = m_vTouches[0].get();
    engine::Touch* second = m_vTouches[1].get();
    // A finger that did not move in this event stands where it is: its previous location belongs to
    // its own last move, which was applied then.
    const auto before = [&moved](const engine::Touch* touch) {
        return contains(moved, touch) ? touch->getPreviousLocation() : touch->getLocation();
    };
    const engine::Vec2 now1 = first->getLocation();
    const engine::Vec2 now2 = second->getLocation();
    const engine::Vec2 before1 = before(first);
    const engine::Vec2 before2 = before(second);
    const engine::Vec2 middle = (now1 + now2) * 0.5f;
    const engine::Vec2 previousMiddle = (before1 + before2) * 0.5f;

    const float previousDistance = (before1 - before2).length();
    // Fingers that were on one point give no ratio: that step only pans.
    if (previousDistance > 0.f) {
        const float oldScale = getScale();
        // Fingers going from 200 to 250 points apart at scale 1.2 ask for 1.5.
        setScale(oldScale * (now1 - now2).length() / previousDistance);
        // Read back because setScale may have held the request; at a limit the scale is unchanged
        // and no shift is due.
        const float newScale = getScale();
        if (newScale != oldScale) {
            const engine::Vec2 anchored = convertToNodeSpaceAR(middle);
            setPosition(getPosition() - anchored * (newScale - oldScale));
        }
    }
    // Two fingers moving together also drag the layer. This comes after the scaling so that the
    // bounds are tested at the new scale.
    if (middle != previousMiddle) {
        setPosition(getPosition() + middle - previousMiddle);
    }
}
