#pragma once

#include <string>
#include <vector>

// The unit handbook. For now its four name lists, which the loading screen also reads to pick the unit
// it introduces; the screen comes with the handbook. A name is the key of all of that unit's pictures.
class MainMenuBook {
public:
    static const std::vector<std::string> s_vHeroName;
    static const std::vector<std::string> s_vMentorName;
    static const std::vector<std::string> s_vBossName;
    static const std::vector<std::string> s_vSoldierName;
};
