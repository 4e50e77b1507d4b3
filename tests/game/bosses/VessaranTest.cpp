/*
 * Follows a boss through its cycle: three melee attacks, a skill that plants two weapons, and a
 * charge that the weapons feed until the hunter changes into a demon or the weapons are broken.
 * The weapons add points to the hunter's demonPower, and at 100 the demon takes over the hunter's
 * hp and place. The demon fights for twenty seconds and then brings a hunter back with its own
 * remaining hp. Helpers set up the later stages directly, so a test need not play the earlier
 * ones. The rest covers interruptions by idling, death or a fury kill, and which deaths count for
 * the stage's goal.
 */
#include "game/bosses/Vessaran.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/VessaranDemon.h"
#include "game/bosses/VessaranWeapon.h"
#include "game/profile/Player.h"
#include "game/units/Projectile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The demon hunter and its demon on their stand-in skeletons ("skill1" 1 s with its hit at 0.6 s,
// "skill1_3" 0.6 s, "skill2" 1.3 s, "dead2" 1.2 s, "skill3" 1.5 s). Geometry: the hunter's half width
// is 91.2, its melee reach 62; the demon's half width is 72, its reach 336.
class DemonHunter : public BossArena {
protected:
    static constexpr int32_t FULL = 24000;
    // A fifth of the hunter's full 24000.
    static constexpr int32_t WEAPON_HP = 4800;

    void SetUp() override {
        BossArena::SetUp();
        // Both forms are cached because a change creates the other one in the middle of a test.
        for (const Boss::BossType type : {Boss::VessaranType, Boss::VessaranDemonType}) {
            cacheSkeleton(Boss::SPINE_RES[type], Boss::ARMATURE_SCALE[type]);
        }
    }

    // A demon hunter on the field at x that stands still.
    Vessaran* hunterAt(float x) {
        auto* hunter = static_cast<Vessaran*>(Boss::createBoss(Boss::VessaranType, false));
        EXPECT_NE(hunter, nullptr);
        place(hunter, x);
        if (hunter) {
            hunter->speed = 0;
        }
        return hunter;
    }

    // A hunter at x whose skill has planted its weapons: charging ("skill1_2") with both standing.
    Vessaran* chargingHunterAt(float x) {
        Vessaran* hunter = hunterAt(x);
        hunter->setState(Boss::BossStateSkill1, "skill1", true);
        // Two waits in a row: the weapons come with the hit at 0.6 s, and the charging state
        // follows when "skill1" ends at 1 s. Returning after the first would leave the hunter
        // before its charge, where the reduced damage does not yet apply.
        runUntil([this] { return field()->weaponProps.size() == 2; }, framesOf(0.7f));
        runUntil([hunter] { return hunter->state == Boss::BossStateSkill1Loop; }, framesOf(0.5f));
        return hunter;
    }

    VessaranWeapon* weapon(size_t index) const {
        // The index is a place in the current list and not a fixed weapon: once a broken one has
        // left, the survivor is weapon 0. Null when there is none at that place.
        return index < field()->weaponProps.size()
                   ? dynamic_cast<VessaranWeapon*>(field()->weaponProps[index])
                   : nullptr;
    }

    VessaranDemon* listedDemon() const {
        for (UnitInterface* unit : field()->enemyUnits) {
            if (auto* demon = dynamic_cast<VessaranDemon*>(unit)) {
                return demon;
            }
        }
        return nullptr;
    }
    // The demon hunters on the field but off the enemy list (the one coming back).
    std::vector<Vessaran*> unlistedHunters() const {
        std::vector<Vessaran*> found;
        for (engine::Node* child : field()->getChildren()) {
            // The returning hunter is a child of the field before it joins the enemy list, so the
            // list alone would not show it.
            auto* hunter = dynamic_cast<Vessaran*>(child);
            if (hunter && !listed(field()->enemyUnits, hunter)) {
                found.push_back(hunter);
            }
        }
        return found;
    }

    // A demon copied from a listed hunter of `hitPoints` at x, standing still; the hunter is gone.
    VessaranDemon* demonAt(float x, int32_t hitPoints) {
        // The order matters: the demon copies a hunter that is on the enemy list at its creation,
        // so the hunter is placed and given its hp first and removed only afterwards.
        Vessaran* hunter = hunterAt(x);
        hunter->hp = hitPoints;
        auto* demon = static_cast<VessaranDemon*>(Boss::createBoss(Boss::VessaranDemonType, false));
        EXPECT_NE(demon, nullptr);
        hunter->removeNow = true;
        place(demon, x);
        demon->speed = 0;
        // Lets the field take the hunter away, so that the test starts with the demon alone.
        runFrames(1);
        return demon;
    }
};

