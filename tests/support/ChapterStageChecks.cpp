/*
 * Compares a chapter's stage record with rows of expected values that tests write out by hand.
 * Each check looks up the stage's element in the per-stage lists, stops if a needed one is absent,
 * and then compares field by field. Traces name the stage, wave or line at fault. Most checks also
 * compare the number of rows with the record, so a stage or goal left out of a table is noticed.
 * Kill goals are additionally recounted from the waves by `killGoalTarget`.
 */
#include "support/ChapterStageChecks.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

using Info = StageConfigBaseInfor;

// The stage's element of a per-stage member, or null past its end.
template <typename T> const T* at(const std::vector<T>& member, int32_t stage) {
    return Info::perStage(member, stage);
}

// Decides whether a wave entry counts towards a goal of this kind. The wildcard takes kinds below
// NEXT_BOSS_KIND, so those from there up are left out unless the entry itself is the wildcard. The
// elite kind takes entries flagged elite whatever their soldier type. Other kinds need an exact
// match, and the elite flag is then ignored.
bool entryMatches(const Info::StageWaveDetail& entry, int32_t kind) {
    if (kind == Info::ANY_SOLDIER_KIND) {
        return entry.soldierType < Info::NEXT_BOSS_KIND || entry.soldierType == Info::ANY_SOLDIER_KIND;
    }
    if (kind == Info::ELITE_SOLDIER_KIND) {
        return entry.isElite || entry.soldierType == Info::ELITE_SOLDIER_KIND;
    }
    return entry.soldierType == kind;
}

std::string stageLabel(int32_t stage) {
    return "stage " + std::to_string(stage);
}

} // namespace

// The expected table must cover the whole chapter: each row is checked against its own stage, and
// the sizes are compared at the end.
void expectStageColumns(const StageConfigBaseInfor& record, const std::vector<StageColumns>& rows) {
    for (const StageColumns& row : rows) {
        SCOPED_TRACE(stageLabel(row.stage));
        const Info::GameModeType* mode = at(record.vGameModes, row.stage);
        const std::vector<Info::StageWave>* waves = at(record.vStageWaves, row.stage);
        const int32_t* defend = at(record.vDefendTime, row.stage);
        const int32_t* heroFort = at(record.vHeroFortHp, row.stage);
        const int32_t* enemyFort = at(record.vEnemyFortHp, row.stage);
        const std::pair<float, float>* soldierBase = at(record.vSoldierBaseProperty, row.stage);
        const int32_t* interval = at(record.vEndlessInterval, row.stage);
        const std::vector<Soldier::SoldierType>* kinds = at(record.vEndlessSoldierTypes, row.stage);
        const int32_t* mentor = at(record.vPreDialogueMentors, row.stage);
        // Guards the dereferences below. A failure returns from the whole function, so later rows
        // and the size checks do not run.
        ASSERT_TRUE(mode && waves && defend && heroFort && enemyFort && soldierBase && interval && kinds &&
                    mentor);
        EXPECT_EQ(row.gameMode, *mode);
        EXPECT_EQ(row.waves, waves->size());
        EXPECT_EQ(row.defendSeconds, *defend);
        // The hook time is the one optional column, so it stays out of the check above. NO_ENTRY
        // in a row demands that the stage has no element at all; a stored 0 would fail.
        const int32_t* hook = at(record.vHookBossTime, row.stage);
        if (row.hookSeconds == NO_ENTRY) {
            EXPECT_EQ(nullptr, hook);
        } else {
            ASSERT_NE(nullptr, hook);
            EXPECT_EQ(row.hookSeconds, *hook);
        }
        EXPECT_EQ(row.heroFortHp, *heroFort);
        EXPECT_EQ(row.enemyFortHp, *enemyFort);
        EXPECT_FLOAT_EQ(row.soldierHp, soldierBase->first);
        EXPECT_FLOAT_EQ(row.soldierAttack, soldierBase->second);
        EXPECT_EQ(row.endlessInterval, *interval);
        // The record keeps soldier enums and the row plain numbers, so the kinds are converted
        // first. Their order counts too.
        EXPECT_EQ(row.endlessKinds, std::vector<int32_t>(kinds->begin(), kinds->end()));
        EXPECT_EQ(row.preDialogueMentor, *mentor);
    }
    // Catches stages the rows do not mention. `vHookBossTime` is not compared, because it may be
    // shorter than the others.
    EXPECT_EQ(rows.size(), record.vGameModes.size());
    EXPECT_EQ(rows.size(), record.vStageWaves.size());
    EXPECT_EQ(rows.size(), record.vDefendTime.size());
    EXPECT_EQ(rows.size(), record.vHeroFortHp.size());
    EXPECT_EQ(rows.size(), record.vEnemyFortHp.size());
    EXPECT_EQ(rows.size(), record.vSoldierBaseProperty.size());
    EXPECT_EQ(rows.size(), record.vEndlessInterval.size());
    EXPECT_EQ(rows.size(), record.vEndlessSoldierTypes.size());
    EXPECT_EQ(rows.size(), record.vPreDialogueMentors.size());
}

