// The archer assisting hero's two arrows and long strike; the paladin's empowerment, shockwave, heal
// and the permanent ally's order.
#include "MentorKindField.h"

#include "game/heroes/Aldren.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/Selvyne.h"
#include "game/menu/MainMenuScene.h"
#include "game/units/Projectile.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ArenaUnit;

class ArcherField : public herotest::MentorKindField {
protected:
    const Projectile* lastShot() const {
        return field()->projectiles.empty() ? nullptr : field()->projectiles.back().get();
    }
};

// The piercing arrow deals the second skill's damage to each enemy it passes and knocks them back; the
// next normal arrow is the plain one again: the flat arrow of 0.27 s that stops at the first it hits.
TEST_F(ArcherField, ThePiercingArrowHitsEachEnemyItPassesAndTheNextArrowIsPlainAgain) {
    auto* archer = summon<Selvyne>(Mentor::Selvyne, 5, 300); // skill level 2
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->stateSerial, (std::vector<int32_t>{5, 2, 2, 6, 2}));
    EXPECT_EQ(archer->skillReach, (std::vector<int32_t>{1800, Mentor::SKILL_ATTACK_RANGE_FILTER_IN}));
    EXPECT_EQ(archer->speed, 200);
    EXPECT_EQ(archer->attackRange, static_cast<int32_t>(0.5f * 700.f));
    Soldier* first = grunt(550, 100000);
    Soldier* second = grunt(800, 100000);
    runFrames(1);
    const float firstX = first->getPositionX();
    const float secondX = second->getPositionX();

    archer->skill2();
    const Projectile* piercing = lastShot();
    ASSERT_NE(piercing, nullptr);
    EXPECT_EQ(piercing->type, 10);
    EXPECT_TRUE(piercing->piercing);
    EXPECT_EQ(piercing->damage, MentorData::Selvyne_Skill2_ATK[2]);
    EXPECT_EQ(piercing->damage, archer->getSkill2Effect());
    runUntil([&] { return second->hp < second->maxHp; }, framesOf(1.f));
    runSeconds(0.3f);
    for (const Soldier* passed : {first, second}) {
        EXPECT_EQ(passed->maxHp - passed->hp, archer->getSkill2Effect()) << "once each";
    }
    EXPECT_GT(first->getPositionX(), firstX) << "knocked back";
    EXPECT_GT(second->getPositionX(), secondX) << "knocked back";

    runSeconds(1.f);
    const int32_t firstHp = first->hp;
    const int32_t secondHp = second->hp;
    archer->attack(1.f);
    const Projectile* plain = lastShot();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->type, 9);
    EXPECT_FALSE(plain->piercing);
    EXPECT_FLOAT_EQ(plain->flightTime, 0.27f);
    EXPECT_EQ(plain->damage, archer->attackPower);
    runSeconds(1.f);
    EXPECT_EQ(firstHp - first->hp, archer->attackPower);
    EXPECT_EQ(second->hp, secondHp) << "a plain arrow stops at the first";
}

// The long strike reaches 1800 ahead.
TEST_F(ArcherField, TheLongStrikeReachesEighteenHundredAhead) {
    auto* archer = summon<Selvyne>(Mentor::Selvyne, 1, 200);
    ASSERT_NE(archer, nullptr);
    const float front = archer->getPositionX() + archer->halfWidth;
    ArenaUnit* inReach = enemyAt(front + 1750.f);
    ArenaUnit* beyond = enemyAt(front + 1950.f);
    archer->skill();
    EXPECT_EQ(inReach->maxHp - inReach->hp, MentorData::Selvyne_Skill1_ATK[0]);
    EXPECT_EQ(beyond->hp, beyond->maxHp);
}

// Beside a menu's figure the attack event shows the normal arrow, the second skill's event (only in that
// state) the piercing one.
TEST_F(ArcherField, ItsMenuPreviewsShootTheArrowOfTheirEvent) {
    auto* archer = summon<Selvyne>(Mentor::Selvyne, 1, 300);
    ASSERT_NE(archer, nullptr);
    MainMenuScene* menu = MainMenuScene::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    archer->showAttackInMainMenu();
    archer->showSkillInMainMenu();
    ASSERT_EQ(menu->projectiles.size(), 1u) << "the skill's preview only in the second skill's state";
    EXPECT_EQ(menu->projectiles.back()->type, 9);
    archer->setState(Mentor::MentorStateSkill2, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill2], true);
    archer->showSkillInMainMenu();
    ASSERT_EQ(menu->projectiles.size(), 2u);
    EXPECT_EQ(menu->projectiles.back()->type, 10);
    EXPECT_TRUE(field()->projectiles.empty());
}

