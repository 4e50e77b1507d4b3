/*
 * Checks the talent tree: the effect tables, the full points of each place, and how a talent
 * changes a Hero and is taken back. A talent is found by branch, tier and index, and its points
 * select the value in the table. Most effects add that value to one member of the hero, while
 * attack, hit points and defence get a share of the hero's total. Records that point outside the
 * tables must leave the hero unchanged, and a call without a hero acts on the one set as battle
 * hero.
 */
#include "game/profile/TalentPoint.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/heroes/Hero.h"

#include <gtest/gtest.h>

namespace {

using T = TalentPoint;

// Takes the tier as a plain number, so the tests can also build records for tiers that do not
// exist, such as 3.
TalentPoint talent(T::Type type, int32_t tier, int32_t index, int32_t points) {
    return TalentPoint(type, static_cast<T::Hierarchy>(tier), index, points);
}

// A cell holds its value as a float, an integer or a flag, and nothing in the cell tells which.
// The reader has to know from the place in the tree, which is why the integer and flag cells are
// checked apart from the floats.
TEST(TalentPoint, EffectTablesHoldTheirValuesByPoints) {
    struct Row {
        const T::EffectTable& table;
        int32_t tier, index, points;
        float value;
    };
    const Row floats[] = {
        {T::ATTACK_EFFECT_VALUE, 0, 0, 6, 0.12f},  {T::ATTACK_EFFECT_VALUE, 1, 1, 3, 0.50f},
        {T::ATTACK_EFFECT_VALUE, 1, 5, 2, 0.02f},  {T::DEFENCE_EFFECT_VALUE, 0, 0, 1, 0.02f},
        {T::DEFENCE_EFFECT_VALUE, 1, 5, 2, 0.08f}, {T::MENTOR_EFFECT_VALUE, 0, 0, 6, 3.0f},
        {T::MENTOR_EFFECT_VALUE, 1, 4, 3, 0.20f},
    };
    for (const Row& row : floats) {
        SCOPED_TRACE(testing::Message() << row.tier << "/" << row.index << " at " << row.points);
        // The points are used as the index without taking one off, so a talent with 6 full points
        // is read at index 6.
        EXPECT_FLOAT_EQ(row.table[row.tier][row.index][row.points].f, row.value);
    }
    EXPECT_EQ(T::ATTACK_EFFECT_VALUE[1][2][2].i, 5);
    EXPECT_EQ(T::DEFENCE_EFFECT_VALUE[2][0][1].i, 2);
    EXPECT_EQ(T::MENTOR_EFFECT_VALUE[1][5][2].i, 5);
    EXPECT_TRUE(T::MENTOR_EFFECT_VALUE[2][0][1].b);
}

// The full points depend on tier and index but not on the branch, so one set of rows is run for
// all three branches.
TEST(TalentPoint, FullPointsAreTheSameForEveryBranch) {
    struct Row {
        int32_t tier, index, full;
    };
    // The last two rows lie outside the tree, with index 6 in tier 1 and tier 3. They give 0
    // points, so nothing can be spent on them.
    const Row rows[] = {{0, 0, 6}, {1, 0, 3}, {1, 2, 2}, {1, 4, 3},
                        {1, 5, 2}, {2, 0, 1}, {1, 6, 0}, {3, 0, 0}};
    for (T::Type type : {T::Attack, T::Defence, T::Mentor}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << type << ": " << row.tier << "/" << row.index);
            EXPECT_EQ(talent(type, row.tier, row.index, 0).getFullPoint(), row.full);
        }
    }
    // A default record also has tier 0 and index 0, where a real branch gives 6; without a branch
    // the answer is 0.
    EXPECT_EQ(TalentPoint().getFullPoint(), 0);
}

TEST(TalentPoint, AttackShareIsRoundedAndRemovedExactly) {
    Hero hero;
    // The hero has an attack of 66 of its own, so this brings the total to a round 1000. Three
    // points give 6 percent of it, which is 60.
    hero.equipAttack = 1000 - 66;
    TalentPoint attack = talent(T::Attack, 0, 0, 3);
    attack.applyEffect(&hero);
    EXPECT_EQ(hero.talentAttack, 60);
    EXPECT_EQ(hero.getAttack(), 1060);
    // Takes back the 60 that was added. A share worked out from the raised total would be 1060 x
    // 0.06 = 63.6 and would leave the hero below the starting value.
    attack.disableEffect(&hero);
    EXPECT_EQ(hero.talentAttack, 0);

    hero.equipAttack = 1030 - 66; // 1030 x 0.02 = 20.6 rounds up, where truncation gives 20
    talent(T::Attack, 0, 0, 1).applyEffect(&hero);
    EXPECT_EQ(hero.talentAttack, 21);
}

