/*
 * The tests fly shots in a headless battle and check where they go, what they strike and when they
 * leave the playfield. A stunned unit with chosen projectile settings does the shooting: a test
 * either creates its Projectile by hand, places it and launches it, or lets the unit fire and
 * picks the shot off the playfield's list. Frames then run by count or until a condition holds.
 * The flight tests keep the shooter off the unit lists, while the hit tests list both sides and
 * compare hit points. Hit tests that loop over cases clear their units with removeNow before the
 * next case.
 */
#include "game/units/Projectile.h"
#include "engine/actions/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/VessaranPrisonCar.h"
#include "game/menu/MainMenuScene.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using testsupport::ArenaUnit;

// The helpers fix the numbers the tests calculate with: a shooter strikes for 30 and a target
// stands still, so the place and damage of a hit follow from the shot's start, distance and flight
// time.
class Projectiles : public testsupport::BattleArena {
protected:
    // "arrow.png" is 90 px wide: the tip of an unscaled shot is 45 px ahead of its x.
    static constexpr float TIP = 45.f;

    // Frames needed to cover a time at 60 frames a second, rounded up: 0.26 s is 15.6 frames and
    // gives 16. The 0.001 taken off first keeps a product that float rounding left a hair above a
    // whole number from costing one frame more, so 0.4 s gives 24 and not 25.
    static int framesOf(float seconds) { return static_cast<int>(std::ceil(seconds * 60.f - 0.001f)); }

    // A unit that shoots `type` over `distance` px in `flightTime` s and does nothing else (it is stunned,
    // so the playfield does not update it); listed on its side at x when `listed`.
    ArenaUnit* shooter(bool enemy, float x, int32_t type, int32_t distance, float flightTime,
                       bool listed = true, const std::function<void(ArenaUnit&)>& configure = nullptr) {
        ArenaUnit* unit = makeUnit(FIGHTER, enemy, 100, [&](ArenaUnit& made) {
            made.attackRange = 10;
            made.attackPower = 30;
            made.halfWidth = 50;
            made.projectileInfo.imageName = "arrow.png";
            // A shot travels the attack range plus this extra distance. With the range set to 10
            // above, a request for 300 px stores 290 and the shot gets 300 back, which the flight
            // test confirms on shot->distance.
            made.projectileInfo.extraDistance = distance - 10;
            made.projectileInfo.flightTime = flightTime;
            made.projectileInfo.type = type;
            // The test's own settings come last, so they can replace any default set above, such
            // as clearing the image name for an animated shot.
            if (configure) {
                configure(made);
            }
        });
        if (listed) {
            place(unit, x);
        } else {
            // An unlisted unit still needs a parent and a position: it is drawn on the playfield
            // and can serve as the source of a shot, but it is in neither side's list and so takes
            // no part in hit tests.
            field()->addChild(unit);
            unit->setPosition(x, 145);
        }
        // The stun keeps the unit from attacking by itself, so the shots on the playfield are the
        // ones a test asked for.
        unit->isStunned = true;
        return unit;
    }

    // An opponent that stands still and never strikes.
    ArenaUnit* target(bool enemy, float x, int32_t hitPoints) {
        // The hit points decide what a test can see: 20 die from one shot of 30, 100 survive it
        // and show 70, and 1000 last through several hits of a piercing shot.
        return place(makeUnit(FIGHTER, enemy, hitPoints,
                              [](ArenaUnit& unit) {
                                  unit.speed = 0;
                                  unit.attackPower = 0;
                                  unit.attackRange = 0;
                                  unit.halfWidth = 50;
                              }),
                     x);
    }

    // The shot the unit just fired on the playfield, held so that the test may read it once it is gone.
    engine::RefPtr<Projectile> fire(UnitInterface* unit) {
        // remoteAttack puts the new shot on the playfield's list, where it is the last entry. This
        // holds outside the walk of the shots; one fired during the walk is listed only
        // afterwards, so a test must not call this from inside a hit.
        unit->remoteAttack();
        EXPECT_FALSE(field()->projectiles.empty());
        // With nothing listed, back() would be undefined behaviour, so the failure is recorded
        // above and an empty reference is returned. Callers stop on it with ASSERT_TRUE before
        // they read the shot.
        return field()->projectiles.empty() ? engine::RefPtr<Projectile>() : field()->projectiles.back();
    }

