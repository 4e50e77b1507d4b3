/*
 * Decides when a battle is won or lost, and looks up a chapter's data by stage. The predicates
 * read the current state through BattleScene, Hero and the EnemyCreateManager singleton; those
 * that need a playfield or a scene answer false without one. Two tables map a game mode to its
 * predicates, and the two init methods hand them to rebuild, which binds each entry to the record
 * through condition. The lookups at the end take stage numbers that start at 1 and answer with an
 * empty result or -1 when nothing fits.
 */
#include "game/stage/StageConfigBaseInfor.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"
#include "game/units/Fort.h"

namespace {

using Predicate = bool (StageConfigBaseInfor::*)();

// Both bounds are inclusive, and findStage tests them before it searches, so a list entry outside
// them keeps its position but is never found.
constexpr int32_t STAGE_NUMBER_MIN = 1;
constexpr int32_t STAGE_NUMBER_MAX = 10;

// Default win and lose lists by game mode, in list order.
const std::vector<Predicate> WIN_CONDITIONS[] = {
    {&StageConfigBaseInfor::enemyFortDownCondition, &StageConfigBaseInfor::enemyLastWaveCondition,
     &StageConfigBaseInfor::allEnemyDeadCondition},
    {&StageConfigBaseInfor::bossDeadCondition},
    {&StageConfigBaseInfor::enemyFortDownCondition, &StageConfigBaseInfor::enemyLastWaveCondition,
     &StageConfigBaseInfor::allEnemyDeadCondition},
    {&StageConfigBaseInfor::isPrisonCarGet2Destination},
    {&StageConfigBaseInfor::isDefendTimeEnd},
    {&StageConfigBaseInfor::assasinationTargetDeadCondition},
    {&StageConfigBaseInfor::isHookBossGet2Destination},
};

// The row number is the GameModeType value, so a row may move only together with its enumerator.
// One predicate can serve both sides: bossDeadCondition wins in mode 1 but loses in mode 6, where
// the boss has to reach its destination.
const std::vector<Predicate> LOSE_CONDITIONS[] = {
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition},
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition},
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition,
     &StageConfigBaseInfor::stageAllyDeadCondition},
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition,
     &StageConfigBaseInfor::isPrisonCarDestory},
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition},
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition,
     &StageConfigBaseInfor::assasinationTargetGet2DestinationCondition},
    {&StageConfigBaseInfor::heroDeadCondition, &StageConfigBaseInfor::heroFortDownCondition,
     &StageConfigBaseInfor::isHookBossTimeEnd, &StageConfigBaseInfor::bossDeadCondition},
};

// Taken from the win table. rebuild accepts only arrays of this length, so a lose table with a
// different number of rows does not compile.
constexpr size_t GAME_MODE_COUNT = sizeof(WIN_CONDITIONS) / sizeof(WIN_CONDITIONS[0]);

// A null fort is not down, so a side without a fort decides nothing. The hp has to stop at exactly
// 0 to count.
bool isFortDown(const Fort* fort) {
    return fort && fort->hp == 0;
}

void rebuild(StageConfigBaseInfor& record, std::vector<StageConfigBaseInfor::Condition>& list,
             const std::vector<Predicate> (&byMode)[GAME_MODE_COUNT],
             StageConfigBaseInfor::GameModeType mode) {
    // Tested before the clear, so that an unknown mode does not empty the list.
    if (mode < 0 || static_cast<size_t>(mode) >= GAME_MODE_COUNT) {
        return;
    }
    // Without this, each rebuild would append: three predicates would become six at the second
    // battle.
    list.clear();
    for (Predicate predicate : byMode[mode]) {
        list.push_back(record.condition(predicate));
    }
}

} // namespace

bool StageConfigBaseInfor::heroFortDownCondition() {
    BattleField* field = BattleScene::runningField();
    return field && isFortDown(field->heroFort.get());
}

bool StageConfigBaseInfor::enemyFortDownCondition() {
    BattleField* field = BattleScene::runningField();
    return field && isFortDown(field->enemyFort.get());
}

// Zero already counts as run out, so hookSeconds needs a positive value before the lose list of
// mode 6 is evaluated.
bool StageConfigBaseInfor::isHookBossTimeEnd() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    return scene && scene->hookSeconds <= 0;
}

// This flag and the ones read below are not tied to a running battle. One still set from an
// earlier battle would answer true, so they must be cleared before a new battle evaluates them.
bool StageConfigBaseInfor::bossDeadCondition() {
    return EnemyCreateManager::getInstance()->bossDead;
}

bool StageConfigBaseInfor::stageAllyDeadCondition() {
    return EnemyCreateManager::getInstance()->allyDead;
}

bool StageConfigBaseInfor::assasinationTargetDeadCondition() {
    return EnemyCreateManager::getInstance()->targetDead;
}

bool StageConfigBaseInfor::assasinationTargetGet2DestinationCondition() {
    return EnemyCreateManager::getInstance()->targetEscaped;
}

bool StageConfigBaseInfor::isHookBossGet2Destination() {
    return EnemyCreateManager::getInstance()->hookBossArrived;
}

