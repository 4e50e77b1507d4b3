/*
 * Keeps a label's text and style and derives its content size from them. Changes to the text, font
 * size or dimensions end in updateContentSize, while alignment, outline and shadow are only stored
 * because the size does not depend on them. The factories fill in the fields first and call
 * setString last, so the measurement sees the final settings.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/TextMeasure.h"

namespace engine {

Label* Label::create() {
    return initAndAutorelease(new Label());
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* label = create();
    // The fields are written directly rather than through the setters, so the size is computed
    // once, by setString.
    label->m_strFontName = font;
    label->m_fFontSize = fontSize;
    label->m_sizeDimensions = dimensions;
    label->m_hAlignment = hAlignment;
    label->m_vAlignment = vAlignment;
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The file name is kept as the font name, and unlike createWithBMFont its existence is not
    // checked.
    return createWithSystemFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlignment) {
    if (!FileUtils::getInstance()->isFileExist(fntFile)) {
        log("Label: bitmap font '%s' not found", fntFile.c_str());
        return nullptr;
    }
    Label* label = create();
    label->m_strBMFontFile = fntFile;
    label->m_hAlignment = hAlignment;
    // The font file is not read for its metrics: the text is measured at the default font size of
    // 12.
    label->setString(text);
    return label;
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return Node::init();
}

void Label::setString(const std::string& text) {
    m_strText = text;
    updateContentSize();
}

void Label::setSystemFontSize(float fontSize) {
    m_fFontSize = fontSize;
    updateContentSize();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
}

void Label::setDimensions(float width, float height) {
    m_sizeDimensions = Size(width, height);
    updateContentSize();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    m_colOutline = color;
    // Zero and the default of -1 become 1, because a size above zero is also what marks the
    // outline as enabled.
    m_nOutlineSize = outlineSize > 0 ? outlineSize : 1;
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    m_bShadow = true;
    m_colShadow = color;
    m_sizeShadowOffset = offset;
}

void Label::disableEffects() {
    m_nOutlineSize = 0;
    m_bShadow = false;
}

void Label::updateContentSize() {
    Size size = measureText(m_strText, m_fFontSize);
    // Each side is overridden on its own: dimensions of 200 by 0 give a width of 200 and keep the
    // measured height.
    if (m_sizeDimensions.width > 0.f) {
        size.width = m_sizeDimensions.width;
    }
    if (m_sizeDimensions.height > 0.f) {
        size.height = m_sizeDimensions.height;
    }
    setContentSize(size);
}

} // namespace engine