    static Fort* fortAt(Fort::FortType type, float x, int32_t hitPoints) {
        Fort* fort = Fort::create(type);
        // Full and current hit points are set together, so the damage a fort took is simply the
        // starting number minus hp.
        fort->maxHp = fort->hp = hitPoints;
        fort->setPosition(x, 64);
        return fort;
    }

    // Brings an angle into the range from -180 to 180, so that rotations can be compared whatever
    // number of full turns they hold: 340 becomes -20 and 725 becomes 5.
    static float normalised(float degrees) { return std::remainder(degrees, 360.f); }
};

// An enemy that, the moment a shot hits it, fires back and calls a second unit onto the field: both
// arrive in the middle of the playfield's walk of the shots.
class Retaliator : public ArenaUnit {
public:
    // The fields are filled in before initAndAutorelease, so that initialisation already finds the
    // skeleton path, the side and the event helper. The return shot flies 10 + 590 = 600 px in 1
    // s, as fast as the archer's shot that provokes it, and strikes for 40 so that its damage
    // differs from the usual 30.
    static Retaliator* create(const std::string& skeletonPath, UnitInterface* reinforcement) {
        auto* unit = new Retaliator();
        unit->m_pReinforcement = reinforcement;
        unit->eventHelper.reset(new testsupport::ArenaEventHelper(unit));
        unit->skeletonRes = skeletonPath;
        unit->isEnemy = true;
        unit->facing = -1;
        unit->maxHp = unit->hp = 1000;
        unit->speed = 0;
        unit->attackPower = 40;
        unit->attackRange = 10;
        unit->halfWidth = 50;
        unit->projectileInfo.imageName = "arrow.png";
        unit->projectileInfo.extraDistance = 590;
        unit->projectileInfo.flightTime = 1.f;
        unit->projectileInfo.type = 1;
        return engine::initAndAutorelease(unit);
    }

    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override {
        // The damage is taken first, so the hit points have already dropped when the return shot
        // is fired, and a test waiting for that drop finds the shot and the reinforcement in the
        // same frame.
        UnitInterface::beAttacked(attacker, damage, showEffect, effect);
        if (m_pReinforcement) {
            remoteAttack();
            BattleScene::s_ptrBattleScene->battleField->enlistUnit(m_pReinforcement);
            // Clearing the pointer makes this a single response: later hits do damage but fire no
            // further shot and do not enlist the unit a second time.
            m_pReinforcement = nullptr;
        }
    }

private:
    Retaliator() = default;
    UnitInterface* m_pReinforcement = nullptr; // until it is called in; the test's placed child holds it
};

// --- flights, without hit tests: the shooter is off the lists.

struct FlightCase {
    const char* name;
    int32_t type;
    bool enemy;
    int32_t distance;
    float flightTime;
    engine::Vec2 landing; // from the start
    float lyingTime;      // seconds a landed shot lies inactive before it is used
    float spinAtLanding;  // rotation when it lands
};

