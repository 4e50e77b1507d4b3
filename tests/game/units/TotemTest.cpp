/*
 * Puts totems of the fire, guard and heal types on a simulated battle field and checks what they
 * do to the units around them. A test plants totems and bystanders, advances the battle frame by
 * frame, then reads hit points, timers, states and sprite frames straight from the units. The
 * factor a guard totem gives its side takes effect through damageTakenFactor on each unit, and it
 * is written during a frame, so tests run at least one frame before relying on it. Removal also
 * needs a frame: a dead or destroyed totem stays in its side's list until the next sweep.
 */
#include "game/units/Totem.h"
#include "engine/scene/Sprite.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ArenaUnit;

// Adds totem planting, a search of both unit lists and a factor check to the shared battle arena.
class TotemArena : public testsupport::BattleArena {
protected:
    // Hit points come last here but before the value in createTotem, so take care when passing
    // both. What the value means depends on the type: damage per shot, factor for the side, or hit
    // points healed per pulse.
    Totem* plant(Totem::TotemType type, bool enemySide, float x, float value, int32_t hitPoints = 600) {
        Totem* totem = Totem::createTotem(type, enemySide, hitPoints, value);
        // An EXPECT is used because an ASSERT cannot stand in a function that returns a value; a
        // null totem is reported but still goes on to place.
        EXPECT_NE(totem, nullptr);
        return place(totem, x);
    }

    ArenaUnit* bystander(bool enemy, float x, int32_t hitPoints = 1000) {
        return placeBystander(enemy, x, hitPoints);
    }

    // Compares addresses only and reads nothing from the unit. Both sides are searched, so false
    // means the unit is in neither list.
    bool isListed(const UnitInterface* unit) const {
        for (const std::vector<UnitInterface*>* list : {&field()->enemyUnits, &field()->allyUnits}) {
            if (std::find(list->begin(), list->end(), unit) != list->end()) {
                return true;
            }
        }
        return false;
    }

    // A hit far beyond any guard factor.
    static void kill(UnitInterface* unit) { unit->beAttacked(nullptr, 1000000, false, 0); }

    // Totems are listed units too, so a guard totem's own factor is checked along with the others.
    // An empty list passes without checking anything.
    static void expectFactors(const std::vector<UnitInterface*>& units, float factor) {
        for (const UnitInterface* unit : units) {
            EXPECT_FLOAT_EQ(unit->damageTakenFactor, factor) << unit->getDescription();
        }
    }
};

TEST_F(TotemArena, ATotemRisesThenLoopsItsColourAndStandsStillWithItsBarHidden) {
    Totem* totem = plant(Totem::GuardTotem, true, 2000, 0.8f);

    EXPECT_TRUE(totem->isTotem);
    EXPECT_EQ(totem->state, UnitInterface::UnitStateIdle) << "the field puts no totem into the run";
    EXPECT_EQ(totem->getPosition(), engine::Vec2(2000, 145));
    // Checked first because the equality below would also hold if both widths were 0.
    EXPECT_GT(totem->halfWidth, 0.f);
    EXPECT_FLOAT_EQ(totem->halfWidth, totem->getContentSize().width * 0.5f);
    ASSERT_NE(totem->hpBarBg, nullptr);
    EXPECT_FALSE(totem->hpBarBg->isVisible());
    EXPECT_EQ(totem->hpBarBg->getPositionY(), 200.f);

    // The body is partway through its rise at 0.2 s and has reached its last frame by 0.5 s.
    // Finding the same frame 3 s later shows that the rise plays once and does not loop.
    runSeconds(0.2f);
    EXPECT_EQ(totem->bodySprite->getSpriteFrameName(), "tuteng_03.png");
    EXPECT_EQ(totem->effectSprite->getSpriteFrameName(), "") << "the colour waits for the rising";
    runSeconds(0.3f);
    EXPECT_EQ(totem->bodySprite->getSpriteFrameName(), "tuteng_05.png");
    // rfind with a start position of 0 can match only at index 0, so this is a prefix test. The
    // rest of the name is left open because the loop may be at any of its frames.
    EXPECT_EQ(totem->effectSprite->getSpriteFrameName().rfind("lan__0", 0), 0u);
    runSeconds(3.f);
    EXPECT_EQ(totem->getPosition(), engine::Vec2(2000, 145));
    EXPECT_EQ(totem->bodySprite->getSpriteFrameName(), "tuteng_05.png");
}

