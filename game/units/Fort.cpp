#include "game/units/Fort.h"

#include <algorithm>

Fort* Fort::create(int32_t startHp) {
    return engine::initAndAutorelease(new Fort(startHp));
}

Fort::Fort(int32_t startHp) {
    maxHp = startHp;
    hp = startHp;
}

void Fort::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
    hp = std::max(0, hp - std::max(0, damage));
}