TEST_F(Projectiles, EachKindFliesItsPathAndIsUsedAtItsEnd) {
    // The landing points are offsets from x 1000, y 200, with the sign of x giving the direction.
    // The arcing arrow is asked for an odd 301 px and lands after 300. The two arrows end 20 and
    // 35 px below their start and lie for LANDED_TIME, whereas the balls keep their height and are
    // used at once. The spinning ball turns 1080 degrees in 5 s, so 0.5 s brings it to 108.
    const FlightCase cases[] = {
        {"arcing arrow flying left", 2, true, 301, 0.5f, {-300, -20}, Projectile::LANDED_TIME, 0},
        {"flat arrow", 9, false, 200, 0.4f, {200, -35}, Projectile::LANDED_TIME, 15},
        {"spinning ball", 0, false, 300, 0.5f, {300, 0}, 0, 1080 * 0.5f / 5},
        {"plain ball flying left", 1, true, 300, 0.5f, {-300, 0}, 0, 0},
    };
    for (const FlightCase& flight : cases) {
        SCOPED_TRACE(flight.name);
        ArenaUnit* unit = shooter(flight.enemy, 1000, flight.type, flight.distance, flight.flightTime, false);
        Projectile* shot = Projectile::create(unit);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->direction, flight.enemy ? -1 : 1);
        EXPECT_EQ(shot->distance, flight.distance);
        // The shot is added and placed before it is launched, since its path is measured from
        // where it stands at launch. It is not put on the playfield's list of shots, so nothing
        // tests it for hits.
        field()->addChild(shot);
        shot->setPosition(1000, 200);
        shot->launchProjectile();

        // One frame beyond the flight time makes sure the last step of the movement has been taken
        // before the landing point is read.
        runFrames(framesOf(flight.flightTime) + 1);
        EXPECT_NEAR(shot->getPositionX(), 1000 + flight.landing.x, 0.01f);
        EXPECT_NEAR(shot->getPositionY(), 200 + flight.landing.y, 0.01f);
        // The arcing arrow is left out because its angle follows its path, which has a test of its
        // own. For the others, one frame of spin is 1080 / 5 / 60 = 3.6 degrees, which the
        // tolerance of 3.7 just admits; a shot that lands at angle 0 must not have turned at all.
        if (flight.type != 2) {
            // The spin outlasts the flight: one frame more of 1080 degrees in 5 s.
            EXPECT_NEAR(normalised(shot->getRotation()), flight.spinAtLanding,
                        flight.spinAtLanding > 0 ? 3.7f : 0.f);
        }
        // Landing and being used are two separate steps for an arrow: active goes off at once,
        // while used follows when the lying time has run out. A ball has a lying time of 0 and
        // skips this block.
        if (flight.lyingTime > 0) {
            EXPECT_FALSE(shot->active) << "landed: it hits nothing more";
            EXPECT_FALSE(shot->used) << "it lies where it landed";
            runFrames(framesOf(flight.lyingTime) + 1);
        }
        EXPECT_TRUE(shot->used);
        // The shot is on no list that would drop it once used, so the test takes it off the
        // playfield itself before the next case.
        shot->removeFromParent();
    }
}

// The shot has a distance of 500 px and a flight time of 0.5 s, yet 2 s later it has neither moved
// nor been used up, so for this kind the end of the flight time does not end the shot.
TEST_F(Projectiles, AShotOfKindSixStaysWhereItWasPlacedUntilAHit) {
    ArenaUnit* unit = shooter(false, 400, 6, 500, 0.5f);
    engine::RefPtr<Projectile> shot = fire(unit);
    ASSERT_TRUE(shot);
    const engine::Vec2 start = shot->getPosition();
    runSeconds(2.f);
    EXPECT_EQ(shot->getPosition(), start);
    EXPECT_FALSE(shot->used);
    // The opponent appears at 420, between the shooter at 400 and the tip at 445, so the next hit
    // test finds it within reach. One hit of 30 takes it from 100 to 70.
    ArenaUnit* enemy = target(true, 420, 100);
    runFrames(1);
    EXPECT_EQ(enemy->hp, 70);
    runFrames(1);
    EXPECT_TRUE(field()->projectiles.empty()) << "used by the hit and removed";
}

