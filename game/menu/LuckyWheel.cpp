/*
 * Runs the wheel screen by polling the shared Player profile instead of waiting for a callback.
 * init clears the profile's window flag and server time and sends the login; from then on update,
 * every frame, and updateElapseTime, every second, look at those two values to decide whether a
 * window is open. Either of them can fix the window's key and day through openWindow, and update
 * then lights the spin button. A tap draws the prize, starts the turn and records the spin, while
 * the grant and the prize panel wait for spinEnd. Four tables share the reward index, so their
 * rows must stay in step.
 */
#include "game/menu/LuckyWheel.h"

#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/ui/TitleLayer.h"

#include <ctime>

// Row i belongs with row i of PRIZE_PICTURES and PRIZE_UPPER_BOUNDS and with STOPS[i + 2].
// Reordering or adding a prize means changing all four, or the disk, the picture and the grant
// disagree.
const std::array<std::pair<LuckyWheel::LuckRewardType, int32_t>, LuckyWheel::PRIZE_COUNT>
    LuckyWheel::LUCK_REWARD = {{{COINS, 100},
                                {COINS, 500},
                                {COINS, 1000},
                                {COAL, 20},
                                {COAL, 50},
                                {DIAMONDS, 10},
                                {DIAMONDS, 50},
                                {DIAMONDS, 100}}};
const std::array<const char*, LuckyWheel::PRIZE_COUNT> LuckyWheel::PRIZE_PICTURES = {
    "LuckyDisk_Coin100.png",   "LuckyDisk_Coin500.png",   "LuckyDisk_Coin1000.png",
    "LuckyDisk_Coal20.png",    "LuckyDisk_Coal50.png",    "LuckyDisk_Diamond10.png",
    "LuckyDisk_Diamond50.png", "LuckyDisk_Diamond100.png"};
// Each turn is several full rounds plus a resting angle: 1890 is five rounds and 90 degrees, 1710
// four rounds and 270. The ten resting angles are all different multiples of 30.
const std::array<std::pair<float, float>, LuckyWheel::STOP_COUNT> LuckyWheel::STOPS = {{{1890.f, 8.f},
                                                                                        {1710.f, 7.04f},
                                                                                        {1980.f, 8.48f},
                                                                                        {1860.f, 7.84f},
                                                                                        {1740.f, 7.2f},
                                                                                        {2040.f, 8.8f},
                                                                                        {1800.f, 7.52f},
                                                                                        {1950.f, 8.31f},
                                                                                        {1830.f, 7.68f},
                                                                                        {1770.f, 7.36f}}};

namespace {

// A prize comes with a first draw of 1 to 100 at most this.
constexpr int PRIZE_CHANCE = 69;
// The prize by a second draw c of 0 to 100: the first row whose upper bound c does not pass.
constexpr int PRIZE_UPPER_BOUNDS[LuckyWheel::PRIZE_COUNT] = {30, 50, 70, 80, 90, 93, 95, 100};
// A no-prize spin's own draw of 1 to 100: from this on the first stop, below it the second.
constexpr int FIRST_NO_PRIZE_STOP_FROM = 50;
// The random spread around a stop. Resting angles lie at least 30 degrees apart, so with 10 either
// way two neighbouring stops still keep 10 degrees between them.
constexpr int STOP_OFFSET_DEGREES = 10;

constexpr float LABEL_CHARACTER_OFFSET = -9.f;
constexpr float COUNTDOWN_SECONDS = 1.f;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_MINUTE = 60;
// From 21:00 the next window is the next day's: half a day on lands on that day.
constexpr time_t HALF_A_DAY = 12 * SECONDS_PER_HOUR;
// A window covers its start hour and the one after it. LAST_WINDOW_HOUR is that second evening
// hour, so it has to move together with EVENING_WINDOW_HOUR.
constexpr int NOON_WINDOW_HOUR = 11;
constexpr int EVENING_WINDOW_HOUR = 19;
constexpr int LAST_WINDOW_HOUR = 20;

// Seconds since 1970 of a calendar time read in the device's time zone.
time_t localSeconds(std::tm calendar) {
    // A negative value lets mktime work out daylight saving for that date. The calendar is taken
    // by value because mktime rewrites the one it is given.
    calendar.tm_isdst = -1;
    return std::mktime(&calendar);
}

// The start of the next window seen from `now` (a window already open starts at its hour).
std::tm nextWindowStart(const std::tm& now) {
    std::tm target = now;
    // Hours 0 to 10 lead to 11:00 and hours 11 to 18 to 19:00 of the same day. Hours 19 and 20
    // match no branch and keep their own hour, so the start is not after `now` and the countdown
    // ends on its first tick.
    if (now.tm_hour <= NOON_WINDOW_HOUR - 1) {
        target.tm_hour = NOON_WINDOW_HOUR;
    } else if (now.tm_hour <= EVENING_WINDOW_HOUR - 1) {
        target.tm_hour = EVENING_WINDOW_HOUR;
    } else if (now.tm_hour > LAST_WINDOW_HOUR) {
        // Going through seconds carries the date over month and year ends. 21:30 on the 31st
        // becomes 09:30 on the 1st, and setting the hour then gives 11:00 on the 1st.
        const time_t later = localSeconds(now) + HALF_A_DAY;
        localtime_r(&later, &target);
        target.tm_hour = NOON_WINDOW_HOUR;
    }
    target.tm_min = 0;
    target.tm_sec = 0;
    // The flag copied from `now` may not hold at the target hour, so mktime decides it afresh.
    target.tm_isdst = -1;
    // normalised: the day of month of the window
    const time_t seconds = std::mktime(&target);
    localtime_r(&seconds, &target);
    return target;
}

std::string twoDigits(int value) {
    // Only 0 to 9 get a leading zero; a value of three digits would be shown whole.
    return (value <= 9 ? "0" : "") + Util::TtoS(value);
}

// The labels stay null when the layout could not be bound, yet the countdown still ticks, so each
// write checks first.
void writeLabel(engine::ui::TextAtlas* label, const std::string& text) {
    if (label) {
        label->setString(text);
    }
}

} // namespace

