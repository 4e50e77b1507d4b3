/*
 * Plays two bosses with rules of their own against bystanders: one that stomps and revives once,
 * and one that strikes from afar and plants totems. The fixture makes killing the boss the current
 * goal, so that a defeat can count. Most tests set speed to 0, which pins the boss and makes
 * distances exact, then run frames and read health, flags and the unit lists. The last test only
 * creates bosses and compares their values by stage.
 */
#include "engine/ui/TextAtlas.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/BovrakChieftain.h"
#include "game/bosses/Orvenko.h"
#include "game/profile/Player.h"
#include "game/units/Totem.h"

#include <gtest/gtest.h>

namespace {

using namespace bosstest;

class ChieftainAndFarSeer : public BossArena {
protected:
    // Under some other goals a beaten boss stays at 1 hp and fights on, so the tests of defeat
    // need this goal from the start.
    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
    }
    // Player is a single shared instance that outlives the test. The stage set by the ninth-stage
    // test would change the far-seers of later tests if it stayed.
    void TearDown() override {
        Player::getInstance()->m_nCurChapter = 1;
        Player::getInstance()->m_nCurStage = 1;
        BossArena::TearDown();
    }

    BovrakChieftain* chieftainAt(float x, bool isHook = false) {
        return kindAt<BovrakChieftain>(Boss::BovrakChieftainType, x, isHook);
    }
    Orvenko* farSeerAt(float x) { return kindAt<Orvenko>(Boss::OrvenkoType, x); }

    // Picks the totems out of one side's list and keeps the list's order, which the test of the
    // offsets relies on to match them by index. The pointers are borrowed from the field, so they
    // should not be kept across frames that may remove units.
    std::vector<Totem*> totems(bool enemySide) const {
        std::vector<Totem*> found;
        for (UnitInterface* unit : enemySide ? field()->enemyUnits : field()->allyUnits) {
            if (auto* totem = dynamic_cast<Totem*>(unit)) {
                found.push_back(totem);
            }
        }
        return found;
    }
};

// --- chieftain

TEST_F(ChieftainAndFarSeer, TheChieftainStompsAfterTwoCompletedAttacksHittingAndStunningWithin750) {
    // The chieftain at 1300 strikes from its front edge 1203.75: a bystander's edge (x + 20) must lie
    // within 750 of it, so x 434 is the last one in reach and 433 the first beyond.
    ArenaUnit* near = allyAt(1200, 100000);
    // 434 + 20 = 454 is 749.75 from 1203.75, just inside 750; 433 gives 750.75, just outside.
    ArenaUnit* edge = allyAt(434, 100000);
    ArenaUnit* beyond = allyAt(433, 100000);
    // Its 100 hp are less than the stomp's 160, so it dies of the hit and shows that a stun needs
    // a survivor.
    ArenaUnit* weak = allyAt(800, 100);
    BovrakChieftain* chieftain = chieftainAt(1300);
    chieftain->speed = 0;
    runUntil([&] { return chieftain->state == Boss::BossStateSkill1; }, framesOf(10));
    EXPECT_EQ(near->hp, 100000 - 2 * 80) << "two normal attacks first";
    EXPECT_EQ(edge->hp, 100000);
    EXPECT_EQ(chieftain->normalAttackCount, 0) << "the stomp starts the count again";
    EXPECT_EQ(chieftain->attackRange, BovrakChieftain::SKILL_REACH);
    runUntil([&] { return chieftain->state == UnitInterface::UnitStateIdle; }, framesOf(2));
    // Two normal attacks of 80 and one stomp of twice that: 160 + 160 = 320, or four times 80. The
    // unit at 434 was out of reach of the normal attacks and lost only the stomp's 160.
    EXPECT_EQ(near->hp, 100000 - 4 * 80);
    EXPECT_EQ(edge->hp, 100000 - 160);
    EXPECT_TRUE(near->isStunned);
    EXPECT_TRUE(edge->isStunned);
    EXPECT_EQ(beyond->hp, 100000);
    EXPECT_FALSE(beyond->isStunned);
    EXPECT_LE(weak->hp, 0);
    EXPECT_FALSE(weak->isStunned) << "only survivors are stunned";
    // The stun began with the stomp's hit, before the boss went idle, so this wait surely outlasts
    // it.
    runSeconds(BovrakChieftain::SKILL_STUN_TIME + 0.1f);
    EXPECT_FALSE(edge->isStunned);
}