// --- the attack order and the weapons

TEST_F(DemonHunter, ThreeMeleeAttacksThenTheWeaponsSkillWithin500Px) {
    allyAt(600); // front edge 620, inside the hunter's melee reach from x 700
    Vessaran* hunter = hunterAt(700);
    int attacks = 0;
    int before = hunter->state;
    runUntil(
        [&] {
            // Counts entries into the attack state and not frames spent in it, which is why the
            // state of the previous check is kept.
            if (hunter->state == UnitInterface::UnitStateAttack && before != UnitInterface::UnitStateAttack) {
                ++attacks;
            }
            before = hunter->state;
            return hunter->state == Boss::BossStateSkill1;
        },
        framesOf(15.f));
    EXPECT_EQ(attacks, 3);
    EXPECT_EQ(hunter->getArmatureAnimationName(), "skill1");
    EXPECT_EQ(hunter->normalAttackCount, 0);

    // The fourth turn, by how far the target stands: the skill's 500 px, not the melee reach.
    struct Case {
        const char* name;
        float allyX;
        int state;
    };
    // Measured between front edges: 2108.8 - 1720 = 388.8 is within the skill's 500, while 2108.8
    // - 1520 = 588.8 is not.
    const Case cases[] = {
        {"a target 400 px off takes the skill", 1700, Boss::BossStateSkill1},
        {"a target 600 px off makes it run", 1500, UnitInterface::UnitStateRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaUnit* ally = allyAt(c.allyX);
        Vessaran* far = hunterAt(2200); // front edge 2108.8; the ally's is allyX + 20
        far->setState(UnitInterface::UnitStateIdle, "", true);
        // Counted from 0, so this is the fourth turn, the one after the three melee attacks.
        far->cyclePosition = 3;
        far->handleIdleState();
        EXPECT_EQ(far->state, c.state);
        EXPECT_EQ(far->attackRange, Vessaran::SKILL_REACH);
        far->removeNow = true;
        // The ally goes too, or the one at 1700 would still be within 500 px in the second case.
        ally->removeNow = true;
        runFrames(1);
    }
}

TEST_F(DemonHunter, TheSkillPlantsTwoWeaponsToItsLeftWithAFifthOfItsHpEach) {
    Vessaran* hunter = hunterAt(1500);
    hunter->hp = 20000; // the weapons take the full hit points' share
    hunter->setState(Boss::BossStateSkill1, "skill1", true);
    runUntil([this] { return !field()->weaponProps.empty(); }, framesOf(0.7f));
    ASSERT_EQ(field()->weaponProps.size(), 2u);
    // Offsets of 900 and 520 at a scale of 0.48: the weapons stand at 1500 - 432 = 1068 and 1500 -
    // 249.6 = 1250.4.
    const float xs[] = {1500.f - 0.48f * 900.f, 1500.f - 0.48f * 520.f};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        VessaranWeapon* planted = weapon(i);
        ASSERT_NE(planted, nullptr);
        // 24000 / 5 = 4800. A share of the hunter's current 20000 would give 4000.
        EXPECT_EQ(planted->hp, WEAPON_HP);
        EXPECT_EQ(planted->maxHp, WEAPON_HP);
        EXPECT_FLOAT_EQ(planted->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(planted->getPositionY(), hunter->getPositionY());
        EXPECT_EQ(planted->getParent(), field());
        EXPECT_EQ(planted->getLocalZOrder(), hunter->getLocalZOrder() - 1);
        EXPECT_FLOAT_EQ(planted->getGlobalZOrder(), static_cast<float>(hunter->getLocalZOrder() + 1));
        ASSERT_NE(planted->hpBar.background, nullptr);
        EXPECT_EQ(planted->hpBar.background->getPosition(), engine::Vec2(60, 170));
        EXPECT_FLOAT_EQ(planted->hpBar.fill->getPercent(), 100.f);
    }
    EXPECT_TRUE(hunter->powerBarBg->isVisible());
    // The power bar takes the place of the health bar, which is hidden meanwhile, so the two are
    // not shown on top of each other.
    EXPECT_EQ(hunter->powerBarBg->getPosition(), hunter->hpBarBg->getPosition());
    EXPECT_FLOAT_EQ(hunter->powerBar->getPercent(), 0.f);
    EXPECT_FALSE(hunter->hpBarBg->isVisible());
    runFrames(2); // the looks have shown their first frames
    int glows = 0;
    int chains = 0;
    for (engine::Node* child : weapon(0)->getChildren()) {
        const std::string frame = static_cast<engine::Sprite*>(child)->getSpriteFrameName();
        // Searching backwards from position 0 can match only at the start of the name, so this
        // tests the prefix and accepts whichever frame of the animation is showing.
        glows += frame.rfind("vessaran_weapon_light", 0) == 0;
        chains += frame.rfind("vessaran_link", 0) == 0;
    }
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(chains, 1);
    runSeconds(0.5f);
    EXPECT_EQ(hunter->state, Boss::BossStateSkill1Loop);
    EXPECT_EQ(hunter->getArmatureAnimationName(), "skill1_2");
}

TEST_F(DemonHunter, UntouchedWeaponsBringTheDemonAtAHundredPointsOnePerWeaponEachTimeItsTimerReachesATenth) {
    Vessaran* hunter = hunterAt(1500);
    // Below the full 24000, so that the demon's hp at the end shows that the current value was
    // copied and not the maximum.
    hunter->hp = 15000;
    hunter->setState(Boss::BossStateSkill1, "skill1", true);
    runUntil([this] { return field()->weaponProps.size() == 2; }, framesOf(0.7f));
    const engine::WeakRef<Vessaran> old(hunter);
    const engine::WeakRef<VessaranWeapon> first(weapon(0));
    // Frames of 1/60 s until a timer that restarts at 0 reaches 0.1 s, in the timer's own arithmetic.
    int framesPerPoint = 0;
    // Six steps of 1/60 make 0.1 on paper, but the rounding of float sums decides whether the
    // sixth step gets there. The loop finds out by adding the same way.
    for (float timer = 0.f; timer < VessaranWeapon::CHARGE_TIME; ++framesPerPoint) {
        timer += 1.f / 60.f;
    }
    runUntil([hunter] { return hunter->demonPower > 0; }, framesOf(0.5f));
    EXPECT_EQ(hunter->demonPower, 2) << "one point from each weapon, in the same frame";
    const unsigned int firstPoints = frameNumber();
    // 100 points at two per round take 50 rounds. The first is already in, so 49 remain.
    const int cycles = Vessaran::FULL_DEMON_POWER / 2 - 1;
    // One frame short of the last round: 2 + 48 x 2 = 98 points, and no change yet.
    runFrames(cycles * framesPerPoint - 1);
    EXPECT_EQ(hunter->demonPower, 98);
    EXPECT_FALSE(hunter->isTransforming);
    EXPECT_FLOAT_EQ(hunter->powerBar->getPercent(), 98.f);
    runFrames(1);
    EXPECT_EQ(frameNumber() - firstPoints, static_cast<unsigned int>(cycles * framesPerPoint));
    EXPECT_TRUE(hunter->isTransforming);
    // Reaching 100 starts the change and empties the power in the same frame, so the full value
    // cannot be read here.
    EXPECT_EQ(hunter->demonPower, 0);
    EXPECT_EQ(hunter->state, Boss::BossStateSkill2);
    EXPECT_EQ(hunter->getArmatureAnimationName(), "skill2");
    EXPECT_EQ(hunter->brokenWeaponCount, 0) << "weapons broken by the change do not count";
    EXPECT_FALSE(hunter->powerBarBg->isVisible());
    EXPECT_TRUE(field()->weaponProps.empty());
    EXPECT_TRUE(first.expired());

    VessaranDemon* demon = listedDemon();
    ASSERT_NE(demon, nullptr);
    EXPECT_EQ(demon->state, Boss::BossStateSkill2);
    EXPECT_EQ(demon->getPosition(), hunter->getPosition());
    EXPECT_EQ(demon->getLocalZOrder(), hunter->getLocalZOrder());
    EXPECT_EQ(demon->hp, 15000);
    // The hunter is due to leave 1.31 s after the change: still there at 1.29 s, gone at 1.34 s.
    runSeconds(1.29f);
    EXPECT_FALSE(old.expired());
    runSeconds(0.05f); // "skill2" lasts 1.3 s, the hunter leaves 0.01 s after it
    EXPECT_TRUE(old.expired());
    EXPECT_LE(demon->state, UnitInterface::UnitStateRun) << "the demon fights after its arrival";
}

TEST_F(DemonHunter, BreakingBothWeaponsInEitherOrderEndsTheSkillAtTheSecondBreak) {
    struct Case {
        const char* name;
        size_t first;
        int damage;
    };
    // The weapons are broken in both orders. A hit of 4800 meets the hp exactly, and one of 4801
    // must still leave 0 and not -1.
    const Case cases[] = {
        {"A first, each hit for exactly its hp", 0, WEAPON_HP},
        {"B first, each hit for more", 1, WEAPON_HP + 1},
    };
    float x = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vessaran* hunter = chargingHunterAt(x);
        const engine::WeakRef<VessaranWeapon> a(weapon(0));
        const engine::WeakRef<VessaranWeapon> b(weapon(1));
        weapon(c.first)->beAttacked(nullptr, c.damage, true, 0);
        EXPECT_EQ(weapon(c.first)->hp, 0);
        EXPECT_EQ(hunter->brokenWeaponCount, 1);
        EXPECT_EQ(hunter->state, Boss::BossStateSkill1Loop) << "the first break changes nothing visible";
        EXPECT_TRUE(hunter->powerBarBg->isVisible());
        // Breaking sets the hp to 0 and tells the hunter at once, but the weapon leaves the list
        // with the next frame.
        runFrames(1);
        ASSERT_EQ(field()->weaponProps.size(), 1u) << "the broken weapon left the field";
        // The survivor, whichever weapon broke first, because the list has closed up.
        weapon(0)->beAttacked(nullptr, c.damage, true, 0);
        // No frame runs in between: the second break itself ends the charge.
        EXPECT_EQ(hunter->state, Boss::BossStateSkill1End);
        EXPECT_EQ(hunter->getArmatureAnimationName(), "skill1_3");
        // Back to 0, so that the next skill again needs two breaks.
        EXPECT_EQ(hunter->brokenWeaponCount, 0);
        EXPECT_TRUE(hunter->attackReady);
        EXPECT_FALSE(hunter->powerBarBg->isVisible());
        EXPECT_FALSE(hunter->isTransforming);
        runFrames(1);
        EXPECT_TRUE(field()->weaponProps.empty());
        EXPECT_TRUE(a.expired());
        EXPECT_TRUE(b.expired());
        runSeconds(0.6f);
        EXPECT_EQ(hunter->state, UnitInterface::UnitStateRun) << "back to its order, after a target";
        EXPECT_EQ(listedDemon(), nullptr);
        hunter->removeNow = true;
        runFrames(1);
        // A fresh place for the next hunter, away from the spot of the last one.
        x += 500;
    }
}

