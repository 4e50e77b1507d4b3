/*
 * Checks what a hit, a heal, a stun or a knock-back does to a unit. Units that stand still and
 * deal no damage are placed on the battle field, struck directly through beAttacked or by a
 * caster's area hit, and then examined for hit points, state, animation and the numbers floating
 * over them. The hero and the dashboard with its combo count belong to the battle and are shared
 * by all cases of a test, so loops reset the hero's flags or rely on the combo staying untouched.
 * Whether a unit counts as dead depends on both its hit points and its state, and several tests
 * set the two apart on purpose.
 */
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/units/Fort.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testsupport::ArenaUnit;

// The floating numbers a unit shows: (text, shown critical).
struct ShownNumber {
    std::string text;
    // Taken from the font image of the label, not from the size of the number.
    bool critical;
};

// Walks the whole tree below the unit and collects its text labels in child order. Tests with
// several hits read the result as the order of the hits.
std::vector<ShownNumber> damageNumbersOn(const engine::Node* unit) {
    std::vector<ShownNumber> shown;
    // Held in a std::function because a lambda has no name by which to call itself.
    std::function<void(const engine::Node*)> visit = [&](const engine::Node* node) {
        for (const engine::Node* child : node->getChildren()) {
            // The cast gives null for other nodes; these are skipped but their children are still
            // visited.
            if (const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(child)) {
                shown.push_back(
                    {label->getString(), label->getCharMapFile() == "UI/Battle/DamageNumber_critical.png"});
            }
            visit(child);
        }
    };
    visit(unit);
    return shown;
}

// Provides passive units for both sides and a hero with chosen hit points, so that a test's own
// hits are what changes the numbers.
class UnitDamage : public testsupport::BattleArena {
protected:
    // A unit of that side that stands and does not strike back.
    ArenaUnit* standing(bool enemy, float x, int32_t hitPoints,
                        const std::function<void(ArenaUnit&)>& configure) {
        return place(makeUnit(FIGHTER, enemy, hitPoints,
                              [&](ArenaUnit& unit) {
                                  // Set before the caller's configure runs, so a test can still
                                  // give the unit a speed or an attack power.
                                  unit.speed = 0;
                                  unit.attackPower = 0;
                                  // Calling an empty std::function throws, and the helpers below
                                  // pass an empty one by default.
                                  if (configure) {
                                      configure(unit);
                                  }
                              }),
                     x);
    }
    ArenaUnit* enemyAt(float x, int32_t hitPoints = 1000,
                       const std::function<void(ArenaUnit&)>& configure = nullptr) {
        return standing(true, x, hitPoints, configure);
    }
    ArenaUnit* allyAt(float x, int32_t hitPoints = 1000,
                      const std::function<void(ArenaUnit&)>& configure = nullptr) {
        return standing(false, x, hitPoints, configure);
    }

    // A hero unit on the test's fighter skeleton, on the field, with `hitPoints` in place of the numbers
    // its init takes from the profile.
    Hero* fieldedHero(float x, int32_t hitPoints) {
        auto* made = new Hero();
        // The skeleton is named before init, while the hit points have to follow it because init
        // would overwrite them.
        made->skeletonRes = FIGHTER;
        Hero* hero = engine::initAndAutorelease(made);
        if (hero) {
            hero->maxHp = hero->hp = hitPoints;
            hero->halfWidth = 20;
        }
        return place(hero, x);
    }
};

