// Battle preparation's unlock panels: a locked assisting hero compared with the chosen ones, bought for
// coins or diamonds, and the unlock shown at once.
#include "game/development/BattlePrepare.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;
constexpr const char* CLOSE_SOUND = "Audio/MainMenu/back_button_click";
constexpr const char* PAY_SOUND = "Audio/MainMenu/dialog_button";
constexpr int DIALOG_Z_ORDER = 100;
constexpr const char* ARROW_UP = "BPBuyMentor_PropertyUp.png";
constexpr const char* ARROW_DOWN = "BPBuyMentor_PropertyDown.png";
constexpr const char* COIN_PICTURE = "BattlePrepare_Coin.png";
constexpr float COIN_PICTURE_SCALE = 0.8f;

// A kind that is not listed keeps whatever name picture the panel already shows.
const std::map<int, std::string> NAME_PICTURES = {
    {Mentor::BovrakChieftain2, "BattlePrepare_MentorName_BovrakChieftain2.png"},
    {Mentor::Orvenko2, "BattlePrepare_MentorName_Orvenko2.png"},
    {Mentor::Theldrin2, "BattlePrepare_MentorName_Theldrin2.png"},
    {Mentor::Vessaran2, "BattlePrepare_MentorName_Vessaran2.png"},
    {Mentor::Selvyne, "BattlePrepare_MentorName_Selvyne.png"},
    {Mentor::Elsmere, "BattlePrepare_MentorName_Elsmere.png"},
    {Mentor::Luminar, "BattlePrepare_MentorName_Luminar.png"},
    {Mentor::Aldren, "BattlePrepare_MentorName_Aldren.png"},
};

// The kinds a stage must be won for before they are sold here, with that stage's tip picture.
struct LockTip {
    Mentor::MentorType kind;
    int chapter;
    int stage;
    const char* picture;
};
// Chapter and stage are compared with the player's reached progress in showMentorLockTip; a kind
// without a row can be bought at once.
const LockTip LOCK_TIPS[] = {
    {Mentor::Orvenko2, 1, 9, "BPMentor_1_9unlock.png"},
    {Mentor::Elsmere, 2, 4, "BPMentor_2_4unlock.png"},
    {Mentor::Selvyne, 3, 1, "BPMentor_3_1unlock.png"},
};

// The figures' names on the panels, by hero place 1..6.
const char* const FIGURE_NAMES[BattlePrepare::UNLOCK_HERO_COUNT] = {
    "LOCKED_MENTOR", "LOCKED_MENTOR2", "LOCKED_MENTOR3", "LOCKED_MENTOR4", "LOCKED_MENTOR5", "LOCKED_MENTOR6",
};
constexpr float THELDRIN_FIGURE_SCALE = 0.75f;
constexpr float FIGURE_SCALE = 0.8f;
constexpr float FIGURE_RAISE = 10.f;

// attack, HP, assist of a kind (rows are read at 5 - kind)
std::array<int32_t, 3> comparison(int kind) {
    const int row = std::clamp(5 - kind, 0, static_cast<int>(Mentor::s_vMentorPropertyNum.size()) - 1);
    const std::vector<int32_t>& values = Mentor::s_vMentorPropertyNum[static_cast<size_t>(row)];
    return {values[0], values[1], values[2]};
}

} // namespace

