#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/TextField.h"
#include "game/services/Networker.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine
namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui
class DialogBoxLayer;

// The world map's sign-in screen: a calendar of fifteen reward cells, one per day of the fifteen-day
// login cycle, with the days already signed marked, and the day's reward granted once. The same layer
// shows, by the kind its opener sets in `s_SignLayerType` before creating it, the daily pop-up of a new
// day (kind 0: the calendar with a get button, today's cell animated), the web-cast notice (kind 1: its
// panel alone) or the award view of the main menu's award button (kind 2: calendar and tabs, nothing to
// get). The openers add it to the main menu at z 9999. When it leaves it starts the map's camera flight
// (kind 0), the first tutorial overlay while that step is not done, and the equipment red spot.
//
// The layer is its own cloud client for its two tabs that talk to the backend: the gift-code tab
// redeems a one-time code (its rewards granted and shown on a panel of the dialog host), and a share
// reported through `shareCallback` earns 10 diamonds once per server day. A layer that goes before an
// answer hears nothing of it. Main thread only.
class SignLayer : public LayerInterface, public Networker {
public:
    // One day's reward: `type` 0..3 supplies of that Supply::Type, 4 coins, 5 diamonds, 6 equipment of
    // suit `serial` and part `part` (-1 for the other types), whole items or, with `isFragment`,
    // fragments; `amount` of them.
    struct SignReward {
        int32_t type;
        int32_t amount;
        int32_t serial;
        int32_t part;
        bool isFragment;
    };
    enum RewardType : int32_t { COINS = 4, DIAMONDS = 5, EQUIPMENT = 6 };
    // the kinds of the screen
    static constexpr int32_t DAILY_SIGN = 0;
    static constexpr int32_t WEB_CAST = 1;
    static constexpr int32_t AWARD_VIEW = 2;

    static constexpr int32_t DAY_COUNT = 15;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/SignLayer/SignLayer_1.ExportJson";
    // where the openers put it on the main menu; the daily pop-up and the award view carry the name
    static constexpr int Z_ORDER = 9999;
    static constexpr const char* NAME = "SignLayer";

    // the reward of each sign-in day, row d - 1 for day d
    static const std::vector<SignReward> s_vReward;
    // the kind of the next layer to be built; set by whoever opens the screen
    static int32_t s_SignLayerType;
    // the open sign-in layer, from its init until it starts leaving
    static engine::WeakRef<SignLayer> s_ptrSignLayer;

    // A new layer of kind `s_SignLayerType` for sign-in day `day`, autoreleased; null when its init
    // fails (the layout cannot be read), so that nothing half-built is added.
    static SignLayer* createSignLayer(int32_t day);
    // The web-cast notice is shown: the broadcast text is set and the reached stage is past 1-3.
    static bool isWebCastDue();
    ~SignLayer() override;
    // In order: the map's camera flight (kind 0); the first tutorial overlay at z 999 while its step is
    // not done and the menu shows none, its panel revealed 1 s later; the equipment red spot; then the
    // pointer is cleared and the base's shade hand-over runs. The menu's steps are skipped when the main
    // menu is itself leaving.
    void onExitTransitionDidStart() override;
    // The base's init, then this layer becomes `s_ptrSignLayer` and its widgets are built.
    bool init() override;

    // Loads and binds the layout, centres it, builds the calendar and the pictures, resets the get
    // button and shows the panels of the kind (another kind keeps the layout's). False when the layout
    // cannot be read.
    bool initWidgets();
    // The signed marks of days 1 .. signDay - 1, the day and amount labels, the multiplication signs
    // left of the amounts, and in kind 0 the looping highlight on today's cell (none for a day outside
    // the cycle).
    void initSignLayer();
    // Each day's reward picture by its type; fragments carry the fragment mark.
    void initReward();
    // Grants the reward of `signDay` (nothing for a day outside 1..15), refreshes the main menu's header
    // bar and saves.
    void saveReward();
    // The web-cast notice's content; the broadcast text is shown nowhere, so nothing.
    void showWebCast();

    // touch handlers
    // Began, while nothing was granted: click, the highlight goes, today's cover shows, the mark
    // bounces in, then the grant. Ended: the button takes no more touches and turns grey.
    void getButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Ended: back click, the grant when the get button was not used (no animation), the layer goes;
    // then the web-cast notice on the main menu when the broadcast text is set and the reached stage is
    // past 1-3.
    void returnButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Ended: back click, the gift-code keyboard closes, the layer goes. Grants nothing.
    void returnMainMenuButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Ended: shows the sender's tab page and picture, hides the others.
    void tabButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Ended: the field's text as typed, the keyboard closed; an empty text ends there, any other is
    // looked up on the backend under a waiting panel over the main menu. The answer: a toast for a
    // failed request ("网络连接失败！") or a code that is unknown, used or lists no rewards in pairs
    // ("礼品码无效！"); else the field is cleared and the rewards, granted once the backend has used
    // the code up (Networker::exchangeGiftCode), shown on the panel for their number (up to three
    // pairs). A layer that goes first shows nothing; the rewards still reach the profile. The
    // profile's gift-code type text is emptied.
    void giftExchangeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Does nothing: a share is started outside the game and reported through `shareCallback`.
    void weChatShareButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The gift-code field's keyboard: attaching hides the hint picture, detaching an empty field shows
    // it again.
    void TextFieldEvent(engine::Ref* sender, engine::ui::TextField::EventType event);
    // Asks the backend for the share reward, under a waiting panel over this layer. When it is due
    // (the first share of a server day) the diamonds are in the profile and saved by then, and the
    // layer shows them on a reward panel; otherwise nothing shows.
    void weChatShareCallback();

