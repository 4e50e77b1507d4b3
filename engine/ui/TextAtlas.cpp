/*
 * Sizes a label of equal cells from the number of characters that have a cell in the map. Changes
 * to the text, the map or the offset all lead to updateSize(), which asks cellOf() about each
 * character and does nothing when the content size is not to follow the text.
 */
#include "engine/ui/TextAtlas.h"

#include <algorithm>

namespace engine {
namespace ui {

TextAtlas* TextAtlas::create() {
    return initAndAutorelease(new TextAtlas());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) {
        atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    }
    return atlas;
}

bool TextAtlas::init() {
    if (!Widget::init()) {
        return false;
    }
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    m_strCharMapFile = charMapFile;
    m_nItemWidth = std::max(itemWidth, 0);
    m_nItemHeight = std::max(itemHeight, 0);
    // Only the first character counts; an empty string falls back to '0'.
    m_cStartChar = startCharMap.empty() ? '0' : startCharMap[0];
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    m_strText = text;
    updateSize();
}

void TextAtlas::setCharacterOffset(float offset) {
    m_fCharacterOffset = offset;
    updateSize();
}

void TextAtlas::updateSize() {
    if (!isIgnoreContentAdaptWithSize()) {
        return;
    }
    const auto drawn =
        std::count_if(m_strText.begin(), m_strText.end(), [this](char c) { return cellOf(c) >= 0; });
    const auto count = static_cast<float>(drawn);
    float width = 0.f;
    // Without this check an empty text with a negative offset would get a positive width, as (0 -
    // 1) x -2 is 2.
    if (count > 0.f) {
        // For "12-3" in a map from '0', 10 wide with offset -2, the "-" has no cell, so the width
        // is 3 x 10 + 2 x -2 = 26.
        width = std::max(0.f, count * static_cast<float>(m_nItemWidth) + (count - 1.f) * m_fCharacterOffset);
    }
    setContentSize({width, static_cast<float>(m_nItemHeight)});
}

int TextAtlas::cellOf(char character) const {
    // The unsigned casts keep bytes above 127 from turning negative where char is signed.
    const int cell = static_cast<unsigned char>(character) - static_cast<unsigned char>(m_cStartChar);
    return cell >= 0 ? cell : -1;
}

std::string TextAtlas::getWidgetDescription() const {
    return Widget::getWidgetDescription() + describeField("charMap", m_strCharMapFile);
}

Widget* TextAtlas::createCloneInstance() const {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    const auto* atlas = dynamic_cast<const TextAtlas*>(model);
    if (!atlas) {
        return;
    }
    // Set before setProperty(), which ends by computing the size with this offset.
    m_fCharacterOffset = atlas->m_fCharacterOffset;
    setProperty(atlas->m_strText, atlas->m_strCharMapFile, atlas->m_nItemWidth, atlas->m_nItemHeight,
                std::string(1, atlas->m_cStartChar));
}

} // namespace ui
} // namespace engine
