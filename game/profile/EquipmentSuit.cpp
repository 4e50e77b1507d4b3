// What worn items do to the hero: each item's own add-ons, and the two- and four-piece sets of a suit.
#include "game/profile/Equipment.h"

#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/profile/Player.h"

#include <cmath>
#include <iterator>

namespace {

// Bonus levels a set grants to skills and assisting heroes while it is worn.
constexpr int SET_BONUS_LEVEL = 2;

// The two-piece stat bonus of a suit: shares of (level stat + worn items' stat), by suit serial.
struct SlotShares {
    float hp, attack, defence;
};
constexpr SlotShares SLOT_SHARES[] = {
    {0.f, 0.f, 0.1f},  // 0
    {0.f, 0.15f, 0.f}, // 1
    {0.3f, 0.f, 0.f},  // 2
    {0.f, 0.f, 0.f},   // 3
    {0.f, 0.1f, 0.f},  // 4
    {0.f, 0.f, 0.f},   // 5
    {0.f, 0.f, 0.f},   // 6
    {0.2f, 0.f, 0.f},  // 7
};

// The shares of the set in a slot; none for a free slot.
SlotShares slotShares(int32_t serial) {
    if (serial < 0 || serial >= int32_t(std::size(SLOT_SHARES))) {
        return {0.f, 0.f, 0.f};
    }
    return SLOT_SHARES[serial];
}

// The two-piece set's extra effect besides the slot; removing undoes it.
struct TwoPieceSet {
    int32_t serial;
    float Hero::*setMember; // set to setValue (0 when removed)
    float setValue;
    float Hero::*addMember; // addValue added (subtracted when removed)
    float addValue;
    bool Hero::*flag;   // set while worn
    int32_t mentors[2]; // assisting-hero kinds with the bonus level, -1 none
};
const TwoPieceSet TWO_PIECE_SETS[] = {
    {0, &Hero::furyGaugeStart, 20.f, nullptr, 0.f, nullptr, {-1, -1}},
    {1, nullptr, 0.f, nullptr, 0.f, nullptr, {Mentor::Luminar, Mentor::Aldren}},
    {2, nullptr, 0.f, nullptr, 0.f, nullptr, {Mentor::Selvyne, -1}},
    {3, nullptr, 0.f, nullptr, 0.f, &Hero::shieldReady, {-1, -1}},
    {4, nullptr, 0.f, nullptr, 0.f, &Hero::extraMirrorClone, {-1, -1}},
    {5, nullptr, 0.f, &Hero::equipCriticalRate, 0.1f, nullptr, {-1, -1}},
    {6, nullptr, 0.f, &Hero::equipAgility, 0.05f, nullptr, {-1, -1}},
    {7, nullptr, 0.f, nullptr, 0.f, nullptr, {-1, -1}},
};

// The four-piece set's effect; removing clears the flags and sets the bonus levels back to 0.
struct FourPieceSet {
    int32_t serial;
    bool Hero::*flags[2]; // set while worn
    int32_t skill;        // skill type with the bonus level, -1 none
    bool everySkill;      // every skill unlocked for the hero gets the bonus level
    bool everyMentor;     // every assisting-hero record gets the bonus level
};
const FourPieceSet FOUR_PIECE_SETS[] = {
    {0, {&Hero::vanguardsEnabled, nullptr}, Skill::HayCutter, false, false},
    {1, {nullptr, nullptr}, -1, true, false},
    {2, {nullptr, nullptr}, -1, false, true},
    {3, {&Hero::flashKillHeal, nullptr}, Skill::HillMash, false, false},
    {4, {&Hero::pigBombEnabled, &Hero::groupInjuryEnabled}, -1, false, false},
    {5, {&Hero::quickFlashKillCharge, nullptr}, Skill::VORNASKE, false, false},
    {6, {&Hero::summonCoolDownCut, nullptr}, -1, false, false},
    {7, {nullptr, nullptr}, Skill::WhirlWind, false, false},
};

template <typename Row, size_t N> const Row* rowOf(const Row (&table)[N], int32_t serial) {
    for (const Row& row : table) {
        if (row.serial == serial) {
            return &row;
        }
    }
    return nullptr;
}

int32_t roundToInt(float value) {
    return int32_t(std::roundf(value));
}

// Some talents add shares of the hero's attack, HP and defence: they come off before a layer changes
// the hero and go on again after it, so that they follow the new stats.
template <typename Change> void withTalentsLifted(Hero* hero, Change change) {
    const auto& talents = Player::getInstance()->m_vTalentPoints;
    for (const TalentPoint& talent : talents) {
        talent.disableEffect(hero);
    }
    change();
    for (const TalentPoint& talent : talents) {
        talent.applyEffect(hero);
    }
}

int countWorn(Equipment::Serial serial) {
    int count = 0;
    for (const Equipment& worn : Player::getInstance()->m_vEquipments) {
        count += worn.m_eSerial == serial ? 1 : 0;
    }
    return count;
}

// The slots' stat bonuses follow the worn items' stats: recomputed whenever those change.
void refreshSlotDefence(Hero& hero) {
    const float base = float(HeroData::Defence[HeroData::levelIndex(hero.level)] + hero.equipDefence);
    hero.suitDefenceBonusA = roundToInt(base * slotShares(hero.suitBonusSerialA).defence);
    hero.suitDefenceBonusB = roundToInt(base * slotShares(hero.suitBonusSerialB).defence);
}

void refreshSlotHp(Hero& hero) {
    const float base = float(HeroData::HP[HeroData::levelIndex(hero.level)] + hero.equipHp);
    hero.suitHpBonusA = roundToInt(base * slotShares(hero.suitBonusSerialA).hp);
    hero.suitHpBonusB = roundToInt(base * slotShares(hero.suitBonusSerialB).hp);
}

void refreshSlotAttack(Hero& hero) {
    const float base = float(HeroData::ATTACK[HeroData::levelIndex(hero.level)] + hero.equipAttack);
    hero.suitAttackBonusA = roundToInt(base * slotShares(hero.suitBonusSerialA).attack);
    hero.suitAttackBonusB = roundToInt(base * slotShares(hero.suitBonusSerialB).attack);
}

void applyAddOn(Hero& hero, Equipment::AddOn addOn, float value) {
    switch (addOn) {
    case Equipment::Defence:
        hero.equipDefence += roundToInt(value);
        refreshSlotDefence(hero);
        break;
    case Equipment::Hp:
        hero.equipHp += roundToInt(value);
        refreshSlotHp(hero);
        break;
    case Equipment::Attack:
        hero.equipAttack += roundToInt(value);
        refreshSlotAttack(hero);
        break;
    case Equipment::CriticalRate:
        hero.equipCriticalRate += value;
        break;
    case Equipment::CriticalHit:
        hero.equipCriticalHit += value;
        break;
    case Equipment::Agility:
        hero.equipAgility += value;
        break;
    }
}

// Takes a free slot for the set (A first) and computes its stat bonus there.
void takeSlot(Hero& hero, int32_t serial) {
    const bool slotA = hero.suitBonusSerialA == -1;
    (slotA ? hero.suitBonusSerialA : hero.suitBonusSerialB) = serial;
    const SlotShares shares = slotShares(serial);
    const auto level = HeroData::levelIndex(hero.level);
    if (shares.hp != 0.f) {
        (slotA ? hero.suitHpBonusA : hero.suitHpBonusB) =
            roundToInt(float(HeroData::HP[level] + hero.equipHp) * shares.hp);
    }
    if (shares.attack != 0.f) {
        (slotA ? hero.suitAttackBonusA : hero.suitAttackBonusB) =
            roundToInt(float(HeroData::ATTACK[level] + hero.equipAttack) * shares.attack);
    }
    if (shares.defence != 0.f) {
        (slotA ? hero.suitDefenceBonusA : hero.suitDefenceBonusB) =
            roundToInt(float(HeroData::Defence[level] + hero.equipDefence) * shares.defence);
    }
}

void freeSlot(Hero& hero, int32_t serial) {
    if (serial == hero.suitBonusSerialA) {
        hero.suitBonusSerialA = -1;
        hero.suitHpBonusA = hero.suitAttackBonusA = hero.suitDefenceBonusA = 0;
    } else if (serial == hero.suitBonusSerialB) {
        hero.suitBonusSerialB = -1;
        hero.suitHpBonusB = hero.suitAttackBonusB = hero.suitDefenceBonusB = 0;
    }
}

} // namespace

