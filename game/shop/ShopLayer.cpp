#include "game/shop/ShopLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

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

const std::vector<std::pair<int32_t, ShopLayer::Price>> ShopLayer::s_vPropNumPrice = {
    {COAL_NUMBER, {Coins, 100000}},       {DRUG_NUMBER, {Coins, 150000}},
    {SUPER_DRUG_NUMBER, {Diamonds, 200}}, {HP_BOTTLE_NUMBER, {Diamonds, 120}},
    {PAY_ONCE_NUMBER, {Diamonds, 45}},    {SUPER_COAL_NUMBER, {Diamonds, 120}},
    {PAY_ONCE_NUMBER, {Diamonds, 140}},   {PAY_ONCE_NUMBER, {Diamonds, 180}},
};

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

ShopLayer::Price ShopLayer::piecePrice(int32_t serial, int32_t part) {
    if (serial < 0 || serial >= static_cast<int32_t>(s_vSuitTypePrice.size())) {
        return {};
    }
    const Price& suit = s_vSuitTypePrice[serial].second;
    const float factor = part == Equipment::Weapon ? EQUIP_WEAPON_PRICE : EQUIP_NOT_WEAPON_PRICE;
    return {suit.m_nCurrency, static_cast<int32_t>(static_cast<float>(suit.m_nAmount) * factor)};
}

const ShopLayer::Price* ShopLayer::mentorPrice(int32_t kind) {
    const auto found = std::find_if(s_vMentorTypePrice.begin(), s_vMentorTypePrice.end(),
                                    [kind](const auto& row) { return row.first == kind; });
    return found == s_vMentorTypePrice.end() ? nullptr : &found->second;
}

namespace {

constexpr const char* TAB_NAMES[ShopLayer::TAB_COUNT][2] = {
    {"Shop_EquipNoChosenButton", "Shop_EquipPanel"},       {"Shop_MentorNoChosenButton", "Shop_MentorPanel"},
    {"Shop_SuitNoChosenButton", "Shop_SuitPanel"},         {"Shop_PropNoChosenButton", "Shop_PropPanel"},
    {"Shop_RechargeNoChosenButton", "Shop_RechargePanel"},
};

} // namespace

ShopLayer* ShopLayer::create() {
    return engine::initAndAutorelease(new ShopLayer());
}

void ShopLayer::showRechargeTabOver(engine::Node* parent) {
    if (parent && parent != s_ptrShopLayer) {
        ShopLayer* shop = create();
        if (!shop) {
            return;
        }
        parent->addChild(shop);
    }
    if (ShopLayer* shop = s_ptrShopLayer) {
        shop->shopTabCallback(shop->m_ptrShop_RechargeNoChosenButton,
                              engine::ui::Widget::TouchEventType::ENDED);
    }
}

ShopLayer::~ShopLayer() {
    if (s_ptrShopLayer == this) {
        s_ptrShopLayer = nullptr;
    }
}

