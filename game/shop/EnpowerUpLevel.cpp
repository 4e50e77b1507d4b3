// The strengthening panel's level-up tab: choosing the piece, its prices and stat line, the success
// rates, and one attempt with its result.
#include "game/shop/Enpower.h"
#include "game/shop/ShopWidgets.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/EquipmentData.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

namespace {

using ShopWidgets::grey;
using ShopWidgets::loadFrame;
using ShopWidgets::ungrey;

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr float DIGIT_OFFSET = -9.f;

// the lower bounds of the six rate pictures "UpLevel_RateTip1.png" to "6"
constexpr float RATE_BOUNDS[] = {0.f, 0.2f, 0.4f, 0.6f, 0.8f, 1.f};
constexpr float RATE_PULSE_SECONDS = 0.15f;
// The pulse holds each of these four scales for 0.15 seconds, so one beat lasts 0.6 seconds. With
// 1.05 on both sides of 1.1, the picture grows and shrinks by the same steps before the cycle
// starts again at 1.
constexpr float RATE_PULSE_SCALES[] = {1.f, 1.05f, 1.1f, 1.05f};

void setDigits(engine::ui::TextAtlas* label, int value) {
    ShopWidgets::setDigits(label, DIGIT_OFFSET, value);
}

void setText(engine::ui::TextAtlas* label, const char* text) {
    if (label) {
        label->setString(text);
    }
}

// Takes `count` coal records off the profile's supplies, each time the first one.
void removeCoal(int32_t count) {
    std::vector<Supply>& supplies = Player::getInstance()->m_vSupplies;
    // Stops early when the coal runs out: asked for 3 with 2 held, it removes 2. A count of zero
    // or less removes nothing.
    for (; count > 0; --count) {
        // The search starts afresh on each round because erase invalidates the iterator of the
        // record just removed. The other supplies keep their order.
        const auto coal = std::find_if(supplies.begin(), supplies.end(),
                                       [](const Supply& supply) { return supply.m_eType == Supply::Coal; });
        if (coal == supplies.end()) {
            return;
        }
        supplies.erase(coal);
    }
}

int32_t coalHeld() {
    return Supply::countOf(Player::getInstance()->m_vSupplies, Supply::Coal);
}

} // namespace

// Each picture covers a range that includes its lower bound and excludes its upper one: 0.5 lies
// in [0.4, 0.6) and gives picture 3, while 0.6 gives 4. A rate outside 0 to 1 matches no range and
// falls back to picture 1.
int Enpower::rateTipPicture(float rate) {
    // A certain success has a picture of its own, reached only by exactly 1. The loop below cannot
    // find it, since its last range stops short of 1.
    if (rate == RATE_BOUNDS[5]) {
        return 6;
    }
    for (int picture = 1; picture <= 5; ++picture) {
        if (RATE_BOUNDS[picture - 1] <= rate && rate < RATE_BOUNDS[picture]) {
            return picture;
        }
    }
    return 1;
}

void Enpower::upLevelCellClicked(Equipment* piece) {
    if (!piece) {
        return;
    }
    // An earlier choice at the highest level may have left the buttons grey, so they are restored
    // before this piece's own level decides.
    ungrey(m_ptrUpLevelCoinButton);
    ungrey(m_ptrUpLevelDiamondButton);
    showPiecePicture(m_ptrUpLevel_EquipBackgroundImage, *piece);
    // A piece at the highest level has no next level to price, so it gets its picture and grey
    // buttons and the price and preview steps are skipped.
    if (piece->m_nEnpowerLv > MAX_ENPOWER_LEVEL - 1) {
        grey(m_ptrUpLevelCoinButton);
        grey(m_ptrUpLevelDiamondButton);
        return;
    }
    for (engine::Node* label : m_vUpLevelLabels) {
        if (label) {
            label->setVisible(true);
        }
    }
    for (engine::Node* image : m_vUpLevelImages) {
        if (image) {
            image->setVisible(true);
        }
    }
    // The three refreshes work from the piece passed in and not from the stored key, so the key
    // can be set after them. The key holds serial and type instead of a pointer, and later steps
    // use it to find the record again.
    setUpLevelPanelInfor(piece);
    upLevelPanel_showEquipLevel(piece->m_nEnpowerLv);
    refreshUpLevelRateTip(piece);
    m_keyUpLevelEquipment = PieceKey{piece->m_eSerial, piece->m_eType};
}

