#pragma once

#include "game/stage/StageConfigBaseInfor.h"

#include <vector>

// The one place through which stage data is reached: owns the six chapter records, built together on
// first use and kept until the process ends. Main thread only.
class StageConfig {
public:
    // The accessor, built (with all six chapter records) by the first call.
    static StageConfig* getInstance();

    // Builds Chapter1Config to Chapter6Config in this order.
    StageConfig();
    // Frees the list, not the records: they live until the process ends.
    ~StageConfig() = default;
    StageConfig(const StageConfig&) = delete;
    StageConfig& operator=(const StageConfig&) = delete;

    // The record of chapter c is element c - 1. Not owned by callers; never freed.
    std::vector<StageConfigBaseInfor*> vChapterConfigs;
};
