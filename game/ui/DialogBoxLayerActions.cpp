// The dialog host's buttons that lead into other screens or change the profile, and its fill
// operations.
#include "game/ui/DialogBoxLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/development/NewTalent.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/TitleLayer.h"

namespace {

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// A new shop, added to `parent`; null (nothing added) when its init fails.
ShopLayer* addNewShop(engine::Node* parent) {
    ShopLayer* shop = ShopLayer::create();
    if (shop) {
        parent->addChild(shop);
    }
    return shop;
}

void loadFrame(engine::ui::ImageView* image, const std::string& frame) {
    if (image) {
        image->loadTexture(frame, engine::ui::TextureResType::PLIST);
    }
}

void setDigits(engine::ui::TextAtlas* label, float characterOffset, const std::string& text) {
    if (label) {
        label->setCharacterOffset(characterOffset);
        label->setString(text);
    }
}

// Usable again: touchable, without its grey cover.
void ungrey(engine::ui::Widget* widget) {
    if (widget) {
        widget->setTouchEnabled(true);
        widget->removeChildByName(Util::GREY_EFFECT_NAME);
    }
}

// Grey and untouchable; one grey cover at most.
void grey(engine::ui::Button* button) {
    if (!button) {
        return;
    }
    if (!button->getChildByName(Util::GREY_EFFECT_NAME)) {
        Util::createGreyEffectOnWidget(button, "");
    }
    button->setTouchEnabled(false);
}

void setX(engine::Node* node, float x) {
    if (node) {
        node->setPositionX(x);
    }
}

} // namespace

// shop jumps

void DialogBoxLayer::openPropShop(int32_t propCell) {
    engine::Node* parent = getParent();
    ShopLayer* shop = parent ? addNewShop(parent) : nullptr;
    if (!shop) {
        return;
    }
    shop->shopTabCallback(shop->m_ptrShop_PropNoChosenButton, ENDED);
    shop->shopPropBGCallback(shop->m_vPropCells[propCell], ENDED);
}

void DialogBoxLayer::coinTipPanel_BuyButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    ShopLayer::showRechargeTabOver(getParent());
    hideAndLeave(m_ptrCoinTipPanel);
}

void DialogBoxLayer::diamondTipPanel_BuyButtonCallback(engine::Ref*,
                                                       engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    ShopLayer::showRechargeTabOver(getParent());
    hideAndLeave(m_ptrDiamondTipPanel);
}

void DialogBoxLayer::coalTipPanel_BuyButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    openPropShop(ShopLayer::CoalCell);
    hideAndLeave(m_ptrCoalTipPanel);
}

void DialogBoxLayer::drugBuyButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    openPropShop(ShopLayer::DrugCell);
    hideAndLeave(m_ptrDrugNonePanel);
}

void DialogBoxLayer::superDrugBuyButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    openPropShop(ShopLayer::SuperDrugCell);
    hideAndLeave(m_ptrSuperDrugNonePanel);
}

// The tip is about super coal, so the shop opens on the super-coal offer.
void DialogBoxLayer::superCoalTipPanel_BuyButtonCallback(engine::Ref*,
                                                         engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    openPropShop(ShopLayer::SuperCoalCell);
    hideAndLeave(m_ptrSuperCoalTipPanel);
}

// The bag is full, so the shop opens on the bag expansion.
void DialogBoxLayer::buyBagYesButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    openPropShop(ShopLayer::BagExpansionCell);
    hideAndLeave(m_ptrBuyBagTipPanel);
}

// The shop puts the piece the strengthening panel lacks fragments for first, so its first equipment
// offer is the one this tip is about.
void DialogBoxLayer::shopBuyFragmentButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    if (engine::Node* parent = getParent()) {
        if (ShopLayer* shop = addNewShop(parent)) {
            shop->shopTabCallback(shop->m_ptrShop_EquipNoChosenButton, ENDED);
            shop->shopEquipBGCallback(shop->m_vEquipCells[0], ENDED);
        }
    }
    hideAndLeave(m_ptrFragmentTipPanel);
}

// strengthening again, with the currency of the last attempt and all its checks

