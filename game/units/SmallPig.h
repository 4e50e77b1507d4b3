#pragma once

#include "game/units/Soldier.h"

#include <cstdint>
#include <string>
#include <vector>

// The pig an assisting hero's spell turns an enemy soldier into for a while: a kind-0 soldier with its
// own skeleton, 600 hit points, no speed, no attack and no animation events, so it stands and takes
// hits. Its death counts for the soldier it was (its origin record); with the hero's pig-explosion
// add-on it explodes when its death animation ends. A menu showcase shows one outside battle. Pixels and
// seconds; main thread only.
class SmallPig : public Soldier {
public:
    // What the pig stands in for: the hit points kept for the soldier that replaces it, that soldier's
    // kind and its elite flag. A pig without one stands for a plain kind-0 soldier.
    struct OriginRecord {
        int32_t keptHp = 0;
        int32_t soldierKind = Grunt;
        bool elite = false;
    };

    // The pig's animation names by unit state 0 to 9 (9 its appearance, "birth").
    static const std::vector<std::string> ARMATURE_STATE;
    // The pig's skeleton, and the scale it is cached at (the pig's armatureScale too).
    static const std::string SPINE_RES;
    static constexpr float SPINE_SCALE = 0.6f;
    // The pig's appearance state.
    static constexpr int32_t PIG_STATE_BIRTH = 9;

    // Autoreleased and initialised; null when the pig's skeleton is not cached. The caller adds it to
    // the playfield (or a menu scene) and places it.
    static SmallPig* create();

    // The skeleton playing "birth" (then idle) with only its end and completion listeners, no start or
    // frame events; in battle the health bar, and the pig enters the enemy list (queued while the list
    // is walked). False when the skeleton is not cached.
    bool init() override;
    // Leaves its parent once its "dead" animation has had its time; no fade.
    void removeAfterDead() override;
    // The pig's table has no "dead3": it always dies its plain death, whose end may bring the explosion.
    bool isDead3Supported() override { return false; }

    // The explosion: every non-pig enemy whose near edge lies within 200 px of the pig's x takes ten
    // times the hero's attack; a blast particle and a shake of the world. Once per pig; nothing without
    // a hero (its attack is the damage) or outside a battle.
    void pigBomb();

    void setOriginRecord(const OriginRecord& record) { m_origin = record; }
    const OriginRecord& getOriginRecord() const { return m_origin; }

protected:
    SmallPig();

private:
    OriginRecord m_origin;
    bool m_bExploded = false;
};
