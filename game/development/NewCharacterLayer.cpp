#include "game/development/NewCharacterLayer.h"

#include "engine/ui/Layout.h"
#include "game/development/NewTalent.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

NewCharacterLayer* NewCharacterLayer::s_ptrNewCharacterLayer = nullptr;

NewCharacterLayer* NewCharacterLayer::create() {
    return engine::initAndAutorelease(new NewCharacterLayer());
}

NewCharacterLayer::~NewCharacterLayer() {
    if (s_ptrNewCharacterLayer == this) {
        s_ptrNewCharacterLayer = nullptr;
    }
}

bool NewCharacterLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrNewCharacterLayer = this;
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    m_ptrDialogBoxLayer = DialogBoxLayer::createDialogBoxLayer(this);

    engine::ui::Layout* layout = PlaceholderWidgets::panel("Character_BackGroundPanel", nullptr, true);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "Character_BackGroundPanel", m_emptyTouchCallback},
        {&m_ptrCharacter_BackGroundPanel, "Character_BackGroundPanel", m_emptyTouchCallback},
    };
    initLayout(layout, rows);
    layerOffsetAdjustment(layout, "Character_Title.png", "Title_Slot.png");

    if (NewTalent* page = NewTalent::createNewTalent(this)) {
        addChild(page);
        m_ptrNewTalent = page;
    }
    return true;
}

void NewCharacterLayer::refreshHeroInformation() {
    // The hero statistics arrive with the hero screen's own layout.
    if (TitleLayer* title = m_ptrTitleLayer.get()) {
        title->refreshLabel();
    }
}