void DialogBoxLayer::strengthenAgain() {
    if (Enpower* enpower = Enpower::s_ptrEnpower) {
        enpower->upLevelOKButtonCallback(enpower->m_bUseCoin ? enpower->m_ptrUpLevelCoinButton
                                                             : enpower->m_ptrUpLevelDiamondButton,
                                         ENDED);
    }
}

void DialogBoxLayer::upLevelSuccessPanel_AgainButtonCallback(engine::Ref*,
                                                             engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    hideAndLeave(m_ptrUpLevelSuccessPanel);
    strengthenAgain();
}

void DialogBoxLayer::upLevelFailPanel_RetryButtonCallback(engine::Ref*,
                                                          engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    hideAndLeave(m_ptrUpLevelFailPanel);
    strengthenAgain();
}

// the stage where the fragment drops, and the battle with a full bag

void DialogBoxLayer::battleGetFragmentButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    if (m_ptrFragmentTipPanel) {
        m_ptrFragmentTipPanel->setVisible(false);
    }
    MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get();
    const bool onMap = m_nFragmentChapter >= 1 && m_nFragmentChapter <= MainMenuScene::CHAPTER_COUNT &&
                       m_nFragmentStage >= 1 && m_nFragmentStage <= MainMenuScene::STAGE_COUNT;
    if (mainMenu && onMap) {
        mainMenu->stageButtonCallback(mainMenu->m_vStageButtons[m_nFragmentChapter - 1][m_nFragmentStage - 1],
                                      ENDED);
    }
    // The host sits on the equipment screen: closing that screen leaves the battle preparation on the
    // map. This may destroy the host, so nothing follows.
    if (engine::Node* screen = getParent()) {
        screen->removeFromParent();
    }
}

void DialogBoxLayer::buyBagNoButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    if (m_ptrBuyBagTipPanel) {
        m_ptrBuyBagTipPanel->setVisible(false);
    }
    // The bag tip shows once per preparation, so this second press starts the battle.
    if (BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer) {
        prepare->battleBeginButtonCallback(prepare->m_ptrBattlePrepare_BeginBattleButton, ENDED);
    }
    removeFromParent();
}

// talents

void DialogBoxLayer::saveTalents() {
    NewCharacterLayer* heroScreen = NewCharacterLayer::s_ptrNewCharacterLayer;
    NewTalent* page = heroScreen ? heroScreen->talentPage.get() : nullptr;
    if (!page) {
        return;
    }
    Player* player = Player::getInstance();
    player->m_vTalentPoints = page->m_vTalentPoints;
    player->save2Flash();
    page->m_vAddedTalentPoints.clear();
    if (page->m_ptrTalent_MinusSignButton) {
        page->m_ptrTalent_MinusSignButton->setVisible(false);
    }
}

void DialogBoxLayer::talent_ConfirmSaveYesButtonCallback(engine::Ref*,
                                                         engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    saveTalents();
    hideAndLeave(m_ptrTalent_ConfirmSavePanel);
}

void DialogBoxLayer::talent_RemindSaveYesButtonCallback(engine::Ref*,
                                                        engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    saveTalents();
    hideAndLeave(m_ptrTalent_RemindSavePanel);
    if (NewCharacterLayer* heroScreen = NewCharacterLayer::s_ptrNewCharacterLayer) {
        heroScreen->removeFromParent();
    }
}

void DialogBoxLayer::talent_RemindSaveNoButtonCallback(engine::Ref*,
                                                       engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    NewCharacterLayer* heroScreen = NewCharacterLayer::s_ptrNewCharacterLayer;
    NewTalent* page = heroScreen ? heroScreen->talentPage.get() : nullptr;
    if (page) {
        page->m_vAddedTalentPoints.clear();
    }
    if (m_ptrTalent_RemindSavePanel) {
        m_ptrTalent_RemindSavePanel->setVisible(false);
    }
    if (page) {
        // The hero goes back to the saved talents: the edit's effects off, the saved ones on.
        for (const TalentPoint& talent : page->m_vTalentPoints) {
            talent.disableEffect(Hero::s_ptrHero);
        }
        for (const TalentPoint& talent : Player::getInstance()->m_vTalentPoints) {
            talent.applyEffect(Hero::s_ptrHero);
        }
    }
    removeFromParent();
    if (heroScreen) {
        heroScreen->removeFromParent();
    }
}

