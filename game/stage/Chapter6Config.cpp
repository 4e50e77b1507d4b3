#include "game/stage/Chapter6Config.h"

#include "game/stage/StageTable.h"

#include <iterator>

// Chapter 6: through the portal to the red rock mountain. A defence stage (3), a messenger chase (6) and
// the final duel (10), a series of seven bosses between seven dialogue halts, the first halt on a timer.

namespace {

using Info = StageConfigBaseInfor;

// Stage table: game mode, defend s, hero fort HP, enemy fort HP, soldier base (hp, attack), endless
// interval s, endless kinds, pre-dialogue assisting hero.
const StageTable::StageRow STAGES[] = {
    {Info::NormalMode, 0, 61127, 80055, 2234.0f, 1104.0f, 7, "6, 9, 7", 1},         // 1
    {Info::NormalMode, 0, 61777, 80055, 2278.0f, 1116.0f, 7, "8, 6, 9", -1},        // 2
    {Info::DefendMode, 99, 63883, 82734, 2558.0f, 1372.0f, 7, "8, 6, 7", 1},        // 3
    {Info::NormalMode, 0, 64672, 83334, 2622.0f, 1386.0f, 12, "6, 8, 7", -1},       // 4
    {Info::NormalMode, 0, 63851, 84522, 3362.0f, 1586.0f, 7, "6, 7", -1},           // 5
    {Info::TerminateEnemyMode, 0, 64542, 86142, 3256.0f, 1510.0f, 7, "5, 9, 7", 1}, // 6
    {Info::NormalMode, 0, 72665, 101676, 3650.0f, 1646.0f, 6, "6, 7, 8", 1},        // 7
    {Info::NormalMode, 0, 80331, 114030, 4080.0f, 1646.0f, 6, "9, 3, 8", -1},       // 8
    {Info::NormalMode, 0, 86306, 128433, 4372.0f, 1812.0f, 9, "6, 4, 8, 7", 1},     // 9
    {Info::SoloBossMode, 0, 92248, 145857, 5298.0f, 2048.0f, 6, "6, 9", -1},        // 10
};

// Goals: stage, type, target kind, target count, text (trailing blanks belong to the texts).
const StageTable::GoalRow GOALS[] = {
    {1, Info::GoalKillEnemies, 15, 40, L"探寻位面元素 "},
    {1, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {2, Info::GoalKillEnemies, 15, 40, L"深入赤岩山调查 "},
    {2, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {3, Info::GoalDefendTime, 0, 90, L"保卫城堡 "},
    {4, Info::GoalKillEnemies, 16, 10, L"击败精英守卫"},
    {4, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {5, Info::GoalKillEnemies, 15, 40, L"消灭焚渊魔潮 "},
    {5, Info::GoalKillBoss, 10, 1, nullptr},
    {6, Info::GoalChaseMessenger, 13, 1, nullptr},
    {6, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {7, Info::GoalKillEnemies, 15, 50, L"打探赤岩山深处 "},
    {7, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {8, Info::GoalKillEnemies, 15, 60, L"向赤岩之心前进 "},
    {8, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {9, Info::GoalKillEnemies, 15, 70, L"击败赤岩之心守卫 "},
    {9, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
    {10, Info::GoalSoloBoss, 11, 1, nullptr},
};

// Drops: equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp.
const Info::DropList DROPS[] = {
    {2, 4, 3, 180, 20, 85789, 0, 18923},     // 1
    {-1, -1, 0, 180, 20, 87864, 0, 20351},   // 2
    {3, 4, 3, 185, 22, 97625, 0, 22414},     // 3
    {-1, -1, 0, 185, 2, 100748, 0, 21365},   // 4
    {-1, -1, 0, 185, 22, 104587, 10, 23145}, // 5
    {-1, -1, 0, 190, 23, 106569, 0, 24698},  // 6
    {-1, -1, 0, 190, 23, 120922, 0, 27892},  // 7
    {-1, -1, 0, 200, 25, 144987, 0, 29412},  // 8
    {-1, -1, 0, 200, 25, 164564, 0, 31587},  // 9
    {-1, -1, 0, 220, 28, 189999, 10, 35000}, // 10
};

// Waves: "trigger / formation / x: entries" (count x kind, e = elite; 14 = the stage's next boss).
const char* const WAVES[] = {
    // stage 1
    "1 / 0 / 1000: 1x8e, 1x6e; "
    "5 / 0 / 1500: 2x4, 2x7; "
    "12 / 0 / 1800: 1x6, 1x0, 2x3, 2x5; "
    "18 / 2 / 2100: 2x1, 2x9; "
    "24 / 0 / 2400: 1x8, 2x6, 2x7; "
    "31 / 0 / 2500: 2x4, 3x0, 3x3; "
    "38 / 0 / 3000: 2x0, 3x9; "
    "45 / 0 / 3400: 2x6, 2x9; "
    "-2 / 0 / 3900: 1x8e, 1x4e, 2x5",
    // stage 2
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x8e, 2x7, 2x9; "
    "8 / 0 / 1500: 2x6, 1x5e, 2x3, 1x0; "
    "14 / 0 / 1800: 1x8, 2x1, 2x9; "
    "22 / 0 / 2200: 1x4, 3x3, 2x5; "
    "30 / 0 / 2800: 1x8e, 1x6, 3x7; "
    "38 / 2 / 3000: 2x4, 1x5e, 2x3; "
    "45 / 1 / 3350: 1x6e, 1x8, 2x9, 1x7; "
    "52 / 0 / 3900: 2x1, 2x3, 2x7; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 3
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 2x6, 3x9; "
    "6 / 0 / 1500: 1x8, 1x4, 1x5, 2x7; "
    "12 / 0 / 1800: 2x1, 3x9, 2x2; "
    "20 / 0 / 2200: 2x9, 2x7, 2x3; "
    "27 / 0 / 2800: 1x8e, 1x4, 2x5; "
    "33 / 2 / 3000: 1x6, 2x9; "
    "40 / 1 / 3350: 1x4e, 1x5, 2x7; "
    "50 / 0 / 3900: 3x1, 2x3, 2x9; "
    "-2 / 0 / 3900: 1x0e, 1x0, 1x0",
    // stage 4
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x8e, 1x6e, 2x5; "
    "5 / 0 / 1500: 2x4, 2x9, 2x7; "
    "12 / 0 / 1900: 2x9, 2x7, 2x3; "
    "20 / 0 / 2400: 2x0e, 3x2; "
    "28 / 0 / 2800: 1x8e, 3x7; "
    "36 / 0 / 3200: 2x4, 3x3, 2x5; "
    "44 / 0 / 3900: 1x6, 3x9; "
    "-2 / 0 / 3900: 1x3",
    // stage 5
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x6, 1x8, 2x7; "
    "8 / 0 / 1500: 1x4, 2x5, 3x3; "
    "14 / 0 / 1800: 2x1, 2x3; "
    "22 / 0 / 2200: 2x6, 2x9, 2x7; "
    "26 / 0 / 2400: 2x8, 2x6, 2x9; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "28 / 0 / 3000: 2x8, 2x9, 2x7; "
    "32 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 6
    "0 / 0 / 0: none; "
    "2 / 0 / 1150: 2x9, 2x7, 2x2; "
    "6 / 0 / 2000: 2x4, 2x5, 2x3; "
    "13 / 2 / 2500: 1x6, 2x8, 2x5; "
    "20 / 0 / 3000: 2x9e, 3x7; "
    "30 / 0 / 3900: 3x1, 3x0, 2x3; "
    "45 / 0 / 3900: 1x8, 3x9, 2x5; "
    "58 / 0 / 3900: 2x6, 2x7, 2x5; "
    "-2 / 0 / 3900: 1x3",
    // stage 7
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x8, 2x6, 2x7; "
    "6 / 0 / 1800: 2x4, 2x3, 2x9; "
    "11 / 0 / 2500: 2x1e, 3x2; "
    "16 / 0 / 3000: 1x6e, 1x8e, 3x7; "
    "23 / 0 / 3900: 2x4, 2x5, 3x3; "
    "33 / 0 / 3900: 1x8e, 1x6e, 2x9, 2x7; "
    "42 / 0 / 3900: 1x3, 3x9, 2x7; "
    "-2 / 0 / 3900: 1x3",
    // stage 8
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x6, 2x7; "
    "6 / 0 / 1800: 1x8e, 2x3, 2x9; "
    "10 / 0 / 2500: 2x4, 2x3, 2x7; "
    "14 / 0 / 3000: 1x8e, 2x6, 2x5, 3x3; "
    "16 / 0 / 3900: 2x4, 2x7, 2x9; "
    "24 / 0 / 3900: 1x6e, 2x9e, 2x5, 1x1; "
    "32 / 0 / 3900: 2x8, 3x7, 2x9; "
    "-2 / 0 / 3900: 1x3",
    // stage 9
    "0 / 0 / 0: none; "
    "2 / 0 / 1100: 1x4e, 2x6e, 2x7, 2x9; "
    "7 / 0 / 1700: 2x8, 2x5; "
    "15 / 0 / 2200: 2x4, 2x3, 2x9; "
    "22 / 0 / 2500: 1x8e, 3x9, 2x7; "
    "29 / 0 / 3000: 1x8e, 1x6e, 4x9; "
    "33 / 0 / 3500: 1x4, 2x7e, 2x9; "
    "40 / 0 / 3900: 2x8, 2x6, 2x7; "
    "-2 / 0 / 3900: 1x3",
    // stage 10
    "0 / 0 / 0: none; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "2 / 0 / 2400: 1x14; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "3 / 0 / 2400: 1x14; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "4 / 0 / 2400: 1x14; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "5 / 0 / 2400: 1x14; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "6 / 0 / 2400: 1x14; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "7 / 0 / 2400: 1x14; "
    "-1 / 0 / 2000: 1x6, 1x7e; "
    "8 / 0 / 3000: 1x14",
};

// Pre-battle dialogue: stage, "speaker：text".
const StageTable::LineRow LINES[] = {
    {1, L"刃尊：霍坤后面的传送门居然是传送到赤岩山的！"},
    {1, L"卜者：这里的位面元素躁动得厉害，背后一定有人在操纵，我们去探个究竟。"},
    {3, L"卜者：不好，焚渊魔潮趁我们深入赤岩山，出兵围攻城堡了！"},
    {3, L"刃尊：来得正好，让他们有来无回！"},
    {6, L"卜者：快看，有个信使正往赤岩山深处跑！"},
    {6, L"卜者：要是让他把消息送到，我们的行踪就全暴露了，快拦住他！"},
    {7, L"刃尊：越往里走越热，这山里到底藏着什么？"},
    {7, L"卜者：传说赤岩山的深处有一颗赤岩之心，这里所有的火焰都是从那里烧出来的。"},
    {7, L"刃尊：那就去会一会这颗心！"},
    {9, L"卜者：前面就是赤岩之心了，守在那里的家伙比之前的都要强。"},
    {9, L"刃尊：再强也挡不住我，冲过去！"},
};

} // namespace

Chapter6Config::Chapter6Config() {
    StageTable::readStages(*this, STAGES);
    StageTable::readWaves(*this, WAVES);
    StageTable::readGoals(*this, GOALS);
    StageTable::readPreDialogues(*this, LINES);
    vDropLists.assign(std::begin(DROPS), std::end(DROPS));

    // No stage of the chapter lures a boss.
    vHookBossTime = {};

    // Stage 10: element 0 is the fire lord shown during the dialogues; its seven boss waves bring
    // elements 1 to 7, the last of them the fire lord himself.
    vBossStages = {5, 10};
    vBossTypes = {
        {Boss::PyrelleType},
        {Boss::EmberionType, Boss::GorvashType, Boss::MorzekhType, Boss::SkarrithType, Boss::ZorvuntarType,
         Boss::NyxarchType, Boss::XalthuunType, Boss::EmberionType},
    };
    vBossProperties = {
        {{500000, 5000, 0}},
        {{1200000, 7000, 0},
         {200000, 4000, 0},
         {240000, 4000, 0},
         {300000, 4400, 0},
         {360000, 4600, 0},
         {400000, 5000, 0},
         {500000, 5600, 0},
         {1200000, 7000, 0}},
    };
    vHookBossStages = {};

    // The second position belongs to no stage.
    vBarrierStages = {5};
    vBarrierPositions = {2200, 3000};

    vAllyStages = {};
    vAllyMentorTypes = {};

    // Stage 5 halts once; its second trigger is never asked. Stage 10 halts seven times, the first
    // dialogue starting 2.5 s after the waves are set up.
    vDialogueStages = {5, 10};
    Condition allDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
    vDialogueConditions = {
        {allDead, allDead},
        {delayCondition(2.5f), allDead, allDead, allDead, allDead, allDead, allDead},
    };

    StageTable::readDefaultConditions(*this, StageTable::STAGE_COUNT);
}
