/*
 * Builds the sign-in screen from its layout and pays out the reward of the day it was created for.
 * Creation runs `init`, which binds the widgets, fills the calendar cells and then picks the
 * panels by the shared kind in `s_SignLayerType`. The get and return buttons both end in
 * `grantOnce`, so whichever comes first pays and `rewardTaken` stops the other. The kind is read
 * again when the layer leaves, so it must not change while a layer is still open.
 */
#include "game/menu/SignLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/ui/TitleLayer.h"

#include <string>

// Columns are type, amount, serial, part, isFragment. Day 1 is {4, 5000, ...}, 5000 coins; day 4
// is {6, 10, 5, 3, true}, ten fragments of suit 5, part 3. The rows must not outnumber
// `DAY_COUNT`, because `todaysReward` checks a day against this table and its callers then index
// the cell arrays with it.
const std::vector<SignLayer::SignReward> SignLayer::s_vReward = {
    {4, 5000, -1, -1, false}, {6, 1, 5, 3, false},    {5, 10, -1, -1, false}, {6, 10, 5, 3, true},
    {3, 5, -1, -1, false},    {5, 15, -1, -1, false}, {6, 1, 5, 0, false},    {5, 30, -1, -1, false},
    {6, 10, 5, 0, true},      {3, 8, -1, -1, false},  {2, 5, -1, -1, false},  {6, 1, 5, 4, false},
    {3, 8, -1, -1, false},    {6, 10, 5, 4, true},    {5, 50, -1, -1, false},
};
int32_t SignLayer::s_SignLayerType = SignLayer::DAILY_SIGN;
engine::WeakRef<SignLayer> SignLayer::s_ptrSignLayer;

namespace {

constexpr const char* CLICK_SOUND = "Audio/MainMenu/main_button_click";
constexpr const char* BACK_SOUND = "Audio/MainMenu/back_button_click";

// the reward pictures of types 0..5; equipment shows its own
const char* const REWARD_PICTURES[] = {"SuperCoal.png",  "Drug.png", "SuperDrug.png",
                                       "HealBottle.png", "Coin.png", "Diamond.png"};
// Applied to supplies, coins and diamonds; whole equipment keeps the scale the layout gives it.
constexpr float PLAIN_REWARD_SCALE = 0.8f;
constexpr const char* FRAGMENT_MARK = "Bag_FragmentSymbol.png";
const engine::Vec2 FRAGMENT_MARK_POSITION(4, 85);
constexpr float FRAGMENT_REWARD_SCALE = 0.7f;

constexpr float LABEL_CHARACTER_OFFSET = -9.f;
constexpr int MULTIPLICATION_GAP = -5;

// today's highlight: 16 frames, then a pause, forever
constexpr const char* HIGHLIGHT_PREFIX = "SignLayer_Animation";
constexpr int HIGHLIGHT_FRAMES = 16;
constexpr float HIGHLIGHT_FRAME_SECONDS = 0.075f;
constexpr float HIGHLIGHT_PAUSE_SECONDS = 0.8f;
const engine::Vec2 HIGHLIGHT_POSITION(54, 52);
constexpr int HIGHLIGHT_Z_ORDER = 9999;

// the signed mark's bounce: (scale, seconds) after it appears at 5 and eases back to 1
const std::pair<float, float> MARK_BOUNCES[] = {{2.5f, 0.18f}, {1.f, 0.18f},  {1.5f, 0.12f},
                                                {1.f, 0.12f},  {1.1f, 0.05f}, {1.f, 0.05f}};

const engine::Vec2 AWARD_VIEW_CELLS_POSITION(84, 12);

// The layout numbers its cells from 1, so ("SignLayer_Goods", 3) gives "SignLayer_Goods3", which
// is bound to array slot 2.
std::string dayName(const char* prefix, int32_t day) {
    return prefix + Util::TtoS(day);
}

} // namespace

bool SignLayer::isWebCastDue() {
    const Player* player = Player::getInstance();
    return !player->m_strBroadcast.empty() && player->m_nChapter > 0 && player->m_nStage > 3;
}

