/*
 * Builds the menu header bar, shows the profile's money in it and closes the screen it belongs to.
 * createTitle runs init, which binds the widgets and fills the labels, and sets the owner only
 * afterwards, so code run from init must not rely on the owner. Both money slots open the recharge
 * tab over that owner. The back button may stop for pending talent points; otherwise it writes
 * choices back, refreshes other open screens and removes the owner last. The owner is held weakly
 * and can be null in a handler.
 */
#include "game/ui/TitleLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/development/NewTalent.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"

#include <new>

engine::WeakRef<TitleLayer> TitleLayer::s_ptrTitleLayer;

namespace {

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// A bag item with the fragments for its next star (10 at star 1, 20 at star 2).
bool anyColumnReadyForNextStar() {
    // The scan stops at the first item that is ready, since one is enough for the marker.
    for (const std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        for (const Equipment& item : column) {
            if (item.canUpgradeStar()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TitleLayer* TitleLayer::createTitle(LayerInterface* owner) {
    auto* bar = new (std::nothrow) TitleLayer();
    if (!bar) {
        return nullptr;
    }
    bar->init();
    bar->autorelease();
    bar->m_ptrOwner = owner;
    return bar;
}

bool TitleLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrTitleLayer = this;
    initWidgets();
    return true;
}

void TitleLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Binding fills the member pointers that the rest of this method uses. The last three names
    // belong to the battle preparation, but they are bound for each bar because all bars share
    // this layout.
    const WidgetBindingTable rows = {
        {&m_ptrLeftBackGround, "Title_LeftBackGround", m_emptyTouchCallback},
        {&m_ptrRightBackGround, "Title_RightBackGround", m_emptyTouchCallback},
        {&m_ptrTitleName, "Title_Name", m_emptyTouchCallback},
        {&m_ptrDiamondLabel, "Title_DiamondLabel", m_emptyTouchCallback},
        {&m_ptrCoinLabel, "Title_CoinLabel", m_emptyTouchCallback},
        {&m_ptrReturnButton, "Title_ReturnButton", touchHandler(&TitleLayer::backButtonCallback)},
        {&m_ptrDiamondSlot, "Title_DiamondSlot", touchHandler(&TitleLayer::diamondAddCallback)},
        {&m_ptrCoinSlot, "Title_CoinSlot", touchHandler(&TitleLayer::coinAddCallback)},
        {&m_ptrChapterLabel, "BattlePrepare_ChapterLabel", m_emptyTouchCallback},
        {&m_ptrStageLabel, "BattlePrepare_StageLabel", m_emptyTouchCallback},
        {&m_ptrBarImage, "BattlePrepare_BarImage", m_emptyTouchCallback},
    };
    initLayout(layout, rows);
    // The two money labels sit inside their slots and move with them.
    configWidgetsPositionX({
        {m_ptrTitleName, true},
        {m_ptrLeftBackGround, true},
        {m_ptrRightBackGround, false},
        {m_ptrReturnButton, true},
        {m_ptrDiamondSlot, false},
        {m_ptrCoinSlot, false},
        {m_ptrChapterLabel, true},
        {m_ptrStageLabel, true},
        {m_ptrBarImage, true},
    });
    for (engine::ui::TextAtlas* label : {m_ptrDiamondLabel, m_ptrCoinLabel}) {
        // A label can be null when the binding found no widget for it.
        if (label) {
            label->setCharacterOffset(-9);
        }
    }
    refreshLabel();
    // The bar takes its size from the left background; without that picture it keeps the size it
    // already had.
    if (m_ptrLeftBackGround) {
        setContentSize(m_ptrLeftBackGround->getContentSize());
    }
}

void TitleLayer::refreshLabelOf(const LayerInterface* screen) {
    // Null for the screen and null for its bar both end here, so callers need not check either.
    if (TitleLayer* bar = screen ? screen->getTitleLayer() : nullptr) {
        bar->refreshLabel();
    }
}

void TitleLayer::refreshLabel() {
    const Player* player = Player::getInstance();
    Util::setNumber(m_ptrDiamondLabel, player->m_nDiamond);
    Util::setNumber(m_ptrCoinLabel, player->m_nCoin);
}

void TitleLayer::diamondAddCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/main_button_click");
    ShopLayer::showRechargeTabOver(m_ptrOwner.get());
}

void TitleLayer::coinAddCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // The slot ignores touches only while the shop call below runs, and takes them again as soon
    // as it returns. Both checks are needed because the layout may not have supplied the slot.
    if (m_ptrCoinSlot) {
        m_ptrCoinSlot->setTouchEnabled(false);
    }
    Util::playSound("Audio/MainMenu/main_button_click");
    ShopLayer::showRechargeTabOver(m_ptrOwner.get());
    if (m_ptrCoinSlot) {
        m_ptrCoinSlot->setTouchEnabled(true);
    }
}

void TitleLayer::staminaAddCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void TitleLayer::addEquipmentRedSpot(MainMenuScene* mainMenu) {
    // The bag is searched only when there is a menu to mark. This method can add a marker but does
    // not take one away.
    if (mainMenu && anyColumnReadyForNextStar()) {
        MainMenuScene::addRedSpot(mainMenu->m_ptrMainMenu_EquipmentButton, engine::Vec2(80, 80));
    }
}

void TitleLayer::backButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/back_button_click");
    // Null once the screen is gone. A dynamic_cast of null gives null, so no screen then counts as
    // the owner: the open ones are still refreshed and the removal at the end is skipped.
    LayerInterface* owner = m_ptrOwner.get();

