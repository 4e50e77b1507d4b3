// The shop's widget table: the fixed rows in the layout's order, then the assisting-hero bars.
#include "game/shop/ShopLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/services/Util.h"

namespace {

// Appends one row per widget of a numbered group: stem + first, stem + (first + 1), ...
template <typename T, size_t N>
void addNumbered(LayerInterface::WidgetBindingTable& rows, std::array<T*, N>& members,
                 const std::string& stem, int32_t first, const LayerInterface::TouchCallback& handler) {
    // N comes from the member array, so a group's size follows its declaration: the eight-slot
    // m_vSuitCards yields "Shop_SuitBG1" to "Shop_SuitBG8", while the seven-slot groups stop at 7.
    for (size_t each = 0; each < N; ++each) {
        // The row holds the address of the slot, not its present value, so binding can fill it
        // later. With first 12 and two slots the names end in 12 and 13: the slot index starts at
        // 0 whatever the widget number.
        rows.emplace_back(&members[each], stem + Util::TtoS(first + static_cast<int32_t>(each)), handler);
    }
}

} // namespace

// Builds the table without touching the layout: fixed rows, then numbered groups, then the tail,
// then the bars. The rows point into this shop's members, so the table belongs to this instance
// and must not be used after the shop is gone.
LayerInterface::WidgetBindingTable ShopLayer::bindingRows() {
    // Rows with this callback bind a widget for access alone; the shop gets no touch call through
    // them.
    const TouchCallback& none = m_emptyTouchCallback;
    // m_ptrShade is inherited from LayerInterface, not declared by the shop; "Shop_BGPanel" is
    // bound to it here.
    WidgetBindingTable rows = {
        {&m_ptrShade, "Shop_BGPanel", none},
        {&m_ptrShop_ShopLayerPanel, "Shop_ShopLayerPanel", none},
        {&m_ptrShop_PropPanel, "Shop_PropPanel", none},
        {&m_ptrShop_EquipPanel, "Shop_EquipPanel", none},
        {&m_ptrShop_MentorPanel, "Shop_MentorPanel", none},
        {&m_ptrShop_SuitPanel, "Shop_SuitPanel", none},
        {&m_ptrShop_MentorScrollView, "Shop_MentorScrollView", none},
        {&m_ptrShop_SuitScrollView, "Shop_SuitScrollView", none},
        {&m_ptrShop_AndroidRechargePanel, "Shop_AndroidRechargePanel", none},
    };
    // The exchange widgets are numbered from 12, so slot 0 is widget 12 and slot 1 widget 13. The
    // four exchange groups share this start; a different start in one of them would pair a cell
    // with another cell's label or button.
    addNumbered(rows, m_vRechargeCells, "Shop_RechargeBG", 12,
                touchHandler(&ShopLayer::shopRechargeBGCallback));
    addNumbered(rows, m_vRechargeCoinLabels, "Shop_RechargeCoinLabel", 12, none);
    addNumbered(rows, m_vRechargeBuyButtons, "Shop_DiamondPriceButton", 12,
                touchHandler(&ShopLayer::androidShopRechargeBuyCallback));
    addNumbered(rows, m_vRechargePriceLabels, "Shop_RechargePriceLabel", 12, none);
    rows.emplace_back(&m_ptrShop_PropDes, "Shop_PropDes", none);
    // Slot 0 is "Shop_PropBG1" and CoalCell, slot 7 is "Shop_PropBG8" and DoubleDropsCell. The
    // slot index is thus the PropCell value, and a new good has to keep both orders alike.
    addNumbered(rows, m_vPropCells, "Shop_PropBG", 1, touchHandler(&ShopLayer::shopPropBGCallback));
    // the goods' pictures and labels by PropCell; the layout names them by good
    const char* const goods[PROP_CELL_COUNT] = {"Coal",    "Drug",      "SuperDrug", "HealBottle",
                                                "BagCell", "SuperCoal", "EXP",       "Drop"};
    // `goods` must stay in PropCell order, because one index picks both the name and the slot:
    // BagExpansionCell is 4, so "Shop_BagCellCoinIcon" goes to slot 4. The order of this list sets
    // the order of the rows and nothing else.
    for (int32_t good : {CoalCell, DrugCell, SuperDrugCell, HealBottleCell, BagExpansionCell, SuperCoalCell,
                         DoubleExpCell, DoubleDropsCell}) {
        rows.emplace_back(&m_vPropCoinIcons[good], std::string("Shop_") + goods[good] + "CoinIcon", none);
    }
    // The super coal comes second here, but its label still lands in slot 5, since the slot is
    // chosen by PropCell and not by the position in the list.
    for (int32_t good : {CoalCell, SuperCoalCell, DrugCell, SuperDrugCell, HealBottleCell, BagExpansionCell,
                         DoubleExpCell, DoubleDropsCell}) {
        rows.emplace_back(&m_vPropPriceLabels[good], std::string("Shop_") + goods[good] + "CoinLabel", none);
    }
    rows.emplace_back(&m_ptrShop_BagCellBuyed, "Shop_BagCellBuyed", none);
    rows.emplace_back(&m_ptrShop_EXPBuyed, "Shop_EXPBuyed", none);
    rows.emplace_back(&m_ptrShop_DropBuyed, "Shop_DropBuyed", none);
    // One buy button serves all eight goods, so its handler cannot tell the good from the sender.
    rows.emplace_back(&m_ptrShop_PropBuyButton, "Shop_PropBuyButton",
                      touchHandler(&ShopLayer::shopPropBuyCallback));
    rows.emplace_back(&m_ptrShop_EquipDes, "Shop_EquipDes", none);
    // The slot of an offer cell is also its index into m_vEquipOffers and m_vEquipPrices: the
    // offers tab finds the touched cell in this array and uses its position for both.
    addNumbered(rows, m_vEquipCells, "Shop_EquipBG", 1, touchHandler(&ShopLayer::shopEquipBGCallback));
    rows.emplace_back(&m_ptrShop_EquipPer1, "Shop_EquipPer1", none);
    rows.emplace_back(&m_ptrShop_EquipPer2, "Shop_EquipPer2", none);
    addNumbered(rows, m_vEquipImages, "Shop_EquipImage", 1, none);
    addNumbered(rows, m_vEquipCoinIcons, "Shop_EquipCoinIcon", 1, none);
    addNumbered(rows, m_vEquipNames, "Shop_EquipName", 1, none);
    addNumbered(rows, m_vEquipCoinLabels, "Shop_EquipCoinLabel", 1, none);
    rows.emplace_back(&m_ptrShop_EquipDesPanel, "Shop_EquipDesPanel", none);
    rows.emplace_back(&m_ptrShop_EquipName, "Shop_EquipName", none);
    rows.emplace_back(&m_ptrShop_EquipProperty1, "Shop_EquipProperty1", none);
    rows.emplace_back(&m_ptrShop_EquipProperty2, "Shop_EquipProperty2", none);
    rows.emplace_back(&m_ptrShop_EquipPlus1, "Shop_EquipPlus1", none);
    rows.emplace_back(&m_ptrShop_EquipPlus2, "Shop_EquipPlus2", none);
    rows.emplace_back(&m_ptrShop_EquipPropertyLabel1, "Shop_EquipPropertyLabel1", none);
    rows.emplace_back(&m_ptrShop_EquipPropertyLabel2, "Shop_EquipPropertyLabel2", none);
    rows.emplace_back(&m_ptrShop_EquipBuyButton, "Shop_EquipBuyButton",
                      touchHandler(&ShopLayer::shopEquipBuyCallback));
    rows.emplace_back(&m_ptrShop_EquipHaveButton, "Shop_EquipHaveButton", none);
    rows.emplace_back(&m_ptrShop_EquipRefreshButton, "Shop_EquipRefreshButton",
                      touchHandler(&ShopLayer::shopEquipRefreshCallback));
    // All assisting-hero groups start at this number, so one slot index addresses the same cell in
    // each of them: slot 0 is widget 3 and sells kind 5, slot 4 is widget 7 and sells kind 1.
    const int32_t mentor = FIRST_MENTOR_CELL_NUMBER;
    addNumbered(rows, m_vMentorCells, "Shop_MentorBG", mentor,
                touchHandler(&ShopLayer::shopMentorBGCallback));
    addNumbered(rows, m_vMentorPanels, "Shop_MentorPanel", mentor, none);
    addNumbered(rows, m_vMentorCoinIcons, "Shop_MentorCoinIcon", mentor, none);
    addNumbered(rows, m_vMentorBuyButtons, "Shop_MentorBuyButton", mentor,
                touchHandler(&ShopLayer::shopMentorBuyCallback));
    addNumbered(rows, m_vMentorHaveButtons, "Shop_MentorHaveButton", mentor, none);
    addNumbered(rows, m_vMentorPriceLabels, "Shop_MentorPriceLabel", mentor, none);
    // This group has one slot more than the other suit groups: card 8 has a front but no mark
    // button, buy button, price or back, so an index taken from this array can be 7 and must be
    // checked before it is used on the others.
    addNumbered(rows, m_vSuitCards, "Shop_SuitBG", 1, touchHandler(&ShopLayer::shopSuitBGCallback));
    addNumbered(rows, m_vSuitMarkButtons, "Shop_SuitMarkButton", 1,
                touchHandler(&ShopLayer::shopSuitMarkCallback));
    addNumbered(rows, m_vSuitBuyButtons, "Shop_SuitBuyButton", 1,
                touchHandler(&ShopLayer::shopSuitBuyCallback));
    addNumbered(rows, m_vSuitCoinIcons, "Shop_SuitCoinIcon", 1, none);
    addNumbered(rows, m_vSuit2Effects, "Shop_Suit2Effect", 1, none);
    addNumbered(rows, m_vSuit4Effects, "Shop_Suit4Effect", 1, none);
    addNumbered(rows, m_vSuit4EffectDescriptions, "Shop_Suit4EffectDes", 1, none);
    addNumbered(rows, m_vSuit2EffectDescriptions, "Shop_Suit2EffectDes", 1, none);
    addNumbered(rows, m_vSuitPriceLabels, "Shop_SuitPriceLabel", 1, none);
    addNumbered(rows, m_vSuitCardBacks, "Shop_SuitBGImage", 1,
                touchHandler(&ShopLayer::shopSuitBGImageCallback));
    // the part cells get their handler from the suit tab's builder
    for (int32_t card = 0; card < SUIT_CARD_COUNT; ++card) {
        // The name carries card and column, both counted from 1, while the slots count from 0:
        // m_vSuitCells[0][0] is "Shop_SuitCell1_1" and m_vSuitCells[6][4] is "Shop_SuitCell7_5".
        addNumbered(rows, m_vSuitCells[card], "Shop_SuitCell" + Util::TtoS(card + 1) + "_", 1, none);
    }
    // One handler serves the five unchosen buttons and has to tell the tab by its sender. The
    // chosen buttons get none, so touching the button of the tab on show switches nothing.
    const TouchCallback tab = touchHandler(&ShopLayer::shopTabCallback);
    // A second list, because the numbered groups have to stand between the first fixed rows and
    // these.
    const WidgetBindingTable tail = {
        {&m_ptrShop_EquipChosenButton, "Shop_EquipChosenButton", none},
        {&m_ptrShop_MentorChosenButton, "Shop_MentorChosenButton", none},
        {&m_ptrShop_SuitChosenButton, "Shop_SuitChosenButton", none},
        {&m_ptrShop_PropChosenButton, "Shop_PropChosenButton", none},
        {&m_ptrShop_RechargeChosenButton, "Shop_RechargeChosenButton", none},
        {&m_ptrShop_EquipNoChosenButton, "Shop_EquipNoChosenButton", tab},
        {&m_ptrShop_MentorNoChosenButton, "Shop_MentorNoChosenButton", tab},
        {&m_ptrShop_SuitNoChosenButton, "Shop_SuitNoChosenButton", tab},
        {&m_ptrShop_PropNoChosenButton, "Shop_PropNoChosenButton", tab},
        {&m_ptrShop_RechargeNoChosenButton, "Shop_RechargeNoChosenButton", tab},
        {&m_ptrShop_BuySuccessTip, "Shop_BuySuccessTip", none},
        {&m_ptrShop_CoalNumLabel, "Shop_CoalNumLabel", none},
        {&m_ptrShop_SuperCoalNumLabel, "Shop_SuperCoalNumLabel", none},
        {&m_ptrShop_DrugNumLabel, "Shop_DrugNumLabel", none},
        {&m_ptrShop_SuperDrugNumLabel, "Shop_SuperDrugNumLabel", none},
        {&m_ptrShop_HealBottleNumLabel, "Shop_HealBottleNumLabel", none},
        {&m_ptrShop_SuitChangeButton, "Shop_SuitChangeButton",
         touchHandler(&ShopLayer::shopSuitChangeCallback)},
        {&m_ptrShop_SuitWearButton, "Shop_SuitWearButton", none},
        {&m_ptrShop_MentorLock3, "Shop_MentorLock3", none},
        {&m_ptrShop_MentorLock4, "Shop_MentorLock4", none},
        {&m_ptrShop_MentorLock7, "Shop_MentorLock7", none},
        {&m_ptrShop_SuitLock5, "Shop_SuitLock5", none},
        {&m_ptrShop_SuitLock6, "Shop_SuitLock6", none},
    };
    // Appended after the suit cells and before the bars, which keeps the table in its intended
    // order.
    rows.insert(rows.end(), tail.begin(), tail.end());
    for (int32_t cell = 0; cell < MENTOR_CELL_COUNT; ++cell) {
        const std::string number = Util::TtoS(FIRST_MENTOR_CELL_NUMBER + cell);
        // Building the table has this side effect: the bar slots are emptied at once. A call on a
        // shop that is already bound leaves its bars null until the rows are bound again.
        m_vMentorAttackBars[cell] = nullptr;
        m_vMentorAssistBars[cell] = nullptr;
        m_vMentorHPBars[cell] = nullptr;
        // The three bars of a cell are added together, so the rows run cell by cell here and not
        // group by group as addNumbered would order them.
        rows.emplace_back(&m_vMentorAttackBars[cell], "Shop_MentorAttackBar" + number, none);
        rows.emplace_back(&m_vMentorAssistBars[cell], "Shop_MentorAssistBar" + number, none);
        rows.emplace_back(&m_vMentorHPBars[cell], "Shop_MentorHPBar" + number, none);
    }
    return rows;
}
