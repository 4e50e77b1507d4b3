/*
 * Fills the chapter 1 record from constant tables that the constructor hands over to members
 * inherited from StageConfigBaseInfor. Rows of STAGES, WAVES and DROPS carry no stage number, so
 * their position decides the stage, while rows of GOALS and PRE_DIALOGUES name their stage and may
 * share it. Bosses, barriers and in-battle dialogues sit in short lists in the constructor, where
 * a list of stage numbers is matched by index with lists of values. Both forms have to agree: a
 * kind 14 entry in WAVES needs a boss entry for the same stage.
 */
#include "game/stage/Chapter1Config.h"

#include "game/stage/StageTable.h"

#include <iterator>

namespace {

using Stage = StageConfigBaseInfor;

// mode, defend s, hero fort HP, enemy fort HP, soldier base (hp, attack), endless s, endless kinds,
// pre-dialogue assisting hero; one row per stage.
const StageTable::StageRow STAGES[] = {
    {Stage::NormalMode, 0, 3330, 2772, 49, 28, 10, "0", -1},           // stage 1
    {Stage::NormalMode, 0, 6250, 3528, 60, 28, 10, "0, 1", -1},        // stage 2
    {Stage::NormalMode, 0, 6967, 3738, 66, 33, 10, "3, 1, 2", -1},     // stage 3
    {Stage::DefendMode, 90, 7522, 4192, 93, 37, 8, "0, 1, 2, 3", -1},  // stage 4
    {Stage::NormalMode, 0, 8240, 4444, 118, 39, 10, "0, 3, 2", -1},    // stage 5
    {Stage::NormalMode, 0, 9036, 4476, 121, 41, 10, "0, 1, 3", -1},    // stage 6
    {Stage::NormalMode, 0, 9891, 4944, 127, 43, 10, "0, 2, 3", -1},    // stage 7
    {Stage::NormalMode, 0, 10408, 5210, 130, 45, 10, "0, 1, 3", -1},   // stage 8
    {Stage::DefendMode, 150, 11046, 5476, 140, 48, 17, "0, 2", -1},    // stage 9
    {Stage::SoloBossMode, 0, 13225, 5862, 178, 53, 10, "0, 1, 3", -1}, // stage 10
};

// Per stage: "trigger / formation / x: entries", entries "count x kind" with e for elites; kind 14 is the
// stage's next boss, trigger -1 halts the waves for the in-battle dialogue, -2 starts endless spawning.
const char* const WAVES[] = {
    // stage 1 (11 waves)
    "1 / 0 / 1000: 1x0; "
    "2 / 0 / 1300: 1x0; "
    "6 / 0 / 1300: 2x0; "
    "10 / 0 / 1500: 1x0e; "
    "15 / 0 / 1600: 2x0; "
    "18 / 2 / 2000: 1x0; "
    "22 / 1 / 2200: 2x0; "
    "26 / 0 / 3600: 2x0; "
    "30 / 0 / 3600: 1x0e; "
    "33 / 0 / 3600: 1x0e; "
    "-2 / 0 / 3900: 1x0",
    // stage 2 (13 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 1x0; "
    "2 / 0 / 1300: 1x1; "
    "7 / 0 / 1500: 2x0; "
    "10 / 0 / 1600: 1x1, 1x0; "
    "12 / 0 / 1800: 1x0; "
    "14 / 2 / 1700: 2x0; "
    "18 / 1 / 1900: 1x0, 1x1e; "
    "-1 / 0 / 2000: 2x0; "
    "18 / 0 / 3000: 1x14; "
    "-1 / 0 / 3000: 2x0, 1x3; "
    "20 / 0 / 3900: 2x0, 1x1; "
    "-2 / 0 / 3900: 1x0, 1x3, 1x0",
    // stage 3 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1300: 1x1; "
    "3 / 0 / 1800: 2x0, 1x2; "
    "8 / 0 / 2500: 1x1, 1x0; "
    "10 / 0 / 3000: 2x0; "
    "18 / 0 / 3900: 1x0; "
    "26 / 0 / 3900: 1x0e, 1x0, 1x2; "
    "31 / 0 / 3900: 1x0, 1x1e, 1x2e; "
    "-2 / 0 / 3900: 1x3",
    // stage 4 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x0; "
    "5 / 0 / 1800: 2x1, 1x3; "
    "10 / 0 / 2500: 1x1e, 2x0, 1x2; "
    "18 / 0 / 2800: 2x0, 1x2; "
    "28 / 0 / 3000: 2x0, 1x3e; "
    "35 / 0 / 3900: 2x1, 1x3, 1x2; "
    "42 / 0 / 3900: 3x0, 1x2; "
    "-2 / 0 / 3900: 1x3",
    // stage 5 (10 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1100: 1x1, 1x0e; "
    "10 / 2 / 1800: 3x0; "
    "12 / 0 / 1800: 1x2; "
    "16 / 0 / 2500: 1x1e, 1x0, 1x2; "
    "24 / 0 / 3000: 1x2; "
    "28 / 0 / 3900: 2x1, 1x2; "
    "32 / 0 / 3900: 2x0, 1x2e; "
    "40 / 0 / 3900: 4x0, 1x1, 1x2; "
    "-2 / 0 / 3900: 1x3",
    // stage 6 (9 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1300: 1x2; "
    "5 / 0 / 2000: 1x1, 2x0, 1x3; "
    "13 / 2 / 2500: 2x1, 1x2e; "
    "20 / 0 / 3000: 1x0e, 2x0, 1x3; "
    "28 / 0 / 3900: 2x1, 1x0, 1x3; "
    "36 / 0 / 3900: 1x0e, 1x2; "
    "44 / 0 / 3900: 1x1, 2x0; "
    "-2 / 0 / 3900: 1x3",
    // stage 7 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 2x0, 1x3, 1x2; "
    "6 / 0 / 1800: 1x1, 1x0, 1x3, 1x2; "
    "11 / 0 / 2500: 1x0e, 1x3, 1x2; "
    "16 / 0 / 3000: 1x1e, 3x0; "
    "23 / 0 / 3900: 2x0, 1x3; "
    "33 / 0 / 3900: 1x1, 1x2; "
    "40 / 0 / 3900: 1x1e, 2x0, 1x3; "
    "-2 / 0 / 3900: 1x3",
    // stage 8 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1300: 1x2; "
    "3 / 0 / 1800: 1x0e, 1x0; "
    "8 / 0 / 2500: 1x1, 1x3, 2x0; "
    "16 / 0 / 3000: 1x1e, 2x0, 1x2; "
    "24 / 0 / 3900: 3x0; "
    "32 / 0 / 3900: 1x0e, 2x3, 1x2; "
    "40 / 0 / 3900: 3x0, 1x1, 1x2e; "
    "-2 / 0 / 3900: 1x3",
    // stage 9 (12 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1300: 1x2; "
    "5 / 0 / 2000: 1x1, 2x0, 1x3; "
    "11 / 0 / 2200: 1x0e, 1x3, 1x2; "
    "18 / 0 / 2400: 1x1e, 1x0, 1x3; "
    "25 / 0 / 2400: 2x0, 1x0e; "
    "32 / 0 / 2700: 2x1, 1x2; "
    "-1 / 0 / 2000: 2x0, 1x1e; "
    "33 / 0 / 3900: 1x14; "
    "35 / 0 / 3000: 1x0, 1x2; "
    "42 / 0 / 3900: 1x3, 1x0; "
    "-2 / 0 / 3900: 1x3",
    // stage 10 (2 waves)
    ("0 / 0 / 0: none; "
     "2 / 0 / 3200: 1x14"),
};

// Columns are stage, goal type, target kind, count and text, with nullptr where a row brings no
// text of its own. Weigh the counts against WAVES when changing either: stage 1 lists 15 soldiers
// over its eleven waves, so a goal of 20 also depends on endless spawning, and the 3 elites asked
// for in stage 7 are exactly the three its waves mark with e.
const StageTable::GoalRow GOALS[] = {
    {1, Stage::GoalKillEnemies, Soldier::Grunt, 20, L"击败守门侍卫"},
    {2, Stage::GoalKillEnemies, Soldier::Raider, 3, L"击败狼骑兵侍卫 "},
    {2, Stage::GoalKillBoss, Boss::BovrakChieftainType, 1, nullptr},
    {2, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {3, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 5, L"拷问侍卫寻找出路 "},
    {3, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {4, Stage::GoalDefendTime, 0, 60, L"坚守高地"},
    {5, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 20, L"击败守门侍卫 "},
    {5, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {6, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 20, L"收集哨岗情报 "},
    {6, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {7, Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, 3, L"击败哨岗精英守卫 "},
    {7, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {8, Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, 6, L"击败氏族精英部队 "},
    {8, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {9, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 25, L"击败卜者亲卫队 "},
    {9, Stage::GoalDefendTime, 0, 60, L"在卜者攻击下存活"},
    {10, Stage::GoalKillBoss, Boss::OrvenkoType, 1, nullptr},
};

// equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp; one per stage.
const Stage::DropList DROPS[] = {
    {0, 7, 5, 5, 2, 2000, 0, 30},     // stage 1
    {0, 7, 5, 8, 2, 2400, 5, 100},    // stage 2
    {-1, -1, 0, 8, 4, 2500, 0, 180},  // stage 3
    {-1, -1, 0, 8, 6, 2560, 0, 300},  // stage 4
    {1, 7, 2, 14, 2, 2800, 0, 350},   // stage 5
    {-1, -1, 0, 20, 3, 3500, 0, 380}, // stage 6
    {-1, -1, 0, 24, 3, 4000, 0, 400}, // stage 7
    {4, 7, 2, 30, 3, 6000, 0, 426},   // stage 8
    {-1, -1, 0, 36, 3, 6500, 0, 488}, // stage 9
    {2, 7, 2, 40, 4, 7000, 5, 612},   // stage 10
};

// The speaker's name is part of the text, before the colon; the first line of stage 9 is a noise
// and has none. Lines of one stage stand together in the order of the conversation. Stages 2, 5, 6
// and 8 have no line here.
const StageTable::LineRow PRE_DIALOGUES[] = {
    {1, L"刃尊：拔萝卜，拔萝卜，嘿哟嘿哟拔萝卜~"},
    {1, L"刃尊：我要出村啰~~"},
    {3, L"刃尊：这营地的路怎么绕来绕去的，转了半天都出不去！"},
    {3, L"刃尊：抓几个侍卫来问问路吧，嘿嘿，不说就揍到他说！"},
    {4, L"刃尊：追兵越来越多了，先占住这块高地再说！"},
    {4, L"刃尊：只要守住这里，来多少我就打多少！"},
    {7, L"刃尊：听说前面的哨岗都是精英守卫在把守。"},
    {7, L"刃尊：精英又怎样？照样统统放倒！"},
    {9, L"(轰隆！轰隆隆！)"},
    {9, L"刃尊：好强的法术！卜者亲自出手了，先挺过这一波再说！"},
    {10, L"刃尊：呼呼！终于扛住了老大的第一波猛攻，那么~"},
    {10, L"刃尊：卜者，接下来该轮到我反击了！"},
};

} // namespace

// A boss is spread over several places that must change together: the kind 14 entry in WAVES, its
// index in vBossStages, vBossTypes and vBossProperties, its barrier, and any goal row that names
// its type.
Chapter1Config::Chapter1Config() {
    // The pieces of one stage join into a single string because no comma stands between them; a
    // stray comma would split the stage and shift all later stages by one. Stage 10 is the one
    // stage without a -2 wave.
    StageTable::readWaves(*this, WAVES);
    StageTable::readStages(*this, STAGES);
    // One zero per stage, as no stage of this chapter has the lure mode.
    vHookBossTime.assign(StageTable::STAGE_COUNT, 0);

    // 20 matches no stage and has no boss entry.
    vBossStages = {2, 9, 10, 20};
    // Matched by index with vBossStages: stage 2 gets Bovrak, stages 9 and 10 both get Orvenko.
    vBossTypes = {{Boss::BovrakChieftainType}, {Boss::OrvenkoType}, {Boss::OrvenkoType}};
    // Same index as the types. Orvenko starts with 500000 in stage 9 but 8000 in stage 10; GOALS
    // asks for no boss kill in stage 9, only for holding out and killing soldiers, while stage 10
    // has the kill as its single goal.
    vBossProperties = {{{2000, 70, 0}}, {{500000, 500, 0}}, {{8000, 800, 0}}};
    // The beaten boss of stage 2 changes sides.
    vHookBossStages = {2};
    vBarrierStages = {2, 9, 10};
    // Matched by index with vBarrierStages: 2200 for stage 2, 2600 for stage 9 and 3200 for stage
    // 10, the last being the same x as that stage's boss wave.
    vBarrierPositions = {2200, 2600, 3200};
    // No ally stage: vAllyStages and vAllyMentorTypes stay empty.

    // 15 matches no stage; its trigger is never read.
    vDialogueStages = {2, 9, 15};
    Condition allEnemyDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
    // One inner list per entry of vDialogueStages. Stage 2 has two conditions, as its waves halt
    // twice with trigger -1, once before the boss wave and once after it; stage 9 halts once and
    // has one.
    vDialogueConditions = {{allEnemyDead, allEnemyDead}, {allEnemyDead}, {allEnemyDead}};

    StageTable::readGoals(*this, GOALS);
    // Copies the rows in table order, so the first element belongs to stage 1. A row without
    // equipment has -1 for type and serial and 0 fragments.
    vDropLists.assign(std::begin(DROPS), std::end(DROPS));
    StageTable::readPreDialogues(*this, PRE_DIALOGUES);
    StageTable::readDefaultConditions(*this, StageTable::STAGE_COUNT);
}
