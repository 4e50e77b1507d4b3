#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A push button: a normal, a pressed and a disabled picture, and an optional title. While pressed it
// shows the pressed picture (the normal one when it has none) and, with the pressed zoom on, its
// picture is scaled up by the zoom scale. Not bright or disabled, it shows the disabled picture (the
// normal one when it has none). The content size follows the normal picture unless a size of its
// own was set (scale-9 or ignoreContentAdaptWithSize(false)). Touch enabled.
class Button : public Widget {
public:
    static constexpr float DEFAULT_ZOOM_SCALE = 0.1f;

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // pictures; an empty name removes that picture
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return m_normal.name; }
    const std::string& getPressedFile() const { return m_pressed.name; }
    const std::string& getDisabledFile() const { return m_disabled.name; }
    // The picture shown now: normal, pressed or disabled by the state.
    const std::string& getShownFile() const;
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return m_capInsets; }
    // The nine-slice sprites that show the normal, pressed and disabled pictures: each is made on first
    // use and is from then on a child of the button (z-order -2, centred) that follows its picture,
    // its state (only the picture shown is visible) and the pressed zoom. Owned by the button.
    Scale9Sprite* getRendererNormal() { return renderer(Shown::NORMAL); }
    Scale9Sprite* getRendererClicked() { return renderer(Shown::PRESSED); }
    Scale9Sprite* getRendererDisabled() { return renderer(Shown::DISABLED); }
    void setContentSize(const Size& size) override;

    // pressed zoom
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return m_bPressedActionEnabled; }
    // The extra scale while pressed (0.1: 110 %).
    void setZoomScale(float scale) { m_fZoomScale = scale; }
    float getZoomScale() const { return m_fZoomScale; }
    // The scale the picture is shown at now (1, or 1 + zoom scale while pressed with the zoom on).
    float getPictureScale() const { return m_fPictureScale; }

    // title
    void setTitleText(const std::string& text) { m_strTitleText = text; }
    const std::string& getTitleText() const { return m_strTitleText; }
    void setTitleFontSize(float size) { m_fTitleFontSize = size; }
    float getTitleFontSize() const { return m_fTitleFontSize; }
    void setTitleFontName(const std::string& name) { m_strTitleFontName = name; }
    const std::string& getTitleFontName() const { return m_strTitleFontName; }
    void setTitleColor(const Color3B& color) { m_titleColor = color; }
    const Color3B& getTitleColor() const { return m_titleColor; }

    std::string getDescriptionText() const override { return m_strTitleText; }
    std::string getWidgetDescription() const override;

protected:
    Button() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    enum class Shown { NORMAL = 0, PRESSED = 1, DISABLED = 2 };

    Shown shownPicture() const;
    const Picture& picture(Shown which) const;
    Scale9Sprite* renderer(Shown which);
    void updateRenderers();

    Picture m_normal;
    Picture m_pressed;
    Picture m_disabled;
    Shown m_shown = Shown::NORMAL;
    Scale9Sprite* m_pRenderers[3] = {nullptr, nullptr, nullptr}; // children once made
    bool m_bScale9 = false;
    Rect m_capInsets;
    bool m_bPressedActionEnabled = false;
    float m_fZoomScale = DEFAULT_ZOOM_SCALE;
    float m_fPictureScale = 1.f;
    std::string m_strTitleText;
    std::string m_strTitleFontName;
    float m_fTitleFontSize = 14.f;
    Color3B m_titleColor = Color3B::WHITE;
};

} // namespace ui
} // namespace engine
