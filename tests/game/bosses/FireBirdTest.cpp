/*
 * Tests a bird boss that pulls the hero's side towards burning walls and lays eggs that hatch into
 * fighters. Most tests pin the bird with speed 0 and start the pull or the egg directly, then run
 * frames and read positions, health, the camera override and the field's children. The pull has
 * several ways to end: its time, a fury kill, death or the bird leaving. The tests check that the
 * camera is released in each of them. An egg leaves the field's egg list before it leaves the
 * scene, and a chick enters the scene before it joins the enemies.
 */
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Pyrelle.h"
#include "game/bosses/PyrelleEgg.h"
#include "game/units/Soldier.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The fire bird standing at 1500 (front edge 1396.5, reach 450): its walls stand at 700 and 1410.
class FireBird : public BossArena {
protected:
    // The walls stand 800 and 90 px in front of the bird: 1500 - 800 = 700 and 1500 - 90 = 1410.
    static constexpr float BIRD_X = 1500.f;

    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
    }

    Pyrelle* birdAt(float x = BIRD_X) {
        Pyrelle* bird = kindAt<Pyrelle>(Boss::PyrelleType, x);
        bird->speed = 0;
        return bird;
    }
    // A hero-side unit that the pull leaves where it stands.
    ArenaUnit* totemAt(float x) {
        ArenaUnit* totem = allyAt(x, 1000000);
        totem->isTotem = true;
        return totem;
    }
    // The pull as its skill event starts it, the bird in its pull loop.
    void startPull(Pyrelle* bird) {
        bird->setState(Boss::BossStateSkill1Loop, "skill1_2", true);
        // Both walls and the camera override exist as soon as this call returns; no frame is
        // needed, and the tests check them directly after it.
        bird->skill();
    }
    bool cameraFollows() const { return battleScene()->cameraFollowOverride; }
    // Counts children of the field and not the enemy list, so a chick that has hatched but has not
    // joined the fight is included.
    size_t soldiersOnField() const {
        size_t count = 0;
        for (engine::Node* child : field()->getChildren()) {
            count += dynamic_cast<Soldier*>(child) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FireBird, WalksItsNineStepsAndShootsItsOwnShots) {
    Pyrelle* bird = birdAt();
    totemAt(1100); // in reach, neither pulled nor burnt
    std::vector<int> entered;
    int before = bird->state;
    bool shot = false;
    runUntil(
        [&] {
            // Records a state only on the frame it is entered. Two equal entries in a row
            // therefore mean that the bird passed through another state between them. The pull
            // loop is a state of its own and is not recorded.
            const int now = bird->state;
            const bool attackOrSkill = now == UnitInterface::UnitStateAttack ||
                                       now == Boss::BossStateSkill1 || now == Boss::BossStateSkill2;
            if (now != before && attackOrSkill) {
                entered.push_back(now);
            }
            before = now;
            // A projectile is in this list only for a while, so the list is searched on each frame
            // and a hit is remembered.
            for (const engine::RefPtr<Projectile>& projectile : field()->projectiles) {
                shot = shot || (projectile->shooter.get() == bird && projectile->type == 14);
            }
            return entered.size() == 10;
        },
        framesOf(120));
    // The nine steps are 5, 2, 2, 6, 5, 2, 2, 2, 6. The tenth entry is 5 once more, which shows
    // that the order starts over.
    const std::vector<int> order = {5, 2, 2, 6, 5, 2, 2, 2, 6, 5};
    EXPECT_EQ(entered, order) << "and around again";
    EXPECT_TRUE(shot);
    EXPECT_EQ(bird->getAttackerEffect(), 4);
    EXPECT_FALSE(field()->eggProps.empty()) << "its eggs";
}

TEST_F(FireBird, PullsTheHeroSideButTotemsLeftToTheMarginForTenSecondsThenEndsIt) {
    Pyrelle* bird = birdAt();
    ArenaUnit* ally = allyAt(800, 1000000);
    ArenaUnit* totem = totemAt(1000);
    startPull(bird);
    ASSERT_TRUE(bird->farWall && bird->nearWall);
    EXPECT_EQ(bird->farWall->getPosition(), engine::Vec2(700, bird->getPositionY() - 110));
    EXPECT_EQ(bird->nearWall->getPosition(), engine::Vec2(1410, bird->getPositionY() - 110));
    EXPECT_TRUE(cameraFollows());
    runSeconds(1.f);
    EXPECT_NEAR(ally->getPositionX(), 620, 0.5f) << "180 px a second";
    EXPECT_FLOAT_EQ(totem->getPositionX(), 1000);
    EXPECT_EQ(totem->hp, 1000000);
    runSeconds(4.f);
    // At 180 px a second, four more seconds would carry the ally from 620 to -100; the margin at
    // 150 stops it.
    EXPECT_FLOAT_EQ(ally->getPositionX(), 150) << "never past the margin";
    EXPECT_EQ(bird->state, Boss::BossStateSkill1Loop) << "the bird stands";
    bool walls = false;
    for (const std::string& line : host::dumpTree(field())) {
        walls = walls || line.find("pyrellia_huozhu_") != std::string::npos;
    }
    EXPECT_TRUE(walls) << "the dump shows the walls";

    // Five seconds have already passed. runUntil gives the frames it took, so at least 5 s more
    // make the full ten, and the limit of 5.1 s catches a pull that lasts too long.
    EXPECT_GE(runUntil([&] { return !bird->pullPhase; }, framesOf(5.1f)), framesOf(5.f)) << "10 s in all";
    EXPECT_EQ(bird->getArmatureAnimationName(), "skill1_3");
    EXPECT_FALSE(cameraFollows());
    runFrames(1);
    EXPECT_FALSE(bird->farWall || bird->nearWall) << "the walls go the next frame";
    const float x = ally->getPositionX();
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(ally->getPositionX(), x) << "no pull after it";
}

TEST_F(FireBird, BurnsAUnitWhenAWallStandsWithinItsHalfWidthPlusFiftyOnEitherSide) {
    Pyrelle* bird = birdAt();
    startPull(bird);
    const float wall = bird->farWall->getPositionX(); // 700
    struct Case {
        const char* name;
        float halfWidth;
        // A unit of half width 50 burns while the wall is at most 50 + 50 = 100 px away, and one
        // of half width 20 up to 70 px. The edge itself counts, on both sides. The near wall at
        // 1410 is too far from these units to matter.
        float wallFromUnit; // the far wall's x - the unit's x
        bool burnt;
    };
    const Case cases[] = {
        {"right at the zone's right edge", 50, 100, true},
        {"0.1 px beyond it", 50, 100.1f, false},
        {"at the left edge", 50, -100, true},
        {"0.1 px beyond that", 50, -100.1f, false},
        {"under the unit", 50, 0, true},
        {"a narrow unit's zone is its half width + 50", 20, 70, true},
        {"just beyond it", 20, 70.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row takes a new unit, because fireWallTime blocks another burn for half a second.
        // No frame runs before the check, so the pull cannot shift the unit from its place.
        ArenaUnit* unit = allyAt(0, 10000);
        unit->halfWidth = c.halfWidth;
        unit->setPositionX(wall - c.wallFromUnit);
        bird->checkFireWallDamage(unit);
        EXPECT_EQ(unit->hp, c.burnt ? 9700 : 10000);
        EXPECT_FLOAT_EQ(unit->fireWallTime, c.burnt ? 0.5f : 0.f);
        unit->removeNow = true;
    }
    bird->removeFireWall();
    ArenaUnit* unit = allyAt(0, 10000);
    // The same spot burns in the row with distance 0, so here only the missing walls can spare the
    // unit.
    unit->setPositionX(wall);
    bird->checkFireWallDamage(unit);
    EXPECT_EQ(unit->hp, 10000) << "no burn without both walls";
}

TEST_F(FireBird, BurnsAUnitInTheZoneAtMostEveryHalfSecondAndAnEnteringOneAtOnce) {
    // A bird at 900 puts its far wall at the margin, 150, not at 100: where the pull gathers the units.
    Pyrelle* bird = birdAt(900);
    // It stands at the margin already, so the pull cannot move it and it stays on the far wall all
    // the time.
    ArenaUnit* gathered = allyAt(150, 100000);
    // A bystander is 40 px wide: the zone reaches 70 px to either side of it, so the far wall burns it
    // from x 220 on.
    ArenaUnit* coming = allyAt(400, 100000);
    totemAt(150);
    startPull(bird);
    ASSERT_TRUE(bird->farWall);
    EXPECT_FLOAT_EQ(bird->farWall->getPositionX(), 150);
    std::vector<unsigned int> burns;
    unsigned int comingBurnt = 0;
    int32_t last = gathered->hp;
    runUntil(
        [&] {
            if (gathered->hp != last) {
                EXPECT_EQ(last - gathered->hp, 300);
                burns.push_back(frameNumber());
                last = gathered->hp;
            }
            if (!comingBurnt && coming->hp < 100000) {
                comingBurnt = frameNumber();
                EXPECT_LE(coming->getPositionX(), 220.f);
                // The pull moves a unit 180 / 60 = 3 px a frame. If it burns on the first frame at
                // or below 220, it must still be above 217; the extra 0.01 allows for rounding.
                EXPECT_GT(coming->getPositionX(), 220.f - 180.f / 60.f - 0.01f) << "the frame it entered";
            }
            return burns.size() == 4;
        },
        framesOf(2.1f));
    for (size_t burn = 1; burn < burns.size(); ++burn) {
        EXPECT_GE(burns[burn] - burns[burn - 1], 30u) << "at least 0.5 s apart";
        // Half a second is 30 frames; one more is allowed, as a timer counted down in fractions
        // may reach zero a frame late.
        EXPECT_LE(burns[burn] - burns[burn - 1], 31u);
    }
    // The position checks above run only if this unit burnt at all, so a unit that never burnt has
    // to fail here.
    EXPECT_NE(comingBurnt, 0u);
}

TEST_F(FireBird, AFuryKillEndsThePullInItsFrameAndTheCameraLetsGo) {
    Pyrelle* bird = birdAt();
    ArenaUnit* ally = allyAt(800, 1000000);
    startPull(bird);
    runSeconds(1.f);
    // The fury kill sets every enemy idle, then the hooks.
    hero()->inFuryKill = true;
    // The idle state comes before the hook, so the bird has already left its pull loop when
    // beforeFuryAttack runs. The checks follow without a frame, which makes the end immediate.
    bird->setState(UnitInterface::UnitStateIdle, "", true);
    bird->beforeFuryAttack();
    EXPECT_FALSE(bird->pullPhase);
    EXPECT_FLOAT_EQ(bird->pullTimer, 0);
    EXPECT_FALSE(bird->farWall || bird->nearWall);
    EXPECT_FALSE(cameraFollows());
    const float x = ally->getPositionX();
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(ally->getPositionX(), x);
}

TEST_F(FireBird, ItsDeathInThePullEndsThePullAndTheCameraFollowsAsBefore) {
    Pyrelle* bird = birdAt();
    ArenaUnit* ally = allyAt(800, 1000000);
    startPull(bird);
    runSeconds(0.5f);
    bird->beAttacked(nullptr, bird->hp, false, 0);
    ASSERT_EQ(bird->state, UnitInterface::UnitStateDead);
    EXPECT_FALSE(bird->pullPhase);
    EXPECT_FALSE(cameraFollows());
    // Death takes the walls down at once, while a pull that runs out keeps them until the next
    // frame.
    EXPECT_FALSE(bird->farWall || bird->nearWall);
    const float x = ally->getPositionX();
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(ally->getPositionX(), x);
}

TEST_F(FireBird, ALeavingBirdGivesTheCameraBack) {
    Pyrelle* bird = birdAt();
    startPull(bird);
    // The bird goes without dying and without ending its pull, so the camera override has to be
    // released as it leaves.
    bird->removeNow = true;
    runFrames(1);
    EXPECT_FALSE(cameraFollows());
}

TEST_F(FireBird, AnEggBrokenBeforeItsTimeNeverHatchesAndFadesOut) {
    Pyrelle* bird = birdAt();
    bird->skill2();
    ASSERT_EQ(field()->eggProps.size(), 1u);
    auto* egg = dynamic_cast<PyrelleEgg*>(field()->eggProps.front());
    ASSERT_NE(egg, nullptr);
    // The reference keeps the egg readable after the field has let go of it, so its missing parent
    // can be checked at the end.
    const engine::RefPtr<PyrelleEgg> held(egg);
    EXPECT_EQ(egg->getParent(), field());
    EXPECT_EQ(egg->getLocalZOrder(), 9997);
    EXPECT_EQ(egg->getPosition(), bird->getPosition() + engine::Vec2(-200, 20));
    EXPECT_EQ(egg->hp, 7000);
    runSeconds(5.f);
    bool hatchBar = false;
    for (const std::string& line : host::dumpTree(egg)) {
        hatchBar = hatchBar || (line.find("percent=5") != std::string::npos &&
                                line.find("vessaran_power_image.png") != std::string::npos);
    }
    EXPECT_TRUE(hatchBar) << "the dump shows the hatch bar half full";
    // 7000 - 6999 leaves 1, which shows that no damage is lost; the next 5 are more than that and
    // the health stops at 0.
    egg->beAttacked(nullptr, 6999, true, 0);
    EXPECT_EQ(egg->hp, 1);
    egg->beAttacked(nullptr, 5, true, 0);
    EXPECT_EQ(egg->hp, 0);
    runFrames(1);
    EXPECT_TRUE(field()->eggProps.empty());
    runSeconds(0.75f);
    EXPECT_EQ(egg->getParent(), field()) << "fading";
    // The egg is now 10.75 s old, past the ten seconds it needs to hatch, so the missing chick is
    // not just a late one.
    runSeconds(5.f);
    EXPECT_EQ(egg->getParent(), nullptr);
    EXPECT_EQ(soldiersOnField(), 0u) << "no chick";
}

// The chick's skeleton with a long idle: it must join the fight after the egg has gone (1.5 s).
TEST_F(FireBird, AHatchedChickJoinsTheEnemiesAfterItsIdleAndShoots) {
    writeSkeleton(Soldier::SPINE_RES[Soldier::PyrelleChick], R"({
      "width": 200, "height": 300,
      "animations": {
        "idle": {"duration": 2.5}, "run": {"duration": 1},
        "attack": {"duration": 1, "events": [{"time": 0.5, "name": "attack"}]},
        "attacked": {"duration": 0.5}, "dead": {"duration": 1}, "skill2": {"duration": 1.2}
      }
    })");
    Pyrelle* bird = birdAt();
    bird->skill2();
    const engine::RefPtr<AttackTarget> egg(field()->eggProps.front());
    // The chick is a child of the field as soon as it hatches. Joining the enemy list comes later,
    // which the checks below keep apart.
    runUntil([&] { return soldiersOnField() == 1; }, framesOf(10.1f));
    Soldier* chick = nullptr;
    for (engine::Node* child : field()->getChildren()) {
        chick = chick ? chick : dynamic_cast<Soldier*>(child);
    }
    ASSERT_NE(chick, nullptr);
    EXPECT_EQ(chick->soldierType, Soldier::PyrelleChick);
    EXPECT_EQ(chick->getPosition(), egg->getPosition());
    EXPECT_FALSE(listed(field()->enemyUnits, chick));
    // The idle lasts 2.5 s: after 2.4 s the chick must still be waiting, after 2.6 s it must be an
    // enemy.
    runSeconds(2.4f);
    EXPECT_EQ(egg->getParent(), nullptr) << "the egg has gone";
    EXPECT_FALSE(listed(field()->enemyUnits, chick)) << "still in its idle";
    runSeconds(0.2f);
    ASSERT_TRUE(listed(field()->enemyUnits, chick));
    bird->removeNow = true;
    // The target is placed only now, 300 px to the left of the chick, after the bird is marked to
    // leave. Comparing the shooter makes sure that the projectile is the chick's own.
    allyAt(chick->getPositionX() - 300, 1000000);
    runUntil(
        [&] {
            for (const engine::RefPtr<Projectile>& projectile : field()->projectiles) {
                if (projectile->shooter.get() == chick) {
                    return true;
                }
            }
            return false;
        },
        framesOf(3));
}

} // namespace
