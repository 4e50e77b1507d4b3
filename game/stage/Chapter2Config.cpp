#include "game/stage/Chapter2Config.h"

#include "game/stage/StageTable.h"

Chapter2Config::Chapter2Config() {}
