/*
 * Runs the enemy side of a battle: it decides when waves arrive, builds their soldiers and bosses,
 * and puts them on the playfield. `initStageEnemyInfo` has to run first, because it fills the wave
 * lists and loads wave 0 into `curTrigger`, `curFormation` and `curX`, which the later steps read.
 * From then on `onUpdate` advances one of two clocks and calls `enemyCheck`, which compares it
 * with its limit and goes to `spawnWave` or `spawnEndlessBurst`. Soldiers enter at once or go
 * through `scheduleWalkIn`, which holds them until a delayed action on the battle scene. A
 * dialogue marker halts this flow, and `waveIndex` stays on it here.
 */
#include "game/battle/EnemyCreateManager.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Boss.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "game/stage/StageDialogue.h"
#include "game/units/Soldier.h"

#include <algorithm>

namespace {

using Stage = StageConfigBaseInfor;

// Where the n-th soldier of a wave stands relative to the wave's x, by formation: the first three
// places, then the place of every later soldier (x times n where `xGrows`). `randomY` rows take the
// soldier's own random height step for every y.
struct FormationRow {
    float x[4];
    bool xGrows;
    float y[4];
    bool randomY;
};
// The wave's formation number is the index into this table, so the order of the rows is part of
// the stage data's meaning.
const FormationRow FORMATIONS[] = {
    {{0, 140, 280, 140}, true, {0, 0, 0, 0}, true},       // row
    {{30, -30, -30, -30}, false, {0, 0, 0, 0}, true},     // cluster
    {{0, 140, 280, 140}, true, {0, 30, -30, -30}, false}, // stagger
    {{0, 112, 112, 224}, false, {0, 30, -30, 0}, false},  // wedge
};
constexpr float RANDOM_Y_STEP = 15.f;
constexpr float ENDLESS_Y_STEP = 20.f;
// A wave entry with a kind above this one stands for a boss.
constexpr int32_t LAST_SOLDIER_KIND = Soldier::SOLDIER_TYPE_COUNT - 1;
// The boss that flies enters above the ground line.
constexpr float FLYING_BOSS_Y = -50.f;
// On the last stage the first boss entry brings the list's second boss.
constexpr int32_t LAST_CHAPTER = 6;
constexpr int32_t LAST_STAGE = 10;
constexpr int BOSS_ENTRY_MOVEMENT = 2;

// Turns a soldier's place in the wave into an offset from the wave's x. In formation 0, place 2
// gives x 280 and place 4 gives 140 * 4 = 560, so the spacing stays 140. In formation 3, place 4
// gives x 224 and y 0, the same spot as place 3.
engine::Vec2 formationOffset(int32_t formation, int32_t n) {
    // Drawn for every soldier, whatever its formation, so that each soldier takes one draw.
    const float r = RANDOM_Y_STEP * static_cast<float>(Util::random(-2, 2));
    // A formation number outside the table is accepted and puts the whole wave on one spot, at the
    // wave's x and y 0.
    if (formation < 0 || static_cast<size_t>(formation) >= std::size(FORMATIONS)) {
        return engine::Vec2(0, 0);
    }
    const FormationRow& row = FORMATIONS[formation];
    const size_t place = static_cast<size_t>(std::min(n, 3));
    const float x = (n >= 3 && row.xGrows) ? row.x[3] * static_cast<float>(n) : row.x[place];
    return engine::Vec2(x, row.randomY ? r : row.y[place]);
}

BattleField* runningField() {
    return BattleScene::runningField();
}

// Without a running field the answer is false for every state, so a false result does not prove
// that a battle is in some other state. `onUpdate` tests the field separately for that reason.
bool fieldStateIs(std::initializer_list<BattleField::GameState> states) {
    const BattleField* field = runningField();
    return field && std::find(states.begin(), states.end(), field->gameState) != states.end();
}

} // namespace

EnemyCreateManager* EnemyCreateManager::getInstance() {
    static EnemyCreateManager instance;
    return &instance;
}

