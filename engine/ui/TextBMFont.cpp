/*
 * Stores a text and a font file name, and measures the text at a fixed nominal size whenever it is
 * set. Changing the font file therefore leaves the size alone.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/scene/TextMeasure.h"

namespace engine {
namespace ui {

TextBMFont* TextBMFont::create() {
    return initAndAutorelease(new TextBMFont());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* label = create();
    if (label) {
        label->setFntFile(fntFile);
        label->setString(text);
    }
    return label;
}

bool TextBMFont::init() {
    if (!Widget::init()) {
        return false;
    }
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void TextBMFont::setString(const std::string& text) {
    m_strText = text;
    // With adaptation off, the content size set from outside stays, whatever the text.
    if (isIgnoreContentAdaptWithSize()) {
        setContentSize(measureText(text, NOMINAL_FONT_SIZE));
    }
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    // A model of another type leaves this label unchanged.
    if (const auto* label = dynamic_cast<const TextBMFont*>(model)) {
        m_strFntFile = label->m_strFntFile;
        setString(label->m_strText);
    }
}

} // namespace ui
} // namespace engine
