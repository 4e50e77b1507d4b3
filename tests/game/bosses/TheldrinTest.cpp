/*
 * Drives the boss through its three stages: a first druid with 18000 hp, the bear that replaces it
 * at 70 %, and a second druid that takes over from the bear at 40 %. The fixture puts a form on
 * the field at a fixed x with speed 0, and the tests then hit it, force a state or run frames and
 * read hp, state, animation and the field's lists. The forms overlap in time: the old druid stays
 * until its "skill1" has run, and the returning druid is a child of the field before it joins the
 * enemy list. Timings are mostly checked from both sides, once just before and once just after the
 * expected moment. The last part covers the shots and vines, where distances are measured between
 * front edges.
 */
#include "game/bosses/Theldrin.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/TheldrinBear.h"
#include "game/profile/Player.h"
#include "game/units/Projectile.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The druid and its bear on their stand-in skeletons. Geometry: the druid's half width is 99 and its
// shots reach 385, the vines 700 from x + 99; the bear's half width is 90, its reach 120.
class Druid : public BossArena {
protected:
    static constexpr int32_t FULL = 18000;
    // 0.7 x 18000. It is both the threshold of the change and the hp that a change leaves, however
    // large the hit was.
    static constexpr int32_t AT_SEVENTY = 12600;

    void SetUp() override {
        BossArena::SetUp();
        // Both forms are cached up front because a test that places one form can bring in the
        // other in the middle of a hit.
        for (const Boss::BossType type : {Boss::TheldrinType, Boss::TheldrinBearType}) {
            cacheSkeleton(Boss::SPINE_RES[type], Boss::ARMATURE_SCALE[type]);
        }
    }

    // A druid on the field at x that stands still; the returning one when `transformed`.
    Theldrin* druidAt(float x, bool transformed = false) {
        auto* druid = static_cast<Theldrin*>(Boss::createBoss(Boss::TheldrinType, false));
        EXPECT_NE(druid, nullptr);
        place(druid, x);
        // With speed 0 the druid stays at x, so distances worked out from x and the half width
        // hold for the whole test.
        druid->speed = 0;
        // The flag decides what a heavy hit does: without it the druid changes into the bear, with
        // it the druid can be killed.
        druid->transformed = transformed;
        return druid;
    }

    // The bear the druid's change made: the enemy listed after it.
    TheldrinBear* bearOf() const {
        // The search stops at the first bear in the list, so a test that makes several has to
        // remove the earlier one before it asks again.
        for (UnitInterface* unit : field()->enemyUnits) {
            if (auto* bear = dynamic_cast<TheldrinBear*>(unit)) {
                return bear;
            }
        }
        return nullptr;
    }
    // A bear made by a change to 70 %, standing still.
    TheldrinBear* bearAt(float x) {
        Theldrin* druid = druidAt(x);
        // A hit for the full 18000 would kill, but the change stops the loss at 12600, so the bear
        // starts with 12600 of 18000 hp. The old druid is still on the field when this helper
        // returns.
        druid->beAttacked(nullptr, FULL, true, 0);
        TheldrinBear* bear = bearOf();
        EXPECT_NE(bear, nullptr);
        if (bear) {
            bear->speed = 0;
        }
        return bear;
    }

    // The druids on the field but off the enemy list (the one coming back).
    std::vector<Theldrin*> unlistedDruids() const {
        std::vector<Theldrin*> found;
        // Goes through the field's children and not the enemy list, because the returning druid is
        // on the field for the length of its "dead2" before it is listed.
        for (engine::Node* child : field()->getChildren()) {
            auto* druid = dynamic_cast<Theldrin*>(child);
            if (druid && !listed(field()->enemyUnits, druid)) {
                found.push_back(druid);
            }
        }
        return found;
    }

    // The damage numbers the unit shows.
    static std::vector<std::string> numbersOn(const engine::Node* unit) {
        std::vector<std::string> shown;
        for (const engine::Node* child : unit->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(child)) {
                shown.push_back(label->getString());
            }
        }
        return shown;
    }

    // The vine sprites on a unit's skeleton (nothing else puts sprites there).
    static int vinesOn(const UnitInterface* unit) {
        const auto& children = unit->skeleton->getChildren();
        return static_cast<int>(
            std::count_if(children.begin(), children.end(), [](const engine::Node* child) {
                return dynamic_cast<const engine::Sprite*>(child) != nullptr;
            }));
    }
};

// --- the change into the bear

