#pragma once

#include "game/stage/StageConfigBaseInfor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Checks a chapter record against the invariants its readers rely on without checking them, and
// returns one readable line per fault (empty when the record keeps them all):
// - every per-stage member has ten elements, the per-stage predicate copies at least ten, every stored
//   predicate is callable, the default lists are those of NormalMode;
// - every stage list entry that can match (1..10) has its parallel entry (bosses, dialogue triggers and
//   the chapter's STAGE_DIALOGUE entries, barrier x, ally kinds), and vBarrierPositions is at least as
//   long as vBarrierStages;
// - wave entries name soldier kinds 0..13 or the next-boss kind 14; endless, boss, mentor kinds, game
//   modes and goal types are known values, and goal target kinds fit their goal types;
// - every stage has a goal; every FightWithAllyMode stage is an ally stage; every HookBossMode stage has
//   its vHookBossTime entry;
// - every stage with halt waves is a dialogue stage with a trigger and a dialogue segment per halt, and
//   a halt wave is never a stage's last wave;
// - every dialogue stage and every stage with boss entries is a boss stage, with a boss kind and a
//   property for each boss its waves spawn (chapter 6 stage 10 counting from element 1).
// `chapter` is the record's chapter number, 1..6.
std::vector<std::string> stageRecordFaults(const StageConfigBaseInfor& record, int32_t chapter);

// Number of waves of each stage, in stage order: to hold against a stage table's wave counts.
std::vector<size_t> stageWaveCounts(const StageConfigBaseInfor& record);

} // namespace testsupport