// Works out the prices of the next attempt from the piece's current level without changing
// anything. A price list with fewer than three entries gives default prices instead of reading
// past its end.
Enpower::UpLevelPrices Enpower::upLevelPrices(const Equipment& piece) {
    const std::vector<int32_t> money = piece.getEnpowerMoney(); // coin base, diamond base, coal
    if (money.size() < 3) {
        return {};
    }
    const int32_t level = piece.m_nEnpowerLv;
    UpLevelPrices prices;
    // The integer division raises the coin price by one base amount every three levels: with a
    // base of 100, levels 0 to 2 cost 100, levels 3 to 5 cost 200 and level 7 costs 100 * (2 + 1)
    // = 300.
    prices.m_nCoin = money[0] * (level / 3 + 1);
    // single precision, in this order, as the price list was computed
    prices.m_nDiamond = static_cast<int32_t>(float(money[1]) * ((float(level) * 0.2f) / 3.f + 1.f));
    prices.m_nCoal = money[2];
    return prices;
}

// Stores the prices and the stat preview in members, then writes them to the labels. The stored
// prices are also what upLevelOKButtonCallback checks and charges, so this must run again whenever
// the piece or its level changes. The owned coal is only displayed here, not counted again.
void Enpower::setUpLevelPanelInfor(const Equipment* piece) {
    if (!piece) {
        return;
    }
    const UpLevelPrices prices = upLevelPrices(*piece);
    m_nUpLevelCoinPrice = prices.m_nCoin;
    m_nUpLevelDiamondPrice = prices.m_nDiamond;
    m_nCoalNeed = prices.m_nCoal;

    // Order of the values: first line before, second line before, first line after, second line
    // after. They are cleared first so that a piece with a single stat line shows 0 for the
    // second, not the numbers of the piece chosen earlier.
    m_nUpLevelValues = {};
    StatLine first{};
    std::optional<StatLine> second;
    if (statLinesOf(*piece, first, second)) {
        // The preview raises the level on a copy, so the player's record stays as it is. Both
        // values go through the same formula and are cut to whole numbers.
        Equipment next = *piece;
        ++next.m_nEnpowerLv;
        const auto value = [](const Equipment& of, const StatLine& line) {
            return static_cast<int32_t>(of.getBonusValue(line.m_eKind) * line.m_fFactor *
                                        of.getEnPowerValue());
        };
        m_nUpLevelValues[0] = value(*piece, first);
        m_nUpLevelValues[2] = value(next, first);
        loadFrame(m_ptrUpLevelBefore_propertyName1, first.m_pPicture);
        loadFrame(m_ptrUpLevelAfter_propertyName1, first.m_pPicture);
        if (second) {
            m_nUpLevelValues[1] = value(*piece, *second);
            m_nUpLevelValues[3] = value(next, *second);
            loadFrame(m_ptrUpLevelBefore_propertyName2, second->m_pPicture);
            loadFrame(m_ptrUpLevelAfter_propertyName2, second->m_pPicture);
        }
    }
    refreshUpLevelPanelLabel(m_nCoalNeed, m_nCoalOwned, m_nUpLevelValues[0], m_nUpLevelValues[1],
                             m_nUpLevelValues[2], m_nUpLevelValues[3]);
}

// In this tab the labels named CriticalRate carry the first stat line and those named AttackNum
// the second, the reverse of the star tab. The prices do not come in as arguments but are read
// from the members, so those must be set before the call.
void Enpower::refreshUpLevelPanelLabel(int coalNeed, int coalOwned, int line1Before, int line2Before,
                                       int line1After, int line2After) {
    setText(m_ptrCommmonCarbonLabel2, "00");
    setText(m_ptrCommmonCarbonLabel1, "00");
    const std::pair<engine::ui::TextAtlas*, int> texts[] = {
        {m_ptrCommmonCarbonLabel2, coalNeed},
        {m_ptrCommmonCarbonLabel1, coalOwned},
        {m_ptrCriticalRateBeforeUpLevelAtlasLabel, line1Before},
        {m_ptrCriticalRateAfterUpLevelAtlasLabel, line1After},
        {m_ptrAttackNumBeforeUpLevelAtlasLabel, line2Before},
        {m_ptrAttackNumAfterUpLevelAtlasLabel, line2After},
        {m_ptrUpLevelNeedCoinLabel, m_nUpLevelCoinPrice},
        {m_ptrUpLevelNeedDiamondLabel, m_nUpLevelDiamondPrice},
    };
    for (const auto& [label, value] : texts) {
        setDigits(label, value);
    }
    resetWidgetPositionAccording2LeftRight(m_ptrUpLevel_PlusIcon1, m_ptrCriticalRateBeforeUpLevelAtlasLabel,
                                           false, -3);
    resetWidgetPositionAccording2LeftRight(m_ptrUpLevel_PlusIcon3, m_ptrCriticalRateAfterUpLevelAtlasLabel,
                                           false, -3);
    resetWidgetPositionAccording2LeftRight(m_ptrCommmonCarbonLabel1, m_ptrUpLevel_YellowSlashImage, false,
                                           -5);
    if (m_ptrCommmonCarbonLabel2 && m_ptrUpLevel_YellowSlashImage) {
        m_ptrCommmonCarbonLabel2->setPositionX(m_ptrUpLevel_YellowSlashImage->getPositionX() - 1.f);
    }
    // the hidden second line keeps the first line's places
    const std::pair<engine::ui::TextAtlas*, engine::ui::TextAtlas*> secondLine[] = {
        {m_ptrAttackNumBeforeUpLevelAtlasLabel, m_ptrCriticalRateBeforeUpLevelAtlasLabel},
        {m_ptrAttackNumAfterUpLevelAtlasLabel, m_ptrCriticalRateAfterUpLevelAtlasLabel},
    };
    for (const auto& [label, above] : secondLine) {
        if (label && above) {
            label->setPositionX(above->getPositionX());
        }
    }
    // These two follow the loop above because it moves the labels that the icons are paired with.
    // Placed earlier, the icons would go by the old positions.
    resetWidgetPositionAccording2LeftRight(m_ptrUpLevel_PlusIcon2, m_ptrAttackNumBeforeUpLevelAtlasLabel,
                                           false, -3);
    resetWidgetPositionAccording2LeftRight(m_ptrUpLevel_PlusIcon4, m_ptrAttackNumAfterUpLevelAtlasLabel,
                                           false, -3);
}

