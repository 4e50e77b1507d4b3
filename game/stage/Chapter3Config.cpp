#include "game/stage/Chapter3Config.h"

#include "game/stage/StageTable.h"

#include <iterator>

namespace {

using Stage = StageConfigBaseInfor;

// mode, defend s, hero fort HP, enemy fort HP, soldier base (hp, attack), endless s, endless kinds,
// pre-dialogue assisting hero (4 Selvyne); one row per stage.
const StageTable::StageRow STAGES[] = {
    {Stage::NormalMode, 0, 22769, 9980, 245, 96, 10, "9, 4", 4},          // stage 1
    {Stage::NormalMode, 0, 23800, 11312, 266, 102, 10, "4, 0, 9", -1},    // stage 2
    {Stage::NormalMode, 0, 25289, 11592, 325, 132, 10, "0, 1, 9", -1},    // stage 3
    {Stage::HookBossMode, 90, 25816, 12470, 351, 144, 18, "9, 3, 1", -1}, // stage 4
    {Stage::SoloBossMode, 0, 28751, 13166, 405, 171, 10, "0, 1, 2", -1},  // stage 5
    {Stage::NormalMode, 0, 29241, 13398, 373, 177, 10, "6, 0", -1},       // stage 6
    {Stage::NormalMode, 0, 30427, 14224, 388, 180, 10, "4, 9", -1},       // stage 7
    {Stage::NormalMode, 0, 31207, 14988, 388, 186, 10, "0, 3, 1", -1},    // stage 8
    {Stage::NormalMode, 0, 31682, 15288, 403, 195, 15, "4, 3, 5", -1},    // stage 9
    {Stage::NormalMode, 0, 32828, 15576, 383, 198, 10, "6, 9", -1},       // stage 10
};

// Per stage: "trigger / formation / x: entries", entries "count x kind" with e for elites; kind 14 is the
// stage's next boss, trigger -1 halts the waves for the in-battle dialogue, -2 starts endless spawning.
const char* const WAVES[] = {
    // stage 1 (9 waves)
    "1 / 0 / 1000: 2x0, 2x3, 2x9; "
    "3 / 0 / 1500: 1x4e, 2x9, 1x5; "
    "9 / 0 / 1800: 2x4, 3x3; "
    "12 / 2 / 2100: 3x1; "
    "18 / 0 / 2400: 2x0, 2x3, 1x9, 1x2; "
    "22 / 1 / 2500: 1x4, 1x0, 1x9, 2x1; "
    "24 / 0 / 2800: 3x0, 2x3; "
    "26 / 0 / 3100: 1x9e, 4x0; "
    "-2 / 0 / 3900: 1x4, 4x0, 2x3",
    // stage 2 (10 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 1x4, 2x0, 2x3; "
    "8 / 0 / 1500: 2x1, 2x9; "
    "14 / 0 / 1800: 1x4e, 3x0, 2x3; "
    "22 / 0 / 2200: 1x4, 3x0, 2x5; "
    "30 / 0 / 2800: 3x0, 1x9; "
    "38 / 2 / 3000: 1x1e, 3x0; "
    "45 / 1 / 3350: 1x4e, 2x5, 2x3; "
    "52 / 0 / 3900: 1x4, 4x0, 2x9; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 3 (10 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 2x1, 3x3; "
    "8 / 0 / 1500: 1x4, 1x5, 2x9; "
    "14 / 0 / 1800: 3x0, 2x3, 1x9e; "
    "22 / 0 / 2200: 1x4, 2x0, 1x5, 2x9; "
    "30 / 0 / 2800: 3x0, 1x9; "
    "38 / 2 / 3000: 3x0, 2x3; "
    "45 / 1 / 3350: 1x4e, 2x5, 2x9; "
    "52 / 0 / 3900: 1x4, 2x1, 2x9; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 4 (11 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x4, 1x5, 2x9; "
    "5 / 0 / 1500: 2x1, 2x3; "
    "10 / 0 / 1900: 3x0, 2x9; "
    "16 / 0 / 2200: 1x4e, 2x0, 2x9; "
    "21 / 0 / 2300: 1x9e; "
    "24 / 0 / 2600: 1x4, 3x3, 2x1; "
    "-1 / 0 / 2000: 2x0; "
    "26 / 0 / 3900: 1x4, 2x0, 2x9; "
    "32 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 5 (2 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 2000: 1x14",
    // stage 6 (9 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1150: 2x6, 2x0; "
    "5 / 0 / 2000: 1x6, 2x1, 2x3; "
    "13 / 2 / 2500: 1x4e, 2x0, 2x5; "
    "20 / 0 / 3000: 2x6e, 2x0, 1x5; "
    "28 / 0 / 3900: 2x1, 3x0, 2x9; "
    "36 / 0 / 3900: 1x4e, 2x3; "
    "44 / 0 / 3900: 2x1, 3x9; "
    "-2 / 0 / 3900: 1x3, 1x6e",
    // stage 7 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x4, 1x6; "
    "6 / 0 / 1800: 3x0, 2x9; "
    "11 / 0 / 2500: 1x6e, 3x0, 1x5; "
    "16 / 0 / 3000: 1x4e, 2x1, 2x3; "
    "23 / 0 / 3900: 2x3, 4x9; "
    "33 / 0 / 3900: 1x4e, 1x6, 2x9; "
    "42 / 0 / 3900: 2x1, 3x0, 2x3; "
    "-2 / 0 / 3900: 1x3",
    // stage 8 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1300: 1x6e, 2x9; "
    "3 / 0 / 1800: 2x0, 4x3; "
    "8 / 0 / 2500: 1x4, 1x6, 2x9; "
    "10 / 0 / 3000: 1x6e, 1x5, 3x0; "
    "16 / 0 / 3900: 2x1, 2x3; "
    "24 / 0 / 3900: 1x4e, 2x9, 1x5; "
    "32 / 0 / 3900: 1x6, 2x3, 1x5; "
    "-2 / 0 / 3900: 1x3",
    // stage 9 (8 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1300: 1x4, 2x9; "
    "5 / 0 / 2000: 3x0, 3x3; "
    "11 / 0 / 2200: 1x6e, 1x5, 2x1; "
    "16 / 0 / 2800: 1x4e, 2x0, 2x9; "
    "26 / 0 / 3100: 2x1, 2x0, 2x3; "
    "31 / 0 / 3900: 1x4, 1x6, 2x9; "
    "-2 / 0 / 3900: 1x3",
    // stage 10 (10 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 2x6; "
    "8 / 0 / 1500: 1x4, 3x3, 1x5; "
    "14 / 0 / 1800: 2x1, 2x9; "
    "22 / 0 / 2200: 1x4, 1x6, 2x3; "
    "26 / 0 / 2400: 3x0, 3x9; "
    "-1 / 0 / 2000: 1x0, 1x1e, 1x3; "
    "28 / 0 / 3000: 2x1, 3x3; "
    "32 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
};

const StageTable::GoalRow GOALS[] = {
    {1, Stage::GoalDestroyEnemyFort, Stage::ANY_SOLDIER_KIND, 1, L"使用星骑摧毁堡垒"},
    {2, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 35, L"向沙漠深处进军 "},
    {2, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {3, Stage::GoalKillEnemies, Soldier::Ghost, 10, L"打探魔药主人消息 "},
    {3, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {4, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 30, L"击败怒嚎守卫 "},
    {4, Stage::GoalLureHookBoss, Boss::GorvashType, 1, nullptr},
    {5, Stage::GoalSoloBoss, Boss::GorvashType, 1, nullptr},
    {6, Stage::GoalKillEnemies, Soldier::Infernal, 8, L"向知情者询问Z93行星 "},
    {6, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {7, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 40, L"击败敌人沙漠大军 "},
    {7, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {8, Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, 3, L"打探魔药主人消息 "},
    {8, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {9, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 30, L"消灭沙漠大军残余 "},
    {9, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {10, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 20, L"击败术士的亲卫团 "},
    {10, Stage::GoalKillBoss, Boss::MorzekhType, 1, nullptr},
    {10, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
};

// equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp; one per stage.
const Stage::DropList DROPS[] = {
    {-1, -1, 0, 50, 6, 4057, 0, 786},   // stage 1
    {2, 6, 3, 55, 7, 12007, 0, 3688},   // stage 2
    {3, 6, 3, 55, 7, 14070, 0, 3718},   // stage 3
    {0, 5, 3, 60, 7, 16820, 8, 4125},   // stage 4
    {-1, -1, 0, 60, 8, 19346, 0, 4017}, // stage 5
    {-1, -1, 0, 65, 8, 21245, 0, 4920}, // stage 6
    {-1, -1, 0, 65, 8, 25294, 0, 5050}, // stage 7
    {1, 5, 3, 70, 9, 30777, 0, 5200},   // stage 8
    {-1, -1, 0, 70, 9, 27998, 0, 5130}, // stage 9
    {4, 5, 3, 75, 10, 31213, 8, 6716},  // stage 10
};

const StageTable::LineRow PRE_DIALOGUES[] = {
    {1, L"刃尊：咦！这不是森林里洗澡的神仙姐姐么…"},
    {1, L"星骑：哼！偷看的账以后再跟你算！前面那座堡垒，就交给我吧。"},
    {1, L"刃尊：Come on！"},
    {3, L"刃尊：这片沙漠里怎么到处飘着幽灵？"},
    {3, L"刃尊：它们身上也有魔药的味道，抓几个来打探一下魔药主人的消息！"},
    {4, L"刃尊：前面就是怒嚎的地盘了，听说这家伙力大无穷，硬拼可不划算。"},
    {4, L"刃尊：先收拾掉他的守卫，再把他引到我们的堡垒那边去！"},
    {6, L"刃尊：怒嚎说，魔药的主人来自一颗叫Z93的行星？"},
    {6, L"刃尊：这些地狱火都是从天上掉下来的，它们一定知道些什么！"},
    {8, L"刃尊：魔药主人的消息越来越近了，先把那几个精英抓来问个清楚！"},
    {10, L"刃尊：哈哈！敲了个石头就把你骗出来了，接招吧！"},
    {10, L"术士：愚蠢的兽人，魔药的秘密可不是你能揭开的！"},
};

} // namespace

Chapter3Config::Chapter3Config() {
    StageTable::readWaves(*this, WAVES);
    StageTable::readStages(*this, STAGES);
    // Stages 1 to 4 only: the lure stage 4 is the last that reads it.
    vHookBossTime = {0, 0, 0, 180};

    vBossStages = {4, 5, 10};
    vBossTypes = {{Boss::GorvashType}, {Boss::GorvashType}, {Boss::MorzekhType}};
    vBossProperties = {{{50000, 780, 0}}, {{36000, 780, 0}}, {{58000, 880, 0}}};
    // No beaten boss changes sides: vHookBossStages stays empty. The boss of the lure stage takes its lure
    // state from the stage's mode.
    vBarrierStages = {4, 5, 10};
    vBarrierPositions = {2200, 2200, 2500};
    // Stage 1 is a NormalMode stage, so no ally is brought for it.
    vAllyStages = {1};
    vAllyMentorTypes = {4}; // Selvyne
    vDialogueStages = {4, 10};
    Condition allEnemyDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
    vDialogueConditions = {{allEnemyDead, allEnemyDead}, {allEnemyDead}};

    StageTable::readGoals(*this, GOALS);
    vDropLists.assign(std::begin(DROPS), std::end(DROPS));
    StageTable::readPreDialogues(*this, PRE_DIALOGUES);
    // Twice as many copies of the default lists as there are stages.
    StageTable::readDefaultConditions(*this, 2 * StageTable::STAGE_COUNT);
}
