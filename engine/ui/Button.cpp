#include "engine/ui/Button.h"

namespace engine {
namespace ui {

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    Button* button = create();
    if (button) {
        button->loadTextures(normalImage, selectedImage, disableImage, type);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (m_normal.load(name, type) && isIgnoreContentAdaptWithSize() && !m_bScale9) {
        setContentSize(m_normal.size);
    }
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    m_pressed.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    m_disabled.load(name, type);
}

const std::string& Button::getShownFile() const {
    if (m_shown == Shown::PRESSED && !m_pressed.empty()) {
        return m_pressed.name;
    }
    if (m_shown == Shown::DISABLED && !m_disabled.empty()) {
        return m_disabled.name;
    }
    return m_normal.name;
}

void Button::setScale9Enabled(bool enabled) {
    m_bScale9 = enabled;
    if (enabled) {
        Widget::ignoreContentAdaptWithSize(false);
    }
}

void Button::setPressedActionEnabled(bool enabled) {
    m_bPressedActionEnabled = enabled;
    if (!enabled) {
        m_fPictureScale = 1.f;
    }
}

void Button::onPressStateChangedToNormal() {
    m_shown = Shown::NORMAL;
    m_fPictureScale = 1.f;
}

void Button::onPressStateChangedToPressed() {
    m_shown = Shown::PRESSED;
    m_fPictureScale = m_bPressedActionEnabled ? 1.f + m_fZoomScale : 1.f;
}

void Button::onPressStateChangedToDisabled() {
    m_shown = Shown::DISABLED;
    m_fPictureScale = 1.f;
}

std::string Button::getWidgetDescription() const {
    std::string description = Widget::getWidgetDescription();
    if (!getShownFile().empty()) {
        description += describeField("image", getShownFile());
    }
    return description;
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    const auto* button = dynamic_cast<const Button*>(model);
    if (!button) {
        return;
    }
    m_normal = button->m_normal;
    m_pressed = button->m_pressed;
    m_disabled = button->m_disabled;
    m_bScale9 = button->m_bScale9;
    m_capInsets = button->m_capInsets;
    m_bPressedActionEnabled = button->m_bPressedActionEnabled;
    m_fZoomScale = button->m_fZoomScale;
    m_strTitleText = button->m_strTitleText;
    m_strTitleFontName = button->m_strTitleFontName;
    m_fTitleFontSize = button->m_fTitleFontSize;
    m_titleColor = button->m_titleColor;
}

} // namespace ui
} // namespace engine
