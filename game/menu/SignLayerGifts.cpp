// The sign-in screen's two cloud tabs: gift codes and the share reward.
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/ToastLayer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

namespace {

constexpr const wchar_t* NETWORK_FAILED_TEXT = L"网络连接失败！";
constexpr const wchar_t* INVALID_CODE_TEXT = L"礼品码无效！";
constexpr const char* SHARE_REWARD_SOUND = "Audio/MainMenu/get_coin";
constexpr int TOAST_Z_ORDER = 1;
constexpr float GIFT_LABEL_CHARACTER_OFFSET = -7.f;
constexpr int SHARE_SUCCEEDED = 200;

// A bag cell shows one supply type with its count; a gift code fills a type's cell up to this many
// pieces, so that no code can append millions of records.
constexpr int32_t SUPPLY_CELL_ROOM = 999;

using GiftLabel = engine::ui::TextAtlas* DialogBoxLayer::*;

// What one (type, count) pair of a gift code grants, by type, and the labels of the reward panels
// that show its count.
struct GiftRow {
    enum Grant { SUPPLIES, COINS, DIAMONDS } grant;
    Supply::Type supply; // SUPPLIES only
    GiftLabel labels[2]; // null for none
    bool labelOnlyWhenGranted;
};
const GiftRow GIFT_ROWS[] = {
    {GiftRow::SUPPLIES, Supply::Coal, {&DialogBoxLayer::m_ptrGift1CoalLabel, nullptr}, true},
    {GiftRow::SUPPLIES, Supply::HealBottle, {&DialogBoxLayer::m_ptrGift1HPBottleLabel, nullptr}, true},
    {GiftRow::SUPPLIES, Supply::Drug, {&DialogBoxLayer::m_ptrGift1DrugLabel, nullptr}, false},
    {GiftRow::COINS, Supply::Coal, {&DialogBoxLayer::m_ptrGift2CoinLabel, nullptr}, false},
    {GiftRow::DIAMONDS,
     Supply::Coal,
     {&DialogBoxLayer::m_ptrGift2DiamondLabel, &DialogBoxLayer::m_ptrGift3DiamondLabel},
     false},
};

// The reward panel by the number of pairs, 1 to 3; more pairs show none.
engine::ui::Layout* DialogBoxLayer::*const GIFT_PANELS[] = {
    &DialogBoxLayer::m_ptrGift3Panel, &DialogBoxLayer::m_ptrGift2Panel, &DialogBoxLayer::m_ptrGift1Panel};

struct GiftPair {
    int32_t type;
    int32_t count;
};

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
        value = std::min<int64_t>(value * 10 + (item[at] - '0'), int64_t(INT32_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The pairs of a reward list already known to hold an even number of items.
std::vector<GiftPair> giftPairs(const std::string& codeType) {
    std::vector<std::string> items;
    Util::SeperateString(codeType, ',', items);
    std::vector<GiftPair> pairs;
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        pairs.push_back({leadingNumber(items[i]), leadingNumber(items[i + 1])});
    }
    return pairs;
}

int32_t saturatedSum(int32_t held, int32_t added) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t(held) + added, INT32_MAX));
}

// Grants one pair of a non-negative count; returns the count its labels show (supplies: the pieces
// appended, which the cell's room may cut).
int32_t grantPair(const GiftRow& row, int32_t count) {
    Player* player = Player::getInstance();
    switch (row.grant) {
    case GiftRow::SUPPLIES: {
        const int32_t room = std::max(0, SUPPLY_CELL_ROOM - Supply::countOf(player->m_vSupplies, row.supply));
        const int32_t pieces = std::min(count, room);
        player->m_vSupplies.insert(player->m_vSupplies.end(), static_cast<size_t>(pieces),
                                   Supply(row.supply));
        return pieces;
    }
    case GiftRow::COINS:
        player->m_nCoin = saturatedSum(player->m_nCoin, count);
        return count;
    case GiftRow::DIAMONDS:
        player->m_nDiamond = saturatedSum(player->m_nDiamond, count);
        return count;
    }
    return 0;
}

void writeGiftLabel(engine::ui::TextAtlas* label, int32_t count) {
    if (label) {
        label->setCharacterOffset(GIFT_LABEL_CHARACTER_OFFSET);
        label->setString(Util::TtoS(count));
    }
}

} // namespace

