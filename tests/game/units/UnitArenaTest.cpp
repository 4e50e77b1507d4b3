/*
 * Checks the basic cycle of a unit on the battle field: running into reach, attacking on a
 * cool-down, dying and being swept, and staying within the bounds. Most tests place units, step
 * the simulated frames until a state or count is reached, and compare the frames taken or the
 * distance covered with values worked out from the fighter skeleton's times. Small tolerances
 * absorb the rounding to whole frames. The bounds test is the exception and only queries units
 * that were never placed.
 */
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ArenaUnit;

class UnitArena : public testsupport::BattleArena {
protected:
    // Seconds of pause that the cool-down adds to the length of the attack animation.
    static constexpr float ATTACK_INTERVAL = 0.5f;

    // Looks through the enemy list only, so a unit of the player's side is reported as not listed.
    // The unit itself is not read, only its address.
    bool isListed(const UnitInterface* unit) const {
        const std::vector<UnitInterface*>& enemies = field()->enemyUnits;
        return std::find(enemies.begin(), enemies.end(), unit) != enemies.end();
    }
};

TEST_F(UnitArena, AUnitRunsIntoReachThenAttacksOnItsCoolDownAndIdlesInBetween) {
    ArenaUnit* attacker = place(
        makeUnit(FIGHTER, false, 100, [](ArenaUnit& unit) { unit.attackInterval = ATTACK_INTERVAL; }), 400);
    ArenaUnit* enemy = placeBystander(true, 800, 10000);

    // Front edges 420 and 780, reach 50: it runs until its front is at 730.
    runUntil([&] { return attacker->state == UnitInterface::UnitStateAttack; }, framesOf(5));
    // Front at 730 less the half width of 20 gives 710; the tolerance allows for roughly one step
    // of 2 px.
    EXPECT_NEAR(attacker->getPositionX(), 710.f, 2.1f);
    EXPECT_EQ(attacker->target.get(), enemy);

    runUntil([&] { return attacker->attackFrames.size() == 1; }, framesOf(1));
    EXPECT_EQ(enemy->hp, 10000 - attacker->attackPower);
    // The end of the attack animation's pass returns it to idle, where it waits for its cool-down.
    const int toIdle = runUntil([&] { return attacker->state == UnitInterface::UnitStateIdle; }, framesOf(1));
    EXPECT_NEAR(toIdle, framesOf(FIGHTER_ATTACK_TIME - FIGHTER_ATTACK_EVENT_TIME), 2);
    // The cool-down runs from the hit for the animation time plus the interval. The rest of the
    // animation, its time less the event time, has already passed when the unit goes idle, which
    // leaves the interval plus the event time.
    const int idle = runUntil([&] { return attacker->state == UnitInterface::UnitStateAttack; }, framesOf(2));
    EXPECT_NEAR(idle, framesOf(ATTACK_INTERVAL + FIGHTER_ATTACK_EVENT_TIME), 2);

    runUntil([&] { return attacker->attackFrames.size() == 4; }, framesOf(5));
    // The cool-down (attack animation + interval) starts at the hit; the next hit comes its event time
    // into the next attack.
    const int spacing = framesOf(FIGHTER_ATTACK_TIME + ATTACK_INTERVAL + FIGHTER_ATTACK_EVENT_TIME);
    for (size_t i = 1; i < attacker->attackFrames.size(); ++i) {
        EXPECT_NEAR(static_cast<int>(attacker->attackFrames[i] - attacker->attackFrames[i - 1]), spacing, 2)
            << "hit " << i;
    }
    EXPECT_EQ(enemy->hp, 10000 - 4 * attacker->attackPower);
}

