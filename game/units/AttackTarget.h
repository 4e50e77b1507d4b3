#pragma once

#include "engine/scene/Node.h"

#include <cstdint>

// The base of everything on the field that has hit points and can be hit. For now it carries the hit
// points the stage predicates read; being hit arrives with the combat units.
class AttackTarget : public engine::Node {
public:
    ~AttackTarget() override = default;

    // Current hit points; a hit never takes them below 0, so 0 means destroyed or dead.
    int32_t hp = 0;
};
