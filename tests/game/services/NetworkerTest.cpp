/*
 * Checks how server answers become player state, and how the waiting panel is built and removed.
 * Most cases are tables of rows run through one loop, with times written as the server sends them
 * and expectations worked out after decoding, which moves them back by 61 minutes. The answer
 * tests share the profile singleton, so each sets the fields it depends on before handling an
 * answer, then compares fields, callback results and the number of saves. Tests that depend on the
 * local calendar set the time zone first, because that setting lasts for the whole process.
 */
#include "game/services/Networker.h"

#include "engine/director/Director.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Widget.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// Seconds since 1970 of a UTC calendar time.
int utc(int year, int month, int day, int hour, int minute, int second = 0) {
    // Zeroed first, then filled with the offsets std::tm uses: years count from 1900 and months
    // from 0, so June 2015 is stored as 115 and 5.
    std::tm calendar{};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    return Util::timegm(calendar);
}

// Replaces any zone already set. tzset() makes the C library read the variable again, so local
// times computed afterwards use the new zone. Nothing restores the old one.
void setTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

// Builds the smallest answer a handler accepts, an object with a single text field. A test that
// needs more fields appends them to the result.
engine::JSONNode answerWith(const char* key, const std::string& text) {
    engine::JSONNode answer = engine::JSONNode::makeObject();
    answer.pushBack(engine::JSONNode(key, text));
    return answer;
}

// Answers go to the profile singleton, which needs a store to save into.
class NetworkerAnswers : public testing::Test {
protected:
    // The store's directory is set before the player is touched, and the player is then put back
    // to its first-time state, since the singleton outlives each test.
    void SetUp() override {
        engine::KeyValueStore::setDirectory(testsupport::dataDir());
        engine::KeyValueStore::setFlushObserver([this](size_t) { ++m_nSaves; });
        m_pPlayer = Player::getInstance();
        m_pPlayer->initPlayerFirstTime();
        // Records the success flag of each report, so tests can check both how often the handler
        // reported and with what result. The data pointer is expected to be null in all of them.
        m_pPlayer->m_callback = [this](bool success, void* data) {
            m_vCalls.push_back(success);
            EXPECT_EQ(data, nullptr);
        };
    }
    // The observer captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { engine::KeyValueStore::setFlushObserver(nullptr); }

    Player* m_pPlayer = nullptr;
    std::vector<bool> m_vCalls;
    // Counts flushes of the store. Setting up the player may already have caused some, so tests
    // compare the count before and after a call instead of its absolute value.
    int m_nSaves = 0;
};

} // namespace

// A readable time loses one hour and one minute, and its seconds are dropped: 01:39:35 becomes
// 00:38:00. The shift can cross a day, a year or a leap day, as 2016-03-01 00:00 becomes
// 2016-02-29 22:59. The last row decodes to 03:14:00 on 2038-01-19, seven seconds before a signed
// 32-bit count of seconds runs out.
TEST(Networker, DecodesServerTimesOneHourAndOneMinuteEarly) {
    const struct {
        const char* text;
        // Zero stands for text that is not a usable time, so callers cannot tell it from the first
        // second of 1970.
        int expected;
    } rows[] = {
        {"2015-06-29T01:39:35.931Z", utc(2015, 6, 29, 0, 38)},
        {"2015-06-29T00:30:00.000Z", utc(2015, 6, 28, 23, 29)},
        {"2016-01-01T00:00:59.999Z", utc(2015, 12, 31, 22, 59)},
        {"2016-03-01T00:00:00Z", utc(2016, 2, 29, 22, 59)},
        {"2015-06-29T01:39", 0},
        {"2015-06T01:39:35", 0},
        {"2015-06-29", 0},
        {"", 0},
        // Pieces beyond int or out of their range, and broken dates, are no time.
        {"-2147483648-06-29T01:39:35Z", 0},
        {"2147483648-06-29T01:39:35Z", 0},
        {"2015-06-29T2147483648:39:35Z", 0},
        {"xx-yy-zzTaa:bb:cc", 0},
        {"2015-13-01T01:39:35Z", 0},
        {"2015-06-00T01:39:35Z", 0},
        {"2015-06-29T25:39:35Z", 0},
        {"2015-06-29T01:60:35Z", 0},
        {"2039-01-01T01:39:35Z", 0},
        {"1969-12-31T01:39:35Z", 0},
        {"2038-01-19T04:15:00Z", utc(2038, 1, 19, 3, 14)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Networker::decodeUtcTime(row.text), row.expected);
    }
}

