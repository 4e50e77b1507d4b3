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
    return equipHp + HeroData::HP[HeroData::levelIndex(level)] + talentHp + suitHpBonusA + suitHpBonusB;
}

int32_t Hero::getAttack() const {
    return equipAttack + HeroData::ATTACK[HeroData::levelIndex(level)] + talentAttack + suitAttackBonusA +
           suitAttackBonusB;
}

int32_t Hero::getDefence() const {
    return equipDefence + HeroData::Defence[HeroData::levelIndex(level)] + talentDefence + suitDefenceBonusA +
           suitDefenceBonusB;
}

float Hero::getCriticalHit() const {
    return 2.f + equipCriticalHit + talentCriticalHit;
}

float Hero::getCriticalRate() const {
    return HeroData::CRITICAL_RATE[HeroData::levelIndex(level)] + equipCriticalRate + talentCriticalRate;
}

float Hero::getAgility() const {
    return 1.f + equipAgility;
}

void Hero::addCurrentHP(int32_t amount) {
    hp = std::min(hp + amount, maxHp);
    setDashBoardHpBar();
}
