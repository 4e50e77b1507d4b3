/*
 * Makes a texture with a sprite showing it, and records the trees drawn into it with a renderer of
 * its own. Drawing goes through begin, visitInto and end in that order; begin empties the record,
 * so several visitInto calls between the two add up. Trees keep their own world transforms, and
 * the position of the render texture node plays no part in what is recorded.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return initAndAutorelease(new RenderTexture(),
                              [=](RenderTexture* texture) { return texture->initWithSize(width, height); });
}

RenderTexture* RenderTexture::createWithRunningScene() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) {
        log("RenderTexture: no running scene to draw; run a scene first");
        return nullptr;
    }
    const Size visible = director->getVisibleSize();
    // A fractional visible size is rounded up so that the last partial pixel is covered: 1136.5 x
    // 640 gives a texture of 1137 x 640.
    RenderTexture* texture =
        create(static_cast<int>(std::ceil(visible.width)), static_cast<int>(std::ceil(visible.height)));
    if (texture) {
        texture->begin();
        texture->visitInto(scene);
        texture->end();
    }
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width < 1 || height < 1 || !Node::init()) {
        log("RenderTexture: size %d x %d is empty; give at least 1 x 1 pixel", width, height);
        return false;
    }
    const Size size(static_cast<float>(width), static_cast<float>(height));
    m_ptrTexture = new Texture2D("<render texture>", size);
    m_ptrTexture->release(); // the pointer holds the only count
    m_pSprite = Sprite::createWithTexture(m_ptrTexture.get());
    if (!m_pSprite) {
        return false;
    }
    setContentSize(size);
    m_pSprite->setPosition({size.width / 2.f, size.height / 2.f});
    addChild(m_pSprite);
    return true;
}

void RenderTexture::begin() {
    m_renderer.clear();
    m_bDrawing = true;
}

void RenderTexture::visitInto(Node* node) {
    if (!m_bDrawing) {
        log("RenderTexture: visitInto outside begin/end draws nothing");
        return;
    }
    m_renderer.render(node);
}

// Only closes the drawing; the recorded draws stay readable until the next begin.
void RenderTexture::end() {
    m_bDrawing = false;
}

} // namespace engine
