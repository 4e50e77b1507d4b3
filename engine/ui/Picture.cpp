/*
 * Resolves a picture name through the sprite frame cache or the texture cache, then hands the
 * result to a sprite. Each load first drops the previous result, so at most one of frame and
 * texture is set afterwards.
 */
#include "engine/ui/Picture.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

bool Picture::load(const std::string& pictureName, TextureResType resType) {
    name = pictureName;
    type = resType;
    size = Size::ZERO;
    frame.reset();
    texture.reset();
    if (name.empty()) {
        return false;
    }
    if (type == TextureResType::PLIST) {
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (frame) {
            size = frame->getOriginalSize();
        }
        return static_cast<bool>(frame);
    }
    texture = TextureCache::getInstance()->addImage(name);
    if (texture) {
        size = texture->getContentSize();
    }
    return static_cast<bool>(texture);
}

// After a failed load neither pointer is set, and the sprite is left as it was.
void Picture::applyTo(Sprite* sprite) const {
    if (frame) {
        sprite->setSpriteFrame(frame.get());
    } else if (texture) {
        sprite->setTexture(texture.get());
    }
}

} // namespace ui
} // namespace engine