SignLayer* SignLayer::createSignLayer(int32_t day) {
    auto* layer = new SignLayer();
    // Has to precede `init`, which already uses the day for the signed marks and the highlight.
    layer->signDay = day;
    return engine::initAndAutorelease(layer);
}

SignLayer::~SignLayer() = default;

bool SignLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrSignLayer = this;
    return initWidgets();
}

LayerInterface::WidgetBindingTable SignLayer::bindingTable() {
    // Each row ties the address of a member to a widget name in the layout and a touch handler.
    // The addresses point into this layer, so the table is only good while the layer lives.
    WidgetBindingTable rows = {
        {&m_ptrSignLayer_Panel, "SignLayer_Panel", m_emptyTouchCallback},
        {&m_ptrWebPanel, "WebPanel", m_emptyTouchCallback},
        {&m_ptrSign_OnEnterPanel, "Sign_OnEnterPanel", m_emptyTouchCallback},
        {&m_ptrSign_15CellsPanel, "Sign_15CellsPanel", m_emptyTouchCallback},
        {&m_ptrSign_MainMenuPanel, "Sign_MainMenuPanel", m_emptyTouchCallback},
    };
    // Pointers to the arrays, not copies: the rows made below must hold the addresses of the
    // layer's own elements.
    const std::pair<std::array<engine::ui::ImageView*, DAY_COUNT>*, const char*> pictureRows[] = {
        {&m_vDateBG, "SignLayer_DateBG"},
        {&m_vGoods, "SignLayer_Goods"},
        {&m_vMultiplication, "SignLayer_Multiplication"},
        {&m_vDateGrayBG, "SignLayer_DateGrayBG"},
        {&m_vHadImage, "SignLayer_HadImage"},
    };
    for (const auto& [members, prefix] : pictureRows) {
        for (int32_t day = 1; day <= DAY_COUNT; ++day) {
            rows.emplace_back(&(*members)[day - 1], dayName(prefix, day), m_emptyTouchCallback);
        }
    }
    const std::pair<std::array<engine::ui::TextAtlas*, DAY_COUNT>*, const char*> labelRows[] = {
        {&m_vDateLabel, "SignLayer_DateLabel"},
        {&m_vGoodsLabel, "SignLayer_GoodsLabel"},
    };
    for (const auto& [members, prefix] : labelRows) {
        for (int32_t day = 1; day <= DAY_COUNT; ++day) {
            rows.emplace_back(&(*members)[day - 1], dayName(prefix, day), m_emptyTouchCallback);
        }
    }
    // The text field has a keyboard listener instead (initWidgets).
    const TouchCallback tab = touchHandler(&SignLayer::tabButtonCallback);
    const WidgetBindingTable tail = {
        {&m_ptrSignLayer_ReturnButton, "SignLayer_ReturnButton",
         touchHandler(&SignLayer::returnButtonCallback)},
        {&m_ptrSignLayer_GetButton, "SignLayer_GetButton", touchHandler(&SignLayer::getButtonCallback)},
        {&m_ptrSign_MainMenuReturnButton, "Sign_MainMenuReturnButton",
         touchHandler(&SignLayer::returnMainMenuButtonCallback)},
        {&m_ptrWeChatTabButton, "WeChatTabButton", tab},
        {&m_ptrSignTabButton, "SignTabButton", tab},
        {&m_ptrGiftExchangeTabButton, "GiftExchangeTabButton", tab},
        {&m_ptrGiftExchangePanel, "GiftExchangePanel", m_emptyTouchCallback},
        {&m_ptrWeChatSharePanel, "WeChatSharePanel", m_emptyTouchCallback},
        {&m_ptrSignTabPanel, "SignTabPanel", m_emptyTouchCallback},
        {&m_ptrSign_MainMenuPanel, "Sign_MainMenuPanel", m_emptyTouchCallback},
        {&m_ptrWeChatShareButton, "WeChatShareButton", touchHandler(&SignLayer::weChatShareButtonCallback)},
        {&m_ptrGiftExchangeButton, "GiftExchangeButton",
         touchHandler(&SignLayer::giftExchangeButtonCallback)},
        {&m_ptrGiftExchangeTextField, "GiftExchangeTextField", m_emptyTouchCallback},
        {&m_ptrGiftExchange_Image6, "GiftExchange_Image6", m_emptyTouchCallback},
        {&m_ptrGiftExchangeTab, "GiftExchangeTab", m_emptyTouchCallback},
        {&m_ptrWeChatTabImage, "WeChatTabImage", m_emptyTouchCallback},
        {&m_ptrSignTabImage, "SignTabImage", m_emptyTouchCallback},
        {&m_ptrWebLayer_BG, "WebLayer_BG", m_emptyTouchCallback},
        {&m_ptrWebLayer_ReturnButton, "WebLayer_ReturnButton",
         touchHandler(&SignLayer::returnMainMenuButtonCallback)},
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

bool SignLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    if (!initLayout(layout, bindingTable())) {
        return false; // the reader has logged the path
    }
    // No header bar: the title pictures change nothing.
    layerOffsetAdjustment(m_ptrSignLayer_Panel, "", "Title_Slot.png");
    initSignLayer();
    initReward();
    // Undoes what the ended branch of `getButtonCallback` does to the button, so that it starts
    // out ungreyed and touchable.
    if (m_ptrSignLayer_GetButton) {
        m_ptrSignLayer_GetButton->removeChildByName(Util::GREY_EFFECT_NAME);
        m_ptrSignLayer_GetButton->setTouchEnabled(true);
    }
    showPanelsOfKind();
    if (m_ptrGiftExchangeTextField) {
        // The lambda holds a bare pointer to the layer, so the field must not report events after
        // the layer is gone.
        m_ptrGiftExchangeTextField->addEventListener(
            [this](engine::Ref* sender, engine::ui::TextField::EventType event) {
                TextFieldEvent(sender, event);
            });
    }
    showTabButtonsBySwitches();
    return true;
}

// Each flag of the profile decides one tab button, whatever the flag is called. The sign tab's
// button is not touched and stays as the layout has it.
void SignLayer::showTabButtonsBySwitches() {
    const Player* player = Player::getInstance();
    showIf(m_ptrWeChatTabButton, player->m_bDomobVideo);
    showIf(m_ptrGiftExchangeTabButton, player->m_bTestAd4AppStore);
}

void SignLayer::showPanelsOfKind() {
    struct Panels {
        bool onEnter, cells, mainMenu, web;
    };
    // Indexed by the kind, so the rows must keep the order of `DAILY_SIGN`, `WEB_CAST` and
    // `AWARD_VIEW`. Kind 2, for example, shows the cells and the main menu panel and hides the
    // other two.
    static const Panels KINDS[] = {
        {true, true, false, false},  // daily pop-up
        {false, false, false, true}, // web-cast notice
        {false, true, true, false},  // award view
    };
    if (s_SignLayerType < 0 || s_SignLayerType >= static_cast<int32_t>(std::size(KINDS))) {
        return;
    }
    const Panels& panels = KINDS[s_SignLayerType];
    showIf(m_ptrSign_OnEnterPanel, panels.onEnter);
    showIf(m_ptrSign_15CellsPanel, panels.cells);
    showIf(m_ptrSign_MainMenuPanel, panels.mainMenu);
    showIf(m_ptrWebPanel, panels.web);
    if (s_SignLayerType == WEB_CAST) {
        showWebCast();
    }
    // The daily pop-up and the award view share one cells panel; only the award view moves it, the
    // pop-up uses the layout's position.
    if (s_SignLayerType == AWARD_VIEW && m_ptrSign_15CellsPanel) {
        m_ptrSign_15CellsPanel->setPosition(AWARD_VIEW_CELLS_POSITION);
    }
}

void SignLayer::showWebCast() {}

const SignLayer::SignReward* SignLayer::todaysReward() const {
    // Days count from 1: day 1 gives row 0 and day 15 row 14, while 0 and 16 give null. A result
    // that is not null therefore also tells callers that `signDay - 1` is a valid cell index.
    if (signDay < 1 || signDay > static_cast<int32_t>(s_vReward.size())) {
        return nullptr;
    }
    return &s_vReward[static_cast<size_t>(signDay - 1)];
}

void SignLayer::initSignLayer() {
    // Today's own cell is left out, since its mark appears with the get button: day 5 marks cells
    // 1 to 4. A day past the cycle marks all fifteen, and day 0 or 1 marks none.
    for (int32_t day = 1; day < signDay && day <= DAY_COUNT; ++day) {
        showIf(m_vHadImage[day - 1], true);
    }
    for (int32_t day = 1; day <= DAY_COUNT; ++day) {
        engine::ui::TextAtlas* dayLabel = m_vDateLabel[day - 1];
        engine::ui::TextAtlas* amountLabel = m_vGoodsLabel[day - 1];
        if (dayLabel) {
            dayLabel->setCharacterOffset(LABEL_CHARACTER_OFFSET);
            dayLabel->setString(Util::TtoS(day));
        }
        if (amountLabel) {
            amountLabel->setCharacterOffset(LABEL_CHARACTER_OFFSET);
            if (static_cast<size_t>(day) <= s_vReward.size()) {
                amountLabel->setString(Util::TtoS(s_vReward[static_cast<size_t>(day - 1)].amount));
            }
        }
        // Comes after the amount's text is set, because the sign is placed against that label and
        // the label's extent depends on its digits.
        resetWidgetPositionAccording2LeftRight(m_vMultiplication[day - 1], amountLabel, false,
                                               MULTIPLICATION_GAP);
    }
    // The order of the tests matters: `todaysReward` must reject a day outside the cycle before
    // `signDay - 1` is used as an index.
    if (s_SignLayerType != DAILY_SIGN || !todaysReward() || !m_vDateBG[signDay - 1]) {
        return;
    }
    engine::Sprite* highlight = engine::Sprite::create();
    m_vDateBG[signDay - 1]->addChild(highlight, HIGHLIGHT_Z_ORDER);
    highlight->setPosition(HIGHLIGHT_POSITION);
    engine::Node* target = highlight;
    // One round is 16 frames of 0.075 s, 1.2 s in all, then 0.8 s hidden, so the highlight repeats
    // about every 2 s. The callbacks run as actions of the very sprite they point at.
    highlight->runAction(engine::RepeatForever::create(engine::Sequence::create(
        Util::CreateAnimationAction(HIGHLIGHT_FRAMES, HIGHLIGHT_PREFIX, HIGHLIGHT_FRAME_SECONDS, false),
        engine::CallFunc::create([target] { target->setVisible(false); }),
        engine::DelayTime::create(HIGHLIGHT_PAUSE_SECONDS),
        engine::CallFunc::create([target] { target->setVisible(true); }))));
    dayAnimation = highlight;
}

void SignLayer::initReward() {
    // Stops at the shorter of the table and the cells, so a table with fewer rows leaves the
    // remaining cells with the layout's pictures.
    for (size_t row = 0; row < s_vReward.size() && row < m_vGoods.size(); ++row) {
        const SignReward& reward = s_vReward[row];
        engine::ui::ImageView* picture = m_vGoods[row];
        if (!picture) {
            continue;
        }
        if (reward.type != EQUIPMENT) {
            picture->setScale(PLAIN_REWARD_SCALE);
        }
        std::string frame;
        if (reward.type == EQUIPMENT) {
            // A temporary item, made only to ask for its picture name; nothing enters the player's
            // equipment here.
            const Equipment item(static_cast<Equipment::Serial>(reward.serial),
                                 static_cast<Equipment::Type>(reward.part), false, 0, 1, 0, 0);
            frame = item.getSpriteResName() + ".png";
        } else if (reward.type >= 0 && static_cast<size_t>(reward.type) < std::size(REWARD_PICTURES)) {
            frame = REWARD_PICTURES[reward.type];
        }
        picture->loadTexture(frame, engine::ui::TextureResType::PLIST);
        if (reward.type == EQUIPMENT && reward.isFragment) {
            engine::Sprite* mark = Util::createFrameSprite(FRAGMENT_MARK);
            if (mark) {
                mark->setPosition(FRAGMENT_MARK_POSITION);
                picture->addChild(mark);
            }
            // Scales the whole picture, and the mark with it as its child; the mark's position is
            // therefore in the picture's unscaled coordinates.
            picture->setScale(FRAGMENT_REWARD_SCALE);
        }
    }
}

// Does not look at `rewardTaken`, so each call pays again; go through `grantOnce` instead. The
// amounts come from the same table as the labels, so the calendar shows what is paid.
void SignLayer::saveReward() {
    const SignReward* reward = todaysReward();
    if (!reward) {
        return;
    }
    Player* player = Player::getInstance();
    switch (reward->type) {
    case Supply::Coal:
    case Supply::Drug:
    case Supply::SuperDrug:
    case Supply::HealBottle:
        // Supplies are stored one element per piece: day 5, {3, 5, ...}, appends five entries of
        // type 3. The cast works because reward types 0 to 3 use the numbers of `Supply::Type`.
        player->m_vSupplies.insert(player->m_vSupplies.end(), static_cast<size_t>(reward->amount),
                                   Supply(static_cast<Supply::Type>(reward->type)));
        break;
    case COINS:
        player->m_nCoin += reward->amount;
        break;
    case DIAMONDS:
        player->m_nDiamond += reward->amount;
        break;
    case EQUIPMENT: {
        const auto serial = static_cast<Equipment::Serial>(reward->serial);
        const auto part = static_cast<Equipment::Type>(reward->part);
        // Fragments go in as one call carrying the amount, whole items as one call per piece.
        if (reward->isFragment) {
            Equipment::insertFragment(serial, part, reward->amount);
        } else {
            for (int32_t n = 0; n < reward->amount; ++n) {
                Equipment::insertEquipment(serial, part);
            }
        }
        break;
    }
    default:
        break;
    }
    refreshMenuHeader();
    // Saved whether or not the main menu was there to refresh.
    player->save2Flash();
}

void SignLayer::refreshMenuHeader() {
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        if (TitleLayer* title = menu->getTitleLayer()) {
            title->refreshLabel();
        }
    }
}

