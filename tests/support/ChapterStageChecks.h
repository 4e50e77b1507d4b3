#pragma once

#include "game/stage/StageConfigBaseInfor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Checks of a chapter record against the figures of its stage tables, written as rows so that a
// chapter's test is a table of cases. Each check reports its faults through gtest, naming the stage.
namespace testsupport {

// `hookSeconds` when the chapter's vHookBossTime ends before the stage.
constexpr int32_t NO_ENTRY = -1000;

// One row of a chapter's stage table.
struct StageColumns {
    int32_t stage;
    int32_t gameMode;
    size_t waves;
    int32_t defendSeconds;
    int32_t hookSeconds; // or NO_ENTRY
    int32_t heroFortHp;
    int32_t enemyFortHp;
    float soldierHp;
    float soldierAttack;
    int32_t endlessInterval;
    std::vector<int32_t> endlessKinds;
    int32_t preDialogueMentor;
};

// Expects every row to match the record, and every per-stage member of the table to have one element
// per row.
void expectStageColumns(const StageConfigBaseInfor& record, const std::vector<StageColumns>& rows);

// The target a kill goal of `kind` takes when it becomes current: the units of the stage's waves before
// the first halt (-1) or endless (-2) wave whose entries match the kind (15: kinds below 14 or 15; 16:
// elite entries or kind 16; otherwise exactly that kind), summing the entries' counts.
int32_t killGoalTarget(const std::vector<StageConfigBaseInfor::StageWave>& waves, int32_t kind);

// A kill goal: its stage, its position among the stage's goals (0-based), the kind and count it stores,
// and the target the battle computes from the waves.
struct KillGoal {
    int32_t stage;
    size_t goalIndex;
    int32_t targetKind;
    int32_t storedCount;
    int32_t target;
};

// Expects each row's goal to be a GoalKillEnemies goal with the stored kind and count, and its target
// computed from the stage's waves to equal the row's target; and expects the rows to name every kill
// goal of the chapter.
void expectKillGoals(const StageConfigBaseInfor& record, const std::vector<KillGoal>& rows);

// One wave written out: trigger, formation, x, then its entries as (count, kind, elite).
struct WaveEntry {
    int32_t count;
    int32_t kind;
    bool elite;
};
struct WaveColumns {
    float trigger;
    int32_t formation;
    int32_t x;
    std::vector<WaveEntry> entries;
};

// Expects the stage's waves to be exactly `waves`, in order.
void expectWaves(const StageConfigBaseInfor& record, int32_t stage, const std::vector<WaveColumns>& waves);

// Speakers of a stage's pre-battle dialogue in order; an empty list: no pre-battle dialogue.
struct PreDialogue {
    int32_t stage;
    std::vector<std::wstring> speakers;
};

// Expects each stage's lines to be "speaker：text" with the row's speakers in order and a text that is
// not empty.
void expectPreDialogues(const StageConfigBaseInfor& record, const std::vector<PreDialogue>& rows);

} // namespace testsupport