// the gift-code tab

void SignLayer::TextFieldEvent(engine::Ref*, engine::ui::TextField::EventType event) {
    if (event == engine::ui::TextField::EventType::ATTACH_WITH_IME) {
        showIf(m_ptrGiftExchange_Image6, false);
    } else if (event == engine::ui::TextField::EventType::DETACH_WITH_IME && m_ptrGiftExchangeTextField &&
               m_ptrGiftExchangeTextField->getString().empty()) {
        showIf(m_ptrGiftExchange_Image6, true);
    }
}

void SignLayer::giftExchangeButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !m_ptrGiftExchangeTextField) {
        return;
    }
    const std::string code = m_ptrGiftExchangeTextField->getString();
    m_ptrGiftExchangeTextField->detachWithIME();
    if (code.empty()) {
        return;
    }
    // A lookup that finds nothing leaves the type text alone: the rewards of an earlier code whose
    // screen went before its answer must not be granted for this one.
    Player::getInstance()->m_strCodeType.clear();
    // The reply runs only while this layer lives: the client drops a gone sender's callback.
    exchangeGiftCode(
        code, [this](bool success, void*) { giftExchangeReply(success); },
        MainMenuScene::s_ptrMainMenuScene.get());
}

void SignLayer::giftExchangeReply(bool success) {
    Player* player = Player::getInstance();
    if (!success) {
        showToast(NETWORK_FAILED_TEXT);
    } else if (!isRedeemableCodeType(player->m_strCodeType)) {
        showToast(INVALID_CODE_TEXT);
    } else {
        grantGiftCode(player->m_strCodeType);
    }
    player->m_strCodeType.clear();
}

void SignLayer::grantGiftCode(const std::string& codeType) {
    if (m_ptrGiftExchangeTextField) {
        m_ptrGiftExchangeTextField->setString("");
    }
    const std::vector<GiftPair> pairs = giftPairs(codeType);
    // A list that no panel shows is granted without one: a host without a panel could not be closed.
    DialogBoxLayer* dialog = pairs.size() <= std::size(GIFT_PANELS) ? openDialogBox() : nullptr;
    for (const GiftPair& pair : pairs) {
        if (pair.type < 0 || pair.type >= static_cast<int32_t>(std::size(GIFT_ROWS)) || pair.count < 0) {
            continue;
        }
        const GiftRow& row = GIFT_ROWS[pair.type];
        const int32_t shown = grantPair(row, pair.count);
        if (dialog == nullptr || (row.labelOnlyWhenGranted && shown < 1)) {
            continue;
        }
        for (GiftLabel label : row.labels) {
            if (label) {
                writeGiftLabel(dialog->*label, shown);
            }
        }
    }
    Player::getInstance()->save2Flash();
    refreshMenuHeader();
    if (dialog) {
        showIf(dialog->*GIFT_PANELS[pairs.size() - 1], true);
    }
}

// the share reward

void SignLayer::weChatShareButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void SignLayer::weChatShareCallback() {
    weChatShareLog([this](bool success, void*) { shareReply(success); }, this);
}

void SignLayer::shareReply(bool success) {
    if (!success) {
        return;
    }
    Util::playSound(SHARE_REWARD_SOUND);
    refreshMenuHeader();
    if (DialogBoxLayer* dialog = openDialogBox()) {
        showIf(dialog->m_ptrGift3Panel, true);
        writeGiftLabel(dialog->m_ptrGift3DiamondLabel, SHARE_REWARD_DIAMONDS);
    }
}

void shareCallback(int, int status, const std::string&) {
    if (status != SHARE_SUCCEEDED) {
        return;
    }
    // The platform may report from its own thread; the screen is looked for on the main thread.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        if (SignLayer* layer = SignLayer::s_ptrSignLayer.get()) {
            layer->weChatShareCallback();
        }
    });
}

// panels

DialogBoxLayer* SignLayer::openDialogBox() {
    DialogBoxLayer* dialog = DialogBoxLayer::createDialogBoxLayer(this);
    if (dialog) {
        dialogBox = dialog;
        addChild(dialog);
    }
    return dialog;
}

void SignLayer::showToast(const std::wstring& text) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f, visible.height / 2.f);
    ToastLayer::showToastLayer(this, TOAST_Z_ORDER, convertToNodeSpace(centre), text);
}
