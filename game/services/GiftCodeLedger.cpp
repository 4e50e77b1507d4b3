/*
 * Pays out reward lists to the player and keeps a stored map of codes whose deletion is unsettled.
 * A code enters the map through `begin` and leaves it through `finishDeleted`, which grants it, or
 * `finishKept`, which does not. These methods read the map afresh with `pending` and write it back
 * whole with `storePending`, so the store holds the only lasting copy. The set of running requests
 * is separate: it lives in memory, and the caller has to clear its entries.
 */
#include "game/services/GiftCodeLedger.h"

#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <set>

const char GiftCodeLedger::PENDING_KEY[] = "_0.pending-gift-codes";

namespace {

// A bag cell shows one supply type with its count; a gift code fills a type's cell up to this many
// pieces, so that no code can append millions of records.
constexpr int32_t SUPPLY_CELL_ROOM = 999;

// What one (type, count) pair of a reward list grants, by type.
struct GrantRow {
    enum Kind { SUPPLIES, COINS, DIAMONDS } kind;
    Supply::Type supply; // SUPPLIES only
};
// A row's position is the type number used in reward lists, so reordering rows changes what a code
// grants. The supply in the coin and diamond rows is a filler.
const GrantRow GRANT_ROWS[] = {
    {GrantRow::SUPPLIES, Supply::Coal}, {GrantRow::SUPPLIES, Supply::HealBottle},
    {GrantRow::SUPPLIES, Supply::Drug}, {GrantRow::COINS, Supply::Coal},
    {GrantRow::DIAMONDS, Supply::Coal},
};
static_assert(std::size(GRANT_ROWS) == GiftCodeLedger::REWARD_TYPE_COUNT);

// The codes with a request running in this process.
std::set<std::string>& codesInFlight() {
    // Built on first use and gone with the process, so after a restart no code counts as in
    // flight.
    static std::set<std::string> s_codes;
    return s_codes;
}

// The decimal integer an item starts with (after spaces, with its sign), held within 32 bits; 0 for
// an item without digits.
int32_t leadingNumber(const std::string& item) {
    size_t at = 0;
    while (at < item.size() && std::isspace(static_cast<unsigned char>(item[at]))) {
        ++at;
    }
    const bool negative = at < item.size() && item[at] == '-';
    if (at < item.size() && (item[at] == '-' || item[at] == '+')) {
        ++at;
    }
    int64_t value = 0;
    for (; at < item.size() && std::isdigit(static_cast<unsigned char>(item[at])); ++at) {
        // The limit is one above INT32_MAX so that a negated value can still reach INT32_MIN.
        // Applying it at each digit keeps the product within 64 bits: 99999999999 ends as
        // 2147483647.
        value = std::min<int64_t>(value * 10 + (item[at] - '0'), int64_t(INT32_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Adds in 64 bits, so 2147483000 + 1000 gives 2147483647 instead of overflowing. Only the upper
// end is limited, which suffices for the non-negative counts passed in.
int32_t saturatedSum(int32_t held, int32_t added) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t(held) + added, INT32_MAX));
}

// Grants one pair of a non-negative count; returns what it added.
int32_t grantPair(const GrantRow& row, int32_t count) {
    Player* player = Player::getInstance();
    switch (row.kind) {
    case GrantRow::SUPPLIES: {
        // With 990 pieces held and a count of 20, 9 are added. A bag already above the limit gives
        // room 0; a negative room would turn into a huge size in the insert.
        const int32_t room = std::max(0, SUPPLY_CELL_ROOM - Supply::countOf(player->m_vSupplies, row.supply));
        const int32_t pieces = std::min(count, room);
        player->m_vSupplies.insert(player->m_vSupplies.end(), static_cast<size_t>(pieces),
                                   Supply(row.supply));
        return pieces;
    }
    case GrantRow::COINS:
        player->m_nCoin = saturatedSum(player->m_nCoin, count);
        return count;
    case GrantRow::DIAMONDS:
        player->m_nDiamond = saturatedSum(player->m_nDiamond, count);
        return count;
    }
    return 0;
}

} // namespace

GiftCodeLedger::Grant GiftCodeLedger::grant(const std::string& codeType) {
    std::vector<std::string> items;
    Util::SeperateString(codeType, ',', items);
    Grant granted;
    granted.pairCount = items.size() / 2;
    // The list 0,5,9,1,3 has two pairs: type 9 is unknown and skipped, and the last 3 has no
    // partner and is ignored. `pairCount` stays 2 although `rewards` gets one entry.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        const int32_t type = leadingNumber(items[i]);
        const int32_t count = leadingNumber(items[i + 1]);
        if (type < 0 || type >= static_cast<int32_t>(std::size(GRANT_ROWS)) || count < 0) {
            continue;
        }
        granted.rewards.push_back({type, grantPair(GRANT_ROWS[type], count)});
    }
    return granted;
}

std::map<std::string, std::string> GiftCodeLedger::pending() {
    const engine::JSONNode codes =
        engine::JSONNode::parse(engine::KeyValueStore::getInstance()->getStringForKey(PENDING_KEY));
    std::map<std::string, std::string> pendingCodes;
    // Stored text that does not yield an object counts as no pending codes.
    if (codes.getKind() == engine::JSONNode::Kind::Object) {
        for (const engine::JSONNode& code : codes) {
            pendingCodes.emplace(code.getName(), code.asString());
        }
    }
    return pendingCodes;
}

// Changes the store without flushing it; the caller does that, which lets `finishDeleted` save
// this together with the grant.
void GiftCodeLedger::storePending(const std::map<std::string, std::string>& codes) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (codes.empty()) {
        store->deleteValueForKey(PENDING_KEY);
        return;
    }
    engine::JSONNode object = engine::JSONNode::makeObject();
    for (const auto& [objectId, codeType] : codes) {
        object.pushBack(engine::JSONNode(objectId, codeType));
    }
    store->setStringForKey(PENDING_KEY, object.write());
}

bool GiftCodeLedger::begin(const std::string& objectId, const std::string& codeType) {
    std::map<std::string, std::string> codes = pending();
    const std::map<std::string, std::string> before = codes;
    codes[objectId] = codeType;
    storePending(codes);
    if (!engine::KeyValueStore::getInstance()->flush()) {
        // Puts the earlier entries back, so `pending` does not report a code whose deletion is not
        // going to be sent.
        storePending(before);
        return false;
    }
    return true;
}

GiftCodeLedger::Grant GiftCodeLedger::finishDeleted(const std::string& objectId) {
    std::map<std::string, std::string> codes = pending();
    const auto found = codes.find(objectId);
    if (found == codes.end()) {
        return {};
    }
    // Must come before the erase, which destroys the list that `found` refers to.
    const Grant granted = grant(found->second);
    codes.erase(found);
    storePending(codes);
    // The profile's save flushes the cleared entry with the grant.
    Player::getInstance()->save2Flash();
    return granted;
}

void GiftCodeLedger::finishKept(const std::string& objectId) {
    std::map<std::string, std::string> codes = pending();
    if (codes.erase(objectId) == 0) {
        return;
    }
    storePending(codes);
    engine::KeyValueStore::getInstance()->flush();
}

bool GiftCodeLedger::isInFlight(const std::string& objectId) {
    return codesInFlight().count(objectId) != 0;
}

// A set, not a counter: after two calls with true, one call with false clears the code.
void GiftCodeLedger::setInFlight(const std::string& objectId, bool inFlight) {
    if (inFlight) {
        codesInFlight().insert(objectId);
    } else {
        codesInFlight().erase(objectId);
    }
}
