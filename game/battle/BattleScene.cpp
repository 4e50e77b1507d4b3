#include "game/battle/BattleScene.h"

BattleScene* BattleScene::s_ptrBattleScene = nullptr;

BattleScene::~BattleScene() {
    if (s_ptrBattleScene == this) {
        s_ptrBattleScene = nullptr;
    }
}