// A piece that was never strengthened shows neither the plus sign nor a number. At level 0 the
// label keeps its old digits, which is harmless while it is hidden.
void Enpower::upLevelPanel_showEquipLevel(int level) {
    const bool shown = level != 0;
    if (m_ptrEquipLevelBeforeUpLevelPlusImage) {
        m_ptrEquipLevelBeforeUpLevelPlusImage->setVisible(shown);
    }
    if (m_ptrEquipLevelBeforeUpLevelIAtlasLabel) {
        m_ptrEquipLevelBeforeUpLevelIAtlasLabel->setVisible(shown);
        if (shown) {
            setDigits(m_ptrEquipLevelBeforeUpLevelIAtlasLabel, level);
        }
    }
}

void Enpower::refreshUpLevelRateTip(const Equipment* piece) {
    if (!piece) {
        return;
    }
    const size_t level = size_t(EquipmentData::levelIndex(piece->m_nEnpowerLv));
    const std::pair<engine::ui::ImageView*, float> tips[] = {
        {m_ptrUpLevel_CoinRateTip, EquipmentData::EN_POWER_RATE_COIN[level]},
        {m_ptrUpLevel_DiamondRateTip, EquipmentData::EN_POWER_RATE_DIAMOND[level]},
    };
    for (const auto& [tip, rate] : tips) {
        if (!tip) {
            continue;
        }
        tip->loadTexture("UpLevel_RateTip" + Util::TtoS(rateTipPicture(rate)) + ".png",
                         engine::ui::TextureResType::PLIST);
        // A refresh may come while the last pulse is still running. Without this stop, a second
        // endless pulse would be added and the two would both set the scale.
        tip->stopAllActions();
        std::vector<engine::FiniteTimeAction*> pulse;
        for (const float scale : RATE_PULSE_SCALES) {
            // The init capture copies the pointer under its own name, because C++17 does not let a
            // lambda capture a structured binding directly.
            pulse.push_back(engine::CallFunc::create([tip = tip, scale] { tip->setScale(scale); }));
            pulse.push_back(engine::DelayTime::create(RATE_PULSE_SECONDS));
        }
        tip->runAction(engine::RepeatForever::create(engine::Sequence::create(pulse)));
    }
}

