#pragma once

#include "engine/animation/SkeletonData.h"

class UnitInterface;

// The listener object a unit owns: its skeleton's start, end, loop-completion and frame events are
// forwarded here (UnitInterface::init wires them). One subclass per unit family turns the frame events
// into hits and a loop's end into the next state. Main thread only.
class EventHelper {
public:
    // `unit` owns this helper and outlives it.
    explicit EventHelper(UnitInterface* unit) : unit(unit) {}
    virtual ~EventHelper() = default;
    EventHelper(const EventHelper&) = delete;
    EventHelper& operator=(const EventHelper&) = delete;

    // An animation starts on the track: in the attack state the skeleton plays at the unit's attack speed
    // (`attackSpeedFactor` x `timeScale`).
    virtual void startListener(int trackIndex);
    // An animation leaves the track (replaced or cleared).
    virtual void endListener(int trackIndex) = 0;
    // The animation on the track finished a pass; `loopCount` counts the passes, this one included.
    virtual void loopCompleteListener(int trackIndex, int loopCount) = 0;
    // A timed event of the animation on the track (name and values).
    virtual void eventListener(int trackIndex, const engine::SkeletonEvent& event) = 0;

    // The owner.
    UnitInterface* const unit;
};