TEST_F(DemonHunter, ABrokenWeaponChargesNothingAndAWeaponWithoutAHunterNeither) {
    Vessaran* hunter = chargingHunterAt(1500);
    // One point short of the change, so a single point from either weapon would start it.
    hunter->demonPower = 99;
    VessaranWeapon* a = weapon(0);
    VessaranWeapon* b = weapon(1);
    // One more frame brings the timer to 0.09 + 0.0167 = 0.107, past the 0.1 s for a point.
    a->chargeTimer = 0.09f;
    b->chargeTimer = 0.09f;
    a->beAttacked(nullptr, WEAPON_HP, true, 0);
    EXPECT_EQ(hunter->brokenWeaponCount, 1);
    // One frame: a broken weapon's timer would have reached 0.1 s with B's; only B's point counts.
    a->updateWeaponTransPower(1.f / 60.f);
    b->updateWeaponTransPower(1.f / 60.f);
    EXPECT_EQ(hunter->demonPower, 0);
    EXPECT_TRUE(hunter->isTransforming) << "B's point filled the power";
    EXPECT_EQ(hunter->brokenWeaponCount, 0) << "the change starts the count anew";

    Vessaran* other = chargingHunterAt(2500);
    other->removeNow = true;
    hunter->removeNow = true;
    runFrames(1);
    // With both hunters gone the lookup finds none, while a weapon still stands. This is the state
    // that the next lines need.
    ASSERT_EQ(Vessaran::getVessarFromBattleField(), nullptr);
    VessaranWeapon* left = weapon(0);
    ASSERT_NE(left, nullptr);
    left->chargeTimer = 0.09f;
    left->updateWeaponTransPower(1.f / 60.f);
    // The timer restarts as usual although there is no hunter to receive the point.
    EXPECT_FLOAT_EQ(left->chargeTimer, 0.f);
    left->beAttacked(nullptr, WEAPON_HP, true, 0);
    EXPECT_EQ(left->hp, 0) << "broken, with nobody to tell";
}