// 0 doubles as "no window": m_nWindowKey starts at it, and update and the spin handler refuse to
// act on it.
int32_t LuckyWheel::windowKeyOf(int hour) {
    if (hour == NOON_WINDOW_HOUR || hour == NOON_WINDOW_HOUR + 1) {
        return NOON_WINDOW_KEY;
    }
    if (hour == EVENING_WINDOW_HOUR || hour == LAST_WINDOW_HOUR) {
        return EVENING_WINDOW_KEY;
    }
    return 0;
}

int32_t LuckyWheel::getRewardIndex() {
    if (Util::random(1, 100) > PRIZE_CHANCE) {
        return NO_PRIZE;
    }
    // Dividing 1 to 10000 by 100 drops the remainder, so 0 to 100 can come out but the ends are
    // rarer: 0 has 99 source values, 100 only one. A draw of 72 passes the bounds 30, 50 and 70
    // and stops at 80, index 3, which is 20 coal. The last bound must stay 100 to cover the top
    // draw.
    const int draw = Util::random(1, 10000) / 100;
    for (int32_t index = 0; index < PRIZE_COUNT; ++index) {
        if (draw <= PRIZE_UPPER_BOUNDS[index]) {
            return index;
        }
    }
    return PRIZE_COUNT - 1;
}

LuckyWheel* LuckyWheel::create() {
    return engine::initAndAutorelease(new LuckyWheel());
}

LuckyWheel::~LuckyWheel() = default;

bool LuckyWheel::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    Player* player = Player::getInstance();
    // The profile is reset before the login is sent, so the reset cannot wipe out the answer and a
    // flag left from earlier cannot open a window.
    player->m_bSuppressCallback = true;
    player->m_bMealTime = false;
    player->m_tmServerTime = std::tm{};
    // The answer writes the server time and the window flag into the profile; it calls nobody back.
    cloudLogin([](bool, void*) {});
    scheduleUpdate();
    schedule(&LuckyWheel::updateElapseTime, COUNTDOWN_SECONDS);
    initWidgets();
    return true;
}

void LuckyWheel::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "LuckyDiskPanel", m_emptyTouchCallback},
        {&m_ptrLuckyDiskPanel1, "LuckyDiskPanel1", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_Disk, "LuckyDisk_Disk", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_Hand, "LuckyDisk_Hand", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_TimeHour, "LuckyDisk_TimeHour", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_TimeMin, "LuckyDisk_TimeMin", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_TimeSec, "LuckyDisk_TimeSec", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_GetRewardText, "LuckyDisk_GetRewardText", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_GetRewardTip1, "LuckyDisk_GetRewardTip1", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_GetRewardTip2, "LuckyDisk_GetRewardTip2", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_GetRewardTipPanel, "LuckyDisk_GetRewardTipPanel", m_emptyTouchCallback},
        {&m_ptrLuckyDisk_GetRewardButton, "LuckyDisk_GetRewardButton",
         touchHandler(&LuckyWheel::getRewardButtonCallback)},
        {&m_ptrLuckyDisk_TryButton, "LuckyDisk_TryButton", touchHandler(&LuckyWheel::tryButtonCallback)},
    };
    if (!initLayout(layout, rows)) {
        return; // the reader has logged the path; the wheel shows its title bar only
    }
    layerOffsetAdjustment(m_ptrLuckyDiskPanel1, TITLE_PICTURE, "");
    for (engine::ui::TextAtlas* label :
         {m_ptrLuckyDisk_TimeHour, m_ptrLuckyDisk_TimeMin, m_ptrLuckyDisk_TimeSec}) {
        if (label) {
            label->setCharacterOffset(LABEL_CHARACTER_OFFSET);
            label->setString("00");
        }
    }
    // The button starts grey and untouchable; update lights it once a window is open and unspent.
    setSpinButtonActive(false);
    if (m_ptrLuckyDisk_GetRewardTipPanel) {
        m_ptrLuckyDisk_GetRewardTipPanel->setLocalZOrder(PRIZE_PANEL_Z_ORDER);
    }
}