// The spawner outlives a battle, so whatever the last one left in the clocks, flags and lists has
// to be cleared before the new stage is read. The order below matters: the mode is needed for the
// win and lose conditions, and `bossKind` for the dialogue boss.
void EnemyCreateManager::initStageEnemyInfo() {
    bossKind = NO_BOSS;
    bossDead = false;
    waveEntries.clear();
    waveTriggers.clear();
    waveFormations.clear();
    waveXs.clear();
    endlessKinds.clear();
    dialogueLines.clear();
    dialogueBoss.reset();
    allyMentorKind = -1;
    waveIndex = lineIndex = dialogueIndex = 0;
    dialogueOn = false;
    allyDead = targetDead = targetEscaped = hookBossArrived = carArrived = carDestroyed = false;
    bossCounter = 0;
    waveClock = endlessClock = stageClock = 0;
    curTrigger = curFormation = curX = 0;
    endlessInterval = 0;
    initRetainedVector();

    const Player* player = Player::getInstance();
    const int32_t chapter = player->m_nCurChapter;
    const int32_t stage = player->m_nCurStage;
    stageRecord = StageConfig::getInstance()->chapterRecord(chapter);
    // With no record the wave lists stay empty, so `enemyCheck` returns at once and `isLastWave`
    // is true from the start. The bars are still made.
    if (!stageRecord) {
        engine::log("EnemyCreateManager: no stage record for chapter %d", chapter);
        initLayerColor();
        return;
    }
    const Stage::GameModeType* mode = Stage::perStage(stageRecord->vGameModes, stage);
    // A stage without a listed mode is played in the normal mode, and both conditions below are
    // then set up for that mode.
    gameMode = mode ? *mode : Stage::NormalMode;
    stageRecord->initStageLoseCondition(static_cast<Stage::GameModeType>(gameMode));
    stageRecord->initStageWinCondition(static_cast<Stage::GameModeType>(gameMode));
    bossHookable = Stage::findStage(stageRecord->vHookBossStages, stage) >= 0;

    // The four lists are parallel: index i in each describes wave i. They must be filled together,
    // since `loadWave` and `spawnWave` use one index for all of them.
    if (const std::vector<Stage::StageWave>* waves = Stage::perStage(stageRecord->vStageWaves, stage)) {
        for (const Stage::StageWave& wave : *waves) {
            waveEntries.push_back(wave.vDetails);
            // The cast drops the fraction, so 7.9 becomes 7 and that wave is due at 7 seconds. The
            // markers -1 and -2 are whole numbers and pass unchanged.
            waveTriggers.push_back(static_cast<int32_t>(wave.triggerTime));
            waveFormations.push_back(wave.formType);
            waveXs.push_back(wave.posX);
        }
    }
    if (waveTriggers.empty()) {
        engine::log("EnemyCreateManager: stage %d-%d has no waves", chapter, stage);
    } else {
        loadWave(0);
    }
    if (const auto* kinds = Stage::byStageList(stageRecord->vBossStages, stageRecord->vBossTypes, stage)) {
        if (!kinds->empty()) {
            // A first choice only: it serves the dialogue boss below, and `spawnBoss` overwrites
            // it when a boss enters the battle.
            bossKind = kinds->front();
        }
    }

    // This is the stage's position in the list of dialogue stages, not the stage number. With
    // dialogue stages 3 and 7, stage 7 gives 1 and reads the chapter's second block of lines.
    const int32_t dialogueStage = Stage::findStage(stageRecord->vDialogueStages, stage);
    if (dialogueStage >= 0) {
        const std::vector<std::vector<std::wstring>>* chapterLines = Stage::perStage(STAGE_DIALOGUE, chapter);
        if (chapterLines && static_cast<size_t>(dialogueStage) < chapterLines->size()) {
            dialogueLines = (*chapterLines)[static_cast<size_t>(dialogueStage)];
        } else {
            engine::log("EnemyCreateManager: dialogue stage %d-%d has no dialogue lines", chapter, stage);
        }
        if (bossKind == NO_BOSS) {
            engine::log("EnemyCreateManager: dialogue stage %d-%d names no boss; no dialogue boss", chapter,
                        stage);
        } else {
            dialogueBoss = Boss::createBoss(static_cast<Boss::BossType>(bossKind), false);
        }
    }

    if (const int32_t* interval = Stage::perStage(stageRecord->vEndlessInterval, stage)) {
        endlessInterval = *interval;
    }
    if (const auto* kinds = Stage::perStage(stageRecord->vEndlessSoldierTypes, stage)) {
        endlessKinds.assign(kinds->begin(), kinds->end());
    }
    if (gameMode == Stage::FightWithAllyMode) {
        if (const int32_t* kind =
                Stage::byStageList(stageRecord->vAllyStages, stageRecord->vAllyMentorTypes, stage)) {
            allyMentorKind = *kind;
        }
    }
    initLayerColor();
}

