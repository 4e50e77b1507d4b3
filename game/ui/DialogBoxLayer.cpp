#include "game/ui/DialogBoxLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/services/Util.h"

#include <new>

namespace {

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

} // namespace

DialogBoxLayer* DialogBoxLayer::createDialogBoxLayer(LayerInterface* owner) {
    auto* host = new (std::nothrow) DialogBoxLayer();
    if (!host) {
        return nullptr;
    }
    host->init();
    host->autorelease();
    host->m_ptrOwner = owner;
    return host;
}

bool DialogBoxLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    initWidgets();
    return true;
}

void DialogBoxLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Each row binds the member named m_ptr + the widget's name; a button row names its handler.
#define DIALOG_ROW(name)                                                                                     \
    { &m_ptr##name, #name, m_emptyTouchCallback }
#define DIALOG_BUTTON(name, handler)                                                                         \
    { &m_ptr##name, #name, touchHandler(&DialogBoxLayer::handler) }
    const WidgetBindingTable rows = {
        {&m_ptrShade, "DialogBoxPanel", m_emptyTouchCallback},
        DIALOG_ROW(DialogBoxPanel1),
        DIALOG_ROW(UpStarSuccessPanel),
        DIALOG_ROW(UpLevelSuccessPanel),
        DIALOG_ROW(UpLevelFailPanel),
        DIALOG_ROW(3StarTipPanel),
        DIALOG_ROW(FragmentTipPanel),
        DIALOG_ROW(CoinTipPanel),
        DIALOG_ROW(DiamondTipPanel),
        DIALOG_ROW(CoalTipPanel),
        DIALOG_ROW(SuperCoalTipPanel),
        DIALOG_ROW(Talent_ConfirmSavePanel),
        DIALOG_ROW(Talent_ConfirmResetPanel),
        DIALOG_ROW(Talent_RemindSavePanel),
        DIALOG_ROW(MentorUpGradePanel),
        DIALOG_ROW(SuperDrugNonePanel),
        DIALOG_ROW(DrugNonePanel),
        DIALOG_ROW(ShopBuyTipPanel),
        DIALOG_ROW(ShopBuySuccessTipPanel),
        DIALOG_ROW(BuyBagTipPanel),
        DIALOG_ROW(MissionGetRewardPanel),
        DIALOG_BUTTON(ShopBuyTipButton, shopBuyTipButtonCallback),
        DIALOG_BUTTON(UpStarSuccessPanel_OKButton, upStarSuccessPanel_OKButtonCallback),
        DIALOG_BUTTON(3StarTipPanel_OKButton, starFullTipPanel_OKButtonCallback),
        DIALOG_BUTTON(FragmentTipPanel_OKButton, fragmentTipPanel_OKButtonCallback),
        DIALOG_BUTTON(CoinTipPanel_OKButton, coinTipPanel_OKButtonCallback),
        DIALOG_BUTTON(DiamondTipPanel_OKButton, diamondTipPanel_OKButtonCallback),
        DIALOG_BUTTON(CoinTipPanel_BuyButton, coinTipPanel_BuyButtonCallback),
        DIALOG_BUTTON(DiamondTipPanel_BuyButton, diamondTipPanel_BuyButtonCallback),
        DIALOG_BUTTON(UpLevelSuccessPanel_OKButton, upLevelSuccessPanel_OKButtonCallback),
        DIALOG_BUTTON(UpLevelSuccessPanel_AgainButton, upLevelSuccessPanel_AgainButtonCallback),
        DIALOG_BUTTON(UpLevelFailPanel_OKButton, upLevelFailPanel_OKButtonCallback),
        DIALOG_BUTTON(UpLevelFailPanel_RetryButton, upLevelFailPanel_RetryButtonCallback),
        DIALOG_BUTTON(CoalTipPanel_OKButton, coalTipPanel_OKButtonCallback),
        DIALOG_BUTTON(CoalTipPanel_BuyButton, coalTipPanel_BuyButtonCallback),
        DIALOG_BUTTON(SuperCoalTipPanel_OKButton, superCoalTipPanel_OKButtonCallback),
        DIALOG_BUTTON(SuperCoalTipPanel_BuyButton, superCoalTipPanel_BuyButtonCallback),
        DIALOG_BUTTON(Talent_ConfirmSaveYesButton, talent_ConfirmSaveYesButtonCallback),
        DIALOG_BUTTON(Talent_ConfirmSaveNoButton, talent_ConfirmSaveNoButtonCallback),
        DIALOG_BUTTON(Talent_ConfirmResetYesButton, talent_ConfirmResetYesButtonCallback),
        DIALOG_BUTTON(Talent_ConfirmResetNoButton, talent_ConfirmResetNoButtonCallback),
        DIALOG_BUTTON(Talent_RemindSaveYesButton, talent_RemindSaveYesButtonCallback),
        DIALOG_BUTTON(Talent_RemindSaveNoButton, talent_RemindSaveNoButtonCallback),
        DIALOG_BUTTON(MentorUpGrade_Button, mentorUpgradeButtonCallback),
        DIALOG_BUTTON(SuperDrugNoneButton, superDrugNoneButtonCallback),
        DIALOG_BUTTON(DrugNoneButton, drugNoneButtonCallback),
        DIALOG_BUTTON(SuperDrugBuyButton, superDrugBuyButtonCallback),
        DIALOG_BUTTON(DrugBuyButton, drugBuyButtonCallback),
        DIALOG_BUTTON(BuyBagYesButton, buyBagYesButtonCallback),
        DIALOG_BUTTON(BuyBagNoButton, buyBagNoButtonCallback),
        DIALOG_BUTTON(shopBuyFragmentButton, shopBuyFragmentButtonCallback),
        DIALOG_BUTTON(battleGetFragmentButton, battleGetFragmentButtonCallback),
        DIALOG_BUTTON(Mission_SureButton, MissionSureButtonCallback),
        DIALOG_ROW(UpStarSuccessPanel_SuccessEquipImage),
        DIALOG_ROW(UpLevelSuccessPanel_SuccessEquipImage),
        DIALOG_ROW(UpLevelFailPanel_EquipImage),
        DIALOG_ROW(UpStarSuccessPanel_Star1),
        DIALOG_ROW(UpStarSuccessPanel_Star2),
        DIALOG_ROW(UpStarSuccessPanel_Star3),
        DIALOG_ROW(UpStarSuccessPanel_Star5),
        DIALOG_ROW(UpStarSuccessPanel_EquipNameImage),
        DIALOG_ROW(UpLevelSuccessPanel_SuccessEquipNameImage),
        DIALOG_ROW(UpLevelFailPanel_EquipNameImage),
        DIALOG_ROW(UpLevelFailPanel_SuccessEquipPlus),
        DIALOG_ROW(Mission_IconText),
        DIALOG_ROW(Misssion_Icon),
        DIALOG_ROW(UpLevelSuccessPanel_SuccessEquipAtlasLabel1_0),
        DIALOG_ROW(UpLevelSuccessPanel_SuccessEquipAtlasLabel1),
        DIALOG_ROW(UpLevelFailPanel_SuccessEquipAtlasLabel),
        DIALOG_ROW(UpLevelFailPanel_SuccessEquipAtlasLabel1),
        DIALOG_ROW(UpStar_FragmentChapterLabel),
        DIALOG_ROW(UpStar_FragmentStageLabel),
        DIALOG_ROW(Gift1DrugLabel),
        DIALOG_ROW(Gift1HPBottleLabel),
        DIALOG_ROW(Gift1CoalLabel),
        DIALOG_ROW(Gift2DiamondLabel),
        DIALOG_ROW(Gift2CoinLabel),
        DIALOG_ROW(Gift3DiamondLabel),
        DIALOG_ROW(Mission_RewardNum),
        DIALOG_BUTTON(Gift1YesButton, giftCodeOKButtonCallback),
        DIALOG_BUTTON(Gift2YesButton, giftCodeOKButtonCallback),
        DIALOG_BUTTON(Gift3YesButton, giftCodeOKButtonCallback),
        DIALOG_ROW(Gift1Panel),
        DIALOG_ROW(Gift2Panel),
        DIALOG_ROW(Gift3Panel),
        DIALOG_ROW(BuyEquipMentorTipPanel),
        DIALOG_ROW(BuyEquipMentorTipText),
        DIALOG_BUTTON(BuyEquipMentorTipButton, buyEquipMentorTipButtonCallback),
    };
#undef DIALOG_ROW
#undef DIALOG_BUTTON
    initLayout(layout, rows);
    layerOffsetAdjustment(m_ptrDialogBoxPanel1, "", "Title_Slot.png");
    if (m_ptrbattleGetFragmentButton) {
        m_fGetFragmentButtonX = m_ptrbattleGetFragmentButton->getPositionX();
    }
    if (m_ptrshopBuyFragmentButton) {
        m_fBuyFragmentButtonX = m_ptrshopBuyFragmentButton->getPositionX();
    }
}

void DialogBoxLayer::closePanel(engine::ui::Widget* panel) {
    Util::playSound(DIALOG_SOUND);
    hideAndLeave(panel);
}

void DialogBoxLayer::hideAndLeave(engine::ui::Widget* panel) {
    if (panel) {
        panel->setVisible(false);
    }
    // The owner retains the host, so leaving the screen does not destroy it.
    removeFromParent();
}

// the buttons that only close their panel

void DialogBoxLayer::upStarSuccessPanel_OKButtonCallback(engine::Ref*,
                                                         engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrUpStarSuccessPanel);
    }
}

