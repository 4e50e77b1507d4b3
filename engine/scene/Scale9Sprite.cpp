/*
 * Builds stretchable sprites from a file or a frame and tracks two sizes: the frame's own and the
 * one shown. The shown size follows the frame until setContentSize is first called, and from then
 * on only explicit calls change it.
 */
#include "engine/scene/Scale9Sprite.h"

namespace engine {

namespace {

template <typename Init>
Scale9Sprite* created(Scale9Sprite* sprite, const Rect& capInsets, const Init& init) {
    Scale9Sprite* made = initAndAutorelease(sprite, init);
    // A failed init yields null, which is passed on to the caller without touching the insets.
    if (made) {
        made->setCapInsets(capInsets);
    }
    return made;
}

} // namespace

Scale9Sprite* Scale9Sprite::create() {
    return created(new Scale9Sprite(), Rect::ZERO, [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return create(filename, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    return created(new Scale9Sprite(), capInsets, [&](Scale9Sprite* s) { return s->initWithFile(filename); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrameName(frameName, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return created(new Scale9Sprite(), capInsets,
                   [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

void Scale9Sprite::setContentSize(const Size& size) {
    m_bSizeSet = true;
    Node::setContentSize(size);
}

void Scale9Sprite::adoptContentSize(const Size& size) {
    m_sizeOriginal = size;
    if (!m_bSizeSet) {
        // The base setter is called directly because this class's override would mark the size as
        // chosen. After setContentSize(200x60), a new 50x50 frame changes only the original size.
        Node::setContentSize(size);
    }
}

} // namespace engine
