#include "game/units/Soldier.h"

const std::vector<std::string> Soldier::ARMATURE_STATE = {
    "idle", "run", "attack", "attacked", "dead", "skill", "fuhuo", "attacked2", "dead2",
};
