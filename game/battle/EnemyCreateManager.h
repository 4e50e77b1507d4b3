#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "game/stage/StageConfigBaseInfor.h"

#include <cstdint>
#include <string>
#include <vector>

class Boss;
class UnitInterface;

// The process-wide wave spawner. At each battle start it copies the stage's waves, bosses, dialogue
// lines and endless settings from the stage record and resets its clocks and flags; every 0.1 s of the
// battle (`onUpdate`, from the playfield) it puts the wave that is due on the playfield. It also holds
// the battle-wide facts the stage predicates read. Main thread only.
//
// Soldiers that walk in later are held here (`retainedUnits`) until their delayed entry, which runs on
// the battle scene: an entry that falls inside a fury kill drops its soldier, and soldiers still held at
// the next battle start are released then.
class EnemyCreateManager {
public:
    // Seconds between the soldiers of one endless burst.
    static constexpr float INFINITE_ENEMY_CREATE_TIME_INTERVAL = 0.8f;
    // Slide time of the dialogue bars.
    static constexpr float LAYER_COLOR_DROP_DOWN_TIME = 0.5f;
    // The dialogue's camera time, seconds.
    static constexpr float SCROLL_TO_BOSS_TIME = 1.0f;
    // Seconds between the walk-ins of one wave, per place in the wave.
    static constexpr float WALK_IN_INTERVAL = 1.3f;
    // `bossKind` while the stage has none.
    static constexpr int32_t NO_BOSS = 15;

    // The one spawner, built on the first call.
    static EnemyCreateManager* getInstance();

    // Loads the profile's selected stage and starts it from clean state (called by the battle scene's
    // init before the HUD and the playfield exist). Data the stage lacks (no waves, no boss kind on a
    // dialogue stage, no dialogue lines) is skipped with one logged line.
    void initStageEnemyInfo();
    // The 0.1-s tick: `stageClock` always runs; in the running state, outside a fury kill, the wave or
    // endless clock runs and the due wave spawns; a pending dialogue marker keeps goals from switching.
    void onUpdate(float dt);
    // Spawns the wave that is due (at most one a tick), or an endless burst.
    void enemyCheck();
    // The current wave trigger is -2 (endless spawning) or the wave index has reached the stage's wave
    // count.
    bool isLastWave() const;
    // Drops the spawner's hold on the first occurrence of `unit`; nothing when it is not held.
    void releaseRetainedUnit(UnitInterface* unit);
    // Drops every hold.
    void initRetainedVector();

    // --- the in-battle dialogue (EnemyCreateManagerDialogue.cpp)
    // Starts (true) or advances (false) the dialogue at `lineIndex`. A marker ends it: " " keeps the
    // dialogue boss and the barrier, "" (or lines that run out) removes them. The first spoken line
    // brings the bars and swings the camera to the boss; the third swings it back to the player's unit.
    void showDialogueInBattle(bool start);
    // The line at `index` on the bottom bar (tag 1024 on the battle scene, z 1000); nothing past the
    // lines.
    void createDialogueBackground(int index);
    // The dialogue's end: the goal met meanwhile switches, the battle runs (or halts at the next marker)
    // with the next wave, the bars leave, the camera follows again; `removeProps` takes the dialogue
    // boss and the barrier away.
    void stepOverTiggerAndMove2NextWave(bool removeProps);
    // The battle's two black bars (1800 x 100, z 999 on the battle scene, hidden).
    void initLayerColor();
    // Slides the bars in (the HUD frozen 0.1 s later and untouchable, the goal banner hidden) or out
    // (all of it back).
    void setLayerColor2BattleScene(bool show);

    // --- fields, in the order the battle relies on
    float waveClock = 0;    // seconds of running battle counted for ordinary waves
    int32_t curTrigger = 0; // trigger of the wave at `waveIndex`: seconds, -1 dialogue marker, -2 endless
    int32_t waveIndex = 0;  // index of the next wave to spawn
    int32_t lineIndex = 0;  // next in-battle dialogue line
    int32_t dialogueIndex = 0;
    bool dialogueOn = false;
    int32_t linesShown = 0;
    float endlessClock = 0; // seconds since the last endless burst
    int32_t endlessInterval = 0;
    std::vector<std::vector<StageConfigBaseInfor::StageWaveDetail>> waveEntries;
    std::vector<int32_t> waveTriggers; // truncated toward zero from the record's seconds
    std::vector<std::wstring> dialogueLines;
    std::vector<int32_t> waveFormations;
    std::vector<int32_t> waveXs;
    std::vector<int32_t> endlessKinds;
    int32_t bossKind = NO_BOSS; // Boss::BossType of the stage boss last chosen
    // The boss shown, never fought, during the first in-battle dialogue; owned.
    engine::RefPtr<Boss> dialogueBoss;
    int32_t curFormation = 0;
    int32_t curX = 0;
    // The dialogue's black bars, children of the battle scene; each battle makes its own.
    engine::WeakRef<engine::LayerColor> topBar;
    engine::WeakRef<engine::LayerColor> bottomBar;
    bool bossHookable = false;
    bool bossDead = false;
    int32_t gameMode = -1; // StageConfigBaseInfor::GameModeType of the stage
    StageConfigBaseInfor* stageRecord = nullptr;
    bool allyDead = false;
    int32_t allyMentorKind = -1; // Mentor::MentorType of the ally, -1 none
    bool targetDead = false;
    bool targetEscaped = false;
    bool hookBossArrived = false;
    bool carArrived = false;
    bool carDestroyed = false;
    int32_t bossCounter = 0; // boss entries of the stage spawned so far
    float stageClock = 0;    // seconds since the playfield's tick began
    float cameraTime = SCROLL_TO_BOSS_TIME;
    // Soldiers created and waiting for their delayed entry, held.
    std::vector<engine::RefPtr<UnitInterface>> retainedUnits;
    int32_t bossHp = 0; // hp given to the last stage boss

private:
    void loadWave(size_t index);
    void spawnWave(size_t index);
    void spawnBoss();
    void spawnEndlessBurst();
    // Holds the soldier and enters it at (x, y) after `delay` seconds, unless a fury kill runs then; a
    // dropped soldier of a `counted` wave is taken off the kill goals.
    void scheduleWalkIn(UnitInterface* soldier, float delay, float x, float y, bool counted);
    // The kill goals count the soldiers of this wave: no marker wave comes before it or is it.
    bool isCountedWave(size_t index) const;
    // The dialogue's camera moves and its line step.
    void cameraIn();
    void cameraBack();
    void showLineStep();
};
