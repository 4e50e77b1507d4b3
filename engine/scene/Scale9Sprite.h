#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

// A sprite stretched to any size while its borders (the cap insets, in pixels of the frame) keep theirs.
// It starts at the frame's size; once a size is set (setContentSize or setPreferredSize) a new frame
// keeps it.
class Scale9Sprite : public Sprite {
public:
    // Autoreleased; null (one line logged) when the file or frame is missing.
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets);

    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The frame's own size.
    const Size& getOriginalSize() const { return m_sizeOriginal; }
    const Rect& getCapInsets() const { return m_rectCapInsets; }
    void setCapInsets(const Rect& capInsets) { m_rectCapInsets = capInsets; }

protected:
    Scale9Sprite() = default;
    void adoptContentSize(const Size& size) override;

private:
    Rect m_rectCapInsets;
    Size m_sizeOriginal;
    bool m_bSizeSet = false;
};

} // namespace engine
