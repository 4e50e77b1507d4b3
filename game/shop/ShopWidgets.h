#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/services/Util.h"

#include <cstdint>
#include <string>

// The small widget steps the shop, the equipment screen and their panels repeat; each leaves a missing
// widget alone.
namespace ShopWidgets {

inline void setShown(engine::Node* node, bool visible) {
    Util::setShown({node}, visible);
}

// A picture of the loaded sprite sheets.
using Util::loadFrame;

// A number on a text-atlas label: "00" first, then the character spacing, then the decimal text.
inline void setDigits(engine::ui::TextAtlas* label, float offset, int32_t value) {
    if (label) {
        label->setString("00");
        label->setCharacterOffset(offset);
        label->setString(Util::TtoS(value));
    }
}

// Unavailable: one grey cover and no touch. Available again: no cover, touch on.
inline void grey(engine::ui::Widget* button) {
    if (button) {
        Util::removeGreyEffect(button);
        Util::createGreyEffectOnWidget(button, "");
        button->setTouchEnabled(false);
    }
}

inline void ungrey(engine::ui::Widget* button) {
    if (button) {
        Util::removeGreyEffect(button);
        button->setTouchEnabled(true);
    }
}

} // namespace ShopWidgets
