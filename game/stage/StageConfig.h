#pragma once

#include "game/stage/StageConfigBaseInfor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The one place through which stage data is reached: owns the six chapter records, built together on
// first use and freed with it at the end of the process. Main thread only.
class StageConfig {
public:
    // The accessor, built (with all six chapter records) by the first call.
    static StageConfig* getInstance();

    // Builds Chapter1Config to Chapter6Config in this order.
    StageConfig();
    // Frees the records.
    ~StageConfig() = default;
    StageConfig(const StageConfig&) = delete;
    StageConfig& operator=(const StageConfig&) = delete;

    // The element of the per-stage member `member` for `chapter` and `stage`, each read as the nearest
    // one the records have when it lies outside them (stage s of chapter c is element s - 1 of record
    // c - 1); null when there are no records or that record's member is empty.
    template <typename T>
    const T* nearestStage(const std::vector<T> StageConfigBaseInfor::*member, int32_t chapter,
                          int32_t stage) const {
        if (vChapterConfigs.empty()) {
            return nullptr;
        }
        const std::vector<T>& perStage =
            vChapterConfigs[nearestIndex(chapter, vChapterConfigs.size())]->*member;
        if (perStage.empty()) {
            return nullptr;
        }
        return &perStage[nearestIndex(stage, perStage.size())];
    }

    // The record of `chapter` (1 to the records' count), or null for a chapter without one.
    StageConfigBaseInfor* chapterRecord(int32_t chapter) const {
        if (chapter < 1 || static_cast<size_t>(chapter) > vChapterConfigs.size()) {
            return nullptr;
        }
        return vChapterConfigs[static_cast<size_t>(chapter - 1)];
    }

    // Builds the six records afresh in place of the current ones, which are freed: what a battle changed
    // in a shared record (tests change predicates) is gone. Call while no battle is running.
    void rebuildRecords();

    // The record of chapter c is element c - 1. Owned by the accessor (`m_vRecords`), not by callers.
    std::vector<StageConfigBaseInfor*> vChapterConfigs;

private:
    // Element number - 1 of a list of `size` elements (size > 0), clamped into the list.
    static size_t nearestIndex(int32_t number, size_t size) {
        return static_cast<size_t>(
            std::clamp<int64_t>(int64_t{number} - 1, 0, static_cast<int64_t>(size) - 1));
    }

    std::vector<std::unique_ptr<StageConfigBaseInfor>> m_vRecords; // the same records as vChapterConfigs
};
