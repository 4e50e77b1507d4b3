// The main menu's list of the shots its previews fire.
#include "game/menu/MainMenuScene.h"

#include <algorithm>

void MainMenuScene::addProjectile(Projectile* projectile) {
    if (projectile) {
        projectiles.emplace_back(projectile);
    }
}

void MainMenuScene::removeUsedProjectile() {
    Projectile::removeUsed(projectiles);
}