void SignLayer::grantOnce() {
    // The flag belongs to this layer and is not stored in the profile. A new layer for the same
    // day starts with it false, so whoever opens the daily screen must do so once per day. It is
    // also set for a day outside the cycle, where nothing is paid.
    if (!rewardTaken) {
        saveReward();
        rewardTaken = true;
    }
}

// handlers

void SignLayer::getButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The grant happens as the finger goes down, not when it lifts. A second press finds
    // `rewardTaken` set and skips this branch.
    if (type == engine::ui::Widget::TouchEventType::BEGAN && !rewardTaken) {
        Util::playSound(CLICK_SOUND);
        // Null when no highlight was made, as in the other kinds, or when its cell has already
        // gone.
        if (engine::Sprite* highlight = dayAnimation.get()) {
            highlight->setVisible(false);
            highlight->removeFromParent();
        }
        // Guards the two array accesses below against a day outside the cycle.
        if (todaysReward()) {
            showIf(m_vDateGrayBG[signDay - 1], true);
            if (engine::ui::ImageView* mark = m_vHadImage[signDay - 1]) {
                engine::Node* target = mark;
                // The mark is blown up to 5 while still hidden and only then shown; otherwise it
                // would flash at its normal size before shrinking. Shrinking takes 0.3 s and the
                // bounces 0.7 s, about one second together.
                std::vector<engine::FiniteTimeAction*> bounce = {
                    engine::ScaleTo::create(0.001f, 5.f),
                    engine::CallFunc::create([target] { target->setVisible(true); }),
                    engine::EaseExponentialIn::create(engine::ScaleTo::create(0.3f, 1.f)),
                };
                for (const auto& [scale, seconds] : MARK_BOUNCES) {
                    bounce.push_back(engine::ScaleTo::create(seconds, scale));
                }
                mark->runAction(engine::Sequence::create(bounce));
            }
        }
        // Does not wait for the animation, so closing the layer in the middle of the bounce loses
        // nothing.
        grantOnce();
    } else if (type == engine::ui::Widget::TouchEventType::ENDED && m_ptrSignLayer_GetButton) {
        // A touch that finishes in any way other than ended leaves the button enabled;
        // `rewardTaken` still blocks another grant, and the next completed tap greys it.
        m_ptrSignLayer_GetButton->setTouchEnabled(false);
        Util::createGreyEffectOnWidget(m_ptrSignLayer_GetButton, "");
    }
}

