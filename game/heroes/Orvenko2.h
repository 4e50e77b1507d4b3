#pragma once

#include "game/heroes/Mentor.h"
#include "game/units/Totem.h"

#include <cstdint>
#include <string>
#include <vector>

// The far-seer assisting hero (kind 1), on the far-seer boss's skeleton: its first skill strikes
// everything up to STRIKE_REACH ahead; its second plants a fire, a guard and a heal totem of its side
// beside it, each with a third of its full hit points and its skill level's values. Its totem turn is a
// normal attack while any totem of the player's side stands; its death takes every such totem away.
// Pixels and seconds; main thread only.
class Orvenko2 : public Mentor {
public:
    // Its numbers: seconds after each action, half width and reach (times the skeleton scale), speed.
    static constexpr float ATTACK_INTERVAL = 1.f;
    static constexpr float HALF_WIDTH_FACTOR = 150.f;
    static constexpr float ATTACK_RANGE_FACTOR = 190.f;
    static constexpr int32_t SPEED = 120;
    // The strike's reach ahead of its front, pixels.
    static constexpr int32_t STRIKE_REACH = 1260;
    // The strike's animation (its first skill state plays it).
    static constexpr const char* STRIKE_ANIMATION = "skill1-1";
    // The name of the menu preview's totems, and their seconds there.
    static constexpr const char* PREVIEW_TOTEM_NAME = "FIRE_TOTEM_TAG";
    static constexpr float PREVIEW_TOTEM_TIME = 2.f;

    // One planted totem: its kind and its place from the far-seer's position, in battle and in a menu.
    struct TotemPlace {
        Totem::TotemType type;
        float battleX;
        float battleY;
        float previewX;
        float previewY;
    };
    // The three totems, in the order they are planted.
    static const std::vector<TotemPlace> TOTEMS;

    // Made by Mentor::createMentor only.
    Orvenko2();

    // The assisting hero's hit; at 0 hit points or less every totem of the player's side goes.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) override;
    // The level row's numbers and its own.
    void initBasicProperty() override;
    // The first skill state plays the strike's animation; every other state its own.
    void setState(int state, const std::string& animationName, bool loop) override;
    // The strike: the area hit ahead over STRIKE_REACH, then the fort in reach, the shake.
    void skill() override;
    // The three totems join the playfield beside it (queued while a list is walked).
    void skill2() override;
    // In its totem state, the three totems beside the menu figure for PREVIEW_TOTEM_TIME; one set at a
    // time.
    void showSkillInMainMenu() override;
    // The strike's damage at the skill level.
    int32_t getSkillEffect() override;
    // The serial's entry; the totem turn is a normal attack while a totem of the player's side stands.
    int32_t getMentorSerialState() override;

    // The totems' hit points (a third of its full ones) and values at its skill level.
    int32_t getFireTotemHp() const;
    int32_t getDefenceTotemHp() const;
    int32_t getHealTotemHp() const;
    int32_t getFireTotemAttack() const;
    float getDefenceTotemRate() const;
    int32_t getHealTotemPoint() const;

private:
    // A new totem of `type` with its hit points and value; null when it cannot be made.
    Totem* makeTotem(Totem::TotemType type) const;
};
