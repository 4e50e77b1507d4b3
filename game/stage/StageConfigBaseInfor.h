#pragma once

#include "game/bosses/Boss.h"
#include "game/units/Soldier.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The record of one chapter: for each of its ten stages the waves, bosses, game mode, goals, drops,
// fort hit points, soldier strength, endless spawning, barrier, ally and dialogue hooks.
//
// Two ways of indexing: a per-stage member holds stage s at element s - 1; a stage list holds stage
// numbers and is searched from the front for the current stage, the position of the first match
// indexing the list parallel to it. Numbers outside 1..10 never match. Use `perStage` and `byStageList`
// to read: they answer null where the chapter leaves a list short instead of reading past it.
//
// The chapter subclasses fill every member in their constructors and add nothing. The record is
// read-only afterwards except for its default predicate lists, rebuilt for the game mode at every battle
// start. Main thread only. Not copyable: its predicates are bound to the record that built them.
class StageConfigBaseInfor {
public:
    // A predicate bound to a chapter record: takes nothing, reads the running battle, returns bool.
    using Condition = std::function<bool()>;

    // How the soldiers of a wave are placed relative to each other; any other value places every soldier
    // at offset (0, 0).
    enum EnemyFormType : int32_t {
        FormRow = 0,
        FormCluster = 1,
        FormStagger = 2,
        FormWedge = 3,
    };

    // What a stage goal asks; 5 is used by no stage and reported by nothing.
    enum StageGoalType : int32_t {
        GoalKillEnemies = 0,
        GoalKillBoss = 1,
        GoalSoloBoss = 2,
        GoalDestroyEnemyFort = 3,
        GoalDefendTime = 4,
        GoalLureHookBoss = 6,
        GoalProtectAlly = 7,
        GoalChaseMessenger = 8,
        GoalEscortPrisonCar = 9,
    };

    enum GameModeType : int32_t {
        NormalMode = 0,
        SoloBossMode = 1,
        FightWithAllyMode = 2,
        EscortMode = 3,
        DefendMode = 4,
        TerminateEnemyMode = 5,
        HookBossMode = 6,
    };

    // Wave triggers that are markers rather than seconds.
    static constexpr float DIALOGUE_TRIGGER = -1.0f; // halt the waves for the next in-battle dialogue
    static constexpr float ENDLESS_TRIGGER = -2.0f;  // endless spawning for the rest of the battle
    // A wave entry kind above the soldier kinds stands for the stage's next boss; the data uses 14.
    static constexpr int32_t NEXT_BOSS_KIND = 14;
    // Wildcard target kinds of goals: any boss, any soldier of kinds 0 to 13 except 10, elite soldiers.
    static constexpr int32_t ANY_BOSS_KIND = 14;
    static constexpr int32_t ANY_SOLDIER_KIND = 15;
    static constexpr int32_t ELITE_SOLDIER_KIND = 16;
    // The field is 3976 wide; a wave at this x enters one soldier at a time at the right edge.
    static constexpr int32_t ENTER_ONE_BY_ONE_X = 3900;

    // Nothing reads it.
    static constexpr float SECOND_TIME_WIN_DISCOUNT = 0.75f;

    // One entry of a wave.
    struct StageWaveDetail {
        int32_t soldierType; // a Soldier::SoldierType 0..13; above 13 the stage's next boss
        int32_t count;       // number of units
        bool isElite;        // the soldiers become elites
    };

    // One wave.
    struct StageWave {
        std::vector<StageWaveDetail> vDetails;
        float triggerTime;      // seconds of running battle (cumulative), or a marker trigger
        EnemyFormType formType; // placement of the wave's soldiers
        int32_t posX;           // world x at which the units appear
    };

    // The strength of one boss of a stage.
    struct BossProperty {
        int32_t hp;     // maximum and starting hit points
        int32_t attack; // attack value
        int32_t extra;  // 0 everywhere; nothing reads it
    };

    // One stage goal.
    struct StageGoal {
        StageGoalType goalType;
        int32_t targetType;  // kind that counts for kill goals (or a wildcard kind); 0 otherwise
        int32_t targetCount; // events that complete the goal (kills, seconds, 1 or 0)
        const wchar_t* text; // banner text, or null; static storage, lives as long as the process
        int32_t progress;    // events counted so far; 0 in the data
    };

    // A stage's rewards.
    struct DropList {
        int32_t equipType;     // Equipment::Type of the stage's fragment, -1 none
        int32_t equipSerial;   // Equipment::Serial of that fragment, -1 none
        int32_t fragmentCount; // fragments of that equipment
        int32_t coalCount;     // supplies of Supply::Type 0
        int32_t drugCount;     // supplies of Supply::Type 1
        int32_t coins;
        int32_t diamonds;
        int32_t heroExp;
    };

    StageConfigBaseInfor() = default;
    // The chapters are owned as this base (StageConfig).
    virtual ~StageConfigBaseInfor() = default;
    StageConfigBaseInfor(const StageConfigBaseInfor&) = delete;
    StageConfigBaseInfor& operator=(const StageConfigBaseInfor&) = delete;

