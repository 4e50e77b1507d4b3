#pragma once

#include "engine/scene/Layer.h"

#include <cstdint>

class BattleField;

// The battle's root. For now it holds what the stage predicates read; the scene itself arrives with the
// battle.
class BattleScene : public engine::Layer {
public:
    // The battle scene of the running battle, null when no battle scene exists. Not owned; a scene
    // destroyed while it is the running one sets it back to null.
    static BattleScene* s_ptrBattleScene;

    ~BattleScene() override;

    // The playfield; owned by the scene's node tree.
    BattleField* battleField = nullptr;
    // Battle clock in seconds.
    float battleTime = 0;
    // Seconds left to lure the hook boss (hook-boss mode).
    int32_t hookSeconds = 0;
};