TEST_F(Druid, TheChangeReadsTheDamageAsGivenAndAnyOtherHitCostsOnceAsItsNumberShows) {
    struct Case {
        const char* name;
        int damage;
        // Multiplies the damage: 3000 with a factor of 2 costs and shows 6000.
        float takenFactor;
        int32_t hpAfter;
        bool changes;
        const char* number; // shown by the hit; empty: none
    };
    // The threshold itself changes the druid: 18000 - 5400 = 12600. Where the given damage alone
    // reaches 12600, no number appears. In the last two rows it does not (18000 - 3000 = 15000 and
    // 18000 - 5000 = 13000), so the hit shows its multiplied number, and the change follows from
    // the multiplied loss: 18000 - 6000 = 12000 is below the threshold.
    const Case cases[] = {
        {"a hit above 70 %", 1000, 1.f, 17000, false, "1000"},
        {"a hit to exactly 70 %", 5400, 1.f, AT_SEVENTY, true, ""},
        {"a hit past death", 50000, 1.f, AT_SEVENTY, true, ""},
        {"a hit doubled past 70 % by the taken factor", 3000, 2.f, AT_SEVENTY, true, "6000"},
        {"a hit made lethal by the taken factor", 5000, 4.f, AT_SEVENTY, true, "20000"},
    };
    float x = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Theldrin* druid = druidAt(x);
        druid->damageTakenFactor = c.takenFactor;
        druid->beAttacked(nullptr, c.damage, true, 0);
        EXPECT_EQ(druid->hp, c.hpAfter);
        EXPECT_EQ(druid->turning, c.changes);
        EXPECT_EQ(druid->transformed, c.changes);
        EXPECT_EQ(numbersOn(druid),
                  c.number[0] ? std::vector<std::string>{c.number} : std::vector<std::string>{});
        // The dashboard has to show the hp after the change has raised it to 12600, not the lower
        // value that the hit alone would leave.
        EXPECT_EQ(dashBoard()->bossHpLabel->getString(), std::to_string(c.hpAfter));
        if (c.changes) {
            EXPECT_EQ(druid->state, Boss::BossStateSkill1);
            EXPECT_EQ(druid->getArmatureAnimationName(), "skill1");
            TheldrinBear* bear = bearOf();
            ASSERT_NE(bear, nullptr);
            EXPECT_EQ(bear->getArmatureAnimationName(), "skill1");
            // The bear takes over the druid's place and drawing order, so the swap happens on the
            // spot.
            EXPECT_EQ(bear->getPosition(), druid->getPosition());
            EXPECT_EQ(bear->getLocalZOrder(), druid->getLocalZOrder());
            // Without this the next case would find this bear again, since bearOf returns the
            // first one listed.
            bear->removeNow = true;
        }
        druid->removeNow = true;
        runFrames(1);
        x += 200;
    }
}

TEST_F(Druid, TheBearCopiesTheFirstListedDruidOrKeepsTheDefaultsWithoutOne) {
    // No druid is on the field yet, so there is nothing to copy and the values stay at 0.
    auto* alone = static_cast<TheldrinBear*>(Boss::createBoss(Boss::TheldrinBearType, false));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->maxHp, 0);
    EXPECT_EQ(alone->attackPower, 0);
    EXPECT_EQ(alone->speed, 0);

    Theldrin* druid = druidAt(900);
    // Only the maximum is raised, the current hp stays 18000. The threshold follows the maximum,
    // 0.7 x 20000 = 14000, and the hit for 7000 would leave 11000, so the druid changes and the
    // bear gets 14000.
    druid->maxHp = 20000;
    druid->attackPower = 501; // 751.5 as a bear
    druid->beAttacked(nullptr, 7000, true, 0);
    TheldrinBear* bear = bearOf();
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->hp, 14000);
    EXPECT_EQ(bear->maxHp, 20000);
    // 501 x 1.5 = 751.5, cut to a whole number and not rounded up.
    EXPECT_EQ(bear->attackPower, 751);
    EXPECT_EQ(bear->speed, 100);
    // From here on the values are the bear's own and not the druid's, whose half width is 99 and
    // whose reach is 385.
    EXPECT_FLOAT_EQ(bear->armatureScale, 0.6f);
    EXPECT_FLOAT_EQ(bear->halfWidth, 90.f);
    EXPECT_EQ(bear->attackRange, 120);
    EXPECT_FLOAT_EQ(bear->attackInterval, 0.f);
}

