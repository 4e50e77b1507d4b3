#pragma once

#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/services/Util.h"
#include "game/ui/LayerInterface.h"
#include "game/ui/TitleLayer.h"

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

// A touchable widget over the whole visible area, the child of `parent` at `zOrder`, that swallows every
// touch while it stands. Owned by `parent`; returned so the caller can take it away. Null for no parent.
inline engine::ui::Widget* addTouchBlocker(engine::Node* parent, int zOrder) {
    if (!parent) {
        return nullptr;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::ui::Widget* blocker = engine::ui::Widget::create();
    blocker->ignoreContentAdaptWithSize(false);
    blocker->setContentSize(visible);
    blocker->setTouchEnabled(true);
    blocker->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
    parent->addChild(blocker, zOrder);
    return blocker;
}

// The money labels of `screen`'s title bar read the profile again; nothing without a screen or a bar.
inline void refreshTitleBar(const LayerInterface* screen) {
    if (TitleLayer* bar = screen ? screen->getTitleLayer() : nullptr) {
        bar->refreshLabel();
    }
}

} // namespace ShopWidgets
