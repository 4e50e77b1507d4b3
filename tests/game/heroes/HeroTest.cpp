/*
 * Checks the hero's numbers without a battlefield: the level, skill and price tables, the stat
 * getters built on them, the defence factor, the critical roll and the static pointer to the
 * current hero. Heroes are plain local objects whose fields are set by hand before a getter is
 * called. A level picks a table row, the add-on fields are summed on top, and levels beyond the
 * tables are held at the nearest end. Random draws are scripted, so the rolls have fixed results.
 */
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/services/RandomScript.h"

#include <gtest/gtest.h>

namespace {

struct LevelRow {
    int32_t level;
    int32_t hp, defence, attack;
    float criticalRate;
    int32_t defenceParam, exp;
};

TEST(HeroData, LevelTablesHoldTheirRowsByLevel) {
    // In these rows hit points rise by 190 a level, defence by 20 and attack by 5: level 13 has
    // 2497 + 12 * 190 = 4777. DefenceParam and EXP follow no such even step, so a wrong entry
    // there cannot be found by that sum.
    const LevelRow rows[] = {
        {1, 2497, 100, 66, 0.01f, 290, 0},          {2, 2687, 120, 71, 0.02f, 368, 18},
        {13, 4777, 340, 126, 0.13f, 1580, 13498},   {25, 7057, 580, 186, 0.25f, 3200, 210424},
        {40, 9907, 880, 261, 0.40f, 9342, 1705698},
    };
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(row.level);
        // Levels count from 1 and the arrays from 0, so level 40 reads index 39.
        const int32_t i = row.level - 1;
        EXPECT_EQ(HeroData::HP[i], row.hp);
        EXPECT_EQ(HeroData::Defence[i], row.defence);
        EXPECT_EQ(HeroData::ATTACK[i], row.attack);
        EXPECT_FLOAT_EQ(HeroData::CRITICAL_RATE[i], row.criticalRate);
        EXPECT_EQ(HeroData::DefenceParam[i], row.defenceParam);
        EXPECT_EQ(HeroData::EXP[i], row.exp);
    }
}

TEST(HeroData, SkillTablesHoldTheirFirstInnerAndLastEntries) {
    struct Row {
        const char* name;
        // A reference, so the rows look at the real tables and copy nothing. Indices 0, 10 and 19
        // are the first, the eleventh and the last of 20 entries.
        const HeroData::SkillEffectTable& effect;
        int32_t first, eleventh, last;
    };
    const Row effects[] = {
        {"WhirlWind", HeroData::WhirlWind_ATK, 221, 708, 4453},
        {"RushKill", HeroData::RushKill_ATK, 1112, 3560, 22728},
        {"HpTotem", HeroData::HpTotem_EFFECT, 300, 1332, 3000},
        {"VORNASKE", HeroData::VORNASKE_ATK, 213, 1420, 8474},
        {"HillMash", HeroData::HillMash_ATK, 377, 2632, 21009},
        {"SoulSwallow", HeroData::SoulSwallow_ATK, 472, 3360, 24048},
        {"HayCutter", HeroData::HayCutter_ATK, 382, 4413, 45837},
    };
    for (const Row& row : effects) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.effect[0], row.first);
        EXPECT_EQ(row.effect[10], row.eleventh);
        EXPECT_EQ(row.effect[19], row.last);
    }
    // These entries hold a clone count and a ratio instead of a single number, so they do not fit
    // the rows above and are checked field by field.
    EXPECT_EQ(HeroData::MirrorMaster_EFFECT[0].cloneCount, 1);
    EXPECT_FLOAT_EQ(HeroData::MirrorMaster_EFFECT[0].cloneRatio, 0.3f);
    EXPECT_EQ(HeroData::MirrorMaster_EFFECT[8].cloneCount, 2);
    EXPECT_FLOAT_EQ(HeroData::MirrorMaster_EFFECT[8].cloneRatio, 0.4f);
    EXPECT_EQ(HeroData::MirrorMaster_EFFECT[19].cloneCount, 3);
    EXPECT_FLOAT_EQ(HeroData::MirrorMaster_EFFECT[19].cloneRatio, 1.0f);
}

