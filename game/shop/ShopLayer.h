#pragma once

#include "game/heroes/Mentor.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
} // namespace engine::ui

// The shop. For now: its five tabs, the eight prop cells, the first equipment offer and the cell
// selection that openers use to show the offer a message was about. Made by constructing it and
// calling init (`create` does both), which publishes it in `s_ptrShopLayer` until it is destroyed.
// Opens on the suit tab. Main thread only.
class ShopLayer : public LayerInterface {
public:
    enum Tab : int32_t { EquipTab = 0, MentorTab = 1, SuitTab = 2, PropTab = 3, RechargeTab = 4 };
    static constexpr int32_t TAB_COUNT = 5;
    // prop cells in shop order: coal, drug, super drug, heal bottle, bag expansion, super coal, double
    // experience, double drops
    enum PropCell : int32_t {
        CoalCell = 0,
        DrugCell = 1,
        SuperDrugCell = 2,
        HealBottleCell = 3,
        BagExpansionCell = 4,
        SuperCoalCell = 5,
        DoubleExpCell = 6,
        DoubleDropsCell = 7,
    };
    static constexpr int32_t PROP_CELL_COUNT = 8;

    // The shown shop, null when none is shown.
    static ShopLayer* s_ptrShopLayer;

    // catalogue: what the shop sells and for how much, filled once when the library loads and only
    // read afterwards
    enum Currency : int32_t { Coins = 0, Diamonds = 1 };
    struct Price {
        int32_t m_nCurrency = Coins; // a Currency
        int32_t m_nAmount = 0;       // coins or diamonds, positive
    };
    // a whole suit's price; the row index is the serial (no row for the default suit)
    static const std::vector<std::pair<Equipment::Serial, Price>> s_vSuitTypePrice;
    // an assisting hero's unlock price, in the order of the shop's assisting-hero cells
    static const std::vector<std::pair<Mentor::MentorType, Price>> s_vMentorTypePrice;
    // (pack count, price) by PropCell
    static const std::vector<std::pair<int32_t, Price>> s_vPropNumPrice;
    // the diamond-to-coin exchange offers: (received, paid), one per exchange cell
    static const std::vector<std::pair<Price, Price>> s_vRechargeNumPrice4Android;
    // coins added to each exchange offer's received amount
    static const std::vector<int32_t> s_vAndroidRechargeNumPrice2;
    // the logged names of the prop goods with their pack counts
    static const std::vector<std::pair<std::string, int32_t>> PROP_NAME_AND_NUM;

    static constexpr int32_t COAL_NUMBER = 100;
    static constexpr int32_t SUPER_COAL_NUMBER = 10;
    static constexpr int32_t DRUG_NUMBER = 30;
    static constexpr int32_t SUPER_DRUG_NUMBER = 10;
    static constexpr int32_t HP_BOTTLE_NUMBER = 15;
    static constexpr int32_t PAY_ONCE_NUMBER = 1;
    // a single piece's price against its suit's: the weapon's, any other part's
    static constexpr float EQUIP_WEAPON_PRICE = 0.5f;
    static constexpr float EQUIP_NOT_WEAPON_PRICE = 0.25f;

    // The price of a single piece of `serial` and `part`: its suit's amount times the part's factor,
    // truncated, in the suit's currency. Zero coins for a serial without a suit price.
    static Price piecePrice(int32_t serial, int32_t part);
    // The first row of s_vMentorTypePrice for `kind`, null for a kind the shop does not sell.
    static const Price* mentorPrice(int32_t kind);

    ShopLayer() = default;
    ~ShopLayer() override;
    bool init() override;
    // A new shop, initialised and autoreleased; null when its init fails.
    static ShopLayer* create();
    // Adds a new shop to `parent` unless `parent` (null: none) is the shown shop, then switches the shown
    // shop, if there is one, to its recharge tab. A shop whose init fails is not added and nothing
    // switches.
    static void showRechargeTabOver(engine::Node* parent);

    // With event 2 and one of the five tab buttons as sender: shows that tab's panel.
    void shopTabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // With event 2: selects that prop cell (one of m_vPropCells).
    void shopPropBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // With event 2: selects that equipment offer cell.
    void shopEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    Tab getCurrentTab() const { return m_eCurrentTab; }
    // The selected prop cell's position in m_vPropCells, -1 for none.
    int32_t getSelectedPropCell() const { return m_nSelectedPropCell; }
    // The selected equipment offer's position in m_vEquipOffers, -1 for none.
    int32_t getSelectedEquipOffer() const { return m_nSelectedEquipOffer; }

    // widgets, owned by the layout; tab buttons and panels by Tab
    engine::ui::Layout* m_ptrShop_BGPanel = nullptr;
    engine::ui::Button* m_ptrShop_EquipNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_MentorNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_SuitNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_PropNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_RechargeNoChosenButton = nullptr;
    engine::ui::Layout* m_ptrShop_EquipPanel = nullptr;
    engine::ui::Layout* m_ptrShop_MentorPanel = nullptr;
    engine::ui::Layout* m_ptrShop_SuitPanel = nullptr;
    engine::ui::Layout* m_ptrShop_PropPanel = nullptr;
    engine::ui::Layout* m_ptrShop_RechargePanel = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipBG1 = nullptr;
    // "Shop_PropBG1" to "Shop_PropBG8", by PropCell
    std::vector<engine::ui::ImageView*> m_vPropCells;
    // the equipment offers; the first is shown in "Shop_EquipBG1"
    std::vector<Equipment> m_vEquipOffers;

private:
    std::vector<engine::ui::Button*> tabButtons() const;
    std::vector<engine::ui::Layout*> tabPanels() const;
    void showTab(Tab tab);

    Tab m_eCurrentTab = SuitTab;
    int32_t m_nSelectedPropCell = -1;
    int32_t m_nSelectedEquipOffer = -1;
};
