/*
 * Runs the static helpers of Util against fixed inputs and exact results, mostly as tables of
 * cases where SCOPED_TRACE names the failing row. The text, number, calendar and Base64 tests need
 * only their arguments, while the key tests depend on the pointers held in Player's table. The
 * sleep and sound tests look at what Util did to an engine singleton, so they first fix the clock
 * or clear the audio event list. Several helpers change a vector, string or tm in place, so each
 * case works on its own copy.
 */
#include "game/services/Util.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "game/profile/Player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// TAG finds a key by its address, not by its text, and returns "_" plus its index in
// Player::JSON_TAG. The named constants must therefore be the very pointers stored in the table:
// KEY_GuideStep gives "_46" because JSON_TAG[46] is that pointer.
TEST(UtilTag, KeyConstantsGiveTheirPositionByIdentity) {
    EXPECT_EQ(Util::TAG(Player::KEY_Player), "_0");
    EXPECT_EQ(Util::TAG(Player::KEY_PlayerMD5), "_1");
    EXPECT_EQ(Util::TAG(Player::KEY_GuideStep), "_46");
    EXPECT_EQ(Util::TAG(Player::KEY_GuideStep2), "_53");
    EXPECT_EQ(Util::TAG(Player::KEY_WheelClickDate), "_61");
    EXPECT_EQ(Util::TAG(Player::JSON_TAG[52]), "_52");
    EXPECT_EQ(Util::TAG(Player::JSON_TAG[59]), "_59");
    // Covers the whole table, so two entries sharing one pointer would fail: one of them would
    // report the other's index.
    for (int32_t position = 0; position < Player::JSON_TAG_COUNT; ++position) {
        EXPECT_EQ(Util::TAG(Player::JSON_TAG[position]), "_" + std::to_string(position));
    }
}