TEST_F(Projectiles, AnAnimatedShotPlaysItsFramesAtItsScaledFirstFramesSize) {
    ArenaUnit* unit = shooter(false, 400, 1, 300, 1.f, false, [](ArenaUnit& made) {
        // The image name has to go, since the frames are to be shown in its place; the scale of
        // 0.5 then halves the size of the first frame.
        made.projectileInfo.imageName.clear();
        made.projectileInfo.scale = 0.5f;
        for (int frame = 1; frame <= 8; ++frame) {
            made.projectileInfo.frameNames.push_back("stun_effect" + std::to_string(frame) + ".png");
        }
    });
    Projectile* shot = Projectile::create(unit);
    ASSERT_NE(shot, nullptr);
    field()->addChild(shot);
    const engine::SpriteFrame* first =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("stun_effect1.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shot->getContentSize(), first->getOriginalSize() * 0.5f);
    // Two and a half frame times are 0.13 s. The third frame shows from 0.104 s to 0.156 s, so the
    // check falls in its middle and a rounding error cannot tip it over. Eight further frame times
    // are one full round and must lead back to the same frame.
    runSeconds(0.052f * 2.5f);
    EXPECT_EQ(shot->getSpriteFrameName(), "stun_effect3.png") << "0.052 s a frame";
    runSeconds(0.052f * 8);
    EXPECT_EQ(shot->getSpriteFrameName(), "stun_effect3.png") << "round and round";
}

TEST_F(Projectiles, TheArcingArrowPointsAlongItsFlightAndKeepsWhatOthersMoveIt) {
    ArenaUnit* unit = shooter(false, 400, 2, 400, 1.f, false);
    Projectile* shot = Projectile::create(unit);
    field()->addChild(shot);
    shot->setPosition(400, 200);
    shot->launchProjectile();
    // A second movement runs beside the flight. If the flight set absolute positions, these 50 px
    // would be lost; they have to survive to the landing at 200 - 20 + 50 = 230.
    shot->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, 50)));

    // The checks fall at a quarter and at three quarters of the 1 s flight, on either side of the
    // top of the arc. A negative rotation raises the nose of a shot that flies to the right.
    runSeconds(0.25f);
    EXPECT_LT(normalised(shot->getRotation()), -10.f) << "nose up while it climbs";
    runSeconds(0.5f);
    EXPECT_GT(normalised(shot->getRotation()), 10.f) << "nose down while it falls";
    // This quarter completes the second of flight, and the shot lands at 400 + 400 = 800.
    runFrames(framesOf(0.25f) + 1);
    EXPECT_NEAR(shot->getPositionX(), 800, 0.01f);
    EXPECT_NEAR(shot->getPositionY(), 200 - 20 + 50, 0.01f) << "the other move is carried along";
}

// --- hits on the playfield

