// The shop's prop tab (eight goods) and its diamond-to-coin exchange.
#include "game/shop/ShopLayer.h"
#include "game/shop/ShopWidgets.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"

#include <algorithm>

namespace {

using ShopWidgets::grey;
using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;
using ShopWidgets::ungrey;

// Serves two tabs that share the same payment steps but keep their choice differently. On the prop
// tab a tap on a cell stores it in m_ptrChosenPropCell, and the single buy button later sells
// whatever is stored there; each exchange offer has a buy button of its own. The cell index is the
// key throughout: it selects the row in GOODS, the price and, for packs, the supply type. Both
// paths check the money first, then pay, grant and count, and end with a save.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr float RECHARGE_FRAME_X_SCALE = 0.9f;
// Marks goods without a purchase log row. It must be tested before logRow is used as an index,
// since -1 cast to size_t becomes a huge number.
constexpr int32_t NOT_LOGGED = -1;

// What each good (by ShopLayer::PropCell) is: its description picture, the profile flag of a one-off good
// (null for a pack), the row of PROP_NAME_AND_NUM its purchase is logged under, and whether it is sold.
struct PropGood {
    const char* description;
    // A pointer to a member of Player, so one piece of code can read and set whichever flag the
    // good uses.
    bool Player::*ownedFlag;
    int32_t logRow;
    bool sold;
};
// Super coal has no record in the profile: its cell shows the pack, but the shop does not sell it.
const PropGood GOODS[ShopLayer::PROP_CELL_COUNT] = {
    {"Shop_PropCoalDes.png", nullptr, 0, true},
    {"Shop_PropDrugDes.png", nullptr, 2, true},
    {"Shop_PropSuperDrugDes.png", nullptr, 3, true},
    {"Shop_PropHealBottleDes.png", nullptr, 4, true},
    {"Shop_PropBagCellDes.png", &Player::m_bSupplyBagUnLock, 5, true},
    {"Shop_PropSuperCoalDes.png", nullptr, NOT_LOGGED, false},
    {"Shop_PropEXPDes.png", &Player::m_b2EXP, NOT_LOGGED, true},
    {"Shop_PropDropDes.png", &Player::m_b2Droplist, NOT_LOGGED, true},
};

bool isOwned(const PropGood& good) {
    // The null test has to come first: a pack has no flag, and reading through a null member
    // pointer is undefined.
    return good.ownedFlag && Player::getInstance()->*good.ownedFlag;
}

// Whether the buy button may sell the good: a sold good the player does not own already.
bool isOnSale(const PropGood& good) {
    // Used both to grey the buy button and to refuse the sale, so what the button shows and what
    // buyProp accepts cannot drift apart.
    return good.sold && !isOwned(good);
}

} // namespace

// Only the one-off goods have such a marker. A new good with an ownedFlag needs a case here, or
// its purchase will find no marker to show.
engine::ui::ImageView* ShopLayer::propOwnedMarker(int32_t row) const {
    switch (row) {
    case BagExpansionCell:
        return m_ptrShop_BagCellBuyed;
    case DoubleExpCell:
        return m_ptrShop_EXPBuyed;
    case DoubleDropsCell:
        return m_ptrShop_DropBuyed;
    default:
        return nullptr;
    }
}

void ShopLayer::initRechargePanel() {
    for (engine::ui::ImageView* cell : m_vRechargeCells) {
        if (cell) {
            cell->setTouchEnabled(true);
        }
    }
    m_ptrRechargeFrame = engine::Sprite::createWithSpriteFrameName("Shop_RechargeChosenFrame.png");
    if (m_ptrRechargeFrame) {
        m_ptrRechargeFrame->setAnchorPoint({0.f, 0.f});
        m_ptrRechargeFrame->setScaleX(RECHARGE_FRAME_X_SCALE);
    }
    for (int32_t offer = 0; offer < RECHARGE_CELL_COUNT; ++offer) {
        // Each offer is a pair, what the player receives and what it costs. The coin label shows
        // only the first table's amount, while a purchase also adds the entry of
        // s_vAndroidRechargeNumPrice2.
        const auto& [received, paid] = s_vRechargeNumPrice4Android[static_cast<size_t>(offer)];
        setDigits(m_vRechargeCoinLabels[offer], -8, received.m_nAmount);
        setDigits(m_vRechargePriceLabels[offer], -9, paid.m_nAmount);
    }
}

void ShopLayer::initPropPanel() {
    m_ptrPropEquipFrame = engine::Sprite::createWithSpriteFrameName("Shop_PropEquipChosenFrame.png");
    if (m_ptrPropEquipFrame) {
        m_ptrPropEquipFrame->setAnchorPoint({0.f, 0.f});
    }
    for (int32_t good = 0; good < PROP_CELL_COUNT; ++good) {
        if (m_vPropCells[good]) {
            m_vPropCells[good]->setTouchEnabled(true);
        }
        setDigits(m_vPropPriceLabels[good], -9, s_vPropNumPrice[static_cast<size_t>(good)].second.m_nAmount);
    }
    // Only packs show how many pieces they hold. The number comes from the first half of the price
    // row, the same one buyProp uses to grant the pieces.
    const std::pair<engine::ui::TextAtlas*, int32_t> counts[] = {
        {m_ptrShop_CoalNumLabel, CoalCell},           {m_ptrShop_DrugNumLabel, DrugCell},
        {m_ptrShop_SuperDrugNumLabel, SuperDrugCell}, {m_ptrShop_HealBottleNumLabel, HealBottleCell},
        {m_ptrShop_SuperCoalNumLabel, SuperCoalCell},
    };
    for (const auto& [label, good] : counts) {
        setDigits(label, -9, s_vPropNumPrice[static_cast<size_t>(good)].first);
    }
    // Markers are only switched on here; for a good not yet owned the marker is left as it was.
    for (int32_t good : {BagExpansionCell, DoubleExpCell, DoubleDropsCell}) {
        if (isOwned(GOODS[good])) {
            setShown(propOwnedMarker(good), true);
        }
    }
}

