// The hero's flash-kill charges, earned by soldier kills, and the choice of the soldier a flash kill strikes.
#include "game/heroes/Hero.h"

#include "engine/scene/Node.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/units/Soldier.h"

#include <algorithm>

namespace {

constexpr int32_t KILLS_PER_CHARGE = 5;
constexpr int32_t KILLS_PER_QUICK_CHARGE = 4;

} // namespace

// The counter is matched by equality, so this must run at each kill. With the quick charge, 4
// kills are enough, and a counter already at 5 still pays. Without it, 4 returns false.
bool Hero::checkKillCounterAndSetFlashKillPower() {
    const int32_t killsNeeded = quickFlashKillCharge ? KILLS_PER_QUICK_CHARGE : KILLS_PER_CHARGE;
    if (killCounter != KILLS_PER_CHARGE && killCounter != killsNeeded) {
        return false;
    }
    killCounter = 0;
    // Read before the increment, so the result tells whether a charge was gained. At the cap the
    // kills are spent all the same.
    const bool belowCap = flashKillPower < FLASH_KILL_POWER_MAX;
    flashKillPower = std::min(flashKillPower + 1, FLASH_KILL_POWER_MAX);
    if (BattleScene* scene = BattleScene::s_ptrBattleScene; scene && scene->dashBoard) {
        scene->dashBoard->setFlashKillPowerBlock();
    }
    return belowCap;
}

void Hero::setFlashKillState(bool enabled) {
    flashKillEnabled = enabled;
    if (enabled && BattleScene::s_ptrBattleScene) {
        BattleScene::s_ptrBattleScene->setForwardButtonEffect(true);
    }
}

namespace {

const Soldier* hintedSoldier(const AttackTarget* target) {
    const auto* soldier = dynamic_cast<const Soldier*>(target);
    return soldier && soldier->hintImage && soldier->hintImage->isVisible() ? soldier : nullptr;
}

} // namespace

bool Hero::findFirstFlashKillTarget() {
    if (!findAttackTarget(-1, false)) {
        return false;
    }
    if (hintedSoldier(target.get())) {
        return true;
    }
    const BattleField* field = BattleScene::runningField();
    if (!field) {
        return false;
    }
    // Reach runs from the hero's front edge to the soldier's far edge. With the hero at 100, half
    // width 20 and range 50, a soldier at 150 with half width 15 gives 165 - 120 = 45 and is
    // taken.
    const float front = getPositionX() + halfWidth;
    for (UnitInterface* unit : field->enemyUnits) {
        const Soldier* soldier = hintedSoldier(unit);
        if (soldier && soldier->getPositionX() >= getPositionX() &&
            soldier->getPositionX() + soldier->halfWidth - front <= static_cast<float>(attackRange)) {
            target = unit;
            return true;
        }
    }
    return false;
}

int32_t Hero::getFlashKillState() {
    // Reading the toggle before flipping it makes successive calls alternate between the two
    // states, so asking for the state also uses it up.
    const int32_t next = flashKillToggle == 1 ? HeroStateFlashKill2 : HeroStateFlashKill1;
    setFlashKillTag();
    return next;
}

void Hero::setFlashKillTag() {
    flashKillToggle = 1 - flashKillToggle;
}
