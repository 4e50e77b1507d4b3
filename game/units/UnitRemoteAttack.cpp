// The units' ranged attack: a Projectile fired on the playfield, or on a menu for display.
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/menu/MainMenuScene.h"
#include "game/units/Projectile.h"
#include "game/units/UnitInterface.h"

namespace {

constexpr int PROJECTILE_Z_ORDER = 9998;

} // namespace

void UnitInterface::remoteAttack() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = scene ? scene->battleField : nullptr;
    Projectile* projectile = field ? Projectile::create(this) : nullptr;
    if (!projectile) {
        return;
    }
    field->addChild(projectile, PROJECTILE_Z_ORDER);
    projectile->setPosition(getPosition() + engine::Vec2(static_cast<float>(projectileInfo.offsetX),
                                                         static_cast<float>(projectileInfo.offsetY)));
    projectile->launchProjectile();
    field->addProjectile(projectile);
}

void UnitInterface::remoteAttackInMainMenu() {
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    engine::Node* parent = getParent();
    Projectile* projectile = menu && parent ? Projectile::create(this) : nullptr;
    if (!projectile) {
        return;
    }
    parent->addChild(projectile, getLocalZOrder() + 1);
    projectile->setPosition(getPosition() + engine::Vec2(static_cast<float>(projectileInfo.offsetX),
                                                         static_cast<float>(projectileInfo.offsetY)));
    projectile->launchProjectile();
    menu->addProjectile(projectile);
}
