#include "game/bosses/VessaranPrisonCar.h"

#include <algorithm>

VessaranPrisonCar* VessaranPrisonCar::create() {
    return engine::initAndAutorelease(new VessaranPrisonCar());
}

VessaranPrisonCar::VessaranPrisonCar() {
    maxHp = CAR_HP;
    hp = CAR_HP;
}

void VessaranPrisonCar::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
    if (hp == 0) {
        return;
    }
    hp = std::max(0, hp - damage);
}
