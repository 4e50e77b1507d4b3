#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

template <typename Init> Sprite* created(Sprite* sprite, Init init) {
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

} // namespace

// Sprite has a protected constructor; these factories are its only way in.
Sprite* Sprite::create() {
    return created(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return Node::init();
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame '%s'; add its sheet to the sprite-frame cache first", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    m_ptrFrame = frame;
    m_ptrTexture = frame->getTexture();
    m_rectTexture = frame->getRect();
    adoptContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame '%s'; add its sheet to the sprite-frame cache first", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

std::string Sprite::getSpriteFrameName() const {
    return m_ptrFrame ? m_ptrFrame->getName() : std::string();
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) {
        setTexture(texture);
    }
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    const Rect whole(Vec2::ZERO, texture->getContentSize());
    setSpriteFrame(SpriteFrame::createWithTexture(texture, whole));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rectTexture = rect;
    adoptContentSize(rect.size);
}

} // namespace engine