    NewCharacterLayer* heroScreen = NewCharacterLayer::s_ptrNewCharacterLayer;
    // Compares the object and not just the type, so it is true only when this bar sits on the
    // currently registered hero screen.
    const bool ownerIsHeroScreen = heroScreen && dynamic_cast<NewCharacterLayer*>(owner) == heroScreen;
    // Pending talent points hold the screen open. With one entry in the list, the reminder panel
    // is shown and the handler returns before anything is written back, refreshed or removed. With
    // an empty list, or with no talent page or dialog box, the normal close goes on.
    if (ownerIsHeroScreen && heroScreen->talentPage &&
        !heroScreen->talentPage->m_vAddedTalentPoints.empty() && heroScreen->dialogBox) {
        DialogBoxLayer* host = heroScreen->dialogBox.get();
        heroScreen->addChild(host);
        if (host->m_ptrTalent_RemindSavePanel) {
            host->m_ptrTalent_RemindSavePanel->setVisible(true);
        }
        return;
    }

    if (BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer;
        prepare && dynamic_cast<BattlePrepare*>(owner) == prepare) {
        // The choices are written back while the screen still exists, and before the refreshes
        // below. Another owner skips this even if a battle preparation is open underneath.
        prepare->writeChoicesBack();
    }

    // The screens below the owner show what the owner may have changed; the main menu runs the
    // refreshes, so without one there is nothing left open to refresh but the level-up screen.
    MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get();
    // The owner itself is about to be removed, so only a different screen is refreshed. For
    // example, closing a shop above an open EquipmentLayer refreshes that layer, while closing the
    // EquipmentLayer does not; Enpower follows the same rule.
    if (Enpower* enpower = Enpower::s_ptrEnpower;
        mainMenu && enpower && dynamic_cast<Enpower*>(owner) != enpower) {
        mainMenu->refreshEnpowerLayer();
    }
    if (EquipmentLayer* equipment = EquipmentLayer::s_ptrEquipmentLayer;
        mainMenu && equipment && dynamic_cast<EquipmentLayer*>(owner) != equipment) {
        mainMenu->refreshEquipmentLayer();
    }
    // The level-up screen is refreshed inside this branch, so it depends on an open hero screen
    // that is not the owner, but not on the main menu.
    if (heroScreen && !ownerIsHeroScreen) {
        if (mainMenu) {
            mainMenu->refreshNewCharacterLayer();
        }
        if (MentorUpgradeLayer* mentorUpgrade = MentorUpgradeLayer::s_ptrMentorUpgradeLayer) {
            mentorUpgrade->refreshDrugNum();
        }
    }
    if (mainMenu) {
        // The marker and the mission state are worked out on each normal close, because the closed
        // screen may have changed the bag or the player's progress.
        addEquipmentRedSpot(mainMenu);
        mainMenu->isMissionAchievementComplete();
    }

    // Last: the owner takes this bar with it.
    if (owner) {
        owner->removeFromParent();
    }
}
