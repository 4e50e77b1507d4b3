#pragma once

#include "game/units/EventHelper.h"

#include <string>
#include <vector>

// The hero's listener: frame events by the first key their name holds (the normal and suit attacks'
// hits, the skills' hits, the flash kill's blow and window, a laugh), loop ends into the next state and
// the idle animation's variants. Nothing acts while the fury kill runs. Owned by its hero; keeps no state
// of its own. Main thread only.
class HeroEventHelper : public EventHelper {
public:
    explicit HeroEventHelper(UnitInterface* unit) : EventHelper(unit) {}

    // The keys in the order they are tried; the first one the event's name contains decides (the last,
    // "laughPanda", then acts only on that very name). Static, lives for the process.
    static const std::vector<std::string>& eventKeys();

    // The idle loops after which the idle animation may vary: every 5th "idle2", else every 8th "idle3",
    // each with this chance (percent).
    static constexpr int IDLE2_LOOPS = 5;
    static constexpr int IDLE3_LOOPS = 8;
    static constexpr int IDLE_VARIANT_CHANCE = 70;
    static constexpr const char* IDLE2_ANIMATION = "idle2";
    static constexpr const char* IDLE3_ANIMATION = "idle3";
    // The WhirlWind ends after this many skill events.
    static constexpr int WHIRL_WIND_EVENTS = 30;

    // Unlike the other units' listeners, the hero's plays at its own speed in every state.
    void startListener(int) override {}
    void endListener(int) override {}
    void loopCompleteListener(int trackIndex, int loopCount) override;
    void eventListener(int trackIndex, const engine::SkeletonEvent& event) override;
};
