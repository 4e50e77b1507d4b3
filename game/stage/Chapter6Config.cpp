#include "game/stage/Chapter6Config.h"

#include "game/stage/StageTable.h"

Chapter6Config::Chapter6Config() {}