TEST(TalentPoint, HpAndDefenceSharesAreTruncated) {
    Hero hero;
    // The hero's own 2497 hit points are balanced by a negative equipment value to reach a total
    // of 1001. Two percent of that is 20.02, stored as 20.
    hero.equipHp = 1001 - 2497;
    TalentPoint hp = talent(T::Defence, 0, 0, 1);
    hp.applyEffect(&hero);
    EXPECT_EQ(hero.talentHp, 20);
    hp.disableEffect(&hero);
    EXPECT_EQ(hero.talentHp, 0);

    hero.equipDefence = 999 - 100; // 999 x 0.15 = 149.85
    // This is the case that tells truncating from rounding: 149.85 would round to 150.
    talent(T::Defence, 1, 0, 3).applyEffect(&hero);
    EXPECT_EQ(hero.talentDefence, 149);
}

// Goes through the talents that add a fixed value and checks that the right member of the hero
// changes and comes back.
TEST(TalentPoint, EveryTalentWritesItsMemberAndDisableRestoresIt) {
    struct Row {
        T::Type type;
        int32_t tier, index, points;
        // One of the two member pointers is set in each row and the other is null; the checks
        // below use that to choose between float and integer. The expected value is kept as a
        // float for both kinds.
        float Hero::*floatMember;
        int32_t Hero::*intMember;
        float value;
    };
    const Row rows[] = {
        {T::Attack, 1, 0, 2, &Hero::talentCriticalRate, nullptr, 0.07f},
        {T::Attack, 1, 1, 3, &Hero::talentCriticalHit, nullptr, 0.50f},
        {T::Attack, 1, 2, 2, nullptr, &Hero::talentFuryPoints, 5},
        {T::Attack, 1, 3, 1, &Hero::talentLifeSteal, nullptr, 0.02f},
        {T::Attack, 1, 4, 3, &Hero::talentHighHpDamage, nullptr, 0.10f},
        {T::Attack, 1, 5, 2, &Hero::talentKillHeal, nullptr, 0.02f},
        {T::Attack, 2, 0, 1, nullptr, &Hero::talentFuryKillTime, 2},
        {T::Defence, 1, 1, 3, &Hero::talentRegen, nullptr, 0.03f},
        {T::Defence, 1, 2, 1, &Hero::talentMentorLeaveHeal, nullptr, 0.03f},
        {T::Defence, 1, 3, 2, &Hero::talentThorns, nullptr, 0.07f},
        {T::Defence, 1, 4, 3, &Hero::talentLowHpDefence, nullptr, 0.15f},
        {T::Defence, 1, 5, 2, &Hero::talentDodge, nullptr, 0.08f},
        {T::Defence, 2, 0, 1, nullptr, &Hero::talentReviveTime, 2},
        {T::Mentor, 0, 0, 4, &Hero::talentMentorCoolDown, nullptr, 2.0f},
        {T::Mentor, 1, 0, 1, &Hero::talentMentorHp, nullptr, 0.05f},
        {T::Mentor, 1, 1, 3, &Hero::talentMentorDamageCut, nullptr, 0.10f},
        {T::Mentor, 1, 2, 2, nullptr, &Hero::talentMentorAliveTime, 3},
        {T::Mentor, 1, 3, 2, &Hero::talentMentorAttack, nullptr, 0.06f},
        {T::Mentor, 1, 4, 1, &Hero::talentMentorAgility, nullptr, 0.10f},
        {T::Mentor, 1, 5, 2, &Hero::talentMentorOpeningCoolDown, nullptr, 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.tier << "/" << row.index);
        Hero hero;
        TalentPoint point = talent(row.type, row.tier, row.index, row.points);
        point.applyEffect(&hero);
        // Two applications must count twice, for example 0.07 + 0.07 = 0.14 for the critical rate,
        // or 5 + 5 = 10 fury points.
        point.applyEffect(&hero); // effects add up
        if (row.floatMember) {
            EXPECT_FLOAT_EQ(hero.*row.floatMember, 2 * row.value);
        } else {
            EXPECT_EQ(hero.*row.intMember, static_cast<int32_t>(2 * row.value));
        }
        // Effects are taken back one by one, so as many calls are needed as were made to apply
        // them.
        point.disableEffect(&hero);
        point.disableEffect(&hero);
        if (row.floatMember) {
            // Adding and subtracting floats can leave a tiny rest, so the member is compared with
            // a tolerance. The integers have to be exactly 0.
            EXPECT_NEAR(hero.*row.floatMember, 0.f, 1e-6f);
        } else {
            EXPECT_EQ(hero.*row.intMember, 0);
        }
    }

    // This talent sets a flag and does not add a number, so it fits neither kind of member pointer
    // and is checked separately.
    Hero hero;
    talent(T::Mentor, 2, 0, 1).applyEffect(&hero);
    EXPECT_TRUE(hero.talentMentorDismissBomb);
    talent(T::Mentor, 2, 0, 1).disableEffect(&hero);
    EXPECT_FALSE(hero.talentMentorDismissBomb);
}

