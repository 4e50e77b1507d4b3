#pragma once

// Checks of a chapter record against the chapter's stage tables, written the tables' way: one row per
// stage, waves as (trigger, formation, x, entries), dialogue as speakers in order; and the checks every
// chapter shares (the record's invariants, the default lists, the dialogue triggers against a small
// running battle). Each check reports through gtest; main thread.

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/units/Soldier.h"
#include "support/StageRecordChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Every fault stageRecordFaults finds in the record of chapter `chapter`, each as its own failure.
inline void expectNoRecordFaults(const StageConfigBaseInfor& record, int32_t chapter) {
    for (const std::string& fault : stageRecordFaults(record, chapter)) {
        ADD_FAILURE() << fault;
    }
}

// The NormalMode default lists (three win and two lose predicates), copied for `stages` stages.
inline void expectDefaultListsCopied(const StageConfigBaseInfor& record, size_t stages) {
    EXPECT_EQ(3u, record.vWinConditions.size());
    EXPECT_EQ(2u, record.vLoseConditions.size());
    ASSERT_EQ(stages, record.vStageWinConditions.size());
    ASSERT_EQ(stages, record.vStageLoseConditions.size());
    for (size_t i = 0; i < stages; ++i) {
        SCOPED_TRACE("copy " + std::to_string(i + 1));
        EXPECT_EQ(3u, record.vStageWinConditions[i].size());
        EXPECT_EQ(2u, record.vStageLoseConditions[i].size());
    }
}

// A boss's strength as a boss table writes it.
struct BossColumns {
    int32_t hp;
    int32_t attack;
    int32_t extra;
};

// vBossProperties: one list per boss stage, each boss of it in order.
inline void expectBossProperties(const StageConfigBaseInfor& record,
                                 const std::vector<std::vector<BossColumns>>& bosses) {
    ASSERT_EQ(bosses.size(), record.vBossProperties.size());
    for (size_t s = 0; s < bosses.size(); ++s) {
        ASSERT_EQ(bosses[s].size(), record.vBossProperties[s].size()) << "boss stage " << s + 1;
        for (size_t b = 0; b < bosses[s].size(); ++b) {
            SCOPED_TRACE("boss stage " + std::to_string(s + 1) + " element " + std::to_string(b));
            EXPECT_EQ(bosses[s][b].hp, record.vBossProperties[s][b].hp);
            EXPECT_EQ(bosses[s][b].attack, record.vBossProperties[s][b].attack);
            EXPECT_EQ(bosses[s][b].extra, record.vBossProperties[s][b].extra);
        }
    }
}

// The stages whose drop list gives equipment fragments (a kind, a serial and a count) are exactly
// `stages`; the drop lists cover ten stages.
inline void expectEquipmentDropStages(const StageConfigBaseInfor& record,
                                      const std::vector<int32_t>& stages) {
    ASSERT_EQ(10u, record.vDropLists.size());
    for (int32_t stage = 1; stage <= 10; ++stage) {
        const StageConfigBaseInfor::DropList& drop = record.vDropLists[stage - 1];
        const bool dropsEquipment = drop.equipType >= 0 && drop.equipSerial >= 0 && drop.fragmentCount != 0;
        const bool listed = std::find(stages.begin(), stages.end(), stage) != stages.end();
        EXPECT_EQ(listed, dropsEquipment) << "stage " << stage;
    }
}

// The stages `stages` drop `diamonds` diamonds each, the others none.
inline void expectDiamondDrops(const StageConfigBaseInfor& record, const std::vector<int32_t>& stages,
                               int32_t diamonds) {
    ASSERT_EQ(10u, record.vDropLists.size());
    for (int32_t stage = 1; stage <= 10; ++stage) {
        const bool listed = std::find(stages.begin(), stages.end(), stage) != stages.end();
        EXPECT_EQ(listed ? diamonds : 0, record.vDropLists[stage - 1].diamonds) << "stage " << stage;
    }
}