void DialogBoxLayer::talent_ConfirmResetYesButtonCallback(engine::Ref*,
                                                          engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(DIALOG_SOUND);
    Player* player = Player::getInstance();
    if (player->m_nDiamond < TALENT_RESET_PRICE) {
        if (m_ptrTalent_ConfirmResetPanel) {
            m_ptrTalent_ConfirmResetPanel->setVisible(false);
        }
        if (m_ptrDiamondTipPanel) {
            m_ptrDiamondTipPanel->setVisible(true);
        }
        return;
    }
    NewCharacterLayer* heroScreen = NewCharacterLayer::s_ptrNewCharacterLayer;
    NewTalent* page = heroScreen ? heroScreen->talentPage.get() : nullptr;
    if (!page) {
        return;
    }
    player->m_nDiamond -= TALENT_RESET_PRICE;
    // Counted before the save below, so the save that records the payment records the count with it.
    if (Achievement* spent = Achievement::ofProfile(Achievement::SPEND_DIAMOND_SLOT)) {
        spent->spendDiamondAchievement(TALENT_RESET_PRICE);
    }

    engine::ui::ImageView* icon = page->m_ptrMentorChosenIcon;
    if (page->m_ptrTalent_AttackPanel && page->m_ptrTalent_AttackPanel->isVisible()) {
        icon = page->m_ptrAttackChosenIcon;
    } else if (page->m_ptrTalent_DefencePanel && page->m_ptrTalent_DefencePanel->isVisible()) {
        icon = page->m_ptrDefenceChosenIcon;
    }

    for (const TalentPoint& talent : page->m_vTalentPoints) {
        talent.disableEffect(Hero::s_ptrHero);
    }
    page->m_vTalentPoints.clear();
    player->m_vTalentPoints = page->m_vTalentPoints;
    page->m_vAddedTalentPoints.clear();

    page->setTalentPointLabel();
    page->refreshGreyLock();
    page->configeTalentMapStatus();
    page->refreshTalent_MinusSignButton(icon);
    page->refreshTalent_PlusSignButton(icon);
    page->refreshTalent_AddPointLabel(icon);
    page->adjustInstructionTextPostion(icon);

    if (m_ptrTalent_ConfirmResetPanel) {
        m_ptrTalent_ConfirmResetPanel->setVisible(false);
    }
    player->save2Flash();
    if (TitleLayer* title = heroScreen->getTitleLayer()) {
        title->refreshLabel();
    }
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get();
        mainMenu && mainMenu->getTitleLayer()) {
        mainMenu->getTitleLayer()->refreshLabel();
    }
    removeFromParent();
    JniUtil::eventLog("Talent_Reset");
}

// fill operations

void DialogBoxLayer::refresh_upStarSuccessPanel(Equipment* item) {
    if (!item || !m_ptrUpStarSuccessPanel_SuccessEquipImage) {
        return;
    }
    const int X = static_cast<int>(m_ptrUpStarSuccessPanel_SuccessEquipImage->getPositionX());
    const int Y = static_cast<int>(m_ptrUpStarSuccessPanel_SuccessEquipImage->getPositionY());
    const std::string picture = item->getSpriteResName();
    loadFrame(m_ptrUpStarSuccessPanel_EquipNameImage, picture + "Name.png");
    loadFrame(m_ptrUpStarSuccessPanel_SuccessEquipImage, picture + ".png");

    // every star sits 27 below the item picture, spread around its x
    const auto place = [X, Y](engine::ui::ImageView* star, int dx) {
        if (star) {
            star->setPosition(static_cast<float>(X + dx), static_cast<float>(Y - 27));
        }
    };
    const auto show = [](engine::ui::ImageView* star, bool visible) {
        if (star) {
            star->setVisible(visible);
        }
    };
    if (item->m_nStar == 1) {
        place(m_ptrUpStarSuccessPanel_Star1, -10);
        place(m_ptrUpStarSuccessPanel_Star2, 10);
        show(m_ptrUpStarSuccessPanel_Star3, false);
        show(m_ptrUpStarSuccessPanel_Star5, false);
    } else if (item->m_nStar == 2) {
        show(m_ptrUpStarSuccessPanel_Star3, true);
        show(m_ptrUpStarSuccessPanel_Star5, true);
        place(m_ptrUpStarSuccessPanel_Star1, -20);
        place(m_ptrUpStarSuccessPanel_Star2, 0);
        place(m_ptrUpStarSuccessPanel_Star3, 20);
    }
}