// Appends the rows of the three unlock panels and the price tags. Names are built from a stem, a
// number and an ending, so the length of a member array decides how many widgets are asked for by
// name.
void BattlePrepare::addUnlockRows(WidgetBindingTable& rows) {
    const TouchCallback none = m_emptyTouchCallback;
    // Widget numbers start at 1 while array indexes start at 0: index 2 of the panels is
    // BattlePrepareBuyMentorPanel3. The lambda is generic because the arrays differ in length and
    // widget type.
    const auto numbered = [&rows](auto& members, const std::string& stem, const std::string& ending,
                                  const TouchCallback& handler, size_t firstNumber = 1) {
        for (size_t k = 0; k < members.size(); ++k) {
            rows.emplace_back(&members[k], stem + std::to_string(k + firstNumber) + ending, handler);
        }
    };
    numbered(m_vBuyMentorPanels, "BattlePrepareBuyMentorPanel", "", none);
    numbered(m_vBuyMentorCloseButtons, "BPBuyMentor_CloseButton", "",
             touchHandler(&BattlePrepare::hideUnlockMentorPanelCallback));
    numbered(m_vBuyMentorUnlockButtons, "BPBuyMentor_UnlockButton", "", touchHandler(&BattlePrepare::unlockMentorCallback));
    numbered(m_vBPMentorNames, "BPMentor_Name", "", none);
    numbered(m_vAttackBars, "BPBuyMentor_AttackBar", "", none);
    numbered(m_vHPBars, "BPBuyMentor_HPBar", "", none);
    numbered(m_vAssistBars, "BPBuyMentor_AssistBar", "", none);
    numbered(m_vAttackLabels, "BPMentor_AttackLabel", "", none);
    numbered(m_vHPLabels, "BPMentor_HPLabel", "", none);
    numbered(m_vAssistLabels, "BPMentor_AssistLabel", "", none);
    numbered(m_vBPMentorUnders, "BPMentor_Under", "", none);
    // The inner index is attack, HP, assist, the order in which comparison() returns its values;
    // showArrows depends on this.
    for (size_t panel = 0; panel < m_vBuyMentorArrows.size(); ++panel) {
        const std::string number = std::to_string(panel + 1);
        rows.emplace_back(&m_vBuyMentorArrows[panel][0], "BPBuyMentor_AttackArrow" + number, none);
        rows.emplace_back(&m_vBuyMentorArrows[panel][1], "BPBuyMentor_HPArrow" + number, none);
        rows.emplace_back(&m_vBuyMentorArrows[panel][2], "BPBuyMentor_AssistArrow" + number, none);
    }
    numbered(m_vUnlockTips, "BPMentor_UnlockTip", "", none);
    numbered(m_vUnlockTipBGs, "BPMentor_UnlockTip", "BG", none);
    // Tags are numbered from 2 because the first hero has none: tag 0 is Image_Mentor2PriceBG and
    // belongs to roster position 1.
    numbered(m_vMentorPriceBGs, "Image_Mentor", "PriceBG", none, 2);
    numbered(m_vMentorPriceTypes, "Image_Mentor", "PriceType", none, 2);
    numbered(m_vMentorPriceLabels, "Label_Mentor", "Price", none, 2);
}

// Goes through the tags and either hides the tag of an unlocked hero or writes the shop's price on
// that of a locked one. Tag k describes roster position k + 1, and a roster shorter than the tags
// ends the loop early.
void BattlePrepare::showPriceTags() {
    for (size_t tag = 0; tag < PRICE_TAG_COUNT; ++tag) {
        const size_t position = tag + 1;
        if (position >= m_vMentorInfos.size()) {
            break;
        }
        const Mentor::BasicInfo& record = m_vMentorInfos[position];
        if (!record.m_bLock) {
            if (m_vMentorPriceBGs[tag]) {
                m_vMentorPriceBGs[tag]->setVisible(false);
            }
            continue;
        }
        const ShopLayer::Price* price = ShopLayer::mentorPrice(record.m_eType);
        // A locked hero without a shop price leaves the tag as the layout drew it.
        if (!price) {
            continue;
        }
        // The picture is replaced for coins alone; with another currency the layout's own picture
        // stays.
        if (price->m_nCurrency == ShopLayer::Coins && m_vMentorPriceTypes[tag]) {
            m_vMentorPriceTypes[tag]->loadTexture(COIN_PICTURE, PLIST);
            m_vMentorPriceTypes[tag]->setScale(COIN_PICTURE_SCALE);
        }
        if (m_vMentorPriceLabels[tag]) {
            m_vMentorPriceLabels[tag]->setCharacterOffset(-6.f);
            m_vMentorPriceLabels[tag]->setString(Util::TtoS(price->m_nAmount));
        }
    }
}

// Picks the panel by how many dashboard slots are taken: none opens the first, one the second,
// both the third. The kind is used for display here, while unlockMentorCallback buys
// m_eUnlockMentorType, so that member must hold the same kind before the button is pressed.
void BattlePrepare::showUnlockMentorPanel(int kind) {
    int firstSlotKind = -1;
    int secondSlotKind = -1;
    for (const Mentor::BasicInfo& record : m_vMentorInfos) {
        if (record.m_nDashBoardIndex == 1) {
            firstSlotKind = record.m_eType;
        } else if (record.m_nDashBoardIndex == 2) {
            secondSlotKind = record.m_eType;
        }
    }
    if (firstSlotKind < 0 && secondSlotKind < 0) {
        setUnlcokPanelInfo1(kind);
    } else if (firstSlotKind >= 0 && secondSlotKind >= 0) {
        setUnlcokPanelInfo3(firstSlotKind, secondSlotKind, kind);
    } else {
        // Exactly one slot is taken here, and it may be either one, so the panel compares with
        // whichever is not -1.
        setUnlcokPanelInfo2(firstSlotKind >= 0 ? firstSlotKind : secondSlotKind, kind);
    }
}

// No arrows on this panel, because there is no chosen hero to compare with.
void BattlePrepare::setUnlcokPanelInfo1(int kind) {
    if (m_vBuyMentorPanels[0]) {
        m_vBuyMentorPanels[0]->setVisible(true);
    }
    showPanelHero(0, kind);
    showMentorLockTip(kind, m_vUnlockTipBGs[0], m_vUnlockTips[0], m_vBuyMentorUnlockButtons[0]);
}