TEST_F(Projectiles, AShotHitsTheFirstOpponentAheadOnceItsTipReachesItIgnoringOneBehind) {
    ArenaUnit* archer = shooter(false, 400, 1, 600, 1.f); // 600 px/s from x 400
    ArenaUnit* behind = target(true, 300, 100);
    ArenaUnit* ahead = target(true, 700, 20);
    engine::RefPtr<Projectile> shot = fire(archer);
    ASSERT_TRUE(shot);
    // The weak reference does not keep the shot alive, so it can show at the end that the test's
    // own reference was the last one.
    const engine::WeakRef<Projectile> flying(shot.get());

    // The tip reaches x 700 when the shot is at 655: 255 px into its flight.
    runUntil([&] { return ahead->hp < 20; }, framesOf(1.f));
    // At 600 px/s a shot moves 10 px a frame, so the tip must be somewhere from 700 to 710 in the
    // frame of the hit. A tip short of 700 would mean a hit too early, one past 710 a hit too
    // late.
    EXPECT_GE(shot->getPositionX() + TIP, 700.f);
    EXPECT_LT(shot->getPositionX() + TIP, 700.f + 600.f / 60 + 0.01f) << "not a frame late";
    EXPECT_EQ(ahead->hp, 0) << "30 damage on 20 hit points";
    EXPECT_EQ(ahead->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(behind->hp, 100);
    EXPECT_TRUE(shot->used);
    EXPECT_TRUE(field()->projectiles.empty()) << "removed in the frame of its hit";
    EXPECT_EQ(shot->getParent(), nullptr);
    shot.reset();
    EXPECT_TRUE(flying.expired()) << "off its parent and the list, nothing else holds it";
}

// Both targets have 1000 hit points so that they outlive the hits and stay in the shot's way.
// Neither blocks the other: the second is struck although the first stands before it.
TEST_F(Projectiles, APiercingShotHitsEachEnemyOnceEveryHalfSecondAndFliesOn) {
    ArenaUnit* hero = shooter(false, 100, 13, 400, 2.f, true, [](ArenaUnit& unit) { unit.isHero = true; });
    ArenaUnit* first = target(true, 300, 1000);
    ArenaUnit* second = target(true, 360, 1000);
    engine::RefPtr<Projectile> shot = fire(hero);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->piercing);

    std::vector<unsigned int> firstHits;
    std::vector<unsigned int> secondHits;
    int32_t firstHp = first->hp;
    int32_t secondHp = second->hp;
    // The condition doubles as a recorder: on each call it compares the hit points with the last
    // ones seen and notes the frame number when they dropped. It ends the run when the shot is
    // used, and the limit of 2.5 s leaves half a second beyond the flight.
    runUntil(
        [&] {
            if (first->hp != firstHp) {
                firstHits.push_back(frameNumber());
                firstHp = first->hp;
            }
            if (second->hp != secondHp) {
                secondHits.push_back(frameNumber());
                secondHp = second->hp;
            }
            return shot->used;
        },
        framesOf(2.5f));
    // From x 100 at 200 px/s the tip reaches 300 at 0.775 s and 360 at 1.075 s; both stay between the
    // shooter and the tip until the flight ends at 2 s, hit once per mark.
    ASSERT_EQ(firstHits.size(), 3u);
    // The first is hit at about 0.775, 1.275 and 1.775 s, the second at 1.075 and 1.575 s. Its
    // third hit would be due at 2.075 s, when the flight is already over.
    ASSERT_EQ(secondHits.size(), 2u);
    for (const std::vector<unsigned int>* hits : {&firstHits, &secondHits}) {
        for (size_t i = 1; i < hits->size(); ++i) {
            EXPECT_NEAR(static_cast<int>((*hits)[i] - (*hits)[i - 1]), 30, 1) << "hit " << i;
        }
    }
    EXPECT_EQ(first->hp, 1000 - 3 * 30);
}

TEST_F(Projectiles, AShotWhoseShooterLeftTheFieldFliesOnHarmless) {
    // The two ways of leaving differ in what remains: removeNow takes the unit out altogether,
    // while a unit at 0 hit points stays on its parent for a while. The shot has to be harmless in
    // both cases.
    const std::pair<const char*, std::function<void(ArenaUnit&)>> departures[] = {
        {"taken out at once", [](ArenaUnit& unit) { unit.removeNow = true; }},
        {"dead, fading on its parent", [](ArenaUnit& unit) { unit.hp = 0; }},
    };
    for (const auto& departure : departures) {
        SCOPED_TRACE(departure.first);
        ArenaUnit* archer = shooter(false, 400, 1, 600, 1.f);
        ArenaUnit* enemy = target(true, 700, 100);
        engine::RefPtr<Projectile> shot = fire(archer);
        ASSERT_TRUE(shot);
        departure.second(*archer);
        // By x 800 the tip is well past the opponent at 700, so untouched hit points mean that the
        // hit was passed over and not merely still to come. The flight then has to end in the
        // usual way and empty the list.
        runUntil([&] { return shot->getPositionX() > 800; }, framesOf(1.f));
        EXPECT_EQ(enemy->hp, 100);
        runUntil([&] { return field()->projectiles.empty(); }, framesOf(1.f));
        enemy->removeNow = true;
        runFrames(1);
    }
}

