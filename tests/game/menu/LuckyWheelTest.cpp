// The lucky wheel over the main menu: its windows and what a spin records, the countdown to the next
// window, the draw and the stops, the prizes, and the menu's red spot by the device clock.
#include "game/menu/LuckyWheel.h"

#include "engine/network/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Supply.h"
#include "game/services/Networker.h"
#include "game/services/RandomScript.h"
#include "game/services/Util.h"
#include "support/MenuFixture.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// A local calendar time (the tests run at UTC): day of month, hour, minute, second of June 2015, or
// of a later month.
std::tm localTime(int day, int hour, int minute, int second = 0, int month = 5) {
    // tm counts years from 1900 and months from 0, so 115 is 2015 and the default month 5 is June;
    // the row of a later month passes 6 for July.
    std::tm time{};
    time.tm_year = 115;
    time.tm_mon = month;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    // A negative tm_isdst leaves it to mktime to work out daylight saving, and localtime_r then
    // rewrites the whole struct from the resulting instant, weekday and day of the year included.
    time.tm_isdst = -1;
    const time_t seconds = std::mktime(&time);
    localtime_r(&seconds, &time);
    return time;
}

// Gives each test an empty purse, an empty supply bag, no recorded spin and a menu past its entry,
// so whatever a test finds in the profile afterwards comes from its own wheel.
class LuckyWheelTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        // The zone is set before anything reads a time; without it mktime and the hours checked
        // against the windows would depend on the machine that runs the tests.
        setenv("TZ", "UTC", 1);
        tzset();
        MenuFixture::SetUp();
        player()->m_nCoin = 0;
        player()->m_nDiamond = 0;
        // With this step done the first lesson does not start, whose mask would lie over the map
        // and take the taps.
        player()->m_nGuideStep2 = 1;
        player()->m_vSupplies.clear();
        player()->m_nWheelClickClock = 0;
        player()->m_nWheelClickDate = 0;
        menu = MainMenuScene::create();
        scene->addChild(menu);
        runPastMenuEntry();
    }
    void TearDown() override {
        // The clock and the random script are static and outlive the fixture, so a fixed time or
        // leftover draws would otherwise reach the next test.
        engine::Clock::useSystemClocks();
        Util::scriptRandom({});
        MenuFixture::TearDown();
    }

    // Returns a wheel that has no server time yet. A test then calls serverAnswers() in place of
    // the login and runs a frame, in which the wheel takes the answer up and sets its button.
    LuckyWheel* openWheel() {
        LuckyWheel* wheel = LuckyWheel::create();
        menu->addChild(wheel);
        runFrames(1); // the login fails at once here: no origin
        return wheel;
    }
    // What the login's answer writes: the server time, and the window flag in the windows' hours.
    static void serverAnswers(const std::tm& time) {
        player()->m_tmServerTime = time;
        // windowKeyOf() gives 0 outside the windows, so 11:30 (key 12) raises the flag and 13:30
        // (key 0) leaves it down.
        player()->m_bMealTime = LuckyWheel::windowKeyOf(time.tm_hour) != 0;
    }
    // Reads the state from two places, the touch flag and the grey cover, and reports a failure
    // when they disagree, so each call also checks that a grey button cannot be tapped.
    static bool isActive(const LuckyWheel* wheel) {
        const engine::ui::Button* button = wheel->m_ptrLuckyDisk_TryButton;
        const bool grey = button->getChildByName(Util::GREY_EFFECT_NAME) != nullptr;
        EXPECT_EQ(button->isTouchEnabled(), !grey) << "touch and grey go together";
        return button->isTouchEnabled();
    }
    // Joins the three separate labels into one string such as 13:44:59, so a test compares the
    // whole time at once.
    static std::string countdown(const LuckyWheel* wheel) {
        return wheel->m_ptrLuckyDisk_TimeHour->getString() + ":" +
               wheel->m_ptrLuckyDisk_TimeMin->getString() + ":" + wheel->m_ptrLuckyDisk_TimeSec->getString();
    }
    // Taps the spin button and runs frames until the disk has stopped.
    void spinToTheStop(LuckyWheel* wheel) {
        tapWidget(wheel->m_ptrLuckyDisk_TryButton);
        runFrames(9 * 60);
    }

    MainMenuScene* menu = nullptr;
};

} // namespace

