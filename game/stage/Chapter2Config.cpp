/*
 * Fills the chapter 2 record from constant tables, which the constructor passes to the StageTable
 * readers or copies into inherited members. The stage is given by row position in STAGES, WAVES
 * and DROPS, and by the first column in GOALS and PRE_DIALOGUES. What only some stages have, such
 * as a boss, a barrier, an ally or an in-battle dialogue, is set in the constructor as a list of
 * stage numbers with value lists of the same order. A stage's mode, waves, goals and list entries
 * describe one battle together, so a change to one usually touches the others.
 */
#include "game/stage/Chapter2Config.h"

#include "game/stage/StageTable.h"

#include <iterator>

namespace {

using Stage = StageConfigBaseInfor;

// mode, defend s, hero fort HP, enemy fort HP, soldier base (hp, attack), endless s, endless kinds,
// pre-dialogue assisting hero (5 Elsmere, 2 Theldrin2); one row per stage.
const StageTable::StageRow STAGES[] = {
    {Stage::NormalMode, 0, 15960, 6530, 187, 59, 10, "0, 3", -1},          // stage 1
    {Stage::FightWithAllyMode, 0, 15960, 6750, 187, 59, 10, "4, 0, 3", 5}, // stage 2
    {Stage::NormalMode, 0, 16721, 6900, 201, 65, 10, "0, 1, 2", -1},       // stage 3
    {Stage::NormalMode, 90, 18468, 7280, 201, 65, 15, "4, 0, 1", -1},      // stage 4
    {Stage::NormalMode, 0, 18645, 7488, 229, 80, 10, "0, 1, 2", -1},       // stage 5
    {Stage::NormalMode, 0, 20074, 8268, 213, 87, 10, "4, 5", 2},           // stage 6
    {Stage::NormalMode, 0, 18352, 8230, 213, 89, 10, "0, 2", -1},          // stage 7
    {Stage::NormalMode, 0, 19550, 8668, 224, 91, 10, "0, 3, 1", -1},       // stage 8
    {Stage::NormalMode, 0, 19953, 8760, 226, 91, 15, "4, 3, 5", -1},       // stage 9
    {Stage::EscortMode, 0, 21848, 9700, 235, 93, 10, "0, 1", -1},          // stage 10
};

// Per stage: "trigger / formation / x: entries", entries "count x kind" with e for elites; kind 14 is the
// stage's next boss, trigger -1 halts the waves for the in-battle dialogue, -2 starts endless spawning.
const char* const WAVES[] = {
    // stage 1 (9 waves)
    "1 / 0 / 1000: 2x0, 1x3; "
    "3 / 0 / 1500: 3x0; "
    "9 / 0 / 1800: 2x0, 1x3e; "
    "15 / 0 / 2100: 1x1e; "
    "22 / 0 / 2400: 2x0; "
    "26 / 1 / 2600: 2x3; "
    "30 / 0 / 3000: 3x0; "
    "34 / 0 / 3300: 1x3e, 3x0; "
    "-2 / 0 / 3900: 1x1, 3x0, 1x3",
    // stage 2 (10 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1000: 4x0; "
    "4 / 0 / 1300: 2x1, 2x3; "
    "8 / 0 / 1600: 1x4e, 3x0, 2x2; "
    "11 / 0 / 2100: 2x1, 1x4; "
    "15 / 0 / 2400: 2x0, 2x3; "
    "20 / 2 / 2800: 1x0, 2x3; "
    "24 / 1 / 3200: 1x1e, 2x3; "
    "25 / 0 / 3900: 1x4, 4x0, 2x3; "
    "-2 / 0 / 3900: 1x0e, 1x3, 1x0",
    // stage 3 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1300: 1x1, 2x0; "
    "3 / 0 / 1800: 2x0, 1x2, 1x3; "
    "8 / 0 / 2500: 1x4, 2x0, 2x3; "
    "13 / 0 / 3000: 3x0, 1x2; "
    "19 / 0 / 3900: 4x0; "
    "25 / 0 / 3900: 1x4e, 1x0, 2x3; "
    "36 / 0 / 3900: 1x0e, 1x3, 1x2; "
    "-2 / 0 / 3900: 1x3",
    // stage 4 (11 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x4, 2x0, 2x1; "
    "5 / 0 / 1500: 2x1, 2x3; "
    "10 / 0 / 1900: 1x4e, 2x3, 1x2; "
    "16 / 0 / 2200: 2x0, 2x3, 1x2; "
    "21 / 0 / 2300: 2x0, 1x3e; "
    "24 / 0 / 2600: 1x4, 3x0, 2x3; "
    "-1 / 0 / 2000: 2x0; "
    "26 / 0 / 3900: 3x0, 2x2; "
    "32 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 5 (10 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1100: 1x4, 2x0, 1x5; "
    "10 / 2 / 1800: 3x0, 1x3; "
    "14 / 0 / 1800: 1x4e, 1x2, 1x5; "
    "20 / 0 / 2500: 1x1e, 2x0, 2x3; "
    "26 / 0 / 3000: 1x4, 2x5; "
    "30 / 0 / 3900: 2x1, 1x2; "
    "38 / 0 / 3900: 3x0, 2x3; "
    "46 / 0 / 3900: 3x0, 1x3e, 1x1, 1x2; "
    "-2 / 0 / 3900: 1x3, 2x5e",
    // stage 6 (9 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1150: 1x4, 2x5, 3x0; "
    "5 / 0 / 2000: 1x4, 2x1, 2x3; "
    "13 / 2 / 2500: 1x4, 1x0, 2x3, 1x5e; "
    "20 / 0 / 3000: 1x0e, 2x3, 1x2; "
    "28 / 0 / 3900: 2x1, 1x0, 2x3, 2x5; "
    "36 / 0 / 3900: 1x4e, 2x3; "
    "44 / 0 / 3900: 2x1, 1x0, 2x3; "
    "-2 / 0 / 3900: 1x3",
    // stage 7 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1100: 1x4, 1x5, 2x3; "
    "6 / 0 / 1800: 1x1e, 1x0, 2x3; "
    "11 / 0 / 2500: 1x0e, 3x1, 1x5; "
    "16 / 0 / 3000: 1x4e, 2x5, 2x3; "
    "23 / 0 / 3900: 1x4, 2x0, 2x2; "
    "33 / 0 / 3900: 1x0e, 2x2, 1x5; "
    "42 / 0 / 3900: 2x1, 3x0, 2x3; "
    "-2 / 0 / 3900: 1x3",
    // stage 8 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 1300: 1x4e; "
    "3 / 0 / 1800: 4x3; "
    "8 / 0 / 2500: 1x1, 2x0, 2x3; "
    "10 / 0 / 3000: 1x4e, 2x2, 1x5; "
    "16 / 0 / 3900: 1x0, 2x2, 1x3; "
    "24 / 0 / 3900: 1x0e, 2x1, 1x5; "
    "32 / 0 / 3900: 2x4, 2x3, 1x5; "
    "-2 / 0 / 3900: 1x3",
    // stage 9 (9 waves)
    "0 / 0 / 0: none; "
    "2 / 0 / 1300: 1x4, 2x3; "
    "5 / 0 / 2000: 3x0, 2x2; "
    "11 / 0 / 2200: 1x1e, 1x5, 2x0; "
    "16 / 0 / 2400: 1x4e, 2x3, 1x2; "
    "26 / 0 / 2700: 2x1, 3x3, 1x2; "
    "-1 / 0 / 2000: 2x0, 1x1e; "
    "29 / 0 / 3900: 1x14; "
    "-2 / 0 / 3900: 1x3",
    // stage 10 (9 waves)
    "0 / 0 / 0: none; "
    "1 / 0 / 3900: 2x0; "
    "8 / 0 / 3900: 2x0, 2x3; "
    "18 / 0 / 3900: 1x1, 1x4, 2x2, 1x5; "
    "28 / 0 / 3900: 1x0, 1x3, 1x2; "
    "33 / 0 / 3500: 2x0, 1x5; "
    "42 / 0 / 3100: 2x1, 3x2; "
    "52 / 0 / 2500: 3x0e, 2x3, 1x5; "
    "-2 / 0 / 3900: 1x3",
};

// Stages 1 to 9 each end with a row for destroying the enemy fort; stage 10, the EscortMode stage,
// has the prison car as its single goal. Counts relate to WAVES: stage 3 asks for 30 soldiers of
// any kind while its waves list 28, so the last kills depend on endless spawning. The boss named
// in a kill goal has to be the one vBossTypes gives for that stage.
const StageTable::GoalRow GOALS[] = {
    {1, Stage::GoalKillEnemies, Soldier::Archer, 5, L"偶遇精灵mm "},
    {1, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {2, Stage::GoalKillEnemies, Soldier::CragTitan, 5, L"与小霜霜战胜石巨人 "},
    {2, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {3, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 30, L"战胜森林守卫者 "},
    {3, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {4, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 25, L"击败老桦护卫 "},
    {4, Stage::GoalKillBoss, Boss::TheldrinType, 1, nullptr},
    {4, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {5, Stage::GoalKillEnemies, Soldier::Treant, 10, L"探寻树人加血秘密 "},
    {5, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {6, Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, 6, L"打听影棘游侠下落 "},
    {6, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {7, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 35, L"寻找影棘游侠的间谍 "},
    {7, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {8, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 40, L"拷问影棘游侠残党 "},
    {8, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {9, Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, 20, L"击败影棘游侠护卫 "},
    {9, Stage::GoalKillBoss, Boss::VessaranType, 1, nullptr},
    {9, Stage::GoalDestroyEnemyFort, 0, 0, nullptr},
    {10, Stage::GoalEscortPrisonCar, 3, 1, nullptr},
};

// equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp; one per stage.
const Stage::DropList DROPS[] = {
    {-1, -1, 0, 40, 4, 5218, 0, 520},  // stage 1
    {3, 7, 2, 40, 4, 5484, 0, 565},    // stage 2
    {-1, -1, 0, 45, 5, 5684, 0, 668},  // stage 3
    {0, 6, 3, 45, 5, 5899, 5, 875},    // stage 4
    {-1, -1, 0, 48, 5, 6225, 0, 1378}, // stage 5
    {-1, -1, 0, 48, 5, 3375, 0, 1608}, // stage 6
    {1, 6, 3, 50, 6, 7050, 0, 3157},   // stage 7
    {-1, -1, 0, 50, 6, 7210, 0, 3324}, // stage 8
    {-1, -1, 0, 55, 6, 7528, 5, 3482}, // stage 9
    {4, 6, 3, 55, 7, 8108, 0, 3911},   // stage 10
};

// Stages 3, 4, 7 and 9 have no line. The assisting hero in STAGES is a separate setting from the
// speakers written into the text: stages 2 and 6 set one, while stages 5 and 10 also have a second
// speaker but keep -1.
const StageTable::LineRow PRE_DIALOGUES[] = {
    {1, L"刃尊：好漂亮的森林哦~"},
    {1, L"刃尊：咦？小溪那边好像有人在洗澡，偷偷过去瞧瞧~"},
    {2, L"刃尊：小霜霜，前面那些会走路的大石头是什么东西？"},
    {2, L"小霜霜：是石巨人！它们本来守护着森林，现在却见人就打。"},
    {2, L"刃尊：管它呢，挡路的统统打碎！你跟紧我。"},
    {2, L"小霜霜：哼，谁跟紧谁还不一定呢！"},
    {5, L"老桦：咳咳……年轻的兽人，谢谢你把我打醒了。"},
    {5, L"刃尊：老树精，你刚才怎么跟疯了一样？"},
    {5, L"老桦：我喝了林子里的泉水就失去了理智，那水里一定被人下了魔药。"},
    {5, L"刃尊：难怪那些树人被打伤了还能自己加血！"},
    {5, L"老桦：去前面看看吧，树人加血的秘密就在那里。"},
    {6, L"老桦：我查到了，往泉水里下魔药的是影棘游侠。"},
    {6, L"刃尊：影棘游侠？他躲在哪里？"},
    {6, L"老桦：我陪你走一趟，抓几个他手下的精英问问就知道了。"},
    {8, L"刃尊：影棘游侠的残党就藏在这片林子里。"},
    {8, L"刃尊：抓几个来好好拷问，不怕他们不说出游侠的老巢！"},
    {10, L"刃尊：魔药果然厉害！得找到这药的主人阻止他才行！"},
    {10, L"影棘游侠：魔药是我从一个术士手里换来的……放了我，我就告诉你他在哪儿！"},
    {10, L"刃尊：想得美！先老老实实待在囚车里，等押到了地方再说！"},
};

} // namespace

// Members that this chapter does not need are left as the base class constructs them, so an empty
// list here is a setting in itself and not an omission.
Chapter2Config::Chapter2Config() {
    // Each stage is one string made of adjacent literals, ended by the comma after its last wave.
    // Losing that comma would merge two stages and move the later ones up by one. In this chapter
    // each stage ends with a -2 wave, so endless spawning follows everywhere.
    StageTable::readWaves(*this, WAVES);
    // Row position is the stage number minus one: the second row makes stage 2 a FightWithAllyMode
    // stage, with 15960 HP for the hero's fort and 6750 for the enemy's.
    StageTable::readStages(*this, STAGES);
    // No lure stage: vHookBossTime stays empty.

    vBossStages = {4, 9};
    // Index 0 belongs to stage 4 and index 1 to stage 9, the two stages whose waves hold a kind 14
    // entry. Both types also appear in the kill goals of those stages.
    vBossTypes = {{Boss::TheldrinType}, {Boss::VessaranType}};
    // Same order as the types: the triple starting with 18000 is for Theldrin in stage 4, the one
    // starting with 24000 for Vessaran in stage 9.
    vBossProperties = {{{18000, 346, 0}}, {{24000, 450, 0}}};
    // No beaten boss changes sides: vHookBossStages stays empty.
    vBarrierStages = {4, 9};
    // Matched by index with vBarrierStages, so stage 4 has its barrier at 2200 and stage 9 at
    // 2500.
    vBarrierPositions = {2200, 2500};
    // An ally depends on the stage's mode as well as on this list; stage 2 is the one row of
    // STAGES with FightWithAllyMode. Moving the ally to another stage means changing both.
    vAllyStages = {2};
    vAllyMentorTypes = {5}; // Elsmere
    // These are the stages whose waves contain trigger -1. A halt in another stage would need an
    // entry here and a matching one in vDialogueConditions.
    vDialogueStages = {4, 9};
    // Passes the address of the member function, not a result, so the condition describes a check
    // for later and not the state during construction.
    Condition allEnemyDead = condition(&StageConfigBaseInfor::allEnemyDeadCondition);
    // The outer list follows vDialogueStages: the first inner list is for stage 4, the second for
    // stage 9.
    vDialogueConditions = {{allEnemyDead, allEnemyDead}, {allEnemyDead}};

    StageTable::readGoals(*this, GOALS);
    // Copied in row order without any stage number, so inserting or swapping rows moves rewards
    // between stages. Stage 4, for example, is the fourth row: 3 fragments of type 0, serial 6,
    // with 5899 coins and 5 diamonds.
    vDropLists.assign(std::begin(DROPS), std::end(DROPS));
    StageTable::readPreDialogues(*this, PRE_DIALOGUES);
    // Twice as many copies of the default lists as there are stages.
    StageTable::readDefaultConditions(*this, 2 * StageTable::STAGE_COUNT);
}
