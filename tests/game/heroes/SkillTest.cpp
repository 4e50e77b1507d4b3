#include "game/heroes/Skill.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"

#include <gtest/gtest.h>

namespace {

TEST(Skill, SerializeWritesLevelTypeAndSlotUnderTheirTagKeysInOrder) {
    Skill skill(Skill::HillMash, 7, 1);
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
        hero.level = row.unlockLevel - 1;
        EXPECT_FALSE(skill.isSkillUnLock(&hero));
        hero.level = row.unlockLevel;
        EXPECT_TRUE(skill.isSkillUnLock(&hero));
    }
    hero.level = 40;
    EXPECT_FALSE(Skill(Skill::NoSkill, 1, -1).isSkillUnLock(&hero));
    EXPECT_FALSE(Skill(static_cast<Skill::SkillType>(-3), 1, -1).isSkillUnLock(&hero));
}

TEST(Skill, SoundTablesKeepTheirEmptyEntriesAndRejectUnknownKinds) {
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
    EXPECT_TRUE(Mentor::soundsOf(10).empty());
    EXPECT_TRUE(Mentor::soundsOf(-1).empty());
}

} // namespace
