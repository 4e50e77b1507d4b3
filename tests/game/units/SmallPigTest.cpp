/*
 * The tests follow a pig through its life in a headless battle: how it joins the enemy list,
 * rises, idles, dies and is taken off. SmallPig::create enters the pig in the battle's list by
 * itself, and the helper then adds it to the playfield and places it, with an origin record where
 * the soldier it once was matters. A killing blow is given directly, and frames are run to see the
 * sweep from the list first and the end of the node later. Rewards, goals and the blast are read
 * from the hero, the current goal and the bystanders' hit points.
 */
#include "game/units/SmallPig.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ArenaUnit;

// One pig's death involves three objects: the pig, the hero whose settings decide on healing and
// blast, and the units standing near. The helpers build the first and the last; hero() comes from
// the arena.
class PigArena : public testsupport::BattleArena {
protected:
    // The pig's stand-in: birth 0.6 s, dead 1 s.
    static constexpr float PIG_BIRTH_TIME = 0.6f;
    static constexpr float PIG_DEAD_TIME = 1.f;

    void SetUp() override {
        // The arena is set up first, then the pig's skeleton is put in the cache, so that it is
        // there before a test creates a pig.
        BattleArena::SetUp();
        cacheSkeleton(SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
    }

    // As the spell makes one: the pig enters the list itself; the maker adds it and places it.
    SmallPig* makePig(float x) {
        SmallPig* pig = SmallPig::create();
        EXPECT_NE(pig, nullptr);
        // EXPECT_NE records a failed creation but does not end the helper, so the pointer is
        // tested again before use.
        if (pig) {
            field()->addChild(pig, 7698);
            pig->setPosition(x, 145);
        }
        return pig;
    }
    SmallPig* makePig(float x, const SmallPig::OriginRecord& origin) {
        SmallPig* pig = makePig(x);
        if (pig) {
            // The record is given after the pig has been made and placed. A pig without this call
            // keeps its defaults, which the goal test relies on.
            pig->setOriginRecord(origin);
        }
        return pig;
    }

    ArenaUnit* bystander(bool enemy, float x, int32_t hitPoints = 100000) {
        return placeBystander(enemy, x, hitPoints);
    }

    // Only addresses are compared and the unit is never read, so the question can be asked about a
    // pig that has just died.
    bool isListed(const UnitInterface* unit) const {
        const std::vector<UnitInterface*>& enemies = field()->enemyUnits;
        return std::find(enemies.begin(), enemies.end(), unit) != enemies.end();
    }

    // The damage equals the hit points left, so one blow brings the unit to exactly 0. There is no
    // attacker, and a second call on a unit at 0 strikes with 0 damage.
    static void kill(UnitInterface* unit) { unit->beAttacked(nullptr, unit->hp, true, 0); }
};

TEST_F(PigArena, APigRisesThenIdlesAndNeverMovesOrStrikes) {
    ArenaUnit* hero = bystander(false, 1900, 1000);
    SmallPig* pig = makePig(2000);
    EXPECT_TRUE(isListed(pig));
    EXPECT_EQ(pig->hp, 600);
    EXPECT_EQ(pig->maxHp, 600);
    EXPECT_EQ(pig->state, SmallPig::PIG_STATE_BIRTH);
    EXPECT_EQ(pig->getArmatureAnimationName(), "birth");
    ASSERT_NE(pig->hpBarBg, nullptr);
    EXPECT_FLOAT_EQ(pig->getContentSize().width, 240 * SmallPig::SPINE_SCALE);

    runUntil([&] { return pig->state == UnitInterface::UnitStateIdle; }, framesOf(PIG_BIRTH_TIME + 0.1f));
    EXPECT_EQ(pig->getArmatureAnimationName(), "idle");

    // Both states are forced on the pig with a hero-side unit only 100 px away, so movement or a
    // strike would show within the 2 s each state is held.
    for (const int state : {UnitInterface::UnitStateRun, UnitInterface::UnitStateAttack}) {
        SCOPED_TRACE(state);
        pig->setState(state, "", true);
        runSeconds(2.f);
        EXPECT_EQ(pig->getPosition(), engine::Vec2(2000, 145));
        EXPECT_EQ(hero->hp, 1000);
    }
}

TEST_F(PigArena, AShowcasePigOutsideABattleHasNoBarAndJoinsNoList) {
    BattleScene* const battle = BattleScene::s_ptrBattleScene;
    BattleScene::s_ptrBattleScene = nullptr; // as on the menu's screens
    const engine::RefPtr<SmallPig> pig(SmallPig::create());
    // The battle is put back right after the creation, so the frame run below is an ordinary
    // battle frame. It would bring the pig into the list if its entry had merely been put off.
    BattleScene::s_ptrBattleScene = battle;

    ASSERT_TRUE(pig);
    EXPECT_EQ(pig->hpBarBg, nullptr);
    EXPECT_EQ(pig->getArmatureAnimationName(), "birth");
    EXPECT_TRUE(field()->enemyUnits.empty());
    runFrames(1);
    EXPECT_TRUE(field()->enemyUnits.empty());
}

TEST_F(PigArena, APigMadeWhileTheEnemyListIsWalkedJoinsItAfterTheWalk) {
    ArenaUnit* mage = bystander(true, 2500);
    SmallPig* pig = nullptr;
    size_t listedDuringWalk = 0;
    // This runs while the enemy list is being walked. The check on pig makes one pig in the first
    // update and none after it. The size noted here must still be 1, for the mage alone, since
    // growing a vector during its walk would invalidate the iterators.
    mage->onEachUpdate = [&](ArenaUnit&) {
        if (!pig) {
            pig = makePig(2200);
            listedDuringWalk = field()->enemyUnits.size();
        }
    };
    runFrames(1);
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(listedDuringWalk, 1u);
    EXPECT_EQ(field()->enemyUnits, (std::vector<UnitInterface*>{mage, pig}));
}

TEST_F(PigArena, AKilledPigHealsTheHeroByItsOwnHitPointsAndLeavesWithoutFading) {
    // The limit of 10000 leaves room for the healing, so that a wrong amount is not hidden by a
    // cap. Healing by the recorded 5000 would give 500 in place of 60.
    hero()->maxHp = 10000;
    hero()->hp = 1000;
    hero()->talentKillHeal = 0.1f;
    SmallPig* pig = makePig(2000, {5000, Soldier::CragTitan, true});
    const engine::WeakRef<SmallPig> gone(pig);
    runFrames(1);

    kill(pig);
    EXPECT_EQ(pig->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(hero()->hp, 1000 + 60) << "a tenth of the pig's 600, not of the soldier it was";
    EXPECT_EQ(hero()->killCounter, 1);
    runFrames(1);
    EXPECT_FALSE(isListed(pig));
    // The pig has left the list but its node plays the death for 1 s. Shortly before that ends it
    // must still exist at full opacity, and within the next 0.2 s it must be gone.
    runSeconds(PIG_DEAD_TIME - 0.1f);
    ASSERT_FALSE(gone.expired());
    EXPECT_EQ(pig->skeleton->getOpacity(), 255) << "no fade-out";
    runUntil([&] { return gone.expired(); }, framesOf(0.2f));
}

TEST_F(PigArena, AKilledPigCountsForTheSoldierItWas) {
    using Stage = StageConfigBaseInfor;
    const SmallPig::OriginRecord archer{300, Soldier::Archer, false};
    const SmallPig::OriginRecord eliteArcher{300, Soldier::Archer, true};
    struct Case {
        const char* name;
        bool hasRecord;
        SmallPig::OriginRecord origin;
        Stage::StageGoalType goal;
        int32_t targetKind;
        bool counts;
    };
    const Case cases[] = {
        {"its kind", true, archer, Stage::GoalKillEnemies, Soldier::Archer, true},
        {"not the pig's own kind 0", true, archer, Stage::GoalKillEnemies, Soldier::Grunt, false},
        {"the chase goal of its kind", true, archer, Stage::GoalChaseMessenger, Soldier::Archer, true},
        {"an elite's pig for the elite goal", true, eliteArcher, Stage::GoalKillEnemies,
         Stage::ELITE_SOLDIER_KIND, true},
        {"a plain soldier's pig not", true, archer, Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, false},
        {"without a record: a plain kind 0", false, {}, Stage::GoalKillEnemies, Soldier::Grunt, true},
        {"without a record: no elite", false, {}, Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a whole new goal also clears the progress left by the case before, so the
        // count below belongs to this pig alone.
        field()->curGoal = {c.goal, c.targetKind, 5, nullptr, 0};
        SmallPig* pig = c.hasRecord ? makePig(2000, c.origin) : makePig(2000);
        runFrames(1);
        kill(pig);
        EXPECT_EQ(field()->curGoal.progress, c.counts ? 1 : 0);
        // The second blow on the dead pig must not count again, which would raise the progress to
        // 2.
        kill(pig);
        EXPECT_LE(field()->curGoal.progress, 1) << "once";
        runFrames(1);
    }
}

TEST_F(PigArena, WithTheAddOnADeadPigBlastsTheNonPigEnemiesWithin200Px) {
    struct Case {
        const char* name;
        bool bombEnabled;
        bool variantHit; // the hero's second or third combo hit killed it
        bool furyKill;
        bool blasts;
    };
    const Case cases[] = {
        {"add-on", true, false, false, true},
        {"add-on, killed by a combo hit: still the plain death", true, true, false, true},
        {"add-on, killed in the fury kill: the death plays at full speed, the blast comes", true, false, true,
         true},
        {"no add-on", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pig stands at 2000. The other pig at 2100, the near enemy at 2150 and the ally at
        // 1900 are all within 200 px, but just the near enemy may be hurt: pigs and the player's
        // side are spared.
        hero()->pigBombEnabled = c.bombEnabled;
        SmallPig* pig = makePig(2000);
        SmallPig* otherPig = makePig(2100);
        ArenaUnit* near = bystander(true, 2150);
        ArenaUnit* far = bystander(true, 2300);
        ArenaUnit* ally = bystander(false, 1900);
        runFrames(1);
        const engine::WeakRef<SmallPig> gone(pig);
        // The blast is ten times the hero's attack. The check that it is above 0 matters, because
        // with a blast of 0 the cases with and without damage would look the same.
        const int32_t blast = hero()->getAttack() * 10;
        ASSERT_GT(blast, 0);

        pig->variantAnimation = c.variantHit;
        hero()->inFuryKill = c.furyKill;
        // Killed in the middle of the list's walk, as in battle: the sweep starts its removal in the same
        // frame as its death animation.
        bool strike = true;
        // The far enemy's update strikes the pig once and the flag then stops it. The closure
        // refers to the local flag, so the unit has to be taken off before this round of the loop
        // ends, which the clearing below does.
        far->onEachUpdate = [&strike, pig](ArenaUnit&) {
            if (strike) {
                strike = false;
                kill(pig);
            }
        };
        runFrames(1);
        EXPECT_FALSE(isListed(pig));
        EXPECT_EQ(pig->getArmatureAnimationName(), "dead");
        runUntil([&] { return gone.expired(); }, framesOf(PIG_DEAD_TIME + 0.2f));

        EXPECT_EQ(near->hp, c.blasts ? 100000 - blast : 100000);
        EXPECT_EQ(far->hp, 100000) << "its near edge is 280 px away";
        EXPECT_EQ(otherPig->hp, 600) << "pigs are spared";
        EXPECT_EQ(ally->hp, 100000);
        // The shake runs as an action on the playfield itself, so a running action there tells
        // whether it was started.
        const bool shaking = field()->getNumberOfRunningActions() > 0;
        EXPECT_EQ(shaking, c.blasts);
        hero()->inFuryKill = false;

        // The units are flagged through a copy of each list, so the loop does not depend on the
        // list staying unchanged. The second that follows sweeps them and lets the shake finish.
        for (UnitInterface* unit : std::vector<UnitInterface*>(field()->enemyUnits)) {
            unit->removeNow = true;
        }
        for (UnitInterface* unit : std::vector<UnitInterface*>(field()->allyUnits)) {
            unit->removeNow = true;
        }
        runSeconds(1.f);
        EXPECT_EQ(field()->getPosition(), engine::Vec2::ZERO) << "the shake returns the field";
    }
}

TEST_F(PigArena, WithoutAHeroADeadPigJustGoes) {
    hero()->pigBombEnabled = true;
    SmallPig* pig = makePig(2000);
    ArenaUnit* near = bystander(true, 2150);
    runFrames(1);
    // The add-on is switched on in the hero, but the pig finds no hero to ask or to take an attack
    // value from, so the death passes without a blast and without touching the null pointer.
    Hero::s_ptrHero = nullptr;
    const engine::WeakRef<SmallPig> gone(pig);

    kill(pig);
    runUntil([&] { return gone.expired(); }, framesOf(PIG_DEAD_TIME + 0.2f));
    EXPECT_EQ(near->hp, 100000);
}

} // namespace
