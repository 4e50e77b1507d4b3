// The units' ranged attack: a Projectile fired on the playfield, or on a menu for display.
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/menu/MainMenuScene.h"
#include "game/units/Projectile.h"
#include "game/units/UnitInterface.h"

namespace {

constexpr int PROJECTILE_Z_ORDER = 9998;

// A new shot of `shooter`, a child of `parent` at `z`, at the shooter's position + its offsets, flying.
Projectile* launchFrom(UnitInterface* shooter, engine::Node* parent, int z) {
    Projectile* projectile = Projectile::create(shooter);
    if (!projectile) {
        return nullptr;
    }
    parent->addChild(projectile, z);
    const UnitInterface::ProjectileInfo& info = shooter->projectileInfo;
    projectile->setPosition(shooter->getPosition() +
                            engine::Vec2(static_cast<float>(info.offsetX), static_cast<float>(info.offsetY)));
    projectile->launchProjectile();
    return projectile;
}

} // namespace

void UnitInterface::remoteAttack() {
    BattleField* field = BattleScene::runningField();
    if (Projectile* projectile = field ? launchFrom(this, field, PROJECTILE_Z_ORDER) : nullptr) {
        field->addProjectile(projectile);
    }
}

void UnitInterface::remoteAttackInMainMenu() {
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    engine::Node* parent = getParent();
    if (Projectile* projectile = menu && parent ? launchFrom(this, parent, getLocalZOrder() + 1) : nullptr) {
        menu->addProjectile(projectile);
    }
}
