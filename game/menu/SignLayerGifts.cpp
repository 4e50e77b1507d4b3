// The sign-in screen's two cloud tabs: gift codes and the share reward.
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/ToastLayer.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr const wchar_t* NETWORK_FAILED_TEXT = L"网络连接失败！";
constexpr const wchar_t* INVALID_CODE_TEXT = L"礼品码无效！";
constexpr const char* SHARE_REWARD_SOUND = "Audio/MainMenu/get_coin";
constexpr int TOAST_Z_ORDER = 1;
constexpr float GIFT_LABEL_CHARACTER_OFFSET = -7.f;
constexpr int SHARE_SUCCEEDED = 200;

using GiftLabel = engine::ui::TextAtlas* DialogBoxLayer::*;

// The labels of the reward panels that show a pair's count, by the pair's type (GiftCodeLedger::Reward).
struct GiftLabels {
    GiftLabel labels[2]; // null for none
    bool onlyWhenGranted;
};
const GiftLabels GIFT_LABELS[] = {
    {{&DialogBoxLayer::m_ptrGift1CoalLabel, nullptr}, true},
    {{&DialogBoxLayer::m_ptrGift1HPBottleLabel, nullptr}, true},
    {{&DialogBoxLayer::m_ptrGift1DrugLabel, nullptr}, false},
    {{&DialogBoxLayer::m_ptrGift2CoinLabel, nullptr}, false},
    {{&DialogBoxLayer::m_ptrGift2DiamondLabel, &DialogBoxLayer::m_ptrGift3DiamondLabel}, false},
};
static_assert(std::size(GIFT_LABELS) == GiftCodeLedger::REWARD_TYPE_COUNT);

// The reward panel by the number of pairs, 1 to 3; more pairs show none.
engine::ui::Layout* DialogBoxLayer::*const GIFT_PANELS[] = {
    &DialogBoxLayer::m_ptrGift3Panel, &DialogBoxLayer::m_ptrGift2Panel, &DialogBoxLayer::m_ptrGift1Panel};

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
    if (!success) {
        showToast(NETWORK_FAILED_TEXT);
    } else if (m_giftCodeGrant.pairCount == 0) {
        showToast(INVALID_CODE_TEXT);
    } else {
        showGiftCodeGrant(m_giftCodeGrant);
    }
    Player::getInstance()->m_strCodeType.clear();
}

void SignLayer::showGiftCodeGrant(const GiftCodeLedger::Grant& granted) {
    if (m_ptrGiftExchangeTextField) {
        m_ptrGiftExchangeTextField->setString("");
    }
    refreshMenuHeader();
    // A list that no panel shows is granted without one: a host without a panel could not be closed.
    if (granted.pairCount > std::size(GIFT_PANELS)) {
        return;
    }
    DialogBoxLayer* dialog = openDialogBox();
    if (dialog == nullptr) {
        return;
    }
    for (const GiftCodeLedger::Reward& reward : granted.rewards) {
        const GiftLabels& labels = GIFT_LABELS[reward.type];
        if (labels.onlyWhenGranted && reward.count < 1) {
            continue;
        }
        for (GiftLabel label : labels.labels) {
            if (label) {
                writeGiftLabel(dialog->*label, reward.count);
            }
        }
    }
    showIf(dialog->*GIFT_PANELS[granted.pairCount - 1], true);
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
