/*
 * Builds sprite frames, either from all their values or straight from a texture. Both factories go
 * through create, which leaves the new frame's count to the autorelease pool.
 */
#include "engine/resources/SpriteFrame.h"

namespace engine {

SpriteFrame::SpriteFrame(const std::string& name, const std::string& texturePath, const Rect& rect,
                         const Size& originalSize, Texture2D* texture)
    : m_strName(name), m_strTexturePath(texturePath), m_rect(rect), m_originalSize(originalSize),
      m_ptrTexture(texture) {}

SpriteFrame* SpriteFrame::create(const std::string& name, const std::string& texturePath, const Rect& rect,
                                 const Size& originalSize, Texture2D* texture) {
    auto* frame = new SpriteFrame(name, texturePath, rect, originalSize, texture);
    frame->autorelease();
    return frame;
}

// The whole region counts as untrimmed, so the original size is that of the rectangle. Frames cut
// from the same texture share one name, its path.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) {
        return nullptr;
    }
    return create(texture->getPath(), texture->getPath(), rect, rect.size, texture);
}

} // namespace engine
