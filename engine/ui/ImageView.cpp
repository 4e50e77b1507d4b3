/*
 * Shows one picture and lets it set the widget's content size, unless scale-9 or a size of its own
 * holds that size fixed.
 */
#include "engine/ui/ImageView.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() {
    return initAndAutorelease(new ImageView());
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType type) {
    ImageView* image = create();
    if (image) {
        image->loadTexture(imageFileName, type);
    }
    return image;
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType type) {
    // Removing the picture leaves the content size as it was.
    if (fileName.empty()) {
        m_picture = Picture();
        return;
    }
    // Scale-9 keeps the content size even if adapting was turned on again: a 64x64 picture in a
    // 200x80 view leaves it 200x80.
    if (m_picture.load(fileName, type) && isIgnoreContentAdaptWithSize() && !m_bScale9) {
        setContentSize(m_picture.size);
    }
}

// Turning scale-9 on also ends the adapting to the picture; turning it off does not bring the
// adapting back.
void ImageView::setScale9Enabled(bool enabled) {
    m_bScale9 = enabled;
    if (enabled) {
        Widget::ignoreContentAdaptWithSize(false);
    }
}

std::string ImageView::getWidgetDescription() const {
    std::string description = Widget::getWidgetDescription();
    if (!m_picture.empty()) {
        description += describeField("image", m_picture.name);
    }
    return description;
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model) {
    const auto* image = dynamic_cast<const ImageView*>(model);
    if (!image) {
        return;
    }
    m_picture = image->m_picture;
    m_bScale9 = image->m_bScale9;
    m_capInsets = image->m_capInsets;
}

} // namespace ui
} // namespace engine
