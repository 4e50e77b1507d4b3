#include "game/stage/Chapter3Config.h"

#include "game/stage/StageTable.h"

Chapter3Config::Chapter3Config() {}