TEST_F(UnitDamage, TheReceiverAppliesItsMultipliersAndTheHerosCriticalHit) {
    struct Case {
        const char* name;
        // Receives the fresh victim and the shared hero, so a case can set up either side of the
        // hit.
        std::function<void(ArenaUnit&, Hero&)> prepare;
        bool byHero;
        int damage;
        int expectedLoss;
        std::vector<std::string> expectedNumbers;
        bool expectedCritical;
    };
    // Worked losses for a hit of 100: the factor makes it 150 and the debuff and the mark together
    // raise that to 390; a critical hit gives 100 x 2.5 = 250; the fury kill leaves 100; a factor
    // of 0 leaves nothing.
    const Case cases[] = {
        {"mark, debuff and factor, without an attacker",
         [](ArenaUnit& unit, Hero&) {
             unit.damageTakenFactor = 1.5f;
             unit.gorvashDebuff = true;
             unit.luminarMark = true;
         },
         false,
         100,
         390,
         {"390"},
         false},
        {"the hero's critical hit",
         [](ArenaUnit&, Hero& hero) {
             hero.isCriticalAttack = true;
             hero.criticalHit = 2.5f;
         },
         true,
         100,
         250,
         {"250"},
         true},
        {"no critical multiplier during the fury kill (the number keeps its look)",
         [](ArenaUnit&, Hero& hero) {
             hero.isCriticalAttack = true;
             hero.criticalHit = 2.5f;
             hero.inFuryKill = true;
         },
         true,
         100,
         100,
         {"100"},
         true},
        {"a factor of 0 shows nothing",
         [](ArenaUnit& unit, Hero&) { unit.damageTakenFactor = 0.f; },
         true,
         100,
         0,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero outlives the cases, so flags set by one would leak into the next. criticalHit
        // may keep its value because it has no effect without isCriticalAttack.
        hero()->isCriticalAttack = false;
        hero()->inFuryKill = false;
        // A new victim per case starts with full hit points and without numbers from earlier hits.
        ArenaUnit* victim = enemyAt(1500);
        c.prepare(*victim, *hero());
        victim->beAttacked(c.byHero ? hero() : nullptr, c.damage, true, 0);
        EXPECT_EQ(victim->hp, 1000 - c.expectedLoss);
        std::vector<std::string> texts;
        for (const ShownNumber& number : damageNumbersOn(victim)) {
            texts.push_back(number.text);
            EXPECT_EQ(number.critical, c.expectedCritical);
        }
        EXPECT_EQ(texts, c.expectedNumbers);
        // A hit that takes nothing leaves no attacker behind, so null is expected both for that
        // and for a hit without an attacker.
        EXPECT_EQ(victim->lastAttacker.get(), c.expectedLoss ? (c.byHero ? hero() : nullptr) : nullptr);
        // The flag has to be used up by a hit that does damage, even in the fury kill, where the
        // multiplier is not applied.
        EXPECT_FALSE(hero()->isCriticalAttack && c.expectedLoss != 0) << "a critical roll counts for one hit";
    }
}

TEST_F(UnitDamage, ACriticalFlagCountsForOneHit) {
    ArenaUnit* victim = enemyAt(1500);
    hero()->isCriticalAttack = true;
    hero()->criticalHit = 2.5f;
    victim->beAttacked(hero(), 100, true, 0);
    victim->beAttacked(hero(), 100, true, 0);
    // The first hit takes 100 x 2.5 = 250 and uses up the flag, the second takes the plain 100,
    // which leaves 650.
    EXPECT_EQ(victim->hp, 1000 - 250 - 100);
    const std::vector<ShownNumber> shown = damageNumbersOn(victim);
    // Must hold before the entries are indexed; otherwise the lines below would read past the end.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].critical);
    EXPECT_FALSE(shown[1].critical);
    EXPECT_EQ(shown[1].text, "100");
}

TEST_F(UnitDamage, AutoControlledUnitsShareALossThatTheyCanBear) {
    auto clone = [](ArenaUnit& unit) { unit.isAutoControlled = true; };
    ArenaUnit* struck = allyAt(500, 200, clone);
    ArenaUnit* second = allyAt(520, 200, clone);
    ArenaUnit* weak = allyAt(540, 40, clone);
    ArenaUnit* ordinary = allyAt(560, 200);
    // Sharing means that each clone able to bear it loses the full 50; the loss is not divided.
    // The one with 40 is spared, and so is the unit that is not auto-controlled.
    struck->beAttacked(nullptr, 50, true, 0);
    EXPECT_EQ(struck->hp, 150);
    EXPECT_EQ(second->hp, 150);
    EXPECT_EQ(weak->hp, 40) << "a clone at or below the loss keeps its hit points";
    EXPECT_EQ(ordinary->hp, 200);
}

TEST_F(UnitDamage, AHeroHitFeedsTheComboWithTheWallClockSecond) {
    ArenaUnit* victim = enemyAt(1500);
    runSeconds(2);
    victim->beAttacked(hero(), 10, true, 0);
    DashBoard* dashBoard = battleScene()->dashBoard;
    ASSERT_NE(dashBoard, nullptr);
    EXPECT_EQ(dashBoard->comboCount, 1);
    // The clock of the test moves with the simulated time, so two seconds of battle are two
    // seconds after START_TIME.
    EXPECT_EQ(dashBoard->lastHitTime, static_cast<int32_t>(START_TIME) + 2);
    victim->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(dashBoard->comboCount, 1) << "only the hero's hits count";
}

TEST_F(UnitDamage, AHitInterruptsByTheUnitsKindAndState) {
    // SOLDIER and OTHER are the same kind of test unit and differ only in isOneKill.
    enum Kind { SOLDIER, MESSENGER, HERO, MENTOR, BOSS_KIND, OTHER };
    struct Case {
        const char* name;
        Kind kind;
        int state;
        bool interrupted;
    };
    // The states are given as numbers: 0 idle, 1 running, 2 attacking, 3 hit. An attacking soldier
    // is interrupted, whereas an attacking hero or boss is not.
    const Case cases[] = {
        {"soldier attacking", SOLDIER, 2, true},  {"soldier idle", SOLDIER, 0, true},
        {"messenger idle", MESSENGER, 0, false},  {"hero idle", HERO, 0, true},
        {"hero attacking", HERO, 2, false},       {"assisting hero running", MENTOR, 1, false},
        {"assisting hero idle", MENTOR, 0, true}, {"boss idle", BOSS_KIND, 0, true},
        {"boss running", BOSS_KIND, 1, true},     {"boss hit", BOSS_KIND, 3, true},
        {"boss attacking", BOSS_KIND, 2, false},  {"other idle", OTHER, 0, false},
    };
    float x = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitInterface* unit = nullptr;
        switch (c.kind) {
        case SOLDIER:
            unit = enemyAt(x, 1000, [](ArenaUnit& made) { made.isOneKill = true; });
            break;
        case MESSENGER: {
            // Also gets isOneKill, like the plain soldier, so its Messenger type is what keeps it
            // from being interrupted.
            auto* messenger = new Soldier(Soldier::Messenger);
            messenger->skeletonRes = FIGHTER;
            messenger->isEnemy = true;
            messenger->isOneKill = true;
            messenger->maxHp = messenger->hp = 1000;
            unit = place(engine::initAndAutorelease(messenger), x);
            break;
        }
        case HERO:
            unit = fieldedHero(x, 1000);
            break;
        case MENTOR:
            unit = allyAt(x, 1000, [](ArenaUnit& made) { made.isMentor = true; });
            break;
        case BOSS_KIND: {
            unit = place(testsupport::TestBoss::create(Boss::OrvenkoType, false, BOSS), x);
            break;
        }
        case OTHER:
            unit = enemyAt(x);
            break;
        }
        x += 100;
        ASSERT_NE(unit, nullptr);
        unit->setState(c.state, "", true);
        // Makes sure the unit really took the state; otherwise the result would say nothing about
        // the case.
        ASSERT_EQ(unit->state, c.state);
        unit->beAttacked(nullptr, 10, true, 0);
        // An interruption shows in two ways: interruptible turns false and the state changes to
        // attacked. For the boss that is already in its hit state, the flag is the telling one.
        EXPECT_EQ(!unit->interruptible, c.interrupted);
        EXPECT_EQ(unit->state, c.interrupted ? UnitInterface::UnitStateAttacked : c.state);
    }
}

