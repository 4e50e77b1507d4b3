#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>
#include <string>

// The demon-hunter assisting hero: a fast melee fighter whose one skill is its change into the demon
// (VessaranDemon2). Its serial is two attacks, then the change, which starts on any target. In battle the
// demon made at the change's start takes its place; the listener takes the hunter off when its "skill3"
// ends. In the menus its skill preview shows the demon over it.
class Vessaran2 : public Mentor {
public:
    static constexpr float ATTACK_INTERVAL = 1.f;
    // Half width and reach, times the skeleton's scale; pixels per second.
    static constexpr float HALF_WIDTH_FACTOR = 190.f;
    static constexpr float ATTACK_RANGE_FACTOR = 130.f;
    static constexpr int32_t SPEED = 200;

    Vessaran2();

    // The level row's numbers and the hunter's own.
    void initBasicProperty() override;
    // Entering the change (state 7) in battle brings the demon; in the menus the skill preview (state 5)
    // plays the change with the demon over the hunter instead.
    void setState(int state, const std::string& animationName, bool loop) override;

private:
    // The battle's demon, made from this hunter, on the playfield at the hunter's depth, playing its
    // change; none without a playfield or when it cannot be made.
    void makeBattleDemon();
    // The menus' demon beside the hunter, named MAINMENU_MIRROR_NAME, in place of an earlier one.
    void showDemonPreview();
};