TEST(Networker, EncodesEveryByteButTheUnreservedOnesForAQuery) {
    EXPECT_EQ(Networker::EncodeURL("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(Networker::EncodeURL(R"({"Code":"A&B #1%"})"), "%7B%22Code%22%3A%22A%26B%20%231%25%22%7D");
    EXPECT_EQ(Networker::EncodeURL("=+/?\n"), "%3D%2B%2F%3F%0A");
    // Three bytes of one UTF-8 character are escaped one by one, with no decoding to a code point.
    EXPECT_EQ(Networker::EncodeURL("\xE7\xA4\xBC"), "%E7%A4%BC");
    // The explicit length keeps the zero byte inside the string. Built from the literal alone, the
    // text would end after the first letter.
    EXPECT_EQ(Networker::EncodeURL(std::string("a\0b", 3)), "a%00b");

    // Values outside 0 to 15 give the zero character instead of a digit, on both sides of the
    // range.
    const struct {
        short value;
        char expected;
    } digits[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}, {16, '\0'}, {-1, '\0'}};
    for (const auto& digit : digits) {
        EXPECT_EQ(Networker::Dec2HexChar(digit.value), digit.expected) << digit.value;
    }
}

// The list needs at least one complete pair. "3,500,4,20" holds two pairs and passes, while
// "0,2,1" leaves an item without a partner. One trailing comma adds no item, so "4,30," still
// counts as a pair. The values themselves are not judged here, as "0,0" passes.
TEST(Networker, RedeemableCodeTypesListItemsInPairs) {
    const struct {
        const char* codeType;
        bool redeemable;
    } rows[] = {{"4,30", true},   {"3,500,4,20", true}, {"0,0", true},   {"4", false},
                {"0,2,1", false}, {"", false},          {"4,30,", true}, {",", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(Networker::isRedeemableCodeType(row.codeType), row.redeemable)
            << '"' << row.codeType << '"';
    }
}

// The day is compared after decoding and in local time. With UTC, 00:59 on the 29th decodes to
// 23:58 on the 28th, still the day of the last login, while 01:01 decodes to 00:00 on the 29th and
// starts a new one.
TEST_F(NetworkerAnswers, LoginStartsANewDayOnTheLocalCalendarOfTheDecodedTime) {
    const struct {
        const char* label;
        // POSIX zone strings count hours west of UTC, so "CST-8" is eight hours ahead and "EST5"
        // five hours behind. Under "CST-8", 17:01 decodes to 16:00 UTC, which is local midnight;
        // under "EST5", 06:01 decodes to 05:00 UTC, again local midnight.
        const char* zone;
        int lastLogin; // decoded seconds
        const char* updatedAt;
        int32_t counterBefore;
        bool newDay;
        // The counter runs from 1 to 15 and then returns to 1. It moves only on a new day, so 4
        // stays 4 later on the same day and becomes 5 on the next.
        int32_t counterAfter;
    } rows[] = {
        {"later the same day", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-29T00:59:00Z", 4, false, 4},
        {"the day turns at 01:01 written", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-29T01:01:00Z", 4, true, 5},
        {"seconds are not read", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-29T01:00:59Z", 4, false, 4},
        {"the fifteenth day starts the cycle again", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-30T08:00:00Z",
         15, true, 1},
        {"year's end", "UTC", utc(2015, 12, 31, 20, 0), "2016-01-01T12:00:00Z", 7, true, 8},
        {"leap year's end", "UTC", utc(2016, 12, 31, 20, 0), "2017-01-01T12:00:00Z", 7, true, 8},
        {"local midnight east of UTC", "CST-8", utc(2015, 6, 28, 12, 0), "2015-06-28T17:01:00Z", 2, true, 3},
        {"just before local midnight east of UTC", "CST-8", utc(2015, 6, 28, 12, 0), "2015-06-28T17:00:00Z",
         2, false, 2},
        {"local midnight west of UTC", "EST5", utc(2015, 6, 28, 12, 0), "2015-06-29T06:01:00Z", 2, true, 3},
        {"never logged in", "UTC", 0, "2015-06-29T08:00:00Z", 0, true, 1},
        // A loaded count outside the cycle starts it again rather than running on (or overflowing).
        {"a count past the cycle", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-30T08:00:00Z", 16, true, 1},
        {"the largest count", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-30T08:00:00Z", INT32_MAX, true, 1},
        {"a negative count", "UTC", utc(2015, 6, 28, 8, 0), "2015-06-30T08:00:00Z", -4, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        setTimeZone(row.zone);
        m_pPlayer->m_nLoginTime = row.lastLogin;
        m_pPlayer->m_nLoginCounter = row.counterBefore;
        // An update answer carries no objectId, so the id already stored must survive it.
        m_pPlayer->m_strLoginID = "kept";
        m_pPlayer->m_bNewDay = false;
        m_vCalls.clear();
        const int savesBefore = m_nSaves;

        EXPECT_TRUE(m_pPlayer->handleCloudLogin(answerWith("updatedAt", row.updatedAt)));
        EXPECT_EQ(m_pPlayer->m_bNewDay, row.newDay);
        EXPECT_EQ(m_pPlayer->m_nLoginCounter, row.counterAfter);
        const int decoded = Networker::decodeUtcTime(row.updatedAt);
        // The stored time moves only when a new day starts. A second login on the same day leaves
        // the first one's time in place.
        EXPECT_EQ(m_pPlayer->m_nLoginTime, row.newDay ? decoded : row.lastLogin);
        // A new day is saved once, and a login on the same day writes nothing.
        EXPECT_EQ(m_nSaves - savesBefore, row.newDay ? 1 : 0);
        EXPECT_EQ(m_pPlayer->m_strLoginID, "kept");
        // Success is reported exactly once either way, since a login on the same day is still a
        // successful login.
        EXPECT_EQ(m_vCalls, std::vector<bool>{true});
    }
}

// A new record counts its day by the same rule as an updated one.
TEST_F(NetworkerAnswers, ACreatedRecordAdvancesTheCounterByTheCyclesRule) {
    setTimeZone("UTC");
    const struct {
        int32_t before;
        int32_t after;
    } rows[] = {{0, 1}, {4, 5}, {14, 15}, {15, 1}, {16, 1}, {INT32_MAX, 1}, {-1, 1}};
    // The same answer is handled for each row, with the same creation time, and the counter still
    // advances each time. A created record therefore counts as a new day without being compared
    // with the stored login time.
    engine::JSONNode answer = answerWith("createdAt", "2015-06-29T08:00:00Z");
    answer.pushBack(engine::JSONNode("objectId", std::string("abc123")));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        m_pPlayer->m_nLoginCounter = row.before;
        EXPECT_TRUE(m_pPlayer->handleCloudLogin(answer));
        EXPECT_EQ(m_pPlayer->m_nLoginCounter, row.after);
        // Unlike an update, a created record brings its own id, which replaces the stored one.
        EXPECT_EQ(m_pPlayer->m_strLoginID, "abc123");
    }
}

TEST_F(NetworkerAnswers, LoginServerTimeIsLocalAndMealHoursAreTheDecodedOnes) {
    setTimeZone("CST-8");
    m_pPlayer->m_nLoginTime = 0;
    m_pPlayer->m_bMealTime = false;
    // 00:30 UTC decodes to 23:29 on the 28th, which is 07:29 on the 29th at eight hours ahead. The
    // three checks below would fail if the stored calendar were in UTC.
    ASSERT_TRUE(m_pPlayer->handleCloudLogin(answerWith("updatedAt", "2015-06-29T00:30:00.000Z")));
    EXPECT_EQ(m_pPlayer->m_tmServerTime.tm_hour, 7);
    EXPECT_EQ(m_pPlayer->m_tmServerTime.tm_min, 29);
    EXPECT_EQ(m_pPlayer->m_tmServerTime.tm_mday, 29);
    EXPECT_FALSE(m_pPlayer->m_bMealTime);

    setTimeZone("UTC");
    // After decoding, the flag is set from 11:00 up to but not including 13:00, and from 19:00 up
    // to but not including 21:00. 12:01 decodes to 11:00 and is in, 14:01 decodes to 13:00 and is
    // out.
    const struct {
        const char* updatedAt;
        bool mealTime;
    } rows[] = {
        {"2015-06-29T12:00:59Z", false}, {"2015-06-29T12:01:00Z", true}, {"2015-06-29T14:00:00Z", true},
        {"2015-06-29T14:01:00Z", false}, {"2015-06-29T20:01:00Z", true}, {"2015-06-29T21:59:00Z", true},
        {"2015-06-29T22:01:00Z", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.updatedAt);
        // Cleared for each row so that a true value must come from this answer and not from the
        // row before.
        m_pPlayer->m_bMealTime = false;
        ASSERT_TRUE(m_pPlayer->handleCloudLogin(answerWith("updatedAt", row.updatedAt)));
        EXPECT_EQ(m_pPlayer->m_bMealTime, row.mealTime);
    }
}

// The year counts as well as the day. In the last row the share was on 31 December and the answer
// is from the following 1 June, an earlier day of the year, yet the reward is due.
TEST_F(NetworkerAnswers, ShareRewardIsDueOncePerLocalDayAcrossYearEnds) {
    setTimeZone("UTC");
    const struct {
        const char* label;
        int lastShare;
        const char* updatedAt;
        bool due;
    } rows[] = {
        {"never shared", 0, "2015-06-29T08:00:00Z", true},
        {"same day", utc(2015, 6, 29, 1, 0), "2015-06-29T23:00:00Z", false},
        {"next day", utc(2015, 6, 29, 1, 0), "2015-06-30T08:00:00Z", true},
        {"year's end", utc(2015, 12, 31, 20, 0), "2016-01-01T08:00:00Z", true},
        {"leap year's end", utc(2016, 12, 31, 20, 0), "2017-01-01T08:00:00Z", true},
        {"a year later on an earlier date", utc(2015, 12, 31, 20, 0), "2016-06-01T08:00:00Z", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_pPlayer->m_nWeChatTime = row.lastShare;
        m_pPlayer->m_nDiamond = 100;
        m_pPlayer->m_strLoginID = "kept";
        m_vCalls.clear();
        const int savesBefore = m_nSaves;

        EXPECT_TRUE(m_pPlayer->handleWeChatShareLog(answerWith("updatedAt", row.updatedAt)));
        // A due reward adds 10 diamonds; otherwise the count stays as it was.
        EXPECT_EQ(m_pPlayer->m_nDiamond, row.due ? 110 : 100);
        EXPECT_EQ(m_pPlayer->m_nWeChatTime,
                  row.due ? Networker::decodeUtcTime(row.updatedAt) : row.lastShare);
        EXPECT_EQ(m_nSaves - savesBefore, row.due ? 1 : 0);
        // The handler returns true in both cases, so the callback's flag is what tells a caller
        // whether the reward was given.
        EXPECT_EQ(m_vCalls, std::vector<bool>{row.due});
    }
}

TEST_F(NetworkerAnswers, TheShareRewardStopsAtTheLargestCount) {
    setTimeZone("UTC");
    // The first value reaches the limit exactly with the reward of 10. The second would pass it by
    // 7 and the third by 10, and both must end at the limit instead of wrapping to a negative
    // count.
    for (const int32_t before : {INT32_MAX - 10, INT32_MAX - 3, INT32_MAX}) {
        SCOPED_TRACE(before);
        // Zero means never shared, which keeps the reward due for each value in the loop.
        m_pPlayer->m_nWeChatTime = 0;
        m_pPlayer->m_nDiamond = before;
        EXPECT_TRUE(m_pPlayer->handleWeChatShareLog(answerWith("updatedAt", "2015-06-29T08:00:00Z")));
        EXPECT_EQ(m_pPlayer->m_nDiamond, INT32_MAX);
    }
}

TEST_F(NetworkerAnswers, ConfigurationSetsEachSwitchOnlyForTheTextOne) {
    m_pPlayer->m_nWebCastVersion = 3;
    m_pPlayer->m_strBroadcast = "old";
    m_pPlayer->m_nPendingCastVersion = 0;
    // The second object switches GDT_AD off, but the flag is expected to be on, so only the first
    // result is read. CastVersion equals the stored 3, and an equal version does not replace the
    // text.
    const engine::JSONNode answer = engine::JSONNode::parse(
        R"({"results":[{"GDT_AD":"1","domob_video":"0","CastVersion":3,"Boardcast":"new"},{"GDT_AD":"0"}]})");
    EXPECT_TRUE(m_pPlayer->handleCloudConfigure(answer));
    EXPECT_TRUE(m_pPlayer->m_bGdtAd);
    EXPECT_FALSE(m_pPlayer->m_bDomobVideo);
    EXPECT_FALSE(m_pPlayer->m_bTestAd4AppStore) << "absent";
    EXPECT_EQ(m_pPlayer->m_strBroadcast, "old") << "the version is not newer";
    EXPECT_EQ(m_pPlayer->m_nPendingCastVersion, 0);
    EXPECT_EQ(m_vCalls, std::vector<bool>{true});

    // Types are swapped here: the switch comes as a number and the version as text. Both must be
    // accepted, and version 4 is newer than 3, so the new text is taken and 4 is kept as pending.
    EXPECT_TRUE(m_pPlayer->handleCloudConfigure(engine::JSONNode::parse(
        R"({"results":[{"GDT_AD":1,"TestAd4AppStore":"1","CastVersion":"4","Boardcast":"new"}]})")));
    EXPECT_TRUE(m_pPlayer->m_bGdtAd) << "the number 1 reads as the text 1";
    EXPECT_TRUE(m_pPlayer->m_bTestAd4AppStore);
    EXPECT_EQ(m_pPlayer->m_strBroadcast, "new");
    EXPECT_EQ(m_pPlayer->m_nPendingCastVersion, 4);
    EXPECT_EQ(m_pPlayer->m_nWebCastVersion, 3) << "the main menu marks the text as seen";

    // An empty result list is still a successful answer. The switches keep their values and the
    // callback is told true.
    EXPECT_TRUE(m_pPlayer->handleCloudConfigure(engine::JSONNode::parse(R"({"results":[]})")));
    EXPECT_TRUE(m_pPlayer->m_bTestAd4AppStore) << "no configuration object changes nothing";
    EXPECT_EQ(m_vCalls, (std::vector<bool>{true, true, true}));
}

namespace {

class WaitingPanel : public testing::Test {
protected:
    void SetUp() override {
        auto* cache = engine::SpriteFrameCache::getInstance();
        for (const char* name : {"toast_layer_bg.png", "net_connection_bar.png"}) {
            cache->addSpriteFrame(engine::SpriteFrame::create(name, "UI/Misc/toast.png",
                                                              engine::Rect(0, 0, 90, 90),
                                                              engine::Size(90, 90)),
                                  name);
        }
        m_pHost = engine::Node::create();
        m_pHost->setPosition(100, 50);
        m_pScene = engine::Scene::create();
        m_pScene->addChild(m_pHost);
        engine::Director::getInstance()->runWithScene(m_pScene);
        // Runs one frame before the test body, so the panel is added to a scene that the director
        // is already showing.
        engine::Director::getInstance()->mainLoop(1.f / 60);
    }

    engine::Scene* m_pScene = nullptr;
    engine::Node* m_pHost = nullptr;
};

} // namespace

TEST_F(WaitingPanel, CoversTheScreenWithABusyBoxAndEachRemovalTakesOne) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre = engine::Director::getInstance()->getVisibleOrigin() +
                                engine::Vec2(visible.width / 2, visible.height / 2);
    Networker::createWaittingPan(m_pHost);

    // The panel is found by its tag on the host, the same key by which the test later checks that
    // it is gone.
    auto* shade = dynamic_cast<engine::LayerColor*>(m_pHost->getChildByTag(Networker::WAITING_PANEL_TAG));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getLocalZOrder(), 268435455);
    EXPECT_EQ(shade->getOpacity(), 120);
    EXPECT_EQ(shade->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(shade->getContentSize(), engine::Size(visible.width * 2, visible.height * 2));
    // The host stands at (100, 50), so the opposite offset brings the shade back to the screen's
    // origin.
    EXPECT_EQ(shade->getPosition(), engine::Vec2(-100, -50))
        << "covers the screen whatever the host's offset";
    ASSERT_EQ(shade->getChildren().size(), 2u);

    // The order of the children matters to these lookups: the touch blocker is first and the
    // visible box second. The blocker covers the visible area and swallows touches, so they do not
    // reach nodes beneath it while a request is running.
    auto* blocker = dynamic_cast<engine::ui::Widget*>(shade->getChildren().at(0));
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->isTouchEnabled());
    EXPECT_TRUE(blocker->isSwallowTouches());
    EXPECT_EQ(blocker->getContentSize(), visible);
    EXPECT_EQ(blocker->getPosition(), centre);

    auto* box = dynamic_cast<engine::Scale9Sprite*>(shade->getChildren().at(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), engine::Size(300, 88));
    EXPECT_EQ(box->getPosition(), centre);
    // The caps leave a border of 14 on each side of the 90 by 90 frame, as 90 - 2 * 14 is 62, so
    // the corners keep their shape when the box is stretched to 300 by 88.
    EXPECT_EQ(box->getCapInsets(), engine::Rect(14, 14, 62, 62));
    ASSERT_EQ(box->getChildren().size(), 2u);
    auto* mark = dynamic_cast<engine::Sprite*>(box->getChildren().at(0));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), engine::Vec2(50, 44));
    EXPECT_EQ(mark->getLocalZOrder(), 1);
    // Advancing 0.2 seconds turns the mark by 60 degrees, a speed of 300 degrees per second. The
    // tolerance allows for rounding in the frame step.
    engine::Director::getInstance()->mainLoop(0.2f);
    EXPECT_NEAR(mark->getRotation(), 60.f, 0.5f);
    auto* text = dynamic_cast<engine::Label*>(box->getChildren().at(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "正在处理...");
    EXPECT_EQ(text->getSystemFontSize(), 26.f);
    // Anchored at its left edge and at half its height, the text starts at x 80 whatever its
    // length and is centred in the box, whose height is 88.
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
    EXPECT_EQ(text->getPosition(), engine::Vec2(80, 44));

    // The first panel is still up, so this makes a second. Creating does not reuse an existing
    // panel, and each request has to remove its own.
    Networker::createWaittingPan(m_pHost);
    Networker::removeWaittingPan(m_pHost);
    EXPECT_NE(m_pHost->getChildByTag(Networker::WAITING_PANEL_TAG), nullptr) << "two requests, two panels";
    Networker::removeWaittingPan(m_pHost);
    EXPECT_EQ(m_pHost->getChildByTag(Networker::WAITING_PANEL_TAG), nullptr);

    // A null host is ignored by both calls, and removing from a host that has no panel left does
    // nothing.
    Networker::createWaittingPan(nullptr);
    Networker::removeWaittingPan(nullptr);
    Networker::removeWaittingPan(m_pHost);
}
