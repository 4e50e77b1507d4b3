#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A progress bar: its picture shown from one end up to `percent` (0..100) of its width.
class LoadingBar : public Widget {
public:
    // The end the bar grows from.
    enum class Direction { LEFT = 0, RIGHT = 1 };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, TextureResType type = TextureResType::LOCAL,
                              float percentage = 0.f);
    bool init() override;

    // The content size becomes the picture's, unless a size of its own was set (scale-9 or
    // ignoreContentAdaptWithSize(false)).
    void loadTexture(const std::string& textureName, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_picture.name; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return m_fPercent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9; }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }

    std::string getWidgetDescription() const override;

protected:
    LoadingBar() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Picture m_picture;
    float m_fPercent = 100.f;
    Direction m_direction = Direction::LEFT;
    bool m_bScale9 = false;
    Rect m_capInsets;
};

} // namespace ui
} // namespace engine