TEST_F(Druid, HitsDuringTheChangeLowerHpSilentlyAndTheOldDruidLeavesAfterItsSkill1) {
    Theldrin* druid = druidAt(900);
    // The druid is freed while the test runs. The weak reference tells when that happened without
    // keeping the druid alive, and the plain pointer must not be used after it.
    const engine::WeakRef<Theldrin> old(druid);
    druid->beAttacked(nullptr, FULL, true, 0);
    TheldrinBear* bear = bearOf();
    ASSERT_NE(bear, nullptr);
    const engine::WeakRef<TheldrinBear> bearAlive(bear);
    // A goal of a single kill, so that even one wrongly counted death would show in its progress.
    setGoal(Stage::GoalKillBoss, Boss::TheldrinType, 1);
    druid->beAttacked(nullptr, 2000, true, 0);
    EXPECT_EQ(druid->hp, AT_SEVENTY - 2000);
    EXPECT_TRUE(numbersOn(druid).empty());
    EXPECT_EQ(druid->state, Boss::BossStateSkill1);
    druid->beAttacked(nullptr, 50000, true, 0);
    // 12600 - 2000 = 10600 is left before this hit. The 50000 would go far below zero, but during
    // the change the loss stops at 1.
    EXPECT_EQ(druid->hp, 1) << "a leaving druid neither dies nor counts";
    EXPECT_EQ(field()->curGoal.progress, 0);
    EXPECT_EQ(bear->hp, AT_SEVENTY) << "the bear copied the druid when it came";

    // The removal is due 2.21 s after the change, so the druid must still exist at 2.1 s and be
    // gone at 2.3 s.
    runSeconds(2.1f);
    EXPECT_FALSE(old.expired());
    runSeconds(0.2f); // "skill1" lasts 2.2 s, the druid leaves 0.01 s after it
    EXPECT_TRUE(old.expired());
    ASSERT_FALSE(bearAlive.expired());
    EXPECT_TRUE(listed(field()->enemyUnits, bear));
    EXPECT_EQ(bear->state, UnitInterface::UnitStateRun) << "out of its appearing, looking for a target";
}

TEST_F(Druid, ABearMadeInsideAnAreaHitOverTheEnemyListJoinsTheListAfterTheWalk) {
    ArenaUnit* ally = allyAt(500);
    Theldrin* druid = druidAt(700);
    // Placed after the druid, so the walk comes to it after the druid's hit has added the bear.
    // Its loss of hp shows that the growing list did not end the walk.
    ArenaUnit* behind = placeBystander(true, 800, 100);
    // Keeps the killed bystander on the field, so that it can still be read and the list length
    // below changes by the bear alone.
    behind->removeOnDeath = false;
    const std::vector<UnitInterface*> before = field()->enemyUnits;
    ally->commonSkillAttack(20000, 700, false, 0.f);
    EXPECT_EQ(behind->hp, 0) << "the walk went on past the druid";
    EXPECT_EQ(druid->hp, AT_SEVENTY);
    ASSERT_EQ(field()->enemyUnits.size(), before.size() + 1);
    auto* bear = dynamic_cast<TheldrinBear*>(field()->enemyUnits.back());
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->getParent(), field());
    // Gives a late joining step time to run, which must not enter the bear a second time.
    runFrames(2);
    EXPECT_EQ(std::count(field()->enemyUnits.begin(), field()->enemyUnits.end(), bear), 1);
}

TEST_F(Druid, AFuryKillCuttingTheChangeShortTakesTheOldDruidOff02SecondsLater) {
    // Two moments of a fury kill at which the change can be cut short. Both must lead to the same
    // early removal.
    enum Hook { BEGINS, HITS };
    for (const auto& [name, hook] :
         {std::pair{"the fury kill begins", BEGINS}, {"the fury kill hits", HITS}}) {
        SCOPED_TRACE(name);
        Theldrin* druid = druidAt(900);
        const engine::WeakRef<Theldrin> old(druid);
        druid->beAttacked(nullptr, FULL, true, 0);
        TheldrinBear* bear = bearOf();
        ASSERT_NE(bear, nullptr);
        if (hook == BEGINS) {
            furyKillBegins();
        } else {
            hero()->inFuryKill = true;
            // The hit is played by hand: the hero is marked as in its fury kill, the druid is
            // forced out of "skill1" and then told that the attack is over.
            druid->setState(UnitInterface::UnitStateIdle, "", true);
            druid->afterFuryAttack();
        }
        // Checked at 0.15 s and 0.25 s, around the expected 0.2 s. The normal end of the change
        // would come after 2.2 s, so it cannot be the cause of this removal.
        runSeconds(0.15f);
        EXPECT_FALSE(old.expired());
        runSeconds(0.1f);
        EXPECT_TRUE(old.expired());
        EXPECT_TRUE(listed(field()->enemyUnits, bear));
        // The flag belongs to the hero, which both passes share, so it is cleared before the next
        // one.
        hero()->inFuryKill = false;
        bear->removeNow = true;
        runFrames(1);
    }
}