void SignLayer::returnButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // Only the tapped button is kept alive through its handler: this layer stays until we return.
    const engine::RefPtr<SignLayer> self(this);
    Util::playSound(BACK_SOUND);
    // Closing without using the get button still pays, and does so before the layer leaves the
    // scene.
    grantOnce();
    removeFromParent();
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    // Opened only after this layer is removed: its exit steps read the shared kind, and switching
    // that to the web-cast notice earlier would skip the camera flight.
    if (menu && isWebCastDue()) {
        menu->openSignLayer(WEB_CAST, 0, "");
    }
}

void SignLayer::returnMainMenuButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const engine::RefPtr<SignLayer> self(this);
    Util::playSound(BACK_SOUND);
    // The keyboard is released while the field is still in the scene, before the removal below.
    if (m_ptrGiftExchangeTextField) {
        m_ptrGiftExchangeTextField->detachWithIME();
    }
    removeFromParent();
}

void SignLayer::tabButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The cells panel is listed separately from the sign tab's page, so it has to be hidden here
    // and shown again with that tab. Everything is hidden first, so a null or unknown sender
    // leaves no page showing.
    engine::ui::Widget* const pages[] = {m_ptrGiftExchangePanel, m_ptrSignTabPanel,    m_ptrWeChatSharePanel,
                                         m_ptrSign_15CellsPanel, m_ptrGiftExchangeTab, m_ptrWeChatTabImage,
                                         m_ptrSignTabImage};
    for (engine::ui::Widget* page : pages) {
        showIf(page, false);
    }
    if (sender == nullptr) {
        return;
    }
    if (sender == m_ptrWeChatTabButton) {
        showIf(m_ptrWeChatSharePanel, true);
        showIf(m_ptrWeChatTabImage, true);
    } else if (sender == m_ptrSignTabButton) {
        showIf(m_ptrSignTabPanel, true);
        showIf(m_ptrSign_15CellsPanel, true);
        showIf(m_ptrSignTabImage, true);
    } else if (sender == m_ptrGiftExchangeTabButton) {
        showIf(m_ptrGiftExchangePanel, true);
        if (m_ptrGiftExchangeTextField) {
            // A code typed earlier does not survive leaving the tab and coming back.
            m_ptrGiftExchangeTextField->setString("");
        }
        showIf(m_ptrGiftExchange_Image6, true);
        showIf(m_ptrGiftExchangeTab, true);
    }
}

// closing

void SignLayer::onExitTransitionDidStart() {
    // A main menu that is leaving itself has cleared its pointer: its steps are skipped.
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        // Only the daily pop-up starts the camera flight; the guide and the red spot below follow
        // for every kind.
        if (s_SignLayerType == DAILY_SIGN) {
            menu->moveCloud2RightPos();
        }
        menu->addFirstEnterGuide();
        TitleLayer::addEquipmentRedSpot(menu);
    }
    // Another sign-in layer may have put itself here in its own `init`; its pointer must survive
    // this one's leaving.
    if (s_ptrSignLayer == this) {
        s_ptrSignLayer.reset();
    }
    LayerInterface::onExitTransitionDidStart();
}
