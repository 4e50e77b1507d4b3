// The boss stages' props on the playfield: the demon hunter's weapons, the fire bird's eggs and the
// escorted cart, stepped every frame in that order.
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/PyrelleEgg.h"
#include "game/bosses/VessaranPrisonCar.h"
#include "game/bosses/VessaranWeapon.h"

#include <algorithm>

namespace {

// The cart's roll toward the hero fort, pixels a second.
constexpr float PRISON_CAR_SPEED = 25.f;

// Takes the props at 0 hit points out of `props`, keeping the order of the rest; `remove` takes each off
// the field before the list lets it go.
template <typename Remove> void sweepBrokenProps(std::vector<AttackTarget*>& props, Remove remove) {
    std::vector<AttackTarget*> broken;
    std::copy_if(props.begin(), props.end(), std::back_inserter(broken),
                 [](const AttackTarget* prop) { return prop->hp == 0; });
    if (broken.empty()) {
        return;
    }
    props.erase(
        std::remove_if(props.begin(), props.end(), [](const AttackTarget* prop) { return prop->hp == 0; }),
        props.end());
    for (AttackTarget* prop : broken) {
        remove(*prop);
        prop->release();
    }
}

} // namespace

void BattleField::enlistProp(std::vector<AttackTarget*>& props, AttackTarget* prop) {
    if (!prop || std::find(props.begin(), props.end(), prop) != props.end()) {
        return;
    }
    prop->retain();
    props.push_back(prop);
}

void BattleField::updateVessaranWeapon(float dt) {
    if (weaponProps.empty()) {
        return;
    }
    for (AttackTarget* prop : std::vector<AttackTarget*>(weaponProps)) {
        if (auto* weapon = dynamic_cast<VessaranWeapon*>(prop)) {
            weapon->updateWeaponTransPower(dt);
        }
    }
    removeBrokenVessaranWeapon();
}

void BattleField::removeBrokenVessaranWeapon() {
    sweepBrokenProps(weaponProps, [](AttackTarget& weapon) { weapon.removeFromParent(); });
}

void BattleField::updatePyrelleEgg(float dt) {
    if (eggProps.empty()) {
        return;
    }
    for (AttackTarget* prop : std::vector<AttackTarget*>(eggProps)) {
        auto* egg = dynamic_cast<PyrelleEgg*>(prop);
        if (!egg) {
            continue;
        }
        egg->hatchTimer += dt;
        egg->updateProgressBar();
        if (egg->hatchTimer >= PyrelleEgg::TURN_2_PHOENIX_TIME) {
            egg->turn2Phoenix();
            egg->hp = 0;
        }
    }
    removePyrelleEgg();
}

void BattleField::removePyrelleEgg() {
    sweepBrokenProps(eggProps, [](AttackTarget& prop) {
        if (auto* egg = dynamic_cast<PyrelleEgg*>(&prop)) {
            egg->removeAfterDead();
        } else {
            prop.removeFromParent();
        }
    });
}

void BattleField::updateVessaranPrisonCar(float dt) {
    auto* car = dynamic_cast<VessaranPrisonCar*>(prisonCar.get());
    if (!car) {
        return;
    }
    if (car->hp >= 0 && gameState != GAME_STATE_PREPARE && !BattleScene::isFuryKillRunning()) {
        car->setPositionX(car->getPositionX() - PRISON_CAR_SPEED * dt);
        car->checkCarPosition();
    }
    removeVessaranPrisonCar();
}

void BattleField::removeVessaranPrisonCar() {
    auto* car = dynamic_cast<VessaranPrisonCar*>(prisonCar.get());
    if (car && car->hp == 0) {
        car->removeAfterDead();
        prisonCar = engine::WeakRef<AttackTarget>();
    }
}
