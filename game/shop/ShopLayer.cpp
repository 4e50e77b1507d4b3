// The shop's catalogue and its frame: making, the tabs, the header refresh, the success tip, leaving.
#include "game/shop/ShopLayer.h"
#include "game/shop/ShopWidgets.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/development/BattlePrepare.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>
#include <optional>

// Holds the shop's price tables and the steps its tabs share: building the layer, switching tabs,
// paying, showing tips and tearing down. `init` makes the title, the equipment panel and the
// dialog, publishes the layer in `s_ptrShopLayer`, and then binds the widgets and sets up the
// tabs. Every tab touch goes through `shopTabCallback`, which puts the pages back to a neutral
// state before it opens the chosen one. Payment is split into separate steps over the player's
// balances, so `canPay` has to come before `pay`. On leaving, the dialog and the static pointer
// are dropped first, then `onExit` releases the frames and figures.
ShopLayer* ShopLayer::s_ptrShopLayer = nullptr;

// The tables are defined in this order, which is the order they are built in.
const std::vector<std::pair<Equipment::Serial, ShopLayer::Price>> ShopLayer::s_vSuitTypePrice = {
    {Equipment::BrassKnight, {Diamonds, 800}}, {Equipment::StarColossus, {Diamonds, 750}},
    {Equipment::Panda, {Diamonds, 700}},       {Equipment::ShellStriders, {Diamonds, 320}},
    {Equipment::MonkeyKing, {Diamonds, 200}},  {Equipment::VORNASKE, {Diamonds, 130}},
    {Equipment::MossHermit, {Coins, 100000}},  {Equipment::RazorSaint, {Coins, 50000}},
};

const std::vector<std::pair<Mentor::MentorType, ShopLayer::Price>> ShopLayer::s_vMentorTypePrice = {
    {Mentor::Elsmere, {Diamonds, 400}},   {Mentor::Selvyne, {Diamonds, 300}},
    {Mentor::Vessaran2, {Diamonds, 200}}, {Mentor::Theldrin2, {Coins, 150000}},
    {Mentor::Orvenko2, {Coins, 70000}},
};

// The number is not a unique key here: PAY_ONCE_NUMBER stands in three rows, at 45, 140 and 180
// diamonds, so a search by number would stop at the 45 row. Tell these rows apart by position.
const std::vector<std::pair<int32_t, ShopLayer::Price>> ShopLayer::s_vPropNumPrice = {
    {COAL_NUMBER, {Coins, 100000}},       {DRUG_NUMBER, {Coins, 150000}},
    {SUPER_DRUG_NUMBER, {Diamonds, 200}}, {HP_BOTTLE_NUMBER, {Diamonds, 120}},
    {PAY_ONCE_NUMBER, {Diamonds, 45}},    {SUPER_COAL_NUMBER, {Diamonds, 120}},
    {PAY_ONCE_NUMBER, {Diamonds, 140}},   {PAY_ONCE_NUMBER, {Diamonds, 180}},
};

// Each row pairs an amount of coins with an amount of diamonds, and the rates differ: 100000 to 40
// is 2500 coins a diamond, 350000 to 100 is 3500.
const std::vector<std::pair<ShopLayer::Price, ShopLayer::Price>> ShopLayer::s_vRechargeNumPrice4Android = {
    {{Coins, 100000}, {Diamonds, 40}},
    {{Coins, 350000}, {Diamonds, 100}},
};

const std::vector<int32_t> ShopLayer::s_vAndroidRechargeNumPrice2 = {0, 0};

const std::vector<std::pair<std::string, int32_t>> ShopLayer::PROP_NAME_AND_NUM = {
    {"Coal", COAL_NUMBER},           {"Super_Coal", SUPER_COAL_NUMBER},
    {"Drug", DRUG_NUMBER},           {"Super_Drug", SUPER_DRUG_NUMBER},
    {"HP_Bottle", HP_BOTTLE_NUMBER}, {"Bag_Space", PAY_ONCE_NUMBER},
};

// The serial is used directly as a row index into the suit table and the row's own key is not
// compared, so reordering the rows changes which price a serial gets. A serial outside the table
// yields a default Price.
ShopLayer::Price ShopLayer::piecePrice(int32_t serial, int32_t part) {
    if (serial < 0 || serial >= static_cast<int32_t>(s_vSuitTypePrice.size())) {
        return {};
    }
    const Price& suit = s_vSuitTypePrice[serial].second;
    const float factor = part == Equipment::Weapon ? EQUIP_WEAPON_PRICE : EQUIP_NOT_WEAPON_PRICE;
    // The piece keeps its suit's currency. The cast drops the fraction, so a product of 97.5 would
    // become 97.
    return {suit.m_nCurrency, static_cast<int32_t>(static_cast<float>(suit.m_nAmount) * factor)};
}

