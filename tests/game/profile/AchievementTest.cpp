/*
 * Counts on the profile's achievement slots and daily missions are driven through the records' own
 * operations and compared with fixed target tables. Every test starts from a first-start profile,
 * and because the player is a singleton, the records reached through slot() and mission() are the
 * same ones that get saved. Results are read back from those records or from the JSON text on
 * disk. A count equal to the target means done and one above it means claimed, so counting has to
 * stop exactly at the target and leave higher values alone.
 */
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class Achievements : public testing::Test {
protected:
    void SetUp() override {
        // The directory has to be set first, because savedCount() later looks for the profile text
        // in that same place.
        engine::KeyValueStore::setDirectory(testsupport::dataDir());
        player()->initPlayerFirstTime();
    }
    static Player* player() { return Player::getInstance(); }
    static Achievement& slot(int32_t index) { return player()->m_vAchievements[index]; }
    static Mission& mission(int32_t type) { return player()->m_vMissions[type]; }
    // The count of an achievement slot in the profile text on disk; -1 when there is none.
    static int32_t savedCount(int32_t index) {
        // A separate store object is opened instead of the shared instance, so a count that
        // changed only in memory is not mistaken for a saved one.
        const engine::JSONNode document =
            engine::JSONNode::parse(engine::KeyValueStore(testsupport::dataDir()).getStringForKey("_0"));
        const engine::JSONNode* list = document.find("_54");
        // A negative index becomes a huge value through the cast, so it ends in the same -1 as an
        // index past the end.
        if (!list || static_cast<size_t>(index) >= list->size()) {
            return -1;
        }
        const engine::JSONNode* count = list->at(index).find("_57");
        return count ? static_cast<int32_t>(count->asInt()) : -1;
    }
};