// Copies one wave's trigger, formation and x into the current fields. The index is not checked, so
// callers compare it with the size of `waveTriggers` first.
void EnemyCreateManager::loadWave(size_t index) {
    curTrigger = waveTriggers[index];
    curFormation = waveFormations[index];
    curX = waveXs[index];
}

void EnemyCreateManager::onUpdate(float dt) {
    stageClock += dt;
    if (!runningField() || fieldStateIs({BattleField::GAME_STATE_PREPARE, BattleField::GAME_STATE_WIN,
                                         BattleField::GAME_STATE_LOSE})) {
        return;
    }
    // Only one clock moves per tick, chosen by the current trigger, so `waveClock` stands still
    // during endless spawning. Both stand still outside the running state and during a fury kill,
    // which delays the coming waves by that time.
    if (fieldStateIs({BattleField::GAME_STATE_RUNNING}) && !BattleScene::isFuryKillRunning()) {
        (curTrigger == static_cast<int32_t>(Stage::ENDLESS_TRIGGER) ? endlessClock : waveClock) += dt;
        enemyCheck();
    }
    // Stands outside the running check because the field is in its waiting state while a dialogue
    // is pending. The flag is set again on every such tick.
    if (curTrigger == static_cast<int32_t>(Stage::DIALOGUE_TRIGGER) && BattleScene::s_ptrBattleScene) {
        BattleScene::s_ptrBattleScene->goalSwitchAllowed = false;
    }
}

void EnemyCreateManager::enemyCheck() {
    BattleField* field = runningField();
    if (!field || field->gameState == BattleField::GAME_STATE_PREPARE ||
        static_cast<size_t>(waveIndex) >= waveTriggers.size()) {
        return;
    }
    if (curTrigger == static_cast<int32_t>(Stage::DIALOGUE_TRIGGER)) {
        return;
    }
    // `waveIndex` does not move on here, so bursts repeat and waves listed after an endless marker
    // are not reached from this method.
    if (curTrigger == static_cast<int32_t>(Stage::ENDLESS_TRIGGER)) {
        if (endlessClock >= static_cast<float>(endlessInterval)) {
            spawnEndlessBurst();
        }
        return;
    }
    // `waveClock` is not reset between waves, so triggers count from the start of the battle, not
    // from the previous wave. With triggers 5 and 12 the second wave comes 7 seconds after the
    // first; with 5 and 5 it comes one tick later. A trigger of 0 still waits until some running
    // time has been counted.
    if (waveClock == 0 || waveClock < static_cast<float>(curTrigger)) {
        return;
    }
    // The spawn must come before `loadWave`, because `spawnWave` reads `curX` and `curFormation`
    // of the wave that is due. After the last wave these fields keep their values and `waveIndex`
    // equals the wave count.
    spawnWave(static_cast<size_t>(waveIndex));
    waveIndex += 1;
    if (static_cast<size_t>(waveIndex) < waveTriggers.size()) {
        loadWave(static_cast<size_t>(waveIndex));
        if (curTrigger == static_cast<int32_t>(Stage::DIALOGUE_TRIGGER)) {
            field->gameState = BattleField::GAME_STATE_WAIT_DIALOGUE;
        }
    }
}

