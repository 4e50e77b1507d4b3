// The helper AI on hero clones (auto-controlled heroes): following the hero, the choice of target, the
// fight, the lifetime's end, the fury kill's freeze, and the group injury.
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "game/heroes/HeroFieldFixture.h"
#include "game/services/RandomScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using herotest::HeroField;
using testsupport::ArenaUnit;

// Tests here measure the clones against a leader placed at x 1000. Those that need it to stay put
// clear its active flag themselves, because an active hero may move or fight while frames run.
class HelperField : public HeroField {
protected:
    // The base set-up runs first, as placeHero needs the field it prepares. A fatal assertion in
    // SetUp makes gtest skip the test body, so the tests can use leader without checking it for
    // null.
    void SetUp() override {
        HeroField::SetUp();
        leader = placeHero(1000);
        ASSERT_NE(leader, nullptr);
        visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    }

    // A clone as the skills make one: auto-controlled, swept when dead, a child of the playfield, its
    // lifetime started (entering beside the hero on the draws `entry`).
    Hero* clone(int lifetime, std::vector<int> entry = {0, 0}) {
        // The two flags are set before the object is initialised, so initialisation already sees a
        // clone. The lifetime starts only after addChild, once the clone stands on the field.
        auto* made = new Hero();
        made->isAutoControlled = true;
        made->removeOnDeath = true;
        made = engine::initAndAutorelease(made);
        EXPECT_NE(made, nullptr);
        // The function returns a value, so gtest's ASSERT macros cannot be used in it. The failure
        // is recorded by the EXPECT and null is handed back, which callers check before going on.
        if (!made) {
            return nullptr;
        }
        field()->addChild(made, BattleField::unitZOrder(0));
        // Scripted immediately before initHelper so that its entry takes these draws and no other
        // roll uses them up. The first draw is the x offset from the followed unit, the second the
        // y offset; the default zeros put the clone exactly on it.
        Util::scriptRandom(std::move(entry));
        made->initHelper(lifetime);
        return made;
    }

    // The chapter's forts; the enemy fort's near side at `nearSide`.
    Fort* enemyFortAt(float nearSide) {
        // The fort is built once per test, with its sprite frames loaded before createFort. A
        // later call finds it and only moves it.
        if (!field()->enemyFort) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                "UI/Battle/BattleBG/1/BattleBg1-1.plist");
            field()->createFort();
        }
        Fort* fort = field()->enemyFort.get();
        EXPECT_NE(fort, nullptr);
        if (fort) {
            // The position is the fort's middle, so half its width is added to bring the left edge
            // to nearSide. The tests invert this with x minus width / 2.
            fort->setPositionX(nearSide + fort->getContentSize().width / 2);
        }
        // The fort's hits count in full.
        field()->curGoal = {StageConfigBaseInfor::GoalDestroyEnemyFort, 0, 0, nullptr, 0};
        return fort;
    }

    // Looks for particle systems by type among the field's direct children. The tests read a
    // non-empty result as the sign that a clone has been dismissed.
    std::vector<const engine::ParticleSystemQuad*> sparkles() const {
        std::vector<const engine::ParticleSystemQuad*> found;
        for (const engine::Node* child : field()->getChildren()) {
            if (const auto* particles = dynamic_cast<const engine::ParticleSystemQuad*>(child)) {
                found.push_back(particles);
            }
        }
        return found;
    }

    // Compares addresses only and never reads the unit, so it can be asked about one that has
    // already left the list.
    static bool listed(const std::vector<UnitInterface*>& list, const UnitInterface* unit) {
        return std::find(list.begin(), list.end(), unit) != list.end();
    }

    Hero* leader = nullptr;
    float visibleWidth = 0.f;
};