// The loop over the table above compares it with itself and cannot tell which name stands where.
// These rows tie positions to names, so a key inserted before 46 shows up as "GuideStep" having
// moved.
TEST(UtilTag, KeyTableHoldsItsNamesInSaveOrder) {
    struct Row {
        int32_t position;
        const char* name;
    };
    const Row rows[] = {{0, "Player"},      {1, "PlayerMD5"},        {13, "HeroSuit"},      {25, "Equipment"},
                        {35, "Supplys"},    {42, "SupplyBagUnLock"}, {46, "GuideStep"},     {47, "2EXP"},
                        {53, "GuideStep2"}, {58, "MissionCount"},    {61, "WheelClickDate"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_STREQ(Player::JSON_TAG[row.position], row.name);
    }
}

TEST(UtilTag, AnEqualTextThatIsNotTheConstantGivesMinusOne) {
    // A local array has its own address, so the text equals KEY_Coin but no table pointer matches.
    // A plain literal might share storage with the constant and be found.
    const char coin[] = "Coin";
    EXPECT_STREQ(coin, Player::KEY_Coin);
    EXPECT_EQ(Util::TAG(coin), "_-1");
    EXPECT_EQ(Util::TAG(std::string("Chapter").c_str()), "_-1");
    EXPECT_EQ(Util::TAG(nullptr), "_-1");
}

// Pieces are appended to what the vector holds, and a separator ends a piece as a newline ends a
// line. "a,b," gives no empty piece after the last comma, "," gives one empty piece, and empty
// text adds nothing.
TEST(UtilText, SeperateStringReadsPiecesAsLines) {
    struct Case {
        const char* text;
        std::vector<std::string> before, after;
    };
    const Case cases[] = {
        {"a,,b", {}, {"a", "", "b"}}, {"a,b,", {}, {"a", "b"}},        {",a", {}, {"", "a"}},
        {"", {"z"}, {"z"}},           {"a,b", {"z"}, {"z", "a", "b"}}, {",", {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> pieces = c.before;
        Util::SeperateString(c.text, ',', pieces);
        EXPECT_EQ(pieces, c.after);
    }
}

// The search goes left to right and resumes after the inserted text. In "aaa", "aa" becomes "b"
// once and the last "a" stays, giving "ba"; "a" to "aa" ends at "aaaa" instead of growing without
// end. An empty pattern changes nothing.
TEST(UtilText, StringReplaceNeverSearchesInsertedText) {
    struct Case {
        const char *text, *pattern, *replacement, *result;
    };
    const Case cases[] = {
        {"a.png.png", "png", "plist", "a.plist.plist"},
        {"aaa", "aa", "b", "ba"},
        {"aa", "a", "aa", "aaaa"},
        {"ab", "abc", "x", "ab"},
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        Util::StringReplace(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.result);
    }
}

TEST(UtilText, Ws2Utf8EncodesEveryPlaneAndReplacesNonScalars) {
    EXPECT_EQ(Util::ws2Utf8(L"a"), "a");
    EXPECT_EQ(Util::ws2Utf8(L"老犁："), "\xE8\x80\x81\xE7\x8A\x81\xEF\xBC\x9A");
    EXPECT_EQ(Util::ws2Utf8(std::wstring(1, wchar_t(0xE9))), "\xC3\xA9");
    // Needs a wchar_t that holds a whole code point, since 0x1F600 does not fit in 16 bits.
    EXPECT_EQ(Util::ws2Utf8(std::wstring(1, wchar_t(0x1F600))), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Util::ws2Utf8(std::wstring(1, wchar_t(0x10FFFF))), "\xF4\x8F\xBF\xBF");
    // 0x110000 is one past the last code point and 0xD800 is a lone surrogate. Neither has a UTF-8
    // form, so both become U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(Util::ws2Utf8(std::wstring(1, wchar_t(0x110000))), "\xEF\xBF\xBD");
    EXPECT_EQ(Util::ws2Utf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(Util::ws2Utf8(L""), "");
}

TEST(UtilText, NumbersAndActionTags) {
    EXPECT_EQ(Util::TtoS(-12), "-12");
    EXPECT_EQ(Util::TtoS("abc"), "abc");
    EXPECT_EQ(Util::TtoWS(305), L"305");
    // The tag is the sum of the characters, 97 + 98 + 99 = 294, so names with the same letters in
    // another order share a tag.
    EXPECT_EQ(Util::getActionTag("abc"), 294);
    EXPECT_EQ(Util::getActionTag("cba"), 294);
    EXPECT_EQ(Util::getActionTag(""), 0);
    // Bytes count as signed char: 0xE4 is -28, not 228, so a non-ASCII name can lower the sum.
    EXPECT_EQ(Util::getActionTag("a\xE4"), 97 - 28);
}

// Takes the full year and months from 1, and checks no range: month 13 becomes tm_mon 12 and month
// 0 becomes -1, which is how the cases pass fields that need normalising.
std::tm calendar(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
}

TEST(UtilTime, TimegmReadsFieldsAsUtcAndNormalisesThem) {
    struct Case {
        const char* label;
        std::tm in;
        int seconds;
        // The fields expected after the call. Weekdays count from Sunday as 0 and days of the year
        // from 0, so 29 February is 31 + 28 = 59.
        int year, month, day, hour, weekday, yearDay;
    };
    const Case cases[] = {
        {"epoch", calendar(1970, 1, 1, 0, 0, 0), 0, 1970, 1, 1, 0, 4, 0},
        {"leap day", calendar(2024, 2, 29, 12, 0, 0), 1709208000, 2024, 2, 29, 12, 4, 59},
        {"hour -1 is the day before", calendar(2024, 3, 1, -1, 0, 0), 1709247600, 2024, 2, 29, 23, 4, 59},
        {"month 12 is next January", calendar(2023, 13, 1, 0, 0, 0), 1704067200, 2024, 1, 1, 0, 1, 0},
        {"month -1 is last December", calendar(2024, 0, 31, 0, 0, 0), 1703980800, 2023, 12, 31, 0, 0, 364},
        {"second 60 carries", calendar(2016, 12, 31, 23, 59, 60), 1483228800, 2017, 1, 1, 0, 0, 0},
        {"before the epoch", calendar(1969, 12, 31, 23, 59, 59), -1, 1969, 12, 31, 23, 3, 364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::tm tm = c.in;
        // Set to 1 beforehand so that the check for 0 proves timegm writes the flag, and the
        // seconds prove it takes no hour off for it.
        tm.tm_isdst = 1;
        EXPECT_EQ(Util::timegm(tm), c.seconds);
        EXPECT_EQ(tm.tm_year + 1900, c.year);
        EXPECT_EQ(tm.tm_mon + 1, c.month);
        EXPECT_EQ(tm.tm_mday, c.day);
        EXPECT_EQ(tm.tm_hour, c.hour);
        EXPECT_EQ(tm.tm_wday, c.weekday);
        EXPECT_EQ(tm.tm_yday, c.yearDay);
        EXPECT_EQ(tm.tm_isdst, 0);
    }
}

TEST(UtilTime, TimegmLeavesTheProcessTimeZoneAlone) {
    setenv("TZ", "Asia/Shanghai", 1);
    // Makes the C library take up the new TZ. Shanghai is eight hours ahead, so a conversion
    // through local time would come out 28800 seconds too low.
    tzset();
    std::tm tm = calendar(2024, 2, 29, 12, 0, 0);
    EXPECT_EQ(Util::timegm(tm), 1709208000);
    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Shanghai");
}

TEST(UtilTime, SleepGoesThroughThePlatformClock) {
    engine::Clock::setFixedTime(1000);
    // The clock counts seconds and mySleep takes milliseconds, so 3000 moves 1000 to 1003. A sleep
    // that bypassed the engine's clock would leave it at 1000.
    Util::mySleep(3000);
    EXPECT_EQ(engine::Clock::now(), 1003);
}

TEST(UtilBase64, EncodesAndDecodesWithPadding) {
    struct Case {
        std::string bytes, text;
    };
    // The last case gives its length because the bytes start with a zero, where a plain C string
    // would end. 00 FF 10 splits into the six-bit values 0, 15, 60 and 16, which are A, P, 8 and
    // Q.
    const Case cases[] = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {std::string("\0\xff\x10", 3), "AP8Q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Util::base64EncodeFunc(bytes), c.text);
        EXPECT_EQ(Util::base64EncodeFunc(bytes.data(), bytes.size()), c.text);
        EXPECT_EQ(Util::base64DecodeFunc(c.text.data(), c.text.size()), bytes);
        EXPECT_EQ(Util::base64DecodeFunc2(c.text.data(), c.text.size()), c.bytes);
    }
}

TEST(UtilBase64, InvalidTextDecodesToNothing) {
    // In order: padding missing, too much padding, padding inside a group, text after padding, a
    // character outside the alphabet, and a line break. One error discards everything, even in
    // "TWFu\n", whose first four characters alone give "Man". Callers cannot tell this from empty
    // input.
    for (const char* text : {"TWE", "T===", "TW=u", "TQ==TWFu", "TW!u", "TWFu\n"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Util::base64DecodeFunc(text, std::strlen(text)).empty());
        EXPECT_EQ(Util::base64DecodeFunc2(text, std::strlen(text)), "");
    }
}

TEST(UtilSound, PlaysNameWithSuffixOnlyWhileTheSoundSwitchIsOn) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->clearEvents();
    // An empty name must not reach the audio engine either: the event count of 1 after the next
    // call would be 2 otherwise.
    EXPECT_EQ(Util::playSound("", false), -1);
    const int id = Util::playSound("Audio/MainMenu/back_button_click", true);
    EXPECT_GT(id, 0);
    ASSERT_EQ(audio->getEvents().size(), 1u);
    const auto& played = audio->getEvents()[0];
    EXPECT_EQ(played.type, engine::AudioEngine::Event::Type::PlayEffect);
    EXPECT_EQ(played.path, "Audio/MainMenu/back_button_click.ogg");
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.pitch, 1.f);
    EXPECT_FLOAT_EQ(played.pan, 0.f);
    EXPECT_FLOAT_EQ(played.gain, 1.f);

    Player::getInstance()->m_bSoundEffect = false;
    EXPECT_EQ(Util::playSound("Audio/MainMenu/back_button_click", false), -1);
    EXPECT_EQ(audio->getEvents().size(), 1u);
}

TEST(UtilSound, LoadSoundPreloadsEachNameInOrder) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->clearEvents();
    // A repeated name is not merged: "a" is preloaded twice, which with the unload makes four
    // events.
    Util::loadSound({"a", "b", "a"});
    Util::unLoadSound({"b"});
    const auto& events = audio->getEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].path, "a.ogg");
    EXPECT_EQ(events[1].path, "b.ogg");
    EXPECT_EQ(events[2].path, "a.ogg");
    EXPECT_EQ(events[3].type, engine::AudioEngine::Event::Type::UnloadEffect);
    EXPECT_TRUE(audio->isEffectPreloaded("a.ogg"));
    EXPECT_FALSE(audio->isEffectPreloaded("b.ogg"));
}

} // namespace
