#pragma once

#include "game/units/EventHelper.h"

#include <string>
#include <vector>

class Boss;

// The boss's listener: frame events by the first key their name contains (hits, skill hits, the sign,
// the blood), loop ends into the next state by (state, type), the skeleton's speed reset after each
// pass. Owned by its boss; keeps no state of its own. Main thread only.
class BossEventHelper : public EventHelper {
public:
    explicit BossEventHelper(UnitInterface* unit) : EventHelper(unit) {}

    // The keys an event's name is tested against, in the order they are tried; the first key the name
    // contains (case-sensitive) decides. Static, lives for the process.
    static const std::vector<std::string>& eventKeys();

    void endListener(int) override {}
    void loopCompleteListener(int trackIndex, int loopCount) override;
    void eventListener(int trackIndex, const engine::SkeletonEvent& event) override;

    // A first form leaves after its transformation animation: 0.01 s later it is off the enemy list and
    // its parent (the second form is on the field already).
    static void beforeTransform(Boss* boss);
};
