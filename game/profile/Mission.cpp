/*
 * Keeps the progress of the daily missions: counts rise one at a time up to a target, the last
 * mission is derived from the others, and a new day clears them all. The records live in the
 * Player singleton's list, where the index is the mission type.
 */
#include "game/profile/Mission.h"

#include "engine/json/JSONWriter.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

namespace {
constexpr int32_t C = 0; // coins
constexpr int32_t D = 1; // diamonds
} // namespace

const std::array<int32_t, Mission::MISSION_COUNT> Mission::TOTAL_MISSION_COUNT = {1, 30, 10, 10, 1, 5};
const std::array<std::pair<int32_t, int32_t>, Mission::MISSION_COUNT> Mission::MISSION_REWARD = {{
    {C, 1000},
    {C, 500},
    {C, 800},
    {C, 500},
    {C, 600},
    {D, 10},
}};
bool Mission::DAILY_MISSION_REFRESH = false;

int32_t Mission::targetOf(int32_t type) {
    return (type >= 0 && type < MISSION_COUNT) ? TOTAL_MISSION_COUNT[type] : -1;
}

void Mission::dailyMissionCountUp(DailyMissionType type) {
    // A count that has reached or passed its target stays as it is.
    if (type >= 0 && type < MISSION_COUNT && m_nCount < TOTAL_MISSION_COUNT[type]) {
        ++m_nCount;
    }
}

void Mission::countAllDone() {
    Player* player = Player::getInstance();
    auto& missions = player->m_vMissions;
    // A count above the target of 5 marks the claimed reward; recounting would erase that mark.
    // The size test protects the indexing below.
    if (missions.size() < MISSION_COUNT || missions[AllDone].m_nCount > TOTAL_MISSION_COUNT[AllDone]) {
        return;
    }
    int32_t done = 0;
    for (int32_t type = 0; type < AllDone; ++type) {
        if (missions[type].m_nCount >= TOTAL_MISSION_COUNT[type]) {
            ++done;
        }
    }
    // Recounted from zero, so repeated calls agree: counts 1, 30, 4, 10, 0 give 3.
    missions[AllDone].m_nCount = done;
    player->save2Flash();
}

void Mission::refreshDailyMissions() {
    Player* player = Player::getInstance();
    for (Mission& mission : player->m_vMissions) {
        mission.m_nCount = 0;
    }
    DAILY_MISSION_REFRESH = true;
    player->save2Flash();
}

void Mission::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keyMissionCount(Util::TAG(Player::KEY_MissionCount));
    out.beginObject();
    out.value(keyMissionCount, m_nCount);
    out.endObject();
}

engine::JSONNode Mission::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

void Mission::Deserialize(const engine::JSONNode& node) {
    // A missing count reads as 0; the other two fields are not stored.
    m_nCount = JSONHelper::optInt(node, Util::TAG(Player::KEY_MissionCount), 0);
}