void BattlePrepare::setUnlcokPanelInfo2(int chosen, int kind) {
    if (m_vBuyMentorPanels[1]) {
        m_vBuyMentorPanels[1]->setVisible(true);
    }
    showPanelHero(1, chosen);
    showPanelHero(2, kind);
    // The arrow sets start at the second panel, so their index is one less than the panel's: set 0
    // here and set 1 in the panel for two chosen heroes.
    showArrows(0, comparison(chosen), kind);
    showMentorLockTip(kind, m_vUnlockTipBGs[1], m_vUnlockTips[1], m_vBuyMentorUnlockButtons[1]);
}

void BattlePrepare::setUnlcokPanelInfo3(int chosen1, int chosen2, int kind) {
    if (m_vBuyMentorPanels[2]) {
        m_vBuyMentorPanels[2]->setVisible(true);
    }
    showPanelHero(3, chosen1);
    showPanelHero(4, chosen2);
    showPanelHero(5, kind);
    const std::array<int32_t, 3> first = comparison(chosen1);
    const std::array<int32_t, 3> second = comparison(chosen2);
    // The offered hero is measured against the weaker of the two, figure by figure. With 60, 80,
    // 40 and 70, 50, 90 the mark to reach is 60, 50, 40, so an offer of 65, 45, 40 gets up, down,
    // up.
    showArrows(1, {std::min(first[0], second[0]), std::min(first[1], second[1]), std::min(first[2], second[2])},
               kind);
    showMentorLockTip(kind, m_vUnlockTipBGs[2], m_vUnlockTips[2], m_vBuyMentorUnlockButtons[2]);
}

// Fills one hero place: name, three bars with their numbers, and a live figure on the stand. The
// widgets are checked one by one, so a missing bar or label does not stop the rest.
void BattlePrepare::showPanelHero(size_t place, int kind) {
    const auto name = NAME_PICTURES.find(kind);
    if (m_vBPMentorNames[place] && name != NAME_PICTURES.end()) {
        m_vBPMentorNames[place]->loadTexture(name->second, PLIST);
    }
    const std::array<int32_t, 3> values = comparison(kind);
    const std::array<engine::ui::LoadingBar*, 3> bars = {m_vAttackBars[place], m_vHPBars[place], m_vAssistBars[place]};
    const std::array<engine::ui::TextAtlas*, 3> labels = {m_vAttackLabels[place], m_vHPLabels[place],
                                                          m_vAssistLabels[place]};
    for (size_t k = 0; k < values.size(); ++k) {
        if (bars[k]) {
            // The value serves as the bar's percentage unchanged, so 70 fills seven tenths of it.
            bars[k]->setPercent(static_cast<float>(values[k]));
        }
        if (labels[k]) {
            labels[k]->setCharacterOffset(-11.f);
            labels[k]->setString(Util::TtoS(values[k]));
        }
    }
    engine::ui::ImageView* stand = m_vBPMentorUnders[place];
    engine::Node* stage = stand ? stand->getParent() : nullptr;
    if (!stage) {
        return;
    }
    // Removes the figure left from an earlier opening; otherwise figures would pile up on the same
    // stand.
    stage->removeChildByName(FIGURE_NAMES[place]);
    Mentor* figure = Mentor::createMentor(static_cast<Mentor::MentorType>(kind), 1, 0, true, nullptr, false, false);
    // Stored before the null check, so a failed creation clears the place instead of leaving the
    // removed figure in it.
    m_vUnlockMentors[place] = figure;
    if (!figure) {
        return;
    }
    // One z step above the stand and under the same parent, so the stand's coordinates can be used
    // for the figure directly.
    stage->addChild(figure, stand->getLocalZOrder() + 1, FIGURE_NAMES[place]);
    figure->setPosition(stand->getPositionX(), stand->getPositionY() + FIGURE_RAISE);
    figure->setScale(kind == Mentor::Theldrin2 ? THELDRIN_FIGURE_SCALE : FIGURE_SCALE);
}

void BattlePrepare::showArrows(size_t panel, const std::array<int32_t, 3>& chosen, int kind) {
    const std::array<int32_t, 3> offered = comparison(kind);
    for (size_t k = 0; k < offered.size(); ++k) {
        if (engine::ui::ImageView* arrow = m_vBuyMentorArrows[panel][k]) {
            // An equal value counts as up: down appears only when the offer is strictly lower.
            arrow->loadTexture(offered[k] < chosen[k] ? ARROW_DOWN : ARROW_UP, PLIST);
        }
    }
}

