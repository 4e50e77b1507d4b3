/*
 * Builds the panel and carries a tap on its use button through to the screen that spends the
 * supply. The callback hides the panel, reads the chosen kind from the open bag and hands over to
 * one of two open functions; their result decides whether the bag is taken away. The panel keeps
 * no kind of its own, so the bag and main menu pointers are the state it depends on. Both open
 * functions use the main menu without testing it and may be called only after the callback's
 * check.
 */
#include "game/shop/BagConsumableProperty.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/shop/BagLayer.h"
#include "game/shop/EquipmentLayer.h"

namespace {
using engine::ui::Widget;
constexpr const char* CLICK_SOUND = "Audio/MainMenu/main_button_click";
} // namespace

// The owner is stored after init has succeeded, so init and initWidgets must not rely on it.
BagConsumableProperty* BagConsumableProperty::createBagConsumableProperty(LayerInterface* owner) {
    BagConsumableProperty* panel = engine::initAndAutorelease(new BagConsumableProperty());
    if (panel) {
        panel->m_ptrOwner = owner;
    }
    return panel;
}

BagConsumableProperty::~BagConsumableProperty() = default;

bool BagConsumableProperty::init() {
    return LayerInterface::init() && initWidgets();
}

bool BagConsumableProperty::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Each row ties a member to the layout widget of that name and to its touch handler. The
    // pictures get the empty handler; a new widget needs a member and a row here.
    const WidgetBindingTable rows = {
        {&m_ptrBag_ConsumableBackground, "Bag_ConsumableBackground", m_emptyTouchCallback},
        {&m_ptrBag_ConsumableBackground1, "Bag_ConsumableBackground1", m_emptyTouchCallback},
        {&m_ptrBagConsumable_Image, "BagConsumable_Image", m_emptyTouchCallback},
        {&m_ptrBagConsumable_NameImage, "BagConsumable_NameImage", m_emptyTouchCallback},
        {&m_ptrBagConsumable_DesImage, "BagConsumable_DesImage", m_emptyTouchCallback},
        {&m_ptrBagConsumable_TypeImage, "BagConsumable_TypeImage", m_emptyTouchCallback},
        {&m_ptrBag_CellBackgroundImage, "Bag_CellBackgroundImage", m_emptyTouchCallback},
        {&m_ptrBag_CellFrameImage, "Bag_CellFrameImage", m_emptyTouchCallback},
        {&m_ptrBag_ConsumableUseButton, "Bag_ConsumableUseButton",
         touchHandler(&BagConsumableProperty::consumableUseCallback)},
    };
    // A layout that cannot be read has been logged by the reader: no panel is made.
    return initLayout(layout, rows);
}

void BagConsumableProperty::consumableUseCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(CLICK_SOUND);
    // Only the tapped button is kept alive through its handler; the panel and the bag it sits on go
    // below: both stay until this returns.
    const engine::RefPtr<BagConsumableProperty> keepPanel(this);
    const engine::RefPtr<BagLayer> bag(BagLayer::s_ptrBag);
    setVisible(false);
    // Battle preparation's panel, or one whose bag has gone, has no kind to use.
    if (!bag || bag->m_ptrConsumableProperty.get() != this || !bag->m_ptrChosenType ||
        !MainMenuScene::s_ptrMainMenuScene) {
        return;
    }
    // The kind is copied out, so it stays valid when the bag goes.
    const Supply::Type kind = *bag->m_ptrChosenType;
    bool opened = false;
    if (kind == Supply::Coal) {
        opened = openStrengthening();
    } else if (kind == Supply::Drug || kind == Supply::SuperDrug) {
        opened = openMentorUpgrade(kind);
    }
    // A kind with no screen, or a screen that could not be opened, leaves the bag standing with
    // just the panel hidden.
    if (opened) {
        bag->removeFromParent();
        // Removal may already have changed the shared pointer, so it is cleared only if it still
        // names this bag.
        if (BagLayer::s_ptrBag == bag.get()) {
            BagLayer::s_ptrBag = nullptr;
        }
    }
}

bool BagConsumableProperty::openStrengthening() {
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    EquipmentLayer* screen = EquipmentLayer::create();
    if (!screen) {
        return false;
    }
    menu->addChild(screen, EQUIPMENT_Z_ORDER);
    // No tab sound: the tab is switched without a sender.
    screen->openEnpowerOnLevelUp(nullptr);
    return true;
}

bool BagConsumableProperty::openMentorUpgrade(int32_t drugType) {
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    // Position 0 of the figures holds kind 0.
    if (menu->mentorPreviews.empty() || !menu->mentorPreviews.front()) {
        return false;
    }
    menu->addChild(MentorUpgradeLayer::createMentorUpgradeLayer(menu->mentorPreviews.front().get()));
    // The drug is chosen on the screen the shared pointer names, after that screen has been added
    // to the menu.
    if (MentorUpgradeLayer* screen = MentorUpgradeLayer::s_ptrMentorUpgradeLayer) {
        screen->selectDrugType(drugType);
    }
    return true;
}
