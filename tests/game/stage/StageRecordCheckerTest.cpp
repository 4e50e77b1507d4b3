/*
 * Tests the checker that the chapter records are held to, which returns its findings as a list of
 * readable fault texts. A small valid record comes first and must give no fault; each case then
 * breaks one rule in a fresh copy and looks for the matching text. The last two tests cover stage
 * numbers that match no stage and the different boss counting of chapter 6, stage 10.
 */
#include "support/StageRecordChecker.h"
#include "game/stage/StageTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Record = StageConfigBaseInfor;

// A chapter-1 record that keeps every invariant: stage 2 halts once for its dialogue, then brings its
// boss; every other stage has one plain wave.
class SmallChapter : public Record {
public:
    SmallChapter() {
        // One row serves all ten stages: NormalMode, no defend time, 1000 hit points for each
        // fort, endless kinds 0 and 1, and -1 for no assisting hero before the stage.
        const StageTable::StageRow row = {NormalMode, 0, 1000, 1000, 10, 10, 10, "0, 1", -1};
        const StageTable::StageRow stages[] = {row, row, row, row, row, row, row, row, row, row};
        StageTable::readStages(*this, stages);
        const char* const plain = "0 / 0 / 0: none; 1 / 0 / 1000: 2x0";
        // In stage 2 the trigger -1 is the halt for dialogue and 1x14 calls one boss. The halt may
        // not come last, so the boss wave follows it.
        const char* const waves[] = {plain, "1 / 0 / 1000: 1x0; -1 / 0 / 2000: 1x0; 3 / 0 / 3000: 1x14",
                                     plain, plain,
                                     plain, plain,
                                     plain, plain,
                                     plain, plain};
        StageTable::readWaves(*this, waves);
        std::vector<StageTable::GoalRow> goals;
        for (int32_t stage = 1; stage <= 10; ++stage) {
            goals.push_back({stage, GoalKillEnemies, ANY_SOLDIER_KIND, 2, L"击败守卫 "});
        }
        StageTable::readGoals(*this, goals.data(), goals.size());
        // No rows are needed, but the call still gives the ten stages their empty dialogue lists.
        StageTable::readPreDialogues(*this, nullptr, 0);
        vDropLists.assign(10, DropList{-1, -1, 0, 1, 1, 100, 0, 10});
        // The boss lists are parallel: position 0 in the types and properties belongs to the stage
        // named at position 0 here. One boss wave needs one kind and one property.
        vBossStages = {2};
        vBossTypes = {{Boss::OrvenkoType}};
        vBossProperties = {{{8000, 800, 0}}};
        vDialogueStages = {2};
        // One condition for the one halt wave of stage 2, at the same position as the stage in
        // vDialogueStages.
        vDialogueConditions = {{condition(&Record::allEnemyDeadCondition)}};
        // Copies NormalMode's lists for ten stages, which must agree with the mode in the rows
        // above.
        StageTable::readDefaultConditions(*this, 10);
    }
};

// The cases below rest on this result: a fault already present in the unbroken record could be
// mistaken for the one a case provokes.
TEST(StageRecordChecker, RecordThatKeepsEveryInvariantHasNoFault) {
    SmallChapter record;
    EXPECT_EQ(std::vector<std::string>{}, testsupport::stageRecordFaults(record, 1));
    EXPECT_EQ((std::vector<size_t>{2, 3, 2, 2, 2, 2, 2, 2, 2, 2}), testsupport::stageWaveCounts(record));
}