TEST(HeroData, SkillPricesStartAtEntryOneAndSwitchCurrency) {
    using Price = HeroData::Price;
    struct Row {
        const char* name;
        const HeroData::SkillPriceTable& table;
        // The first half of a price is the currency and the second the amount. Where a table
        // changes currency, switchedOrInner is an entry already in currency 1; in the tables that
        // stay in currency 0 it is just a sample from the middle.
        Price first, switchedOrInner, last;
        int32_t innerIndex;
    };
    const Row rows[] = {
        {"WhirlWind", HeroData::WhirlWind_MONEY, {0, 154}, {0, 3000}, {0, 58000}, 10},
        {"MirrorMaster", HeroData::MirrorMaster_MONEY, {0, 200}, {1, 10}, {1, 100}, 15},
        {"RushKill", HeroData::RushKill_MONEY, {0, 300}, {0, 5800}, {0, 112000}, 10},
        {"HpTotem", HeroData::HpTotem_MONEY, {0, 110}, {0, 2142}, {0, 41428}, 10},
        {"VORNASKE", HeroData::VORNASKE_MONEY, {0, 600}, {1, 4}, {1, 90}, 10},
        {"HillMash", HeroData::HillMash_MONEY, {0, 920}, {1, 4}, {1, 120}, 10},
        {"SoulSwallow", HeroData::SoulSwallow_MONEY, {0, 1200}, {1, 5}, {1, 120}, 5},
        {"HayCutter", HeroData::HayCutter_MONEY, {0, 2800}, {1, 5}, {1, 120}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Entry 0 is a zero price in each of these tables, so the real prices start at index 1.
        EXPECT_EQ(row.table[0], Price(0, 0));
        EXPECT_EQ(row.table[1], row.first);
        EXPECT_EQ(row.table[row.innerIndex], row.switchedOrInner);
        EXPECT_EQ(row.table[19], row.last);
    }
}

TEST(Hero, LevelOneHeroWithoutAddOnsHasTheBaseStats) {
    Hero hero;
    EXPECT_EQ(hero.getHP(), 2497);
    EXPECT_EQ(hero.getAttack(), 66);
    EXPECT_EQ(hero.getDefence(), 100);
    EXPECT_FLOAT_EQ(hero.getCriticalRate(), 0.01f);
    EXPECT_FLOAT_EQ(hero.getCriticalHit(), 2.0f);
    EXPECT_FLOAT_EQ(hero.getAgility(), 1.0f);
    EXPECT_EQ(hero.suitBonusSerialA, -1);
    EXPECT_EQ(hero.suitBonusSerialB, -1);
}

TEST(Hero, GettersSumLevelStatsAndEveryAddOn) {
    Hero hero;
    // The add-ons within a sum differ from each other, so leaving one out or adding it twice
    // changes the total. Hit points gain 10 + 20 + 30 + 40 = 100, attack 1 + 2 + 3 + 4 = 10 and
    // defence 5 + 6 + 7 + 8 = 26.
    hero.level = 40;
    hero.equipHp = 10;
    hero.talentHp = 20;
    hero.suitHpBonusA = 30;
    hero.suitHpBonusB = 40;
    hero.equipAttack = 1;
    hero.talentAttack = 2;
    hero.suitAttackBonusA = 3;
    hero.suitAttackBonusB = 4;
    hero.equipDefence = 5;
    hero.talentDefence = 6;
    hero.suitDefenceBonusA = 7;
    hero.suitDefenceBonusB = 8;
    hero.equipCriticalHit = 0.25f;
    hero.talentCriticalHit = 0.5f;
    hero.equipCriticalRate = 0.1f;
    hero.talentCriticalRate = 0.05f;
    hero.equipAgility = 0.04f;
    EXPECT_EQ(hero.getHP(), 9907 + 100);
    EXPECT_EQ(hero.getAttack(), 261 + 10);
    EXPECT_EQ(hero.getDefence(), 880 + 26);
    EXPECT_FLOAT_EQ(hero.getCriticalHit(), 2.75f);
    // Level 40 gives 0.40, and the equipment's 0.1 and the talent's 0.05 are added to it, not
    // multiplied.
    EXPECT_FLOAT_EQ(hero.getCriticalRate(), 0.55f);
    EXPECT_FLOAT_EQ(hero.getAgility(), 1.04f);
}

TEST(Hero, LevelOutsideTheTablesReadsTheNearestRow) {
    Hero hero;
    // Level 0 and below read the row of level 1, and 41 reads that of level 40, so a bad level
    // never indexes outside the arrays.
    hero.level = 0;
    EXPECT_EQ(hero.getHP(), 2497);
    hero.level = 41;
    EXPECT_EQ(hero.getAttack(), 261);
    hero.level = -5;
    EXPECT_FLOAT_EQ(hero.getCriticalRate(), 0.01f);
}

TEST(Hero, TheDefenceFactorUsesTheLevelsParameter) {
    struct Case {
        const char* label;
        int32_t level, defence;
        float expected;
    };
    // The expected factor is 1 - 0.8 * defence / (defence + DefenceParam + 400). At level 1 the
    // parameter is 290, so 100 defence gives 1 - 80 / (100 + 290 + 400), about 0.9, and a hit
    // keeps some nine tenths of its damage.
    const Case cases[] = {
        {"no defence at level 1", 1, 0, 1.f},
        {"no defence at level 40", 40, 0, 1.f},
        {"100 at level 1", 1, 100, 1.f - 80.f / 790.f},
        {"880 at level 40", 40, 880, 1.f - 704.f / float(880 + 9342 + 400)},
        {"a level below the table reads level 1", 0, 100, 1.f - 80.f / 790.f},
        {"a level above the table reads level 40", 99, 100, 1.f - 80.f / float(100 + 9342 + 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Hero hero;
        hero.level = c.level;
        EXPECT_FLOAT_EQ(hero.getBattleDef(c.defence), c.expected);
    }
    Hero hero;
    EXPECT_EQ(hero.getBattleDef(0), 1.f) << "exactly: no reduction";
}

TEST(Hero, TheCriticalRollIsCriticalUpToTheRateInHundredths) {
    struct Case {
        const char* label;
        float rate;
        int draw;
        bool critical;
    };
    // A draw is critical when it is at most 100 times the rate. The edge rows use the tables' own
    // floats, since rounding in that product could shift the limit: 0.40 must accept 40 and refuse
    // 41.
    const Case cases[] = {
        {"level 1's rate, at it", HeroData::CRITICAL_RATE[0], 1, true},
        {"level 1's rate, above it", HeroData::CRITICAL_RATE[0], 2, false},
        {"level 40's rate, at it", HeroData::CRITICAL_RATE[39], 40, true},
        {"level 40's rate, above it", HeroData::CRITICAL_RATE[39], 41, false},
        {"no rate", 0.f, 1, false},
        {"a rate of one", 1.f, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Hero hero;
        hero.criticalRate = c.rate;
        // Preset to the opposite of the expected result, so a roll that forgets to write the flag
        // fails.
        hero.isCriticalAttack = !c.critical;
        Util::scriptRandom({c.draw});
        EXPECT_EQ(hero.rollCriticalAttack(), c.critical);
        EXPECT_EQ(hero.isCriticalAttack, c.critical);
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u) << "one draw a roll";
    }
}

TEST(Hero, ADestroyedCurrentHeroLeavesNoPointerBehind) {
    Hero other;
    {
        Hero current;
        // The inner scope ends the hero's life while the static still points at it. The destructor
        // has to clear the pointer, but only when it points at the hero being destroyed, as the
        // second half checks.
        Hero::s_ptrHero = &current;
    }
    EXPECT_EQ(Hero::s_ptrHero, nullptr);
    Hero::s_ptrHero = &other;
    { Hero bystander; }
    EXPECT_EQ(Hero::s_ptrHero, &other) << "another hero going away leaves the current one";
    // The static outlives this test, so it is left empty for the tests that follow.
    Hero::s_ptrHero = nullptr;
}

} // namespace