class PaladinField : public herotest::MentorKindField {};

// Each empowerment multiplies the attack as it stands and sets the hit points to the full ones times the
// factor, above full.
TEST_F(PaladinField, TheEmpowermentCompoundsTheAttackAndRaisesHitPointsAboveFull) {
    auto* paladin = summon<Aldren>(Mentor::Aldren, 1, 300); // factor 1.5
    ASSERT_NE(paladin, nullptr);
    paladin->attackPower = 100;
    paladin->maxHp = paladin->hp = 1000;
    paladin->skill();
    EXPECT_EQ(paladin->attackPower, 150);
    EXPECT_EQ(paladin->hp, 1500);
    EXPECT_EQ(paladin->maxHp, 1000);
    paladin->skill();
    EXPECT_EQ(paladin->attackPower, 225);
}

// The shockwave reaches 630 either side of it and the fort in that reach.
TEST_F(PaladinField, TheShockwaveHitsBehindAndAheadWithinSixHundredThirty) {
    auto* paladin = summon<Aldren>(Mentor::Aldren, 1, 1000);
    ASSERT_NE(paladin, nullptr);
    const float x = paladin->getPositionX();
    ArenaUnit* ahead = enemyAt(x + 600.f + 50.f); // its near edge 600 ahead (half width 50)
    ArenaUnit* behind = enemyAt(x - 600.f - 50.f);
    ArenaUnit* farAhead = enemyAt(x + 700.f + 50.f);
    paladin->skill2();
    const int32_t damage = MentorData::Aldren_Skill2_Effect[0];
    EXPECT_EQ(ahead->maxHp - ahead->hp, damage);
    EXPECT_EQ(behind->maxHp - behind->hp, damage);
    EXPECT_EQ(farAhead->hp, farAhead->maxHp);
}

// The heal reaches every living unit of the player's side wherever it stands and skips the dead.
TEST_F(PaladinField, TheHealReachesEveryLivingUnitOfItsSideAndSkipsTheDead) {
    auto* paladin = summon<Aldren>(Mentor::Aldren, 1, 300);
    ASSERT_NE(paladin, nullptr);
    ArenaUnit* near = placeBystander(false, 400, 10000);
    ArenaUnit* far = placeBystander(false, 2500, 10000);
    ArenaUnit* dead = placeBystander(false, 500, 10000);
    ArenaUnit* enemy = enemyAt(600, 10000);
    runFrames(1);
    for (ArenaUnit* unit : {near, far, enemy}) {
        unit->hp = 100;
    }
    dead->hp = 0;
    dead->state = UnitInterface::UnitStateDead;
    paladin->skill3();
    const int32_t heal = MentorData::Aldren_Skill3_Effect[0];
    EXPECT_EQ(near->hp, 100 + heal);
    EXPECT_EQ(far->hp, 100 + heal);
    EXPECT_EQ(dead->hp, 0);
    EXPECT_EQ(enemy->hp, 100);
}

// The summoned paladin opens with the empowerment; the permanent ally of a battle with an attack.
TEST_F(PaladinField, APermanentAllyStartsWithAnAttack) {
    auto* summoned = summon<Aldren>(Mentor::Aldren, 1, 300);
    auto* ally = summon<Aldren>(Mentor::Aldren, 1, 300, true);
    ASSERT_NE(summoned, nullptr);
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(summoned->stateSerial, (std::vector<int32_t>{5, 2, 6, 2, 7, 6, 2}));
    EXPECT_EQ(ally->stateSerial, (std::vector<int32_t>{2, 6, 2, 7, 6, 2}));
    EXPECT_EQ(ally->skillReach, (std::vector<int32_t>{Mentor::SKILL_ATTACK_RANGE_FILTER_IN, 630,
                                                      Mentor::SKILL_ATTACK_RANGE_FILTER_IN}));
    EXPECT_EQ(ally->getMentorSerialState(), Mentor::UnitStateAttack);
}

} // namespace
