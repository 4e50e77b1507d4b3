#pragma once

#include "game/units/EventHelper.h"

#include <cstdint>
#include <string>
#include <vector>

// The assisting heroes' listener: "attack" events strike (the menu preview outside battle),
// "skillAttack" + n events cast skill n, the demon hunter's blood sparkle; the end of an action's loop
// brings the unit back to idle, ends a transforming unit (its new form has taken its place) and runs the
// death's steps. Owned by its unit; keeps no state. Main thread only.
class MentorEventHelper : public EventHelper {
public:
    explicit MentorEventHelper(UnitInterface* unit) : EventHelper(unit) {}

    // The keys in the order they are tried; the first one the event's name contains decides.
    static const std::vector<std::string>& eventKeys();
    // The skill number at the end of a "skillAttack" event's name: the text from the last character
    // that is none of the letters of "skillAttack", read as a decimal; 0 when there is none.
    static int32_t skillNumberOf(const std::string& name);

    // The demon hunter's blood: its particles, scale and place on the unit.
    static constexpr const char* VESSARAN_BLOOD_PARTICLE = "Boss/Vessaran/vesarinBlood.plist";
    static constexpr float VESSARAN_BLOOD_SCALE = 0.5f;
    // Seconds before a transformed unit leaves, and before a menu preview shows itself again.
    static constexpr float TRANSFORMED_REMOVE_DELAY = 0.01f;
    static constexpr float PREVIEW_RESTORE_DELAY = 2.f;

    // The attack plays at the unit's attack speed (the hero's agility talent), every other animation at
    // the unit's own speed.
    void startListener(int trackIndex) override;
    void endListener(int) override {}
    void loopCompleteListener(int trackIndex, int loopCount) override;
    void eventListener(int trackIndex, const engine::SkeletonEvent& event) override;
};