TEST_F(UnitDamage, AnInterruptedUnitCannotBeInterruptedAgainForItsStaggerTime) {
    ArenaUnit* soldier = enemyAt(1500, 1000, [](ArenaUnit& unit) {
        unit.isOneKill = true;
        // The hits at 0, 0.9 and 1.1 s fall before and after the end of this second.
        unit.hitStaggerTime = 1.f;
        // Takes the unit back to idle after its hit animation, so that a second interruption would
        // be visible as a change of state.
        unit.idlesAtLoopEnd = true;
    });
    soldier->beAttacked(nullptr, 10, true, 0);
    ASSERT_FALSE(soldier->interruptible);
    runSeconds(0.9f);
    EXPECT_EQ(soldier->state, UnitInterface::UnitStateIdle) << "back from its hit animation";
    soldier->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(soldier->state, UnitInterface::UnitStateIdle) << "still staggered";
    runSeconds(0.2f);
    EXPECT_TRUE(soldier->interruptible);
    soldier->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(soldier->state, UnitInterface::UnitStateAttacked);
    // All three hits of 10 count, including the one that could not interrupt: the stagger time
    // holds off the animation, not the damage.
    EXPECT_EQ(soldier->hp, 970);
}

TEST_F(UnitDamage, TwoUnitsFightUntilTheLoserIsSweptAfterItsFade) {
    // A power of 30 against 100 hit points gives 70, 40, 10 and then 0, because the last hit stops
    // at zero instead of going to -20.
    ArenaUnit* winner =
        place(makeUnit(FIGHTER, false, 1000, [](ArenaUnit& unit) { unit.attackPower = 30; }), 1000);
    ArenaUnit* loser = place(makeUnit(FIGHTER, true, 100,
                                      [](ArenaUnit& unit) {
                                          unit.isOneKill = true;
                                          // Without a stagger time, each hit is free to interrupt
                                          // the loser again.
                                          unit.hitStaggerTime = 0.f;
                                          unit.attackPower = 5;
                                      }),
                             1400);
    // Converts to true as long as the unit exists, despite its name; the lambda below checks it
    // before touching the loser.
    const engine::WeakRef<UnitInterface> gone(loser);
    std::vector<std::string> loserAnimations;
    std::vector<int> loserHp;
    // Runs on each update of the loser and notes the animation only when it changes, which keeps
    // one entry per stretch of play.
    loser->onEachUpdate = [&](ArenaUnit& unit) {
        const std::string playing = unit.getArmatureAnimationName();
        if (loserAnimations.empty() || loserAnimations.back() != playing) {
            loserAnimations.push_back(playing);
        }
    };
    size_t hits = 0;
    runUntil(
        [&] {
            // A grown count means that a hit landed in this frame, so the hit points are recorded
            // once per hit and not once per frame.
            if (winner->attackFrames.size() != hits) {
                hits = winner->attackFrames.size();
                loserHp.push_back(gone ? loser->hp : -1);
            }
            return gone && loser->state == UnitInterface::UnitStateDead;
        },
        framesOf(20));
    EXPECT_EQ(loserHp, (std::vector<int>{70, 40, 10, 0}));
    // The hit animation must have come up during the fight, which shows that the blows interrupted
    // the loser.
    EXPECT_NE(std::find(loserAnimations.begin(), loserAnimations.end(), "attacked"), loserAnimations.end());
    EXPECT_EQ(loser->getArmatureAnimationName(), "dead");
    std::vector<std::string> texts;
    for (const ShownNumber& number : damageNumbersOn(loser)) {
        texts.push_back(number.text);
    }
    // Needed because all_of is true for an empty range. The numbers are compared with the full
    // blow of 30, although the last one found only 10 hit points to take.
    EXPECT_FALSE(texts.empty());
    EXPECT_TRUE(
        std::all_of(texts.begin(), texts.end(), [](const std::string& text) { return text == "30"; }));

    runFrames(1);
    EXPECT_TRUE(field()->enemyUnits.empty());
    // The unit is still there 0.9 s after its death animation and gone at 1.1 s, so the fade takes
    // about one second.
    runSeconds(FIGHTER_DEAD_TIME + 0.9f);
    EXPECT_FALSE(gone.expired()) << "fading";
    runSeconds(0.2f);
    EXPECT_TRUE(gone.expired());
}

