#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

#include <string>

namespace engine {

// A named region of a sprite sheet's picture. It keeps the texture it was cut from (retained) when
// that picture was loaded; the headless platform needs only its name and sizes. Main thread only.
class SpriteFrame : public Ref {
public:
    // A new frame has a count of one, owned by the caller. `texture` may be null (the sheet's picture
    // was not loaded).
    SpriteFrame(const std::string& name, const std::string& texturePath, const Rect& rect,
                const Size& originalSize, Texture2D* texture = nullptr);
    // The same, autoreleased.
    static SpriteFrame* create(const std::string& name, const std::string& texturePath, const Rect& rect,
                               const Size& originalSize, Texture2D* texture = nullptr);
    // An autoreleased frame covering `rect` of the texture, named after the texture's path.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);

    const std::string& getName() const { return m_strName; }
    // The sheet's picture, as the sheet names it (a name below the resource root).
    const std::string& getTexturePath() const { return m_strTexturePath; }
    // Null when the picture was not loaded.
    Texture2D* getTexture() const { return m_ptrTexture.get(); }
    void setTexture(Texture2D* texture) { m_ptrTexture = texture; }
    // The region in the picture, in pixels.
    const Rect& getRect() const { return m_rect; }
    // The size of the untrimmed picture, in pixels: a sprite showing this frame has this content size.
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    std::string m_strName;
    std::string m_strTexturePath;
    Rect m_rect;
    Size m_originalSize;
    RefPtr<Texture2D> m_ptrTexture;
};

} // namespace engine