// --- the bear

TEST_F(Druid, TheBearTakesEightyPercentOfEachHitTruncatedAndNoneOnceTurnedBack) {
    TheldrinBear* bear = bearAt(900);
    ASSERT_NE(bear, nullptr);
    // 0.8 x 1 = 0.8 costs nothing, 0.8 x 10 costs 8, and 0.8 x 1001 = 800.8 costs 800.
    const std::pair<int, int32_t> hits[] = {{1, 0}, {10, 8}, {1001, 800}};
    for (const auto& [damage, lost] : hits) {
        const int32_t before = bear->hp;
        bear->beAttacked(nullptr, damage, true, 0);
        EXPECT_EQ(before - bear->hp, lost) << damage;
    }
    // Set by hand, because the bear is still far above its 40 % and would not have turned back
    // yet.
    bear->turnedBack = true;
    const int32_t before = bear->hp;
    bear->beAttacked(nullptr, 5000, true, 0);
    EXPECT_EQ(bear->hp, before);
}

TEST_F(Druid, AtFortyPercentTheBearHandsOverToADruidThatJoinsTheListOnlyAfterItsDead2) {
    EnemyCreateManager::getInstance()->bossHp = 20000; // the stage boss's maximum, as the spawner gave it
    ArenaUnit* ally = allyAt(500);
    TheldrinBear* bear = bearAt(900);
    ASSERT_NE(bear, nullptr);
    runSeconds(2.3f); // the old druid has left
    // Makes sure that the first druid is not among the unlisted ones, so that a druid found below
    // can only be the one the bear brings.
    ASSERT_TRUE(unlistedDruids().empty());
    // 12600 - 0.8 x 6750 = 7200: 40 % of the bear's 18000.
    bear->beAttacked(nullptr, 6750, true, 0);
    EXPECT_TRUE(bear->turnedBack);
    EXPECT_EQ(bear->state, Boss::BossStateDead2);
    const std::vector<Theldrin*> back = unlistedDruids();
    ASSERT_EQ(back.size(), 1u);
    Theldrin* druid = back.front();
    // The returning druid continues with the bear's remaining hp, but its maximum is the spawner's
    // 20000 and not the bear's 18000. The two numbers differ on purpose, so that the source can be
    // told apart.
    EXPECT_EQ(druid->hp, 7200);
    EXPECT_EQ(druid->maxHp, 20000);
    EXPECT_EQ(druid->attackPower, 346);
    EXPECT_TRUE(druid->transformed);
    EXPECT_EQ(druid->getArmatureAnimationName(), "dead2");
    EXPECT_EQ(druid->getPosition(), bear->getPosition());

    // Until then nothing reaches it: no target, no area hit.
    ally->attackRange = 600;
    EXPECT_TRUE(ally->findAttackTarget(-1, false));
    EXPECT_NE(ally->target.get(), druid);
    // The reach goes back to 0 before time runs on, since the druid may lose exactly 100 by the
    // end: 7200 - 100 = 7100.
    ally->attackRange = 0;
    ally->commonSkillAttack(100, 700, false, 0.f);
    EXPECT_EQ(druid->hp, 7200);

    const engine::WeakRef<TheldrinBear> bearAlive(bear);
    runSeconds(1.25f); // "dead2" lasts 1.2 s
    EXPECT_TRUE(listed(field()->enemyUnits, druid));
    EXPECT_FALSE(bear->isVisible());
    // 1.8 s after the change back. The bear was already hidden at 1.25 s and is now freed as well.
    runSeconds(0.55f);
    EXPECT_TRUE(bearAlive.expired());
    // The same area hit that passed the druid by before now costs it 100, because the druid is on
    // the enemy list.
    ally->commonSkillAttack(100, 700, false, 0.f);
    EXPECT_EQ(druid->hp, 7100);
}

// Which form dies, under which "kill boss" goal.
struct DeathCase {
    // Becomes part of the test's name, so it has to be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    bool bear;
    int32_t goalKind;
};

