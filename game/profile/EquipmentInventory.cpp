// What the player owns: giving items and fragments, star upgrades and strengthening attempts.
#include "game/profile/Equipment.h"

#include "game/menu/MainMenuScene.h"
#include "game/profile/EquipmentData.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// A duplicate item becomes this many fragments; this many fragments of an item not owned become it.
constexpr int FRAGMENTS_PER_DUPLICATE = 7;
constexpr int FRAGMENTS_PER_ITEM = 10;
// Pieces of a complete suit.
constexpr int SUIT_PIECES = 5;

// Fragments one star step consumes, by the star it starts from (1 and 2; star 3 is the last).
struct StarStep {
    int32_t star;
    int fragments;
};
constexpr StarStep STAR_STEPS[] = {{1, 10}, {2, 20}};

const StarStep* starStep(int32_t star) {
    for (const StarStep& step : STAR_STEPS) {
        if (step.star == star) {
            return &step;
        }
    }
    return nullptr;
}

bool sameKind(const Equipment& item, Equipment::Serial serial, Equipment::Type type) {
    return item.m_eSerial == serial && item.m_eType == type;
}

bool bagHolds(const Player& player, Equipment::Serial serial, Equipment::Type type) {
    return std::any_of(player.m_vInventory.begin(), player.m_vInventory.end(), [&](const auto& column) {
        return std::any_of(column.begin(), column.end(),
                           [&](const Equipment& item) { return sameKind(item, serial, type); });
    });
}

// Owned: the bag or the worn list holds a record of the item's serial and part (the strengthening
// screens work on a worn copy taken out of the list for the call).
bool owns(const Player& player, const Equipment& item) {
    return bagHolds(player, item.m_eSerial, item.m_eType) ||
           std::any_of(player.m_vEquipments.begin(), player.m_vEquipments.end(),
                       [&](const Equipment& worn) { return sameKind(worn, item.m_eSerial, item.m_eType); });
}

int countBagSerial(const Player& player, Equipment::Serial serial) {
    int count = 0;
    for (const auto& column : player.m_vInventory) {
        count += int(std::count_if(column.begin(), column.end(),
                                   [&](const Equipment& item) { return item.m_eSerial == serial; }));
    }
    return count;
}

void appendFragments(Player& player, Equipment::Serial serial, Equipment::Type type, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        player.m_vFragments.emplace_back(serial, type, true, 0, 1, 0, 0);
    }
}

int countFragments(const Player& player, Equipment::Serial serial, Equipment::Type type) {
    return int(std::count_if(player.m_vFragments.begin(), player.m_vFragments.end(),
                             [&](const Equipment& fragment) { return sameKind(fragment, serial, type); }));
}

// A new item joins the first column whose first item has its serial, or a new column at the end.
void putIntoBag(Player& player, Equipment::Serial serial, Equipment::Type type) {
    Equipment item(serial, type, false, 0, 1, 0, 0);
    for (auto& column : player.m_vInventory) {
        if (!column.empty() && column.front().m_eSerial == serial) {
            column.push_back(item);
            return;
        }
    }
    player.m_vInventory.push_back({item});
}

std::string kindName(Equipment::Serial serial, Equipment::Type type) {
    return Equipment::serialName(serial) + "_" + Equipment::partName(type);
}

} // namespace

void Equipment::insertEquipment(Serial serial, Type type) {
    Player& player = *Player::getInstance();
    if (bagHolds(player, serial, type)) {
        appendFragments(player, serial, type, FRAGMENTS_PER_DUPLICATE);
        player.save2Flash();
        return;
    }
    const int countBefore = countBagSerial(player, serial);
    putIntoBag(player, serial, type);
    JniUtil::eventLog(kindName(serial, type));
    sortInventory();
    if (countBagSerial(player, serial) == SUIT_PIECES && countBefore == SUIT_PIECES - 1) {
        player.BookNewMarks[0] = true;
        if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
            menu->refreshBookRedSpot();
        }
    }
    player.save2Flash();
}

void Equipment::insertFragment(Serial serial, Type type, int count) {
    Player& player = *Player::getInstance();
    if (bagHolds(player, serial, type)) {
        appendFragments(player, serial, type, count);
        return;
    }
    // 64 bits: a reward's count may be anything, the sum must not overflow.
    const int64_t total = int64_t(countFragments(player, serial, type)) + std::max(count, 0);
    if (total < FRAGMENTS_PER_ITEM) {
        appendFragments(player, serial, type, count);
        return;
    }
    putIntoBag(player, serial, type);
    sortInventory();
    player.save2Flash();
    auto& fragments = player.m_vFragments;
    fragments.erase(
        std::remove_if(fragments.begin(), fragments.end(),
                       [&](const Equipment& fragment) { return sameKind(fragment, serial, type); }),
        fragments.end());
    appendFragments(player, serial, type, total - FRAGMENTS_PER_ITEM);
}

int Equipment::getFragmentCount() const {
    return countFragments(*Player::getInstance(), m_eSerial, m_eType);
}

bool Equipment::canUpgradeStar() const {
    const StarStep* step = starStep(m_nStar);
    return step != nullptr && owns(*Player::getInstance(), *this) && getFragmentCount() >= step->fragments;
}

void Equipment::upgradeStar() {
    if (!canUpgradeStar()) {
        return;
    }
    auto& fragments = Player::getInstance()->m_vFragments;
    for (int i = starStep(m_nStar)->fragments; i > 0; --i) {
        fragments.erase(std::find_if(fragments.begin(), fragments.end(), [&](const Equipment& fragment) {
            return sameKind(fragment, m_eSerial, m_eType);
        }));
    }
    ++m_nStar;
}

int Equipment::getUpgradeCoin() {
    return Util::random(200, 10000);
}

int Equipment::getEnpowerCoin() {
    return Util::random(200, 300);
}

bool Equipment::enPower(bool coin) {
    if (m_nEnpowerLv < 0 || m_nEnpowerLv > EquipmentData::MAX_ENPOWER_LEVEL ||
        !owns(*Player::getInstance(), *this)) {
        return false;
    }
    const auto& rates = coin ? EquipmentData::EN_POWER_RATE_COIN : EquipmentData::EN_POWER_RATE_DIAMOND;
    const float rate = rates[size_t(m_nEnpowerLv)];
    const auto roll = float(Util::random(1, 100));
    const bool success = roll <= rate * 100.f;
    if (success) {
        ++m_nEnpowerLv;
    }
    JniUtil::eventLog2(kindName(m_eSerial, m_eType) + "_Lv", std::to_string(m_nEnpowerLv));
    return success;
}
