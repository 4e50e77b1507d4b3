#pragma once

#include "game/bosses/PropHpBar.h"
#include "game/units/AttackTarget.h"

#include <cstdint>

namespace engine {
class Armature;
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// The escorted cart of an escort stage: a target that enemy units and enemy shots hit, shown by the
// "VessaranPrisoner" armature. The playfield rolls it toward the hero fort; at x 750 it has arrived; a
// hit out of sight shows the player a hint; destroyed, it brings the demon hunter and its demon form,
// shown, not fought. Its armature file is loaded by its init and unloaded when it leaves the scene.
// Main thread only.
class VessaranPrisonCar : public AttackTarget {
public:
    static constexpr int32_t CAR_HP = 10000;
    // The x at which the cart has arrived.
    static constexpr float ARRIVAL_X = 750.f;
    // The armature file, its armature and the bone the cart stands on.
    static constexpr const char* ARMATURE_FILE = "Boss/VessaranPrison/VessaranPrisoner.ExportJson";
    static constexpr const char* ARMATURE_NAME = "VessaranPrisoner";
    static constexpr const char* ANCHOR_BONE = "qc-yz";
    static constexpr float ARMATURE_SCALE = 0.4f;
    // Child tag of the off-screen hint on the battle scene, and its z there.
    static constexpr int HINT_TAG = 150709;
    static constexpr int HINT_Z_ORDER = 999999;
    static constexpr const char* HINT_TEXT = "囚车正在受到攻击！";

    // Autoreleased and initialised, with CAR_HP as its full and current hit points; null when the node
    // cannot be made.
    static VessaranPrisonCar* create();

    // The armature anchored at its bone "qc-yz", rolling ("run") at scale 0.4, the car's size from it,
    // the health bar, anchor (0.5, 0). A file or armature that cannot be read leaves the car without a
    // picture (logged).
    bool init() override;
    // The bar ("unit_life_bg.png" at (0, 240) holding "unit_life.png").
    void initHpBar();
    void setHpBarStatus();
    // The car's world x is inside (0, visible width + margin).
    bool isUnitInScreen(int margin) const;
    // Lowers `hp` by `damage` (only the damage is used), never below 0; a hit out of sight shows the
    // hint (one at a time); at 0 the bar goes. Nothing once at 0.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // At x 750 or less: the spawner's car-arrived flag and one escort report (every frame it stands
    // there); elsewhere the flag cleared.
    void checkCarPosition();
    // The destroyed cart: the spawner's car-destroyed flag, its "dead", and after 0.7 s the demon hunter
    // and its demon form shown where it stood (not fought); then it fades out in 1.5 s and leaves its
    // parent.
    void removeAfterDead();
    // Unloads the armature file.
    void onExit() override;

    PropHpBar hpBar;
    engine::Armature* armature = nullptr; // child of the car, or null

protected:
    VessaranPrisonCar();

private:
    void showHint();
};