TEST_F(ChieftainAndFarSeer, TheFirstDefeatRevivesTheChieftainTheSecondKillsItCountingItsGoalOnce) {
    for (const Stage::StageGoalType goal : {Stage::GoalKillBoss, Stage::GoalSoloBoss}) {
        SCOPED_TRACE(goal);
        setGoal(goal, Boss::BovrakChieftainType);
        ArenaUnit* ally = allyAt(1100);
        BovrakChieftain* chieftain = chieftainAt(1300);
        chieftain->speed = 0;
        // 5000 is more than the chieftain's 3200, so it is a defeat. Under either goal it leads to
        // the revival first: 1 hp, no target for others and no progress yet.
        chieftain->beAttacked(nullptr, 5000, true, 0);
        EXPECT_EQ(chieftain->state, Boss::BossStateSkill2);
        EXPECT_EQ(chieftain->getArmatureAnimationName(), "skill2");
        EXPECT_EQ(chieftain->hp, 1);
        EXPECT_TRUE(chieftain->revived);
        EXPECT_TRUE(chieftain->reviving);
        EXPECT_FALSE(chieftain->targetable);
        EXPECT_EQ(field()->curGoal.progress, 0);
        chieftain->beAttacked(nullptr, 5000, true, 0);
        EXPECT_EQ(chieftain->hp, 1) << "deaf while it revives";
        // The chieftain's front edge is 1203.75 - 1120 = 83.75 px from the ally's, far within 400.
        // The search fails only because the chieftain is untargetable, and it succeeds from the
        // same places afterwards.
        EXPECT_FALSE(ally->findAttackTarget(400, false)) << "nobody picks it meanwhile";
        // "skill2" of the stand-in lasts 1.4 s.
        runSeconds(1.35f);
        // 1.35 s is just before the end of the 1.4 s animation and 1.45 s just after it. Full
        // health and being a target come back together with that end.
        EXPECT_TRUE(chieftain->reviving);
        runSeconds(0.1f);
        EXPECT_FALSE(chieftain->reviving);
        EXPECT_TRUE(chieftain->targetable);
        EXPECT_EQ(chieftain->hp, chieftain->maxHp);
        EXPECT_EQ(dashBoard()->bossHpLabel->getString(), "3200");
        EXPECT_TRUE(ally->findAttackTarget(400, false));
        chieftain->beAttacked(nullptr, 5000, true, 0);
        EXPECT_EQ(chieftain->state, UnitInterface::UnitStateDead) << "no second revival";
        chieftain->beAttacked(nullptr, 5000, true, 0);
        EXPECT_EQ(field()->curGoal.progress, 1);
        // Both units leave so that the second goal starts on an empty field. The normal time scale
        // matters as well: in slow motion 1.45 s of frames would not finish the next revival.
        chieftain->removeNow = true;
        ally->removeNow = true;
        runFrames(1);
        director->getScheduler()->setTimeScale(1.f); // the death's slow motion
    }
}

TEST_F(ChieftainAndFarSeer, AHookChieftainRevivesOnItsFirstDefeatAndIsCapturedOnItsSecond) {
    BovrakChieftain* chieftain = chieftainAt(1300, true);
    chieftain->speed = 0;
    chieftain->beAttacked(nullptr, 5000, true, 0);
    EXPECT_TRUE(chieftain->reviving);
    EXPECT_FALSE(chieftain->isConverted);
    // The revival of 1.4 s has to be over, because a hit during it is ignored and could not
    // capture the chieftain.
    runSeconds(1.5f);
    chieftain->beAttacked(nullptr, 5000, true, 0);
    EXPECT_TRUE(chieftain->isConverted);
    EXPECT_FALSE(chieftain->isEnemy);
    EXPECT_EQ(chieftain->hp, chieftain->maxHp);
    EXPECT_FALSE(chieftain->revived) << "the capture gives its revival back";
    EXPECT_EQ(field()->curGoal.progress, 1);
    // The side flag changes with the hit, but the allies' list is checked only after a frame has
    // run.
    runFrames(1);
    EXPECT_TRUE(listed(field()->allyUnits, chieftain));
}

// --- far-seer

TEST_F(ChieftainAndFarSeer, AFarSeerWithNoTargetWithin650RunsAndCastsOnArrival) {
    ArenaUnit* ally = allyAt(500, 100000);
    Orvenko* farSeer = farSeerAt(1500);
    farSeer->cyclePosition = 2; // the lightning
    // At 1500 the front edge is 1417.5, so the gap to 520 is 897.5 and the far-seer has to walk
    // 247.5 px before it may cast.
    runUntil([&] { return farSeer->state == Boss::BossStateSkill1; }, framesOf(10));
    // Its front edge x - 82.5 stops 650 from the bystander's edge 520.
    EXPECT_NEAR(farSeer->getPositionX(), 520.f + 650.f + 82.5f, 2.f);
    EXPECT_EQ(farSeer->cyclePosition, 3);
    runUntil([&] { return farSeer->state == UnitInterface::UnitStateIdle; }, framesOf(2));
    EXPECT_EQ(ally->hp, 100000 - 1750) << "attack 700 x 2.5";
}

