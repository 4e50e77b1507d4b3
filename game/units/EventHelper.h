#pragma once

#include "engine/animation/SkeletonData.h"

#include <cstddef>
#include <string>
#include <vector>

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

// A listener's frame-event rows (each with a `key`) are tried in order: the first key the event's name
// contains (case-sensitive) decides. The keys in that order, and the deciding row (null when none).
template <typename Row, size_t N> std::vector<std::string> eventKeysOf(const Row (&rows)[N]) {
    std::vector<std::string> keys;
    for (const Row& row : rows) {
        keys.push_back(row.key);
    }
    return keys;
}
template <typename Row, size_t N> const Row* decidingEventRow(const Row (&rows)[N], const std::string& name) {
    for (const Row& row : rows) {
        if (name.find(row.key) != std::string::npos) {
            return &row;
        }
    }
    return nullptr;
}