// Every column of one stage's drop list, in the drop table's order.
inline void expectDropList(const StageConfigBaseInfor& record, int32_t stage,
                           const StageConfigBaseInfor::DropList& expected) {
    SCOPED_TRACE("drops of stage " + std::to_string(stage));
    ASSERT_LT(static_cast<size_t>(stage - 1), record.vDropLists.size());
    const StageConfigBaseInfor::DropList& drop = record.vDropLists[stage - 1];
    EXPECT_EQ(expected.equipType, drop.equipType);
    EXPECT_EQ(expected.equipSerial, drop.equipSerial);
    EXPECT_EQ(expected.fragmentCount, drop.fragmentCount);
    EXPECT_EQ(expected.coalCount, drop.coalCount);
    EXPECT_EQ(expected.drugCount, drop.drugCount);
    EXPECT_EQ(expected.coins, drop.coins);
    EXPECT_EQ(expected.diamonds, drop.diamonds);
    EXPECT_EQ(expected.heroExp, drop.heroExp);
}

// A battle scene with an empty playfield, published as the running battle for as long as it lives. Its
// lists may point at a test's own units: they are emptied, not released, at the end.
class RunningBattle {
public:
    RunningBattle() {
        m_scene.battleField = &m_field;
        BattleScene::s_ptrBattleScene = &m_scene;
    }
    ~RunningBattle() {
        BattleScene::s_ptrBattleScene = nullptr;
        m_field.enemyUnits.clear();
        m_field.allyUnits.clear();
    }
    RunningBattle(const RunningBattle&) = delete;
    RunningBattle& operator=(const RunningBattle&) = delete;

    BattleField& field() { return m_field; }

private:
    BattleField m_field;
    BattleScene m_scene;
};

// vDialogueConditions holds one list per dialogue stage with that many triggers (one per segment).
inline void expectDialogueTriggerCounts(const StageConfigBaseInfor& record,
                                        const std::vector<size_t>& counts) {
    ASSERT_EQ(counts.size(), record.vDialogueConditions.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], record.vDialogueConditions[i].size()) << "dialogue stage " << i + 1;
    }
}

// Every dialogue trigger of the record is false while an enemy stands on the field, even at a late stage
// clock (where a delay trigger would already hold), and true once the field is cleared.
inline void expectDialogueTriggersWaitForAClearedField(const StageConfigBaseInfor& record) {
    RunningBattle battle;
    EnemyCreateManager::getInstance()->stageClock = 100;
    Soldier enemy;
    battle.field().enemyUnits.push_back(&enemy);
    for (const std::vector<StageConfigBaseInfor::Condition>& triggers : record.vDialogueConditions) {
        for (const StageConfigBaseInfor::Condition& trigger : triggers) {
            EXPECT_FALSE(trigger());
        }
    }
    battle.field().enemyUnits.clear();
    for (const std::vector<StageConfigBaseInfor::Condition>& triggers : record.vDialogueConditions) {
        for (const StageConfigBaseInfor::Condition& trigger : triggers) {
            EXPECT_TRUE(trigger());
        }
    }
}

// The target a GoalKillEnemies goal takes when it becomes current: the units of the stage's waves before
// its first -1 or -2 wave whose entry matches the kind, counts summed. Kind 15 matches entries of kind
// below 14 or equal to 15, kind 16 elite entries or entries of kind 16, any other kind itself.
inline int32_t killGoalTarget(const std::vector<StageConfigBaseInfor::StageWave>& waves, int32_t kind) {
    int32_t target = 0;
    for (const StageConfigBaseInfor::StageWave& wave : waves) {
        if (wave.triggerTime == StageConfigBaseInfor::DIALOGUE_TRIGGER ||
            wave.triggerTime == StageConfigBaseInfor::ENDLESS_TRIGGER) {
            break;
        }
        for (const StageConfigBaseInfor::StageWaveDetail& detail : wave.vDetails) {
            bool matches = false;
            if (kind == StageConfigBaseInfor::ANY_SOLDIER_KIND) {
                matches = detail.soldierType < StageConfigBaseInfor::NEXT_BOSS_KIND ||
                          detail.soldierType == StageConfigBaseInfor::ANY_SOLDIER_KIND;
            } else if (kind == StageConfigBaseInfor::ELITE_SOLDIER_KIND) {
                matches = detail.isElite || detail.soldierType == StageConfigBaseInfor::ELITE_SOLDIER_KIND;
            } else {
                matches = detail.soldierType == kind;
            }
            if (matches) {
                target += detail.count;
            }
        }
    }
    return target;
}