TEST_F(ChieftainAndFarSeer, TheTotemsStandAtTheirOffsetsWithTheirValuesAndJoinTheListAfterTheWalk) {
    Orvenko* farSeer = farSeerAt(1300);
    {
        // The guard marks the list as being walked, and units added meanwhile wait in a queue. It
        // ends with this block, so the totems are in the list right after it without a frame being
        // run.
        BattleField::ListWalk walk(field());
        farSeer->skill2();
        EXPECT_TRUE(totems(true).empty()) << "queued while the list is walked";
    }
    const std::vector<Totem*> planted = totems(true);
    ASSERT_EQ(planted.size(), 3u);
    struct Expected {
        Totem::TotemType type;
        int32_t hp;
        float x;
        float y; // the field's ground 145 added to the offset
    };
    // The offsets from the far-seer at 1300 are -165, 0 and +165 across, and 15, -55 and 15 above
    // the ground: 145 + 15 = 160 and 145 - 55 = 90.
    const Expected expected[] = {
        {Totem::GuardTotem, 800, 1135, 160},
        {Totem::FireTotem, 600, 1300, 90},
        {Totem::HealTotem, 400, 1465, 160},
    };
    for (size_t i = 0; i < planted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(planted[i]->totemType, expected[i].type);
        EXPECT_TRUE(planted[i]->isEnemy);
        EXPECT_EQ(planted[i]->hp, expected[i].hp);
        EXPECT_EQ(planted[i]->maxHp, expected[i].hp);
        EXPECT_FLOAT_EQ(planted[i]->getPositionX(), expected[i].x);
        EXPECT_FLOAT_EQ(planted[i]->getPositionY(), expected[i].y);
    }
    EXPECT_FLOAT_EQ(planted[0]->guardFactor, 0.8f);
    EXPECT_EQ(planted[1]->attackPower, 150);
    EXPECT_FLOAT_EQ(planted[2]->healAmount, 200.f);
}

TEST_F(ChieftainAndFarSeer, TheFarSeersDeathTakesEveryEnemyTotemOldOrNewButNoPlayerTotem) {
    Orvenko* farSeer = farSeerAt(1300);
    farSeer->speed = 0;
    farSeer->skill2();
    // The pause makes the first three totems older than the next three, and all six must still
    // stand, so the death is tested on both ages.
    runSeconds(5.f);
    farSeer->skill2();
    Totem* ours = Totem::createTotem(Totem::HealTotem, false, 400, 10.f);
    field()->addUnit2BattleField(ours, 400, 0);
    runFrames(1);
    ASSERT_EQ(totems(true).size(), 6u);
    farSeer->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(farSeer->state, UnitInterface::UnitStateDead);
    // One frame lets the field sweep out the fallen totems before the lists are counted.
    runFrames(1);
    EXPECT_TRUE(totems(true).empty());
    EXPECT_EQ(totems(false).size(), 1u);
    EXPECT_EQ(ours->hp, 400);
}

TEST_F(ChieftainAndFarSeer, AFarSeerOnTheNinthStageOfAnyChapterIsTougherAndWeaker) {
    struct Case {
        int32_t chapter;
        int32_t stage;
        int32_t hp;
        int32_t attack;
    };
    // The stage alone decides, as chapters 1 and 4 give the same values. Stages 8 and 10 enclose
    // the ninth and keep the usual 4000 hp and 700 attack.
    const Case cases[] = {{1, 9, 10000, 100}, {4, 9, 10000, 100}, {1, 10, 4000, 700}, {2, 8, 4000, 700}};
    // createBoss is called directly here and not through kindAt, so the test caches the skeleton
    // itself.
    cacheSkeleton(Boss::SPINE_RES[Boss::OrvenkoType], Boss::ARMATURE_SCALE[Boss::OrvenkoType]);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << "-" << c.stage);
        // Chapter and stage must be set before the boss is created, since its values are read
        // right afterwards with no frame in between.
        Player::getInstance()->m_nCurChapter = c.chapter;
        Player::getInstance()->m_nCurStage = c.stage;
        engine::RefPtr<Boss> farSeer(Boss::createBoss(Boss::OrvenkoType, false));
        ASSERT_TRUE(farSeer);
        EXPECT_EQ(farSeer->maxHp, c.hp);
        EXPECT_EQ(farSeer->hp, c.hp);
        EXPECT_EQ(farSeer->attackPower, c.attack);
    }
}

} // namespace