bool ShopLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrShopLayer = this;
    m_ptrTitleLayer = TitleLayer::createTitle(this);

    engine::ui::Layout* layout = PlaceholderWidgets::panel("Shop_BGPanel", nullptr, true);
    for (int32_t tab = 0; tab < TAB_COUNT; ++tab) {
        PlaceholderWidgets::button(layout, TAB_NAMES[tab][0], 100.f + 90.f * tab, 520);
        PlaceholderWidgets::panel(TAB_NAMES[tab][1], layout);
    }
    engine::ui::Widget* propPanel = engine::ui::Widget::seekWidgetByName(layout, "Shop_PropPanel");
    for (int32_t cell = 0; cell < PROP_CELL_COUNT; ++cell) {
        PlaceholderWidgets::image(propPanel, "Shop_PropBG" + Util::TtoS(cell + 1), 120.f + 100.f * cell, 300);
    }
    PlaceholderWidgets::image(engine::ui::Widget::seekWidgetByName(layout, "Shop_EquipPanel"),
                              "Shop_EquipBG1", 120, 300);

    m_vPropCells.assign(PROP_CELL_COUNT, nullptr);
    WidgetBindingTable rows = {
        {&m_ptrShade, "Shop_BGPanel", m_emptyTouchCallback},
        {&m_ptrShop_BGPanel, "Shop_BGPanel", m_emptyTouchCallback},
        {&m_ptrShop_EquipNoChosenButton, TAB_NAMES[EquipTab][0], touchHandler(&ShopLayer::shopTabCallback)},
        {&m_ptrShop_MentorNoChosenButton, TAB_NAMES[MentorTab][0], touchHandler(&ShopLayer::shopTabCallback)},
        {&m_ptrShop_SuitNoChosenButton, TAB_NAMES[SuitTab][0], touchHandler(&ShopLayer::shopTabCallback)},
        {&m_ptrShop_PropNoChosenButton, TAB_NAMES[PropTab][0], touchHandler(&ShopLayer::shopTabCallback)},
        {&m_ptrShop_RechargeNoChosenButton, TAB_NAMES[RechargeTab][0],
         touchHandler(&ShopLayer::shopTabCallback)},
        {&m_ptrShop_EquipPanel, TAB_NAMES[EquipTab][1], m_emptyTouchCallback},
        {&m_ptrShop_MentorPanel, TAB_NAMES[MentorTab][1], m_emptyTouchCallback},
        {&m_ptrShop_SuitPanel, TAB_NAMES[SuitTab][1], m_emptyTouchCallback},
        {&m_ptrShop_PropPanel, TAB_NAMES[PropTab][1], m_emptyTouchCallback},
        {&m_ptrShop_RechargePanel, TAB_NAMES[RechargeTab][1], m_emptyTouchCallback},
        {&m_ptrShop_EquipBG1, "Shop_EquipBG1", touchHandler(&ShopLayer::shopEquipBGCallback)},
    };
    for (int32_t cell = 0; cell < PROP_CELL_COUNT; ++cell) {
        rows.push_back({&m_vPropCells[cell], "Shop_PropBG" + Util::TtoS(cell + 1),
                        touchHandler(&ShopLayer::shopPropBGCallback)});
    }
    initLayout(layout, rows);
    layerOffsetAdjustment(layout, "Shop_Title.png", "Title_Slot.png");

    // A piece the strengthening panel lacks fragments for comes first, so a tip about it opens on it.
    if (const Enpower* enpower = Enpower::s_ptrEnpower; enpower && enpower->m_bHasLackingPiece) {
        m_vEquipOffers.push_back(Equipment(static_cast<Equipment::Serial>(enpower->m_nLackingPieceSerial),
                                           static_cast<Equipment::Type>(enpower->m_nLackingPieceType), false,
                                           0, 1, 0, 0));
    }
    showTab(SuitTab);
    return true;
}

std::vector<engine::ui::Button*> ShopLayer::tabButtons() const {
    return {m_ptrShop_EquipNoChosenButton, m_ptrShop_MentorNoChosenButton, m_ptrShop_SuitNoChosenButton,
            m_ptrShop_PropNoChosenButton, m_ptrShop_RechargeNoChosenButton};
}

std::vector<engine::ui::Layout*> ShopLayer::tabPanels() const {
    return {m_ptrShop_EquipPanel, m_ptrShop_MentorPanel, m_ptrShop_SuitPanel, m_ptrShop_PropPanel,
            m_ptrShop_RechargePanel};
}

void ShopLayer::showTab(Tab tab) {
    m_eCurrentTab = tab;
    const std::vector<engine::ui::Button*> buttons = tabButtons();
    const std::vector<engine::ui::Layout*> panels = tabPanels();
    for (int32_t each = 0; each < TAB_COUNT; ++each) {
        if (buttons[each]) {
            // the chosen tab shows its chosen look
            buttons[each]->setBright(each != tab);
        }
        if (panels[each]) {
            panels[each]->setVisible(each == tab);
        }
    }
}

void ShopLayer::shopTabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const std::vector<engine::ui::Button*> buttons = tabButtons();
    const auto found = std::find(buttons.begin(), buttons.end(), sender);
    if (sender && found != buttons.end()) {
        Util::playSound("Audio/MainMenu/tab_click");
        showTab(static_cast<Tab>(found - buttons.begin()));
    }
}

void ShopLayer::shopPropBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const auto found = std::find(m_vPropCells.begin(), m_vPropCells.end(), sender);
    if (sender && found != m_vPropCells.end()) {
        m_nSelectedPropCell = static_cast<int32_t>(found - m_vPropCells.begin());
    }
}

void ShopLayer::shopEquipBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && sender && sender == m_ptrShop_EquipBG1 &&
        !m_vEquipOffers.empty()) {
        m_nSelectedEquipOffer = 0;
    }
}