void ShopLayer::shopPropBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/item_select");
    // Stored before the sender is looked up, because the buy callback works from this pointer and
    // searches for it again.
    m_ptrChosenPropCell = sender;
    const auto cell = std::find(m_vPropCells.begin(), m_vPropCells.end(), sender);
    if (!sender || cell == m_vPropCells.end()) {
        return;
    }
    const PropGood& good = GOODS[cell - m_vPropCells.begin()];
    moveFrame(m_ptrPropEquipFrame.get(), *cell);
    loadFrame(m_ptrShop_PropDes, good.description);
    // Greying follows the chosen cell, so the shared button has to be set anew on each choice.
    if (isOnSale(good)) {
        ungrey(m_ptrShop_PropBuyButton);
    } else {
        grey(m_ptrShop_PropBuyButton);
    }
}

// The sender is ignored: there is one button for the whole tab, and the chosen cell decides what
// is sold.
void ShopLayer::shopPropBuyCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/main_button_click");
    const auto cell = std::find(m_vPropCells.begin(), m_vPropCells.end(), m_ptrChosenPropCell);
    // With nothing chosen, a tip is shown instead of a sale. This case must be tested before the
    // search result, since a null choice could match a null entry among the cells.
    if (!m_ptrChosenPropCell) {
        if (DialogBoxLayer* dialog = dialogOnShop()) {
            setShown(dialog->m_ptrShopBuyTipPanel, true);
        }
    } else if (cell != m_vPropCells.end()) {
        buyProp(static_cast<int32_t>(cell - m_vPropCells.begin()));
    }
    // The save runs after any finished tap, including a refused one, and so covers the changes
    // buyProp leaves unsaved.
    Player::getInstance()->save2Flash();
}

// One good of the prop tab: refused when it is not on sale (super coal, a one-off already owned), the
// money tip when short, else paid, granted, shown and counted. The caller saves.
void ShopLayer::buyProp(int32_t row) {
    const PropGood& good = GOODS[row];
    const auto& [count, price] = s_vPropNumPrice[static_cast<size_t>(row)];
    // The check is repeated here, so a refusal does not rely on the button being grey.
    if (!isOnSale(good)) {
        return;
    }
    if (!canPay(price)) {
        showMoneyTip(price.m_nCurrency);
        return;
    }
    pay(price);
    refreshTitleLayerMoney();
    Player* player = Player::getInstance();
    if (good.ownedFlag) {
        // Setting the flag takes the good off sale at once, and the button is greyed because the
        // bought good is still the chosen one.
        player->*good.ownedFlag = true;
        setShown(propOwnedMarker(row), true);
        grey(m_ptrShop_PropBuyButton);
    } else {
        // A pack becomes that many separate supplies at the end of the list: a count of 5 in row 0
        // appends five supplies of type 0. The row is cast straight to Supply::Type, so the order
        // of the pack cells must agree with that enumeration.
        player->m_vSupplies.insert(player->m_vSupplies.end(), static_cast<size_t>(count),
                                   Supply(static_cast<Supply::Type>(row)));
    }
    if (good.logRow != NOT_LOGGED) {
        // The log table has its own rows and its own quantity, so the logged number comes from
        // there and not from the pack's count.
        const auto& [name, logged] = PROP_NAME_AND_NUM[static_cast<size_t>(good.logRow)];
        JniUtil::buyLog(name, logged);
    }
    showBuyingSuccessTip();
    countSpending(price);
}

void ShopLayer::shopRechargeBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    const auto cell = std::find(m_vRechargeCells.begin(), m_vRechargeCells.end(), sender);
    // A tap here only moves the frame; the choice is not stored, since the buy buttons carry their
    // own offer.
    if (sender && cell != m_vRechargeCells.end()) {
        moveFrame(m_ptrRechargeFrame.get(), *cell);
    }
}

void ShopLayer::androidShopRechargeBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    const auto button = std::find(m_vRechargeBuyButtons.begin(), m_vRechargeBuyButtons.end(), sender);
    if (!sender || button == m_vRechargeBuyButtons.end()) {
        return;
    }
    const auto offer = static_cast<size_t>(button - m_vRechargeBuyButtons.begin());
    // Buttons and cells share one index, so buying also frames the offer, even if the money check
    // then fails.
    moveFrame(m_ptrRechargeFrame.get(), m_vRechargeCells[offer]);
    const auto& [received, paid] = s_vRechargeNumPrice4Android[offer];
    if (!canPay(paid)) {
        // The tip is fixed to diamonds instead of reading the price's currency, so an offer priced
        // in another currency would need a change here.
        showMoneyTip(Diamonds);
        return;
    }
    Player* player = Player::getInstance();
    // Two tables add up: 1000 received and 200 in the second table would raise the coins by 1200.
    player->m_nCoin += received.m_nAmount + s_vAndroidRechargeNumPrice2[offer];
    pay(paid);
    // counted before the save, so the exchange and its count reach storage together
    countSpending(paid);
    player->save2Flash();
    // Refreshed only after both balances have changed, so the title never shows the coins without
    // the payment.
    refreshTitleLayerMoney();
    Util::playSound("Audio/MainMenu/get_coin");
}
