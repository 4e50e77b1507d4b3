#include "game/stage/Chapter5Config.h"

#include "game/stage/StageTable.h"

#include <iterator>

// Chapter 5: the hunt for the lich's brother. A defence stage (3), a lure stage (9) and a duel (10) with
// the same boss kind at two strengths; bosses in 5, 9 and 10, each behind a barrier.

namespace {

using Info = StageConfigBaseInfor;

// Stage table: game mode, defend s, hero fort HP, enemy fort HP, soldier base (hp, attack), endless
// interval s, endless kinds, pre-dialogue assisting hero.
const StageTable::StageRow STAGES[] = {
    {Info::NormalMode, 0, 47883, 48537, 1114.0f, 278.0f, 7, "6, 9, 7", -1},   // 1
    {Info::NormalMode, 0, 47883, 48537, 1114.0f, 278.0f, 7, "8, 0, 9", -1},   // 2
    {Info::DefendMode, 120, 49616, 49941, 1214.0f, 308.0f, 7, "8, 6, 7", -1}, // 3
    {Info::NormalMode, 0, 55421, 55512, 1226.0f, 311.0f, 12, "6, 9, 7", -1},  // 4
    {Info::NormalMode, 0, 55421, 55512, 1478.0f, 377.0f, 7, "6, 7", 1},       // 5
    {Info::NormalMode, 0, 59523, 67227, 1452.0f, 380.0f, 7, "4, 9", -1},      // 6
    {Info::NormalMode, 0, 56441, 67956, 1480.0f, 395.0f, 7, "6, 7", -1},      // 7
    {Info::NormalMode, 0, 57711, 70167, 1586.0f, 410.0f, 7, "1, 9, 8", -1},   // 8
    {Info::HookBossMode, 0, 58463, 70737, 1896.0f, 465.0f, 9, "9, 7, 3", 1},  // 9
    {Info::SoloBossMode, 0, 60728, 73053, 1944.0f, 485.0f, 6, "6, 9", -1},    // 10
};

// Goals: stage, type, target kind, target count, text (trailing blanks belong to the texts).
const StageTable::GoalRow GOALS[] = {
    {1, Info::GoalKillEnemies, 8, 3, L"打探巫妖哥哥的情报 "},
    {1, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {2, Info::GoalKillEnemies, 15, 30, L"阻止入侵的焚渊魔潮 "},
    {2, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {3, Info::GoalDefendTime, 0, 90, L"防御入侵大军 "},
    {4, Info::GoalKillEnemies, 15, 30, L"进军焚渊魔潮大本营 "},
    {4, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {5, Info::GoalKillEnemies, 15, 26, L"杀入敌方大本营 "},
    {5, Info::GoalKillBoss, 8, 1, nullptr},
    {6, Info::GoalKillEnemies, 15, 30, L"消灭大本营残余兵力 "},
    {6, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {7, Info::GoalKillEnemies, 15, 30, L"清除堡垒前方敌军 "},
    {7, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {8, Info::GoalKillEnemies, 15, 30, L"闯入焚渊魔潮堡垒 "},
    {8, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {9, Info::GoalKillEnemies, 15, 30, L"消灭霍坤召唤的恶魔 "},
    {9, Info::GoalLureHookBoss, 9, 1, nullptr},
    {10, Info::GoalSoloBoss, 9, 1, nullptr},
};

// Drops: equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp.
const Info::DropList DROPS[] = {
    {-1, -1, 0, 120, 12, 57202, 0, 13758}, // 1
    {-1, -1, 0, 120, 12, 61889, 0, 14852}, // 2
    {-1, -1, 0, 125, 14, 63826, 0, 15025}, // 3
    {-1, -1, 0, 125, 14, 72030, 0, 16074}, // 4
    {0, 4, 3, 130, 14, 71852, 8, 17698},   // 5
    {-1, -1, 0, 130, 15, 79365, 0, 16435}, // 6
    {-1, -1, 0, 140, 15, 80478, 0, 17326}, // 7
    {1, 4, 3, 140, 15, 78569, 0, 17899},   // 8
    {4, 4, 3, 150, 16, 82163, 0, 19236},   // 9
    {-1, -1, 0, 170, 18, 86807, 8, 21254}, // 10
};

// Waves: "trigger / formation / x: entries" (count x kind, e = elite; 14 = the stage's next boss).
const char* const WAVES[] = {
    // stage 1
    "1 / 0 / 1000: 1x8; "
    "5 / 0 / 1500: 3x0, 2x9; "
    "12 / 0 / 1800: 1x6, 1x4, 2x5; "
    "18 / 2 / 2100: 2x1, 2x7; "
    "24 / 0 / 2400: 2x8, 2x0, 2x7; "
    "31 / 0 / 2500: 1x4, 3x0, 2x3; "
    "38 / 0 / 3000: 1x0, 3x9; "
    "45 / 0 / 3400: 1x6, 1x0, 3x8; "
    "-2 / 0 / 3900: 1x8, 1x4, 2x9",
    // stage 2
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x6, 2x7; "
    "8 / 0 / 1500: 1x4, 3x0; "
    "14 / 0 / 1800: 1x8, 2x9; "
    "22 / 0 / 2200: 1x6, 2x7, 2x5; "
    "30 / 0 / 2800: 1x8e, 2x3; "
    "38 / 2 / 3000: 1x0, 2x3, 1x5e; "
    "45 / 1 / 3350: 1x6e, 2x9; "
    "52 / 0 / 3900: 2x0, 2x3, 2x7; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 3
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 2x6, 3x9; "
    "6 / 0 / 1500: 1x8, 2x7; "
    "12 / 0 / 1800: 1x4, 1x5, 2x3; "
    "20 / 0 / 2200: 2x1, 3x0, 1x9; "
    "27 / 0 / 2800: 1x6e, 1x7; "
    "33 / 2 / 3000: 1x8, 2x9; "
    "40 / 1 / 3350: 1x4e, 2x5, 2x7; "
    "50 / 0 / 3900: 3x0, 1x1, 2x9; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 4
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x8e, 2x9; "
    "5 / 0 / 1500: 1x6, 1x5, 2x7; "
    "12 / 0 / 1900: 3x0, 2x3; "
    "20 / 0 / 2400: 1x4e, 2x0, 2x7; "
    "28 / 0 / 2800: 1x6e; "
    "36 / 0 / 3200: 1x4, 3x0, 2x5; "
    "44 / 0 / 3900: 1x8, 3x0, 1x7; "
    "-2 / 0 / 3900: 1x3",
    // stage 5
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x6, 2x0; "
    "8 / 0 / 1500: 1x8, 2x0, 1x7; "
    "14 / 0 / 1800: 1x4, 2x3; "
    "22 / 0 / 2200: 1x1, 2x9, 2x7; "
    "26 / 0 / 2400: 2x0, 4x9; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "28 / 0 / 3000: 1x8, 2x9; "
    "32 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 6
    "0 / 0 / 0: none; "
    "2 / 0 / 1150: 2x6, 1x8; "
    "6 / 0 / 2000: 2x4, 2x7; "
    "13 / 2 / 2500: 1x0, 2x2, 2x9; "
    "20 / 0 / 3000: 1x8e, 2x4, 2x5; "
    "30 / 0 / 3900: 2x1, 2x3, 2x9; "
    "45 / 0 / 3900: 1x8, 3x0, 2x9; "
    "58 / 0 / 3900: 2x0, 2x9, 2x7; "
    "-2 / 0 / 3900: 1x3",
    // stage 7
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x8, 2x7; "
    "6 / 0 / 1800: 2x0, 4x9; "
    "11 / 0 / 2500: 1x4e, 1x6, 2x5; "
    "16 / 0 / 3000: 1x6e, 2x0, 2x7; "
    "23 / 0 / 3900: 2x4, 3x3; "
    "33 / 0 / 3900: 1x8e, 1x6, 2x9; "
    "42 / 0 / 3900: 2x1, 3x0, 2x7; "
    "-2 / 0 / 3900: 1x3",
    // stage 8
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x6, 2x7; "
    "6 / 0 / 1800: 1x8, 2x5, 2x9; "
    "10 / 0 / 2500: 2x1, 2x2, 2x0; "
    "14 / 0 / 3000: 1x4e, 2x5, 3x3; "
    "16 / 0 / 3900: 2x8, 2x9; "
    "24 / 0 / 3900: 1x6e, 2x9, 2x7, 1x5; "
    "32 / 0 / 3900: 1x4, 3x0, 1x5; "
    "-2 / 0 / 3900: 1x3",
    // stage 9
    "0 / 0 / 0: none; "
    "2 / 0 / 1100: 1x4, 2x7, 2x9; "
    "7 / 0 / 1600: 1x8, 2x6; "
    "15 / 0 / 2000: 1x4e, 2x5, 2x9; "
    "22 / 0 / 2200: 1x1e, 3x0, 2x7; "
    "29 / 0 / 2400: 1x8e, 1x6e, 1x0, 1x3, 1x2, 1x9; "
    "-1 / 0 / 3200: 1x6, 1x7e; "
    "28 / 0 / 3200: 1x8, 2x9; "
    "33 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 10
    ("0 / 0 / 0: none; "
     "2 / 0 / 2400: 1x14"),
};

// Pre-battle dialogue: stage, "speaker：text".
const StageTable::LineRow LINES[] = {
    {1, L"刃尊：听巫妖说他还有个哥哥，会不会他就是幕后的后手呢？"},
    {1, L"刃尊：先抓几个守卫问问，看看能不能打探到他哥哥的消息。"},
    {3, L"刃尊：糟了，焚渊魔潮的大军朝城堡压过来了！"},
    {3, L"刃尊：守住这里，一步也不能退！"},
    {5, L"刃尊：卜者，前面就是焚渊魔潮的大本营了。"},
    {5, L"卜者：龟甲上的裂纹很乱，大本营里坐镇的恐怕不是普通的家伙，千万小心。"},
    {7, L"刃尊：大本营的残兵都逃进了前面的堡垒。"},
    {7, L"刃尊：先把堡垒前的敌人清理干净，再一口气攻进去！"},
    {9, L"刃尊：巫妖的哥哥霍坤就躲在这座堡垒里，不停地召唤恶魔来挡路。"},
    {9, L"卜者：硬闯是闯不进去的。先清掉他召唤的恶魔，再想办法把他引出老窝！"},
    {10, L"刃尊：终于把他从老窝里勾引出来了！"},
    {10, L"刃尊：霍坤，今天就连你弟弟的账一起算！"},
};

} // namespace

Chapter5Config::Chapter5Config() {
    StageTable::readStages(*this, STAGES);
    StageTable::readWaves(*this, WAVES);
    StageTable::readGoals(*this, GOALS);
    StageTable::readPreDialogues(*this, LINES);
    vDropLists.assign(std::begin(DROPS), std::end(DROPS));

    vHookBossTime = {0, 0, 0, 0, 0, 0, 0, 0, 160, 0};

    vBossStages = {5, 9, 10};
    vBossTypes = {{Boss::NyxarchType}, {Boss::XalthuunType}, {Boss::XalthuunType}};
    vBossProperties = {{{120000, 4000, 0}}, {{250000, 4000, 0}}, {{200000, 5200, 0}}};
    // The lure boss of stage 9 takes its lure state from the game mode; it has no hook flag.
    vHookBossStages = {};

    vBarrierStages = {5, 9, 10};
    vBarrierPositions = {2200, 2200, 2500};

    // Both stages are NormalMode, so no ally ever joins them.
    vAllyStages = {1, 6};
    vAllyMentorTypes = {7, 6}; // Aldren, Luminar

    // Stage 5 halts once; its second trigger is never asked.
    vDialogueStages = {5, 9};
    Condition allDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
    vDialogueConditions = {{allDead, allDead}, {allDead}};

    StageTable::readDefaultConditions(*this, StageTable::STAGE_COUNT);
}
