#pragma once

#include "game/units/AttackTarget.h"

#include <cstdint>

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// The fire bird's egg: a prop on the playfield with its own hit points and two bars (hit points, hatch
// time), which hatches into a fire-bird chick (soldier kind 12) 10 s after it was laid unless it is
// broken first. The playfield keeps the list of eggs and drives the hatch timer. Main thread only.
class PyrelleEgg : public AttackTarget {
public:
    static constexpr int32_t EGG_HP = 7000;
    // Seconds from laying to hatching.
    static constexpr float TURN_2_PHOENIX_TIME = 10.f;

    // Autoreleased, with its picture and both bars; null when the node cannot be made.
    static PyrelleEgg* create();
    bool init() override;
    void initHpBar();
    void initProgressBar();
    // The hit-point bar at hp / maxHp; the hatch bar at the hatch timer's share of TURN_2_PHOENIX_TIME.
    void setHpBarStatus();
    void updateProgressBar();
    // Lowers `hp` by `damage` (the rest is not used); at 0 the bars go. Nothing once at 0.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // The bars go and a chick stands where the egg was; it joins the enemy list after its idle animation.
    void turn2Phoenix();
    // Fades out in 1.5 s and leaves its parent.
    void removeAfterDead();

    // Seconds since the egg was laid.
    float hatchTimer = 0.f;
    // Children of the egg, and the bars inside them.
    engine::Sprite* hpBarBg = nullptr;
    engine::ui::LoadingBar* hpBar = nullptr;
    engine::Sprite* progressBarBg = nullptr;
    engine::ui::LoadingBar* progressBar = nullptr;

protected:
    PyrelleEgg();
};
