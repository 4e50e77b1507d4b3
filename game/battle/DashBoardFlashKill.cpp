// The HUD's flash-kill charge pips.
#include "engine/ui/Widget.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"

#include <string>

namespace {

constexpr int32_t PIP_COUNT = Hero::FLASH_KILL_POWER_MAX;

} // namespace

// Pips count from 1 like the widget names: with 2 charges, Dash_FlashPower1 and Dash_FlashPower2
// show and the rest are hidden. No hero counts as no charges, and a missing widget is skipped.
void DashBoard::setFlashKillPowerBlock() {
    if (!flashPowerBack) {
        return;
    }
    const Hero* battleHero = hero.get();
    const int32_t charges = battleHero ? battleHero->flashKillPower : 0;
    for (int32_t pip = 1; pip <= PIP_COUNT; ++pip) {
        if (engine::ui::Widget* shown = engine::ui::Widget::seekWidgetByName(
                flashPowerBack, "Dash_FlashPower" + std::to_string(pip))) {
            shown->setVisible(pip <= charges);
        }
    }
}