TEST_F(UnitDamage, AUnitInItsDeathStateAbsorbsEveryHit) {
    struct Case {
        const char* name;
        std::function<void(ArenaUnit&)> kill;
        int expectedState;
    };
    const Case cases[] = {
        {"killed", [](ArenaUnit& unit) { unit.beAttacked(nullptr, 1000, true, 0); }, 4},
        {"flash-killed",
         [](ArenaUnit& unit) {
             // The value is put in by hand and the death called directly, which leads to state 8
             // instead of the ordinary 4. The hit points must read 0 afterwards all the same.
             unit.hp = -999;
             unit.deadAfterAttacked();
         },
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same settings, so the different death states come from the way of
        // killing alone.
        ArenaUnit* unit = enemyAt(1500, 100, [](ArenaUnit& made) {
            made.isOneKill = true;
            made.dead2Supported = true;
        });
        c.kill(*unit);
        ASSERT_EQ(unit->state, c.expectedState);
        // Counted after the kill, because the killing hit may have left a number of its own.
        const size_t shown = damageNumbersOn(unit).size();
        unit->beAttacked(hero(), 50, true, 0);
        unit->beAttacked(hero(), 50, true, 0);
        EXPECT_EQ(unit->hp, 0);
        EXPECT_EQ(unit->state, c.expectedState);
        EXPECT_EQ(damageNumbersOn(unit).size(), shown) << "no number, no second death";
        // The kill had no attacker, so a combo could only come from the hero's two absorbed hits.
        EXPECT_EQ(battleScene()->dashBoard->comboCount, 0);
    }
}

TEST_F(UnitDamage, AUnitLeavingAtZeroWithoutADeathAbsorbsHits) {
    ArenaUnit* polymorphed = enemyAt(1500, 100);
    polymorphed->hp = 0; // taken off the field without a death
    // Even a hit of 0 must not set off a death, although the unit already stands at 0 hit points.
    polymorphed->beAttacked(hero(), 0, true, 0);
    polymorphed->beAttacked(hero(), 30, true, 0);
    EXPECT_NE(polymorphed->state, UnitInterface::UnitStateDead) << "no death, so no kill is counted";
    EXPECT_EQ(polymorphed->hp, 0);
}

TEST_F(UnitDamage, TheAreaHitStrikesTheUnitsInRangeFirstStunsSurvivorsAndHitsTheFort) {
    ArenaUnit* caster = allyAt(1000);
    ArenaUnit* far = enemyAt(2000);
    ArenaUnit* strong = enemyAt(1200);
    // Two of 50 hit points are left. The area hit takes 6 % of the full 50, which is 3, and so
    // kills it.
    ArenaUnit* weak = enemyAt(1100, 50, [](ArenaUnit& unit) { unit.hp = 2; });
    field()->enemyFort = Fort::create(Fort::EnemyFortType);
    field()->enemyFort->maxHp = field()->enemyFort->hp = 5000;
    field()->enemyFort->setPosition(1300, 145);
    field()->curGoal.goalType = StageConfigBaseInfor::GoalDestroyEnemyFort; // else it takes 1 a hit
    // Fixes the starting order, in which the unit out of range comes first; the reordering checked
    // below would otherwise prove nothing.
    ASSERT_EQ(field()->enemyUnits, (std::vector<UnitInterface*>{far, strong, weak}));

    // With -99 as damage, each target loses 6 % of its own full hit points: 60 of 1000 for the
    // strong unit and 300 of 5000 for the fort. The unit at 2000 is outside the range of 300.
    caster->commonSkillAttack(-99, 300, true, 2);
    // The units in range keep their order among themselves and are not sorted by distance: the one
    // at 1200 stays ahead of the one at 1100.
    EXPECT_EQ(field()->enemyUnits, (std::vector<UnitInterface*>{strong, weak, far}))
        << "in range first, in order";
    EXPECT_EQ(strong->hp, 1000 - 60) << "6 % of its own full hit points";
    EXPECT_TRUE(strong->isStunned);
    EXPECT_EQ(weak->state, UnitInterface::UnitStateDead);
    EXPECT_FALSE(weak->isStunned) << "only survivors are stunned";
    EXPECT_EQ(far->hp, 1000);
    EXPECT_EQ(field()->enemyFort->hp, 5000 - 300);
    runFrames(3);
    EXPECT_LT(field()->getPositionY(), 0.f) << "the world shakes";
    // Just past the stun time of 2 s; by then the shake has also ended and the field is back at
    // height 0.
    runSeconds(2.1f);
    EXPECT_FALSE(strong->isStunned);
    EXPECT_FLOAT_EQ(field()->getPositionY(), 0.f);
}

TEST_F(UnitDamage, ALeftFacingPlayerSideCasterSparesItsOwnSide) {
    // Turned to the left, against the usual direction of its side. Both other units are then ahead
    // of it and within 300, so only the side can decide who is hit.
    ArenaUnit* caster = allyAt(1000, 1000, [](ArenaUnit& unit) { unit.facing = -1; });
    ArenaUnit* friendAhead = allyAt(900);
    ArenaUnit* enemyAhead = enemyAt(800);
    caster->commonSkillAttack(100, 300, false, 0);
    EXPECT_EQ(enemyAhead->hp, 900);
    EXPECT_EQ(friendAhead->hp, 1000);
    EXPECT_EQ(caster->hp, 1000);
}

// A unit that calls another one onto the field when it is first hit.
class Summoner : public ArenaUnit {
public:
    // The ordinary hit is carried out first, so the summoner's own loss is already applied when
    // the newcomer is called.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override {
        ArenaUnit::beAttacked(attacker, damage, showEffect, effect);
        std::function<void()> summon;
        // Swapping empties the member before the call, so a further hit, even one arriving during
        // the summoning, cannot summon again.
        summon.swap(onFirstHit);
        if (summon) {
            summon();
        }
    }

    // Used once: the first hit takes it out and leaves it empty.
    std::function<void()> onFirstHit;
};