void Equipment::equip(Hero* hero) {
    m_pHero = hero;
    suit1Effect(true);
    const int worn = countWorn(m_eSerial);
    if (worn == 2) {
        suit2Effect(true);
    } else if (worn == 4) {
        suit4Effect(true);
    }
}

void Equipment::unEquip(Hero* hero) {
    m_pHero = hero;
    const int worn = countWorn(m_eSerial);
    if (worn == 1) {
        suit2Effect(false);
    } else if (worn == 3) {
        suit4Effect(false);
    }
    suit1Effect(false);
}

void Equipment::suit1Effect(bool on) {
    initPropertyData();
    Hero* hero = m_pHero.get();
    if (hero == nullptr) {
        return;
    }
    const float sign = on ? 1.f : -1.f;
    withTalentsLifted(hero, [&] {
        for (size_t i = 0; i < m_vAddOns.size() && i < m_vBonusValues.size(); ++i) {
            const float enpower = m_vAddOns[i] == m_eEnpowerAddOn ? m_fEnpowerValue : 1.f;
            applyAddOn(*hero, m_vAddOns[i], m_vBonusValues[i] * enpower * sign);
        }
    });
}

void Equipment::suit2Effect(bool on) {
    Hero* hero = m_pHero.get();
    const TwoPieceSet* set = rowOf(TWO_PIECE_SETS, m_eSerial);
    if (hero == nullptr || set == nullptr) {
        return;
    }
    withTalentsLifted(hero, [&] {
        if (set->setMember != nullptr) {
            hero->*set->setMember = on ? set->setValue : 0.f;
        }
        if (set->addMember != nullptr) {
            hero->*set->addMember += on ? set->addValue : -set->addValue;
        }
        if (set->flag != nullptr) {
            hero->*set->flag = on;
        }
        for (int32_t kind : set->mentors) {
            if (kind != -1) {
                increaseMentorLv(Mentor::MentorType(kind), on ? SET_BONUS_LEVEL : 0);
            }
        }
        if (on) {
            takeSlot(*hero, m_eSerial);
        } else {
            freeSlot(*hero, m_eSerial);
        }
    });
}