// Which window the wheel stands in and whether its spin is spent, by the server time and the last spin
// recorded.
TEST_F(LuckyWheelTest, TheSpinButtonIsActiveOnceAWindowUntilItsSpin) {
    // A record is a window key, 12 for noon or 8 for the evening, and a day of the month. The
    // window is spent when both match. No month is kept, so a noon spin on 5 June also blocks noon
    // on 5 July, as the fifth row expects.
    const struct {
        const char* label;
        std::tm server;
        int32_t clock, date; // the last spin recorded
        bool active;
    } rows[] = {
        {"11:30, nothing recorded", localTime(5, 11, 30), 0, 0, true},
        {"11:30, the noon window spun today", localTime(5, 11, 30), 12, 5, false},
        {"19:05 after a spin at 12:50", localTime(5, 19, 5), 12, 5, true},
        {"19:10 of the next day after a spin at 20:30", localTime(6, 19, 10), 8, 5, true},
        {"the same day of a later month", localTime(5, 11, 10, 0, 6), 12, 5, false},
        {"13:30, between the windows", localTime(5, 13, 30), 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        player()->m_nWheelClickClock = row.clock;
        player()->m_nWheelClickDate = row.date;
        LuckyWheel* wheel = openWheel();
        EXPECT_FALSE(isActive(wheel)) << "before the answer";
        serverAnswers(row.server);
        runFrames(1);
        EXPECT_EQ(isActive(wheel), row.active);
        // Leaving the menu clears the server time and the window flag, so the next row's wheel
        // again starts without an answer.
        wheel->removeFromParent();
    }
}

// Follows one spin in each window: 12:50 must record key 12 with day 5, and 20:30 key 8 with day
// 7. The second row can spin although the first was recorded, because its key and day differ.
TEST_F(LuckyWheelTest, ASpinRecordsItsWindowAndGreysTheButtonUntilTheNextWindow) {
    const struct {
        std::tm server;
        int32_t key;
    } rows[] = {{localTime(5, 12, 50), 12}, {localTime(7, 20, 30), 8}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        LuckyWheel* wheel = openWheel();
        serverAnswers(row.server);
        runFrames(1);
        ASSERT_TRUE(isActive(wheel));
        // Reset right before the tap, so that the one save counted is the tap's own; the spin is
        // stored before the disk has stopped, and closing the wheel early cannot win it back.
        saves = 0;
        tapWidget(wheel->m_ptrLuckyDisk_TryButton);
        EXPECT_EQ(player()->m_nWheelClickClock, row.key);
        EXPECT_EQ(player()->m_nWheelClickDate, row.server.tm_mday);
        EXPECT_EQ(saves, 1) << "recorded at the tap";
        runFrames(2);
        EXPECT_FALSE(isActive(wheel));
        // The covers are counted by name, since getChildByName() would find the first and hide a
        // second one stacked on it by repeated greying.
        size_t covers = 0;
        for (engine::Node* child : wheel->m_ptrLuckyDisk_TryButton->getChildren()) {
            covers += child->getName() == Util::GREY_EFFECT_NAME;
        }
        EXPECT_EQ(covers, 1u);
        wheel->removeFromParent();
    }
}

TEST_F(LuckyWheelTest, TheCountdownTicksToTheNextWindowAndOpensItForOneSpin) {
    LuckyWheel* wheel = openWheel();
    serverAnswers(localTime(5, 10, 59, 30));
    // At 60 frames a second this is just over one second, enough for a single tick: 30 seconds
    // remain from 10:59:30 to 11:00, and the tick leaves 29.
    runFrames(61);
    EXPECT_EQ(countdown(wheel), "00:00:29");
    EXPECT_FALSE(isActive(wheel));
    // Another 29 ticks bring the countdown to zero, and the wheel itself must then raise the
    // window flag and take the noon key, with no second answer from the server.
    runFrames(29 * 60);
    EXPECT_EQ(countdown(wheel), "00:00:00");
    EXPECT_TRUE(player()->m_bMealTime);
    EXPECT_EQ(wheel->getWindowKey(), LuckyWheel::NOON_WINDOW_KEY);
    // The button follows on the frame after the window has opened.
    runFrames(1);
    ASSERT_TRUE(isActive(wheel));

    tapWidget(wheel->m_ptrLuckyDisk_TryButton);
    // The server's time was 10:59:30, whose hour lies in no window, so the key has to come from
    // the window that the countdown opened.
    EXPECT_EQ(player()->m_nWheelClickClock, 12) << "the window's key, not the stored hour's";
    EXPECT_EQ(player()->m_nWheelClickDate, 5);
    runFrames(60);
    EXPECT_FALSE(isActive(wheel)) << "one spin only";
    saves = 0;
    // Calling the callback directly goes past the disabled touch of the grey button, which shows
    // that the callback refuses a second spin by itself. A second turn would show as a second
    // running action on the disk.
    wheel->tryButtonCallback(wheel->m_ptrLuckyDisk_TryButton, TouchType::ENDED);
    EXPECT_EQ(wheel->m_ptrLuckyDisk_Disk->getNumberOfRunningActions(), 1u) << "the first spin's turn alone";
    EXPECT_EQ(saves, 0);
}

// From 21:00 the next window is the next day's noon window.
TEST_F(LuckyWheelTest, LateInTheEveningTheCountdownRunsToTheNextNoon) {
    LuckyWheel* wheel = openWheel();
    serverAnswers(localTime(5, 21, 15));
    // One tick by hand: from 21:15 to 11:00 the next day is 2:45 plus 11:00, or 13:45:00, and the
    // tick takes one second off.
    wheel->updateElapseTime(1.f);
    EXPECT_EQ(countdown(wheel), "13:44:59");
    // The field counts the ticks already passed, not those left. The whole wait is 49500 seconds,
    // so 49499 puts the next tick exactly at its end.
    wheel->m_nCountDownTicks = 13 * 3600 + 45 * 60 - 1;
    wheel->updateElapseTime(1.f);
    EXPECT_EQ(countdown(wheel), "00:00:00");
    EXPECT_EQ(wheel->getWindowKey(), LuckyWheel::NOON_WINDOW_KEY);
    // The opened window belongs to the 6th although the server's answer was given on the 5th; the
    // day has to move on with the window.
    EXPECT_EQ(wheel->getWindowDay(), 6);
}

TEST_F(LuckyWheelTest, WithoutAServerAnswerTheLabelsStayZeroAndTheButtonGrey) {
    LuckyWheel* wheel = openWheel();
    // Three seconds give the tick time to fire, and without a server time it must neither count
    // nor open a window.
    runFrames(3 * 60);
    EXPECT_EQ(countdown(wheel), "00:00:00");
    EXPECT_FALSE(isActive(wheel));
    EXPECT_EQ(wheel->m_ptrLuckyDisk_TimeSec->getCharacterOffset(), -9.f);
}

TEST_F(LuckyWheelTest, SecondsAreShownAsHoursMinutesAndSeconds) {
    LuckyWheel* wheel = openWheel();
    // The rows sit on the carries: 59 is the last value without minutes, 3599 the last without
    // hours, and 3661 is one hour, one minute and one second, which also shows the padding to two
    // digits.
    const struct {
        int seconds;
        const char* shown;
    } rows[] = {{0, "00:00:00"}, {9, "00:00:09"}, {59, "00:00:59"}, {3599, "00:59:59"}, {3661, "01:01:01"}};
    for (const auto& row : rows) {
        wheel->setElapseTimeString(row.seconds);
        EXPECT_EQ(countdown(wheel), row.shown) << row.seconds;
    }
}

// The first draw decides whether there is a prize, 69 and below winning, and the second picks it.
// The rows take both ends of the ranges: 3099 still gives index 0 and 3100 gives 1. An index of -1
// means no prize.
TEST_F(LuckyWheelTest, TheDrawGivesAPrizeWithChance69In100AndPicksItByRanges) {
    const struct {
        std::vector<int> draws;
        int32_t index;
    } rows[] = {
        {{70}, -1},     {{100}, -1},    {{69, 3099}, 0}, {{1, 1}, 0},    {{69, 3100}, 1}, {{1, 5099}, 1},
        {{1, 5100}, 2}, {{1, 7099}, 2}, {{1, 7100}, 3},  {{1, 8099}, 3}, {{1, 8100}, 4},  {{1, 9099}, 4},
        {{1, 9100}, 5}, {{1, 9399}, 5}, {{1, 9400}, 6},  {{1, 9599}, 6}, {{1, 9600}, 7},  {{1, 10000}, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.draws.front() << "," << row.draws.back());
        Util::scriptRandom(row.draws);
        EXPECT_EQ(LuckyWheel::getRewardIndex(), row.index);
        // Nothing may be left in the script: a win uses two draws, while a loss such as 70 uses
        // one and never asks for a range.
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    }
}

// Each prize stops at its entry, the offset added, and is granted and shown when the disk stops; no
// prize stops on one of its two entries and saves nothing at the stop.
TEST_F(LuckyWheelTest, EachPrizeStopsAtItsEntryAndIsGrantedWhenTheDiskStops) {
    // In the first row 1 wins, 100 picks index 0 and -10 shifts the stop, so the disk turns 1980 -
    // 10 = 1970 degrees, five full turns and 170. A losing row has no range draw: after 70 come
    // the offset 0 and the stop, where 50 leads to 1890 and 49 to 1710.
    const struct {
        std::vector<int> draws; // prize, range, offset, the no-prize stop
        float turn;
        int32_t coins, diamonds, coal;
        const char* picture;
    } rows[] = {
        {{1, 100, -10}, 1980 - 10, 100, 0, 0, "LuckyDisk_Coin100.png"},
        {{1, 3100, 0}, 1860, 500, 0, 0, "LuckyDisk_Coin500.png"},
        {{1, 5100, 10}, 1740 + 10, 1000, 0, 0, "LuckyDisk_Coin1000.png"},
        {{1, 7100, 3}, 2040 + 3, 0, 0, 20, "LuckyDisk_Coal20.png"},
        {{1, 8100, -3}, 1800 - 3, 0, 0, 50, "LuckyDisk_Coal50.png"},
        {{1, 9100, 0}, 1950, 0, 10, 0, "LuckyDisk_Diamond10.png"},
        {{1, 9400, 0}, 1830, 0, 50, 0, "LuckyDisk_Diamond50.png"},
        {{1, 9600, 0}, 1770, 0, 100, 0, "LuckyDisk_Diamond100.png"},
        {{70, 0, 50}, 1890, 0, 0, 0, "LuckyDisk_GetNone.png"},
        {{70, 0, 49}, 1710, 0, 0, 0, "LuckyDisk_GetNone.png"},
    };
    // A full bag takes the coal all the same.
    player()->m_vSupplies = {Supply(Supply::Drug), Supply(Supply::SuperDrug), Supply(Supply::HealBottle)};
    // Adds 5 x 4 = 20 fragments to the three supplies. The assertion below makes sure that this
    // really fills the bag, as the coal rows would prove nothing with room left.
    for (int part = 0; part < 5; ++part) {
        for (int serial = 0; serial < 4; ++serial) {
            player()->m_vFragments.emplace_back(static_cast<Equipment::Serial>(serial),
                                                static_cast<Equipment::Type>(part), true, 0, 1, 0, 0);
        }
    }
    ASSERT_GE(Player::getSupplyBagUsedSize(), Player::SUPPLY_BAG_SIZE);
    int day = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.picture);
        LuckyWheel* wheel = openWheel();
        // Each row plays on a day of its own, from the 2nd to the 11th; on a shared day the first
        // row's noon spin would leave the button grey for the rest.
        serverAnswers(localTime(++day, 11, 30));
        runFrames(1);
        // The same profile serves all the rows and keeps its winnings, so the grants are measured
        // as differences from here.
        const int32_t coins = player()->m_nCoin, diamonds = player()->m_nDiamond;
        const int32_t coal = Supply::countOf(player()->m_vSupplies, Supply::Coal);
        const float start = wheel->m_ptrLuckyDisk_Disk->getRotation();
        Util::scriptRandom(row.draws);
        tapWidget(wheel->m_ptrLuckyDisk_TryButton);
        // The draws are used up at the tap, so the outcome is settled before the disk starts to
        // turn.
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
        // Cleared after the tap, whose own save records the spin; what is counted from here is the
        // save that comes with the grant.
        saves = 0;
        // Nine seconds of frames, enough for the disk to come to rest and the panel to open.
        runFrames(9 * 60);
        EXPECT_NEAR(wheel->m_ptrLuckyDisk_Disk->getRotation() - start, row.turn, 0.01f);
        EXPECT_EQ(player()->m_nCoin - coins, row.coins);
        EXPECT_EQ(player()->m_nDiamond - diamonds, row.diamonds);
        EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Coal) - coal, row.coal);
        const bool prize = std::string(row.picture) != LuckyWheel::NO_PRIZE_PICTURE;
        EXPECT_EQ(saves, prize ? 1 : 0);
        EXPECT_TRUE(wheel->m_ptrLuckyDisk_GetRewardTipPanel->isVisible());
        EXPECT_EQ(wheel->m_ptrLuckyDisk_GetRewardText->getTextureFile(), row.picture);
        EXPECT_EQ(wheel->m_ptrLuckyDisk_GetRewardTip1->isVisible(), prize);
        EXPECT_EQ(wheel->m_ptrLuckyDisk_GetRewardTip2->isVisible(), prize);
        tapWidget(wheel->m_ptrLuckyDisk_GetRewardButton);
        EXPECT_FALSE(wheel->m_ptrLuckyDisk_GetRewardTipPanel->isVisible());
        wheel->removeFromParent();
    }
}