    // members, in this order
    // the dialog host of the last reward panel shown; owned by the scene graph
    engine::WeakRef<DialogBoxLayer> dialogBox;
    // kind 0: the looping highlight on today's cell; owned by the cell
    engine::WeakRef<engine::Sprite> dayAnimation;
    // the day passed at creation
    int32_t signDay = 0;
    // once this layer has granted the day's reward
    bool rewardTaken = false;

    // widgets, owned by the layout; the cells' lists by day - 1
    engine::ui::Layout* m_ptrSignLayer_Panel = nullptr;
    engine::ui::Layout* m_ptrWebPanel = nullptr;
    engine::ui::Layout* m_ptrSign_OnEnterPanel = nullptr;
    engine::ui::Layout* m_ptrSign_15CellsPanel = nullptr;
    engine::ui::Layout* m_ptrSign_MainMenuPanel = nullptr;
    std::array<engine::ui::ImageView*, DAY_COUNT> m_vDateBG{};
    std::array<engine::ui::ImageView*, DAY_COUNT> m_vGoods{};
    std::array<engine::ui::ImageView*, DAY_COUNT> m_vMultiplication{};
    std::array<engine::ui::ImageView*, DAY_COUNT> m_vDateGrayBG{};
    std::array<engine::ui::ImageView*, DAY_COUNT> m_vHadImage{};
    std::array<engine::ui::TextAtlas*, DAY_COUNT> m_vDateLabel{};
    std::array<engine::ui::TextAtlas*, DAY_COUNT> m_vGoodsLabel{};
    engine::ui::Button* m_ptrSignLayer_ReturnButton = nullptr;
    engine::ui::Button* m_ptrSignLayer_GetButton = nullptr;
    engine::ui::Button* m_ptrSign_MainMenuReturnButton = nullptr;
    engine::ui::Button* m_ptrWeChatTabButton = nullptr;
    engine::ui::Button* m_ptrSignTabButton = nullptr;
    engine::ui::Button* m_ptrGiftExchangeTabButton = nullptr;
    engine::ui::Layout* m_ptrGiftExchangePanel = nullptr;
    engine::ui::Layout* m_ptrWeChatSharePanel = nullptr;
    engine::ui::Layout* m_ptrSignTabPanel = nullptr;
    engine::ui::Button* m_ptrWeChatShareButton = nullptr;
    engine::ui::Button* m_ptrGiftExchangeButton = nullptr;
    engine::ui::TextField* m_ptrGiftExchangeTextField = nullptr;
    engine::ui::ImageView* m_ptrGiftExchange_Image6 = nullptr;
    engine::ui::ImageView* m_ptrGiftExchangeTab = nullptr;
    engine::ui::ImageView* m_ptrWeChatTabImage = nullptr;
    engine::ui::ImageView* m_ptrSignTabImage = nullptr;
    engine::ui::ImageView* m_ptrWebLayer_BG = nullptr;
    engine::ui::Button* m_ptrWebLayer_ReturnButton = nullptr;

protected:
    SignLayer() = default;

private:
    // Shows or hides a bound widget, when the layout has it.
    template <typename T> static void showIf(T* widget, bool visible) {
        if (widget) {
            widget->setVisible(visible);
        }
    }
    WidgetBindingTable bindingTable();
    void showPanelsOfKind();
    // The reward row of `signDay`, null for a day outside the cycle.
    const SignReward* todaysReward() const;
    void grantOnce();
    void showTabButtonsBySwitches();
    // The coin and diamond labels of the main menu's header bar, when the menu is there.
    static void refreshMenuHeader();
    // the cloud replies
    void giftExchangeReply(bool success);
    // The field emptied, the header refreshed and the panel of a granted code (already in the profile).
    void showGiftCodeGrant(const GiftCodeLedger::Grant& granted);
    void shareReply(bool success);
    // A new dialog host on this layer, kept in `dialogBox`; null when none can be made.
    DialogBoxLayer* openDialogBox();
    void showToast(const std::wstring& text);
};

// The platform's report of a finished share, callable from any thread: with status 200 the open
// sign-in layer, if there is one when the main thread takes the report, asks for the share reward.
// Any other status does nothing. The first and third arguments are not read.
void shareCallback(int, int status, const std::string& text);
