#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}

// The druid assisting hero: a ranged caster. Its serial is the vines, a shot and its change into the bear
// (TheldrinBear2), both skills starting on any target. The vines hold up to the skill level's count of
// enemies ahead for the level's time; an uninterruptible boss shows it is immune and uses up one of the
// count; a unit already held is not held again. In battle the bear made at the change's start takes its
// place; the listener takes the druid off when its "skill1" ends. In the menus its previews show the
// bear over it (the change) and vines on a bear facing it; on a device short of memory it keeps still.
class Theldrin2 : public Mentor {
public:
    static constexpr float ATTACK_INTERVAL = 0.8f;
    // Half width and reach, times the skeleton's scale; pixels per second.
    static constexpr float HALF_WIDTH_FACTOR = 210.f;
    static constexpr float ATTACK_RANGE_FACTOR = 700.f;
    static constexpr int32_t SPEED = 120;
    // The hit-effect row of its hits.
    static constexpr BeAttackedEffectType HIT_EFFECT = 1;
    // Its ball's look and flight.
    static constexpr const char* BALL_IMAGE = "theldrin_ball.png";
    static constexpr int32_t BALL_EXTRA_DISTANCE = 250;
    static constexpr float BALL_FLIGHT_TIME = 0.4f;
    static constexpr float BALL_SCALE = 1.1f;
    static constexpr int32_t BALL_OFFSET_X = 160;
    static constexpr int32_t BALL_OFFSET_Y = 120;
    static constexpr int32_t BALL_TYPE = 7;
    // The vines (they grow as the druid boss's do): the fade and the removal after it; the tag of the
    // vines on a held unit's skeleton.
    static constexpr float VINE_FADE_TIME = 0.5f;
    static constexpr float VINE_REMOVE_DELAY = 0.51f;
    static constexpr int VINE_TAG = 198721;
    // The menus' vines preview: the bear stands this far right of the druid.
    static constexpr float PREVIEW_BEAR_OFFSET_X = 350.f;

    Theldrin2();

    // The level row's numbers and the druid's own.
    void initBasicProperty() override;
    // A ball.
    void attack(float multiplier) override;
    // Entering the change (state 5) in battle brings the bear; in the menus the change and the vines
    // (state 6) show a bear beside the druid.
    void setState(int state, const std::string& animationName, bool loop) override;
    BeAttackedEffectType getAttackerEffect() override { return HIT_EFFECT; }
    // The vines.
    void skill2() override;
    // A ball beside it, for display.
    void showAttackInMainMenu() override;
    // In the vines, vines on the menus' bear.
    void showSkillInMainMenu() override;

    // The vines on `target`'s skeleton (on the target without one), tagged VINE_TAG: they grow, then
    // pulse for ever (Theldrin::growVines). Autoreleased, a child of it.
    static engine::Sprite* createVines(UnitInterface* target);

private:
    // The battle's bear, made from this druid, on the playfield at the druid's depth, playing its change;
    // none without a playfield or when it cannot be made.
    void makeBattleBear();
    // The menus' bear beside the druid, named MAINMENU_MIRROR_NAME, in place of an earlier one; `vines`:
    // the bear of the vines preview (to the right, facing the druid, standing).
    void showBearPreview(bool vines);
    // Enemies the vines may take: ahead within reach, with a skeleton, alive and not held already.
    bool mayBeHeld(const UnitInterface* enemy) const;
    // Holds `enemy` idle for `seconds`, then lets it go while its vines fade.
    static void hold(UnitInterface* enemy, float seconds);
};