TEST_F(TotemArena, EachTypeLoopsItsOwnColour) {
    struct Case {
        Totem::TotemType type;
        const char* prefix;
    };
    const Case cases[] = {
        {Totem::FireTotem, "hong__0"},
        {Totem::GuardTotem, "lan__0"},
        {Totem::HealTotem, "lv__0"},
    };
    // No case removes its totem, so the earlier ones stay on the field at the same x. The neutral
    // values, a factor of 1 or an amount of 0, keep them from influencing the later cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Out of everyone's reach, with no value to shoot, guard or heal with.
        Totem* totem = plant(c.type, true, 3500, c.type == Totem::GuardTotem ? 1.f : 0.f);
        runSeconds(0.5f);
        EXPECT_EQ(totem->effectSprite->getSpriteFrameName().rfind(c.prefix, 0), 0u)
            << totem->effectSprite->getSpriteFrameName();
    }
}

TEST_F(TotemArena, AFireTotemWithNothingInReachKeepsItsTimerAndShootsTheFirstUnitToComeWithin500) {
    Totem* fire = plant(Totem::FireTotem, true, 2000, 150.f);
    ArenaUnit* walker =
        place(makeUnit(FIGHTER, false, 1000, [](ArenaUnit& unit) { unit.attackPower = 0; }), 1000);
    // The enemy totem faces left, so its front is its left edge, while the walker's front is its
    // right edge. Reach is measured between these two edges, not between the centres.
    const float totemFront = 2000 - fire->halfWidth;
    auto inReach = [&] { return totemFront - (walker->getPositionX() + walker->halfWidth) <= 500.f; };

    // The timer passing the cool-down by a full second shows that it is not reset when there is no
    // target. The shot is therefore due as soon as a unit comes within reach.
    runUntil([&] { return fire->pulseTimer > Totem::FIRE_TOTEM_ATTACK_CD + 1.f; }, framesOf(5));
    ASSERT_FALSE(inReach());
    EXPECT_EQ(walker->hp, 1000);
    // A shot is recognised by the timer falling back to almost nothing; just before this it stood
    // more than a second above the cool-down.
    auto shot = [&] { return fire->pulseTimer < 1.f / 30.f; };
    runUntil(shot, framesOf(5));
    EXPECT_TRUE(inReach()) << "shot the frame it came within reach";
    // The tolerance is two frames of walking, 2 x 2 px, plus 0.1 for rounding.
    EXPECT_NEAR(totemFront - (walker->getPositionX() + walker->halfWidth), 500.f, 4.1f)
        << "a frame's walk of 2 px, seen a frame later";

    const int flight = runUntil([&] { return walker->hp < 1000; }, framesOf(1));
    EXPECT_EQ(walker->hp, 1000 - 150);
    EXPECT_LE(flight, framesOf(0.5f));
    // The wait begins only when the first shot lands, so its flight frames are added back to give
    // the distance from shot to shot.
    const int next = runUntil(shot, framesOf(3)) + flight;
    EXPECT_NEAR(next, framesOf(Totem::FIRE_TOTEM_ATTACK_CD), 1) << "the timer restarted at the shot";
    // The timer restarts at the shot but the hit points drop when it lands, so the second loss has
    // to be waited for: 850 - 150 = 700.
    runUntil([&] { return walker->hp < 850; }, framesOf(1));
    EXPECT_EQ(walker->hp, 1000 - 2 * 150);
}

