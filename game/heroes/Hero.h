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
    // Seconds a flash-kill chance stays open after a soldier is marked.
    static constexpr float FLASH_KILL_SLOWDOWN_TIME = 1.f;
    // The most flash-kill charges the hero holds.
    static constexpr int32_t FLASH_KILL_POWER_MAX = 7;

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

    // --- kills and flash-kill charges
    // Current hit points += `amount`, never above `maxHp` (no lower bound); the HUD's hero bar follows.
    void addCurrentHP(int32_t amount);
    // Called after a soldier kill raised `killCounter`: every 5th kill (4th with
    // `quickFlashKillCharge`) resets the counter and adds a charge up to FLASH_KILL_POWER_MAX. True
    // when a charge was added (false at the cap, the counter still reset). The HUD's pips follow.
    bool checkKillCounterAndSetFlashKillPower();
    int32_t killCounter = 0;          // soldier kills toward the next charge
    int32_t flashKillPower = 0;       // flash-kill charges, 0..FLASH_KILL_POWER_MAX
    bool isHeavyAttack = false;       // the current normal attack is the combo's third ("attack3")
    bool isBrassKnightAttack = false; // the current attack is the BrassKnight suit attack

    // --- what its hits carry into the victims' damage
    // Multiplier of a critical hit, applied by the victim while `isCriticalAttack` is set.
    float criticalHit = 2.f;
    // The critical roll of the current normal attack; a victim clears it after one hit.
    bool isCriticalAttack = false;
    // The attack event being handled ("attack1", "attack2", "attack3", "attackForward" ...).
    std::string currentAttackName;
    // The victims of the current skill play their variant hit animation.
    bool skillHitVariant = false;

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
    bool pigBombEnabled = false;
    bool m_bSuitAreaAttack = false;
    bool quickFlashKillCharge = false;

    // talent effects
    int32_t m_nTalentAttack = 0;
    float m_fTalentCriticalHit = 0.f;
    float m_fTalentCriticalRate = 0.f;
    int32_t m_nTalentHp = 0;
    int32_t m_nTalentDefence = 0;
    int32_t m_nTalentFuryPoint = 0; // fury points (percent) a critical normal attack adds
    float m_fTalentLifeSteal = 0.f; // share of attack healed per normal attack
    float m_fTalentFullHpDamage = 0.f;
    float talentKillHeal = 0.f;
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