// The tip and the unlock button exclude each other: while the tip is shown the hero cannot be
// bought from this panel.
void BattlePrepare::showMentorLockTip(int kind, engine::ui::Widget* tipFrame, engine::ui::ImageView* tipPicture,
                                      engine::ui::Widget* unlockButton) {
    const Player* player = Player::getInstance();
    const int chapter = player->m_nChapter;
    const int stage = player->m_nStage;
    const auto tip = std::find_if(std::begin(LOCK_TIPS), std::end(LOCK_TIPS),
                                  [kind](const LockTip& row) { return row.kind == kind; });
    // the tip stays until the stage is won: up to that stage of the reached progress
    const bool shown = tip != std::end(LOCK_TIPS) &&
                       (chapter < tip->chapter || (chapter == tip->chapter && stage <= tip->stage));
    if (tipFrame) {
        tipFrame->setVisible(shown);
    }
    if (unlockButton) {
        unlockButton->setVisible(!shown);
    }
    if (shown && tipPicture) {
        tipPicture->loadTexture(tip->picture, PLIST);
    }
}

void BattlePrepare::hideUnlockMentorPanelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(CLOSE_SOUND);
    // Closes the three panels alike, so nothing has to remember which one was open.
    for (engine::ui::Layout* panel : m_vBuyMentorPanels) {
        if (panel) {
            panel->setVisible(false);
        }
    }
}

// Buys m_eUnlockMentorType. The checks come before the payment: a price must exist, the hero must
// still be locked, the currency must be coins or diamonds, and the player must be able to pay. The
// panels are closed ahead of them, so they are gone however the method ends.
void BattlePrepare::unlockMentorCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(PAY_SOUND);
    for (engine::ui::Layout* panel : m_vBuyMentorPanels) {
        if (panel) {
            panel->setVisible(false);
        }
    }
    const int kind = m_eUnlockMentorType;
    const ShopLayer::Price* price = ShopLayer::mentorPrice(kind);
    if (!price) {
        return;
    }
    // Bought meanwhile (the shop over this screen): shown unlocked, nothing paid again.
    if (const Mentor::BasicInfo* record = profileRecord(kind); record && !record->m_bLock) {
        showUnlocked(kind);
        return;
    }
    if (price->m_nCurrency != ShopLayer::Coins && price->m_nCurrency != ShopLayer::Diamonds) {
        return;
    }
    if (!ShopLayer::canPay(*price)) {
        if (DialogBoxLayer* host = m_ptrDialogBoxLayer.get()) {
            // The dialog may still be attached from an earlier refusal, so it is detached before
            // being added again.
            host->removeFromParent();
            addChild(host, DIALOG_Z_ORDER);
            Util::setShown({price->m_nCurrency == ShopLayer::Coins ? host->m_ptrCoinTipPanel : host->m_ptrDiamondTipPanel},
                           true);
        }
        return;
    }
    ShopLayer::pay(*price);
    if (TitleLayer* title = m_ptrTitleLayer.get()) {
        // After the payment, so that this screen's title and the main menu's both show the new
        // balance.
        title->refreshLabel();
    }
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get(); menu && menu->getTitleLayer()) {
        menu->getTitleLayer()->refreshLabel();
    }
    // Counted before the unlock's save, so that one save holds the payment, the unlock and the count.
    ShopLayer::countSpending(*price);
    buyMentorSuccessAction(kind);
    JniUtil::eventLog(Mentor::MENTOR_EN_NAMES[static_cast<size_t>(kind)]);
}

// Brings this screen in line with the profile after an unlock. Only the lock flags are copied, by
// position, so the screen's own dashboard choices survive; this needs both lists to be in the same
// order.
void BattlePrepare::showUnlocked(int kind) {
    const std::vector<Mentor::BasicInfo>& profile = Player::getInstance()->m_vMentorInfos;
    for (size_t i = 0; i < m_vMentorInfos.size() && i < profile.size(); ++i) {
        m_vMentorInfos[i].m_bLock = profile[i].m_bLock;
    }
    for (size_t i = 0; i < LIST_SIZE && i < profile.size(); ++i) {
        if (profile[i].m_eType == kind && m_vMentorImages[i]) {
            m_vMentorImages[i]->removeChildByName(Util::GREY_EFFECT_NAME);
        }
    }
    // The tag is found by kind, so kind 3 has tag 2 and kind 0 has none. It matches showPriceTags
    // as long as a hero's roster position equals its kind.
    if (kind >= 1 && kind <= PRICE_TAG_COUNT && m_vMentorPriceBGs[static_cast<size_t>(kind - 1)]) {
        m_vMentorPriceBGs[static_cast<size_t>(kind - 1)]->setVisible(false);
    }
}

// The unlock comes first because showUnlocked reads the lock flags back from the profile.
void BattlePrepare::buyMentorSuccessAction(int kind) {
    ShopLayer::unlockMentor(static_cast<Mentor::MentorType>(kind));
    showUnlocked(kind);
}