TEST_F(TotemArena, AHealTotemHealsItsLivingSideEveryFourSecondsUpToFull) {
    Totem* healer = plant(Totem::HealTotem, true, 2000, 200.f, 400);
    ArenaUnit* wounded = bystander(true, 2300);
    ArenaUnit* nearlyWhole = bystander(true, 2400);
    ArenaUnit* fallen = bystander(true, 2500);
    ArenaUnit* otherSide = bystander(false, 600);
    // Hit points are lowered directly, leaving the full value at 1000. One pulse of 200 then gives
    // 500 -> 700 for this unit and 900 -> 1000, capped, for the next.
    wounded->hp = 500;
    nearlyWhole->hp = 900;
    otherSide->hp = 500;
    fallen->removeOnDeath = false; // it stays listed, dead
    kill(fallen);
    healer->hp = 100;

    // Stopping 0.1 s short of the cool-down and then allowing at most 0.2 s pins the first pulse
    // to its due time from both sides.
    runSeconds(Totem::HEAL_TOTEM_HEAL_CD - 0.1f);
    EXPECT_EQ(wounded->hp, 500);
    runUntil([&] { return wounded->hp != 500; }, framesOf(0.2f));
    EXPECT_EQ(wounded->hp, 700);
    EXPECT_EQ(nearlyWhole->hp, 1000) << "never above its full hit points";
    EXPECT_EQ(healer->hp, 300) << "the totem heals itself too";
    EXPECT_EQ(fallen->hp, 0);
    EXPECT_EQ(fallen->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(otherSide->hp, 500);

    // Counted from the first pulse, this span holds exactly one more: 700 + 200 = 900.
    runSeconds(Totem::HEAL_TOTEM_HEAL_CD + 0.05f);
    EXPECT_EQ(wounded->hp, 900);
    EXPECT_EQ(fallen->hp, 0);
}

TEST_F(TotemArena, ATotemKilledInTheFrameOfAHealPulseStaysDeadAndIsSwept) {
    // The order of placing matters: it sets the order in which the list is walked, and the striker
    // has to act before the healer.
    ArenaUnit* striker = bystander(true, 2600);
    Totem* healer = plant(Totem::HealTotem, true, 2000, 200.f, 400);
    Totem* victim = plant(Totem::GuardTotem, true, 2200, 0.8f, 300);
    runFrames(1);
    // Listed before the healer, the striker kills the guard totem during the walk; the heal pulse comes
    // later in the same walk, before the sweep.
    bool strike = false;
    // The flag keeps the strike from happening during the setup frame, and clearing it before the
    // kill limits it to one.
    striker->onEachUpdate = [&](ArenaUnit&) {
        if (strike) {
            strike = false;
            kill(victim);
        }
    };
    // With the timer already at the full cool-down, the pulse falls in the very next frame, the
    // same one as the strike.
    healer->pulseTimer = Totem::HEAL_TOTEM_HEAL_CD;
    strike = true;
    runFrames(1);

    // Had the pulse reached the dead totem, it would stand at 200 here.
    EXPECT_EQ(victim->hp, 0);
    EXPECT_EQ(victim->state, UnitInterface::UnitStateDead);
    EXPECT_FALSE(isListed(victim));
}

TEST_F(TotemArena, GuardTotemsSetTheirSideFactorEveryFrameAndADeathPutsThemBackToOne) {
    // Two guards with the same value show that the factor is set and not multiplied: the side ends
    // at 0.8, not at 0.8 x 0.8 = 0.64.
    Totem* first = plant(Totem::GuardTotem, true, 2000, 0.8f, 800);
    Totem* second = plant(Totem::GuardTotem, true, 2100, 0.8f, 800);
    ArenaUnit* soldier = bystander(true, 2300);
    ArenaUnit* hero = bystander(false, 600);
    runFrames(1);
    expectFactors(field()->enemyUnits, 0.8f);
    EXPECT_FLOAT_EQ(hero->damageTakenFactor, 1.f);

    // The kill happens between frames. The death at once puts the whole side back to 1, even
    // though the second guard lives, and that guard sets 0.8 again in the next frame.
    kill(first);
    EXPECT_EQ(first->state, UnitInterface::UnitStateDead);
    expectFactors(field()->enemyUnits, 1.f);
    runFrames(1);
    EXPECT_FALSE(isListed(first));
    expectFactors(field()->enemyUnits, 0.8f);
    EXPECT_FLOAT_EQ(soldier->damageTakenFactor, 0.8f);

    ArenaUnit* latecomer = bystander(true, 2500);
    EXPECT_FLOAT_EQ(latecomer->damageTakenFactor, 1.f);
    runFrames(1);
    EXPECT_FLOAT_EQ(latecomer->damageTakenFactor, 0.8f) << "from the next frame on";
    EXPECT_EQ(second->hp, 800);
}

TEST_F(TotemArena, AGuardFactorCutsTheHitsItsSideTakes) {
    plant(Totem::GuardTotem, true, 2000, 0.8f, 800);
    ArenaUnit* soldier = bystander(true, 2300);
    ArenaUnit* hero = bystander(false, 600);
    // The factor is written during a frame; without this one the soldier would still take the full
    // 100 instead of 100 x 0.8 = 80.
    runFrames(1);

    soldier->beAttacked(hero, 100, false, 0);
    EXPECT_EQ(soldier->hp, 1000 - 80);
    hero->beAttacked(soldier, 100, false, 0);
    EXPECT_EQ(hero->hp, 1000 - 100) << "the other side takes the full hit";
}

TEST_F(TotemArena, AStunningAreaHitOnTotemsStunsThemForItsTimeAndTheyActAgainAfter) {
    Totem* guard = plant(Totem::GuardTotem, true, 1000, 0.8f, 800);
    Totem* healer = plant(Totem::HealTotem, true, 1050, 200.f, 400);
    ArenaUnit* caster = bystander(false, 800);
    runFrames(1);

    // Both totems are within 400 of the caster, at 200 and 250. The 50 damage is cut to 50 x 0.8 =
    // 40 and the stun lasts 2 s.
    caster->commonSkillAttack(50, 400, true, 2.f);
    EXPECT_EQ(guard->hp, 800 - 40) << "cut by the guard's own factor";
    EXPECT_EQ(healer->hp, 400 - 40);
    EXPECT_TRUE(guard->isStunned);
    EXPECT_TRUE(healer->isStunned);
    // Put back by hand so that a guard still acting while stunned would give itself away by
    // writing 0.8 again.
    guard->damageTakenFactor = 1.f;
    runSeconds(1.f);
    EXPECT_FLOAT_EQ(guard->damageTakenFactor, 1.f) << "a stunned guard totem sets nothing";
    runSeconds(1.1f);
    EXPECT_FALSE(guard->isStunned);
    EXPECT_FLOAT_EQ(guard->damageTakenFactor, 0.8f);
    // One full cool-down after the stun a pulse must have come: 360 + 200 is capped at the full
    // 400.
    runSeconds(Totem::HEAL_TOTEM_HEAL_CD);
    EXPECT_EQ(healer->hp, 400) << "its timer ran on after the stun";
}

TEST_F(TotemArena, TheFuryKillPausesFireAndHealTimersButNotTheGuard) {
    Totem* healer = plant(Totem::HealTotem, true, 2000, 200.f, 400);
    Totem* guard = plant(Totem::GuardTotem, true, 2100, 0.8f, 800);
    Totem* fire = plant(Totem::FireTotem, true, 2200, 150.f);
    ArenaUnit* wounded = bystander(true, 2300);
    ArenaUnit* inReach = bystander(false, 1900);
    wounded->hp = 500;
    hero()->inFuryKill = true;

    // Longer than either cool-down, so a running timer would have healed the wounded unit and hit
    // the one in reach.
    runSeconds(Totem::HEAL_TOTEM_HEAL_CD + 1.f);
    EXPECT_EQ(wounded->hp, 500);
    EXPECT_EQ(inReach->hp, 1000);
    EXPECT_FLOAT_EQ(healer->pulseTimer, 0.f) << "the timers stand still";
    EXPECT_FLOAT_EQ(fire->pulseTimer, 0.f);
    EXPECT_FLOAT_EQ(wounded->damageTakenFactor, 0.8f);

    hero()->inFuryKill = false;
    // These 3.9 s hold one fire shot, since a second would need 5 s, and end just before the heal
    // pulse. Both timers therefore started from 0 when the fury kill ended.
    runSeconds(Totem::HEAL_TOTEM_HEAL_CD - 0.1f);
    EXPECT_EQ(wounded->hp, 500);
    EXPECT_EQ(inReach->hp, 1000 - 150) << "one shot 2.5 s after the fury kill";
    runSeconds(0.2f);
    EXPECT_EQ(wounded->hp, 700);
    EXPECT_GT(guard->hp, 0);
}

TEST_F(TotemArena, DestroyingASidesTotemsSweepsThemAllAndResetsTheGuardFactor) {
    Totem* guard = plant(Totem::GuardTotem, true, 2000, 0.8f, 800);
    Totem* healer = plant(Totem::HealTotem, true, 2100, 200.f, 400);
    Totem* fire = plant(Totem::FireTotem, true, 2200, 150.f, 600);
    ArenaUnit* soldier = bystander(true, 2300);
    Totem* allyGuard = plant(Totem::GuardTotem, false, 700, 0.5f, 800);
    ArenaUnit* hero = bystander(false, 600);
    runFrames(1);
    EXPECT_FLOAT_EQ(soldier->damageTakenFactor, 0.8f);
    // Tells when the totem has really been released, which happens well after it leaves the list.
    // The raw pointer may be used only until then.
    const engine::WeakRef<Totem> gone(guard);

    // Takes the hit points to 0 without going through beAttacked, so the state does not become
    // dead. The factor is reset in the same call, while the removal from the list waits for the
    // next frame.
    Totem::DestoryAllTotems(true);
    for (const Totem* totem : {guard, healer, fire}) {
        EXPECT_EQ(totem->hp, 0);
        EXPECT_NE(totem->state, UnitInterface::UnitStateDead) << "no death handling this way";
    }
    EXPECT_FLOAT_EQ(soldier->damageTakenFactor, 1.f);
    runFrames(1);
    EXPECT_EQ(field()->enemyUnits, std::vector<UnitInterface*>{soldier});
    EXPECT_FLOAT_EQ(soldier->damageTakenFactor, 1.f) << "no guard left to set it again";
    EXPECT_FLOAT_EQ(hero->damageTakenFactor, 0.5f) << "the other side keeps its totems";
    EXPECT_TRUE(isListed(allyGuard));

    runSeconds(0.5f);
    // Stops the test before the raw pointer is used on a totem that has already been released.
    ASSERT_FALSE(gone.expired());
    EXPECT_LT(guard->bodySprite->getOpacity(), 255) << "fading";
    runUntil([&] { return gone.expired(); }, framesOf(1.f));
}

} // namespace