void DialogBoxLayer::upLevelSuccessPanel_OKButtonCallback(engine::Ref*,
                                                          engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrUpLevelSuccessPanel);
    }
}

void DialogBoxLayer::upLevelFailPanel_OKButtonCallback(engine::Ref*,
                                                       engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrUpLevelFailPanel);
    }
}

void DialogBoxLayer::starFullTipPanel_OKButtonCallback(engine::Ref*,
                                                       engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptr3StarTipPanel);
    }
}

void DialogBoxLayer::fragmentTipPanel_OKButtonCallback(engine::Ref*,
                                                       engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrFragmentTipPanel);
    }
}

void DialogBoxLayer::coinTipPanel_OKButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrCoinTipPanel);
    }
}

void DialogBoxLayer::diamondTipPanel_OKButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrDiamondTipPanel);
    }
}

void DialogBoxLayer::coalTipPanel_OKButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrCoalTipPanel);
    }
}

void DialogBoxLayer::superCoalTipPanel_OKButtonCallback(engine::Ref*,
                                                        engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrSuperCoalTipPanel);
    }
}

void DialogBoxLayer::talent_ConfirmSaveNoButtonCallback(engine::Ref*,
                                                        engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrTalent_ConfirmSavePanel);
    }
}

void DialogBoxLayer::talent_ConfirmResetNoButtonCallback(engine::Ref*,
                                                         engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrTalent_ConfirmResetPanel);
    }
}

void DialogBoxLayer::mentorUpgradeButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrMentorUpGradePanel);
    }
}

void DialogBoxLayer::superDrugNoneButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrSuperDrugNonePanel);
    }
}

void DialogBoxLayer::drugNoneButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrDrugNonePanel);
    }
}

void DialogBoxLayer::shopBuyTipButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrShopBuyTipPanel);
    }
}

void DialogBoxLayer::MissionSureButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrMissionGetRewardPanel);
    }
}

void DialogBoxLayer::buyEquipMentorTipButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(m_ptrBuyEquipMentorTipPanel);
    }
}

// Each gift message gets a host of its own, so there is no panel to hide for the next message.
void DialogBoxLayer::giftCodeOKButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        closePanel(nullptr);
    }
}