// One goal as a goal table writes it; `text` null for a goal without text.
struct GoalColumns {
    int32_t goalType;
    int32_t targetType;
    int32_t targetCount;
    const wchar_t* text;
};

// The stage's goals in order, each with progress 0.
inline void expectGoals(const StageConfigBaseInfor& record, int32_t stage,
                        const std::vector<GoalColumns>& goals) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_LT(static_cast<size_t>(stage - 1), record.vStageGoals.size());
    const std::vector<StageConfigBaseInfor::StageGoal>& actual = record.vStageGoals[stage - 1];
    ASSERT_EQ(goals.size(), actual.size());
    for (size_t g = 0; g < goals.size(); ++g) {
        SCOPED_TRACE("goal " + std::to_string(g + 1));
        EXPECT_EQ(goals[g].goalType, actual[g].goalType);
        EXPECT_EQ(goals[g].targetType, actual[g].targetType);
        EXPECT_EQ(goals[g].targetCount, actual[g].targetCount);
        if (goals[g].text == nullptr) {
            EXPECT_EQ(nullptr, actual[g].text);
        } else {
            ASSERT_NE(nullptr, actual[g].text);
            EXPECT_EQ(std::wstring(goals[g].text), std::wstring(actual[g].text));
        }
        EXPECT_EQ(0, actual[g].progress);
    }
}

// A kill goal (stage, position in its goals) and the target the battle counts it to.
struct KillTargetRow {
    int32_t stage;
    size_t goal;
    int32_t target;
};

// Every row's target, and a row for every kill goal of the record.
inline void expectKillTargets(const StageConfigBaseInfor& record, const std::vector<KillTargetRow>& rows) {
    for (const KillTargetRow& row : rows) {
        SCOPED_TRACE("stage " + std::to_string(row.stage) + " goal " + std::to_string(row.goal + 1));
        ASSERT_LT(static_cast<size_t>(row.stage - 1), record.vStageGoals.size());
        const std::vector<StageConfigBaseInfor::StageGoal>& goals = record.vStageGoals[row.stage - 1];
        ASSERT_LT(row.goal, goals.size());
        ASSERT_EQ(StageConfigBaseInfor::GoalKillEnemies, goals[row.goal].goalType);
        EXPECT_EQ(row.target, killGoalTarget(record.vStageWaves[row.stage - 1], goals[row.goal].targetType));
    }
    for (size_t s = 0; s < record.vStageGoals.size(); ++s) {
        for (size_t g = 0; g < record.vStageGoals[s].size(); ++g) {
            if (record.vStageGoals[s][g].goalType != StageConfigBaseInfor::GoalKillEnemies) {
                continue;
            }
            bool listed = false;
            for (const KillTargetRow& row : rows) {
                listed = listed || (static_cast<size_t>(row.stage - 1) == s && row.goal == g);
            }
            EXPECT_TRUE(listed) << "kill goal " << g + 1 << " of stage " << s + 1 << " has no target row";
        }
    }
}

// One row of a chapter's stage table. `hookTime` NO_ENTRY: vHookBossTime has no element for the stage.
struct StageColumns {
    static constexpr int32_t NO_ENTRY = -1;

    int32_t stage;
    int32_t gameMode;
    size_t waves;
    int32_t defendTime;
    int32_t hookTime;
    int32_t heroFortHp;
    int32_t enemyFortHp;
    float soldierHp;
    float soldierAttack;
    int32_t endlessInterval;
    std::vector<int32_t> endlessKinds;
    int32_t preDialogueMentor;
};