// --- charging

TEST_F(DemonHunter, ChargingTakesAFifthOfEachHitAndKeepsTheHealthBarHidden) {
    Vessaran* hunter = chargingHunterAt(1500);
    struct Case {
        int damage;
        int32_t taken;
    };
    // A fifth, cut to a whole number: 9 / 5 = 1.8 costs 1, 4 / 5 = 0.8 costs nothing, and 1000
    // costs 200.
    const Case cases[] = {{9, 1}, {4, 0}, {1000, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const int32_t before = hunter->hp;
        hunter->beAttacked(nullptr, c.damage, true, 0);
        EXPECT_EQ(before - hunter->hp, c.taken);
        // A hit must not bring the health bar back, neither at once nor in the frames that follow.
        runFrames(2);
        EXPECT_FALSE(hunter->hpBarBg->isVisible());
        EXPECT_EQ(hunter->state, Boss::BossStateSkill1Loop);
    }
    // The same hit for 9 that cost 1 during the charge now costs 9, as the reduction belongs to
    // the charging state.
    hunter->setState(Boss::BossStateSkill1End, "skill1_3", false);
    const int32_t before = hunter->hp;
    hunter->beAttacked(nullptr, 9, true, 0);
    EXPECT_EQ(before - hunter->hp, 9) << "outside the charge every hit counts whole";
}

TEST_F(DemonHunter, IdlingOrRunningForAnyReasonBreaksEveryWeaponInThatFrame) {
    struct Case {
        const char* name;
        int state;
    };
    const Case cases[] = {
        {"set idle from outside (the fury kill)", UnitInterface::UnitStateIdle},
        {"sent running", UnitInterface::UnitStateRun},
        {"staggered: idle when the stagger ends", UnitInterface::UnitStateAttacked},
    };
    float x = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vessaran* hunter = chargingHunterAt(x);
        hunter->setState(c.state, "", true);
        // Idle and running meet the condition at once, while the stagger has to end first. The
        // frame after that must find the weapons broken.
        runUntil([hunter] { return hunter->state <= UnitInterface::UnitStateRun; }, framesOf(1.f));
        runFrames(1);
        EXPECT_TRUE(field()->weaponProps.empty());
        EXPECT_FALSE(hunter->powerBarBg->isVisible());
        EXPECT_EQ(hunter->brokenWeaponCount, 0);
        hunter->removeNow = true;
        runFrames(1);
        x += 500;
    }
}