void Enpower::upLevelOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // The buttons are grey at level 20, but the dialog host's again and retry call here directly: a
    // piece at 20 or one the player does not own is never paid for.
    Equipment* piece = upLevelEquipment();
    if (!piece || piece->m_nEnpowerLv >= MAX_ENPOWER_LEVEL || !m_ptrDialog) {
        return;
    }
    Player* player = Player::getInstance();
    DialogBoxLayer* host = m_ptrDialog.get();
    // The sender picks the currency: the coin button means coins, and any other sender, a null one
    // included, means diamonds.
    m_bUseCoin = sender != nullptr && sender == m_ptrUpLevelCoinButton;
    // The coal is counted from the profile at the press: the panel's count may be stale.
    m_nCoalOwned = coalHeld();
    // At most one shortage is reported, and the currency comes before the coal: with too few coins
    // and too little coal, the coin panel opens. Nothing has been taken at this point.
    engine::ui::Widget* tip = nullptr;
    if (m_bUseCoin && player->m_nCoin < m_nUpLevelCoinPrice) {
        tip = host->m_ptrCoinTipPanel;
    } else if (!m_bUseCoin && player->m_nDiamond < m_nUpLevelDiamondPrice) {
        tip = host->m_ptrDiamondTipPanel;
    } else if (m_nCoalOwned < m_nCoalNeed) {
        tip = host->m_ptrCoalTipPanel;
    }
    if (tip) {
        showDialogPanel(tip);
    } else {
        Util::playSound("Audio/MainMenu/equip_lv_upgrade");
        addTouchBlocker();
        // Coal and price are taken before the attempt and whatever its outcome, so a failed
        // attempt costs as much as a successful one.
        m_nCoalOwned -= m_nCoalNeed;
        removeCoal(m_nCoalNeed);
        const ShopLayer::Price price = m_bUseCoin ? ShopLayer::Price{ShopLayer::Coins, m_nUpLevelCoinPrice}
                                                  : ShopLayer::Price{ShopLayer::Diamonds, m_nUpLevelDiamondPrice};
        ShopLayer::pay(price);
        ShopLayer::countSpending(price);
        playEnpowerEffects();
        const bool coin = m_bUseCoin;
        // The outcome is settled here, at the press. The delayed callback only receives the
        // finished result to display, so the save at the end of this method already holds the
        // payment and the new level.
        const bool success = changeWornCopyOrBag(*m_keyUpLevelEquipment,
                                                 [coin](Equipment& piece) { return piece.enPower(coin); });
        copyToBag(m_keyUpLevelEquipment, &Equipment::m_nEnpowerLv);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(UP_LEVEL_RESULT_SECONDS),
            engine::CallFunc::create([this, success] { showUpLevelResult(success); })));
        runAction(engine::Sequence::create(engine::DelayTime::create(UP_LEVEL_REFRESH_SECONDS),
                                           engine::CallFunc::create([this] { refreshAfterUpLevel(); })));
    }
    // The achievement is counted before the save, so the save records it.
    if (const Equipment* now = upLevelEquipment()) {
        if (Achievement* maxLevel = Achievement::ofProfile(Achievement::ENPOWER_MAX_SLOT)) {
            maxLevel->firstEnpowerToMaxLvAchievement(now->m_nEnpowerLv);
        }
    }
    player->save2Flash();
}

// Copies one field of the record found for the key to the bag items with the same serial and type,
// so that copies of one piece agree. The field is a member pointer, which lets the level tab pass
// the level and the star tab the star.
void Enpower::copyToBag(const std::optional<PieceKey>& key, int32_t Equipment::*field) {
    const Equipment* changed = findRecord(key);
    if (!changed) {
        return;
    }
    const int32_t value = changed->*field;
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        for (Equipment& item : column) {
            if (item.m_eSerial == changed->m_eSerial && item.m_eType == changed->m_eType) {
                item.*field = value;
            }
        }
    }
}

// Runs after the delay started by the press. The touch blocker goes first, before any check, so
// the panel becomes usable again even if the piece or the dialog host is gone.
void Enpower::showUpLevelResult(bool success) {
    removeTouchBlocker();
    // The record is looked up again by its key: a pointer kept from the press could dangle if the
    // profile's vectors had changed during the delay.
    Equipment* piece = upLevelEquipment();
    if (m_ptrDialog && piece) {
        DialogBoxLayer* host = m_ptrDialog.get();
        if (success) {
            showDialogPanel(host->m_ptrUpLevelSuccessPanel);
            host->refresh_upLevelSuccessPanel(piece);
            if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
                mainMenu->runDataPackAnimation(m_ptrUpLevelDataPackSprites[0],
                                               m_ptrUpLevelDataPackSprites[1]);
            }
        } else {
            showDialogPanel(host->m_ptrUpLevelFailPanel);
            host->refresh_upLevelFailPanel(piece);
        }
    }
    if (piece) {
        setUpLevelPanelInfor(piece);
        upLevelPanel_showEquipLevel(piece->m_nEnpowerLv);
        refreshUpLevelPanelLabel(m_nCoalNeed, m_nCoalOwned, m_nUpLevelValues[0], m_nUpLevelValues[1],
                                 m_nUpLevelValues[2], m_nUpLevelValues[3]);
    }
}

// The success rates depend on the level, so their pictures are chosen again after the attempt. If
// the piece is no longer found, that step does nothing and the rest of the screen is still
// refreshed.
void Enpower::refreshAfterUpLevel() {
    refreshUpLevelRateTip(upLevelEquipment());
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (screen) {
        screen->refreshSuitPanel();
    }
    TitleLayer::refreshLabelOf(screen);
    TitleLayer::refreshLabelOf(MainMenuScene::s_ptrMainMenuScene.get());
}