inline void expectStageColumns(const StageConfigBaseInfor& record, const StageColumns& row) {
    SCOPED_TRACE("stage " + std::to_string(row.stage));
    const size_t i = static_cast<size_t>(row.stage - 1);
    ASSERT_LT(i, record.vGameModes.size());
    EXPECT_EQ(row.gameMode, record.vGameModes[i]);
    ASSERT_LT(i, record.vStageWaves.size());
    EXPECT_EQ(row.waves, record.vStageWaves[i].size());
    ASSERT_LT(i, record.vDefendTime.size());
    EXPECT_EQ(row.defendTime, record.vDefendTime[i]);
    if (row.hookTime == StageColumns::NO_ENTRY) {
        EXPECT_GE(i, record.vHookBossTime.size());
    } else {
        ASSERT_LT(i, record.vHookBossTime.size());
        EXPECT_EQ(row.hookTime, record.vHookBossTime[i]);
    }
    ASSERT_LT(i, record.vHeroFortHp.size());
    EXPECT_EQ(row.heroFortHp, record.vHeroFortHp[i]);
    ASSERT_LT(i, record.vEnemyFortHp.size());
    EXPECT_EQ(row.enemyFortHp, record.vEnemyFortHp[i]);
    ASSERT_LT(i, record.vSoldierBaseProperty.size());
    EXPECT_FLOAT_EQ(row.soldierHp, record.vSoldierBaseProperty[i].first);
    EXPECT_FLOAT_EQ(row.soldierAttack, record.vSoldierBaseProperty[i].second);
    ASSERT_LT(i, record.vEndlessInterval.size());
    EXPECT_EQ(row.endlessInterval, record.vEndlessInterval[i]);
    ASSERT_LT(i, record.vEndlessSoldierTypes.size());
    std::vector<int32_t> kinds(record.vEndlessSoldierTypes[i].begin(), record.vEndlessSoldierTypes[i].end());
    EXPECT_EQ(row.endlessKinds, kinds);
    ASSERT_LT(i, record.vPreDialogueMentors.size());
    EXPECT_EQ(row.preDialogueMentor, record.vPreDialogueMentors[i]);
}

// A wave as a stage table writes it: trigger / formation / x: count x kind (e for elites).
struct EntryColumns {
    int32_t count;
    int32_t kind;
    bool elite;
};

struct WaveColumns {
    float trigger;
    int32_t formation;
    int32_t x;
    std::vector<EntryColumns> entries;
};

inline void expectWaves(const StageConfigBaseInfor& record, int32_t stage,
                        const std::vector<WaveColumns>& waves) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_LT(static_cast<size_t>(stage - 1), record.vStageWaves.size());
    const std::vector<StageConfigBaseInfor::StageWave>& actual = record.vStageWaves[stage - 1];
    ASSERT_EQ(waves.size(), actual.size());
    for (size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE("wave " + std::to_string(w + 1));
        EXPECT_FLOAT_EQ(waves[w].trigger, actual[w].triggerTime);
        EXPECT_EQ(waves[w].formation, actual[w].formType);
        EXPECT_EQ(waves[w].x, actual[w].posX);
        ASSERT_EQ(waves[w].entries.size(), actual[w].vDetails.size());
        for (size_t e = 0; e < waves[w].entries.size(); ++e) {
            SCOPED_TRACE("entry " + std::to_string(e + 1));
            EXPECT_EQ(waves[w].entries[e].count, actual[w].vDetails[e].count);
            EXPECT_EQ(waves[w].entries[e].kind, actual[w].vDetails[e].soldierType);
            EXPECT_EQ(waves[w].entries[e].elite, actual[w].vDetails[e].isElite);
        }
    }
}

// The pre-battle dialogue of a stage: one speaker per line in order, "" for a line without a speaker
// part. Each line with a speaker is the speaker, the full-width colon and a text that is not empty.
inline void expectPreDialogueSpeakers(const StageConfigBaseInfor& record, int32_t stage,
                                      const std::vector<std::wstring>& speakers) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_LT(static_cast<size_t>(stage - 1), record.vPreDialogues.size());
    const std::vector<std::wstring>& lines = record.vPreDialogues[stage - 1];
    ASSERT_EQ(speakers.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_FALSE(lines[i].empty());
        EXPECT_NE(L" ", lines[i]);
        if (speakers[i].empty()) {
            EXPECT_EQ(std::wstring::npos, lines[i].find(L'：'));
            continue;
        }
        const std::wstring prefix = speakers[i] + L"：";
        EXPECT_EQ(0u, lines[i].rfind(prefix, 0));
        EXPECT_GT(lines[i].size(), prefix.size());
    }
}

} // namespace testsupport
