/*
 * Runs a planted weapon from full hit points to broken, with hp at 0 as the mark of being broken.
 * Power points and the report of a break go to the demon hunter found in the enemy list at that
 * moment, so no pointer to it is kept.
 */
#include "game/bosses/VessaranWeapon.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Vessaran.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

const engine::Vec2 HP_BAR_POSITION(60, 170);

} // namespace

VessaranWeapon* VessaranWeapon::create(int32_t hitPoints) {
    return engine::initAndAutorelease(new VessaranWeapon(hitPoints));
}

VessaranWeapon::VessaranWeapon(int32_t hitPoints) {
    maxHp = hitPoints;
    hp = hitPoints;
}

void VessaranWeapon::initHpBar() {
    hpBar.attach(this, HP_BAR_POSITION, hp, maxHp);
}

void VessaranWeapon::setHpBarStatus() {
    hpBar.show(hp, maxHp);
}

void VessaranWeapon::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
    // Keeps it to one report per weapon: addBrokenWeapon ends the skill on its second call.
    if (hp == 0) {
        return;
    }
    hp = std::max(hp - damage, 0);
    setHpBarStatus();
    if (hp > 0) {
        return;
    }
    if (Vessaran* hunter = Vessaran::getVessarFromBattleField()) {
        hunter->addBrokenWeapon();
    }
}

void VessaranWeapon::updateWeaponTransPower(float dt) {
    // A broken weapon charges nothing, also in the frame it broke in.
    if (hp == 0) {
        return;
    }
    const float elapsed = chargeTimer + dt;
    if (elapsed < CHARGE_TIME) {
        chargeTimer = elapsed;
        return;
    }
    // At 0.04 s a frame, the third frame reaches 0.12 s, gives one point and drops 0.02 s.
    chargeTimer = 0.f;
    if (Vessaran* hunter = Vessaran::getVessarFromBattleField()) {
        hunter->chargeDemonPower(1);
    }
}

void VessaranWeapon::DestroyAllWeaponAfterTurned() {
    if (BattleField* field = BattleScene::runningField()) {
        for (AttackTarget* weapon : field->weaponProps) {
            // Set directly, since going through beAttacked would count as breaks and could end the
            // skill.
            weapon->hp = 0;
        }
    }
}
