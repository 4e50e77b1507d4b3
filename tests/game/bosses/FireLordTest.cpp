/*
 * Drives a fire lord boss through a headless arena frame by frame and checks its attack order,
 * lava strike, fire phase, catalyst charge and hero bomb. Most cases place a motionless lord, add
 * allies at measured distances, start a skill by state, by hook or by direct call, and advance
 * time to just before and just after the moment something should happen. The fire phase ties
 * together three things on the lord: the rolling wall, the summoned kin and the phase flag, and
 * the cases check that they end together. Cases that loop inside one test remove their units and
 * run a frame, so that the next pass starts on a cleared field.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Emberion.h"
#include "game/units/Soldier.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The fire lord standing at 1500 (front edge 1396: normal attacks reach 149 px, skills 630). The
// arena's hero stands off the lists at 1000: it is the controlled unit the lava aims at.
class FireLord : public BossArena {
protected:
    static constexpr float LORD_X = 1500.f;
    static constexpr float HERO_X = 1000.f;

    // The base set-up comes first because the goal, the hero and the field used here belong to the
    // arena it prepares. The skeleton is cached under the kin's own resource and scale, which the
    // summons in the fire phase need.
    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
        hero()->setPosition(HERO_X, BattleField::GROUND_Y);
        cacheSkeleton(Soldier::SPINE_RES[Soldier::SummonCinderKin],
                      Soldier::ARMATURE_SCALE[Soldier::SummonCinderKin]);
    }

    // With speed 0 the lord keeps its x, so every distance worked out from it stays true while
    // frames run. Callers that pass no x get 1500.
    Emberion* lordAt(float x = LORD_X) {
        Emberion* lord = kindAt<Emberion>(Boss::EmberionType, x);
        lord->speed = 0;
        return lord;
    }
    // Into the fire phase through its animation's skill event.
    void startFirePhase(Emberion* lord) {
        // Setting the state only starts the animation; the phase flag turns on later, when the
        // skill event inside it arrives. The wait is bounded at 1.5 s of frames, and callers
        // continue with the wall and the kin already made.
        lord->setState(Boss::BossStateSkill3, "skill3", false);
        runUntil([lord] { return lord->skill3Phase; }, framesOf(1.5f));
    }
    // The sound is named without its extension, which is added here. The count includes earlier
    // plays, so callers take it before the action and compare the difference.
    static size_t timesPlayed(const std::string& sound) {
        return engine::AudioEngine::getInstance()->countEffectPlays(sound + ".ogg");
    }
    // Hp to exactly `share` of the lord's full hit points by one hit (no attacker, no look).
    static void hitTo(Emberion* lord, float share) {
        // The damage is the current hit points minus the truncated target: at 1000 of 1000 and a
        // share of 0.2 the hit is 1000 - 200 = 800. The lord must stand above the target,
        // otherwise the damage would be zero or negative.
        lord->beAttacked(nullptr, lord->hp - static_cast<int32_t>(static_cast<float>(lord->maxHp) * share),
                         false, 0);
    }
    // The fury kill's start: every enemy idle, then the hook.
    void furyKillStarts(Emberion* lord) {
        // The flag goes up before the hook and stays up afterwards; a test that wants the fury
        // kill to be over has to clear it itself.
        hero()->inFuryKill = true;
        lord->setState(UnitInterface::UnitStateIdle, "", true);
        lord->beforeFuryAttack();
    }
};

// The walk is read from state changes rather than from the lord's own counter, so it covers what
// the units really go through. Thirteen entries are collected because the thirteenth has to equal
// the first again.
TEST_F(FireLord, WalksItsTwelveStepsAndWrapsAround) {
    Emberion* lord = lordAt();
    // The lord's front edge is at 1396, so the gap is 1396 - 1260 = 136 px, inside the 149 px of a
    // normal attack. The huge hit points keep the ally alive as a target for the whole walk.
    ArenaUnit* ally = allyAt(1240, 100000000); // front edge 1260: within the melee reach
    std::vector<int> entered;
    int before = lord->state;
    runUntil(
        [&] {
            const int now = lord->state;
            const bool attackOrSkill = now == UnitInterface::UnitStateAttack || now == Boss::BossStateSkill1 ||
                                       now == Boss::BossStateSkill2 || now == Boss::BossStateSkill3;
            // An entry counts only on the frame where the state differs from the last one seen.
            // Two attacks in a row are therefore two entries only because the lord passes through
            // another state in between.
            if (now != before && attackOrSkill) {
                entered.push_back(now);
            }
            before = now;
            return entered.size() == 13;
        },
        framesOf(120));
    const std::vector<int> order = {2, 2, 5, 2, 2, 2, 6, 2, 2, 5, 2, 10, 2};
    EXPECT_EQ(entered, order);
    EXPECT_LT(ally->hp, 100000000 - 9 * 3500) << "its melee hits";
}

// The place is fixed when the skill starts, but who is hit is decided when the lava strikes. The
// reach is strict: 119.9 px on either side is hit and 120 px is not. A hit unit is thrown up
// unless the hit killed it or it is using a skill.
TEST_F(FireLord, TheLavaStrikesWhereTheControlledUnitStoodAndKnocksUpTheLivingFree) {
    Emberion* lord = lordAt();
    struct Case {
        const char* name;
        float fromHero;
        int32_t hitPoints;
        bool usingSkill;
        bool hit;
        bool knockedUp;
    };
    const Case cases[] = {
        {"119.9 px right", 119.9f, 100000, false, true, true},
        {"119.9 px left", -119.9f, 100000, false, true, true},
        {"120 px right", 120, 100000, false, false, false},
        {"120 px left", -120, 100000, false, false, false},
        {"killed by it", 0, 7000, false, true, false},
        {"in a skill", 50, 100000, true, true, false},
    };
    std::vector<ArenaUnit*> units;
    for (const Case& c : cases) {
        ArenaUnit* unit = allyAt(HERO_X + c.fromHero, c.hitPoints);
        // Without this the looping attack would fall back to idle by itself, and the later check
        // that an unthrown unit still attacks would prove nothing about the lava.
        unit->idlesAtLoopEnd = false;
        unit->usingSkill = c.usingSkill;
        unit->setState(UnitInterface::UnitStateAttack, "", true);
        units.push_back(unit);
    }
    // It starts in the middle of the crack and steps 130 px aside before the strike, past the 120
    // px reach, so it shows that positions are read at the strike and not at the cast.
    ArenaUnit* leaving = allyAt(HERO_X, 100000);
    const size_t played = timesPlayed("Audio/BattleField/Boss/emberion_skill1");
    lord->skill();
    ASSERT_TRUE(lord->lavaCrack);
    EXPECT_EQ(lord->lavaCrack->getPosition(), engine::Vec2(HERO_X, BattleField::GROUND_Y - 100));
    EXPECT_FALSE(lord->lavaCrack->isVisible());
    hero()->setPositionX(HERO_X + 500); // the controlled unit walks away: the crack stays
    // The steps bracket the two moments of the skill: 0.5 + 0.2 = 0.7 s lies after the crack shows
    // at 0.66 s and before the strike at 0.81 s, and the next 0.15 s reaches 0.85 s, just past it.
    runSeconds(0.5f);
    leaving->setPositionX(HERO_X + 130); // and so does one of the units
    runSeconds(0.2f);
    EXPECT_EQ(timesPlayed("Audio/BattleField/Boss/emberion_skill1"), played + 1) << "at 0.66 s";
    ASSERT_TRUE(lord->lavaCrack);
    EXPECT_TRUE(lord->lavaCrack->isVisible());
    EXPECT_EQ(lord->lavaCrack->getPositionX(), HERO_X);
    for (ArenaUnit* unit : units) {
        EXPECT_EQ(unit->hp, unit->maxHp) << "nothing before 0.81 s";
    }
    runSeconds(0.15f);
    // The peak of each jump falls between checks, so the height is sampled on every frame until
    // the crack is gone. Starting from 0 is enough, as only heights more than 100 px above the
    // ground matter.
    float highest[std::size(cases)] = {};
    runUntil(
        [&] {
            for (size_t index = 0; index < units.size(); ++index) {
                highest[index] = std::max(highest[index], units[index]->getPositionY());
            }
            return !lord->lavaCrack;
        },
        framesOf(0.5f));
    runSeconds(0.2f); // the jump's end
    for (size_t index = 0; index < units.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        ArenaUnit* unit = units[index];
        // With 7000 damage a unit of 100000 ends at 93000, and the one of 7000 ends at exactly 0.
        EXPECT_EQ(unit->hp, c.hit ? std::max(0, c.hitPoints - 7000) : c.hitPoints) << "twice the attack";
        EXPECT_EQ(highest[index] > BattleField::GROUND_Y + 100, c.knockedUp);
        EXPECT_EQ(unit->getPositionY(), BattleField::GROUND_Y) << "back on the ground";
        if (c.hit && c.knockedUp) {
            EXPECT_EQ(unit->state, UnitInterface::UnitStateIdle);
        } else if (c.hitPoints > 7000) {
            // The unit killed by the lava is left out by the hit point condition, since it cannot
            // still be attacking.
            EXPECT_EQ(unit->state, UnitInterface::UnitStateAttack) << "left as it was";
        }
    }
    EXPECT_EQ(leaving->hp, 100000) << "moved away in time";
}

// The wall timer runs on from phase to phase and is not reset at the start. With 5 s left over,
// the next wall comes after 8 - 5 = 3 s, although the phase makes its first wall at once; the one
// after that follows 8 s later, 11 s into the phase.
TEST_F(FireLord, TheFirePhaseMakesAWallEveryEightSecondsOnItsOwnTimerAndNobodyTargetsTheLord) {
    Emberion* lord = lordAt();
    ArenaUnit* ally = allyAt(1240, 100000000);
    ally->attackRange = 200;
    EXPECT_TRUE(ally->findAttackTarget(-1, false));
    lord->fireWallTimer = 5.f; // left from an earlier phase
    startFirePhase(lord);
    ASSERT_TRUE(lord->fireWall);
    // The reference keeps the old wall alive after it leaves the field. This makes its parent
    // readable later and stops a new wall from taking the same address, which would make the
    // pointer comparison meaningless.
    engine::RefPtr<engine::Sprite> first(lord->fireWall.get());
    EXPECT_EQ(first->getPosition(), lord->getPosition() + engine::Vec2(-416, -25));
    EXPECT_EQ(first->getLocalZOrder(), 9998);
    UnitInterface* kin = lord->cinderKin.get();
    ASSERT_NE(kin, nullptr);
    EXPECT_EQ(kin->getPosition(), lord->getPosition() + engine::Vec2(-800, 0));
    kin->speed = 0; // it would blow up after 8.6 s
    EXPECT_FALSE(ally->findAttackTarget(-1, false)) << "the lord is out of reach of targeting";
    // 2.9 s is still short of the 3 s mark, so the wall must be the same one, only further left;
    // the 0.15 s that follows crosses the mark.
    runSeconds(2.9f);
    EXPECT_EQ(lord->fireWall.get(), first.get());
    EXPECT_LT(first->getPositionX(), lord->getPositionX() - 416) << "rolling left";
    runSeconds(0.15f);
    ASSERT_TRUE(lord->fireWall);
    EXPECT_NE(lord->fireWall.get(), first.get()) << "3 s into the phase";
    EXPECT_EQ(first->getParent(), nullptr) << "the old wall goes";
    runSeconds(7.9f);
    engine::RefPtr<engine::Sprite> second(lord->fireWall.get());
    runSeconds(0.15f);
    EXPECT_NE(lord->fireWall.get(), second.get()) << "8 s later";
    EXPECT_EQ(lord->state, Boss::BossStateSkill3) << "standing all along";
}

// The damage check is called directly with chosen time steps, so each case depends on one front
// edge and one opacity. Both edges of the 40 px strip burn, while the opacity has to be above 120,
// so 120 itself does not.
TEST_F(FireLord, AWallBurnsAFrontEdgeFromItsLeftEdgeTo40PxIntoItWhileItIsLit) {
    Emberion* lord = lordAt();
    startFirePhase(lord);
    engine::Sprite* wall = lord->fireWall.get();
    ASSERT_NE(wall, nullptr);
    // Stopping the actions freezes the rolling and fading; otherwise the wall would move away from
    // the measured places and overwrite the opacity set by each case.
    wall->stopAllActions();
    struct Case {
        const char* name;
        float frontIntoWall;
        uint8_t opacity;
        bool burnt;
    };
    const Case cases[] = {
        {"at its left edge", 0, 255, true},      {"40 px into it", 40, 255, true},
        {"40.1 px into it", 40.1f, 255, false},  {"0.1 px before it", -0.1f, 255, false},
        {"faded to 100", 20, 100, false},        {"at opacity 120", 20, 120, false},
        {"at opacity 121", 20, 121, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaUnit* unit = allyAt(0, 10000);
        unit->facing = 1;
        unit->halfWidth = 30;
        // Facing right, the front edge is x + 30, so subtracting 30 puts that edge at the wanted
        // depth. For a depth of 40 the unit stands 10 px right of the wall's position and its edge
        // 40 px right of it.
        unit->setPositionX(wall->getPositionX() + c.frontIntoWall - 30);
        wall->setOpacity(c.opacity);
        lord->checkFireWallDamage(1.f / 60);
        EXPECT_EQ(unit->hp, c.burnt ? 9800 : 10000);
        // The unit's countdown drops by the time step even when it is not burnt, hence -1/60 from
        // a start of 0. A burn takes 200 and sets it to 0.5, so 0.49 s later 0.01 s remains, and
        // the next 0.01 s allows the second burn.
        EXPECT_FLOAT_EQ(unit->fireWallTime, c.burnt ? 0.5f : -1.f / 60);
        if (c.burnt) {
            lord->checkFireWallDamage(0.49f);
            EXPECT_EQ(unit->hp, 9800) << "not again within 0.5 s";
            lord->checkFireWallDamage(0.01f);
            EXPECT_EQ(unit->hp, 9600);
        }
        unit->removeNow = true;
        runFrames(1);
    }
}

// The kin arrives when its front edge comes to 416 px left of the lord, which is x 1084 here. The
// blast takes 15000 from both allies whatever their distance, kills the kin and puts the lord back
// to idle.
TEST_F(FireLord, TheCinderKinArrivingBlowsUpTheHeroSideAndEndsThePhase) {
    Emberion* lord = lordAt();
    ArenaUnit* near = allyAt(1240, 100000);
    ArenaUnit* far = allyAt(300, 100000);
    startFirePhase(lord);
    // Held by reference because the kin is looked at after its death, when the field may already
    // have let go of it.
    engine::RefPtr<UnitInterface> kin(lord->cinderKin.get());
    ASSERT_TRUE(kin);
    EXPECT_TRUE(listed(field()->enemyUnits, kin.get()));
    EXPECT_EQ(kin->facing, 1) << "toward the lord";
    // The kin's front edge is now at 1500 - 416 - 1 = 1083, and it still walks at its own speed,
    // so the phase survives one frame and ends within the next 0.2 s.
    kin->setPositionX(lord->getPositionX() - 416 - kin->halfWidth - 1); // 1 px short of arriving
    runFrames(1);
    EXPECT_TRUE(lord->skill3Phase);
    EXPECT_EQ(near->hp, 100000);
    const size_t blasts = timesPlayed("Audio/BattleField/Battle/TheVanguards_blast");
    runUntil([&] { return !lord->skill3Phase; }, framesOf(0.2f));
    EXPECT_EQ(near->hp, 100000 - 15000);
    EXPECT_EQ(far->hp, 100000 - 15000) << "every hero-side unit";
    EXPECT_EQ(kin->hp, 0);
    EXPECT_EQ(kin->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(lord->state, UnitInterface::UnitStateIdle);
    EXPECT_EQ(timesPlayed("Audio/BattleField/Battle/TheVanguards_blast"), blasts + 1);
    bool particle = false;
    // The blast's particles have no member to ask for, so the field's children are searched by
    // type.
    for (engine::Node* child : field()->getChildren()) {
        particle = particle || dynamic_cast<engine::ParticleSystem*>(child);
    }
    EXPECT_TRUE(particle);
    runFrames(1);
    EXPECT_FALSE(lord->fireWall) << "the wall never outlives the phase";
}

// Only an arrival may cause the blast. A kin that is killed or taken off the field ends the phase
// too, but the ally keeps all its hit points.
TEST_F(FireLord, TheKinGoneAnyWayEndsThePhaseWithoutABlast) {
    struct Case {
        const char* name;
        void (*end)(UnitInterface& kin);
    };
    const Case cases[] = {
        {"killed", [](UnitInterface& kin) { kin.beAttacked(nullptr, 10000, false, 0); }},
        {"taken off the field", [](UnitInterface& kin) { kin.removeNow = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Emberion* lord = lordAt();
        ArenaUnit* ally = allyAt(300, 100000); // out of the lord's reach: it idles after the phase
        startFirePhase(lord);
        UnitInterface* kin = lord->cinderKin.get();
        ASSERT_NE(kin, nullptr);
        // This is the last use of the bare pointer, since the frames that follow may remove the
        // kin from the field.
        c.end(*kin);
        runFrames(2);
        EXPECT_FALSE(lord->skill3Phase);
        EXPECT_NE(lord->state, Boss::BossStateSkill3);
        runFrames(1);
        EXPECT_FALSE(lord->fireWall);
        EXPECT_EQ(ally->hp, 100000) << "no blast";
        lord->removeNow = true;
        ally->removeNow = true;
        runFrames(1);
    }
}

// While a walk over the unit lists is open, a newly made unit is held back and joins the list when
// the walk object goes out of scope. Adding it at once would change a list that is being iterated.
// The lord can reach its kin through its own member in the meantime.
TEST_F(FireLord, TheKinSummonedDuringAWalkJoinsTheEnemiesAfterIt) {
    Emberion* lord = lordAt();
    UnitInterface* kin = nullptr;
    {
        BattleField::ListWalk walk(field()); // an area hit's walk, say, while the skill event arrives
        lord->skill3();
        kin = lord->cinderKin.get();
        ASSERT_NE(kin, nullptr);
        EXPECT_FALSE(listed(field()->enemyUnits, kin));
    }
    EXPECT_TRUE(listed(field()->enemyUnits, kin));
}

// The fury kill hides and kills the kin in the hook itself, with no frame in between, while the
// wall is only checked after the next frame. The ally's untouched hit points show that this is not
// taken for an arrival.
TEST_F(FireLord, AFuryKillEndsTheFirePhaseWithItsKin) {
    Emberion* lord = lordAt();
    ArenaUnit* ally = allyAt(1240, 100000);
    startFirePhase(lord);
    engine::RefPtr<UnitInterface> kin(lord->cinderKin.get());
    furyKillStarts(lord);
    EXPECT_FALSE(lord->skill3Phase);
    EXPECT_FALSE(kin->isVisible());
    EXPECT_EQ(kin->state, UnitInterface::UnitStateDead);
    runFrames(1);
    EXPECT_FALSE(lord->fireWall);
    EXPECT_EQ(ally->hp, 100000);
}

// The first part checks the threshold: a fifth itself starts the charge, slightly more does not,
// and a fury kill holds it back even at a tenth. The second part follows one charge of 8 s through
// its release, which kills allies of 1000000 hit points near and far.
TEST_F(FireLord, TheCatalystChargesFromExactlyAFifthAndItsReleaseKillsEveryAlly) {
    struct Case {
        const char* name;
        float share;
        bool inFuryKill;
        bool charges;
    };
    const Case cases[] = {
        {"just above a fifth", 0.2f + 1.f / 150000, false, false},
        {"exactly a fifth", 0.2f, false, true},
        {"in a fury kill", 0.1f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Emberion* lord = lordAt();
        hero()->inFuryKill = c.inFuryKill;
        hitTo(lord, c.share);
        EXPECT_EQ(lord->catalystPhase, c.charges);
        EXPECT_EQ(lord->state == Boss::BossStateSkill4Begin, c.charges);
        // The bar need not exist on a lord that has not charged, so the pointer is tested before
        // its visibility.
        EXPECT_EQ(lord->catalystBarBg && lord->catalystBarBg->isVisible(), c.charges);
        hero()->inFuryKill = false;
        lord->removeNow = true;
        runFrames(1);
    }

    Emberion* lord = lordAt();
    ArenaUnit* near = allyAt(1240, 1000000);
    ArenaUnit* far = allyAt(300, 1000000);
    hitTo(lord, 0.2f);
    // Half of the 8 s charge gives 50 percent, and by then the begin animation has given way to
    // the loop.
    runSeconds(4.f);
    ASSERT_TRUE(lord->catalystBar);
    EXPECT_NEAR(lord->catalystBar->getPercent(), 50.f, 0.5f);
    bool dumped = false;
    for (const std::string& line : host::dumpTree(lord)) {
        dumped = dumped || line.find("percent=50") != std::string::npos;
    }
    EXPECT_TRUE(dumped) << "the dump shows the charge";
    EXPECT_EQ(lord->state, Boss::BossStateSkill4Loop);
    runUntil([&] { return lord->state == Boss::BossStateSkill4End; }, framesOf(4.1f));
    EXPECT_TRUE(lord->unleashing);
    EXPECT_FALSE(lord->catalystBarBg->isVisible());
    EXPECT_FLOAT_EQ(lord->catalystTimer, 0);
    // Between the end of the charge and the blast the lord takes no damage, so the hit of 1000
    // must leave this value as it is. The same hit after the blast counts again.
    const int32_t hp = lord->hp;
    lord->beAttacked(nullptr, 1000, true, 0);
    EXPECT_EQ(lord->hp, hp) << "nothing in the 0.4 s before the blast";
    // 0.35 s is still inside the 0.4 s delay and 0.45 s is past it, which places the blast between
    // the two checks.
    runSeconds(0.35f);
    EXPECT_EQ(near->hp, 1000000);
    runSeconds(0.1f);
    EXPECT_EQ(near->hp, 0);
    EXPECT_EQ(far->hp, 0);
    EXPECT_FALSE(lord->unleashing);
    lord->beAttacked(nullptr, 1000, true, 0);
    EXPECT_EQ(lord->hp, hp - 1000);
}

// The charge is paused, not lost: the timer keeps its value while the phase is off. A hit resumes
// it only once the fury flag is down, so 3 s done before the kill leave exactly 8 - 3 = 5 s to
// run.
TEST_F(FireLord, AFuryKillStopsTheChargeAndTheNextHitResumesItOnTheSameBar) {
    Emberion* lord = lordAt();
    ArenaUnit* ally = allyAt(1240, 1000000);
    hitTo(lord, 0.15f);
    engine::RefPtr<engine::Sprite> bar(lord->catalystBarBg.get());
    runSeconds(3.f);
    furyKillStarts(lord);
    EXPECT_FALSE(lord->catalystPhase);
    EXPECT_FALSE(bar->isVisible());
    const float charged = lord->catalystTimer;
    EXPECT_NEAR(charged, 3.f, 0.02f);
    runSeconds(2.f);
    EXPECT_FLOAT_EQ(lord->catalystTimer, charged) << "kept";
    lord->beAttacked(nullptr, 100, false, 0);
    EXPECT_FALSE(lord->catalystPhase) << "not during the fury kill";
    hero()->inFuryKill = false;
    lord->beAttacked(nullptr, 100, false, 0);
    EXPECT_TRUE(lord->catalystPhase);
    EXPECT_EQ(lord->catalystBarBg.get(), bar.get()) << "one bar, shown again";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(runUntil([&] { return lord->unleashing; }, framesOf(5.1f)), framesOf(5.f)) << "the rest of 8 s";
    runSeconds(0.45f);
    EXPECT_EQ(ally->hp, 0);
}

TEST_F(FireLord, ItsDeathHidesTheCatalystBar) {
    Emberion* lord = lordAt();
    // A tenth is below the threshold, so the charge starts and there is a visible bar for the
    // death to hide.
    hitTo(lord, 0.1f);
    ASSERT_TRUE(lord->catalystBarBg);
    lord->beAttacked(nullptr, lord->hp, false, 0);
    EXPECT_EQ(lord->state, UnitInterface::UnitStateDead);
    EXPECT_FALSE(lord->catalystBarBg->isVisible());
}

// The bomb is counted down on the hero, so it works on without the lord. Its 3000 damage is split
// among those within 150 px: the hero and two allies make 1000 each, and the ally at 151 px is
// spared.
TEST_F(FireLord, TheBombOnTheHeroGoesOffWithOneSecondLeftAlsoAfterTheLordHasGone) {
    for (const bool lordDies : {false, true}) {
        SCOPED_TRACE(lordDies ? "the lord dead and gone" : "the lord on the field");
        Emberion* lord = lordAt();
        const engine::RefPtr<Emberion> held(lord); // looked at after its death sequence
        Hero* fighter = placeHero(HERO_X);
        ASSERT_NE(fighter, nullptr);
        fighter->maxHp = fighter->hp = 1000000;
        ArenaUnit* left = allyAt(HERO_X - 150, 100000);
        ArenaUnit* right = allyAt(HERO_X + 100, 100000);
        ArenaUnit* beyond = allyAt(HERO_X + 151, 100000);
        lord->skill2();
        ASSERT_TRUE(fighter->bombAttached);
        ASSERT_TRUE(fighter->bombLabel);
        EXPECT_EQ(fighter->bombLabel->getString(), "6");
        if (lordDies) {
            lord->beAttacked(nullptr, lord->hp, false, 0);
            runFrames(1);
            EXPECT_FALSE(listed(field()->enemyUnits, lord));
            EXPECT_EQ(Emberion::getQexFromBattleField(), nullptr);
        }
        runUntil([&] { return !fighter->bombAttached; }, framesOf(12));
        EXPECT_LE(fighter->bombCountDown, 1.f);
        // The count may pass 1 by less than two frames of 1/60 s, so the explosion has to come
        // right after the crossing and not at 0.
        EXPECT_GT(fighter->bombCountDown, 1.f - 1.f / 30);
        EXPECT_LT(fighter->hp, 1000000);
        EXPECT_EQ(left->hp, 100000 - 1000) << "3000 shared by three";
        EXPECT_EQ(right->hp, 100000 - 1000);
        EXPECT_EQ(beyond->hp, 100000);
        for (UnitInterface* unit : std::vector<UnitInterface*>{fighter, left, right, beyond}) {
            unit->removeNow = true;
        }
        lord->removeNow = true;
        runFrames(1);
        // The scheduler belongs to the shared director, so a time scale left by this pass would
        // carry over into the next one.
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    }
}

// The skill looks at the field's hero and not at the controlled unit. With no hero on the field it
// attaches nothing, which the unchanged number of children shows.
TEST_F(FireLord, TheBombIsForTheHeroOnlyNotForASteeredAssistingHero) {
    Emberion* lord = lordAt();
    ArenaUnit* steered = allyAt(HERO_X, 100000);
    field()->hero.reset(); // a stage where the player steers an assisting hero has no hero
    field()->controlledUnit = steered;
    const size_t children = steered->getChildrenCount();
    lord->skill2();
    EXPECT_EQ(steered->getChildrenCount(), children);
    EXPECT_FALSE(hero()->bombAttached);
}

// The lookup goes by the field as it is now, so it gives null before a lord is listed and again
// one frame after its removal. Callers have to be ready for null, as a bomb may outlast its lord.
TEST_F(FireLord, TheBombsAttackerIsTheListedFireLordOrNone) {
    EXPECT_EQ(Emberion::getQexFromBattleField(), nullptr);
    allyAt(800);
    Emberion* lord = lordAt();
    EXPECT_EQ(Emberion::getQexFromBattleField(), lord);
    lord->removeNow = true;
    runFrames(1);
    EXPECT_EQ(Emberion::getQexFromBattleField(), nullptr);
}

} // namespace
