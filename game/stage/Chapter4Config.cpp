#include "game/stage/Chapter4Config.h"

#include "game/stage/StageTable.h"

#include <iterator>

// Chapter 4: two stages beside an ally (1 with the paladin Aldren, 6 with Luminar), the messenger chase
// of stage 9 and the duel with the lich in stage 10; bosses in 5 and 10, both behind a barrier.

namespace {

using Info = StageConfigBaseInfor;

// Stage table: game mode, defend s, hero fort HP, enemy fort HP, soldier base (hp, attack), endless
// interval s, endless kinds, pre-dialogue assisting hero.
const StageTable::StageRow STAGES[] = {
    {Info::FightWithAllyMode, 0, 34174, 25884, 370.0f, 200.0f, 7, "9, 4", 7},      // 1
    {Info::NormalMode, 0, 37286, 27612, 370.0f, 203.0f, 7, "6, 0, 7", -1},         // 2
    {Info::NormalMode, 0, 37957, 28092, 376.0f, 203.0f, 7, "6, 7, 9", -1},         // 3
    {Info::NormalMode, 90, 41603, 30111, 420.0f, 225.0f, 12, "9, 0, 1", -1},       // 4
    {Info::NormalMode, 0, 42085, 30591, 525.0f, 270.0f, 7, "0, 7, 3", -1},         // 5
    {Info::FightWithAllyMode, 0, 42075, 39564, 525.0f, 270.0f, 7, "4, 9", 6},      // 6
    {Info::NormalMode, 0, 44022, 41154, 532.0f, 273.0f, 7, "6, 7", -1},            // 7
    {Info::NormalMode, 0, 45568, 42306, 532.0f, 273.0f, 7, "0, 3, 1", -1},         // 8
    {Info::TerminateEnemyMode, 0, 46050, 42801, 550.0f, 276.0f, 9, "5, 1, 7", -1}, // 9
    {Info::SoloBossMode, 0, 47436, 44004, 550.0f, 276.0f, 7, "6, 9", -1},          // 10
};

// Goals: stage, type, target kind, target count, text (trailing blanks belong to the texts).
const StageTable::GoalRow GOALS[] = {
    {1, Info::GoalDestroyEnemyFort, 0, 1, L"与圣骑士一起攻破堡垒"},
    {2, Info::GoalKillEnemies, 7, 7, L"消灭霜溪原术士 "},
    {2, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {3, Info::GoalKillEnemies, 5, 6, L"净化被恶魔附身的树人 "},
    {3, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {4, Info::GoalKillEnemies, 16, 5, L"打探山洞的消息 "},
    {4, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {5, Info::GoalKillEnemies, 15, 40, L"消灭小甲侍卫 "},
    {5, Info::GoalKillBoss, 6, 1, nullptr},
    {6, Info::GoalDestroyEnemyFort, 0, 1, L"与辉灵一起攻破堡垒"},
    {7, Info::GoalKillEnemies, 15, 28, L"击败埋伏的焚渊魔潮 "},
    {7, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {8, Info::GoalKillEnemies, 15, 30, L"消灭哨岗的敌人"},
    {8, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {9, Info::GoalChaseMessenger, 13, 1, nullptr},
    {9, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {10, Info::GoalSoloBoss, 7, 1, nullptr},
};

// Drops: equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp.
const Info::DropList DROPS[] = {
    {-1, -1, 0, 80, 9, 8150, 0, 1474},     // 1
    {-1, -1, 0, 80, 9, 34838, 0, 7368},    // 2
    {-1, -1, 0, 80, 10, 37438, 0, 7153},   // 3
    {-1, -1, 0, 85, 10, 42900, 0, 8769},   // 4
    {2, 5, 3, 85, 10, 44100, 8, 11432},    // 5
    {-1, -1, 0, 85, 10, 11842, 0, 3396},   // 6
    {-1, -1, 0, 90, 11, 49314, 0, 14586},  // 7
    {-1, -1, 0, 90, 11, 49401, 0, 14788},  // 8
    {-1, -1, 0, 100, 11, 51803, 0, 15769}, // 9
    {3, 5, 3, 100, 12, 55180, 8, 18546},   // 10
};

// Waves: "trigger / formation / x: entries" (count x kind, e = elite; 14 = the stage's next boss).
const char* const WAVES[] = {
    // stage 1
    "1 / 0 / 1000: 1x6, 2x5; "
    "5 / 0 / 1500: 1x4e, 2x9, 1x5; "
    "12 / 0 / 1800: 1x4, 1x6, 1x5, 2x3; "
    "15 / 2 / 2100: 2x1, 2x0, 2x3; "
    "22 / 0 / 2400: 2x6, 2x5, 2x9; "
    "27 / 0 / 2500: 1x4, 3x3, 2x1; "
    "33 / 0 / 3000: 3x0, 2x3; "
    "40 / 0 / 3400: 1x9e, 2x9, 2x0; "
    "-2 / 0 / 3900: 1x6, 3x0, 3x9",
    // stage 2
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x6, 2x7; "
    "8 / 0 / 1500: 1x4, 2x9; "
    "14 / 0 / 1800: 3x0, 2x7; "
    "22 / 0 / 2200: 1x6, 2x0, 2x5; "
    "30 / 0 / 2800: 3x0, 1x7e; "
    "38 / 2 / 3000: 1x4e, 1x0, 2x3; "
    "45 / 1 / 3350: 1x6e, 2x1, 2x9; "
    "52 / 0 / 3900: 2x0, 2x3, 2x7; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 3
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 2x6, 3x0; "
    "8 / 0 / 1500: 2x7, 2x9; "
    "14 / 0 / 1800: 2x0, 2x3, 2x7; "
    "22 / 0 / 2200: 1x4, 2x0, 1x5, 2x9; "
    "30 / 0 / 2800: 1x6e, 1x7; "
    "38 / 2 / 3000: 3x0, 2x9; "
    "45 / 1 / 3350: 1x4e, 2x5, 2x7; "
    "52 / 0 / 3900: 1x4, 2x1, 2x9; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0, 3x5",
    // stage 4
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x6e, 1x0, 2x3; "
    "5 / 0 / 1500: 2x4, 2x7; "
    "12 / 0 / 1900: 3x0, 2x9; "
    "20 / 0 / 2400: 1x6e, 2x1, 2x9; "
    "28 / 0 / 2800: 3x7e; "
    "36 / 0 / 3200: 1x4, 3x0, 2x7; "
    "44 / 0 / 3900: 1x6, 3x0, 1x9; "
    "-2 / 0 / 3900: 1x3e",
    // stage 5
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x6, 2x9; "
    "8 / 0 / 1500: 1x4, 3x0, 1x7; "
    "14 / 0 / 1800: 2x1, 2x3; "
    "22 / 0 / 2200: 1x4, 1x6, 2x7; "
    "26 / 0 / 2400: 2x0, 2x2, 2x9; "
    "-1 / 0 / 2000: 2x0, 1x7e; "
    "28 / 0 / 3000: 1x6, 2x9; "
    "32 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 6
    "0 / 0 / 0: none; "
    "2 / 0 / 1150: 1x6, 1x4, 2x7; "
    "5 / 0 / 2000: 3x1, 1x0, 1x2; "
    "13 / 2 / 2500: 1x6, 2x9, 2x7; "
    "20 / 0 / 3000: 1x6e, 3x0, 2x5; "
    "28 / 0 / 3900: 1x4, 1x5, 2x9; "
    "36 / 0 / 3900: 1x6, 3x0, 2x7; "
    "44 / 0 / 3900: 2x0, 3x3; "
    "-2 / 0 / 3900: 1x3",
    // stage 7
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x6, 1x9, 2x7; "
    "6 / 0 / 1800: 2x0, 4x3; "
    "11 / 0 / 2500: 1x4e, 3x0, 1x5; "
    "16 / 0 / 3000: 1x6e, 2x0, 2x9; "
    "23 / 0 / 3900: 3x0, 2x7; "
    "33 / 0 / 3900: 1x4e, 1x6, 2x9; "
    "42 / 0 / 3900: 2x1, 3x0, 2x3; "
    "-2 / 0 / 3900: 1x3",
    // stage 8
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x0, 2x3, 2x7; "
    "6 / 0 / 1800: 1x6, 2x9; "
    "10 / 0 / 2500: 1x4, 1x6, 2x7; "
    "14 / 0 / 3000: 1x6e, 2x5, 3x0; "
    "16 / 0 / 3900: 2x1, 2x9; "
    "24 / 0 / 3900: 1x4e, 2x0, 1x7, 1x5; "
    "32 / 0 / 3900: 1x6, 2x3, 1x5; "
    "-2 / 0 / 3900: 1x3",
    // stage 9
    "0 / 0 / 0: none; "
    "2 / 0 / 1300: 2x1, 2x9; "
    "8 / 0 / 2100: 1x6, 1x7; "
    "15 / 0 / 2400: 1x4e, 1x5, 2x3; "
    "22 / 0 / 3000: 1x6e, 1x5, 3x0; "
    "29 / 0 / 3500: 2x1, 2x3; "
    "33 / 0 / 3900: 1x4, 1x7, 1x5; "
    "-2 / 0 / 3900: 1x3",
    // stage 10
    ("0 / 0 / 0: none; "
     "2 / 0 / 2400: 1x14"),
};

// Pre-battle dialogue: stage, "speaker：text".
const StageTable::LineRow LINES[] = {
    {1, L"刃尊：术士这家伙跑的真快，不过逃跑时落下了一张加了密的纸条。"},
    {1, L"圣骑士：让我看看……是焚渊魔潮的暗语，说霜溪原的堡垒里藏着他们的援军。"},
    {1, L"刃尊：那还等什么，圣骑士，跟我一起把那座堡垒拆了！"},
    {4, L"刃尊：纸条上说的山洞就在这附近，可洞口到底在哪儿？"},
    {4, L"刃尊：那几个精英守卫看着眼熟，抓住他们问个清楚！"},
    {6, L"刃尊：辉灵，前面又是一座焚渊魔潮的堡垒，帮我一把！"},
    {6, L"辉灵：？！……￥#￥%&*！！"},
    {6, L"刃尊：呃……我就当你答应了。"},
    {9, L"刃尊：有个信使从哨岗溜出去了，他要去给巫妖报信！"},
    {9, L"刃尊：绝不能让他跑掉，追！"},
};

} // namespace

Chapter4Config::Chapter4Config() {
    StageTable::readStages(*this, STAGES);
    StageTable::readWaves(*this, WAVES);
    StageTable::readGoals(*this, GOALS);
    StageTable::readPreDialogues(*this, LINES);
    vDropLists.assign(std::begin(DROPS), std::end(DROPS));

    // Only stages 1 to 4 have an entry; no stage of the chapter is in the mode that reads it.
    vHookBossTime = {0, 0, 0, 180};

    vBossStages = {5, 10};
    vBossTypes = {{Boss::SkarrithType}, {Boss::ZorvuntarType}};
    vBossProperties = {{{72000, 1800, 0}}, {{96000, 1600, 0}}};
    vHookBossStages = {};

    vBarrierStages = {5, 10};
    vBarrierPositions = {2200, 2500};

    vAllyStages = {1, 6};
    vAllyMentorTypes = {7, 6}; // Aldren, Luminar

    // Stage 10 has no halt wave: its one trigger is never asked.
    vDialogueStages = {5, 10};
    Condition allDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
    vDialogueConditions = {{allDead, allDead}, {allDead}};

    StageTable::readDefaultConditions(*this, StageTable::STAGE_COUNT);
}
