#include "game/stage/Chapter4Config.h"

#include "game/stage/StageTable.h"

Chapter4Config::Chapter4Config() {}
