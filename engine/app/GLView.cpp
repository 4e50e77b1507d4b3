/*
 * Works out how the design resolution maps onto the frame, and turns the host's touches and keys
 * into engine events. A change of frame size or design resolution ends in updateDesignResolution,
 * which derives the scales and the effective design size afresh. The touch handlers go through
 * dispatchTouch, which keeps one Touch per finger from its began to its ended or cancelled.
 */
#include "engine/app/GLView.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

GLContextAttrs s_glContextAttrs;

} // namespace

GLView* GLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0.f, 0.f, 960.f, 640.f));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    auto* view = new GLView(viewName);
    // Just the size of the rect is used; its origin is ignored.
    view->setFrameSize(rect.size.width, rect.size.height);
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    s_glContextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return s_glContextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    m_sizeFrame = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A non-positive size leaves the earlier setting in place. This also keeps zero out of the
    // divisions in updateDesignResolution.
    if (width <= 0.f || height <= 0.f) {
        return;
    }
    // Kept apart from m_sizeDesign, because the FIXED policies overwrite one side of that. Each
    // frame change can then start again from what the game asked for.
    m_sizeRequestedDesign = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (m_policy == ResolutionPolicy::UNKNOWN || m_sizeFrame.width <= 0.f || m_sizeFrame.height <= 0.f) {
        m_sizeDesign = m_sizeFrame;
        m_fScaleX = m_fScaleY = 1.f;
        return;
    }
    m_sizeDesign = m_sizeRequestedDesign;
    m_fScaleX = m_sizeFrame.width / m_sizeDesign.width;
    m_fScaleY = m_sizeFrame.height / m_sizeDesign.height;
    switch (m_policy) {
    case ResolutionPolicy::NO_BORDER:
        // The larger scale fills the frame. A 480 x 480 design on a 960 x 640 frame has scales 2
        // and 1.33, so 2 is used and the design's height overflows.
        m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        m_fScaleX = m_fScaleY;
        // A 480 x 320 design on a 1000 x 640 frame has scale 2, so the design width becomes 500.
        m_sizeDesign.width = std::ceil(m_sizeFrame.width / m_fScaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        m_fScaleY = m_fScaleX;
        m_sizeDesign.height = std::ceil(m_sizeFrame.height / m_fScaleY);
        break;
    case ResolutionPolicy::EXACT_FIT:
    // UNKNOWN has already returned above; EXACT_FIT keeps its two separate scales.
    case ResolutionPolicy::UNKNOWN:
        break;
    }
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        return Size(m_sizeFrame.width / m_fScaleX, m_sizeFrame.height / m_fScaleY);
    }
    return m_sizeDesign;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        // Centres the visible part in the design. For 480 x 480 on 960 x 640 the visible size is
        // 480 x 320, so the origin is (0, 80).
        return Vec2((m_sizeDesign.width - visible.width) / 2.f, (m_sizeDesign.height - visible.height) / 2.f);
    }
    return Vec2::ZERO;
}

// input

void GLView::dispatchTouch(int id, const Vec2& location, EventTouch::EventCode eventCode) {
    RefPtr<Touch> touch;
    auto found = m_mapTouches.find(id);
    if (eventCode == EventTouch::EventCode::BEGAN) {
        if (found != m_mapTouches.end()) {
            return;
        }
        touch = RefPtr<Touch>(new Touch());
        touch->release(); // the RefPtr holds the only count
        touch->setTouchInfo(id, location);
        m_mapTouches[id] = touch;
    } else {
        // A move, end or cancel for a finger that is not down is dropped without an event.
        if (found == m_mapTouches.end()) {
            return;
        }
        // This counted copy keeps the Touch alive through the dispatch, after an end or cancel has
        // erased the map's entry.
        touch = found->second;
        touch->moveTo(location);
        if (eventCode != EventTouch::EventCode::MOVED) {
            m_mapTouches.erase(found);
        }
    }
    auto* event = new EventTouch();
    event->setEventCode(eventCode);
    event->setTouches({touch.get()});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

void GLView::handleTouchBegan(int id, const Vec2& location) {
    dispatchTouch(id, location, EventTouch::EventCode::BEGAN);
}

void GLView::handleTouchMoved(int id, const Vec2& location) {
    dispatchTouch(id, location, EventTouch::EventCode::MOVED);
}

void GLView::handleTouchEnded(int id, const Vec2& location) {
    dispatchTouch(id, location, EventTouch::EventCode::ENDED);
}

void GLView::handleTouchCancelled(int id, const Vec2& location) {
    dispatchTouch(id, location, EventTouch::EventCode::CANCELLED);
}

void GLView::handleKeyPressed(EventKeyboard::KeyCode keyCode) {
    auto* event = new EventKeyboard(keyCode, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

void GLView::handleKeyReleased(EventKeyboard::KeyCode keyCode) {
    auto* event = new EventKeyboard(keyCode, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

void GLView::handleBackKey() {
    handleKeyPressed(EventKeyboard::KeyCode::KEY_BACK);
    handleKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
}

} // namespace engine
