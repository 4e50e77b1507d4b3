#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>

// The light-being assisting hero (kind 6): a ranged shooter of light balls with three skills. The beam
// strikes every enemy up to BEAM_REACH ahead and may mark each one, so that it takes DAMAGE_BUFF_RATE
// times every hit for MARK_TIME; the flash strikes every enemy on screen ahead and blinds each one for
// BLIND_TIME, so that its attacks miss at BLIND_BUFF_RATE percent; the blessing fills the HUD's fury
// gauge and makes every hero skill ready. The marks are the unit base's flags, which its damage rules
// read. Pixels and seconds; main thread only.
class Luminar : public Mentor {
public:
    // Multiplies every damage an enemy-side unit carrying its mark takes.
    static constexpr float DAMAGE_BUFF_RATE = 2.f;
    // Percent chance (0..100) that a blinded unit's attack misses; set by the last light being made from
    // its skill level, 0 until then.
    static int32_t BLIND_BUFF_RATE;

    // Its numbers: seconds after each action, half width and reach (times the skeleton scale), speed.
    static constexpr float ATTACK_INTERVAL = 1.f;
    static constexpr float HALF_WIDTH_FACTOR = 135.f;
    static constexpr float ATTACK_RANGE_FACTOR = 700.f;
    static constexpr int32_t SPEED = 100;
    // The beam's reach ahead of its front, pixels.
    static constexpr int32_t BEAM_REACH = 1050;
    // The mark: its picture's frames ("LuminarParalyze1.png" ...), seconds per frame, its seconds, and
    // the fading of its picture at the end.
    static constexpr const char* MARK_FRAMES_PREFIX = "LuminarParalyze";
    static constexpr int32_t MARK_FRAME_COUNT = 6;
    static constexpr float MARK_FRAME_TIME = 0.1f;
    static constexpr float MARK_TIME = 5.f;
    static constexpr float MARK_FADE_TIME = 0.5f;
    static constexpr float MARK_REMOVE_DELAY = 0.51f;
    // The blind: its picture above the health bar, and its seconds.
    static constexpr const char* BLIND_FRAME = "LuminarBlind.png";
    static constexpr float BLIND_PICTURE_Y = 10.f;
    static constexpr float BLIND_TIME = 10.f;
    // The blessing: its sparkle on the hero and its seconds, and the fury points it gives.
    static constexpr const char* BLESSING_PARTICLE = "Hero/HeroUpgradeEffect.plist";
    static constexpr float BLESSING_TIME = 2.f;
    static constexpr int BLESSING_FURY_POINTS = 100;

    // Made by Mentor::createMentor only.
    Luminar();

    // The level row's numbers and its own; BLIND_BUFF_RATE from the blind rate at its skill level.
    void initBasicProperty() override;
    // A light ball at the target.
    void attack(float multiplier) override;
    // The beam: every enemy within BEAM_REACH ahead of the front (those moved to the front of the enemy
    // list, stably) takes the beam's damage, and one not yet marked rolls for the mark, whose end comes
    // MARK_TIME later whether the roll marked it or not; then the fort within the reach, the shake.
    void skill() override;
    // The flash: every enemy on screen ahead (moved to the front of the list, stably) takes the flash's
    // damage and, unless blind already, is blinded for BLIND_TIME; the shake.
    void skill2() override;
    // The blessing: the sparkle on the hero for BLESSING_TIME, the fury points, every hero skill ready.
    void skill3() override;
    // The light ball beside the figure of a menu.
    void showAttackInMainMenu() override;
    // The beam's and the flash's damage at the skill level.
    int32_t getSkillEffect() override;
    int32_t getSkill2Effect() override;
    // The beam's chance (0..1) of marking an enemy at the skill level.
    float getParalyzeRate() const;

private:
    // The beam's mark roll on one unmarked enemy: the flag and, on a unit with a skeleton, the picture;
    // its end MARK_TIME later.
    void rollMark(UnitInterface* enemy);
    // The blind on one enemy not yet blind: the flag and, on a unit with a health bar, the picture; its
    // end BLIND_TIME later.
    static void blind(UnitInterface* enemy);
};
