/*
 * Fills an owning list with the six chapter records, then mirrors it as raw pointers in the public
 * list that lookups index.
 */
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
    rebuildRecords();
}

void StageConfig::rebuildRecords() {
    m_vRecords.clear();
    // Push order is the chapter numbering: chapter 4 is read at index 3.
    m_vRecords.push_back(std::make_unique<Chapter1Config>());
    m_vRecords.push_back(std::make_unique<Chapter2Config>());
    m_vRecords.push_back(std::make_unique<Chapter3Config>());
    m_vRecords.push_back(std::make_unique<Chapter4Config>());
    m_vRecords.push_back(std::make_unique<Chapter5Config>());
    m_vRecords.push_back(std::make_unique<Chapter6Config>());
    // On a rebuild the old pointers refer to records already freed above, so all are replaced; any
    // pointer a caller kept is invalid too.
    vChapterConfigs.clear();
    for (const std::unique_ptr<StageConfigBaseInfor>& record : m_vRecords) {
        vChapterConfigs.push_back(record.get());
    }
}
