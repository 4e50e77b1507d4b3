#pragma once

#include "game/services/Networker.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui

// The lucky wheel, opened from the main menu's wheel button. Twice a day, in the windows 11:00 to
// 12:59 and 19:00 to 20:59, the player may spin the disk once per window; it turns for seven to nine
// seconds and stops on coins, coal, diamonds or nothing. The windows follow the server time of the
// cloud login the wheel sends when it opens (taken in the device's time zone); outside them the screen
// counts down to the next one, one second a tick, and opens that window when the count reaches zero.
//
// The window the wheel stands in (its key, 12 or 8, and its day of month) is fixed once, when it
// opens, and is both what the spin button tests against the profile's last spin and what a spin
// records. The spin is recorded and saved at the tap; the prize is granted when the disk stops, so a
// wheel closed before that grants nothing. The layer is its own cloud client (its login answers no
// callback); it may close before the answer. Main thread only.
class LuckyWheel : public LayerInterface, public Networker {
public:
    enum LuckRewardType : int32_t { COAL = 0, COINS = 1, DIAMONDS = 2 };
    static constexpr int32_t NO_PRIZE = -1;
    static constexpr int32_t PRIZE_COUNT = 8;
    static constexpr int32_t STOP_COUNT = 10;
    // the window keys of the 11:00 and the 19:00 window
    static constexpr int32_t NOON_WINDOW_KEY = 12;
    static constexpr int32_t EVENING_WINDOW_KEY = 8;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/LuckyDiskLayer/LuckyDiskLayer.ExportJson";
    static constexpr const char* TITLE_PICTURE = "LuckyDisk_Title.png";
    static constexpr const char* NO_PRIZE_PICTURE = "LuckyDisk_GetNone.png";
    static constexpr int PRIZE_PANEL_Z_ORDER = 10000;

    // the prizes by reward index: {type, amount}; coal is that many supplies of type 0
    static const std::array<std::pair<LuckRewardType, int32_t>, PRIZE_COUNT> LUCK_REWARD;
    // the picture of each prize, by reward index
    static const std::array<const char*, PRIZE_COUNT> PRIZE_PICTURES;
    // {turn in degrees, seconds}: entries 0 and 1 the two no-prize stops, entry i + 2 that of prize i
    static const std::array<std::pair<float, float>, STOP_COUNT> STOPS;

    // 12 for the hours 11 and 12, 8 for 19 and 20, 0 for any other hour.
    static int32_t windowKeyOf(int hour);
    // The prize of a spin, -1 to 7: none with chance 31 in 100, else by a draw of 0 to 100.
    static int32_t getRewardIndex();

    // A new wheel, initialised and autoreleased; null when its base's init fails.
    static LuckyWheel* create();
    LuckyWheel() = default;
    ~LuckyWheel() override;

    // The base, the title bar, the window cleared in the profile (server time zeroed, callbacks
    // suppressed), the login sent, `update` every frame and the countdown every second, the widgets.
    bool init() override;
    // Binds the layout, centres it under the title bar, zeroes the countdown labels, greys the spin
    // button and lifts the prize panel above the rest. Nothing is bound when the layout cannot be read.
    void initWidgets();
    // While a window is open and its spin not spent, the spin button is active.
    void update(float dt) override;
    // Outside a window, once the server time is known: one tick of the countdown to the next window,
    // which opens when it reaches zero.
    void updateElapseTime(float dt);
    // Shows seconds as hours, minutes and seconds, two digits at least each.
    void setElapseTimeString(int seconds);
    // The profile holds a server time (its year and day of month are not zero).
    bool isValidCurrentTime() const;
    // Grants prize `index` and saves; nothing for -1.
    void saveReward(int32_t index);
    // The prize panel with the prize's picture (and its tips, but for no prize); both title bars
    // refreshed.
    void setGetRewardImage(int32_t index);
    // Clears the window flag and the server time in the profile, then the base's exit.
    void onExit() override;

    // touch handlers, acting on touch ended
    // Spins, when a window is open and its spin not spent: the prize drawn, the disk turned to its stop,
    // the button greyed, the menu's red spot removed, the spin recorded for this window and saved.
    void tryButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Hides the prize panel.
    void getRewardButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // the number of countdown ticks run so far
    int32_t m_nCountDownTicks = 0;
    // the prize of the current spin, -1 none
    int32_t m_nRewardIndex = NO_PRIZE;

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrLuckyDiskPanel1 = nullptr;
    engine::ui::ImageView* m_ptrLuckyDisk_Disk = nullptr;
    engine::ui::ImageView* m_ptrLuckyDisk_Hand = nullptr;
    engine::ui::TextAtlas* m_ptrLuckyDisk_TimeHour = nullptr;
    engine::ui::TextAtlas* m_ptrLuckyDisk_TimeMin = nullptr;
    engine::ui::TextAtlas* m_ptrLuckyDisk_TimeSec = nullptr;
    engine::ui::ImageView* m_ptrLuckyDisk_GetRewardText = nullptr;
    engine::ui::ImageView* m_ptrLuckyDisk_GetRewardTip1 = nullptr;
    engine::ui::ImageView* m_ptrLuckyDisk_GetRewardTip2 = nullptr;
    engine::ui::Layout* m_ptrLuckyDisk_GetRewardTipPanel = nullptr;
    engine::ui::Button* m_ptrLuckyDisk_GetRewardButton = nullptr;
    engine::ui::Button* m_ptrLuckyDisk_TryButton = nullptr;

    // The window the wheel stands in: key 12 or 8 (0 while none is open) and its day of month.
    int32_t getWindowKey() const { return m_nWindowKey; }
    int32_t getWindowDay() const { return m_nWindowDay; }

private:
    void openWindow(int32_t key, int32_t dayOfMonth);
    // This window's spin was made (the profile's last spin is this key on this day).
    bool isWindowSpent() const;
    void setSpinButtonActive(bool active);
    void spinEnd();

    int32_t m_nWindowKey = 0;
    int32_t m_nWindowDay = 0;
};
