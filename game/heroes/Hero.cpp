#include "game/heroes/Hero.h"

#include "game/heroes/HeroData.h"

#include <algorithm>

Hero* Hero::s_ptrHero = nullptr;
std::string Hero::SPINE_RES;

Hero::~Hero() {
    if (s_ptrHero == this) {
        s_ptrHero = nullptr;
    }
}

int32_t Hero::getHP() const {
    return m_nEquipHp + HeroData::HP[HeroData::levelIndex(level)] + m_nTalentHp + m_nSuitHpA + m_nSuitHpB;
}

int32_t Hero::getAttack() const {
    return m_nEquipAttack + HeroData::ATTACK[HeroData::levelIndex(level)] + m_nTalentAttack + m_nSuitAttackA +
           m_nSuitAttackB;
}

int32_t Hero::getDefence() const {
    return m_nEquipDefence + HeroData::Defence[HeroData::levelIndex(level)] + m_nTalentDefence +
           m_nSuitDefenceA + m_nSuitDefenceB;
}

float Hero::getCriticalHit() const {
    return 2.f + m_fEquipCriticalHit + m_fTalentCriticalHit;
}

float Hero::getCriticalRate() const {
    return HeroData::CRITICAL_RATE[HeroData::levelIndex(level)] + m_fEquipCriticalRate +
           m_fTalentCriticalRate;
}

float Hero::getAgility() const {
    return 1.f + m_fEquipAgility;
}

void Hero::addCurrentHP(int32_t amount) {
    hp = std::min(hp + amount, maxHp);
    setDashBoardHpBar();
}