class DruidDeath : public Druid, public testing::WithParamInterface<DeathCase> {};

TEST_P(DruidDeath, MeetsTheGoalOnceAsTheDruids) {
    const DeathCase& c = GetParam();
    setGoal(Stage::GoalKillBoss, c.goalKind, 1);
    // The druid is placed as the returning one, since a first druid would answer the hit by
    // changing and not by dying.
    Boss* boss = c.bear ? static_cast<Boss*>(bearAt(900)) : druidAt(900, true);
    ASSERT_NE(boss, nullptr);
    // For the bear this is 0.8 x 100000 = 80000 against 12600 hp. A hit past death kills it at
    // once, although it also passes the 40 % at which it would turn back.
    boss->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateDead);
    // A dead boss is hit again, which must not count as a second kill.
    boss->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(field()->curGoal.progress, 1);
    EXPECT_EQ(field()->goalIndex, 1) << "raised once, by the goal's switch";
}

// The bear has to count as a kill of the druid's type, because a goal that names the boss names
// that type.
const DeathCase DEATHS[] = {
    {"TheBearUnderKillBoss2", true, Boss::TheldrinType},
    {"TheBearUnderAnyBoss", true, Stage::ANY_BOSS_KIND},
    {"TheLastDruidUnderKillBoss2", false, Boss::TheldrinType},
};

INSTANTIATE_TEST_SUITE_P(EachForm, DruidDeath, testing::ValuesIn(DEATHS),
                         [](const testing::TestParamInfo<DeathCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Druid, OnStage2Dash4TheBearsDeathCompletesTheBossGoalOnceAndTheFortGoalFollows) {
    Player* player = Player::getInstance();
    player->m_nCurChapter = 2;
    player->m_nCurStage = 4;
    field()->goalIndex = 1; // after "kill 25 guards": kill the druid, then the fort
    // Loads the current goal from the stage and index set above, so both must be in place before
    // this call.
    field()->updateCurStageGoal();
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalKillBoss);
    TheldrinBear* bear = bearAt(900);
    ASSERT_NE(bear, nullptr);
    bear->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(field()->goalIndex, 2);
    EXPECT_FALSE(battleScene()->battleOver) << "the fort is still to fall";
}

// --- the returning druid: shots and vines

