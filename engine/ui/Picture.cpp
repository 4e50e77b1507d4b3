#include "engine/ui/Picture.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace ui {

bool Picture::load(const std::string& pictureName, TextureResType resType) {
    name = pictureName;
    type = resType;
    size = Size::ZERO;
    if (name.empty()) {
        return false;
    }
    if (type == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            size = frame->getOriginalSize();
            return true;
        }
        return false;
    }
    if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
        size = texture->getContentSize();
        return true;
    }
    return false;
}

} // namespace ui
} // namespace engine
