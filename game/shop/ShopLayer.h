#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine
namespace engine::ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class ScrollView;
class TextAtlas;
} // namespace engine::ui
class BagEquipedProperty;
class DialogBoxLayer;
class Hero;

// The shop, laid over the screen that opens it (the main menu, the hero screen, the equipment screen,
// battle preparation...): five tabs, equipment offers, assisting heroes, suits, props and the
// diamond-to-coin exchange, under the header bar. Opens on the suit tab; an opener may then switch the
// tab and preselect a cell through the tab's handlers. `init` publishes the shop in `s_ptrShopLayer`; the
// start of any shop's leaving clears it, so an opener reuses a shop only while it is the one shown.
// Main thread only.
//
// The frame lives in ShopLayer.cpp (catalogue, init, tabs, header refresh, success tip, exit) and
// ShopLayerBinding.cpp (the widget table); each tab's builder and handlers in a file of its own.
class ShopLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/ShopLayer/ShopLayer_1.ExportJson";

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
    static constexpr int32_t EQUIP_CELL_COUNT = 8;
    static constexpr int32_t RECHARGE_CELL_COUNT = 2;
    // assisting-hero cells "Shop_MentorBG3" to "Shop_MentorBG7": cell i sells kind 5 - i
    static constexpr int32_t MENTOR_CELL_COUNT = 5;
    static constexpr int32_t FIRST_MENTOR_CELL_NUMBER = 3;
    // suit cards 1 to 7 sell serials 0 to 6; card 8 shows the default suit
    static constexpr int32_t SUIT_CARD_COUNT = 7;
    static constexpr int32_t SUIT_PART_COUNT = 5;
    // m_nTurnedSuitCard while every card shows its front
    static constexpr int32_t NO_TURNED_CARD = 9999;

    // The shop initialised last; null once any shop has started to leave.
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
    // The purchase rule every screen that spends money keeps: whether the profile holds enough of the
    // price's currency, the payment (the profile only, not saved), and the spending achievement it counts.
    static bool canPay(const Price& price);
    static void pay(const Price& price);
    static void countSpending(const Price& price);
    // The unlock of an assisting-hero kind wherever it is bought: every profile record of the kind (and
    // the bear with the druid) unlocked, the main menu's figure of it shown unlocked, the handbook's marks
    // of an early purchase, the profile saved.
    static void unlockMentor(Mentor::MentorType kind);

    // openers
    // A new shop, initialised and autoreleased; null when its init fails.
    static ShopLayer* create();
    // The header bar's money slots and the coin and diamond tips: adds a new shop to `parent` unless
    // `parent` (null: none) is the shop shown, then switches the shown shop, if any, to the exchange tab.
    // A shop whose init fails is not added and nothing switches.
    static void showRechargeTabOver(engine::Node* parent);

    ShopLayer();
    // Frees what the shop holds; clears `s_ptrShopLayer` when it still names this shop (one that was
    // made and never shown).
    ~ShopLayer() override;
    // The base's release of the dialog host, `s_ptrShopLayer` cleared, then the base's leaving.
    void onExitTransitionDidStart() override;
    // Releases the four selection frames, takes the figures off the cards, empties the main menu's
    // projectile list while there is a main menu, then the engine's exit.
    void onExit() override;
    // Every frame: the main menu's used projectiles go (the figures' shots fly on the menu).
    void update(float delta) override;
    // Header bar, piece detail panel, dialog host, `s_ptrShopLayer`, widgets, touch listener, the
    // per-frame update. False when the base or the layout fails.
    bool init() override;
    // Swallows every touch no widget takes: the turned suit card turns back, the detail panel hides.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Layout, binding, header bar, the suit tab first, then the five tab builders.
    bool initWidgets();
    // The rows initWidgets binds: each member with its widget name and its touch handler.
    WidgetBindingTable bindingRows();
    // The suit tab chosen, every other tab unchosen and its panel hidden; no sound.
    void initShopLayerTab();
    void setTouchListener();

    // With event 2 and one of the five unchosen tab buttons: shows that tab (the tab sound, but not at
    // the first switch of a shop off the main menu), takes the selection frames off, turns the suit card
    // back, and selects the first offer on the offers tab and the first good on the prop tab.
    void shopTabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The shop's own coins and diamonds, the main menu's and, when the shop lies on battle preparation,
    // that screen's.
    void refreshTitleLayerMoney();
    // The success tip rises 150 px in 0.4 s from its first place and hides.
    void showBuyingSuccessTip();

    // The offers' and suit parts' statistic icon of a bonus kind ("Shop_EquipAttack.png", ...).
    static std::string statIcon(Equipment::AddOn kind);
    // Forgets the run's equipment offers: the next shop draws them as a run's first shop does (tests
    // start each case as a fresh run).
    static void forgetRunOffers();

    // tab builders, run once by initWidgets in this order (the offers also by their refresh)
    void initRechargePanel();
    void initPropPanel();
    void initEquipPanel();
    void initMentorPanel();
    void initSuitPanel();

    // suit tab
    // Turns the card named by m_nTurnedSuitCard back to its front; nothing while none is turned.
    void shopSuitBGTurn();
    void shopSuitBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopSuitMarkCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopSuitBGImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void suitCellButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopSuitBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopSuitChangeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // assisting-hero tab
    void shopMentorBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopMentorBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // After a paid unlock of `kind`: its records unlocked (kind 2 also its second form's), the main menu's
    // figure of it shown unlocked, the handbook marked while the kind is still new at the reached stage,
    // the profile saved, the success tip.
    void buyMentorSuccessAction(Mentor::MentorType kind);
    // prop and exchange tabs
    // With event 2: selects the sender as the chosen good.
    void shopPropBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopPropBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopRechargeBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void androidShopRechargeBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // offers tab
    // With event 2: selects the sender as the chosen offer.
    void shopEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopEquipBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopEquipRefreshCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // members, in this order
    // the suit cards' figures by serial, and the assisting heroes' by kind - 1; children of their cards
    std::vector<engine::WeakRef<Hero>> m_vSuitHeroes;
    std::vector<engine::WeakRef<Mentor>> m_vMentorFigures;
    // the card (0 to 6) showing its back, NO_TURNED_CARD for none
    int32_t m_nTurnedSuitCard = NO_TURNED_CARD;
    // the piece detail panel the suit tab shows, held from init on (the suit tab adds it to its cards)
    engine::RefPtr<BagEquipedProperty> m_ptrEquipProperty;
    // the shop's dialog host, held from init until the shop starts to leave; the tabs add it to the shop
    engine::RefPtr<DialogBoxLayer> m_ptrDialog;

    // widgets, owned by the layout; numbered widgets by number, first number first
    engine::ui::ScrollView* m_ptrShop_MentorScrollView = nullptr;
    engine::ui::ScrollView* m_ptrShop_SuitScrollView = nullptr;
    std::array<engine::ui::ImageView*, RECHARGE_CELL_COUNT> m_vRechargeCells{};
    std::array<engine::ui::TextAtlas*, RECHARGE_CELL_COUNT> m_vRechargeCoinLabels{};
    std::array<engine::ui::TextAtlas*, RECHARGE_CELL_COUNT> m_vRechargePriceLabels{};
    engine::ui::TextAtlas* m_ptrShop_CoalNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrShop_SuperCoalNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrShop_DrugNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrShop_SuperDrugNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrShop_HealBottleNumLabel = nullptr;
    std::array<engine::ui::Button*, RECHARGE_CELL_COUNT> m_vRechargeBuyButtons{};
    engine::ui::ImageView* m_ptrShop_PropDes = nullptr;
    // the prop goods' currency pictures and price labels, by PropCell
    std::array<engine::ui::ImageView*, PROP_CELL_COUNT> m_vPropCoinIcons{};
    std::array<engine::ui::TextAtlas*, PROP_CELL_COUNT> m_vPropPriceLabels{};
    engine::ui::ImageView* m_ptrShop_BagCellBuyed = nullptr;
    engine::ui::ImageView* m_ptrShop_EXPBuyed = nullptr;
    engine::ui::ImageView* m_ptrShop_DropBuyed = nullptr;
    engine::ui::Button* m_ptrShop_PropBuyButton = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipDes = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipPer1 = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipPer2 = nullptr;
    std::array<engine::ui::ImageView*, EQUIP_CELL_COUNT> m_vEquipImages{};
    std::array<engine::ui::ImageView*, EQUIP_CELL_COUNT> m_vEquipCoinIcons{};
    std::array<engine::ui::ImageView*, EQUIP_CELL_COUNT> m_vEquipNames{};
    std::array<engine::ui::TextAtlas*, EQUIP_CELL_COUNT> m_vEquipCoinLabels{};
    engine::ui::Layout* m_ptrShop_EquipDesPanel = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipName = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipProperty1 = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipProperty2 = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipPlus1 = nullptr;
    engine::ui::ImageView* m_ptrShop_EquipPlus2 = nullptr;
    engine::ui::TextAtlas* m_ptrShop_EquipPropertyLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrShop_EquipPropertyLabel2 = nullptr;
    engine::ui::Button* m_ptrShop_EquipBuyButton = nullptr;
    engine::ui::Button* m_ptrShop_EquipHaveButton = nullptr;
    engine::ui::Button* m_ptrShop_EquipRefreshButton = nullptr;
    std::array<engine::ui::ImageView*, MENTOR_CELL_COUNT> m_vMentorCoinIcons{};
    // lock pictures of cells 3, 4 and 7
    engine::ui::ImageView* m_ptrShop_MentorLock3 = nullptr;
    engine::ui::ImageView* m_ptrShop_MentorLock4 = nullptr;
    engine::ui::ImageView* m_ptrShop_MentorLock7 = nullptr;
    // suit cards: fronts 1 to 8, and 1 to 7 of the rest
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT + 1> m_vSuitCards{};
    std::array<engine::ui::Button*, SUIT_CARD_COUNT> m_vSuitMarkButtons{};
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT> m_vSuitCoinIcons{};
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT> m_vSuit2Effects{};
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT> m_vSuit4Effects{};
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT> m_vSuit4EffectDescriptions{};
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT> m_vSuit2EffectDescriptions{};
    std::array<engine::ui::TextAtlas*, SUIT_CARD_COUNT> m_vSuitPriceLabels{};
    std::array<engine::ui::ImageView*, SUIT_CARD_COUNT> m_vSuitCardBacks{};
    // [card][column]: columns 1 to 5 show the upper body, lower body, flag, decoration and weapon
    std::array<std::array<engine::ui::ImageView*, SUIT_PART_COUNT>, SUIT_CARD_COUNT> m_vSuitCells{};
    engine::ui::ImageView* m_ptrShop_SuitLock5 = nullptr;
    engine::ui::ImageView* m_ptrShop_SuitLock6 = nullptr;
    engine::ui::Layout* m_ptrShop_ShopLayerPanel = nullptr;
    engine::ui::Layout* m_ptrShop_EquipPanel = nullptr;
    engine::ui::Layout* m_ptrShop_MentorPanel = nullptr;
    engine::ui::Layout* m_ptrShop_SuitPanel = nullptr;
    engine::ui::Layout* m_ptrShop_PropPanel = nullptr;
    engine::ui::Layout* m_ptrShop_AndroidRechargePanel = nullptr;
    engine::ui::Button* m_ptrShop_EquipChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_MentorChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_SuitChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_PropChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_RechargeChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_EquipNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_MentorNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_SuitNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_PropNoChosenButton = nullptr;
    engine::ui::Button* m_ptrShop_RechargeNoChosenButton = nullptr;

    // selection frames, made by the tab builders, held until the shop's exit
    engine::RefPtr<engine::Sprite> m_ptrRechargeFrame;
    engine::RefPtr<engine::Sprite> m_ptrPropEquipFrame; // the prop and offers tabs share it
    engine::RefPtr<engine::Sprite> m_ptrMentorFrame;
    engine::RefPtr<engine::Sprite> m_ptrSuitFrame;
    // the chosen prop good and offer: the sender of the last selection, compared, never used
    const engine::Ref* m_ptrChosenPropCell = nullptr;
    const engine::Ref* m_ptrChosenEquipCell = nullptr;
    // "Shop_PropBG1" to "Shop_PropBG8", by PropCell
    std::array<engine::ui::ImageView*, PROP_CELL_COUNT> m_vPropCells{};
    // "Shop_EquipBG1" to "Shop_EquipBG8"
    std::array<engine::ui::ImageView*, EQUIP_CELL_COUNT> m_vEquipCells{};
    std::vector<Price> m_vEquipPrices;
    // cells 3 to 7 and their widgets
    std::array<engine::ui::ImageView*, MENTOR_CELL_COUNT> m_vMentorCells{};
    std::array<engine::ui::Layout*, MENTOR_CELL_COUNT> m_vMentorPanels{};
    // the offered pieces, one per offer cell
    std::vector<Equipment> m_vEquipOffers;
    std::array<engine::ui::Button*, MENTOR_CELL_COUNT> m_vMentorHaveButtons{};
    std::array<engine::ui::Button*, MENTOR_CELL_COUNT> m_vMentorBuyButtons{};
    std::array<engine::ui::TextAtlas*, MENTOR_CELL_COUNT> m_vMentorPriceLabels{};
    std::array<engine::ui::Button*, SUIT_CARD_COUNT> m_vSuitBuyButtons{};
    // the default suit's figure on card 8
    engine::WeakRef<Hero> m_ptrWornSuitHero;
    // the layout places of the offers' two value labels
    engine::Vec2 m_posEquipPropertyLabel1;
    engine::Vec2 m_posEquipPropertyLabel2;
    engine::ui::ImageView* m_ptrShop_BuySuccessTip = nullptr;
    // true until the first tab switch: that switch is silent unless the shop lies on the main menu
    bool m_bFirstTabSwitchSilent = true;
    // set by the offers' refresh: the next build draws new offers
    bool m_bRenewEquipOffers = false;
    engine::ui::Button* m_ptrShop_SuitWearButton = nullptr;
    engine::ui::Button* m_ptrShop_SuitChangeButton = nullptr;
    // the assisting-hero cells' attack, assist and hit-point bars
    std::array<engine::ui::LoadingBar*, MENTOR_CELL_COUNT> m_vMentorAttackBars{};
    std::array<engine::ui::LoadingBar*, MENTOR_CELL_COUNT> m_vMentorAssistBars{};
    std::array<engine::ui::LoadingBar*, MENTOR_CELL_COUNT> m_vMentorHPBars{};