TEST_F(Druid, TheDruidShootsAlsoWhenBlindedAndOnlyTheReturningOneCastsVinesInItsOrder) {
    allyAt(500); // front edge 520: 431 from the druid's at x 1050, in vine reach only
    struct Case {
        const char* name;
        bool transformed;
        int state;
    };
    const Case cases[] = {
        {"the first druid runs to shoot", false, UnitInterface::UnitStateRun},
        {"the returning druid casts its vines", true, Boss::BossStateSkill2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Theldrin* druid = druidAt(1050, c.transformed);
        druid->setState(UnitInterface::UnitStateIdle, "", true);
        // The turn on which the vines are due. The target is 431 away, beyond the shots' 385 and
        // within the vines' 700, so the first druid has to run closer and the returning one can
        // cast.
        druid->cyclePosition = 2;
        druid->handleIdleState();
        EXPECT_EQ(druid->state, c.state);
        if (c.transformed) {
            EXPECT_EQ(druid->getArmatureAnimationName(), "skill2");
            // The reach follows the turn, which is what lets the cast start from this distance.
            EXPECT_EQ(druid->attackRange, 700);
        }
        druid->removeNow = true;
        runFrames(1);
    }
    // Front edge 701, so the ally's at 520 is 181 away and within reach of a shot. Blinded, the
    // druid must still send its projectile.
    Theldrin* druid = druidAt(800);
    druid->luminarBlind = true;
    druid->attack(1.f);
    ASSERT_EQ(field()->projectiles.size(), 1u);
    EXPECT_EQ(field()->projectiles.front()->getSpriteFrameName(), "theldrin_ball.png");
}

TEST_F(Druid, VinesHoldTheFirstThreeFreeUnitsInReachWithSkeletonsForFourSeconds) {
    Theldrin* druid = druidAt(1200, true); // vines from 1299 back to 599
    ArenaUnit* first = allyAt(700);
    ArenaUnit* casting = allyAt(800);
    casting->usingSkill = true; // a hero in its soul swallow
    ArenaUnit* dead = allyAt(850);
    dead->removeOnDeath = false;
    dead->beAttacked(nullptr, 20000, false, 0);
    ArenaUnit* bare = allyAt(900);
    // Detached from the unit and then released, so that neither the scene nor the unit holds a
    // skeleton to put vines on.
    bare->skeleton->removeFromParent();
    bare->skeleton.reset();
    ArenaUnit* second = allyAt(950);
    ArenaUnit* third = allyAt(1000);
    // The nearest ally to the druid, yet not among the three held: the units are taken in their
    // order and not by distance.
    ArenaUnit* fourth = allyAt(1050);
    ArenaUnit* outOfReach = allyAt(500);
    runFrames(1);

    druid->skill2();
    for (ArenaUnit* held : {first, second, third}) {
        EXPECT_TRUE(held->isStunned);
        EXPECT_EQ(held->state, UnitInterface::UnitStateIdle);
        EXPECT_EQ(vinesOn(held), 1);
        EXPECT_NE(held->getUserObject(), nullptr);
    }
    for (ArenaUnit* free : {casting, dead, bare, fourth, outOfReach}) {
        EXPECT_FALSE(free->isStunned);
    }
    EXPECT_EQ(vinesOn(casting), 0);
    // The vine's animation needs a frame before its first picture can be seen in the dump.
    runFrames(1);
    const std::vector<std::string> dumped = host::dumpTree(first->skeleton.get());
    EXPECT_TRUE(std::any_of(dumped.begin(), dumped.end(), [](const std::string& line) {
        return line.find("frame=\"tengman1.png\"") != std::string::npos;
    })) << dumped.front();

    // A second cast 2 s later holds the next free unit; the held ones are not held twice.
    runSeconds(2.f);
    druid->skill2();
    EXPECT_EQ(vinesOn(first), 1);
    EXPECT_TRUE(fourth->isStunned);

    runSeconds(2.05f); // the first cast's four seconds
    for (ArenaUnit* released : {first, second, third}) {
        EXPECT_FALSE(released->isStunned);
    }
    // Held by the second cast at 2 s, so its own four seconds end at about 6 s and not with the
    // others.
    EXPECT_TRUE(fourth->isStunned);
    runSeconds(1.05f); // the vines fade in 0.5 s and go 0.51 s later
    EXPECT_EQ(vinesOn(first), 0);
    EXPECT_EQ(vinesOn(fourth), 1) << "each release takes its own vine";
    // About 6.1 s after the first cast, just past the end of the fourth unit's hold. Its vine goes
    // about one second later.
    runSeconds(1.f);
    EXPECT_FALSE(fourth->isStunned);
    runSeconds(1.1f);
    EXPECT_EQ(vinesOn(fourth), 0);
}

TEST_F(Druid, AHeroInItsSoulSwallowIsNotHeldAndTheSwallowedEnemiesMoveAgainAfterIt) {
    Hero* swallower = placeHero(700);
    ASSERT_NE(swallower, nullptr);
    Theldrin* druid = druidAt(1200, true);
    swallower->setState(Hero::HeroStateSoulSwallow, Hero::ARMATURE_STATE.at(Hero::HeroStateSoulSwallow),
                        false);
    druid->active = false; // swallowed
    // Cast while the hero is in its swallow. Holding a unit sets it idle, which would cut the
    // swallow short, and the druid is expected to be active again once the swallow has ended.
    druid->skill2();
    EXPECT_FALSE(swallower->isStunned);
    EXPECT_EQ(swallower->state, Hero::HeroStateSoulSwallow);
    runUntil([&] { return swallower->state != Hero::HeroStateSoulSwallow; }, 120);
    EXPECT_TRUE(druid->active);
}

TEST_F(Druid, TheVinesComeOnTheSkillEventOfItsSkill2AndAReleasedUnitCanBeHeldAgain) {
    ArenaUnit* ally = allyAt(500);
    Theldrin* druid = druidAt(1050, true);
    druid->cyclePosition = 2;
    runUntil([&] { return ally->isStunned; }, 120); // "skillAttack2" at 0.72 s
    EXPECT_EQ(druid->getArmatureAnimationName(), "skill2");
    // 300 frames are 5 s, enough for the four seconds of the hold.
    runUntil([&] { return !ally->isStunned; }, 300);
    runSeconds(1.1f);
    EXPECT_EQ(vinesOn(ally), 0);
    druid->skill2();
    EXPECT_TRUE(ally->isStunned);
    // One vine and not two: the first has gone, and the earlier hold does not block a new one.
    EXPECT_EQ(vinesOn(ally), 1);
}

} // namespace
