#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A picture: a sprite frame of a loaded sheet, or a whole picture file. Its content size is the frame's
// original size (the picture's size); its anchor is the centre. It retains its frame and texture. An
// empty sprite shows nothing and has size zero.
class Sprite : public Node {
public:
    // Autoreleased; null (one line logged) when the file or frame is missing.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture2D* texture);

    // what it shows
    // Shows the frame; the content size becomes the frame's original size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the sprite-frame cache; a missing name logs one line and changes nothing.
    void setSpriteFrame(const std::string& frameName);
    // The frame shown (for a picture file, a frame over the whole picture named after it); null when empty.
    SpriteFrame* getSpriteFrame() const { return m_ptrFrame.get(); }
    // The name of the frame shown (the picture's path for a picture file); empty when empty.
    std::string getSpriteFrameName() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const { return m_ptrFrame.get() == frame; }
    // Shows a whole picture file; a missing file logs one line and changes nothing.
    void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_ptrTexture.get(); }
    // Shows only a region of the texture; the content size becomes the region's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rectTexture; }

    bool isFlippedX() const { return m_bFlippedX; }
    bool isFlippedY() const { return m_bFlippedY; }
    void setFlippedX(bool flipped) { m_bFlippedX = flipped; }
    void setFlippedY(bool flipped) { m_bFlippedY = flipped; }

    // drawing (only when a frame is rendered)
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    // The quad as last drawn: the content rectangle in node space, the displayed colour and opacity,
    // the texture coordinates of the shown region (flips applied).
    const V3F_C4B_T2F_Quad& getQuad() const { return m_quad; }
    // Whether the last draw with a changed transform found the sprite on screen.
    bool isInsideBounds() const { return m_bInsideBounds; }
    // Submits one quad command, unless the sprite is empty or off screen.
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Sprite() = default;
    // The size the sprite takes from what it shows; Scale9Sprite keeps a size once one is set.
    virtual void adoptContentSize(const Size& size) { Node::setContentSize(size); }

private:
    RefPtr<SpriteFrame> m_ptrFrame;
    RefPtr<Texture2D> m_ptrTexture;
    Rect m_rectTexture;
    bool m_bFlippedX = false;
    bool m_bFlippedY = false;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad m_quad;
    QuadCommand m_quadCommand;
    bool m_bInsideBounds = true;

    void updateQuad();
};

} // namespace engine
