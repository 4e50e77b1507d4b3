/*
 * Shows one of three pictures, normal, pressed or disabled, according to the press state. Each
 * picture has its own child sprite, made when `renderer` is first asked for it; until then the
 * picture is only stored. The press callbacks record the state and the zoom, the setters record
 * layout, and both finish in `updateRenderers`, which applies everything to the sprites that
 * exist. A change to any of this state therefore needs that call after it.
 */
#include "engine/ui/Button.h"

namespace engine {
namespace ui {

Button* Button::create() {
    return initAndAutorelease(new Button());
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    Button* button = create();
    if (button) {
        // The result of loading is not passed on, so a picture that fails to load does not make
        // `create` return null.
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
    // Only the normal picture can size the button, and not in scale-9 mode, where the sprites are
    // stretched to the button's size instead.
    if (m_normal.load(name, type) && isIgnoreContentAdaptWithSize() && !m_bScale9) {
        setContentSize(m_normal.size);
    }
    if (m_pRenderers[0]) {
        m_normal.applyTo(m_pRenderers[0]);
    }
    updateRenderers();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    m_pressed.load(name, type);
    if (m_pRenderers[1]) {
        m_pressed.applyTo(m_pRenderers[1]);
    }
    updateRenderers();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    m_disabled.load(name, type);
    if (m_pRenderers[2]) {
        m_disabled.applyTo(m_pRenderers[2]);
    }
    updateRenderers();
}

// A state without a picture of its own falls back to the normal one. `m_shown` keeps the real
// state, so a pressed picture loaded during a press appears at once.
Button::Shown Button::shownPicture() const {
    if (m_shown == Shown::PRESSED && !m_pressed.empty()) {
        return Shown::PRESSED;
    }
    if (m_shown == Shown::DISABLED && !m_disabled.empty()) {
        return Shown::DISABLED;
    }
    return Shown::NORMAL;
}

const Picture& Button::picture(Shown which) const {
    switch (which) {
    case Shown::PRESSED:
        return m_pressed;
    case Shown::DISABLED:
        return m_disabled;
    default:
        return m_normal;
    }
}

const std::string& Button::getShownFile() const {
    return picture(shownPicture()).name;
}

Scale9Sprite* Button::renderer(Shown which) {
    // A reference to the array slot, so the assignment below stores the new sprite in it. The enum
    // value is the index, and the load methods use 0, 1 and 2 directly: the order normal, pressed,
    // disabled must hold in both.
    Scale9Sprite*& sprite = m_pRenderers[static_cast<int>(which)];
    if (!sprite) {
        sprite = Scale9Sprite::create();
        picture(which).applyTo(sprite);
        addChild(sprite, -2);
        updateRenderers();
    }
    return sprite;
}

void Button::updateRenderers() {
    const Shown shown = shownPicture();
    const Size& size = getContentSize();
    for (int i = 0; i < 3; ++i) {
        Scale9Sprite* sprite = m_pRenderers[i];
        if (!sprite) {
            continue;
        }
        if (m_bScale9) {
            sprite->setPreferredSize(size);
            sprite->setCapInsets(m_capInsets);
        }
        sprite->setPosition({size.width / 2.f, size.height / 2.f});
        const bool isShown = static_cast<int>(shown) == i;
        sprite->setVisible(isShown);
        sprite->setScale(isShown ? m_fPictureScale : 1.f);
    }
}

// May run before any sprite exists, since `updateRenderers` skips empty slots.
void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    updateRenderers();
}

void Button::setCapInsets(const Rect& capInsets) {
    m_capInsets = capInsets;
    updateRenderers();
}

void Button::setScale9Enabled(bool enabled) {
    m_bScale9 = enabled;
    // Turning this on stops the button from taking its normal picture's size; turning it off
    // leaves that setting alone.
    if (enabled) {
        Widget::ignoreContentAdaptWithSize(false);
    }
    updateRenderers();
}

void Button::setPressedActionEnabled(bool enabled) {
    m_bPressedActionEnabled = enabled;
    // Ends a zoom in progress. Enabling during a press has no effect until the next one.
    if (!enabled) {
        m_fPictureScale = 1.f;
    }
    updateRenderers();
}

void Button::onPressStateChangedToNormal() {
    m_shown = Shown::NORMAL;
    m_fPictureScale = 1.f;
    updateRenderers();
}

void Button::onPressStateChangedToPressed() {
    m_shown = Shown::PRESSED;
    // With a zoom scale of 0.1 the picture grows to 1.1 times its size. Only the sprite is scaled,
    // so the button's content size stays the same, and the zoom also works on the normal picture
    // when it stands in for a pressed one.
    m_fPictureScale = m_bPressedActionEnabled ? 1.f + m_fZoomScale : 1.f;
    updateRenderers();
}

void Button::onPressStateChangedToDisabled() {
    m_shown = Shown::DISABLED;
    m_fPictureScale = 1.f;
    updateRenderers();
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
    // A model that is null or not a button changes nothing here. The press state and current zoom
    // are not copied, so the target keeps its own.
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
    for (int i = 0; i < 3; ++i) {
        // Sprites not made yet need nothing now: `renderer` gives them the copied picture when it
        // creates them.
        if (m_pRenderers[i]) {
            picture(static_cast<Shown>(i)).applyTo(m_pRenderers[i]);
        }
    }
    updateRenderers();
}

} // namespace ui
} // namespace engine
