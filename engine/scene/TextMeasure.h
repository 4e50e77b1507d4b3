#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <string>

namespace engine {

// The number of characters (UTF-8 code points) of a text.
size_t utf8Length(const std::string& text);

// The headless size of a text set in a font of `fontSize` pixels, by the rule of labels and text
// widgets: each line is 1.2 font sizes high; an ASCII character is half the font size wide, any other
// character the full font size. Zero for the empty text.
Size measureText(const std::string& text, float fontSize);

} // namespace engine