bool StageConfigBaseInfor::isPrisonCarGet2Destination() {
    return EnemyCreateManager::getInstance()->carArrived;
}

bool StageConfigBaseInfor::isPrisonCarDestory() {
    return EnemyCreateManager::getInstance()->carDestroyed;
}

bool StageConfigBaseInfor::enemyLastWaveCondition() {
    return EnemyCreateManager::getInstance()->isLastWave();
}

bool StageConfigBaseInfor::allEnemyDeadCondition() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return false;
    }
    // An empty field also answers true between waves, which is why the win lists pair this
    // predicate with enemyLastWaveCondition.
    if (EnemyCreateManager::getInstance()->curTrigger != static_cast<int32_t>(ENDLESS_TRIGGER)) {
        return field->enemyUnits.empty();
    }
    // During endless spawning the endless soldiers never run out; what counts is that nothing else is left.
    for (UnitInterface* unit : field->enemyUnits) {
        // The cast gives null for a unit that is not a Soldier, and such a unit blocks the
        // condition just as an ordinary soldier does.
        auto* soldier = dynamic_cast<Soldier*>(unit);
        if (!soldier || !soldier->isEndless) {
            return false;
        }
    }
    return true;
}

// Judges whichever unit is under control at the moment, by its state and not by its hit points.
// With no such unit the answer is false.
bool StageConfigBaseInfor::heroDeadCondition() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return false;
    }
    const UnitInterface* steered = field->getControlledUnit();
    return steered && steered->state == UnitInterface::UnitStateDead;
}

bool StageConfigBaseInfor::isDefendTimeEnd() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    // While the hero is in a fury kill the answer stays false, so the win waits until that has
    // ended.
    if (!scene || (Hero::s_ptrHero && Hero::s_ptrHero->inFuryKill)) {
        return false;
    }
    const int32_t* defendSeconds = perStage(vDefendTime, Player::getInstance()->m_nCurStage);
    // One second is added to the table value: with 60 the condition holds from a battleTime of 61,
    // not at 60.5.
    return defendSeconds && scene->battleTime >= static_cast<float>(*defendSeconds + 1);
}

// Measured on the spawner's stageClock, not on the battleTime that isDefendTimeEnd uses. The limit
// is inclusive.
bool StageConfigBaseInfor::delayTimeCondition(float seconds) {
    return seconds <= EnemyCreateManager::getInstance()->stageClock;
}

// The closure stores the address of this record, so copies of it may go into other lists but must
// not be called after the record is destroyed.
StageConfigBaseInfor::Condition StageConfigBaseInfor::condition(bool (StageConfigBaseInfor::*predicate)()) {
    return [this, predicate]() { return (this->*predicate)(); };
}

StageConfigBaseInfor::Condition StageConfigBaseInfor::delayCondition(float seconds) {
    return [this, seconds]() { return delayTimeCondition(seconds); };
}

// Changes only the default list; copies taken earlier into vStageWinConditions stay as they were.
void StageConfigBaseInfor::initStageWinCondition(GameModeType mode) {
    rebuild(*this, vWinConditions, WIN_CONDITIONS, mode);
}

void StageConfigBaseInfor::initStageLoseCondition(GameModeType mode) {
    rebuild(*this, vLoseConditions, LOSE_CONDITIONS, mode);
}

std::vector<StageConfigBaseInfor::StageGoal> StageConfigBaseInfor::getStageGoals() {
    const Player* profile = Player::getInstance();
    const std::vector<StageConfigBaseInfor*>& chapters = StageConfig::getInstance()->vChapterConfigs;
    int32_t chapter = profile->m_nCurChapter;
    // Chapters count from 1, so chapter 3 reads element 2, and chapter 0 must be turned away
    // before the subtraction.
    if (chapter < 1 || static_cast<size_t>(chapter) > chapters.size()) {
        return {};
    }
    const auto* goals =
        perStage(chapters[static_cast<size_t>(chapter - 1)]->vStageGoals, profile->m_nCurStage);
    return goals ? *goals : std::vector<StageGoal>{};
}

// With the list {2, 9, 10}, stage 9 gives 1 and stage 3 gives -1. Position 0 is a valid match, so
// callers must test for a negative result.
int32_t StageConfigBaseInfor::findStage(const std::vector<int32_t>& stageList, int32_t stage) {
    if (stage < STAGE_NUMBER_MIN || stage > STAGE_NUMBER_MAX) {
        return -1;
    }
    for (size_t position = 0; position < stageList.size(); ++position) {
        if (stageList[position] == stage) {
            return static_cast<int32_t>(position);
        }
    }
    return -1;
}

// The set drops repeated kinds and does not tell elites apart. Kinds that appear only in
// vEndlessSoldierTypes are not included.
std::set<int32_t> StageConfigBaseInfor::waveUnitKinds(int32_t stage) const {
    std::set<int32_t> kinds;
    if (const std::vector<StageWave>* waves = perStage(vStageWaves, stage)) {
        for (const StageWave& wave : *waves) {
            for (const StageWaveDetail& entry : wave.vDetails) {
                kinds.insert(entry.soldierType);
            }
        }
    }
    return kinds;
}
