#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <vector>

class UnitInterface;
namespace engine {
class FiniteTimeAction;
}

// A flying shot: a sprite made from its shooter's `projectileInfo` that flies straight or in an arc
// and hits what it passes. The playfield owns it while it flies (its parent, z 9998, and its projectile
// list) and tests it every frame against the opposing units, the prison car and the opposing fort; the
// main menu's previews fire it for display only. Distances in pixels, times in seconds. Main thread
// only.
class Projectile : public engine::Sprite {
public:
    // Seconds a landed arrow lies before it is used.
    static constexpr float LANDED_TIME = 0.3f;
    // Seconds per frame of an animated shot.
    static constexpr float FRAME_DELAY = 0.052f;
    // Seconds a piercing shot leaves a unit it passed alone.
    static constexpr float PIERCED_MARK_TIME = 0.5f;

    // Autoreleased: a shot of `shooter`'s `projectileInfo`, not yet placed or launched. A missing
    // sprite frame leaves it empty (the frame cache logs it). Null only when the node cannot be made.
    static Projectile* create(UnitInterface* shooter);

    // Starts the flight of its kind: 2 the arcing arrow, 9 and 10 the flat arrow, 0, 7, 11 and 12 the
    // spinning ball, 1, 3, 4, 5, 8, 13 and 14 the plain ball; any other kind (6) stays where it was
    // placed until a hit.
    void launchProjectile();
    // The arc: lands `distance` ahead and 20 px lower in `flightTime`, lies there LANDED_TIME, used.
    void launchArrow();
    // The flat arrow: lands `distance` ahead and 35 px lower, tilting down in its second half.
    void launchArrow2();
    // A straight flight of `distance`, then used; `spinning` turns it 1080 degrees in 5 s meanwhile.
    void launchBall(bool spinning);

    // One frame of hit tests against `targets`, the opposing list sorted by near edges (the playfield
    // calls it while `active`). A shooter that is gone or off the playfield's lists hits nothing.
    void updateProjectile(const std::vector<UnitInterface*>& targets);
    // The damage of each hit: the shooter's attack (a third of the skill's effect for the hero's shot of a
    // skill, the second skill's damage for the archer assisting hero's piercing arrow); 0 without a
    // shooter.
    int getDamage() const;
    // One hit on `unit` (the demon form's ball: on every enemy near it, `unit` first among them); a shot
    // that does not pierce is used by it.
    void hitTarget(UnitInterface* unit);
    // Hits the opposing fort once the tip (x, playfield coordinates) reaches it: an enemy shot at
    // `tipX` <= hero fort x + 150, a player shot at `tipX` >= enemy fort x.
    void hitFort(int tipX);
    // An enemy shot hits the escorted prison car once `tipX` <= car x - 35.
    void hitPrisonCar(int tipX);
    // The world x is beyond the visible width + `width`.
    bool isProjectileNotInScreen(int width) const;

    // Takes every used shot of `list` off its parent and out of the list, keeping the order of the rest
    // (the removal of both owner lists, the playfield's and the main menu's).
    static void removeUsed(std::vector<engine::RefPtr<Projectile>>& list);

    // --- fields
    int32_t type = 0;                       // the shooter's projectile kind
    int32_t damage = 0;                     // of each hit
    int32_t distance = 0;                   // flight distance
    float flightTime = 0.f;                 // seconds
    int32_t direction = 1;                  // -1 for an enemy-side shooter (flies left), +1 otherwise
    bool used = false;                      // the owner list removes it
    bool active = true;                     // hit tests run only while set
    bool piercing = false;                  // passes through units, hitting each once
    engine::WeakRef<UnitInterface> shooter; // the firing unit; check at every use

protected:
    Projectile() = default;
    bool initWithShooter(UnitInterface* shooter);

private:
    void showLook(const UnitInterface& shooter);
    bool isBetweenShooterAndTip(const UnitInterface& unit, int shooterX, int tipX) const;
    void hitFirstUnitAhead(const UnitInterface& shooter, const std::vector<UnitInterface*>& targets,
                           int shooterX, int tipX);
    void hitPassedUnits(const UnitInterface& shooter, const std::vector<UnitInterface*>& targets,
                        int shooterX, int tipX);
    // The splash: `struck` and every enemy whose near edge is within the demon form's splash reach of its
    // x (moved to the front of the enemy list, stably) take the hit.
    void hitAround(UnitInterface& firing, UnitInterface* struck);
    // Stops the flight and marks the shot used: a hit on a fort or the car.
    void endOnHit();
    // The action that ends a flight: `active` cleared and, after LANDED_TIME, used.
    engine::FiniteTimeAction* landThenUse();
};
