/*
 * Creates panels, buttons, images and digit labels in code. Each factory sets what is particular
 * to its kind and then hands the widget to one shared helper, which names it, positions it and
 * hangs it under the parent. No state is kept here, so a caller that passes no parent must add or
 * retain the result before the autorelease pool drains.
 */
#include "game/ui/PlaceholderWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/ui/LayerInterface.h"

namespace PlaceholderWidgets {

namespace {

template <typename T>
T* place(T* widget, engine::ui::Widget* parent, const std::string& name, float x, float y) {
    widget->setName(name);
    widget->setPosition(x, y);
    if (parent) {
        parent->addChild(widget);
    }
    return widget;
}

} // namespace

engine::ui::Layout* panel(const std::string& name, engine::ui::Widget* parent, bool shade) {
    engine::ui::Layout* layout = engine::ui::Layout::create();
    layout->setContentSize({LayerInterface::DESIGN_WIDTH, LayerInterface::DESIGN_HEIGHT});
    if (shade) {
        layout->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(engine::Color3B(0, 0, 0));
        layout->setOpacity(LayerInterface::SHADE_OPACITY);
        layout->setTouchEnabled(true);
    }
    return place(layout, parent, name, 0.f, 0.f);
}

engine::ui::Button* button(engine::ui::Widget* parent, const std::string& name, float x, float y) {
    engine::ui::Button* widget = engine::ui::Button::create();
    // With content adaptation off, the button keeps the 80 x 40 size set next instead of taking
    // the size of its texture, so it has a touch area even without a picture.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize({80.f, 40.f});
    return place(widget, parent, name, x, y);
}

engine::ui::ImageView* image(engine::ui::Widget* parent, const std::string& name, float x, float y) {
    return place(engine::ui::ImageView::create(), parent, name, x, y);
}

engine::ui::TextAtlas* digits(engine::ui::Widget* parent, const std::string& name, float x, float y) {
    return place(engine::ui::TextAtlas::create("0", "", 18, 24, "0"), parent, name, x, y);
}

} // namespace PlaceholderWidgets