TEST_F(Projectiles, AShotFiredAndAUnitCalledInByAHitJoinTheirListsAfterTheShotsWalk) {
    ArenaUnit* archer = shooter(false, 400, 1, 600, 1.f);
    ArenaUnit* reinforcement = makeUnit(FIGHTER, true, 100);
    // The reinforcement is on the playfield but in no list, so nothing updates or targets it until
    // the retaliator enlists it.
    field()->addChild(reinforcement);
    reinforcement->setPosition(900, 145);
    Retaliator* retaliator = place(Retaliator::create(FIGHTER, reinforcement), 700);
    engine::RefPtr<Projectile> shot = fire(archer);
    ASSERT_TRUE(shot);

    runUntil([&] { return retaliator->hp < 1000; }, framesOf(1.f));
    ASSERT_EQ(field()->projectiles.size(), 1u) << "the archer's used shot gone, the return shot listed";
    // The list holds one shot, so the front entry is the return shot. It is kept by reference
    // because it will be used up before the test ends.
    engine::RefPtr<Projectile> returnShot = field()->projectiles.front();
    EXPECT_NE(returnShot.get(), shot.get());
    EXPECT_EQ(returnShot->direction, -1);
    // A count of exactly 1 catches both failures: a unit lost because it was enlisted during the
    // walk, and a unit entered twice.
    EXPECT_EQ(std::count(field()->enemyUnits.begin(), field()->enemyUnits.end(), reinforcement), 1);

    runUntil([&] { return archer->hp < 100; }, framesOf(1.f));
    EXPECT_EQ(archer->hp, 100 - 40) << "the queued shot is hit-tested from the next walk on";
    EXPECT_TRUE(field()->projectiles.empty());
}

TEST_F(Projectiles, ShotsHitTheOpposingFortOnceTheirTipReachesIt) {
    struct FortCase {
        const char* name;
        bool enemyShot;
        float shooterX;
        float fortX;
        float tipAtHit; // the tip's x at which the fort is reached
    };
    const FortCase cases[] = {
        {"an enemy shot: 150 px right of the hero fort", true, 1000, 300, 450},
        {"a player shot: at the enemy fort's x", false, 400, 1000, 1000},
    };
    field()->curGoal.goalType = StageConfigBaseInfor::GoalDestroyEnemyFort; // the enemy fort takes full hits
    for (const FortCase& fortCase : cases) {
        SCOPED_TRACE(fortCase.name);
        engine::RefPtr<Fort> fort =
            fortAt(fortCase.enemyShot ? Fort::HeroFortType : Fort::EnemyFortType, fortCase.fortX, 1000);
        (fortCase.enemyShot ? field()->heroFort : field()->enemyFort) = fort;
        ArenaUnit* archer = shooter(fortCase.enemyShot, fortCase.shooterX, 1, 900, 1.5f);
        engine::RefPtr<Projectile> shot = fire(archer);
        ASSERT_TRUE(shot);
        runUntil([&] { return fort->hp < 1000; }, framesOf(1.5f));
        // The tip lies in the direction of flight: 45 px to the right for a player's shot, 45 px
        // to the left for an enemy's. The tolerance is one frame at 900 / 1.5 = 600 px/s, which is
        // 10 px.
        const float tip = shot->getPositionX() + TIP * static_cast<float>(shot->direction);
        EXPECT_NEAR(tip, fortCase.tipAtHit, 600.f / 60 + 0.01f);
        EXPECT_EQ(fort->hp, 1000 - 30);
        EXPECT_TRUE(shot->used);
        archer->removeNow = true;
        runFrames(2);
    }
}

TEST_F(Projectiles, AShotThatHitsThePrisonCarHitsNothingElse) {
    engine::RefPtr<VessaranPrisonCar> car = VessaranPrisonCar::create();
    car->setPosition(600, 175);
    field()->addChild(car.get());
    field()->prisonCar = car.get();
    // The car is reached at tip 565, the hero fort at 415 + 150: in the same step.
    field()->heroFort = fortAt(Fort::HeroFortType, 415, 1000);
    // The shot comes from the right at full 600 px/s, so car and fort come within reach in one
    // frame and the order of the hit tests decides which is struck.
    ArenaUnit* archer = shooter(true, 1000, 1, 900, 1.5f);
    engine::RefPtr<Projectile> shot = fire(archer);
    ASSERT_TRUE(shot);
    runUntil([&] { return shot->used; }, framesOf(1.5f));
    EXPECT_EQ(car->hp, VessaranPrisonCar::CAR_HP - 30);
    EXPECT_EQ(field()->heroFort->hp, 1000) << "a used shot hits nothing more";
}