// Closed while the disk turns: the spin is spent, nothing is granted and no panel comes.
TEST_F(LuckyWheelTest, AWheelClosedBeforeTheStopGrantsNothing) {
    LuckyWheel* wheel = openWheel();
    serverAnswers(localTime(5, 19, 30));
    runFrames(1);
    Util::scriptRandom({1, 9600, 0}); // 100 diamonds
    tapWidget(wheel->m_ptrLuckyDisk_TryButton);
    runFrames(60);
    // A weak reference can be asked whether the wheel has been freed, where the plain pointer
    // would dangle after the removal.
    const engine::WeakRef<LuckyWheel> watch(wheel);
    wheel->removeFromParent();
    // Runs well past the moment the disk would have stopped, so a grant still pending from the
    // removed wheel would show here.
    runFrames(9 * 60);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(player()->m_nDiamond, 0);
    EXPECT_EQ(player()->m_nWheelClickClock, 8);
    EXPECT_EQ(player()->m_nWheelClickDate, 5);
    EXPECT_FALSE(player()->m_bMealTime) << "cleared on exit";
    // No real date has day 0, so this shows the server time back in its cleared state.
    EXPECT_EQ(player()->m_tmServerTime.tm_mday, 0);

    // The record lives in the profile and outlasts the wheel: 19:40 is still the evening window of
    // the 5th, and reopening gives no second try.
    LuckyWheel* again = openWheel();
    serverAnswers(localTime(5, 19, 40));
    runFrames(1);
    EXPECT_FALSE(isActive(again)) << "the window's spin is spent";
}