// Adds up the soldiers of the given kind in the waves before the first dialogue or endless wave.
// With matching counts of 3 and 2, then a dialogue wave, then 4, the result is 5. No waves or no
// match gives 0.
int32_t killGoalTarget(const std::vector<StageConfigBaseInfor::StageWave>& waves, int32_t kind) {
    int32_t target = 0;
    for (const Info::StageWave& wave : waves) {
        if (wave.triggerTime == Info::DIALOGUE_TRIGGER || wave.triggerTime == Info::ENDLESS_TRIGGER) {
            // Ends the count altogether, so ordinary waves listed after such a wave are not added
            // either.
            break;
        }
        for (const Info::StageWaveDetail& entry : wave.vDetails) {
            if (entryMatches(entry, kind)) {
                target += entry.count;
            }
        }
    }
    return target;
}

// Two numbers are checked for each goal: the count stored in the record, and the one derived from
// the stage's waves. They are separate columns because they need not be equal.
void expectKillGoals(const StageConfigBaseInfor& record, const std::vector<KillGoal>& rows) {
    for (const KillGoal& row : rows) {
        SCOPED_TRACE(stageLabel(row.stage) + " goal " + std::to_string(row.goalIndex + 1));
        const std::vector<Info::StageGoal>* goals = at(record.vStageGoals, row.stage);
        const std::vector<Info::StageWave>* waves = at(record.vStageWaves, row.stage);
        ASSERT_TRUE(goals && waves);
        // `goalIndex` counts from 0, while the trace shows it from 1; the index has to be inside
        // the list before it is used.
        ASSERT_LT(row.goalIndex, goals->size());
        const Info::StageGoal& goal = (*goals)[row.goalIndex];
        EXPECT_EQ(Info::GoalKillEnemies, goal.goalType);
        EXPECT_EQ(row.targetKind, goal.targetType);
        EXPECT_EQ(row.storedCount, goal.targetCount);
        EXPECT_EQ(row.target, killGoalTarget(*waves, goal.targetType));
    }
    // Counts the kill goals over all stages, so that one without a row makes the totals differ.
    size_t killGoals = 0;
    for (const std::vector<Info::StageGoal>& goals : record.vStageGoals) {
        for (const Info::StageGoal& goal : goals) {
            killGoals += goal.goalType == Info::GoalKillEnemies ? 1 : 0;
        }
    }
    EXPECT_EQ(rows.size(), killGoals) << "the rows should name every kill goal of the chapter";
}

// Waves and their entries are compared by position, so the same waves in another order fail.
void expectWaves(const StageConfigBaseInfor& record, int32_t stage, const std::vector<WaveColumns>& waves) {
    SCOPED_TRACE(stageLabel(stage));
    const std::vector<Info::StageWave>* actual = at(record.vStageWaves, stage);
    ASSERT_NE(nullptr, actual);
    // The sizes must match before the loop, which indexes both lists with one counter; the entries
    // below are guarded in the same way.
    ASSERT_EQ(waves.size(), actual->size());
    for (size_t i = 0; i < waves.size(); ++i) {
        SCOPED_TRACE("wave " + std::to_string(i));
        const WaveColumns& expected = waves[i];
        const Info::StageWave& wave = (*actual)[i];
        EXPECT_FLOAT_EQ(expected.trigger, wave.triggerTime);
        EXPECT_EQ(expected.formation, wave.formType);
        EXPECT_EQ(expected.x, wave.posX);
        ASSERT_EQ(expected.entries.size(), wave.vDetails.size());
        for (size_t j = 0; j < expected.entries.size(); ++j) {
            SCOPED_TRACE("entry " + std::to_string(j));
            EXPECT_EQ(expected.entries[j].count, wave.vDetails[j].count);
            EXPECT_EQ(expected.entries[j].kind, wave.vDetails[j].soldierType);
            EXPECT_EQ(expected.entries[j].elite, wave.vDetails[j].isElite);
        }
    }
}

// Checks who speaks each line and that something is said, but not the wording, so texts can be
// edited without touching the rows.
void expectPreDialogues(const StageConfigBaseInfor& record, const std::vector<PreDialogue>& rows) {
    EXPECT_EQ(rows.size(), record.vPreDialogues.size());
    for (const PreDialogue& row : rows) {
        SCOPED_TRACE(stageLabel(row.stage));
        const std::vector<std::wstring>* lines = at(record.vPreDialogues, row.stage);
        ASSERT_NE(nullptr, lines);
        ASSERT_EQ(row.speakers.size(), lines->size());
        for (size_t i = 0; i < lines->size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            // A line starts with the speaker's name followed by a full-width colon, not the ASCII
            // one.
            const std::wstring prefix = row.speakers[i] + L"：";
            const std::wstring& line = (*lines)[i];
            // A line shorter than the prefix compares as unequal, so it fails here without reading
            // past its end.
            EXPECT_EQ(0u, line.compare(0, prefix.size(), prefix));
            // Strictly longer, so a line with only the name and the colon fails.
            EXPECT_GT(line.size(), prefix.size());
        }
    }
}

} // namespace testsupport
