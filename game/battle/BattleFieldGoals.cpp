// The playfield's copy of the current stage goal, the counting of the reports against it, the lose
// check and the win.
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"

#include <algorithm>

namespace {

using Stage = StageConfigBaseInfor;

// Which reports of a goal type count: all of them, those of its soldier kind, those of its boss kind.
enum class KindRule { Any, Soldier, Boss };
struct GoalMatchRow {
    Stage::StageGoalType type;
    KindRule rule;
};
const GoalMatchRow GOAL_MATCHES[] = {
    {Stage::GoalKillEnemies, KindRule::Soldier},    {Stage::GoalKillBoss, KindRule::Boss},
    {Stage::GoalSoloBoss, KindRule::Boss},          {Stage::GoalDestroyEnemyFort, KindRule::Any},
    {Stage::GoalDefendTime, KindRule::Any},         {static_cast<Stage::StageGoalType>(5), KindRule::Any},
    {Stage::GoalLureHookBoss, KindRule::Any},       {Stage::GoalProtectAlly, KindRule::Any},
    {Stage::GoalChaseMessenger, KindRule::Soldier}, {Stage::GoalEscortPrisonCar, KindRule::Any},
};

// The last soldier kind; kind 10, a summoned skeleton, never counts as an ordinary soldier.
constexpr int32_t LAST_SOLDIER_KIND = 13;
constexpr int32_t SUMMONED_SKELETON_KIND = 10;
// The hero's state of the victory pose.
constexpr int HERO_VICTORY_STATE = 6;

bool matches(KindRule rule, int32_t targetKind, int kind) {
    switch (rule) {
    case KindRule::Any:
        return true;
    case KindRule::Soldier:
        return kind == targetKind || (targetKind == Stage::ANY_SOLDIER_KIND && kind <= LAST_SOLDIER_KIND &&
                                      kind != SUMMONED_SKELETON_KIND);
    case KindRule::Boss:
        return targetKind == Stage::ANY_BOSS_KIND || kind == targetKind;
    }
    return false;
}

// A wave entry that a kill goal of `targetKind` counts.
bool countsFor(const Stage::StageWaveDetail& entry, int32_t targetKind) {
    switch (targetKind) {
    case Stage::ANY_SOLDIER_KIND:
        return entry.soldierType <= LAST_SOLDIER_KIND || entry.soldierType == Stage::ANY_SOLDIER_KIND;
    case Stage::ELITE_SOLDIER_KIND:
        return entry.isElite || entry.soldierType == Stage::ELITE_SOLDIER_KIND;
    default:
        return entry.soldierType == targetKind;
    }
}

// The record of the profile's chapter; null for a chapter without one.
Stage* currentChapterRecord() {
    return StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
}

// The soldiers of the stage's waves that a kill goal counts, from the first wave up to the first
// marker wave (a dialogue or the endless spawning), which is not counted.
// Soldiers that will never come (`dropped`) are taken off again.
int32_t killTargetCount(const Stage& record, int32_t targetKind,
                        const std::vector<Stage::StageWaveDetail>& dropped) {
    const std::vector<Stage::StageWave>* waves =
        Stage::perStage(record.vStageWaves, Player::getInstance()->m_nCurStage);
    int32_t count = 0;
    if (!waves) {
        return count;
    }
    for (const Stage::StageWave& wave : *waves) {
        if (wave.triggerTime == Stage::DIALOGUE_TRIGGER || wave.triggerTime == Stage::ENDLESS_TRIGGER) {
            break;
        }
        for (const Stage::StageWaveDetail& entry : wave.vDetails) {
            if (countsFor(entry, targetKind)) {
                count += entry.count;
            }
        }
    }
    for (const Stage::StageWaveDetail& soldier : dropped) {
        if (countsFor(soldier, targetKind)) {
            count -= soldier.count;
        }
    }
    return std::max(count, 0);
}

// The states in which the battle is decided: nothing counts any more.
bool isDecided(BattleField::GameState state) {
    return state == BattleField::GAME_STATE_WIN || state == BattleField::GAME_STATE_LOSE ||
           state == BattleField::GAME_STATE_RESULT;
}

} // namespace

void BattleField::updateCurStageGoal() {
    Stage* record = currentChapterRecord();
    if (!record) {
        return;
    }
    const std::vector<Stage::StageGoal> goals = record->getStageGoals();
    if (goalIndex < 0 || static_cast<size_t>(goalIndex) >= goals.size()) {
        return;
    }
    curGoal = goals[static_cast<size_t>(goalIndex)];
    if (curGoal.goalType == Stage::GoalKillEnemies) {
        curGoal.targetCount = killTargetCount(*record, curGoal.targetType, m_vDroppedWalkIns);
    }
}

void BattleField::forgetCountedSoldier(int32_t kind, bool elite) {
    const Stage::StageWaveDetail soldier{kind, 1, elite};
    m_vDroppedWalkIns.push_back(soldier);
    if (curGoal.goalType != Stage::GoalKillEnemies || !countsFor(soldier, curGoal.targetType)) {
        return;
    }
    curGoal.targetCount = std::max(curGoal.targetCount - 1, 0);
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    if (scene->goalTextLive) {
        scene->updateCurGoalText();
    }
    if (curGoal.progress >= curGoal.targetCount && !isDecided(gameState)) {
        scene->goalMetPending = true;
        scene->switchToNextGoal();
    }
}

void BattleField::checkStageGoal(StageConfigBaseInfor::StageGoalType type, int kind, int) {
    // A decided battle counts nothing: the defend timer and the actions still running keep reporting.
    if (type != curGoal.goalType || isDecided(gameState)) {
        return;
    }
    const GoalMatchRow* row = nullptr;
    for (const GoalMatchRow& candidate : GOAL_MATCHES) {
        if (candidate.type == type) {
            row = &candidate;
        }
    }
    if (!row || !matches(row->rule, curGoal.targetType, kind)) {
        return;
    }
    // Every report counts one, whatever amount it names.
    curGoal.progress += 1;
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    if (scene->goalTextLive) {
        scene->updateCurGoalText();
    }
    if (curGoal.progress < curGoal.targetCount) {
        return;
    }
    scene->goalMetPending = true;
    // A refused switch leaves the met flag for the deferred switch.
    scene->switchToNextGoal();
}

void BattleField::checkWinLose() {
    Stage* record = currentChapterRecord();
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!record || !scene) {
        return;
    }
    // Every predicate is asked, each once a frame; however many hold, the loss starts once.
    int lost = 0;
    for (const Stage::Condition& condition : record->vLoseConditions) {
        if (condition && condition()) {
            lost += 1;
        }
    }
    if (lost > 0) {
        scene->showGoalFail();
    }
}

void BattleField::setGameWin() {
    gameState = GAME_STATE_WIN;
    setUnitsIdleAfterBattleFinishAndHideProjectiles();
    if (BattleScene::isControlledMentorStage()) {
        return;
    }
    if (UnitInterface* winner = hero.get()) {
        winner->setState(HERO_VICTORY_STATE, Hero::ARMATURE_STATE[HERO_VICTORY_STATE], true);
    }
}
