#pragma once

#include "game/shop/Enpower.h"

namespace testsupport {

// The strengthening panel as the equipment screen makes it: constructed, initialised and added to
// `screen` hidden; null (nothing added) when its init fails.
inline Enpower* addEnpowerPanel(engine::Node* screen) {
    auto* panel = new Enpower();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    panel->setVisible(false);
    screen->addChild(panel);
    return panel;
}

} // namespace testsupport