TEST(StageRecordChecker, EachBrokenInvariantIsNamed) {
    struct Case {
        // Only a part of the expected message, enough to tell it from the others.
        const char* fault;
        std::function<void(SmallChapter&)> breakIt;
    };
    // Every change is kept small enough to reach its own rule. Where a rule depends on a position
    // in a parallel list, the case fills the other lists as far as needed.
    const Case cases[] = {
        {"vGameModes has 9 elements", [](SmallChapter& r) { r.vGameModes.pop_back(); }},
        {"vStageLoseConditions have 10 / 9", [](SmallChapter& r) { r.vStageLoseConditions.pop_back(); }},
        {"bound to no predicate", [](SmallChapter& r) { r.vDialogueConditions[0][0] = nullptr; }},
        {"not NormalMode's", [](SmallChapter& r) { r.initStageLoseCondition(Record::HookBossMode); }},
        {"wave 2 entry 0 names unknown kind 17",
         [](SmallChapter& r) { r.vStageWaves[1][2].vDetails[0].soldierType = 17; }},
        {"vBossProperties has only 0 entries", [](SmallChapter& r) { r.vBossProperties.clear(); }},
        {"boss entry 0 has 2 kinds and 1 properties",
         [](SmallChapter& r) { r.vBossTypes[0].push_back(Boss::NyxarchType); }},
        {"unknown boss kind 14", [](SmallChapter& r) { r.vBossTypes[0][0] = Boss::BossType(14); }},
        {"vBarrierPositions has 1 elements for 2",
         [](SmallChapter& r) {
             // Two stages against one position is a fault even though 15 is no stage, because
             // these two lists are compared by length.
             r.vBarrierStages = {2, 15};
             r.vBarrierPositions = {2200};
         }},
        {"vAllyStages lists stage 3 at position 0", [](SmallChapter& r) { r.vAllyStages = {3}; }},
        {"stage 3: FightWithAllyMode", [](SmallChapter& r) { r.vGameModes[2] = Record::FightWithAllyMode; }},
        {"stage 4: HookBossMode", [](SmallChapter& r) { r.vGameModes[3] = Record::HookBossMode; }},
        {"stage 5: unknown game mode 7", [](SmallChapter& r) { r.vGameModes[4] = Record::GameModeType(7); }},
        {"stage 5: the last wave is a halt wave",
         [](SmallChapter& r) { r.vStageWaves[4].back().triggerTime = Record::DIALOGUE_TRIGGER; }},
        {"stage 5: 1 halt waves but 0 dialogue triggers",
         [](SmallChapter& r) { r.vStageWaves[4].front().triggerTime = Record::DIALOGUE_TRIGGER; }},
        {"stage 2: 2 halt waves but 1 dialogue triggers",
         [](SmallChapter& r) { r.vStageWaves[1].front().triggerTime = Record::DIALOGUE_TRIGGER; }},
        {"stage 9: 1 halt waves but 0 dialogue segments",
         [](SmallChapter& r) {
             // Stage 9 stands at position 2, while the chapter's dialogue row has entries 0 and 1
             // only. Its condition is supplied, so the halt wave has a trigger but no segment to
             // show.
             r.vDialogueStages = {2, 15, 9};
             r.vDialogueConditions.push_back({r.condition(&Record::allEnemyDeadCondition)});
             r.vDialogueConditions.push_back({r.condition(&Record::allEnemyDeadCondition)});
             r.vStageWaves[8].front().triggerTime = Record::DIALOGUE_TRIGGER;
         }},
        {"STAGE_DIALOGUE's chapter row has only 2 entries",
         [](SmallChapter& r) {
             r.vDialogueStages = {2, 9, 3};
             r.vDialogueConditions.assign(3, {r.condition(&Record::allEnemyDeadCondition)});
         }},
        {"stage 2: needs 2 boss kinds and properties but has 1",
         [](SmallChapter& r) { r.vStageWaves[1].back().vDetails[0].count = 2; }},
        {"stage 7: needs 1 boss kinds and properties but has 0",
         [](SmallChapter& r) {
             // Stage 7 is not in vBossStages, so the boss called here finds no kinds or properties
             // at all.
             r.vStageWaves[6].back().vDetails.push_back({Record::NEXT_BOSS_KIND, 1, false});
         }},
        {"stage 6: no goal", [](SmallChapter& r) { r.vStageGoals[5].clear(); }},
        {"goal 0 of type 1 targets kind 15",
         [](SmallChapter& r) { r.vStageGoals[0][0].goalType = Record::GoalKillBoss; }},
        {"goal 0 has unknown type 5",
         [](SmallChapter& r) { r.vStageGoals[0][0].goalType = Record::StageGoalType(5); }},
        {"stage 1: endless kind 14 is unknown",
         [](SmallChapter& r) { r.vEndlessSoldierTypes[0].push_back(Soldier::SoldierType(14)); }},
        {"pre-dialogue assisting hero 10 is unknown", [](SmallChapter& r) { r.vPreDialogueMentors[0] = 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Built anew for each case, so one break cannot cause the fault expected of the next.
        SmallChapter record;
        c.breakIt(record);
        std::vector<std::string> faults = testsupport::stageRecordFaults(record, 1);
        bool named = false;
        for (const std::string& fault : faults) {
            // One break can give several faults, so the expected text may stand in any of them.
            named = named || fault.find(c.fault) != std::string::npos;
        }
        EXPECT_TRUE(named) << testing::PrintToString(faults);
    }
}

TEST(StageRecordChecker, StageListNumbersThatNeverMatchNeedNoParallelEntry) {
    SmallChapter record;
    // Stages run from 1 to 10, so 20 is not looked up and the missing second entries in the types
    // and properties do no harm. The barrier lists still need equal lengths, hence the extra 0
    // position.
    record.vBossStages = {2, 20};
    record.vDialogueStages = {2, 15};
    record.vBarrierStages = {2, 0};
    record.vBarrierPositions = {2200, 0};
    EXPECT_EQ(std::vector<std::string>{}, testsupport::stageRecordFaults(record, 1));
}

TEST(StageRecordChecker, ChapterSixStageTenCountsItsBossesFromElementOne) {
    SmallChapter record;
    // The boss and dialogue lists are about to move to stage 10, so stage 2 takes over the plain
    // waves; its halt and boss waves would otherwise raise faults of their own.
    record.vStageWaves[1] = record.vStageWaves[0];
    record.vStageWaves[9] = {{{{Record::NEXT_BOSS_KIND, 1, false}}, 2, Record::FormRow, 2400}};
    record.vDialogueStages = {15, 10};
    // Stage 10 gets a condition but has no halt wave. The single fault expected below shows that a
    // spare condition is accepted.
    record.vDialogueConditions.assign(2, {record.condition(&Record::allEnemyDeadCondition)});
    record.vBossStages = {10};
    record.vBossTypes = {{Boss::EmberionType}};
    // One kind and one property would do for one boss wave elsewhere. Here the first boss wave
    // takes element 1, so elements 0 and 1 must both exist, which makes two.
    record.vBossProperties = {{{9000, 900, 0}}};
    auto faults = testsupport::stageRecordFaults(record, 6);
    // Compares the whole list, so a second fault would fail the test as well.
    EXPECT_EQ(std::vector<std::string>{"stage 10: needs 2 boss kinds and properties but has 1"}, faults);
}

} // namespace