// Calling applyEffect without a hero falls back to Hero::s_ptrHero, and if that is null as well
// the call does nothing.
TEST(TalentPoint, NullHeroActsOnTheBattleHero) {
    Hero hero;
    Hero::s_ptrHero = &hero;
    talent(T::Defence, 1, 5, 1).applyEffect();
    EXPECT_FLOAT_EQ(hero.talentDodge, 0.05f);
    // Clearing the pointer also matters for what runs later: the hero is a local object, and the
    // static pointer would otherwise outlive it.
    Hero::s_ptrHero = nullptr;
    talent(T::Defence, 1, 5, 1).applyEffect(); // no hero: nothing happens
    // Still the value of the first call. A second effect on this hero would have made it 0.10.
    EXPECT_FLOAT_EQ(hero.talentDodge, 0.05f);
}

TEST(TalentPoint, RecordsWithoutATableCellChangeNothing) {
    // Covers both ends of the points, the index, the tier and the branch, with values that a
    // record read from a save could hold.
    const TalentPoint records[] = {
        TalentPoint(),               // branch none
        talent(T::Attack, 0, 0, 0),  // zero points
        talent(T::Attack, 0, 0, 7),  // more points than the talent has
        talent(T::Defence, 1, 6, 1), // no such index
        talent(T::Mentor, 3, 0, 1),  // no such tier
        talent(static_cast<T::Type>(8), 0, 0, 1),
        talent(T::Attack, 1, 0, -1),
    };
    for (const TalentPoint& record : records) {
        Hero hero;
        hero.equipAttack = 500;
        // The sequence ends with an application, so a wrong effect is still visible afterwards and
        // cannot have been cancelled by the matching disable.
        record.applyEffect(&hero);
        record.disableEffect(&hero);
        record.applyEffect(&hero);
        // 500 from the equipment plus the hero's own 66.
        EXPECT_EQ(hero.getAttack(), 566);
        EXPECT_EQ(hero.talentAttack, 0);
        EXPECT_EQ(hero.talentHp, 0);
        EXPECT_FLOAT_EQ(hero.talentCriticalRate, 0.f);
        EXPECT_FALSE(hero.talentMentorDismissBomb);
    }
}

TEST(TalentPoint, DefaultRecordAndEquality) {
    TalentPoint none;
    EXPECT_EQ(none.m_eType, T::None);
    EXPECT_EQ(none.m_nIndex, 0);
    EXPECT_EQ(none.m_eHierarchy, T::Tier0);
    EXPECT_EQ(none.m_nPoint, 0);
    EXPECT_TRUE(talent(T::Attack, 1, 2, 1) == talent(T::Attack, 1, 2, 1));
    EXPECT_FALSE(talent(T::Attack, 1, 2, 1) == talent(T::Attack, 1, 2, 2));
    // Tier and index are swapped here, so equality has to compare them separately and not, say, by
    // their sum.
    EXPECT_FALSE(talent(T::Attack, 1, 2, 1) == talent(T::Attack, 2, 1, 1));
}

// Every branch names the empty frame: no picture until one of that name is loaded, and a branch read
// from a save outside the tree falls back to the same name.
TEST(TalentPoint, SpriteIsOfTheBranchsEmptyFrameName) {
    const TalentPoint records[] = {talent(T::Attack, 0, 0, 1),  talent(T::Defence, 1, 2, 0),
                                   talent(T::Mentor, 2, 0, 1),  TalentPoint(),
                                   talent(T::Type(7), 0, 0, 0), talent(T::Type(-1), 0, 0, 0)};
    // Whatever the failed look-ups write to the error stream is caught and dropped, so it does not
    // clutter the test output.
    testing::internal::CaptureStderr();
    for (const TalentPoint& record : records) {
        EXPECT_EQ(record.getSprite(), nullptr);
    }
    testing::internal::GetCapturedStderr();
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("", "", engine::Rect(0, 0, 4, 4), {4, 4}), "");
    for (const TalentPoint& record : records) {
        const engine::RefPtr<engine::Sprite> picture = record.getSprite();
        // The name is read through the pointer on the next line, so a null picture has to end the
        // test here.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getSpriteFrameName(), "");
    }
}

} // namespace