    // predicates: each reads the running battle (battle scene, playfield, wave spawner) when called
    bool heroFortDownCondition();
    bool enemyFortDownCondition();
    bool isHookBossTimeEnd();
    bool bossDeadCondition();
    bool stageAllyDeadCondition();
    bool assasinationTargetDeadCondition();
    bool assasinationTargetGet2DestinationCondition();
    bool isHookBossGet2Destination();
    bool isPrisonCarGet2Destination();
    bool isPrisonCarDestory();
    bool enemyLastWaveCondition();
    bool allEnemyDeadCondition();
    bool heroDeadCondition();
    bool isDefendTimeEnd();
    bool delayTimeCondition(float seconds);

    // Binds one of the predicates above (or `delayTimeCondition` with its seconds) to this record.
    Condition condition(bool (StageConfigBaseInfor::*predicate)());
    Condition delayCondition(float seconds);

    // Replace `vWinConditions` / `vLoseConditions` with the default list of the game mode, bound to this
    // record. A mode outside 0..6 leaves the list as it was.
    void initStageWinCondition(GameModeType mode);
    void initStageLoseCondition(GameModeType mode);

    // A copy of the goals of the profile's current stage in the accessor's record of the profile's current
    // chapter (whatever record it is called on); the copies share the goal texts. Empty when the chapter
    // or stage has none.
    std::vector<StageGoal> getStageGoals();

    // The unit kinds of every entry of every wave of `stage`, in ascending order (empty for a stage the
    // record lacks).
    std::set<int32_t> waveUnitKinds(int32_t stage) const;

    // reading by stage
    // Position of the first match of `stage` in a stage list, or -1; numbers outside 1..10 never match.
    static int32_t findStage(const std::vector<int32_t>& stageList, int32_t stage);
    // Element stage - 1 of a per-stage member, or null when the member has none for that stage.
    template <typename T> static const T* perStage(const std::vector<T>& member, int32_t stage) {
        if (stage < 1 || static_cast<size_t>(stage) > member.size()) {
            return nullptr;
        }
        return &member[static_cast<size_t>(stage - 1)];
    }
    // The element of `parallel` at the position of the stage in `stageList`, or null when the stage is
    // not listed or `parallel` is shorter than that position.
    template <typename T>
    static const T* byStageList(const std::vector<int32_t>& stageList, const std::vector<T>& parallel,
                                int32_t stage) {
        int32_t position = findStage(stageList, stage);
        if (position < 0 || static_cast<size_t>(position) >= parallel.size()) {
            return nullptr;
        }
        return &parallel[static_cast<size_t>(position)];
    }

    // The record's 27 lists, in this order.
    std::vector<std::vector<StageWave>> vStageWaves;           // per stage
    std::vector<std::vector<Condition>> vStageWinConditions;   // per stage; copies, never read
    std::vector<std::vector<Condition>> vStageLoseConditions;  // per stage; copies, never read
    std::vector<std::vector<Boss::BossType>> vBossTypes;       // by vBossStages: kinds in order of use
    std::vector<std::vector<BossProperty>> vBossProperties;    // by vBossStages: parallel to vBossTypes
    std::vector<std::vector<Condition>> vDialogueConditions;   // by vDialogueStages: one per segment
    std::vector<int32_t> vBarrierStages;                       // stage list
    std::vector<int32_t> vBarrierPositions;                    // by vBarrierStages: barrier x
    std::vector<std::pair<float, float>> vSoldierBaseProperty; // per stage: (hp factor, attack factor)
    std::vector<int32_t> vEndlessInterval;                     // per stage: seconds between batches
    std::vector<std::vector<Soldier::SoldierType>> vEndlessSoldierTypes; // per stage
    std::vector<int32_t> vHookBossStages;                 // stage list: bosses with the hook flag
    std::vector<int32_t> vBossStages;                     // stage list: indexes members 4 and 5
    std::vector<int32_t> vDialogueStages;                 // stage list: indexes member 6
    std::vector<Condition> vWinConditions;                // default win list; never evaluated
    std::vector<Condition> vLoseConditions;               // default lose list; any true loses
    std::vector<DropList> vDropLists;                     // per stage
    std::vector<int32_t> vDefendTime;                     // per stage: seconds to hold out
    std::vector<GameModeType> vGameModes;                 // per stage
    std::vector<int32_t> vAllyStages;                     // stage list
    std::vector<int32_t> vAllyMentorTypes;                // by vAllyStages: Mentor::MentorType
    std::vector<int32_t> vHookBossTime;                   // per stage (mode 6 only): seconds
    std::vector<std::vector<StageGoal>> vStageGoals;      // per stage: goals in order
    std::vector<std::vector<std::wstring>> vPreDialogues; // per stage: "speaker：text" lines
    std::vector<int32_t> vPreDialogueMentors;             // per stage: Mentor::MentorType, -1 none
    std::vector<int32_t> vHeroFortHp;                     // per stage
    std::vector<int32_t> vEnemyFortHp;                    // per stage
};
