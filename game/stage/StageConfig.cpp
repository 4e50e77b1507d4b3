#include "game/stage/StageConfig.h"

#include "game/stage/Chapter1Config.h"
#include "game/stage/Chapter2Config.h"
#include "game/stage/Chapter3Config.h"
#include "game/stage/Chapter4Config.h"
#include "game/stage/Chapter5Config.h"
#include "game/stage/Chapter6Config.h"

namespace {

// The records live until the process ends, past the accessor's own destruction at exit; this plain array
// (never destroyed) keeps them reachable then, so that a leak checker counts them as live.
StageConfigBaseInfor* s_ptrLiveRecords[6] = {};

} // namespace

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
    for (size_t i = 0; i < vChapterConfigs.size(); ++i) {
        s_ptrLiveRecords[i] = vChapterConfigs[i];
    }
}