// Searches by key, unlike `piecePrice`, so row order does not matter. A kind that is not on sale
// gives null, which callers must check; otherwise the pointer leads into the static table and does
// not depend on a shop being open.
const ShopLayer::Price* ShopLayer::mentorPrice(int32_t kind) {
    const auto found = std::find_if(s_vMentorTypePrice.begin(), s_vMentorTypePrice.end(),
                                    [kind](const auto& row) { return row.first == kind; });
    return found == s_vMentorTypePrice.end() ? nullptr : &found->second;
}

namespace {

using ShopWidgets::loadFrame;
using ShopWidgets::setShown;

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// Each tab's unchosen button, chosen button and panel, by Tab.
struct TabRow {
    engine::ui::Button* ShopLayer::*unchosen;
    engine::ui::Button* ShopLayer::*chosen;
    engine::ui::Layout* ShopLayer::*panel;
};
// Row order must follow the Tab enum, because `initShopLayerTab` compares the row index with
// SuitTab, PropTab and RechargeTab.
const TabRow TABS[ShopLayer::TAB_COUNT] = {
    {&ShopLayer::m_ptrShop_EquipNoChosenButton, &ShopLayer::m_ptrShop_EquipChosenButton,
     &ShopLayer::m_ptrShop_EquipPanel},
    {&ShopLayer::m_ptrShop_MentorNoChosenButton, &ShopLayer::m_ptrShop_MentorChosenButton,
     &ShopLayer::m_ptrShop_MentorPanel},
    {&ShopLayer::m_ptrShop_SuitNoChosenButton, &ShopLayer::m_ptrShop_SuitChosenButton,
     &ShopLayer::m_ptrShop_SuitPanel},
    {&ShopLayer::m_ptrShop_PropNoChosenButton, &ShopLayer::m_ptrShop_PropChosenButton,
     &ShopLayer::m_ptrShop_PropPanel},
    {&ShopLayer::m_ptrShop_RechargeNoChosenButton, &ShopLayer::m_ptrShop_RechargeChosenButton,
     &ShopLayer::m_ptrShop_AndroidRechargePanel},
};

constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";
constexpr const char* PROP_DESCRIPTION = "Shop_PropDes.png";
constexpr const char* COAL_DESCRIPTION = "Shop_PropCoalDes.png";
constexpr float SUCCESS_TIP_RISE = 150.f;
constexpr float SUCCESS_TIP_SECONDS = 0.4f;

// Where the success tip starts, taken from the first shop that shows one and kept for the process.
std::optional<engine::Vec2> s_successTipStart;

} // namespace

ShopLayer* ShopLayer::create() {
    return engine::initAndAutorelease(new ShopLayer());
}

// With a parent other than the open shop, a new shop is made and added to it; with null or the
// shop itself, the shop already open is reused. `init` has set `s_ptrShopLayer` by the time
// `create` returns, so the second half finds the new shop and switches it by posing as a touch on
// its exchange tab. With a null parent and no open shop nothing happens.
void ShopLayer::showRechargeTabOver(engine::Node* parent) {
    if (parent && parent != s_ptrShopLayer) {
        ShopLayer* shop = create();
        if (!shop) {
            return;
        }
        parent->addChild(shop);
    }
    if (ShopLayer* shop = s_ptrShopLayer) {
        shop->shopTabCallback(shop->m_ptrShop_RechargeNoChosenButton, ENDED);
    }
}

ShopLayer::ShopLayer() = default;

ShopLayer::~ShopLayer() {
    // Another shop may have taken over the pointer since, so only the shop it still names clears
    // it. This also covers a shop whose `init` failed after publishing itself.
    if (s_ptrShopLayer == this) {
        s_ptrShopLayer = nullptr;
    }
}

bool ShopLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    auto* panel = new BagEquipedProperty();
    // Set before the panel's `init` runs, so that the hero is already there while the panel builds
    // itself.
    panel->m_ptrHero = Hero::s_ptrHero;
    m_ptrEquipProperty = engine::initAndAutorelease(panel);
    m_ptrDialog = DialogBoxLayer::createDialogBoxLayer(this);
    s_ptrShopLayer = this;
    if (!initWidgets()) {
        return false;
    }
    setTouchListener();
    scheduleUpdate();
    return true;
}