TEST_F(UnitArena, ADeadUnitIsSweptOnceFadesAndLeavesItsParent) {
    ArenaUnit* victim = placeBystander(true, 800, 30);
    ArenaUnit* attacker = place(makeUnit(FIGHTER, false), 700);
    // Watches the release of the victim, which outlives its place in the list by the death
    // animation and the fade.
    const engine::WeakRef<UnitInterface> gone(victim);

    runUntil([&] { return victim->hp == 0; }, framesOf(5));
    EXPECT_EQ(victim->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(victim->getArmatureAnimationName(), "dead");
    runFrames(1);
    EXPECT_FALSE(isListed(victim)) << "swept at the end of the enemy list's walk";
    // Leaving the list ends its part in the battle, but the node stays in the scene so that the
    // death can be seen.
    ASSERT_EQ(victim->getParent(), field()) << "it stays to play its death";

    // Half a second past the death animation falls in the middle of the fade, hence an opacity
    // strictly between 0 and 255.
    runSeconds(FIGHTER_DEAD_TIME + 0.5f);
    ASSERT_FALSE(gone.expired());
    EXPECT_LT(victim->skeleton->getOpacity(), 255) << "fading";
    EXPECT_GT(victim->skeleton->getOpacity(), 0);
    runUntil([&] { return gone.expired(); }, framesOf(1.f));
    EXPECT_EQ(attacker->attackFrames.size(), 3u) << "three hits of 10 on 30 hit points, none on the dead";
    EXPECT_EQ(field()->enemyUnits.size(), 0u);
}

TEST_F(UnitArena, ARunStepNeverCoversMoreThanAFifteenthOfASecond) {
    ArenaUnit* runner = place(makeUnit(FIGHTER, false), 400);
    // Feeds one frame of half a second. At a speed of 150, for example, the unit would move 150 /
    // 15 = 10 px and not 75.
    director->mainLoop(0.5f);
    EXPECT_FLOAT_EQ(runner->getPositionX(), 400.f + static_cast<float>(runner->speed) / 15.f);
}

TEST_F(UnitArena, RunningForMoreThanAThirdOfASecondEndsTheCoolDown) {
    ArenaUnit* runner = place(makeUnit(FIGHTER, false), 400);
    // Starts the cool-down without an attack. No enemy is on the field, so the unit does nothing
    // but run.
    runner->setCDTagAfterAttack();
    ASSERT_FALSE(runner->attackReady);
    // The two checks, at 0.25 s and 0.35 s, enclose the limit of a third of a second.
    runSeconds(0.25f);
    EXPECT_FALSE(runner->attackReady);
    runSeconds(0.1f);
    EXPECT_TRUE(runner->attackReady);
    EXPECT_EQ(runner->getActionByTag(UnitInterface::ATTACK_COOL_DOWN_TAG), nullptr);
}

TEST_F(UnitArena, TheFieldKeepsUnitsInsideItsBoundsByTheirSide) {
    const ArenaUnit* enemy = makeUnit(FIGHTER, true);
    const ArenaUnit* ally = makeUnit(FIGHTER, false);
    struct Case {
        const char* name;
        const ArenaUnit* unit;
        float x;
        float expectedX;
        bool outOfBounds;
    };
    // The right bound itself counts as inside. An enemy beyond it is reported as outside yet keeps
    // its x, while a unit of the player's side is moved back to the bound.
    const Case cases[] = {
        {"enemy beyond the right bound keeps its x", enemy, 3900, 3900, true},
        {"player's unit beyond the right bound is put back", ally, 3900, 3826, true},
        {"enemy left of the left bound", enemy, 100, 150, true},
        {"player's unit left of the left bound", ally, 100, 150, true},
        {"inside", ally, 2000, 2000, false},
        {"on the right bound", ally, 3826, 3826, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Vec2 position(c.x, 145);
        // The position is corrected in place. The return value says whether it was outside, which
        // can be true even when x is left alone.
        EXPECT_EQ(c.unit->getAppropriatePosition(position), c.outOfBounds);
        EXPECT_FLOAT_EQ(position.x, c.expectedX);
    }
}

} // namespace
