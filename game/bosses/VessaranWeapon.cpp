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
const engine::Vec2 BAR_FILL_POSITION(1, 5);

} // namespace

VessaranWeapon* VessaranWeapon::create(int32_t hitPoints) {
    return engine::initAndAutorelease(new VessaranWeapon(hitPoints));
}

VessaranWeapon::VessaranWeapon(int32_t hitPoints) {
    maxHp = hitPoints;
    hp = hitPoints;
}

void VessaranWeapon::initHpBar() {
    hpBarBg = Util::createFrameSprite("unit_life_bg.png");
    if (!hpBarBg) {
        return;
    }
    addChild(hpBarBg);
    hpBarBg->setPosition(HP_BAR_POSITION);
    hpBar = engine::ui::LoadingBar::create("unit_life.png", engine::ui::TextureResType::PLIST);
    if (hpBar) {
        hpBar->setAnchorPoint(engine::Vec2(0, 0.5f));
        hpBar->setPosition(BAR_FILL_POSITION);
        hpBarBg->addChild(hpBar);
    }
    setHpBarStatus();
}

void VessaranWeapon::setHpBarStatus() {
    if (hpBar && maxHp > 0) {
        hpBar->setPercent(static_cast<float>(hp) * 100.f / static_cast<float>(maxHp));
    }
}

void VessaranWeapon::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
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
    chargeTimer = 0.f;
    if (Vessaran* hunter = Vessaran::getVessarFromBattleField()) {
        hunter->chargeDemonPower(1);
    }
}

void VessaranWeapon::DestroyAllWeaponAfterTurned() {
    if (BattleField* field = BattleScene::runningField()) {
        for (AttackTarget* weapon : field->weaponProps) {
            weapon->hp = 0;
        }
    }
}
