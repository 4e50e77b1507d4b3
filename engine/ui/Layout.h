#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A panel: a widget that holds other widgets at absolute positions, with an optional background
// colour or picture. A clipping panel hides (and keeps touches from) the parts of its children that
// lie outside it. Its opacity is its own unless cascading is turned on (a screen's shade is a panel;
// making it transparent must not hide the screen on it).
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE = 0, SOLID = 1, GRADIENT = 2 };

    static Layout* create();
    bool init() override;

    // background
    void setBackGroundColorType(BackGroundColorType type) { m_backGroundColorType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_backGroundColorType; }
    void setBackGroundColor(const Color3B& color) { m_backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { m_uBackGroundColorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return m_uBackGroundColorOpacity; }
    // An empty name removes the picture.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return m_backGroundImage.name; }
    void setBackGroundImageScale9Enabled(bool enabled) { m_bBackGroundScale9 = enabled; }
    bool isBackGroundImageScale9Enabled() const { return m_bBackGroundScale9; }
    void setBackGroundImageCapInsets(const Rect& capInsets) { m_backGroundCapInsets = capInsets; }
    const Rect& getBackGroundImageCapInsets() const { return m_backGroundCapInsets; }

    // clipping
    virtual void setClippingEnabled(bool enabled) { m_bClippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_bClippingEnabled; }

    std::string getWidgetDescription() const override;

protected:
    Layout() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    BackGroundColorType m_backGroundColorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor = Color3B::WHITE;
    uint8_t m_uBackGroundColorOpacity = 255;
    Picture m_backGroundImage;
    bool m_bBackGroundScale9 = false;
    Rect m_backGroundCapInsets;
    bool m_bClippingEnabled = false;
};

} // namespace ui
} // namespace engine