// the window

void LuckyWheel::openWindow(int32_t key, int32_t dayOfMonth) {
    m_nWindowKey = key;
    m_nWindowDay = dayOfMonth;
}

// Both values must match. A spin at noon on the 5th (key 12, day 5) leaves the evening window of
// the same day (key 8, day 5) free.
bool LuckyWheel::isWindowSpent() const {
    const Player* player = Player::getInstance();
    return player->m_nWheelClickDate == m_nWindowDay && player->m_nWheelClickClock == m_nWindowKey;
}

void LuckyWheel::update(float) {
    const Player* player = Player::getInstance();
    if (!player->m_bMealTime) {
        return;
    }
    // Opened by the login's answer: the window of its hour.
    if (m_nWindowKey == 0) {
        // Runs only while no key is fixed, so a window opened by the countdown keeps its own key
        // and day. If the server hour lies in neither window, the key stays 0 and the next frame
        // tries again.
        openWindow(windowKeyOf(player->m_tmServerTime.tm_hour), player->m_tmServerTime.tm_mday);
    }
    if (m_nWindowKey == 0 || isWindowSpent()) {
        return;
    }
    setSpinButtonActive(true);
}

void LuckyWheel::updateElapseTime(float) {
    Player* player = Player::getInstance();
    if (player->m_bMealTime || !isValidCurrentTime()) {
        return;
    }
    // m_tmServerTime is not advanced here, so the target stays the same from tick to tick and the
    // tick count alone measures the time passed.
    const std::tm target = nextWindowStart(player->m_tmServerTime);
    // With a server time of 18:59:50 the first tick gives 10 - 1 = 9 and the tenth gives 0, which
    // opens the window. Ticks before the server time is known return earlier and are not counted.
    const time_t remaining =
        localSeconds(target) - localSeconds(player->m_tmServerTime) - (m_nCountDownTicks + 1);
    ++m_nCountDownTicks;
    if (remaining > 0) {
        setElapseTimeString(static_cast<int>(remaining));
        return;
    }
    player->m_bMealTime = true;
    // The key comes from the target, not from the server time, which still holds the hour before
    // the window: 18:59 would give key 0.
    openWindow(windowKeyOf(target.tm_hour), target.tm_mday);
    setElapseTimeString(0);
}

void LuckyWheel::setElapseTimeString(int seconds) {
    // 3725 seconds show as 01, 02 and 05.
    writeLabel(m_ptrLuckyDisk_TimeHour, twoDigits(seconds / SECONDS_PER_HOUR));
    writeLabel(m_ptrLuckyDisk_TimeMin, twoDigits(seconds % SECONDS_PER_HOUR / SECONDS_PER_MINUTE));
    writeLabel(m_ptrLuckyDisk_TimeSec, twoDigits(seconds % SECONDS_PER_MINUTE));
}

// The zeroed calendar set by init and onExit counts as unknown. A day of month is never 0 in a
// real date.
bool LuckyWheel::isValidCurrentTime() const {
    const std::tm& serverTime = Player::getInstance()->m_tmServerTime;
    return serverTime.tm_year != 0 && serverTime.tm_mday != 0;
}

void LuckyWheel::setSpinButtonActive(bool active) {
    engine::ui::Button* button = m_ptrLuckyDisk_TryButton;
    if (!button) {
        return;
    }
    button->setTouchEnabled(active);
    if (!active) {
        Util::createGreyEffectOnWidget(button, "");
        return;
    }
    // Removes every grey overlay of that name, not just one. With none left it does nothing, which
    // matters because update calls this each frame while the window is unspent.
    while (button->getChildByName(Util::GREY_EFFECT_NAME)) {
        button->removeChildByName(Util::GREY_EFFECT_NAME);
    }
}

// the spin

