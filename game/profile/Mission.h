#pragma once

#include "engine/json/JSONNode.h"

#include <array>
#include <cstdint>
#include <utility>

namespace engine {
class JSONWriter;
}

// The counter of one of the six daily missions; its position in the profile's list is its
// `DailyMissionType`. Counts are cleared on each new day; the meaning of a count is Achievement's.
class Mission {
public:
    enum DailyMissionType : int32_t {
        PassNewStage = 0, // the furthest reached stage was won
        KillSoldiers = 1, // an enemy soldier died
        KillShamans = 2,  // a soldier of kind 2 died
        UseRushKill = 3,  // the hero used skill 2
        FurySlice250 = 4, // a fury slice went above 250 kills
        AllDone = 5,      // the five missions above are done
    };
    static constexpr int32_t MISSION_COUNT = 6;

    // targets and rewards (currency 0 coins / 1 diamonds, amount) by mission
    static const std::array<int32_t, MISSION_COUNT> TOTAL_MISSION_COUNT;
    static const std::array<std::pair<int32_t, int32_t>, MISSION_COUNT> MISSION_REWARD;
    // Set when the main menu clears the missions on a new day.
    static bool DAILY_MISSION_REFRESH;

    // The target of `type`, or -1 for a type outside the table.
    static int32_t targetOf(int32_t type);

    // Called on the record of `type`: one more below its target. No save.
    void dailyMissionCountUp(DailyMissionType type);
    // Mission 5 of the profile counts how many of missions 0..4 are done, unless its reward was
    // claimed; then saves.
    void countAllDone();
    // A new day: every mission count of the profile back to 0, DAILY_MISSION_REFRESH set; saves.
    static void refreshDailyMissions();

    engine::JSONNode Serialize() const;
    // The same object written into the profile's text (the save writes no tree).
    void Serialize(engine::JSONWriter& out) const;
    void Deserialize(const engine::JSONNode& node);

    int32_t m_nCount = 0;
    int32_t m_nIndex = -1;
    int32_t m_nRewardType = 0;
};