TEST_F(Achievements, TablesHoldTargetsAndRewardsBySlot) {
    struct Row {
        int32_t slot, target, currency, amount;
    };
    // The rows sample the slots rather than list them all. For example, slot 31 needs a count of
    // 500000 and pays the pair (0, 50000).
    const Row rows[] = {
        {0, 150, 0, 5000},  {4, 150, 1, 1},   {7, 150, 1, 2},         {8, 1, 0, 1000},  {11, 1, 1, 15},
        {12, 150, 0, 5000}, {17, 150, 1, 7},  {18, 1, 0, 2000},       {23, 1, 1, 15},   {24, 1, 0, 4000},
        {29, 1, 0, 500},    {30, 10, 0, 500}, {31, 500000, 0, 50000}, {32, 800, 1, 80}, {34, 100, 0, 5000},
        {37, 1, 1, 50},     {38, 1, 0, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        EXPECT_EQ(Achievement::TOTAL_ACHIEVEMENT_COUNT[row.slot], row.target);
        EXPECT_EQ(Achievement::ACHIEVEMENT_REWARD[row.slot], std::make_pair(row.currency, row.amount));
    }
    const int32_t missionTargets[] = {1, 30, 10, 10, 1, 5};
    const std::pair<int32_t, int32_t> missionRewards[] = {{0, 1000}, {0, 500}, {0, 800},
                                                          {0, 500},  {0, 600}, {1, 10}};
    for (int32_t type = 0; type < 6; ++type) {
        EXPECT_EQ(Mission::TOTAL_MISSION_COUNT[type], missionTargets[type]);
        EXPECT_EQ(Mission::MISSION_REWARD[type], missionRewards[type]);
    }
    // Lookups outside the tables answer -1. 39 lies just above slot 38, the highest slot in the
    // rows.
    EXPECT_EQ(Achievement::targetOf(39), -1);
    EXPECT_EQ(Mission::targetOf(-1), -1);
}

TEST_F(Achievements, TheProfilesRecordOfASlotIsFoundOnlyWhileTheListReachesIt) {
    EXPECT_EQ(Achievement::ofProfile(0), &slot(0));
    EXPECT_EQ(Achievement::ofProfile(Achievement::FIRST_BUY_SLOT), &slot(Achievement::FIRST_BUY_SLOT));
    EXPECT_EQ(Achievement::ofProfile(-1), nullptr);
    EXPECT_EQ(Achievement::ofProfile(Achievement::ACHIEVEMENT_COUNT), nullptr);
    // Shrinking the list to this many records makes the slot itself the first index that no longer
    // exists. The lookup therefore has to respect the real list length and not only
    // ACHIEVEMENT_COUNT.
    player()->m_vAchievements.resize(Achievement::SPEND_DIAMOND_SLOT);
    EXPECT_EQ(Achievement::ofProfile(Achievement::SPEND_DIAMOND_SLOT), nullptr) << "a short list";
}

TEST_F(Achievements, SkillUsesCountUpToTheTargetAndSave) {
    const Skill rushKill(Skill::RushKill, 1, -1);
    slot(2).skillAchievement(rushKill);
    EXPECT_EQ(slot(2).m_nCount, 1);
    EXPECT_EQ(savedCount(2), 1);
    // Starting one below the target lets two calls cover both the last step, 149 to 150, and the
    // stop at 150.
    slot(2).m_nCount = 149;
    slot(2).skillAchievement(rushKill);
    slot(2).skillAchievement(rushKill);
    EXPECT_EQ(slot(2).m_nCount, 150);
    // Clamping with a plain minimum would pull 151 back to 150 and turn a claimed achievement into
    // one that is merely done.
    slot(2).m_nCount = 151; // claimed
    slot(2).skillAchievement(rushKill);
    EXPECT_EQ(slot(2).m_nCount, 151);
    slot(0).skillAchievement(Skill()); // no skill: nothing counts
    EXPECT_EQ(slot(0).m_nCount, 0);
}

TEST_F(Achievements, ThresholdOperationsCountOnlyAtTheirValue) {
    struct Case {
        const char* label;
        int32_t slot;
        // The lambdas capture nothing, so they convert to plain function pointers and each row can
        // carry its own call.
        void (*count)(Achievement&);
        bool counts;
    };
    // The slice kills have a minimum, so 460 counts as well as 450. The level check wants exactly
    // 20, so 21 does not count.
    const Case cases[] = {
        {"449 slice kills", 24, [](Achievement& a) { a.furyKillCountAchievement(449); }, false},
        {"450 slice kills", 24, [](Achievement& a) { a.furyKillCountAchievement(450); }, true},
        {"460 slice kills", 24, [](Achievement& a) { a.furyKillCountAchievement(460); }, true},
        {"level 19", 35, [](Achievement& a) { a.firstEnpowerToMaxLvAchievement(19); }, false},
        {"level 20", 35, [](Achievement& a) { a.firstEnpowerToMaxLvAchievement(20); }, true},
        {"level 21", 35, [](Achievement& a) { a.firstEnpowerToMaxLvAchievement(21); }, false},
        {"star 2", 36, [](Achievement& a) { a.firstUpStarToMaxLvAchievement(2); }, false},
        {"star 3", 36, [](Achievement& a) { a.firstUpStarToMaxLvAchievement(3); }, true},
        {"first buy", 38, [](Achievement& a) { a.firstBuyEquipAchievement(); }, true},
        {"fury kill used", 34, [](Achievement& a) { a.furyKillNumAchievement(); }, true},
        {"Elsmere at 40", 37,
         [](Achievement& a) {
             // Kind and level both matter here: the Luminar row has the same level 40 and must
             // leave the count at 0.
             Mentor::BasicInfo info;
             info.m_eType = Mentor::Elsmere;
             info.m_nLv = 40;
             a.elsmereToMaxLvAchievement(info);
         },
         true},
        {"Luminar at 40", 37,
         [](Achievement& a) {
             Mentor::BasicInfo info;
             info.m_eType = Mentor::Luminar;
             info.m_nLv = 40;
             a.elsmereToMaxLvAchievement(info);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The record stands outside the profile's list; the slot in the row serves only to look up
        // the target.
        Achievement record;
        c.count(record);
        EXPECT_EQ(record.m_nCount, c.counts ? 1 : 0);
        c.count(record); // a done record does not count again
        // An upper bound is used because the targets differ. Slot 34 needs 100, so its second call
        // may give 2, while slot 24 needs 1 and has to stay there.
        EXPECT_LE(record.m_nCount, Achievement::targetOf(c.slot));
    }
}

TEST_F(Achievements, SummonsCountOnlyForKindsWithASummonSlot) {
    // Summon slots start at 12 and are addressed by kind, so Elsmere, kind 5, lands on slot 17.
    slot(12 + Mentor::Elsmere).summonMentorAchievement(Mentor::Elsmere);
    EXPECT_EQ(slot(17).m_nCount, 1);
    EXPECT_EQ(savedCount(17), 1);
    // Slots 18 and 19 are the chapter achievements: summons of kinds 6 and 7 must not complete them.
    slot(18).summonMentorAchievement(Mentor::Luminar);
    slot(19).summonMentorAchievement(Mentor::Aldren);
    slot(20).summonMentorAchievement(Mentor::TheldrinBear2);
    EXPECT_EQ(slot(18).m_nCount, 0);
    EXPECT_EQ(slot(19).m_nCount, 0);
    EXPECT_EQ(slot(20).m_nCount, 0);
}

TEST_F(Achievements, LostBattlesCountToTenAndSave) {
    // Twelve losses against a target of ten: the last two must change neither the record nor the
    // saved count.
    for (int i = 0; i < 12; ++i) {
        slot(30).loseGameCountAchievement();
    }
    EXPECT_EQ(slot(30).m_nCount, 10);
    EXPECT_EQ(savedCount(30), 10);
}

TEST_F(Achievements, SpentCurrencyAddsUpAndStopsAtTheTarget) {
    struct Case {
        const char* label;
        int32_t before, amount, after;
    };
    // In the second row 499000 + 1001 is 500001, which would read as claimed, so the sum has to be
    // cut to 500000. In the last row the plain sum would leave the 32-bit range.
    const Case cases[] = {
        {"adds", 0, 1200, 1200},
        {"reaches the target", 500000 - 1000, 1001, 500000},
        {"done is left alone", 500000, 5, 500000},
        {"claimed is left alone", 500001, 5, 500001},
        {"no overflow", 499999, 2147483647, 500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Achievement record;
        record.m_nCount = c.before;
        record.spendCoinAchievement(c.amount);
        EXPECT_EQ(record.m_nCount, c.after);
    }
    Achievement diamonds;
    diamonds.spendDiamondAchievement(799);
    // 799 + 2 is 801, again one too many, and must come out as 800.
    diamonds.spendDiamondAchievement(2);
    EXPECT_EQ(diamonds.m_nCount, 800);
}

TEST_F(Achievements, DailyMissionsCountToTheirTargets) {
    for (int i = 0; i < 12; ++i) {
        mission(Mission::KillShamans).dailyMissionCountUp(Mission::KillShamans);
    }
    EXPECT_EQ(mission(2).m_nCount, 10);
    mission(0).dailyMissionCountUp(Mission::PassNewStage);
    mission(0).dailyMissionCountUp(Mission::PassNewStage);
    EXPECT_EQ(mission(0).m_nCount, 1);
    // The cast produces a type that has no mission; counting it must leave the record it is called
    // on untouched.
    mission(1).dailyMissionCountUp(static_cast<Mission::DailyMissionType>(9));
    EXPECT_EQ(mission(1).m_nCount, 0);
}

TEST_F(Achievements, AllDoneCountsTheFinishedMissionsUnlessClaimed) {
    mission(0).m_nCount = 1;
    mission(1).m_nCount = 30;
    mission(2).m_nCount = 9;
    mission(3).m_nCount = 11; // claimed counts as done
    // Missions 0 and 1 stand at their targets of 1 and 30, mission 3 is above its 10, and mission
    // 2 is one short of its 10, which makes three.
    mission(5).countAllDone();
    EXPECT_EQ(mission(5).m_nCount, 3);
    // The target here is 5, so 6 means claimed. Writing the fresh total of 3 over it would lose
    // that.
    mission(5).m_nCount = 6;
    mission(5).countAllDone();
    EXPECT_EQ(mission(5).m_nCount, 6);
}

TEST_F(Achievements, NewDayClearsEveryMissionAndSaves) {
    for (int32_t type = 0; type < 6; ++type) {
        mission(type).m_nCount = 1;
    }
    // A nonzero achievement count shows that the daily reset touches the missions alone.
    slot(0).m_nCount = 4;
    Mission::refreshDailyMissions();
    for (int32_t type = 0; type < 6; ++type) {
        EXPECT_EQ(mission(type).m_nCount, 0);
    }
    EXPECT_EQ(slot(0).m_nCount, 4);
    EXPECT_TRUE(Mission::DAILY_MISSION_REFRESH);
    // Equality with the current serialisation shows that the save came after the clearing; an
    // earlier save would still hold counts of 1.
    EXPECT_EQ(engine::KeyValueStore(testsupport::dataDir()).getStringForKey("_0"), player()->Serialize());
}

} // namespace
