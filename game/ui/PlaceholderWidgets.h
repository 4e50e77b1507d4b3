#pragma once

#include <string>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
class Widget;
} // namespace engine::ui

// Widgets made in code for the screens whose own layouts have not been written yet: each is named as
// the screen's layout will name it, so the widget-binding table finds it the same way. Every widget
// made here is autoreleased and, when a parent is given, added to it (which then owns it).
namespace PlaceholderWidgets {

// A 960 x 640 panel at (0, 0); a shade also gets the dimming background and takes
// touches, so what lies below it gets none.
engine::ui::Layout* panel(const std::string& name, engine::ui::Widget* parent = nullptr, bool shade = false);
// A touchable button of 80 x 40 centred at (x, y).
engine::ui::Button* button(engine::ui::Widget* parent, const std::string& name, float x, float y);
engine::ui::ImageView* image(engine::ui::Widget* parent, const std::string& name, float x, float y);
engine::ui::TextAtlas* digits(engine::ui::Widget* parent, const std::string& name, float x, float y);

} // namespace PlaceholderWidgets
