#pragma once

#include "game/stage/StageConfigBaseInfor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a chapter's constant tables into its record. A chapter file keeps its data as arrays of the
// rows below and string literals written in the stage tables' own notation, and its constructor hands
// them to these readers; nothing here depends on another file's statics.
//
// Wave notation, one string per stage, waves separated by ';' in list order:
//     "trigger / formation / x: entries"
// trigger a number of seconds (-1 and -2 are the markers; '-' or the minus sign U+2212), formation an
// EnemyFormType number, x the world x; entries "none" or a ','-separated list of "count x kind", with a
// trailing 'e' for elites. Spaces are free between the parts. Example: "0 / 0 / 0: none; 2 / 0 / 1100:
// 1x1, 1x0e; -2 / 0 / 3900: 1x3".
//
// A chapter constructor then reads:
//     StageTable::readStages(*this, STAGES);        // const StageTable::StageRow STAGES[10]
//     StageTable::readWaves(*this, WAVES);          // const char* const WAVES[10]
//     StageTable::readGoals(*this, GOALS);          // const StageTable::GoalRow GOALS[]
//     StageTable::readPreDialogues(*this, LINES);   // const StageTable::LineRow LINES[]
//     vDropLists.assign(std::begin(DROPS), std::end(DROPS)); // const DropList DROPS[10]
//     vHookBossTime = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
//     vBossStages = {2, 9, 10, 20};
//     vBossTypes = {{Boss::BovrakChieftainType}, {Boss::OrvenkoType}, {Boss::OrvenkoType}};
//     vBossProperties = {{{2000, 70, 0}}, {{500000, 500, 0}}, {{8000, 800, 0}}};
//     Condition allDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
//     vDialogueConditions = {{allDead, allDead}, {allDead}, {allDead}};
//     StageTable::readDefaultConditions(*this, 10);
class StageTable {
public:
    // Stages in a chapter; the length of every complete per-stage member.
    static constexpr size_t STAGE_COUNT = 10;

    // One stage of a chapter's stage table.
    struct StageRow {
        int32_t gameMode;          // vGameModes: a GameModeType number
        int32_t defendTime;        // vDefendTime: seconds
        int32_t heroFortHp;        // vHeroFortHp
        int32_t enemyFortHp;       // vEnemyFortHp
        float soldierHp;           // vSoldierBaseProperty: hp factor
        float soldierAttack;       // vSoldierBaseProperty: attack factor
        int32_t endlessInterval;   // vEndlessInterval: seconds
        const char* endlessKinds;  // vEndlessSoldierTypes: "0, 1, 3" (soldier kinds in list order)
        int32_t preDialogueMentor; // vPreDialogueMentors: Mentor::MentorType, -1 none
    };

    // One goal: the stage it belongs to (1..10) and the goal's fields; rows of a stage in goal order.
    struct GoalRow {
        int32_t stage;
        int32_t goalType;    // a StageGoalType number
        int32_t targetType;  // kind that counts, or a wildcard kind, or 0
        int32_t targetCount; // events that complete the goal
        const wchar_t* text; // banner text (a literal), or nullptr for none
    };

    // One pre-battle dialogue line of a stage (1..10), "speaker：text"; rows of a stage in line order.
    struct LineRow {
        int32_t stage;
        const wchar_t* line;
    };

    // Fill the per-stage members of the stage table (see StageRow), one element per row in row order.
    static void readStages(StageConfigBaseInfor& record, const StageRow* rows, size_t count);
    // Fill vStageWaves, one list per text in order. A text that breaks the notation keeps the waves
    // before the fault, so its stage has fewer waves than its table says.
    static void readWaves(StageConfigBaseInfor& record, const char* const* stageWaves, size_t count);
    // Fill vStageGoals with STAGE_COUNT lists; a row for a stage outside 1..10 is ignored.
    static void readGoals(StageConfigBaseInfor& record, const GoalRow* rows, size_t count);
    // Fill vPreDialogues with STAGE_COUNT lists (empty: no pre-battle dialogue); a row for a stage
    // outside 1..10 is ignored.
    static void readPreDialogues(StageConfigBaseInfor& record, const LineRow* rows, size_t count);
    // Set the default lists to those of NormalMode and fill vStageWinConditions and
    // vStageLoseConditions with `stageCopies` copies of them.
    static void readDefaultConditions(StageConfigBaseInfor& record, size_t stageCopies);

    template <size_t N> static void readStages(StageConfigBaseInfor& record, const StageRow (&rows)[N]) {
        readStages(record, rows, N);
    }
    template <size_t N>
    static void readWaves(StageConfigBaseInfor& record, const char* const (&stageWaves)[N]) {
        readWaves(record, stageWaves, N);
    }
    template <size_t N> static void readGoals(StageConfigBaseInfor& record, const GoalRow (&rows)[N]) {
        readGoals(record, rows, N);
    }
    template <size_t N> static void readPreDialogues(StageConfigBaseInfor& record, const LineRow (&rows)[N]) {
        readPreDialogues(record, rows, N);
    }

    // notation
    // Parse one stage's waves; false at the first fault, `waves` then holding the waves before it.
    static bool parseWaves(const char* text, std::vector<StageConfigBaseInfor::StageWave>& waves);
    // Parse a ','-separated list of whole numbers ("" is the empty list); false at the first fault,
    // `values` then holding the numbers before it.
    static bool parseNumbers(const char* text, std::vector<int32_t>& values);
};
