// The light being: its beam's mark (the roll, the doubled damage, the end), its flash's blind, its
// blessing of the hero, and its numbers.
#include "MentorKindField.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Luminar.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/Skill.h"
#include "game/units/Totem.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ArenaUnit;

class LuminarField : public herotest::MentorKindField {
protected:
    // The light being at level 1 (skill level 0: damage 533, mark chance 0.4) at x 300.
    Luminar* light(int level = 1) { return summon<Luminar>(Mentor::Luminar, level, 300); }

    // The mark picture on the unit's skeleton: a child playing the "LuminarParalyze" frames.
    static const engine::Node* markPicture(const UnitInterface* unit) {
        for (const engine::Node* child : unit->skeleton->getChildren()) {
            if (dumpShows(child, "LuminarParalyze")) {
                return child;
            }
        }
        return nullptr;
    }
    static const engine::Node* blindPicture(const UnitInterface* unit) {
        for (const engine::Node* child : unit->hpBarBg->getChildren()) {
            if (dumpShows(child, Luminar::BLIND_FRAME)) {
                return child;
            }
        }
        return nullptr;
    }

    // The beam with these draws after each hit (the roll, then the picture's place when it marks).
    void beam(Luminar* being, const std::vector<std::vector<int>>& afterEachHit) {
        std::vector<int> draws;
        for (const std::vector<int>& after : afterEachHit) {
            const std::vector<int> hit = hitDraws();
            draws.insert(draws.end(), hit.begin(), hit.end());
            draws.insert(draws.end(), after.begin(), after.end());
        }
        Util::scriptRandom(draws);
        being->skill();
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u) << "the draws the beam took";
        Util::scriptRandom({});
    }
};

TEST_F(LuminarField, ItsNumbersSerialAndShot) {
    Luminar* being = summon<Luminar>(Mentor::Luminar, 11, 300); // skill level 5: blind rate 0.5
    ASSERT_NE(being, nullptr);
    const float scale = Mentor::ARMATURE_SCALE[Mentor::Luminar];
    EXPECT_EQ(being->hp, MentorData::HP[Mentor::Luminar][10]);
    EXPECT_EQ(being->attackPower, MentorData::ATTACK[Mentor::Luminar][10]);
    EXPECT_FLOAT_EQ(being->halfWidth, scale * 135.f);
    EXPECT_EQ(being->attackRange, static_cast<int32_t>(scale * 700.f));
    EXPECT_EQ(being->speed, 100);
    EXPECT_FLOAT_EQ(being->attackInterval, 1.f);
    EXPECT_EQ(Luminar::BLIND_BUFF_RATE, 50);
    EXPECT_EQ(being->stateSerial, (std::vector<int32_t>{7, 5, 6, 2, 2, 5}));
    EXPECT_EQ(being->skillReach, (std::vector<int32_t>{1050, Mentor::SKILL_ATTACK_RANGE_FILTER_IN,
                                                       Mentor::SKILL_ATTACK_RANGE_FILTER_IN}));
    EXPECT_EQ(being->projectileInfo.type, 11);
    EXPECT_EQ(being->getSkillEffect(), 961);
    EXPECT_EQ(being->getNextSkillEffect(), 1119);
    EXPECT_FLOAT_EQ(being->getParalyzeRate(), 0.5f);

    ArenaUnit* enemy = enemyAt(700);
    being->attack(1.f);
    ASSERT_FALSE(field()->projectiles.empty());
    EXPECT_TRUE(dumpShows(field()->projectiles.back().get(), "luminar_ball.png"));
    runUntil([&] { return enemy->hp < enemy->maxHp; }, framesOf(1.f));
    EXPECT_EQ(enemy->maxHp - enemy->hp, being->attackPower);
}

// On the helper AI, with a target anywhere ahead it blesses first (any reach), then beams once the
// target is within 1050, through its skeleton's own events.
TEST_F(LuminarField, SummonedItBlessesFirstThenBeamsOnItsAnimationsEvents) {
    DashBoard* hud = battleScene()->dashBoard;
    hud->initFuryKillProgress(30.f, 0.f);
    Luminar* being = summon<Luminar>(Mentor::Luminar, 1, 300, false, true);
    ASSERT_NE(being, nullptr);
    ArenaUnit* enemy = enemyAt(900);
    runUntil([&] { return being->state == Mentor::MentorStateSkill3; }, framesOf(1.f));
    runUntil([&] { return being->state == Mentor::UnitStateIdle; }, framesOf(2.f));
    EXPECT_FLOAT_EQ(hud->getFuryPercent(), 100.f);
    runUntil([&] { return being->state == Mentor::MentorStateSkill1; }, framesOf(3.f));
    runUntil([&] { return enemy->hp < enemy->maxHp; }, framesOf(2.f));
    EXPECT_EQ(enemy->maxHp - enemy->hp, being->getSkillEffect());
}

