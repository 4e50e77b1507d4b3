#pragma once

#include "game/units/UnitInterface.h"

#include <string>
#include <vector>

// The demon lord's shade: a plain enemy unit in the hero's skeleton and a dark skin, fast and hard-
// hitting, carrying the demon lord's hit points, maximum and attack. It runs at the hero's side, strikes
// with the hero's "attack", and its hits write the HUD's boss bar; its death counts once as the demon
// lord's. Made by the demon lord; the playfield's list owns it once it is placed.
class DarkBlade : public UnitInterface {
public:
    // The hero skeleton's skin the shade wears.
    static constexpr const char* SKIN = "Qzk_10";
    // Fixed sizes (they do not follow the skeleton scale), pixels per second, seconds between staggers.
    static constexpr float HALF_WIDTH = 80.f;
    static constexpr int32_t REACH = 190;
    static constexpr int32_t SPEED = 300;
    static constexpr float HIT_STAGGER_TIME = 3.f;

    // Autoreleased and initialised on the cached hero skeleton, not yet on the playfield; null when that
    // is not cached.
    static DarkBlade* createDarkBlade(int hp, int maxHp, int attack);

    // The unit's init, then the dark skin, the setup pose and the skeleton turned to face left.
    bool init() override;
    // The unit's hit, then the HUD's boss bar shows the shade's hit points.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Frozen during the hero's fury kill (not on a steered-assisting-hero stage); attacks what is in
    // reach, else runs.
    bool handleIdleState() override;
    void handleRunState(float dt) override;

    // The end of its "dead": the goals hear the demon lord's death, once.
    void reportDeath();

protected:
    DarkBlade();

private:
    bool m_bDeathReported = false;
};

// The shade's listener: only "attack1" to "attack3" strike, each with its sound; the end of an attack or
// a stagger returns to idle, the end of "dead" reports the death; the skeleton's speed is reset after
// each pass. Owned by its shade. Main thread only.
class DarkBladeEventHelper : public EventHelper {
public:
    explicit DarkBladeEventHelper(DarkBlade* blade) : EventHelper(blade), m_pBlade(blade) {}

    // The event names that strike, matched whole. Static, lives for the process.
    static const std::vector<std::string>& eventKeys();

    void endListener(int) override {}
    void loopCompleteListener(int trackIndex, int loopCount) override;
    void eventListener(int trackIndex, const engine::SkeletonEvent& event) override;

private:
    DarkBlade* const m_pBlade; // the owner
};