TEST_F(Projectiles, AKnockBackShotPushesASoldierByItsKindsDistanceAndABossBy50UnlessLured) {
    struct KnockBackCase {
        const char* name;
        int32_t soldierKind; // -1: a boss
        int32_t gameMode;
        float pushed;
    };
    const KnockBackCase cases[] = {
        {"a grunt", Soldier::Grunt, StageConfigBaseInfor::NormalMode, 140},
        {"a crag titan", Soldier::CragTitan, StageConfigBaseInfor::NormalMode, 70},
        {"a boss", -1, StageConfigBaseInfor::NormalMode, 50},
        {"a boss being lured", -1, StageConfigBaseInfor::HookBossMode, 0},
    };
    for (const KnockBackCase& knockBack : cases) {
        SCOPED_TRACE(knockBack.name);
        // The mode sits in a shared manager and outlasts a case, so each case sets its own before
        // the shot is fired.
        EnemyCreateManager::getInstance()->gameMode = knockBack.gameMode;
        ArenaUnit* archer = shooter(false, 400, 10, 800, 1.f);
        UnitInterface* struck = nullptr;
        // A boss is marked with -1, which must not be used as an index into the skeleton tables;
        // it is an arena unit with isBoss set instead. A soldier's skeleton is cached at its
        // kind's scale before the soldier is created.
        if (knockBack.soldierKind >= 0) {
            const auto kind = static_cast<Soldier::SoldierType>(knockBack.soldierKind);
            cacheSkeleton(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind]);
            Soldier* soldier = Soldier::CreateSoldier(kind);
            ASSERT_NE(soldier, nullptr);
            // With no speed of its own the soldier moves by the push alone, so its final x gives
            // the pushed distance directly.
            soldier->speed = 0;
            soldier->maxHp = soldier->hp = 1000;
            struck = place(soldier, 900);
        } else {
            struck = target(true, 900, 1000);
            struck->isBoss = true;
        }
        fire(archer);
        runUntil([&] { return struck->hp < 1000; }, framesOf(1.f));
        // The push takes time after the hit, so the position is read 0.3 s later, when it has come
        // to rest.
        runSeconds(0.3f);
        EXPECT_NEAR(struck->getPositionX(), 900 + knockBack.pushed, 0.01f) << "against its facing (left)";
        archer->removeNow = struck->removeNow = true;
        runFrames(1);
    }
}

// --- the menus' display shots

TEST_F(Projectiles, AMenuShotNeedsALiveMainMenuAndLeavesItsListOnceUsed) {
    ArenaUnit* preview = shooter(false, 400, 1, 300, 0.5f, false);
    // The order 7 is there to be recognised: the shot is expected one above it, at 8, and so in
    // front of the unit that fires it.
    preview->setLocalZOrder(7);
    // The number of children is taken before the call, so that a shot added without a menu would
    // show up even if it were in no list.
    const size_t children = field()->getChildrenCount();
    preview->remoteAttackInMainMenu();
    EXPECT_EQ(field()->getChildrenCount(), children) << "no menu: no shot";
    EXPECT_TRUE(field()->projectiles.empty());

    MainMenuScene* menu = MainMenuScene::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    preview->remoteAttackInMainMenu();
    ASSERT_EQ(menu->projectiles.size(), 1u);
    // This plain pointer does not keep the shot alive. It is read while the menu still lists the
    // shot and not touched after removeUsedProjectile.
    Projectile* shot = menu->projectiles.front().get();
    EXPECT_EQ(shot->getParent(), preview->getParent());
    EXPECT_EQ(shot->getLocalZOrder(), 8);
    EXPECT_TRUE(field()->projectiles.empty()) << "never hit-tested";
    // The flight takes 0.5 s, so at 0.6 s the shot is used. It stays in the menu's list until
    // removeUsedProjectile is called.
    runSeconds(0.6f);
    ASSERT_TRUE(shot->used);
    menu->removeUsedProjectile();
    EXPECT_TRUE(menu->projectiles.empty());
}

} // namespace
