/*
 * Keeps a progress bar's picture, percentage, direction and scale-9 settings. Loading a picture
 * also resizes the widget while it ignores custom sizes, a mode that init switches on. A clone
 * starts as a blank bar from createCloneInstance and gets its fields through
 * copySpecialProperties.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() {
    return initAndAutorelease(new LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percentage) {
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(textureName, type);
        bar->setPercent(percentage);
    }
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) {
        return false;
    }
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void LoadingBar::loadTexture(const std::string& textureName, TextureResType type) {
    m_picture.load(textureName, type);
    // A failed load leaves the picture's size at zero, so the bar keeps its earlier content size.
    if (isIgnoreContentAdaptWithSize() && !m_bScale9 && m_picture.size != Size::ZERO) {
        setContentSize(m_picture.size);
    }
}

void LoadingBar::setPercent(float percent) {
    // For example, 130 is stored as 100 and -5 as 0.
    m_fPercent = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::setScale9Enabled(bool enabled) {
    m_bScale9 = enabled;
    if (enabled) {
        Widget::ignoreContentAdaptWithSize(false);
    }
}

std::string LoadingBar::getWidgetDescription() const {
    std::string description = Widget::getWidgetDescription() + describeField("percent", m_fPercent);
    if (!m_picture.empty()) {
        description += describeField("image", m_picture.name);
    }
    return description;
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    const auto* bar = dynamic_cast<const LoadingBar*>(model);
    if (!bar) {
        return;
    }
    m_bScale9 = bar->m_bScale9;
    m_capInsets = bar->m_capInsets;
    m_direction = bar->m_direction;
    // Takes over the model's already resolved picture, so no cache lookup or resize happens here.
    m_picture = bar->m_picture;
    m_fPercent = bar->m_fPercent;
}

} // namespace ui
} // namespace engine