TEST_F(DemonHunter, ItsDeathBreaksTheWeapons) {
    setGoal(Stage::GoalKillBoss, Boss::VessaranType, 2); // the battle goes on
    Vessaran* hunter = chargingHunterAt(1500);
    // The charge lets through a fifth: 5 x 24000 / 5 = 24000, exactly the hunter's hp.
    hunter->beAttacked(nullptr, 5 * FULL, true, 0);
    EXPECT_EQ(hunter->state, UnitInterface::UnitStateDead);
    // Both weapons are broken by the death itself, before a frame has run. They leave the field
    // with the next one.
    EXPECT_EQ(weapon(0)->hp, 0);
    EXPECT_EQ(weapon(1)->hp, 0);
    runFrames(1);
    EXPECT_TRUE(field()->weaponProps.empty());
    EXPECT_EQ(field()->curGoal.progress, 1);
}

// --- the demon

TEST_F(DemonHunter, TheDemonCopiesTheFirstListedHunterOrKeepsTheDefaultsWithoutOne) {
    // Created without a hunter on the field, so there is nothing to copy and the values stay at 0.
    auto* alone = static_cast<VessaranDemon*>(Boss::createBoss(Boss::VessaranDemonType, false));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->maxHp, 0);
    EXPECT_EQ(alone->attackPower, 0);
    EXPECT_EQ(alone->speed, 0);

    Vessaran* hunter = hunterAt(1500);
    hunter->maxHp = 30000;
    hunter->hp = 12345;
    hunter->attackPower = 451;
    // This one keeps its own values, which differ from those set above, so a demon copying the
    // wrong hunter would be noticed.
    hunterAt(2500); // not the first
    auto* demon = static_cast<VessaranDemon*>(Boss::createBoss(Boss::VessaranDemonType, false));
    ASSERT_NE(demon, nullptr);
    EXPECT_EQ(demon->hp, 12345);
    EXPECT_EQ(demon->maxHp, 30000);
    // Twice the hunter's 451.
    EXPECT_EQ(demon->attackPower, 902);
    EXPECT_EQ(demon->speed, 100);
    // From here on the values are the demon's own: the hunter's half width is 91.2 and its melee
    // reach 62.
    EXPECT_FLOAT_EQ(demon->attackInterval, 1.f);
    EXPECT_FLOAT_EQ(demon->halfWidth, 72.f);
    EXPECT_EQ(demon->attackRange, 336);
    EXPECT_TRUE(demon->skillCycle.empty());
}