void EnemyCreateManager::spawnWave(size_t index) {
    BattleField* field = runningField();
    const std::vector<Stage::StageWaveDetail> entries = waveEntries[index];
    // The count runs on across entries, so an entry of 2 followed by one of 3 fills places 0 to 4
    // of a single formation. A soldier that could not be created takes no place.
    int32_t placed = 0; // soldiers placed so far in this wave; bosses do not count
    for (size_t p = 0; p < entries.size(); ++p) {
        const Stage::StageWaveDetail& entry = entries[p];
        for (int32_t j = 0; j < entry.count; ++j) {
            // The kind number says only that a boss comes; which boss it is follows from
            // `bossCounter` in `spawnBoss`. An entry with count 2 asks for two bosses in turn.
            if (entry.soldierType > LAST_SOLDIER_KIND) {
                spawnBoss();
                continue;
            }
            Soldier* soldier = Soldier::CreateSoldier(static_cast<Soldier::SoldierType>(entry.soldierType));
            if (!soldier) {
                engine::log("EnemyCreateManager: no soldier of kind %d", entry.soldierType);
                continue;
            }
            if (entry.isElite) {
                soldier->setEliteSoldier();
            }
            const engine::Vec2 offset = formationOffset(curFormation, placed);
            placed += 1;
            // This x value works as a switch: the soldiers come in one after another at that x,
            // and the formation gives them only their y. With other values the wave appears at
            // once, spread by both offsets.
            if (curX == Stage::ENTER_ONE_BY_ONE_X) {
                const float delay =
                    static_cast<float>(entry.count * static_cast<int32_t>(p) + j) * WALK_IN_INTERVAL;
                scheduleWalkIn(soldier, delay, static_cast<float>(Stage::ENTER_ONE_BY_ONE_X), offset.y,
                               isCountedWave(index));
            } else if (field) {
                field->addUnit2BattleField(soldier, static_cast<float>(curX) + offset.x, offset.y);
            }
        }
    }
}

// Takes the next boss from the stage's list, gives it the hp and attack of the same index, and
// shows it on the HUD. It is placed at the wave's x without a formation offset.
void EnemyCreateManager::spawnBoss() {
    const int32_t stage = Player::getInstance()->m_nCurStage;
    const int32_t position = stageRecord ? Stage::findStage(stageRecord->vBossStages, stage) : -1;
    int32_t index = bossCounter;
    // On that stage the first entry goes from index 0 to 1 and leaves `bossCounter` at 2, so the
    // list's first boss is passed over. On other stages the first entry takes index 0.
    if (Player::getInstance()->m_nCurChapter == LAST_CHAPTER && stage == LAST_STAGE && index < 1) {
        index = 1;
    }
    const auto* kinds = position >= 0 && static_cast<size_t>(position) < stageRecord->vBossTypes.size()
                            ? &stageRecord->vBossTypes[static_cast<size_t>(position)]
                            : nullptr;
    const auto* properties =
        position >= 0 && static_cast<size_t>(position) < stageRecord->vBossProperties.size()
            ? &stageRecord->vBossProperties[static_cast<size_t>(position)]
            : nullptr;
    // Kinds and properties are matched by index, so both lists must reach it. When one is too
    // short, `bossCounter` and `bossKind` keep their values.
    if (!kinds || !properties || static_cast<size_t>(index) >= kinds->size() ||
        static_cast<size_t>(index) >= properties->size()) {
        engine::log("EnemyCreateManager: stage %d lists no boss %d; the entry is skipped", stage, index + 1);
        return;
    }
    bossKind = (*kinds)[static_cast<size_t>(index)];
    const Stage::BossProperty& property = (*properties)[static_cast<size_t>(index)];
    bossCounter = index + 1;
    Boss* boss = Boss::createBoss(static_cast<Boss::BossType>(bossKind), bossHookable);
    BattleField* field = runningField();
    if (!boss || !field) {
        return;
    }
    boss->maxHp = boss->hp = property.hp;
    boss->attackPower = property.attack;
    bossHp = property.hp;
    field->addUnit2BattleField(boss, static_cast<float>(curX),
                               bossKind == Boss::PyrelleType ? FLYING_BOSS_Y : 0);
    // The HUD is optional: without it the boss still enters and fights, just without icon and hp
    // labels.
    if (DashBoard* hud = BattleScene::runningDashBoard()) {
        hud->setBossIconAndHpVisible(true);
        for (engine::ui::TextAtlas* label : {hud->bossHpLabel, hud->bossMaxHpLabel}) {
            if (label) {
                label->setString(Util::TtoS(property.hp));
            }
        }
    }
    if (gameMode == Stage::HookBossMode) {
        boss->hookIdleMode = true;
    }
    Util::playSound("Audio/BattleField/Battle/battle_horn");
    if (BattleScene* scene = BattleScene::s_ptrBattleScene; scene && scene->battleArmature) {
        scene->battleArmature->setVisible(true);
        scene->battleArmature->getAnimation()->playWithIndex(BOSS_ENTRY_MOVEMENT);
    }
}

