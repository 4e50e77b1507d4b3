#include "game/stage/StageConfig.h"

#include "game/stage/Chapter1Config.h"
#include "game/stage/Chapter2Config.h"
#include "game/stage/Chapter3Config.h"
#include "game/stage/Chapter4Config.h"
#include "game/stage/Chapter5Config.h"
#include "game/stage/Chapter6Config.h"

StageConfig* StageConfig::getInstance() {
    static StageConfig instance;
    return &instance;
}

StageConfig::StageConfig() {
    vChapterConfigs.reserve(6);
    vChapterConfigs.push_back(new Chapter1Config());
    vChapterConfigs.push_back(new Chapter2Config());
    vChapterConfigs.push_back(new Chapter3Config());
    vChapterConfigs.push_back(new Chapter4Config());
    vChapterConfigs.push_back(new Chapter5Config());
    vChapterConfigs.push_back(new Chapter6Config());
}
