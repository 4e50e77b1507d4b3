/*
 * Keeps a label's content size in step with its text. The setters that affect the size store their
 * value and call updateSize(), which uses either the measured text or the fixed area, depending on
 * the adapt flag kept in Widget.
 */
#include "engine/ui/Text.h"

#include "engine/scene/TextMeasure.h"

namespace engine {
namespace ui {

Text* Text::create() {
    return initAndAutorelease(new Text());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* label = create();
    if (label) {
        label->setFontName(fontName);
        label->setFontSize(fontSize);
        label->setString(text);
    }
    return label;
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    m_strText = text;
    updateSize();
}

size_t Text::getStringLength() const {
    return utf8Length(m_strText);
}

void Text::setFontSize(float size) {
    m_fFontSize = size;
    updateSize();
}

void Text::setTextAreaSize(const Size& size) {
    m_textAreaSize = size;
    Widget::ignoreContentAdaptWithSize(size == Size::ZERO);
    updateSize();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Turning adaptation off without an area freezes the current size as the area; otherwise
    // updateSize() would shrink the label to zero.
    if (!ignore && m_textAreaSize == Size::ZERO) {
        m_textAreaSize = getContentSize();
    }
    // Dropping the area keeps a non-zero area and adaptation from being in force together.
    if (ignore) {
        m_textAreaSize = Size::ZERO;
    }
    updateSize();
}

void Text::updateSize() {
    setContentSize(isIgnoreContentAdaptWithSize() ? measureText(m_strText, m_fFontSize) : m_textAreaSize);
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model) {
    const auto* text = dynamic_cast<const Text*>(model);
    if (!text) {
        return;
    }
    m_strFontName = text->m_strFontName;
    m_fFontSize = text->m_fFontSize;
    m_textColor = text->m_textColor;
    m_hAlignment = text->m_hAlignment;
    m_vAlignment = text->m_vAlignment;
    m_textAreaSize = text->m_textAreaSize;
    // Goes last because it recomputes the size from the font size and area copied above.
    setString(text->m_strText);
}

} // namespace ui
} // namespace engine