private:
    // The dialog host, a child of the shop (added when it has no parent); null when the shop holds none.
    DialogBoxLayer* dialogOnShop();
    // The dialog host on the shop with its coin or diamond tip (the assisting-hero tip hidden).
    void showMoneyTip(int32_t currency);
    // Moves a selection frame onto `cell` (nothing when either is missing).
    static void moveFrame(engine::Sprite* frame, engine::Node* cell, int zOrder = 0);
    // A full-screen widget on the shop that takes every touch for 0.6 s while a card turns.
    void putUpTouchBlocker();
    // The card turns: front and back of card `card` (0 to 6).
    void turnCardToBack(int32_t card);
    // Fills the detail panel's owners' set with a new piece of a suit card.
    void showSuitPiece(const Equipment& piece);
    // The suit figures and the assisting-hero figures by their cards and cells.
    Hero* suitFigure(int32_t serial) const;
    Mentor* mentorFigure(int32_t kind) const;
    // The kind a cell sells: 5 - cell.
    static Mentor::MentorType cellKind(int32_t cell);
    // The prop tab's purchase of the good in row `row` (a PropCell), and the owned marker of a one-off.
    void buyProp(int32_t row);
    engine::ui::ImageView* propOwnedMarker(int32_t row) const;
    // Fills the offers tab's detail panel with offer `offer`.
    void showEquipOffer(int32_t offer);
};
