#include "game/stage/Chapter1Config.h"

#include "game/stage/StageTable.h"

Chapter1Config::Chapter1Config() {}