void DialogBoxLayer::refresh_upLevelSuccessPanel(Equipment* item) {
    if (!item) {
        return;
    }
    const std::string picture = item->getSpriteResName();
    loadFrame(m_ptrUpLevelSuccessPanel_SuccessEquipNameImage, picture + "Name.png");
    loadFrame(m_ptrUpLevelSuccessPanel_SuccessEquipImage, picture + ".png");
    const std::string level = Util::TtoS(item->m_nEnpowerLv);
    setDigits(m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1_0, -7, level);
    setDigits(m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1, -7, level);
    ungrey(m_ptrUpLevelSuccessPanel_AgainButton);
    if (item->m_nEnpowerLv >= 20) {
        Enpower* enpower = Enpower::s_ptrEnpower;
        for (engine::ui::Button* button :
             {enpower ? enpower->m_ptrUpLevelCoinButton : nullptr,
              enpower ? enpower->m_ptrUpLevelDiamondButton : nullptr, m_ptrUpLevelSuccessPanel_AgainButton}) {
            grey(button);
        }
    }
}

void DialogBoxLayer::refresh_upLevelFailPanel(Equipment* item) {
    if (!item) {
        return;
    }
    const std::string picture = item->getSpriteResName();
    loadFrame(m_ptrUpLevelFailPanel_EquipNameImage, picture + "Name.png");
    loadFrame(m_ptrUpLevelFailPanel_EquipImage, picture + ".png");
    const int32_t level = item->m_nEnpowerLv;
    const bool plus = level != 0;
    if (m_ptrUpLevelFailPanel_SuccessEquipPlus) {
        m_ptrUpLevelFailPanel_SuccessEquipPlus->setVisible(plus);
    }
    if (m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel) {
        m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel->setVisible(plus);
    }
    if (plus) {
        setDigits(m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel, -7, Util::TtoS(level));
    }
    setDigits(m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel1, -7, Util::TtoS(level));
}

void DialogBoxLayer::showFragmentTipPanel2(bool known, int chapter, int stage) {
    if (!known) {
        if (m_ptrbattleGetFragmentButton) {
            m_ptrbattleGetFragmentButton->setVisible(false);
        }
        setX(m_ptrshopBuyFragmentButton, (m_fGetFragmentButtonX + m_fBuyFragmentButtonX) * 0.5f);
    } else {
        m_nFragmentChapter = chapter;
        m_nFragmentStage = stage;
        if (m_ptrbattleGetFragmentButton) {
            m_ptrbattleGetFragmentButton->setVisible(true);
            ungrey(m_ptrbattleGetFragmentButton);
        }
        setX(m_ptrbattleGetFragmentButton, m_fGetFragmentButtonX);
        setX(m_ptrshopBuyFragmentButton, m_fBuyFragmentButtonX);
        if (m_ptrUpStar_FragmentStageLabel) {
            m_ptrUpStar_FragmentStageLabel->setCharacterOffset(-9);
            m_ptrUpStar_FragmentStageLabel->setString(Util::TtoS(stage));
        }
        if (m_ptrUpStar_FragmentChapterLabel) {
            m_ptrUpStar_FragmentChapterLabel->setString(Util::TtoS(chapter));
        }
    }
    // A stage beyond the player's progress cannot be entered from here.
    const Player* player = Player::getInstance();
    if (chapter * 10 + stage > player->m_nChapter * 10 + player->m_nStage) {
        grey(m_ptrbattleGetFragmentButton);
    }
}

void DialogBoxLayer::setMissionPanelInfo(bool diamond, int amount) {
    loadFrame(m_ptrMisssion_Icon, diamond ? "Mission_DiamondIcon.png" : "Mission_CoinIcon.png");
    loadFrame(m_ptrMission_IconText, diamond ? "Mission_DiamondText.png" : "Mission_CoinText.png");
    if (m_ptrMissionGetRewardPanel) {
        m_ptrMissionGetRewardPanel->setVisible(true);
    }
    setDigits(m_ptrMission_RewardNum, -9, Util::TtoS(amount));
    resetWidgetPositionAccording2LeftRight(m_ptrMission_IconText, m_ptrMission_RewardNum, true, 18);
}
