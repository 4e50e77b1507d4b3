/*
 * Builds a boss with fixed stats that cycles through two normal attacks and skill 1 and counts its
 * skill casts.
 */
#include "support/TestBoss.h"

namespace testsupport {

TestBoss* TestBoss::create(BossType type, bool isHook, const std::string& skeletonPath) {
    // A null from initBoss stays null through the cast; otherwise the result is taken to be the
    // TestBoss made here.
    return static_cast<TestBoss*>(initBoss(new TestBoss(), type, isHook, skeletonPath));
}

TestBoss::TestBoss() {
    maxHp = hp = HIT_POINTS;
    attackPower = ATTACK;
    speed = SPEED;
    armatureScale = SCALE;
    halfWidth = HALF_WIDTH;
    attackRange = MELEE_REACH;
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill1};
}

bool TestBoss::handleAttackState() {
    return walkAttackOrder(MELEE_REACH, {{BossStateSkill1, SKILL_REACH}}, true);
}

void TestBoss::skillAttack() {
    skillOfState();
}

void TestBoss::skill() {
    ++skillCasts;
    commonSkillAttack(SKILL_DAMAGE, SKILL_REACH, false, 0.f);
}

} // namespace testsupport