// Binding comes first because the steps after it work on the bound widget members. A layout that
// fails to bind makes `init` fail too, before the touch listener and the update are set up.
bool ShopLayer::initWidgets() {
    if (!initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows())) {
        return false;
    }
    layerOffsetAdjustment(m_ptrShop_ShopLayerPanel, "Shop_NameImage.png", "Title_Slot.png");
    initShopLayerTab();
    initRechargePanel();
    initPropPanel();
    initEquipPanel();
    initMentorPanel();
    initSuitPanel();
    return true;
}

// The shop opens on the suit tab: its panel and chosen button show, and the other panels and
// chosen buttons are hidden.
void ShopLayer::initShopLayerTab() {
    for (int32_t tab = 0; tab < TAB_COUNT; ++tab) {
        const bool suits = tab == SuitTab;
        // the prop and exchange tabs' unchosen buttons keep the layout's look
        if (tab != PropTab && tab != RechargeTab) {
            setShown(this->*TABS[tab].unchosen, !suits);
        }
        setShown(this->*TABS[tab].chosen, suits);
        setShown(this->*TABS[tab].panel, suits);
    }
}

void ShopLayer::setTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with the true returned by `onTouchBegan`, this keeps a touch that lands on the shop
    // from reaching the layers below it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool ShopLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    shopSuitBGTurn();
    setShown(m_ptrEquipProperty.get(), false);
    return true;
}

// Chooses the tab whose unchosen button is the sender and closes the others in the same pass. A
// sender that matches no row closes all the tabs.
void ShopLayer::shopTabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    for (const TabRow& tab : TABS) {
        engine::ui::Button* unchosen = this->*tab.unchosen;
        // The null test keeps a null sender from matching a button that was not bound.
        const bool chosen = sender && sender == unchosen;
        if (chosen) {
            const bool onMainMenu = getParent() && getParent() == MainMenuScene::s_ptrMainMenuScene.get();
            // On the main menu the sound plays at every switch. Over another parent, a switch made
            // while the flag is set stays silent and clears the flag, so the next one is heard.
            if (onMainMenu || !m_bFirstTabSwitchSilent) {
                Util::playSound(TAB_SOUND);
            }
            m_bFirstTabSwitchSilent = false;
        }
        setShown(unchosen, !chosen);
        setShown(this->*tab.chosen, chosen);
        setShown(this->*tab.panel, chosen);
    }
    setShown(m_ptrShop_EquipDesPanel, false);
    setShown(m_ptrShop_EquipDes, true);
    // The selection frames hang on cells of the tab being left. Detaching does not destroy them,
    // since the shop holds its own references until `onExit`, and `moveFrame` can attach them
    // again.
    for (engine::Sprite* frame : {m_ptrPropEquipFrame.get(), m_ptrRechargeFrame.get(), m_ptrMentorFrame.get(),
                                  m_ptrSuitFrame.get()}) {
        if (frame) {
            frame->removeFromParent();
        }
    }
    // The neutral description goes in first; the prop branch below replaces it when that tab is
    // the one opened.
    loadFrame(m_ptrShop_PropDes, PROP_DESCRIPTION);
    shopSuitBGTurn();
    // Read after the loop, so the button's visibility already tells whether this tab was just
    // chosen. The first cell is then selected as if it had been touched.
    if (m_ptrShop_EquipChosenButton && m_ptrShop_EquipChosenButton->isVisible()) {
        shopEquipBGCallback(m_vEquipCells[0], ENDED);
    }
    if (m_ptrShop_PropChosenButton && m_ptrShop_PropChosenButton->isVisible()) {
        // the first good, framed without the selection's sound and without touching the buy button
        m_ptrChosenPropCell = m_vPropCells[0];
        moveFrame(m_ptrPropEquipFrame.get(), m_vPropCells[0]);
        loadFrame(m_ptrShop_PropDes, COAL_DESCRIPTION);
    }
}

void ShopLayer::refreshTitleLayerMoney() {
    TitleLayer::refreshLabelOf(this);
    TitleLayer::refreshLabelOf(MainMenuScene::s_ptrMainMenuScene.get());
    // The battle preparation's title is refreshed only when this shop lies directly on it.
    if (BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer; prepare && getParent() == prepare) {
        TitleLayer::refreshLabelOf(prepare);
    }
}

