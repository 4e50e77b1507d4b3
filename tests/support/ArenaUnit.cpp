/*
 * Builds fighting units with plain default values and drives them through the base unit's
 * behaviour, with a listener that turns animation events into hits and returns to idle. A run ends
 * in idle once a search finds a target; the attack animation's event then strikes it, and the end
 * of the pass brings idle back. Along the way the unit records event frames and completed passes
 * for tests to read.
 */
#include "support/ArenaUnit.h"

#include "engine/director/Director.h"

namespace testsupport {

ArenaUnit* ArenaUnit::create(const std::string& skeletonPath, bool enemy, int32_t hitPoints,
                             const std::function<void(ArenaUnit&)>& configure) {
    auto* unit = new ArenaUnit();
    unit->eventHelper.reset(new ArenaEventHelper(unit));
    unit->skeletonRes = skeletonPath;
    unit->isEnemy = enemy;
    unit->facing = enemy ? -1 : 1;
    unit->maxHp = unit->hp = hitPoints;
    unit->attackPower = 10;
    unit->attackRange = 50;
    unit->speed = 120;
    unit->halfWidth = 20;
    // Runs after the defaults, so it can override any of them, and before initialisation.
    if (configure) {
        configure(*unit);
    }
    return engine::initAndAutorelease(unit);
}

void ArenaUnit::onUpdate(float dt) {
    ++updates;
    if (onEachUpdate) {
        onEachUpdate(*this);
    }
    UnitInterface::onUpdate(dt);
}

void ArenaUnit::handleRunState(float dt) {
    UnitInterface::handleRunState(dt);
    // Searched after the base run step, so the distance is judged from where that step left the
    // unit.
    if (findAttackTarget(-1, false)) {
        setState(UnitStateIdle, "", true);
    }
}

void ArenaEventHelper::loopCompleteListener(int, int loopCount) {
    m_pArenaUnit->completions.push_back(m_pArenaUnit->getArmatureAnimationName() + ":" +
                                        std::to_string(loopCount));
    if (m_pArenaUnit->idlesAtLoopEnd &&
        (unit->state == UnitInterface::UnitStateAttack || unit->state == UnitInterface::UnitStateAttacked)) {
        unit->setState(UnitInterface::UnitStateIdle, "", true);
    }
}

void ArenaEventHelper::eventListener(int, const engine::SkeletonEvent& event) {
    // Matches any event whose name contains "attack", not just the exact word.
    if (event.name.find("attack") != std::string::npos) {
        m_pArenaUnit->attackFrames.push_back(engine::Director::getInstance()->getTotalFrames());
        unit->attack(1.f);
        unit->setCDTagAfterAttack();
    }
}

} // namespace testsupport
