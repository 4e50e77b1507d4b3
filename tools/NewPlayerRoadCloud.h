#pragma once

#include "tools/LoopbackCloud.h"

#include <ctime>

namespace tools {

// The cloud backend a new player's road (tests/e2e/new-player-road.txt) plays against: its clock at
// 2026-12-27 12:30:00 UTC, which the game decodes 1 h 1 min early (11:29, a meal hour in UTC), and the
// remote switches of the "Configure" class.
constexpr std::time_t NEW_PLAYER_ROAD_CLOCK = 1798374600;

inline void prepareNewPlayerRoad(LoopbackCloud& cloud) {
    cloud.setClock(NEW_PLAYER_ROAD_CLOCK);
    cloud.createObject("Configure",
                       {{"GDT_AD", "1"}, {"domob_video", "1"}, {"TestAd4AppStore", "1"}, {"CastVersion", 0}});
}

} // namespace tools