// The wheel's own login may answer after the wheel has gone: nothing runs on it, and the next opening
// starts from a cleared window.
TEST_F(LuckyWheelTest, AWheelClosedBeforeItsLoginAnswersHearsNothing) {
    // Each constant is a header line of name and value, and the cut after the colon and the space
    // passes on the value alone.
    tools::LoopbackCloud cloud(Networker::Application_Id.substr(Networker::Application_Id.find(": ") + 2),
                               Networker::REST_API_Key.substr(Networker::REST_API_Key.find(": ") + 2));
    ASSERT_TRUE(cloud.start());
    cloud.setClock(1435541975 + 11 * 3600); // decoded 11:38 UTC
    // The delay keeps the answer back until the wheel has been removed and freed.
    cloud.setDelay(0.2);
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setOrigin(cloud.getOrigin());
    client->setTimeoutCap(5.0);
    // Alternates short real sleeps with frames, because the answer travels in real time while its
    // handling needs frames. The ten-second deadline turns a lost answer into a failed assertion
    // instead of an endless loop.
    const auto answered = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runFrames(1);
        } while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline);
        return client->getPendingCount() == 0;
    };

    LuckyWheel* wheel = LuckyWheel::create();
    menu->addChild(wheel);
    const engine::WeakRef<LuckyWheel> watch(wheel);
    wheel->removeFromParent();
    runFrames(1);
    // The wheel has to be gone before the answer comes; otherwise the rest would not test a late
    // answer, so the test stops here.
    ASSERT_TRUE(watch.expired());
    ASSERT_TRUE(answered());
    EXPECT_TRUE(player()->m_bMealTime) << "the late answer is still written";
    // An open wheel keeps this flag up, and it must be down again once the wheel has closed.
    EXPECT_FALSE(player()->m_bSuppressCallback);

    cloud.setDelay(0);
    LuckyWheel* next = LuckyWheel::create();
    menu->addChild(next);
    // Checked before a frame runs, so the cleared values come from the opening itself and replace
    // what the late answer had written.
    EXPECT_FALSE(player()->m_bMealTime);
    EXPECT_EQ(player()->m_tmServerTime.tm_year, 0);
    ASSERT_TRUE(answered());
    runFrames(1);
    EXPECT_TRUE(isActive(next));
}

