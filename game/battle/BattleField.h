#pragma once

#include "engine/scene/Layer.h"

#include <vector>

class Fort;
class UnitInterface;

// The playfield of the running battle. For now it holds what the stage predicates read; the units'
// update, the forts' set-up and the goals arrive with the battle. The playfield owns the units and forts
// it lists (its node tree keeps them); the pointers stay valid while they are listed.
class BattleField : public engine::Layer {
public:
    // The player's hero; null on a stage where the player steers an assisting hero.
    UnitInterface* hero = nullptr;
    // Enemy side: soldiers, bosses, enemy totems.
    std::vector<UnitInterface*> enemyUnits;
    Fort* heroFort = nullptr;
    Fort* enemyFort = nullptr;
    // The assisting hero the player steers on a controlled-unit stage, else null.
    UnitInterface* controlledUnit = nullptr;
};
