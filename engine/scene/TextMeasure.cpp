/*
 * Both functions walk UTF-8 bytes and skip continuation bytes, so a character counts once, at its
 * lead byte.
 */
#include "engine/scene/TextMeasure.h"

#include <algorithm>

namespace engine {

namespace {

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

size_t utf8Length(const std::string& text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !isContinuationByte(static_cast<unsigned char>(c)); }));
}

Size measureText(const std::string& text, float fontSize) {
    if (text.empty()) {
        return Size::ZERO;
    }
    float widest = 0.f;
    float line = 0.f;
    int lines = 1;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.f;
            ++lines;
        } else if (byte < 0x80) {
            line += fontSize * 0.5f;
        } else if (!isContinuationByte(byte)) {
            line += fontSize;
        }
    }
    widest = std::max(widest, line);
    return {widest, 1.2f * fontSize * static_cast<float>(lines)};
}

} // namespace engine
