#include "game/shop/BagLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/services/Util.h"

BagLayer* BagLayer::s_ptrBag = nullptr;

BagLayer* BagLayer::create() {
    return engine::initAndAutorelease(new BagLayer());
}

BagLayer::~BagLayer() {
    if (s_ptrBag == this) {
        s_ptrBag = nullptr;
    }
}

void BagLayer::onExit() {
    if (s_ptrBag == this) {
        s_ptrBag = nullptr;
    }
    LayerInterface::onExit();
}

bool BagLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrBag = this;
    return initWidgets();
}

bool BagLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "Panel_14", m_emptyTouchCallback},
        {&m_ptrPanel_Bag, "Panel_Bag", m_emptyTouchCallback},
        {&m_ptrBag_ReturnButton, "Bag_ReturnButton", touchHandler(&BagLayer::returnButtonCallback)},
    };
    // A layout that cannot be read has been logged by the reader: no bag is made.
    return initLayout(layout, rows);
}

void BagLayer::returnButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/back_button_click");
    removeFromParent();
}