TEST_F(HelperField, ACloneEntersBesideTheHeroAndRunsAfterItOnlyWhenItIsMoreThan100PxAhead) {
    Hero* follower = clone(100, {-30, 7});
    ASSERT_NE(follower, nullptr);
    // Nothing left over shows that the entry consumed both scripted draws.
    EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    EXPECT_EQ(follower->getPosition(), leader->getPosition() + engine::Vec2(-30, 7));
    EXPECT_TRUE(listed(field()->allyUnits, follower));
    leader->active = false; // the hero stands where it is put

    struct Row {
        const char* what;
        float behind; // the hero's x minus the clone's
        int32_t state;
    };
    // With the hero at 1000 the clone stands at 900, 899 and 1500. Exactly 100 px is still close
    // enough, one more starts the run, and a clone in front of the hero does not turn back.
    const Row rows[] = {
        {"100 px ahead", 100.f, Hero::UnitStateIdle},
        {"101 px ahead", 101.f, Hero::UnitStateRun},
        {"far behind it", -500.f, Hero::UnitStateIdle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Back to idle for each row, or the run begun by the 101 px row would carry over into the
        // next one.
        follower->setState(Hero::UnitStateIdle, "", true);
        follower->setPositionX(leader->getPositionX() - row.behind);
        runFrames(1);
        EXPECT_EQ(follower->state, row.state);
    }
    // Running, it moves on and stops once within 100 px.
    follower->setPositionX(leader->getPositionX() - 101.f);
    // The first frame only has to start the run. At 101 px behind, the second frame's step is
    // enough to come within 100 px, so that one frame both moves the clone and ends its run.
    runFrames(1);
    ASSERT_EQ(follower->state, Hero::UnitStateRun);
    const float from = follower->getPositionX();
    runFrames(1);
    EXPECT_GT(follower->getPositionX(), from);
    EXPECT_EQ(follower->state, Hero::UnitStateIdle);
    EXPECT_FLOAT_EQ(follower->runTime, 0.f) << "it never grows attack-ready by running";
}

TEST_F(HelperField, AFuryKillFreezesTheDecisionsButARunningCloneMovesOn) {
    Hero* idle = clone(100);
    Hero* running = clone(100);
    ASSERT_TRUE(idle && running);
    leader->active = false;
    // At 500 and 600 both clones are well over 100 px behind the hero at 1000, so the idle one
    // would start running if its decisions were not frozen.
    idle->setPositionX(500);
    running->setPositionX(600);
    running->setState(Hero::UnitStateRun, "", true);
    leader->inFuryKill = true;
    runSeconds(0.5f);
    EXPECT_EQ(idle->state, Hero::UnitStateIdle);
    EXPECT_FLOAT_EQ(idle->getPositionX(), 500);
    EXPECT_EQ(running->state, Hero::UnitStateRun);
    // From 600, passing 700 in half a second takes more than 200 px a second, which shows real
    // running and not just a kept state.
    EXPECT_GT(running->getPositionX(), 700);

    leader->inFuryKill = false;
    runFrames(1);
    EXPECT_EQ(idle->state, Hero::UnitStateRun);
}

// The clone at 500 (right edge 552); enemies that stand still, 20 px half wide.
TEST_F(HelperField, TheTargetIsTheFirstVisibleEnemyOnScreenAheadOfTheBodyElseTheFortOnScreenElseNone) {
    Hero* chooser = clone(100);
    ASSERT_NE(chooser, nullptr);
    // Inactive, so the frames run between the rows leave it at 500. The choice is asked for
    // directly through findHelperAttackTarget.
    chooser->active = false;
    leader->active = false;
    chooser->setPositionX(500);
    ASSERT_FLOAT_EQ(chooser->halfWidth, 52.f);
    Fort* fort = enemyFortAt(3000);
    ASSERT_NE(fort, nullptr);
    const int32_t fortHp = fort->hp;
    struct Enemy {
        float x;
        bool visible;
    };
    // FIRST and SECOND count the order of entry, not the distance: with enemies entered at 700 and
    // then 600, the nearer one is SECOND.
    enum Chosen { FIRST, SECOND, FORT, NONE };
    struct Row {
        const char* what;
        std::vector<Enemy> enemies; // in the order they enter
        bool fortOnScreen;
        int32_t fortHp;
        Chosen chosen;
        float chosenX;
    };
    // An enemy whose x is the screen width plus 150 is already out, and one pixel less is in, so
    // the limit itself is excluded.
    const float screenEnd = visibleWidth + 150.f;
    const Row rows[] = {
        {"the nearest ahead, whatever the entry order",
         {{700, true}, {600, true}},
         true,
         fortHp,
         SECOND,
         600},
        {"one overlapping its body is passed over", {{560, true}, {800, true}}, true, fortHp, SECOND, 800},
        {"a left edge right at its right edge", {{572, true}}, false, fortHp, FIRST, 572},
        {"an invisible one is passed over", {{600, false}, {700, true}}, false, fortHp, SECOND, 700},
        {"one behind it is no target", {{400, true}}, false, fortHp, NONE, 0},
        {"past the screen by 150: the fort on screen", {{screenEnd, true}}, true, fortHp, FORT, 0},
        {"just inside that margin", {{screenEnd - 1, true}}, true, fortHp, FIRST, screenEnd - 1},
        {"the fort off screen", {}, false, fortHp, NONE, 0},
        {"the fort down", {}, true, 0, NONE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<ArenaUnit*> enemies;
        for (const Enemy& enemy : row.enemies) {
            ArenaUnit* unit = placeBystander(true, enemy.x, 1000);
            // The half width fixes the edges the rows rely on. An enemy at 572 has its left edge
            // at 552, level with the clone's right edge, and counts as ahead; one at 560 starts at
            // 540 and overlaps the body.
            unit->halfWidth = 20.f;
            unit->setVisible(enemy.visible);
            unit->active = false;
            enemies.push_back(unit);
        }
        fort->setPositionX((row.fortOnScreen ? visibleWidth - 100.f : 3000.f) +
                           fort->getContentSize().width / 2);
        fort->hp = row.fortHp;

        // The return value and the stored target have to agree. In the NONE rows the target must
        // read null even when the row before had chosen one.
        const bool found = chooser->findHelperAttackTarget();
        EXPECT_EQ(found, row.chosen != NONE);
        const AttackTarget* target = chooser->target.get();
        switch (row.chosen) {
        case FIRST:
        case SECOND:
            EXPECT_EQ(target, enemies[row.chosen == FIRST ? 0 : 1]);
            ASSERT_NE(target, nullptr);
            EXPECT_FLOAT_EQ(target->getPositionX(), row.chosenX);
            break;
        case FORT:
            EXPECT_EQ(target, fort);
            break;
        case NONE:
            EXPECT_EQ(target, nullptr);
            break;
        }
        // The order is by left edge, x minus half width, not by x alone. This is what makes the
        // first suitable entry also the nearest: enemies at 700 and 600 end up with edges 580,
        // 680.
        EXPECT_TRUE(std::is_sorted(field()->enemyUnits.begin(), field()->enemyUnits.end(),
                                   [](const UnitInterface* a, const UnitInterface* b) {
                                       return a->getPositionX() - a->halfWidth <
                                              b->getPositionX() - b->halfWidth;
                                   }))
            << "the enemy list is sorted in place";
        for (ArenaUnit* unit : enemies) {
            // Marked units are swept by the next frame, so each row starts with an empty enemy
            // list.
            unit->removeNow = true;
        }
        runFrames(1);
        ASSERT_TRUE(field()->enemyUnits.empty());
    }
}

TEST_F(HelperField, ACloneKillsTheEnemyAheadGoesForTheFortAndIsDismissedWhenItsTimeIsOver) {
    leader->setPositionX(300);
    leader->active = false;
    // Read before the clone is made, so the lifetime measured below includes its creation.
    const unsigned int start = frameNumber();
    // The reference keeps the clone alive after its dismissal, because its position, size and
    // parent are read once it has left the field.
    engine::RefPtr<Hero> fighter(clone(10));
    ASSERT_NE(fighter.get(), nullptr);
    fighter->setPositionX(500);
    Soldier* soldier = grunt(700, fighter->attackPower * 2);
    ASSERT_NE(soldier, nullptr);
    Fort* fort = enemyFortAt(visibleWidth - 100.f);
    ASSERT_NE(fort, nullptr);
    // Far more hit points than the clone can take off in its ten seconds, so the fort stands to
    // the end and the first blow shows as an exact difference.
    fort->maxHp = fort->hp = 100000;

    runUntil([&] { return fighter->state == Hero::UnitStateAttack; }, 10);
    runUntil([&] { return soldier->hp <= 0; }, 120);
    EXPECT_EQ(soldier->state, Soldier::UnitStateDead);
    runUntil([&] { return fort->hp < 100000; }, 600);
    EXPECT_EQ(fort->hp, 100000 - fighter->attackPower);
    // The gap runs from the clone's right edge to the fort's left edge, the two sides that face
    // each other.
    const float gap = fort->getPositionX() - fort->getContentSize().width / 2 -
                      (fighter->getPositionX() + fighter->halfWidth);
    EXPECT_LE(gap, static_cast<float>(fighter->attackRange)) << "it walked up to the fort";
    EXPECT_TRUE(sparkles().empty());

    runUntil([&] { return !sparkles().empty(); }, framesOf(10.f));
    // The harness steps 60 frames a second, so a lifetime of 10 is about 600 frames; a tenth of a
    // second either way is allowed.
    EXPECT_NEAR(static_cast<float>(frameNumber() - start) / 60.f, 10.f, 0.1f);
    const engine::ParticleSystemQuad* sparkle = sparkles().front();
    EXPECT_FLOAT_EQ(sparkle->getScale(), 0.75f);
    // While there is a hero, the sparkle is layered one above the hero and not above the clone,
    // though its height comes from the clone.
    EXPECT_EQ(sparkle->getLocalZOrder(), leader->getLocalZOrder() + 1);
    EXPECT_FLOAT_EQ(sparkle->getPositionY(), fighter->getPositionY() + fighter->getContentSize().height / 3);
    EXPECT_FALSE(listed(field()->allyUnits, fighter.get()));
    EXPECT_EQ(fighter->getParent(), nullptr);
    runSeconds(0.5f);
    EXPECT_TRUE(sparkles().empty());
}

TEST_F(HelperField, ACloneLyingInDead2WhenItsTimeEndsIsNotDismissed) {
    engine::RefPtr<Hero> fallen(clone(1));
    ASSERT_NE(fallen.get(), nullptr);
    fallen->setState(Hero::HeroStateDead2, "dead2", true);
    // Runs past the lifetime of 1 second. A clone already in this state keeps its place on the
    // field and gets no sparkle.
    runSeconds(1.2f);
    EXPECT_TRUE(sparkles().empty());
    EXPECT_FALSE(fallen->removeNow);
    EXPECT_NE(fallen->getParent(), nullptr);
}

TEST_F(HelperField, ACloneDiesAtOnceFromAHitItsDefenceLeavesLethal) {
    engine::RefPtr<Hero> unit(clone(100));
    ASSERT_NE(unit.get(), nullptr);
    // Without defence the hits land whole: 1000 - 400 leaves 600, and the second hit of 600 takes
    // it to exactly 0, which already counts as dead.
    unit->defence = 0;
    unit->maxHp = unit->hp = 1000;
    unit->beAttacked(nullptr, 400, true, 0);
    EXPECT_EQ(unit->hp, 600);
    EXPECT_EQ(unit->state, Hero::UnitStateAttacked) << "the unit's damage, with its hit reaction";
    unit->beAttacked(nullptr, 600, true, 0);
    EXPECT_EQ(unit->hp, 0);
    EXPECT_EQ(unit->state, Hero::UnitStateDead);
    EXPECT_FALSE(unit->deathFinal) << "no final death through reviveFail for a clone";
    runFrames(1);
    EXPECT_FALSE(listed(field()->allyUnits, unit.get())) << "swept as a dead clone";
}

// The hero at 1000 facing right: its reach ahead of x + 52 is 123 px.
TEST_F(HelperField, TheGroupInjuryHitsEveryEnemyInReachFirstInTheListElseTheFortOnScreen) {
    leader->active = false;
    leader->attackPower = 100;
    std::vector<ArenaUnit*> enemies;
    // The reach ends at 1052 + 123 = 1175, so 1080 and 1150 are inside, 1400 and 2000 beyond it,
    // and 500 is behind. They enter out of order so that the regrouping of the list shows.
    for (float x : {1400.f, 1080.f, 500.f, 1150.f, 2000.f}) {
        enemies.push_back(placeBystander(true, x, 1000));
        enemies.back()->active = false;
    }
    Fort* fort = enemyFortAt(visibleWidth - 100.f);
    ASSERT_NE(fort, nullptr);
    const int32_t fortHp = fort->hp;

    leader->attackWithGroupInjury();
    const std::vector<UnitInterface*> expected = {enemies[1], enemies[3], enemies[0], enemies[2], enemies[4]};
    EXPECT_EQ(field()->enemyUnits, expected) << "those in reach first, both parts in their order";
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemies[i]->hp, i == 1 || i == 3 ? 900 : 1000);
    }
    EXPECT_EQ(fort->hp, fortHp) << "the fort only when nobody is in reach";

    // Through a normal attack: with the suit's group injury, a draw of 10 (after the critical roll).
    leader->groupInjuryEnabled = true;
    leader->currentAttackName = "attack1";
    // The 100 fails the critical roll, so the blow stays at 100 and takes the two enemies in reach
    // from 900 to 800.
    Util::scriptRandom({100, 10});
    leader->attack(1.f);
    EXPECT_EQ(enemies[1]->hp, 800);
    EXPECT_EQ(enemies[3]->hp, 800);

    // With these two swept, the enemies left at 1400, 500 and 2000 are out of reach, and the
    // injury falls to the fort.
    for (ArenaUnit* unit : {enemies[1], enemies[3]}) {
        unit->removeNow = true;
    }
    runFrames(1);
    leader->attackWithGroupInjury();
    EXPECT_EQ(fort->hp, fortHp - 100);
    fort->setPositionX(3000.f + fort->getContentSize().width / 2);
    leader->attackWithGroupInjury();
    EXPECT_EQ(fort->hp, fortHp - 100) << "off screen it is not hit";
}

