/*
 * Turns a file, a frame name, a frame or a texture into one textured rectangle for the renderer.
 * The picture setters end in `setSpriteFrame(SpriteFrame*)`, which sets frame, texture, region and
 * content size together; names are first looked up in the shared caches. `setTextureRect` changes
 * only region and size and leaves the frame as it is. `draw` rebuilds the quad from this state, so
 * the setters just store values and the change appears at the next draw that finds the sprite on
 * screen.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

#include <utility>

namespace engine {

// Sprite has a protected constructor; these factories are its only way in.
Sprite* Sprite::create() {
    return initAndAutorelease(new Sprite());
}

Sprite* Sprite::create(const std::string& filename) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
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
    // A null frame returns before `init` has run. `init` is virtual and comes before the frame is
    // set, so a subclass has done its own set-up by the time the content size arrives.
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
    // Null keeps the current picture; it does not clear the sprite.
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
    // `draw` shows nothing without a frame, so a bare texture is wrapped in one that covers all of
    // it.
    const Rect whole(Vec2::ZERO, texture->getContentSize());
    setSpriteFrame(SpriteFrame::createWithTexture(texture, whole));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rectTexture = rect;
    adoptContentSize(rect.size);
}

// drawing

void Sprite::updateQuad() {
    const Size size = getContentSize();
    const Color3B color = getDisplayedColor();
    const Color4B tint(color.r, color.g, color.b, getDisplayedOpacity());
    // These values span the whole texture. They stay in force when there is no texture or when one
    // of its sides is zero, which could not serve as a divisor below.
    float left = 0.f, right = 1.f, bottom = 1.f, top = 0.f;
    if (m_ptrTexture && m_ptrTexture->getPixelsWide() > 0 && m_ptrTexture->getPixelsHigh() > 0) {
        const float wide = static_cast<float>(m_ptrTexture->getPixelsWide());
        const float high = static_cast<float>(m_ptrTexture->getPixelsHigh());
        // Pixels become fractions of the texture: in one 256 pixels wide, a region from x 64 to 96
        // gives left 0.25 and right 0.375.
        left = m_rectTexture.getMinX() / wide;
        right = m_rectTexture.getMaxX() / wide;
        top = m_rectTexture.getMinY() / high; // texture rows run top to bottom
        bottom = m_rectTexture.getMaxY() / high;
    }
    // A flip swaps texture coordinates only; the corners stay put, so position and content size do
    // not change.
    if (m_bFlippedX) {
        std::swap(left, right);
    }
    if (m_bFlippedY) {
        std::swap(top, bottom);
    }
    m_quad.bl = {Vec3(0.f, 0.f, 0.f), tint, {left, bottom}};
    m_quad.br = {Vec3(size.width, 0.f, 0.f), tint, {right, bottom}};
    m_quad.tl = {Vec3(0.f, size.height, 0.f), tint, {left, top}};
    m_quad.tr = {Vec3(size.width, size.height, 0.f), tint, {right, top}};
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!renderer || !m_ptrFrame) {
        return;
    }
    // The answer is kept between draws, so the test is skipped while the transform is unchanged.
    if (flags & Renderer::FLAGS_TRANSFORM_DIRTY) {
        m_bInsideBounds = renderer->checkVisibility(transform, getContentSize());
    }
    if (!m_bInsideBounds) {
        return;
    }
    updateQuad();
    m_quadCommand.init(getGlobalZOrder(), m_ptrTexture.get(), getGLProgramState(), m_blendFunc, &m_quad, 1,
                       transform, flags);
    renderer->addCommand(&m_quadCommand);
}

} // namespace engine