TEST_F(DemonHunter, TheDemonShootsAShotThatHitsWithItsOwnLook) {
    ArenaUnit* ally = allyAt(1200); // front edge 1220: 208 from the demon's
    VessaranDemon* demon = demonAt(1500, 9000);
    ASSERT_EQ(demon->attackPower, 900);
    demon->luminarBlind = true; // no blind roll for its shots
    runUntil([this] { return !field()->projectiles.empty(); }, framesOf(2.f));
    ASSERT_EQ(field()->projectiles.size(), 1u);
    EXPECT_EQ(field()->projectiles.front()->getSpriteFrameName(), "vesarin_demon_qiu.png");
    EXPECT_EQ(demon->getAttackerEffect(), 8);
    // Stops at the first loss, so the ally's hp shows a single shot at twice the hunter's power of
    // 450.
    runUntil([ally] { return ally->hp < 10000; }, framesOf(1.f));
    EXPECT_EQ(ally->hp, 10000 - 900);
}

TEST_F(DemonHunter, AfterTwentySecondsOfBattleTimeAHunterWithTheDemonsHpReturnsAndTheDemonLeaves) {
    // Unlike both the hunter's 24000 and the demon's 9000, so the returning hunter's maximum can
    // only come from here.
    EnemyCreateManager::getInstance()->bossHp = 26000;
    VessaranDemon* demon = demonAt(1500, 9000);
    const engine::WeakRef<VessaranDemon> gone(demon);
    runSeconds(10.f);
    hero()->inFuryKill = true; // the clock stands during the fury kill
    runSeconds(2.f);
    hero()->inFuryKill = false;
    EXPECT_NEAR(demon->demonTime, 10.f, 0.02f);
    // The two seconds of the fury kill do not count, so the clock stands near 19.95 s here and
    // passes 20 s during the next 0.1 s.
    runSeconds(9.95f);
    EXPECT_FALSE(demon->turnedBack);
    runSeconds(0.1f);
    EXPECT_TRUE(demon->turnedBack);
    EXPECT_EQ(demon->state, Boss::BossStateDead2);
    demon->beAttacked(nullptr, 5000, true, 0);
    EXPECT_EQ(demon->hp, 9000) << "a demon changing back ignores hits";

    const std::vector<Vessaran*> back = unlistedHunters();
    ASSERT_EQ(back.size(), 1u);
    Vessaran* hunter = back.front();
    // The returning hunter gets the demon's current hp, while its turns and its power start again
    // from 0.
    EXPECT_EQ(hunter->hp, 9000);
    EXPECT_EQ(hunter->maxHp, 26000);
    EXPECT_EQ(hunter->state, Boss::BossStateDead2);
    EXPECT_EQ(hunter->getPosition(), demon->getPosition());
    EXPECT_EQ(hunter->cyclePosition, 0);
    EXPECT_EQ(hunter->demonPower, 0);
    runSeconds(1.25f); // "dead2" lasts 1.2 s
    EXPECT_TRUE(listed(field()->enemyUnits, hunter));
    EXPECT_LE(hunter->state, UnitInterface::UnitStateRun);
    // 1.85 s after the change back the demon has been freed. The hunter was already listed at 1.25
    // s.
    runSeconds(0.6f);
    EXPECT_TRUE(gone.expired());
}