// On the stages where the player steers an assisting hero there is no hero: the clone follows the
// steered unit, enters beside it, and its sparkle stands over the clone itself; with neither it stands.
TEST_F(HelperField, WithoutAHeroACloneFollowsTheSteeredUnitOrStands) {
    ArenaUnit* steered = placeBystander(false, 1000, 1000);
    steered->active = false;
    leader->active = false;
    // The static pointer and the field's own reference are both cleared, so that neither leads the
    // clone to a hero.
    Hero::s_ptrHero = nullptr;
    field()->hero.reset();
    field()->controlledUnit = steered;

    engine::RefPtr<Hero> follower(clone(1, {-20, 0}));
    ASSERT_NE(follower.get(), nullptr);
    EXPECT_FLOAT_EQ(follower->getPositionX(), 980);
    // At 850 it is 150 px behind the steered unit, over the same 100 px limit that applies to a
    // hero.
    follower->setPositionX(850);
    runFrames(1);
    EXPECT_EQ(follower->state, Hero::UnitStateRun);

    field()->controlledUnit.reset();
    follower->setState(Hero::UnitStateIdle, "", true);
    follower->setPositionX(500);
    runFrames(1);
    EXPECT_EQ(follower->state, Hero::UnitStateIdle);
    EXPECT_FLOAT_EQ(follower->getPositionX(), 500);

    // Taken while the clone is still on the field, for comparison with the sparkle that appears
    // after it is removed.
    const int z = follower->getLocalZOrder();
    runUntil([&] { return !sparkles().empty(); }, framesOf(1.f));
    EXPECT_EQ(sparkles().front()->getLocalZOrder(), z + 1);
    EXPECT_EQ(follower->getParent(), nullptr);
}

} // namespace
