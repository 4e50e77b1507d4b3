// The hero's flash-kill charges, earned by soldier kills.
#include "game/heroes/Hero.h"

#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"

#include <algorithm>

namespace {

constexpr int32_t KILLS_PER_CHARGE = 5;
constexpr int32_t KILLS_PER_QUICK_CHARGE = 4;

} // namespace

bool Hero::checkKillCounterAndSetFlashKillPower() {
    const int32_t killsNeeded = quickFlashKillCharge ? KILLS_PER_QUICK_CHARGE : KILLS_PER_CHARGE;
    if (killCounter != KILLS_PER_CHARGE && killCounter != killsNeeded) {
        return false;
    }
    killCounter = 0;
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
