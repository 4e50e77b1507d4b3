/*
 * Builds a sprite that handles touches by itself: create registers a listener whose four callbacks
 * lead to the touch methods. A touch accepted by onTouchBegan goes through setTouchedState, and
 * its end or cancellation through releaseButton. Those two methods change the pressed picture and
 * both flags together. Before the first touch both flags are false, so the sprite is then neither
 * down nor up.
 */
#include "game/ui/TouchableSprite.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

TouchableSprite* TouchableSprite::create(const std::string& normalFrame, const std::string& pressedFrame) {
    auto* sprite = new TouchableSprite();
    if (!sprite->initWithSpriteFrameName(normalFrame)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The callbacks hold a bare pointer to the sprite and do not keep it alive; the destructor
    // removes the listener so that none can run afterwards.
    listener->onTouchBegan = [sprite](engine::Touch* touch, engine::Event* event) {
        return sprite->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [sprite](engine::Touch* touch, engine::Event* event) {
        sprite->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [sprite](engine::Touch* touch, engine::Event* event) {
        sprite->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [sprite](engine::Touch* touch, engine::Event* event) {
        sprite->onTouchCancelled(touch, event);
    };
    sprite->m_ptrTouchListener = listener;
    sprite->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);

    if (!pressedFrame.empty()) {
        sprite->m_ptrPressedSprite = engine::Sprite::createWithSpriteFrameName(pressedFrame);
        if (sprite->m_ptrPressedSprite) {
            sprite->addChild(sprite->m_ptrPressedSprite);
            const engine::Size& size = sprite->getContentSize();
            // Half the content size centres the picture: on a 100 x 60 sprite it sits at (50, 30).
            sprite->m_ptrPressedSprite->setPosition(size.width / 2.f, size.height / 2.f);
            sprite->m_ptrPressedSprite->setVisible(false);
        }
    }
    return sprite;
}

TouchableSprite::~TouchableSprite() {
    getEventDispatcher()->removeEventListener(m_ptrTouchListener.get());
}

bool TouchableSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Read only when a touch begins, so disabling touches during a press still lets that touch
    // release the sprite.
    if (!m_bTouchEnabled) {
        return false;
    }
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    const engine::Rect area(engine::Vec2::ZERO, getContentSize());
    if (!area.containsPoint(point)) {
        return false;
    }
    return setTouchedState();
}

bool TouchableSprite::setTouchedState() {
    if (m_ptrPressedSprite) {
        m_ptrPressedSprite->setVisible(true);
    }
    m_bButtonDown = true;
    m_bButtonUp = false;
    return true;
}

// Dragging off the sprite does not release it; it stays down until the touch ends or is cancelled.
void TouchableSprite::onTouchMoved(engine::Touch*, engine::Event*) {}

void TouchableSprite::onTouchEnded(engine::Touch*, engine::Event*) {
    releaseButton();
}

// A cancelled touch has ended as well; left down, the sprite would stay pressed until the next touch.
void TouchableSprite::onTouchCancelled(engine::Touch*, engine::Event*) {
    releaseButton();
}

void TouchableSprite::releaseButton() {
    if (m_ptrPressedSprite) {
        m_ptrPressedSprite->setVisible(false);
    }
    m_bButtonDown = false;
    m_bButtonUp = true;
}
