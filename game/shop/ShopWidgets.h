#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/services/Util.h"

#include <cstdint>
#include <string>

// The small widget steps the shop and its detail panel repeat; each leaves a missing widget alone.
namespace ShopWidgets {

inline void setShown(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// A picture of the loaded sprite sheets.
inline void loadFrame(engine::ui::ImageView* image, const std::string& frame) {
    if (image) {
        image->loadTexture(frame, engine::ui::TextureResType::PLIST);
    }
}

// A number on a text-atlas label: "00" first, then the character spacing, then the decimal text.
inline void setDigits(engine::ui::TextAtlas* label, float offset, int32_t value) {
    if (label) {
        label->setString("00");
        label->setCharacterOffset(offset);
        label->setString(Util::TtoS(value));
    }
}

// Unavailable: one grey cover and no touch. Available again: no cover, touch on.
inline void grey(engine::ui::Button* button) {
    if (button) {
        button->removeChildByName(Util::GREY_EFFECT_NAME);
        Util::createGreyEffectOnWidget(button, "");
        button->setTouchEnabled(false);
    }
}

inline void ungrey(engine::ui::Button* button) {
    if (button) {
        button->removeChildByName(Util::GREY_EFFECT_NAME);
        button->setTouchEnabled(true);
    }
}

} // namespace ShopWidgets