// The menu's red spot follows the device's clock, checked every 60 s from the menu's making.
TEST_F(LuckyWheelTest, TheMenusRedSpotShowsInAWindowNotSpentToday) {
    engine::ui::Button* button = menu->m_ptrMainMenu_LuckyDiskButton;
    // Counts the spots instead of looking for one, so that a repeated check inside a window is
    // caught if it adds a second.
    const auto spots = [button] {
        size_t count = 0;
        for (engine::Node* child : button->getChildren()) {
            count += child->getName() == MainMenuScene::RED_SPOT_NAME;
        }
        return count;
    };
    const auto deviceAt = [](const std::tm& time) {
        // mktime() may rewrite the struct it is given, so it works on a copy and the row stays as
        // written.
        std::tm copy = time;
        engine::Clock::setFixedTime(std::mktime(&copy));
    };
    // The rows run in order on one menu, so the spot must also go away again: it appears at 11:00,
    // stays single at 12:59 and is gone at 13:00. An evening spin on the 5th hides it that day but
    // not on the 6th.
    const struct {
        const char* label;
        std::tm device;
        int32_t clock, date;
        size_t spots;
    } rows[] = {
        {"10:59", localTime(5, 10, 59, 59), 0, 0, 0},
        {"11:00", localTime(5, 11, 0), 0, 0, 1},
        {"12:59, again", localTime(5, 12, 59), 0, 0, 1},
        {"13:00", localTime(5, 13, 0), 0, 0, 0},
        {"19:00", localTime(5, 19, 0), 12, 5, 1},
        {"19:00, spun", localTime(5, 19, 0), 8, 5, 0},
        {"20:59, spun yesterday", localTime(6, 20, 59), 8, 5, 1},
        {"21:00", localTime(6, 21, 0), 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        deviceAt(row.device);
        player()->m_nWheelClickClock = row.clock;
        player()->m_nWheelClickDate = row.date;
        menu->updateLuckyWheel(0.f);
        EXPECT_EQ(spots(), row.spots);
    }

    // the schedule: the first check a minute after the menu was made
    MainMenuScene* fresh = MainMenuScene::create();
    scene->addChild(fresh);
    deviceAt(localTime(7, 11, 10));
    player()->m_nWheelClickClock = 0;
    // 59 seconds fall short of the first check, so the fresh menu shows no spot though its window
    // is open; two more seconds carry it past the minute.
    runFrames(59 * 60);
    EXPECT_EQ(fresh->m_ptrMainMenu_LuckyDiskButton->getChildByName(MainMenuScene::RED_SPOT_NAME), nullptr);
    runFrames(2 * 60);
    EXPECT_NE(fresh->m_ptrMainMenu_LuckyDiskButton->getChildByName(MainMenuScene::RED_SPOT_NAME), nullptr);
}

TEST_F(LuckyWheelTest, TheMenusWheelButtonOpensTheWheelAndASpinTakesItsSpotAway) {
    // The spot is put up by hand, so the test depends neither on the device's clock nor on the
    // minute check.
    menu->addRedSpot(menu->m_ptrMainMenu_LuckyDiskButton, {70, 75});
    menu->buttonCallback(menu->m_ptrMainMenu_LuckyDiskButton, TouchType::ENDED);
    LuckyWheel* wheel = nullptr;
    // Keeps the first child that is a wheel; the cast gives null for the others.
    for (engine::Node* child : menu->getChildren()) {
        wheel = wheel ? wheel : dynamic_cast<LuckyWheel*>(child);
    }
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(player()->m_bSuppressCallback);
    serverAnswers(localTime(5, 11, 30));
    runFrames(2);
    tapWidget(wheel->m_ptrLuckyDisk_TryButton);
    // The tap itself takes the spot away, without waiting for the menu's next check.
    EXPECT_EQ(menu->m_ptrMainMenu_LuckyDiskButton->getChildByName(MainMenuScene::RED_SPOT_NAME), nullptr);
}
