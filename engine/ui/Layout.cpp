/*
 * Keeps the background and clipping settings of a panel and passes them on to its clones; loading
 * a background picture leaves the content size alone.
 */
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

Layout* Layout::create() {
    return initAndAutorelease(new Layout());
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    // With this anchor the panel's position is that of its bottom left corner.
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        m_backGroundImage = Picture();
        return;
    }
    m_backGroundImage.load(name, type);
}

std::string Layout::getWidgetDescription() const {
    std::string description = Widget::getWidgetDescription();
    if (!m_backGroundImage.empty()) {
        description += describeField("image", m_backGroundImage.name);
    }
    return description;
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

// Copies the settings field by field, so a new field has to be added here too or clones lose it. A
// model that is no Layout changes nothing.
void Layout::copySpecialProperties(const Widget* model) {
    const auto* layout = dynamic_cast<const Layout*>(model);
    if (!layout) {
        return;
    }
    m_backGroundColorType = layout->m_backGroundColorType;
    m_backGroundColor = layout->m_backGroundColor;
    m_uBackGroundColorOpacity = layout->m_uBackGroundColorOpacity;
    m_backGroundImage = layout->m_backGroundImage;
    m_bBackGroundScale9 = layout->m_bBackGroundScale9;
    m_backGroundCapInsets = layout->m_backGroundCapInsets;
    m_bClippingEnabled = layout->m_bClippingEnabled;
}

} // namespace ui
} // namespace engine