void Equipment::suit4Effect(bool on) {
    Hero* hero = m_pHero.get();
    const FourPieceSet* set = rowOf(FOUR_PIECE_SETS, m_eSerial);
    if (hero == nullptr || set == nullptr) {
        return;
    }
    const int bonus = on ? SET_BONUS_LEVEL : 0;
    withTalentsLifted(hero, [&] {
        for (bool Hero::*flag : set->flags) {
            if (flag != nullptr) {
                hero->*flag = on;
            }
        }
        if (set->skill != -1) {
            increaseSkillLv(Skill::SkillType(set->skill), bonus);
        }
        Player& player = *Player::getInstance();
        if (set->everySkill) {
            for (Skill& skill : player.m_vSkills) {
                if (skill.isSkillUnLock(hero)) {
                    skill.bonusLevel = bonus;
                }
            }
        }
        if (set->everyMentor) {
            for (Mentor::BasicInfo& mentor : player.m_vMentorInfos) {
                mentor.m_nBonusLv = bonus;
            }
        }
    });
}

void Equipment::increaseMentorLv(Mentor::MentorType type, int level) {
    for (Mentor::BasicInfo& mentor : Player::getInstance()->m_vMentorInfos) {
        if (mentor.m_eType == type) {
            mentor.m_nBonusLv = level;
            return;
        }
    }
}

void Equipment::increaseSkillLv(Skill::SkillType type, int level) {
    for (Skill& skill : Player::getInstance()->m_vSkills) {
        if (skill.type == type) {
            if (skill.isSkillUnLock(m_pHero.get())) {
                skill.bonusLevel = level;
            }
            return;
        }
    }
}
