/*
 * Rescales the skeleton's playback when an animation starts during an attack; other states change
 * nothing.
 */
#include "game/units/EventHelper.h"

#include "game/units/UnitInterface.h"

void EventHelper::startListener(int) {
    if (unit->state == UnitInterface::UnitStateAttack && unit->skeleton) {
        unit->skeleton->setTimeScale(unit->attackSpeedFactor * unit->timeScale);
    }
}
