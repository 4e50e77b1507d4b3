/*
 * Checks the hero's skill records: effect, price, cool-down, unlock level, save format and sound
 * tables. One table of query rows runs twice, first in a plain test where a skill's own level
 * counts, then under the battle arena fixture where the bonus levels are added. The cool-down test
 * swaps the global current hero, because the duration comes from that hero's skeleton and not from
 * the record. The remaining tests build records directly and need no battle.
 */
#include "game/heroes/Skill.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

namespace {

using Price = std::pair<int32_t, int32_t>;

// A record's queries in the menus and in battle, where its bonus levels count up to level 20.
struct QueryRow {
    const char* label;
    // Plain integers, so a row can hold kinds such as 8 or -1 that stand for no skill;
    // expectQueries casts them to the enum.
    int32_t type, level, bonusLevel;
    int32_t menuEffect, menuNext, battleEffect, battleNext;
    Price price;
};
// RushKill at level 3 with bonus 2 reads levels 3 and 4 in the menus (1320, 1448) but levels 5 and
// 6 in battle (1608, 1792). HayCutter at 19 with bonus 2 would be level 21, so it is held at 20,
// and its next effect stays at 45837 too. The price has a single column because the bonus never
// moves it.
const QueryRow QUERY_ROWS[] = {
    {"level 19 with bonus 2: level 20 in battle",
     Skill::HayCutter,
     19,
     2,
     35104,
     45837,
     45837,
     45837,
     {1, 120}},
    {"level 3 with bonus 2: level 5 in battle", Skill::RushKill, 3, 2, 1320, 1448, 1608, 1792, {0, 580}},
    {"a level-1 WhirlWind", Skill::WhirlWind, 1, 0, 221, 280, 221, 280, {0, 154}},
    {"MirrorMaster's effect is no number", Skill::MirrorMaster, 5, 2, 0, 0, 0, 0, {0, 754}},
    {"kind 10: no skill", Skill::NoSkill, 1, 0, 0, 0, 0, 0, {0, 0}},
    {"a damaged save's level 0 reads level 1", Skill::SoulSwallow, 0, 0, 472, 472, 472, 472, {0, 1200}},
    {"a damaged save's level 25 reads level 20", Skill::VORNASKE, 25, 0, 8474, 8474, 8474, 8474, {1, 90}},
    {"a damaged save's kind 8", 8, 3, 0, 0, 0, 0, 0, {0, 0}},
    {"a damaged save's negative kind", -1, 3, 2, 0, 0, 0, 0, {0, 0}},
};

// Runs the rows' queries, `inBattle` telling which effect columns hold; the record keeps what was read.
void expectQueries(bool inBattle) {
    for (const QueryRow& row : QUERY_ROWS) {
        SCOPED_TRACE(row.label);
        Skill skill(static_cast<Skill::SkillType>(row.type), row.level, 1);
        skill.bonusLevel = row.bonusLevel;
        EXPECT_EQ(skill.getCurrentEffect(), inBattle ? row.battleEffect : row.menuEffect);
        EXPECT_EQ(skill.getNextEffect(), inBattle ? row.battleNext : row.menuNext);
        EXPECT_EQ(skill.getPrice(), row.price);
        // The fresh record never had its bonus level set, so equality must hold without regard to
        // the bonus, and the queries must not have changed the record's kind or level.
        EXPECT_EQ(skill, Skill(static_cast<Skill::SkillType>(row.type), row.level, 1));
    }
}

TEST(SkillQueries, InTheMenusTheSkillsOwnLevelCounts) {
    expectQueries(false);
    EXPECT_EQ(Skill::SKILL_NONE, Skill());
    EXPECT_EQ(Skill::SKILL_NONE.type, Skill::NoSkill);
    EXPECT_EQ(Skill::SKILL_NONE.getCurrentEffect(), 0);
    EXPECT_EQ(Skill::SKILL_NONE.getPrice(), Price(0, 0));
    EXPECT_EQ(Skill(Skill::HillMash, 1, -1).getSkillLogTag(), "HillMash_Upgrade");
    EXPECT_EQ(Skill::SKILL_NONE.getSkillLogTag(), "");
}

// Adds nothing to the arena; it gives these tests a running battle and a suite name of their own.
class SkillInBattle : public testsupport::BattleArena {};

TEST_F(SkillInBattle, InBattleTheBonusLevelsCountUpToLevel20) {
    expectQueries(true);
}

// The cool-down of the HUD's button: the length of the kind's animation on the current hero's skeleton.
TEST_F(SkillInBattle, TheDurationIsTheHeroSkeletonsAnimationOfTheKind) {
    // The first zero below is only meaningful while the arena's hero has no skeleton, so that is
    // asserted first.
    ASSERT_FALSE(hero()->skeleton);
    EXPECT_EQ(Skill(Skill::WhirlWind, 1, -1).getDuration(), 0.f) << "a hero without its skeleton";
    Hero::s_ptrHero = nullptr;
    EXPECT_EQ(Skill(Skill::WhirlWind, 1, -1).getDuration(), 0.f) << "no hero";

    // The skeleton is cached under the very path that skeletonRes names, and before the hero is
    // initialised, so that the hero can find it.
    cacheSkeleton("Hero/SteelSage/Qzk", Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    auto* made = new Hero();
    made->skeletonRes = "Hero/SteelSage/Qzk";
    Hero* built = engine::initAndAutorelease(made);
    ASSERT_NE(built, nullptr);
    Hero::s_ptrHero = built;
    struct Row {
        int32_t type;
        float seconds;
    };
    // WhirlWind's animation lasts 0.3 s and loops 30 times, which makes 9 s; the other two known
    // kinds give their plain lengths. Kinds outside the table give 0.
    const Row rows[] = {
        {Skill::WhirlWind, 0.3f * 30}, // "xuanfengzhan", looping 30 times
        {Skill::HpTotem, 1.f},         // "huixuetuteng"
        {Skill::RushKill, 1.5f},       // "tujingjisha"
        {12, 0.f},                     // a kind past the state table
        {-1, 0.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_FLOAT_EQ(Skill(static_cast<Skill::SkillType>(row.type), 1, -1).getDuration(), row.seconds);
    }
}

TEST(Skill, SerializeWritesLevelTypeAndSlotUnderTheirTagKeysInOrder) {
    Skill skill(Skill::HillMash, 7, 1);
    // The whole text is compared, so the order of the keys counts as well as their values;
    // HillMash is stored as its enum value 5.
    EXPECT_EQ(skill.Serialize().write(), R"({"_21":7,"_22":5,"_23":1})");
}

TEST(Skill, DeserializeReadsTheSavedMembersAndDefaultsMissingOnesToZero) {
    Skill skill;
    skill.bonusLevel = 2;
    skill.Deserialize(engine::JSONNode::parse(R"({"_21":12,"_22":3,"_23":-1})"));
    EXPECT_EQ(skill.level, 12);
    EXPECT_EQ(skill.type, Skill::HpTotem);
    EXPECT_EQ(skill.dashBoardIndex, -1);
    EXPECT_EQ(skill.bonusLevel, 2); // not saved, kept

    // Missing members become 0, not the constructor's defaults: the kind turns from NoSkill into
    // WhirlWind (0), the level from 1 into 0 and the slot from -1 into 0.
    Skill empty;
    empty.Deserialize(engine::JSONNode::parse("{}"));
    EXPECT_EQ(empty.type, Skill::WhirlWind);
    EXPECT_EQ(empty.level, 0);
    EXPECT_EQ(empty.dashBoardIndex, 0);
}

TEST(Skill, DefaultRecordIsNoSkillAtLevelOneWithoutSlot) {
    Skill skill;
    EXPECT_EQ(skill.type, Skill::NoSkill);
    EXPECT_EQ(skill.level, 1);
    EXPECT_EQ(skill.dashBoardIndex, -1);
    EXPECT_EQ(skill.duration, 10);
}

TEST(Skill, UnlocksAtTheHeroLevelOfItsKind) {
    struct Row {
        Skill::SkillType type;
        int32_t unlockLevel;
    };
    const Row rows[] = {{Skill::WhirlWind, 1}, {Skill::VORNASKE, 10}, {Skill::HayCutter, 20}};
    Hero hero;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Skill skill(row.type, 1, -1);
        // Each kind is tried one level below its threshold and exactly on it, so the threshold
        // itself already unlocks.
        hero.level = row.unlockLevel - 1;
        EXPECT_FALSE(skill.isSkillUnLock(&hero));
        hero.level = row.unlockLevel;
        EXPECT_TRUE(skill.isSkillUnLock(&hero));
    }
    // Level 40 is above the unlock levels in the rows, so the refusals below come from the kind
    // and not from the hero's level.
    hero.level = 40;
    EXPECT_FALSE(Skill(Skill::NoSkill, 1, -1).isSkillUnLock(&hero));
    EXPECT_FALSE(Skill(static_cast<Skill::SkillType>(-3), 1, -1).isSkillUnLock(&hero));
}

TEST(Skill, SoundTablesKeepTheirEmptyEntriesAndRejectUnknownKinds) {
    // The outer index is the kind. The size is asserted before indexing, since reading a vector
    // past its end is undefined.
    ASSERT_EQ(Skill::SOUNDS.size(), 9u);
    EXPECT_EQ(Skill::SOUNDS[0], std::vector<std::string>{"Audio/BattleField/Hero/skill_whirl_wind"});
    EXPECT_EQ(Skill::SOUNDS[4][1], "");
    EXPECT_EQ(Skill::SOUNDS[4][2], "Audio/BattleField/Hero/skill_VORNASKE_3");
    EXPECT_EQ(Skill::SOUNDS[7][1], "Audio/BattleField/Hero/skill_hay_cutter_2");
    EXPECT_EQ(Skill::SOUNDS[8], std::vector<std::string>{""});
    EXPECT_TRUE(Skill::soundsOf(Skill::NoSkill).empty());
    EXPECT_TRUE(Skill::soundsOf(-1).empty());

    ASSERT_EQ(Mentor::SOUNDS.size(), 10u);
    EXPECT_EQ(Mentor::SOUNDS[0][0], "Audio/BattleField/Boss/bovrak_chieftain_attack");
    EXPECT_EQ(Mentor::SOUNDS[3][2], "");
    EXPECT_EQ(Mentor::SOUNDS[7][3], "Audio/BattleField/Mentor/aldren_skill3");
    EXPECT_EQ(Mentor::SOUNDS[9], std::vector<std::string>{"Audio/BattleField/Boss/vessaran_demon_attack"});
    // Index 9 is the last mentor entry, so 10 is the first kind past the table; soundsOf answers
    // it with an empty list.
    EXPECT_TRUE(Mentor::soundsOf(10).empty());
    EXPECT_TRUE(Mentor::soundsOf(-1).empty());
}

} // namespace