void LuckyWheel::tryButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !m_ptrLuckyDisk_Disk) {
        return;
    }
    Player* player = Player::getInstance();
    // Repeats update's conditions at the tap itself, so the handler does not depend on the
    // button's state being current.
    if (!player->m_bMealTime || m_nWindowKey == 0 || isWindowSpent()) {
        return;
    }
    // The outcome is settled here, before the disk moves; the member carries it to spinEnd when
    // the turn is over.
    m_nRewardIndex = getRewardIndex();
    const int offset = Util::random(-STOP_OFFSET_DEGREES, STOP_OFFSET_DEGREES);
    // Prize 3 turns to STOPS[5], 2040 degrees in 8.8 seconds. Without a prize the index is
    // replaced below by one of the first two stops.
    size_t stop = static_cast<size_t>(m_nRewardIndex + 2);
    if (m_nRewardIndex == NO_PRIZE) {
        stop = Util::random(1, 100) >= FIRST_NO_PRIZE_STOP_FROM ? 0 : 1;
    }
    const auto& [degrees, seconds] = STOPS[stop];
    // The disk's actions end with the wheel: a wheel closed before the stop grants nothing.
    m_ptrLuckyDisk_Disk->runAction(
        engine::Sequence::create(engine::EaseExponentialOut::create(
                                     engine::RotateBy::create(seconds, degrees + static_cast<float>(offset))),
                                 engine::CallFunc::create([this] { spinEnd(); })));
    setSpinButtonActive(false);
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        if (menu->m_ptrMainMenu_LuckyDiskButton) {
            menu->m_ptrMainMenu_LuckyDiskButton->removeChildByName(MainMenuScene::RED_SPOT_NAME);
        }
    }
    // Once this pair is stored isWindowSpent is true, so update stops relighting the button and a
    // second tap returns early. Saving now, not at the stop, keeps the spin used even if the wheel
    // closes while turning.
    player->m_nWheelClickClock = m_nWindowKey;
    player->m_nWheelClickDate = m_nWindowDay;
    player->save2Flash();
}

// The grant comes first so that the title bars refreshed by setGetRewardImage show the new totals.
void LuckyWheel::spinEnd() {
    saveReward(m_nRewardIndex);
    setGetRewardImage(m_nRewardIndex);
}

void LuckyWheel::saveReward(int32_t index) {
    // Keeps NO_PRIZE from indexing the table; the profile is then neither changed nor saved.
    if (index < 0 || index >= PRIZE_COUNT) {
        return;
    }
    Player* player = Player::getInstance();
    const auto& [type, amount] = LUCK_REWARD[static_cast<size_t>(index)];
    switch (type) {
    case COAL:
        // Coal is held as single entries, not as a count: a prize of 20 appends 20 supplies.
        player->m_vSupplies.insert(player->m_vSupplies.end(), static_cast<size_t>(amount),
                                   Supply(Supply::Coal));
        break;
    case COINS:
        player->m_nCoin += amount;
        break;
    case DIAMONDS:
        player->m_nDiamond += amount;
        break;
    }
    player->save2Flash();
}

void LuckyWheel::setGetRewardImage(int32_t index) {
    // Everything is shown first and the tips hidden again below for no prize, so the panel looks
    // right whatever its earlier state.
    const bool prize = index >= 0 && index < PRIZE_COUNT;
    for (engine::ui::Widget* widget : {static_cast<engine::ui::Widget*>(m_ptrLuckyDisk_GetRewardTipPanel),
                                       static_cast<engine::ui::Widget*>(m_ptrLuckyDisk_GetRewardTip1),
                                       static_cast<engine::ui::Widget*>(m_ptrLuckyDisk_GetRewardTip2)}) {
        if (widget) {
            widget->setVisible(true);
        }
    }
    if (TitleLayer* title = getTitleLayer()) {
        title->refreshLabel();
    }
    // The main menu has a title bar of its own, which would otherwise keep showing the old
    // amounts. It is skipped when no menu exists.
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        if (TitleLayer* title = menu->getTitleLayer()) {
            title->refreshLabel();
        }
    }
    if (m_ptrLuckyDisk_GetRewardText) {
        m_ptrLuckyDisk_GetRewardText->loadTexture(prize ? PRIZE_PICTURES[static_cast<size_t>(index)]
                                                        : NO_PRIZE_PICTURE,
                                                  engine::ui::TextureResType::PLIST);
    }
    if (!prize) {
        for (engine::ui::Widget* tip : {m_ptrLuckyDisk_GetRewardTip1, m_ptrLuckyDisk_GetRewardTip2}) {
            if (tip) {
                tip->setVisible(false);
            }
        }
    }
}

void LuckyWheel::getRewardButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && m_ptrLuckyDisk_GetRewardTipPanel) {
        m_ptrLuckyDisk_GetRewardTipPanel->setVisible(false);
    }
}

// The flag and the server time live in the shared profile and would outlast this layer. The
// recorded spin is left alone, so reopening the wheel in the same window still finds it spent.
void LuckyWheel::onExit() {
    Player* player = Player::getInstance();
    player->m_bMealTime = false;
    player->m_tmServerTime = std::tm{};
    LayerInterface::onExit();
}
