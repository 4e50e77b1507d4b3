#include "game/shop/Enpower.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/PlaceholderWidgets.h"

#include <algorithm>

Enpower* Enpower::s_ptrEnpower = nullptr;

namespace {

Equipment* findRecord(std::vector<Equipment>& items, Equipment::Serial serial, Equipment::Type type) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const Equipment& item) {
        return item.m_eSerial == serial && item.m_eType == type;
    });
    return found == items.end() ? nullptr : &*found;
}

int32_t coalHeld() {
    return Supply::countOf(Player::getInstance()->m_vSupplies, Supply::Coal);
}

// Takes `count` coal records off the profile's supplies, first ones first.
void removeCoal(int32_t count) {
    std::vector<Supply>& supplies = Player::getInstance()->m_vSupplies;
    for (auto it = supplies.begin(); it != supplies.end() && count > 0;) {
        if (it->m_eType == Supply::Coal) {
            it = supplies.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

} // namespace

Enpower* Enpower::create(Equipment::Serial serial, Equipment::Type type) {
    auto* panel = new Enpower();
    panel->m_eSerial = serial;
    panel->m_eType = type;
    return engine::initAndAutorelease(panel);
}

Enpower::~Enpower() {
    if (s_ptrEnpower == this) {
        s_ptrEnpower = nullptr;
    }
}

bool Enpower::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrEnpower = this;
    m_ptrDialogBoxLayer = DialogBoxLayer::createDialogBoxLayer(this);
    engine::ui::Layout* layout = PlaceholderWidgets::panel("Enpower_Panel");
    PlaceholderWidgets::button(layout, "UpLevelCoinButton", 600, 120);
    PlaceholderWidgets::button(layout, "UpLevelDiamondButton", 760, 120);
    PlaceholderWidgets::digits(layout, "Enpower_FragmentNumLabel", 600, 300);
    PlaceholderWidgets::digits(layout, "Enpower_CoalNumLabel", 600, 200);
    const WidgetBindingTable rows = {
        {&m_ptrEnpower_Panel, "Enpower_Panel", m_emptyTouchCallback},
        {&m_ptrUpLevelCoinButton, "UpLevelCoinButton", touchHandler(&Enpower::upLevelOKButtonCallback)},
        {&m_ptrUpLevelDiamondButton, "UpLevelDiamondButton", touchHandler(&Enpower::upLevelOKButtonCallback)},
        {&m_ptrEnpower_FragmentNumLabel, "Enpower_FragmentNumLabel", m_emptyTouchCallback},
        {&m_ptrEnpower_CoalNumLabel, "Enpower_CoalNumLabel", m_emptyTouchCallback},
    };
    initLayout(layout, rows);
    refreshFragmentAndCoalLabels();
    return true;
}

Equipment* Enpower::getSelectedEquipment() const {
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        if (Equipment* item = findRecord(column, m_eSerial, m_eType)) {
            return item;
        }
    }
    return nullptr;
}

void Enpower::refreshFragmentAndCoalLabels() {
    if (const Equipment* item = getSelectedEquipment(); item && m_ptrEnpower_FragmentNumLabel) {
        m_ptrEnpower_FragmentNumLabel->setString(Util::TtoS(item->getFragmentCount()));
    }
    if (m_ptrEnpower_CoalNumLabel) {
        m_ptrEnpower_CoalNumLabel->setString(Util::TtoS(coalHeld()));
    }
}

void Enpower::showDialogPanel(engine::ui::Widget* panel) {
    if (!m_ptrDialogBoxLayer) {
        return;
    }
    engine::Node* parent = EquipmentLayer::s_ptrEquipmentLayer;
    if (!parent) {
        parent = this;
    }
    if (!m_ptrDialogBoxLayer->getParent()) {
        parent->addChild(m_ptrDialogBoxLayer.get(), 100);
    }
    if (panel) {
        panel->setVisible(true);
    }
}

void Enpower::upLevelOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    Equipment* item = getSelectedEquipment();
    // From level 20 on the panel's level-up buttons are disabled: no attempt is priced there.
    if (type != engine::ui::Widget::TouchEventType::ENDED || !item || !m_ptrDialogBoxLayer ||
        item->m_nEnpowerLv >= MAX_ENPOWER_LEVEL) {
        return;
    }
    const bool byCoin = sender && sender == m_ptrUpLevelCoinButton;
    const int32_t level = item->m_nEnpowerLv;
    const std::vector<int32_t> money = item->getEnpowerMoney(); // coin base, diamond base, coal
    if (money.size() < 3) {
        return;
    }
    const int32_t coinPrice = money[0] * (level / 3 + 1);
    const int32_t diamondPrice = static_cast<int32_t>(money[1] * (level * 0.2 / 3 + 1));
    const int32_t coal = money[2];

    Player* player = Player::getInstance();
    DialogBoxLayer* host = m_ptrDialogBoxLayer.get();
    if (byCoin && player->m_nCoin < coinPrice) {
        showDialogPanel(host->m_ptrCoinTipPanel);
        return;
    }
    if (!byCoin && player->m_nDiamond < diamondPrice) {
        showDialogPanel(host->m_ptrDiamondTipPanel);
        return;
    }
    if (coalHeld() < coal) {
        showDialogPanel(host->m_ptrCoalTipPanel);
        return;
    }

    removeCoal(coal);
    // The spend is counted before the save below, so the save that records the payment records the
    // achievement's count with it.
    if (byCoin) {
        player->m_nCoin -= coinPrice;
        if (Achievement* spent = Achievement::ofProfile(Achievement::SPEND_COIN_SLOT)) {
            spent->spendCoinAchievement(coinPrice);
        }
    } else {
        player->m_nDiamond -= diamondPrice;
        if (Achievement* spent = Achievement::ofProfile(Achievement::SPEND_DIAMOND_SLOT)) {
            spent->spendDiamondAchievement(diamondPrice);
        }
    }
    m_bUpLevelByCoin = byCoin;

    // A worn item comes off the hero (its worn copy first leaves the worn list) and goes back on
    // strengthened, so its suit effects are counted from the new level.
    std::vector<Equipment>& wornItems = player->m_vEquipments;
    const auto worn = std::find_if(wornItems.begin(), wornItems.end(), [this](const Equipment& wornItem) {
        return wornItem.m_eSerial == m_eSerial && wornItem.m_eType == m_eType;
    });
    const bool wasWorn = worn != wornItems.end();
    if (wasWorn) {
        Equipment off = *worn;
        wornItems.erase(worn);
        off.unEquip(Hero::s_ptrHero);
    }
    const bool success = item->enPower(byCoin);
    if (wasWorn) {
        wornItems.push_back(*item);
        Equipment(*item).equip(Hero::s_ptrHero);
    }
    if (Achievement* maxLevel = Achievement::ofProfile(Achievement::ENPOWER_MAX_SLOT)) {
        maxLevel->firstEnpowerToMaxLvAchievement(item->m_nEnpowerLv);
    }

    if (success) {
        host->refresh_upLevelSuccessPanel(item);
        showDialogPanel(host->m_ptrUpLevelSuccessPanel);
    } else {
        host->refresh_upLevelFailPanel(item);
        showDialogPanel(host->m_ptrUpLevelFailPanel);
    }
    refreshFragmentAndCoalLabels();
    player->save2Flash();
}
