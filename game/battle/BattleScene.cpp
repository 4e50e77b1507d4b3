#include "game/battle/BattleScene.h"

BattleScene* BattleScene::s_ptrBattleScene = nullptr;