TEST_F(UnitDamage, AUnitSummonedByAnAreaHitJoinsItsListAfterTheHit) {
    ArenaUnit* caster = allyAt(1000);
    // Built by hand because the type differs from what makeUnit returns; the event helper,
    // skeleton, side and hit points are therefore filled in here before init.
    auto* summoner = new Summoner();
    summoner->eventHelper.reset(new testsupport::ArenaEventHelper(summoner));
    summoner->skeletonRes = FIGHTER;
    summoner->isEnemy = true;
    summoner->maxHp = summoner->hp = 1000;
    summoner->halfWidth = 20;
    place(engine::initAndAutorelease(summoner), 1100);
    // Made beforehand but placed only by the callback. At 1150 it stands within the range of 300,
    // and with 100 hit points it would be killed if the hit still reached it.
    ArenaUnit* latecomer = makeUnit(FIGHTER, true, 100);
    // Captures locals by reference, which works because the callback runs inside the area hit
    // below, while they still exist.
    summoner->onFirstHit = [&] {
        place(latecomer, 1150);
        EXPECT_EQ(field()->enemyUnits.size(), 1u) << "queued while the hit walks the list";
    };

    caster->commonSkillAttack(100, 300, false, 0);
    EXPECT_EQ(summoner->hp, 900);
    EXPECT_EQ(field()->enemyUnits, (std::vector<UnitInterface*>{summoner, latecomer}));
    EXPECT_EQ(latecomer->hp, 100) << "it was not there when the hit started";
}