// At a mark chance of 0.4 a roll of 40 marks and 41 does not. Either way the hit itself is not doubled;
// a marked enemy then takes twice every hit, from anyone, and loses the mark (and its picture) 5 s
// after the marking beam.
TEST_F(LuminarField, TheBeamsRollMarksAnEnemyForFiveSecondsOfDoubleDamage) {
    struct Case {
        int roll;
        bool marks;
    };
    for (const Case& row : {Case{40, true}, Case{41, false}}) {
        SCOPED_TRACE(row.roll);
        TearDown();
        SetUp();
        Luminar* being = light();
        ASSERT_NE(being, nullptr);
        ArenaUnit* enemy = enemyAt(900);
        ArenaUnit* far = enemyAt(1600); // its edge 1162 past the front
        runFrames(1);
        const int32_t beamDamage = being->getSkillEffect();
        ASSERT_EQ(beamDamage, 533);
        beam(being, {row.marks ? std::vector<int>{row.roll, 0, 0} : std::vector<int>{row.roll}});
        EXPECT_EQ(enemy->maxHp - enemy->hp, beamDamage) << "the marking hit is not doubled";
        EXPECT_EQ(far->hp, far->maxHp) << "beyond the beam's 1050";
        EXPECT_EQ(enemy->luminarMark, row.marks);
        runFrames(1); // the picture's first frame
        EXPECT_EQ(markPicture(enemy) != nullptr, row.marks);

        const int32_t before = enemy->hp;
        enemy->beAttacked(nullptr, 100, false, 0);
        EXPECT_EQ(before - enemy->hp, row.marks ? 200 : 100) << "another source's hit";
        runSeconds(Luminar::MARK_TIME + 0.1f);
        EXPECT_FALSE(enemy->luminarMark);
        runSeconds(Luminar::MARK_REMOVE_DELAY);
        EXPECT_EQ(markPicture(enemy), nullptr);
    }
}

// A second beam 3 s after the marking one rolls nothing and strikes double; the mark still ends 5 s after
// the first beam.
TEST_F(LuminarField, ASecondBeamOnAMarkedEnemyDoesNotRollAndTheMarkEndsWithTheFirst) {
    Luminar* being = light();
    ASSERT_NE(being, nullptr);
    ArenaUnit* enemy = enemyAt(900);
    runFrames(1);
    beam(being, {{1, 0, 0}});
    ASSERT_TRUE(enemy->luminarMark);
    runSeconds(3.f);
    const int32_t before = enemy->hp;
    beam(being, {{}});
    EXPECT_EQ(before - enemy->hp, 2 * being->getSkillEffect());
    runSeconds(2.1f);
    EXPECT_FALSE(enemy->luminarMark) << "5 s after the first beam";
}

// The flash blinds every enemy on screen ahead, also beyond the beam's reach, for 10 s (the picture on
// its bar); none behind it or off screen. At a blind rate of 0.5 a blind enemy's attack misses on rolls
// 1 to 50.
TEST_F(LuminarField, TheFlashBlindsEveryEnemyOnScreenAheadForTenSeconds) {
    field()->setPositionX(-500.f); // the light being stands left of the screen: x 300 is -200 on it
    Luminar* being = summon<Luminar>(Mentor::Luminar, 11, 300);
    ASSERT_NE(being, nullptr);
    ArenaUnit* near = enemyAt(700);
    ArenaUnit* beyondBeam = enemyAt(1550); // 1550 - 500 = 1050 on screen; 1160 from the front
    ArenaUnit* behind = enemyAt(250);
    ArenaUnit* offScreen = enemyAt(1700);
    runFrames(1);
    ASSERT_GT(beyondBeam->getPositionX() - (being->getPositionX() + being->halfWidth), 1050.f);
    being->skill2();
    for (ArenaUnit* unit : {near, beyondBeam}) {
        EXPECT_TRUE(unit->luminarBlind);
        EXPECT_EQ(unit->maxHp - unit->hp, being->getSkill2Effect());
        const engine::Node* picture = blindPicture(unit);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(unit->hpBarBg->getContentSize().width * 0.5f, 10.f));
    }
    for (ArenaUnit* unit : {behind, offScreen}) {
        EXPECT_FALSE(unit->luminarBlind);
        EXPECT_EQ(unit->hp, unit->maxHp);
    }

    Util::scriptRandom({1, 50, 51});
    EXPECT_TRUE(near->isLuminarBlindEffect());
    EXPECT_TRUE(near->isLuminarBlindEffect());
    EXPECT_FALSE(near->isLuminarBlindEffect());

    runSeconds(5.f);
    being->skill2();
    runSeconds(5.1f);
    EXPECT_FALSE(near->luminarBlind) << "a second flash keeps the first blind's end";
    EXPECT_EQ(blindPicture(near), nullptr);
}

