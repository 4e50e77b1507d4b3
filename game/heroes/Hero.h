#pragma once

#include "game/units/UnitInterface.h"

#include <cstdint>
#include <string>

// The player's hero. For now it carries what the profile's records act on: the add-on members written by
// the suit and talent effects and the stat getters that sum them with the tables at the unit's `level`;
// the battle unit arrives with the hero subsystem.
class Hero : public UnitInterface {
public:
    // The hero of the running battle, or the main menu's preview hero; null when there is none. Set by
    // whoever builds the hero (battle scene, main menu); not owned here. A hero destroyed while it is
    // the current one sets it back to null.
    static Hero* s_ptrHero;
    // The hero's skeleton resource (path without extension): empty until the loading scene sets it.
    static std::string SPINE_RES;
    // The enemies' skeleton speed while the fury kill runs.
    static constexpr float FURY_KILL_TIME_SCALE = 0.33f;
    // The scheduler's time scale while a flash-kill chance is open.
    static constexpr float FLASH_KILL_TIME_SCALE = 1.01f;

    Hero() { isHero = true; }
    ~Hero() override;

    // stats (level 1..40; a level out of range reads the nearest table row)
    int32_t getHP() const;
    int32_t getAttack() const;
    int32_t getDefence() const;
    float getCriticalHit() const; // the critical damage multiplier
    float getCriticalRate() const;
    float getAgility() const;

    // Set while the hero's fury kill runs.
    bool inFuryKill = false;

    // suit effects
    int32_t m_eSuitSerialA = -1; // serial of the two-piece set in slot A, -1 free
    int32_t m_nSuitHpA = 0;
    int32_t m_nSuitAttackA = 0;
    int32_t m_nSuitDefenceA = 0;
    int32_t m_eSuitSerialB = -1;
    int32_t m_nSuitHpB = 0;
    int32_t m_nSuitAttackB = 0;
    int32_t m_nSuitDefenceB = 0;
    int32_t m_nEquipHp = 0;
    int32_t m_nEquipAttack = 0;
    int32_t m_nEquipDefence = 0;
    float m_fEquipCriticalHit = 0.f;
    float m_fEquipCriticalRate = 0.f;
    float m_fEquipAgility = 0.f;
    float m_fSuitFuryKillBonus = 0.f; // percent the fury bar restarts from after a fury kill
    bool m_bSuitShield = false;
    bool m_bSuitExtraMirror = false;
    bool m_bSuitVanguards = false;
    bool m_bSuitFlashKillHeal = false;
    bool m_bSuitSummonHaste = false;
    bool m_bSuitPigBomb = false;
    bool m_bSuitAreaAttack = false;
    bool m_bSuitQuickFlashPower = false;

    // talent effects
    int32_t m_nTalentAttack = 0;
    float m_fTalentCriticalHit = 0.f;
    float m_fTalentCriticalRate = 0.f;
    int32_t m_nTalentHp = 0;
    int32_t m_nTalentDefence = 0;
    int32_t m_nTalentFuryPoint = 0; // fury points (percent) a critical normal attack adds
    float m_fTalentLifeSteal = 0.f; // share of attack healed per normal attack
    float m_fTalentFullHpDamage = 0.f;
    float m_fTalentKillHeal = 0.f;
    int32_t m_nTalentFuryKillTime = 0; // seconds added to the fury kill
    float m_fTalentRegen = 0.f;
    float m_fTalentAllyDeathHeal = 0.f;
    float m_fTalentThorns = 0.f;
    float m_fTalentLowHpDefence = 0.f;
    float m_fTalentDodge = 0.f;
    int32_t m_nTalentReviveTime = 0;     // seconds
    float m_fTalentSummonCoolDown = 0.f; // seconds
    float m_fTalentAllyHp = 0.f;
    float m_fTalentAllyAttack = 0.f;
    float m_fTalentAllyGuard = 0.f;
    int32_t m_nTalentAllyAliveTime = 0; // seconds
    float m_fTalentAllyAgility = 0.f;
    float m_fTalentFirstSummonCoolDown = 0.f; // seconds
    bool m_bTalentAllyDismissBomb = false;
};