TEST_F(UnitDamage, HealingSkipsTheDeadAndCapsAtFullHitPoints) {
    ArenaUnit* full = allyAt(500, 100);
    ArenaUnit* hurt = allyAt(520, 100, [](ArenaUnit& unit) { unit.hp = 95; });
    ArenaUnit* dead = allyAt(540, 100);
    dead->beAttacked(nullptr, 100, true, 0);
    // At 0 hit points without having died, unlike the unit before it; healing must leave both
    // alone.
    ArenaUnit* gone = allyAt(560, 100, [](ArenaUnit& unit) { unit.hp = 0; });
    // Counts the children of the skeleton, where the heal effect is attached.
    auto sparkles = [](const ArenaUnit* unit) { return unit->skeleton->getChildrenCount(); };
    const std::vector<UnitInterface*> units = {full, hurt, dead, gone};

    // Heals the units in the given list, the healer among them: 95 + 30 is capped at 100.
    full->healHp(units, 30);
    EXPECT_EQ(full->hp, 100);
    EXPECT_EQ(hurt->hp, 100);
    EXPECT_FLOAT_EQ(hurt->hpBar->getPercent(), 100.f);
    EXPECT_EQ(dead->hp, 0);
    EXPECT_EQ(gone->hp, 0) << "a unit at 0 is on its way out and stays there";
    EXPECT_EQ(sparkles(full), 1u) << "a full unit still sparkles";
    EXPECT_EQ(sparkles(hurt), 1u);
    EXPECT_EQ(sparkles(dead), 0u);
    EXPECT_EQ(sparkles(gone), 0u);
    // 21 steps of 0.0625 s make 1.3125 s, and the extra 0.05 s lets the effect finish and remove
    // itself.
    runSeconds(21 * 0.0625f + 0.05f);
    EXPECT_EQ(sparkles(full), 0u) << "the sparkle removes itself";
}