// A totem has no skeleton and a unit may lack a bar: the beam marks and the flash blinds them without a
// picture.
TEST_F(LuminarField, AMarkOrBlindOnAUnitWithoutSkeletonOrBarHasNoPicture) {
    Luminar* being = light();
    ASSERT_NE(being, nullptr);
    Totem* totem = place(Totem::createTotem(Totem::FireTotem, true, 5000, 0.f), 800);
    ASSERT_NE(totem, nullptr);
    ASSERT_EQ(totem->skeleton.get(), nullptr);
    runFrames(1);
    beam(being, {{1}});
    EXPECT_TRUE(totem->luminarMark);
    runSeconds(Luminar::MARK_TIME + 0.1f);
    EXPECT_FALSE(totem->luminarMark);

    ArenaUnit* bare = enemyAt(700);
    bare->hpBarBg->removeFromParent();
    bare->hpBarBg = nullptr;
    bare->hpBar = nullptr;
    being->skill2();
    EXPECT_TRUE(bare->luminarBlind);
}

// The blessing: the sparkle on the hero for 2 s, the fury gauge full, the hero's skills ready.
TEST_F(LuminarField, TheBlessingFillsTheFuryGaugeAndReadiesTheSkills) {
    Luminar* being = light();
    ASSERT_NE(being, nullptr);
    DashBoard* hud = battleScene()->dashBoard;
    hud->initFuryKillProgress(30.f, 10.f);
    for (Skill& chosen : Player::getInstance()->m_vSkills) {
        chosen.dashBoardIndex = chosen.type == Skill::RushKill ? 1 : chosen.type == Skill::WhirlWind ? 2 : -1;
    }
    hud->initCD();
    ASSERT_EQ(hud->skillTimers.size(), 2u);
    ASSERT_TRUE(hud->skillTimers[0] && hud->skillTimers[1]);
    hud->startSkillCoolDown(0, 10.f);
    hud->startSkillCoolDown(1, 20.f);
    runFrames(1);
    being->skill3();
    EXPECT_FLOAT_EQ(hud->getFuryPercent(), 100.f);
    EXPECT_EQ(hud->skillCoolDownLeft(0), 0.f);
    EXPECT_EQ(hud->skillCoolDownLeft(1), 0.f);
    EXPECT_TRUE(hud->skillButton1->isTouchEnabled());
    EXPECT_TRUE(dumpShows(leader, Luminar::BLESSING_PARTICLE));
    runSeconds(Luminar::BLESSING_TIME + 0.1f);
    EXPECT_FALSE(dumpShows(leader, Luminar::BLESSING_PARTICLE));

    // Where the player steers an assisting hero there is no hero: the gauge and skills alone.
    Hero::s_ptrHero = nullptr;
    hud->initFuryKillProgress(30.f, 10.f);
    being->skill3();
    Hero::s_ptrHero = leader;
    EXPECT_FLOAT_EQ(hud->getFuryPercent(), 100.f);
    EXPECT_FALSE(dumpShows(leader, Luminar::BLESSING_PARTICLE));
}

// The mark's end takes its own picture only: a node another skill made the skeleton's user object stays.
TEST_F(LuminarField, TheMarksEndTakesOnlyItsOwnPicture) {
    Luminar* being = light();
    ASSERT_NE(being, nullptr);
    ArenaUnit* enemy = enemyAt(900);
    runFrames(1);
    beam(being, {{1, 0, 0}});
    runFrames(1);
    ASSERT_NE(markPicture(enemy), nullptr);
    engine::Sprite* other = engine::Sprite::create();
    enemy->skeleton->addChild(other);
    enemy->skeleton->setUserObject(other);
    runSeconds(Luminar::MARK_TIME + Luminar::MARK_REMOVE_DELAY + 0.1f);
    EXPECT_EQ(markPicture(enemy), nullptr);
    EXPECT_EQ(other->getParent(), enemy->skeleton.get());
    EXPECT_EQ(enemy->skeleton->getUserObject(), other);
}

} // namespace