void EnemyCreateManager::spawnEndlessBurst() {
    if (endlessKinds.empty()) {
        engine::log("EnemyCreateManager: the endless wave has no soldier kinds; no burst");
        // Restarting the clock here spaces the log line by the endless interval; otherwise it
        // would be written on every tick.
        endlessClock = 0;
        return;
    }
    const int burst = Util::random(1, 4);
    for (int i = 0; i < burst; ++i) {
        const int32_t kind =
            endlessKinds[static_cast<size_t>(Util::random(0, static_cast<int>(endlessKinds.size()) - 1))];
        Soldier* soldier = Soldier::CreateSoldier(static_cast<Soldier::SoldierType>(kind));
        if (!soldier) {
            engine::log("EnemyCreateManager: no soldier of kind %d", kind);
            continue;
        }
        soldier->isEndless = true;
        const float y = ENDLESS_Y_STEP * static_cast<float>(Util::random(-1, 1));
        // The soldiers follow each other by their number in the burst: the first has no delay, the
        // third waits 2 * 0.8 = 1.6 seconds. A failed creation leaves its slot empty. They are
        // passed as not counted, so dropping one leaves the kill goals alone.
        scheduleWalkIn(soldier, static_cast<float>(i) * INFINITE_ENEMY_CREATE_TIME_INTERVAL,
                       static_cast<float>(Stage::ENTER_ONE_BY_ONE_X), y, false);
    }
    endlessClock = 0;
}

// Looks at the triggers from the first wave up to and including this one. With triggers 5, 12, -1
// and 20, waves 0 and 1 are counted, while waves 2 and 3 are not, although 20 is an ordinary
// trigger.
bool EnemyCreateManager::isCountedWave(size_t index) const {
    const auto marker = [](int32_t trigger) {
        return trigger == static_cast<int32_t>(Stage::DIALOGUE_TRIGGER) ||
               trigger == static_cast<int32_t>(Stage::ENDLESS_TRIGGER);
    };
    const size_t end = std::min(index + 1, waveTriggers.size());
    return std::none_of(waveTriggers.begin(), waveTriggers.begin() + static_cast<std::ptrdiff_t>(end),
                        marker);
}

void EnemyCreateManager::scheduleWalkIn(UnitInterface* soldier, float delay, float x, float y, bool counted) {
    // The hold comes first because the action below keeps just a weak reference. Without a scene
    // no action is made, and the soldier stays held until the next `initRetainedVector` or a
    // release by hand.
    retainedUnits.emplace_back(soldier);
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    // Weak: a battle start in between drops the hold, and the soldier is gone by then.
    const engine::WeakRef<UnitInterface> held(soldier);
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this, held, x, y, counted] {
            UnitInterface* unit = held.get();
            if (!unit) {
                return;
            }
            BattleField* field = runningField();
            // The fury kill is tested when the delay ends, not when it is scheduled, so one that
            // has finished by then does not matter.
            if (field && !BattleScene::isFuryKillRunning()) {
                field->addUnit2BattleField(unit, x, y);
            } else if (field && counted) {
                // Dropped: the kill goals that counted it from the waves must not wait for it.
                if (const auto* soldier = dynamic_cast<const Soldier*>(unit)) {
                    field->forgetCountedSoldier(soldier->soldierType, soldier->isElite);
                }
            }
            // The release comes last, after the field has been given the unit or its kind has been
            // read, since this hold may be the one keeping it alive. `unit` must not be used after
            // it.
            releaseRetainedUnit(unit);
        })));
}

// Endless spawning counts as the last wave because `waveIndex` stays below the wave count there. A
// dialogue marker at the end of the list does not count until the index has moved past it.
bool EnemyCreateManager::isLastWave() const {
    return curTrigger == static_cast<int32_t>(Stage::ENDLESS_TRIGGER) ||
           waveIndex >= static_cast<int32_t>(waveTriggers.size());
}

// Compares addresses and removes one entry, so a unit held twice stays held once. Removing the
// last reference destroys the unit.
void EnemyCreateManager::releaseRetainedUnit(UnitInterface* unit) {
    const auto held =
        std::find_if(retainedUnits.begin(), retainedUnits.end(),
                     [unit](const engine::RefPtr<UnitInterface>& entry) { return entry.get() == unit; });
    if (held != retainedUnits.end()) {
        retainedUnits.erase(held);
    }
}

void EnemyCreateManager::initRetainedVector() {
    retainedUnits.clear();
}
