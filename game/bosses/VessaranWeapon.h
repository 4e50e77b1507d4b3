#pragma once

#include "game/bosses/PropHpBar.h"
#include "game/units/AttackTarget.h"

#include <cstdint>

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// A weapon the demon hunter plants on the field: a prop with hit points and a bar, which charges the
// demon hunter's power while it stands. The playfield keeps the list of weapons, drives their charge
// every frame and takes the broken ones away. Main thread only.
class VessaranWeapon : public AttackTarget {
public:
    // Seconds between two power points.
    static constexpr float CHARGE_TIME = 0.1f;

    // Autoreleased, with `hitPoints` as its full and current hit points; null when the node cannot be
    // made.
    static VessaranWeapon* create(int32_t hitPoints);
    // The bar ("unit_life_bg.png" at (60, 170) holding "unit_life.png").
    void initHpBar();
    void setHpBarStatus();
    // Lowers `hp` by `damage` (the rest is not used), never below 0, without a look or a number; the
    // hit that breaks it tells the listed demon hunter. Nothing once broken.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Counts `dt` toward the next power point, due every CHARGE_TIME (a surplus is dropped), which the
    // listed demon hunter takes. A broken weapon charges nothing.
    void updateWeaponTransPower(float dt);
    // Breaks every weapon of the running playfield at once, reporting nothing.
    static void DestroyAllWeaponAfterTurned();

    float chargeTimer = 0.f;
    PropHpBar hpBar;

protected:
    explicit VessaranWeapon(int32_t hitPoints);
};
