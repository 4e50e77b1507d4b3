#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <string>

namespace engine {
namespace ui {

// The number of characters (UTF-8 code points) of a text.
size_t utf8Length(const std::string& text);

// The headless size of a text set in a font of `fontSize` pixels, by the rule Label follows: each
// line is 1.2 font sizes high; an ASCII character is half the font size wide, any other character
// the full font size.
Size measureText(const std::string& text, float fontSize);

} // namespace ui
} // namespace engine
