/*
 * Drives a Morzekh boss frame by frame on a test arena and checks its two skills: a link that
 * hurts the hero while it is held, and a soldier that rises beside the enemies. SetUp fixes the
 * hero's width, health and place, so the tests can speak in distances between the hero's right
 * edge and the boss. A test either lets the boss reach a skill through its own cycle, by setting
 * cyclePosition, or forces a state and calls the skill directly. Frames have to run after the hero
 * is moved, since the link reacts only when the arena updates.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Morzekh.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "game/units/Soldier.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace bosstest;

// The warlock at 1500 (front edge 1401, reach 400) and the arena's hero, 100 px wide, off the lists:
// the link measures from the hero's right edge, x + 50.
class Warlock : public BossArena {
protected:
    static constexpr float WARLOCK_X = 1500.f;
    // Far above any hit here (the hardest is 880 * 3 = 2640), so the hero survives and each loss
    // can be read as an exact difference.
    static constexpr int32_t HERO_HP = 1000000;

    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
        // heroAtDistance subtracts this same 50; changing one without the other shifts every
        // distance in the tests.
        hero()->halfWidth = 50;
        hero()->maxHp = hero()->hp = HERO_HP;
        heroAtDistance(300);
    }

    // Speed 0 keeps the boss at x, so distances computed from WARLOCK_X stay true however many
    // frames run.
    Morzekh* warlockAt(float x = WARLOCK_X) {
        Morzekh* warlock = kindAt<Morzekh>(Boss::MorzekhType, x);
        warlock->speed = 0;
        return warlock;
    }
    // The hero's right edge `distance` px left of the warlock (right of it for a negative one).
    void heroAtDistance(float distance) { hero()->setPositionX(WARLOCK_X - distance - 50.f); }

    // Into the link with a target in reach, through the skill's hit, into the hold.
    void linkUp(Morzekh* warlock) {
        // The ally stands 400 px left of the boss, inside its reach, and has health enough to
        // outlast the test. Without a target the cycle would not come to the skill at position 2.
        allyAt(1100, 1000000);
        warlock->cyclePosition = 2;
        runUntil([&] { return warlock->state == Boss::BossStateSkill1Loop; }, framesOf(2));
    }
};

// Each case holds the link for just over one second and compares the hero's loss with 880 times
// the factor for that distance.
TEST_F(Warlock, TheLinkHitsTheHeroOnceASecondHarderTheCloserItStands) {
    struct Case {
        float distance;
        float factor;
    };
    // The steps are closed at their far start: 99 still gives 3, while 100 already gives 2.5.
    // Negative distances put the hero behind the boss and get the factor of their absolute value,
    // so -150 equals 150.
    const Case cases[] = {{0, 3},      {99, 3},     {100, 2.5f}, {150, 2.5f}, {200, 1.5f},  {400, 1},
                          {600, 0.8f}, {700, 0.5f}, {750, 0.5f}, {800, 0.5f}, {-150, 2.5f}, {-800, 0.5f}};
    Morzekh* warlock = warlockAt();
    warlock->setState(Boss::BossStateSkill1Loop, "skill1_2", true); // a hold without a beam still hits
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        heroAtDistance(c.distance);
        hero()->hp = HERO_HP;
        // Restarts the second for this case; time carried over from the case before could bring
        // the hit in ahead of the 0.95 s check.
        warlock->linkTimer = 0;
        // The two runs end at 0.95 s and 1.05 s, on either side of the one-second hit and well
        // short of a second one.
        runSeconds(0.95f);
        EXPECT_EQ(hero()->hp, HERO_HP) << "nothing before the second";
        runSeconds(0.1f);
        // The product is cut to a whole number: at 150 px it is 880 * 2.5 = 2200, at 800 px 880 *
        // 0.5 = 440.
        EXPECT_EQ(hero()->hp, HERO_HP - static_cast<int32_t>(880 * c.factor));
        EXPECT_EQ(warlock->state, Boss::BossStateSkill1Loop);
    }
}

TEST_F(Warlock, TheBeamFollowsTheHeroOnEitherSideAndBreaksBeyond800WithTheCoolDown) {
    heroAtDistance(338);
    Morzekh* warlock = warlockAt();
    linkUp(warlock);
    runFrames(1);
    engine::RefPtr<engine::Sprite> beam(warlock->linkEffect.get()); // kept to look at once it has gone
    engine::RefPtr<engine::Sprite> hand(warlock->handEffect.get());
    ASSERT_TRUE(beam);
    ASSERT_TRUE(hand);
    EXPECT_EQ(beam->getParent(), field());
    // Anchored at its right end, the beam stretches from the boss towards the hero, and a negative
    // scaleX turns it over to the other side.
    EXPECT_EQ(beam->getAnchorPoint(), engine::Vec2(1.f, 0.5f));
    EXPECT_EQ(beam->getPosition(), warlock->getPosition() + engine::Vec2(-75, 90));
    EXPECT_EQ(hand->getSpriteFrameName(), "morzeck_hand_effect.png");
    EXPECT_EQ(hand->getPosition(), warlock->getPosition() + engine::Vec2(-105, 100));

    struct Look {
        float distance;
        float scaleX;
        float scaleY;
        int opacity;
    };
    // Length is distance / 338. Thickness and opacity stay full up to about 338 px and then fall:
    // at 800 px thickness is (80 - 56.8) / 56, about 0.41, and opacity is 410 - 0.455 * 800 = 46.
    // The 800 row must stay last, because the dump is searched for its opacity.
    const Look looks[] = {
        {338, 1.f, 1.f, 255},
        {700, 700.f / 338, (700 * -0.071f + 80) / 56, 91}, // 410 - 318.5 = 91.5
        {-300, -300.f / 338, 1.f, 255},
        {800, 800.f / 338, (800 * -0.071f + 80) / 56, 46},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.distance);
        heroAtDistance(look.distance);
        runFrames(1);
        ASSERT_EQ(warlock->state, Boss::BossStateSkill1Loop) << "held";
        EXPECT_FLOAT_EQ(beam->getScaleX(), look.scaleX);
        EXPECT_FLOAT_EQ(beam->getScaleY(), look.scaleY);
        EXPECT_EQ(beam->getOpacity(), look.opacity);
    }
    bool dumped = false;
    for (const std::string& line : host::dumpTree(field())) {
        dumped = dumped || line.find("opacity=46") != std::string::npos;
    }
    EXPECT_TRUE(dumped) << "the dump shows the beam's fading";

    // One pixel past 800, the last distance at which the loop above still found the link held.
    heroAtDistance(801);
    runFrames(1);
    EXPECT_EQ(warlock->state, Boss::BossStateSkill1End);
    EXPECT_EQ(warlock->getArmatureAnimationName(), "skill1_3");
    EXPECT_FALSE(warlock->linkEffect);
    EXPECT_FALSE(warlock->handEffect);
    EXPECT_EQ(beam->getParent(), nullptr);
    ASSERT_FALSE(warlock->attackReady) << "still cooling down from the link's hit";
    ASSERT_NE(warlock->getActionByTag(UnitInterface::ATTACK_COOL_DOWN_TAG), nullptr);
    // The checks at 0.45 s and 0.55 s enclose the moment the cool-down runs out, counted from the
    // break.
    runSeconds(0.45f);
    EXPECT_FALSE(warlock->attackReady);
    runSeconds(0.1f);
    EXPECT_TRUE(warlock->attackReady) << "ready one attack interval after the break";
}

TEST_F(Warlock, ALinkThatFindsNoHeroInRangeComesAgainButWithoutAHeroTheOrderGoesOn) {
    struct Case {
        const char* what;
        bool heroOnStage;
        int32_t positionAfter;
    };
    // The case without a hero comes last, since nothing puts the field's hero back once it is
    // reset.
    const Case cases[] = {{"hero beyond 800", true, 2}, {"no hero", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heroAtDistance(900);
        if (!c.heroOnStage) {
            field()->hero.reset();
        }
        Morzekh* warlock = warlockAt();
        allyAt(1100, 1000000);
        warlock->cyclePosition = 2;
        runUntil([&] { return warlock->state == Boss::BossStateSkill1; }, framesOf(1));
        // Waits for the skill to start and then for it to be left, so the cycle position is read
        // after the skill has decided: 2 repeats the link, 3 moves on.
        runUntil([&] { return warlock->state != Boss::BossStateSkill1; }, framesOf(2));
        EXPECT_EQ(warlock->cyclePosition, c.positionAfter);
        EXPECT_FALSE(warlock->linkEffect);
        runFrames(1);
        EXPECT_EQ(warlock->state, Boss::BossStateSkill1End) << "the hold breaks at once";
        EXPECT_EQ(hero()->hp, HERO_HP);
        // Clears the ally and the boss, so the next case starts with one of each.
        for (UnitInterface* unit : field()->allyUnits) {
            unit->removeNow = true;
        }
        warlock->removeNow = true;
        runFrames(1);
    }
}

TEST_F(Warlock, ASecondLinkReplacesTheFirstBeamAndNothingIsLeftWhenTheHoldEnds) {
    struct Case {
        const char* what;
        std::function<void(Morzekh*)> end;
    };
    const Case cases[] = {
        {"killed in the hold", [](Morzekh* warlock) { warlock->beAttacked(nullptr, 10000000, true, 0); }},
        {"the battle over", [this](Morzekh*) { field()->setUnitsIdleAfterBattleFinishAndHideProjectiles(); }},
        {"staggered",
         [](Morzekh* warlock) {
             // The state is changed first; the update of zero seconds then lets the boss notice it
             // has left the hold without any time passing.
             warlock->setState(UnitInterface::UnitStateAttacked, "", false);
             warlock->onUpdate(0);
         }},
        {"taken off", [](Morzekh* warlock) { warlock->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by a reference because some endings take the boss off the field while the test
        // still uses it.
        engine::RefPtr<Morzekh> warlock(warlockAt());
        warlock->setState(Boss::BossStateSkill1, "skill1", true);
        warlock->skill();
        engine::RefPtr<engine::Sprite> first(warlock->linkEffect.get());
        ASSERT_TRUE(first);
        // Calling the skill again while a beam exists must take the old one off its parent, not
        // just overwrite the pointer to it.
        warlock->skill();
        EXPECT_EQ(first->getParent(), nullptr) << "no beam left behind by the second";
        engine::RefPtr<engine::Sprite> beam(warlock->linkEffect.get());
        engine::RefPtr<engine::Sprite> hand(warlock->handEffect.get());
        ASSERT_TRUE(beam);
        ASSERT_TRUE(hand);
        c.end(warlock.get());
        EXPECT_EQ(beam->getParent(), nullptr);
        EXPECT_EQ(hand->getParent(), nullptr);
        warlock->removeNow = true;
        runFrames(1);
        director->getScheduler()->setTimeScale(1.f); // a death's slow motion
    }
}

TEST_F(Warlock, ALinkAimedAtAFortIsANormalAttackAndTheLinkWaits) {
    Player::getInstance()->m_nCurChapter = 1;
    Player::getInstance()->m_nCurStage = 3;
    // The frames are loaded before createFort, which builds the fort for the chapter and stage set
    // above.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "UI/Battle/BattleBG/1/BattleBg1-1.plist");
    field()->createFort();
    Morzekh* warlock = warlockAt(550);
    warlock->cyclePosition = 2;
    runUntil([&] { return warlock->state == UnitInterface::UnitStateAttack; }, framesOf(2));
    EXPECT_EQ(warlock->target.get(), field()->heroFort.get());
    // The cycle position is not used up by the normal attack, so the link is still next.
    EXPECT_EQ(warlock->cyclePosition, 2);
    runUntil([&] { return !field()->projectiles.empty(); }, framesOf(1));
    EXPECT_EQ(field()->projectiles.front()->getSpriteFrameName(), "morzekh_ball.png");
}

TEST_F(Warlock, TheInfernalRises500PxToTheLeftAndJoinsTheEnemiesAfterTheWalk) {
    UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Infernal],
                                  Soldier::ARMATURE_SCALE[Soldier::Infernal]);
    Player::getInstance()->m_nCurChapter = 3;
    Player::getInstance()->m_nCurStage = 10;
    Morzekh* warlock = warlockAt();
    Util::scriptRandom({0, 2}); // the soldier's reach at its making, then the rise's height
    const size_t enemiesBefore = field()->enemyUnits.size();
    {
        // While this walk lives, new units are queued; they enter enemyUnits when it goes out of
        // scope, which is why the count is checked once inside the block and once after it.
        BattleField::ListWalk walk(field());
        warlock->setState(Boss::BossStateSkill2, "skill2", true);
        warlock->skillAttack();
        EXPECT_EQ(field()->enemyUnits.size(), enemiesBefore) << "queued while the list is walked";
    }
    // Both scripted draws must be used up; a further or missing draw would shift the height
    // expected below.
    EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    ASSERT_EQ(field()->enemyUnits.size(), enemiesBefore + 1);
    auto* infernal = dynamic_cast<Soldier*>(field()->enemyUnits.back());
    ASSERT_NE(infernal, nullptr);
    EXPECT_EQ(infernal->soldierType, Soldier::Infernal);
    const float y = BattleField::GROUND_Y + 40 + 16;
    EXPECT_EQ(infernal->getPosition(), engine::Vec2(WARLOCK_X - 500, y));
    // The z order falls as y rises, so a soldier standing lower on the ground gets the higher
    // order.
    EXPECT_EQ(infernal->getLocalZOrder(), static_cast<int>(7698 - y));
    EXPECT_EQ(infernal->state, Soldier::SOLDIER_STATE_RISE);
    EXPECT_EQ(infernal->getArmatureAnimationName(), "fuhuo");
}

} // namespace