TEST_F(DemonHunter, AFuryKillDuringTheChangeTakesTheOldHunterOff02SecondsLater) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "at the kill's start" : "at its hit");
        Vessaran* hunter = chargingHunterAt(1500);
        const engine::WeakRef<Vessaran> old(hunter);
        // Gives the full 100 points in one call, which skips about five seconds of charging.
        hunter->chargeDemonPower(Vessaran::FULL_DEMON_POWER);
        runFrames(1);
        ASSERT_NE(listedDemon(), nullptr);
        furyKillBegins(before);
        // Checked at 0.18 s and 0.23 s, around the expected 0.2 s and long before the 1.31 s at
        // which an undisturbed change would end.
        runSeconds(0.18f);
        EXPECT_FALSE(old.expired());
        runSeconds(0.05f);
        EXPECT_TRUE(old.expired());
        ASSERT_NE(listedDemon(), nullptr) << "the demon stays";
        hero()->inFuryKill = false;
        // listedDemon returns the first demon it finds, so this one must go before the second pass
        // makes another.
        listedDemon()->removeNow = true;
        runFrames(1);
    }
}

TEST_F(DemonHunter, AHunterThatIsChangingNeitherDiesNorCounts) {
    setGoal(Stage::GoalKillBoss, Boss::VessaranType, 1);
    Vessaran* hunter = chargingHunterAt(1500);
    hunter->chargeDemonPower(Vessaran::FULL_DEMON_POWER);
    // The same hit kills a hunter that is charging. Once the change has begun, the hp stops at 1
    // and the state stays with the change.
    hunter->beAttacked(nullptr, 5 * FULL, true, 0);
    EXPECT_EQ(hunter->hp, 1);
    EXPECT_EQ(hunter->state, Boss::BossStateSkill2);
    EXPECT_EQ(field()->curGoal.progress, 0);
}

// --- the demon's death and the goals

struct DemonDeathCase {
    // Used in the test's name, so it must be unique and consist of letters, digits and
    // underscores.
    const char* name;
    int32_t targetKind;
};

class DemonDeath : public DemonHunter, public testing::WithParamInterface<DemonDeathCase> {};

TEST_P(DemonDeath, OnStage2Dash9MeetsTheBossGoalOnceAndTheFortGoalFollows) {
    Player* player = Player::getInstance();
    player->m_nCurChapter = 2;
    player->m_nCurStage = 9;
    field()->goalIndex = 1; // after the guards: kill the demon hunter, then the fort
    field()->updateCurStageGoal();
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalKillBoss);
    // Replaces the target of the loaded goal, so that one stage covers both kinds. It has to
    // follow updateCurStageGoal, which fills curGoal.
    field()->curGoal.targetType = GetParam().targetKind;
    VessaranDemon* demon = demonAt(1500, 3000);
    demon->beAttacked(nullptr, 3000, true, 0);
    EXPECT_EQ(demon->state, UnitInterface::UnitStateDead);
    // The demon is already dead, and a second kill counted here would skip the goal that follows.
    demon->beAttacked(nullptr, 3000, true, 0);
    EXPECT_EQ(field()->goalIndex, 2) << "raised once, by the goal's switch";
    runSeconds(4.f); // the banner shows the next goal
    EXPECT_EQ(field()->goalIndex, 2);
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort) << "the next goal is not skipped";
    EXPECT_FALSE(battleScene()->battleOver);
}

const DemonDeathCase DEMON_DEATHS[] = {
    {"KillBoss3", Boss::VessaranType},
    {"KillAnyBoss", Stage::ANY_BOSS_KIND},
};

// The same test runs once for a goal that names the hunter's type and once for a goal that accepts
// any boss.
INSTANTIATE_TEST_SUITE_P(EachGoal, DemonDeath, testing::ValuesIn(DEMON_DEATHS),
                         [](const testing::TestParamInfo<DemonDeathCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DemonHunter, UnderAGoalThatIsNoBossGoalTheDemonFightsOnWith1Hp) {
    // Without a boss goal the demon's death would count for nothing, and the hit for 5000 against
    // 3000 hp leaves it at 1 and still fighting.
    setGoal(Stage::GoalDestroyEnemyFort, 0, 1);
    VessaranDemon* demon = demonAt(1500, 3000);
    demon->beAttacked(nullptr, 5000, true, 0);
    EXPECT_EQ(demon->hp, 1);
    EXPECT_NE(demon->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(field()->goalIndex, 0);
}

} // namespace