void ShopLayer::showBuyingSuccessTip() {
    engine::ui::ImageView* tip = m_ptrShop_BuySuccessTip;
    if (!tip) {
        return;
    }
    // The move leaves the tip 150 above its start, so the start has to be remembered and restored;
    // otherwise each purchase would show it higher. A start at y 200 ends at 350, and the next tip
    // begins at 200 again.
    if (!s_successTipStart) {
        s_successTipStart = tip->getPosition();
    }
    const engine::Vec2 start = *s_successTipStart;
    tip->setVisible(false);
    tip->setPosition(start);
    tip->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::MoveTo::create(SUCCESS_TIP_SECONDS, engine::Vec2(start.x, start.y + SUCCESS_TIP_RISE)),
        engine::Hide::create()));
}

void ShopLayer::update(float) {
    // Runs each frame through `scheduleUpdate`, as long as a main menu exists to hold the
    // projectile list.
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        menu->removeUsedProjectile();
    }
}

void ShopLayer::onExitTransitionDidStart() {
    m_ptrDialog.reset();
    s_ptrShopLayer = nullptr;
    LayerInterface::onExitTransitionDidStart();
}

void ShopLayer::onExit() {
    m_ptrRechargeFrame.reset();
    m_ptrPropEquipFrame.reset();
    m_ptrMentorFrame.reset();
    m_ptrSuitFrame.reset();
    for (const engine::WeakRef<Hero>& figure : m_vSuitHeroes) {
        // The figures are held weakly, so one that is already gone reads as null and is skipped.
        if (Hero* hero = figure.get()) {
            hero->removeFromParentAndCleanup(true);
        }
    }
    m_vSuitHeroes.clear();
    for (const engine::WeakRef<Mentor>& figure : m_vMentorFigures) {
        if (Mentor* mentor = figure.get()) {
            mentor->removeFromParentAndCleanup(true);
        }
    }
    m_vMentorFigures.clear();
    // the main menu forgets its own pointer first when it leaves: a shop leaving with it finds no list
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        menu->projectiles.clear();
    }
    LayerInterface::onExit();
}

// the purchase rule and the helpers the tabs share

bool ShopLayer::canPay(const Price& price) {
    const Player* player = Player::getInstance();
    // Any currency other than Diamonds counts as coins here and in `pay` and `countSpending`. A
    // balance equal to the price is enough: 200 held pays for 200.
    const int32_t held = price.m_nCurrency == Diamonds ? player->m_nDiamond : player->m_nCoin;
    return held >= price.m_nAmount;
}

// Subtracts without checking, so a caller that has not asked `canPay` first can push the balance
// below zero.
void ShopLayer::pay(const Price& price) {
    Player* player = Player::getInstance();
    (price.m_nCurrency == Diamonds ? player->m_nDiamond : player->m_nCoin) -= price.m_nAmount;
}

// Only feeds the spending achievements and leaves the balance alone. Without an achievement record
// in the slot the amount is not counted.
void ShopLayer::countSpending(const Price& price) {
    const bool diamonds = price.m_nCurrency == Diamonds;
    if (Achievement* spent = Achievement::ofProfile(diamonds ? Achievement::SPEND_DIAMOND_SLOT
                                                             : Achievement::SPEND_COIN_SLOT)) {
        if (diamonds) {
            spent->spendDiamondAchievement(price.m_nAmount);
        } else {
            spent->spendCoinAchievement(price.m_nAmount);
        }
    }
}

DialogBoxLayer* ShopLayer::dialogOnShop() {
    DialogBoxLayer* dialog = m_ptrDialog.get();
    // The dialog is kept between uses and may still be attached, and a node can have only one
    // parent, so it is added only when it has none. The result is null once the exit transition
    // has dropped the dialog.
    if (dialog && !dialog->getParent()) {
        addChild(dialog);
    }
    return dialog;
}

void ShopLayer::showMoneyTip(int32_t currency) {
    DialogBoxLayer* dialog = dialogOnShop();
    if (!dialog) {
        return;
    }
    // The purchase question shares this dialog, so it is hidden before the tip for the missing
    // currency appears.
    setShown(dialog->m_ptrBuyEquipMentorTipPanel, false);
    setShown(currency == Diamonds ? dialog->m_ptrDiamondTipPanel : dialog->m_ptrCoinTipPanel, true);
}

// Detaches the frame before attaching it, since a node cannot be added while it has a parent. The
// caller must hold a reference to the frame, or the removal could destroy it.
void ShopLayer::moveFrame(engine::Sprite* frame, engine::Node* cell, int zOrder) {
    if (frame && cell) {
        frame->removeFromParent();
        cell->addChild(frame, zOrder);
    }
}
