#include "game/stage/Chapter5Config.h"

#include "game/stage/StageTable.h"

Chapter5Config::Chapter5Config() {}
