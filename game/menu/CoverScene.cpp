#include "game/menu/CoverScene.h"

std::atomic<bool> CoverScene::s_bMusinOn{false};
