#pragma once

#include "engine/base/RefPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class BattleScene;

namespace host {

// What a run did for the player, for the script line `summary`: each battle that came to its result
// screen (its stage, won or lost), and the profile's coins, level, experience and reached stage at the launch
// and now, with where the profile is kept. Main thread only.
class RunSummary {
public:
    // Takes the profile as the launch left it; `temporaryDataFolder`: the store's folder goes at the end.
    void start(bool temporaryDataFolder);
    // After each frame: notes a battle whose result screen opened in it, once a battle.
    void watchFrame();
    // "won stage 1-1", "coins 0 -> 1000", ..., "profile kept in FOLDER/store.json".
    std::vector<std::string> lines() const;

private:
    struct Numbers {
        int32_t coins = 0;
        int32_t level = 0;
        int32_t experience = 0;
        int32_t chapter = 0;
        int32_t stage = 0;
    };
    static Numbers profileNow();

    Numbers m_atStart;
    bool m_bTemporaryDataFolder = false;
    std::vector<std::string> m_vBattles;        // "won stage 1-1", in the order they were decided
    engine::WeakRef<BattleScene> m_lastDecided; // the battle whose result was noted last
};

} // namespace host