TEST_F(UnitDamage, AStunnedHeroPlaysXuanyunAndIdlesAfterTheTime) {
    // The stun animation lasts 0.8 s, shorter than the stun of 2 s, so a stun that ended with its
    // animation would be noticed at 1.9 s.
    writeSkeleton("Test/Damage/hero", R"({"width": 100, "height": 200, "animations": {
        "idle": {"duration": 1}, "run": {"duration": 1}, "attack": {"duration": 1},
        "attacked": {"duration": 0.5}, "dead": {"duration": 1}, "xuanyun": {"duration": 0.8}}})");
    auto* made = new Hero();
    made->skeletonRes = "Test/Damage/hero";
    Hero* stunned = place(engine::initAndAutorelease(made), 600);
    ASSERT_NE(stunned, nullptr);
    stunned->maxHp = stunned->hp = 500;
    stunned->setState(UnitInterface::UnitStateIdle, "", true);
    // Taken before the stun, so that the mark shows as one child more and its removal as the same
    // count again.
    const size_t children = stunned->getChildrenCount();

    stunned->setUnitStun(2);
    EXPECT_EQ(stunned->state, UnitInterface::HERO_STUN_STATE);
    EXPECT_EQ(stunned->getArmatureAnimationName(), "xuanyun");
    EXPECT_TRUE(stunned->isStunned);
    EXPECT_EQ(stunned->getChildrenCount(), children + 1) << "the stun mark";
    runSeconds(1.9f);
    EXPECT_TRUE(stunned->isStunned);
    runSeconds(0.2f);
    EXPECT_FALSE(stunned->isStunned);
    EXPECT_EQ(stunned->state, UnitInterface::UnitStateIdle);
    EXPECT_EQ(stunned->getChildrenCount(), children);
}

TEST_F(UnitDamage, KnockBackMovesAgainstTheFacingButNotTheDeadTheMessengerOrAHookedBoss) {
    enum Kind { ENEMY, ALLY, DEAD, MESSENGER, BOSS_KIND };
    struct Case {
        const char* name;
        Kind kind;
        int gameMode;
        // Signed change in x: facing left, a unit is pushed to the right, which is positive.
        float moved;
    };
    const Case cases[] = {
        {"enemy, facing left", ENEMY, 0, 100},
        {"player-side unit, facing right", ALLY, 0, -100},
        {"dead", DEAD, 0, 0},
        {"messenger", MESSENGER, 0, 0},
        {"boss", BOSS_KIND, 0, 100},
        {"boss of the hook-boss mode", BOSS_KIND, 6, 0},
    };
    float x = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case because the manager is a shared instance and would otherwise keep the
        // mode of the case before.
        EnemyCreateManager::getInstance()->gameMode = c.gameMode;
        UnitInterface* unit = nullptr;
        switch (c.kind) {
        case ENEMY:
            unit = enemyAt(x);
            break;
        case ALLY:
            unit = allyAt(x);
            break;
        case DEAD:
            unit = enemyAt(x);
            unit->beAttacked(nullptr, 1000, true, 0);
            break;
        case MESSENGER: {
            auto* messenger = new Soldier(Soldier::Messenger);
            messenger->skeletonRes = FIGHTER;
            messenger->isEnemy = true;
            // Facing left like the other enemies, so a push would show as +100 and the expected 0
            // is due to its type.
            messenger->facing = -1;
            unit = place(engine::initAndAutorelease(messenger), x);
            break;
        }
        case BOSS_KIND: {
            unit = place(testsupport::TestBoss::create(Boss::OrvenkoType, false, BOSS), x);
            break;
        }
        }
        ASSERT_NE(unit, nullptr);
        // Without a speed of its own the unit moves only by the knock-back, and the difference in
        // x measures just that.
        unit->speed = 0;
        unit->setState(UnitInterface::UnitStateIdle, "", true);
        const float before = unit->getPositionX();
        unit->enemyHitBack(100, 0.5f);
        // Outlasts the push of 0.5 s, so its full distance is measured.
        runSeconds(0.6f);
        EXPECT_FLOAT_EQ(unit->getPositionX() - before, c.moved);
        x += 300;
    }
}

} // namespace
