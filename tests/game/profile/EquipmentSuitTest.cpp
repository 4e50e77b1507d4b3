// What worn items do to the hero: own add-ons, two-piece slots, four-piece sets, inside the talents.
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using E = Equipment;

// The constructor takes the level before the star, the reverse of the order here, so swapping the
// two would compile without complaint.
E piece(int serial, int part, int star = 1, int level = 0) {
    return E(static_cast<E::Serial>(serial), static_cast<E::Type>(part), false, level, star, 0, 0);
}

// Every number the suit effects may change, as the battle reads them.
struct HeroNumbers {
    int32_t hp, attack, defence;
    float criticalHit, criticalRate, agility, furyKillBonus;
    std::vector<bool> flags;
    std::vector<int32_t> skillBonus, mentorBonus;

    // The snapshot takes values from the hero and from the shared player, whose skills and
    // assisting heroes carry the suit bonuses. It describes the moment of the call and does not
    // follow later changes.
    static HeroNumbers of(const Hero& hero) {
        // The values fill the members in declaration order, so furyGaugeStart ends up in
        // furyKillBonus and a new member has to be added at the matching place.
        HeroNumbers numbers{hero.getHP(),
                            hero.getAttack(),
                            hero.getDefence(),
                            hero.getCriticalHit(),
                            hero.getCriticalRate(),
                            hero.getAgility(),
                            hero.furyGaugeStart,
                            {},
                            {},
                            {}};
        // Flags are compared by position; a mismatch is traced back through this order.
        numbers.flags = {hero.shieldReady,        hero.extraMirrorClone,    hero.vanguardsEnabled,
                         hero.flashKillHeal,      hero.summonCoolDownCut,   hero.pigBombEnabled,
                         hero.groupInjuryEnabled, hero.quickFlashKillCharge};
        for (const Skill& skill : Player::getInstance()->m_vSkills) {
            numbers.skillBonus.push_back(skill.bonusLevel);
        }
        for (const Mentor::BasicInfo& mentor : Player::getInstance()->m_vMentorInfos) {
            numbers.mentorBonus.push_back(mentor.m_nBonusLv);
        }
        return numbers;
    }
};

void expectSame(const HeroNumbers& actual, const HeroNumbers& expected) {
    EXPECT_EQ(actual.hp, expected.hp);
    EXPECT_EQ(actual.attack, expected.attack);
    EXPECT_EQ(actual.defence, expected.defence);
    // Adding and removing the same fractions in different orders can leave small rounding
    // differences, so these need a tolerance, while the whole numbers must match exactly.
    EXPECT_NEAR(actual.criticalHit, expected.criticalHit, 1e-5);
    EXPECT_NEAR(actual.criticalRate, expected.criticalRate, 1e-5);
    EXPECT_NEAR(actual.agility, expected.agility, 1e-5);
    EXPECT_FLOAT_EQ(actual.furyKillBonus, expected.furyKillBonus);
    EXPECT_EQ(actual.flags, expected.flags);
    EXPECT_EQ(actual.skillBonus, expected.skillBonus);
    EXPECT_EQ(actual.mentorBonus, expected.mentorBonus);
}

// A first-start profile and a hero of level 40 (every skill unlocked) wearing nothing.
class SuitEffects : public testing::Test {
protected:
    void SetUp() override {
        // The player outlives each test, and bonus levels on its skills and assisting heroes would
        // otherwise carry over from the previous one.
        Player::getInstance()->initPlayerFirstTime();
        m_hero.level = 40;
    }

    // As the equipment screen does: the worn list gets the copy first, then the item is put on.
    void wear(const E& item) {
        // The list has to show the new state before the hero is updated, so that the second piece
        // finds a pair and not just the first piece.
        Player::getInstance()->m_vEquipments.push_back(item);
        E(item).equip(&m_hero);
    }
    // The worn record of (serial, part) leaves the list, then comes off the hero.
    void takeOff(int serial, int part) {
        auto& worn = Player::getInstance()->m_vEquipments;
        auto found = std::find_if(worn.begin(), worn.end(), [&](const E& item) {
            return item.m_eSerial == serial && item.m_eType == part;
        });
        // A failed assertion leaves only this helper; the calling test carries on with the item
        // still worn.
        ASSERT_NE(found, worn.end());
        // The record is copied out first, because erasing it invalidates the iterator.
        E copy = *found;
        worn.erase(found);
        copy.unEquip(&m_hero);
    }
    const Mentor::BasicInfo& mentor(int kind) const {
        // The entry is found by its kind, so the order of the player's list does not matter.
        for (const Mentor::BasicInfo& info : Player::getInstance()->m_vMentorInfos) {
            if (info.m_eType == kind) {
                return info;
            }
        }
        // There is nothing to return a reference to, so an unknown kind ends the test with an
        // exception.
        throw std::logic_error("no such assisting hero");
    }
    // Here the skill type is the position in the list, and a type beyond its end throws.
    const Skill& skill(int type) const { return Player::getInstance()->m_vSkills.at(size_t(type)); }

    // The tables start with level 1 at index 0, so level 40 reads index 39. The level must be at
    // least 1, or the index wraps round.
    int32_t levelHp() const { return HeroData::HP[size_t(m_hero.level - 1)]; }
    int32_t levelAttack() const { return HeroData::ATTACK[size_t(m_hero.level - 1)]; }
    int32_t levelDefence() const { return HeroData::Defence[size_t(m_hero.level - 1)]; }

    Hero m_hero;
};

TEST_F(SuitEffects, OneItemAddsOnlyItsOwnAddOnsWithTheStrengtheningOnItsBoostedOne) {
    struct Row {
        const char* label;
        E item;
        int32_t hp, attack, defence;
        float criticalHit, criticalRate, agility;
    };
    // Strengthening multiplies one add-on only. The serial 7 upper body keeps its 1500 HP at level
    // 10, and the serial 0 flag at level 3 gets 5450 x 1.152 = 6278.4, rounded to 6278, while its
    // critical hit stays 0.2.
    const Row rows[] = {
        {"serial 7 upper body, level 10: 78 x 2.207 rounds to 172", piece(7, E::UpperBody, 1, 10), 1500, 0,
         172, 0, 0, 0},
        {"serial 4 weapon, star 2: attack and agility", piece(4, E::Weapon, 2), 0, 240, 0, 0, 0, 0.0525f},
        {"serial 0 flag, level 3: HP boosted", piece(0, E::Flag, 1, 3), int32_t(std::roundf(5450 * 1.152f)),
         0, 0, 0.2f, 0, 0},
        {"serial 5 decoration, star 3", piece(5, E::Decoration, 3), 0, 75, 0, 0, 0.05f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row dresses a hero of its own, because add-ons are sums and would pile up on a
        // shared one.
        Hero hero;
        hero.level = 40;
        Player::getInstance()->m_vEquipments = {row.item};
        E(row.item).equip(&hero);
        EXPECT_EQ(hero.equipHp, row.hp);
        EXPECT_EQ(hero.equipAttack, row.attack);
        EXPECT_EQ(hero.equipDefence, row.defence);
        EXPECT_FLOAT_EQ(hero.equipCriticalHit, row.criticalHit);
        EXPECT_FLOAT_EQ(hero.equipCriticalRate, row.criticalRate);
        EXPECT_FLOAT_EQ(hero.equipAgility, row.agility);
        // -1 marks an empty set slot; one piece alone never fills it.
        EXPECT_EQ(hero.suitBonusSerialA, -1);
        EXPECT_EQ(hero.suitHpBonusA + hero.suitAttackBonusA + hero.suitDefenceBonusA, 0);
    }
}

TEST_F(SuitEffects, ThePairOfSerial2TakesSlotAWithItsHpShareAndRaisesAssistingHeroKind4) {
    wear(piece(2, E::UpperBody));
    EXPECT_EQ(m_hero.suitBonusSerialA, -1);
    // The second piece makes the pair, and only then are the slot, the HP share and the assisting
    // hero's bonus set.
    wear(piece(2, E::Flag));
    EXPECT_EQ(m_hero.suitBonusSerialA, 2);
    EXPECT_EQ(m_hero.equipHp, 12253 + 4084);
    // The share is taken from the level's HP and the worn items' HP together, here 30% of the
    // level value plus 16337, and then rounded.
    EXPECT_EQ(m_hero.suitHpBonusA, int32_t(std::roundf(float(levelHp() + m_hero.equipHp) * 0.3f)));
    EXPECT_EQ(mentor(Mentor::Selvyne).m_nBonusLv, 2);

    wear(piece(2, E::Weapon));
    EXPECT_EQ(m_hero.suitBonusSerialA, 2);
    EXPECT_EQ(m_hero.suitBonusSerialB, -1) << "a third piece adds only its own add-ons";
    takeOff(2, E::Weapon);
    EXPECT_EQ(m_hero.suitBonusSerialA, 2) << "two pieces still make the set";
    EXPECT_EQ(mentor(Mentor::Selvyne).m_nBonusLv, 2);

    wear(piece(6, E::Decoration)); // the HP share follows the worn items' HP, whatever changes it
    // Neither of these two pieces has a partner, so slot B stays out of it and only the base of
    // the share changes.
    wear(piece(7, E::UpperBody));
    EXPECT_EQ(m_hero.suitHpBonusA, int32_t(std::roundf(float(levelHp() + m_hero.equipHp) * 0.3f)));

    // One piece of serial 2 is left, so everything the pair gave has to be withdrawn.
    takeOff(2, E::Flag);
    EXPECT_EQ(m_hero.suitBonusSerialA, -1);
    EXPECT_EQ(m_hero.suitHpBonusA, 0);
    EXPECT_EQ(mentor(Mentor::Selvyne).m_nBonusLv, 0);
}

TEST_F(SuitEffects, PairsTakeSlotAThenSlotBAndAFreedSlotAIsTakenNext) {
    wear(piece(7, E::Weapon));
    wear(piece(7, E::UpperBody));
    wear(piece(1, E::LowerBody));
    wear(piece(1, E::Flag));
    EXPECT_EQ(m_hero.suitBonusSerialA, 7);
    EXPECT_EQ(m_hero.suitBonusSerialB, 1);
    // Each slot keeps its own stat share: 20% HP for serial 7 in slot A and 15% attack for serial
    // 1 in slot B.
    EXPECT_EQ(m_hero.suitHpBonusA, int32_t(std::roundf(float(levelHp() + m_hero.equipHp) * 0.2f)));
    EXPECT_EQ(m_hero.suitAttackBonusB,
              int32_t(std::roundf(float(levelAttack() + m_hero.equipAttack) * 0.15f)));
    EXPECT_EQ(mentor(Mentor::Luminar).m_nBonusLv, 2);
    EXPECT_EQ(mentor(Mentor::Aldren).m_nBonusLv, 2);

    takeOff(7, E::Weapon);
    EXPECT_EQ(m_hero.suitBonusSerialA, -1);
    EXPECT_EQ(m_hero.suitHpBonusA, 0);
    // The set in slot B does not move up when slot A becomes free.
    EXPECT_EQ(m_hero.suitBonusSerialB, 1);
    // Breaking this pair empties slot B as well, so the next pair finds both slots free and has to
    // choose A.
    takeOff(1, E::LowerBody);
    takeOff(1, E::Flag);
    wear(piece(0, E::LowerBody));
    wear(piece(0, E::Flag));
    EXPECT_EQ(m_hero.suitBonusSerialA, 0);
    EXPECT_EQ(m_hero.suitDefenceBonusA,
              int32_t(std::roundf(float(levelDefence() + m_hero.equipDefence) * 0.1f)));
    EXPECT_FLOAT_EQ(m_hero.furyGaugeStart, 20.f);
}

TEST_F(SuitEffects, PairsWithoutAStatBonusStillTakeASlot) {
    wear(piece(3, E::Weapon));
    wear(piece(3, E::UpperBody));
    EXPECT_EQ(m_hero.suitBonusSerialA, 3);
    EXPECT_TRUE(m_hero.shieldReady);
    // The value is taken beforehand so that the 0.1 is measured apart from whatever is already
    // worn.
    const float rateBefore = m_hero.equipCriticalRate;
    wear(piece(5, E::LowerBody));
    wear(piece(5, E::Flag));
    EXPECT_EQ(m_hero.suitBonusSerialB, 5);
    EXPECT_NEAR(m_hero.equipCriticalRate, rateBefore + 0.1f, 1e-6);
    // Both slots are occupied here, yet none of the six stat fields is used.
    EXPECT_EQ(m_hero.suitHpBonusA + m_hero.suitAttackBonusA + m_hero.suitDefenceBonusA + m_hero.suitHpBonusB +
                  m_hero.suitAttackBonusB + m_hero.suitDefenceBonusB,
              0);

    // This empties slot A while serial 5 holds slot B, so the serial 0 pair has to go into the
    // gap.
    takeOff(3, E::Weapon);
    EXPECT_FALSE(m_hero.shieldReady);
    wear(piece(0, E::Weapon));
    wear(piece(0, E::Decoration));
    EXPECT_EQ(m_hero.suitBonusSerialA, 0) << "the slot serial 3 freed";
    // With one piece gone from each pair both slots are free again, and serial 6 takes A.
    takeOff(5, E::Flag);
    takeOff(0, E::Decoration);
    wear(piece(6, E::Decoration));
    wear(piece(6, E::Flag));
    EXPECT_EQ(m_hero.suitBonusSerialA, 6);
    EXPECT_NEAR(m_hero.getAgility(), 1.f + 0.03f + 0.05f, 1e-5)
        << "serial-5 lower body and the serial-6 pair";
}

TEST_F(SuitEffects, FourPiecesOfASuitGrantItsSetAndLosingOneTakesItAway) {
    struct Row {
        int serial;
        // Pointers to members let a row name the hero's flags, so one loop can check them for
        // every suit.
        std::vector<bool Hero::*> flags;
        std::vector<int> skills;  // skill types with bonus level 2
        std::vector<int> mentors; // assisting-hero kinds with bonus level 2, the pair's included
    };
    // The rows list what is active with four pieces on, including effects that the pair already
    // gives, such as shieldReady for serial 3 and extraMirrorClone for serial 4.
    const Row rows[] = {
        {0, {&Hero::vanguardsEnabled}, {7}, {}},
        {1, {}, {0, 1, 2, 3, 4, 5, 6, 7}, {6, 7}},
        {2, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {3, {&Hero::flashKillHeal, &Hero::shieldReady}, {5}, {}},
        {4, {&Hero::pigBombEnabled, &Hero::groupInjuryEnabled, &Hero::extraMirrorClone}, {}, {}},
        {5, {&Hero::quickFlashKillCharge}, {4}, {}},
        {6, {&Hero::summonCoolDownCut}, {}, {}},
        {7, {}, {0}, {}},
    };
    const HeroNumbers bare = HeroNumbers::of(m_hero);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "serial " << row.serial);
        for (int part = 0; part < 4; ++part) {
            wear(piece(row.serial, part));
        }
        for (bool Hero::*flag : row.flags) {
            EXPECT_TRUE(m_hero.*flag);
        }
        // All eight skills are checked, so a set that raises one it should not is noticed too.
        for (int type = 0; type < 8; ++type) {
            const bool raised = std::count(row.skills.begin(), row.skills.end(), type) > 0;
            EXPECT_EQ(skill(type).bonusLevel, raised ? 2 : 0) << "skill " << type;
        }
        for (int kind = 0; kind <= 8; ++kind) {
            const bool raised = std::count(row.mentors.begin(), row.mentors.end(), kind) > 0;
            EXPECT_EQ(mentor(kind).m_nBonusLv, raised ? 2 : 0) << "assisting hero " << kind;
        }
        wear(piece(row.serial, E::Decoration));
        // For a suit that raises no skill, this checks that skill 0 is still without a bonus.
        EXPECT_EQ(skill(row.skills.empty() ? 0 : row.skills[0]).bonusLevel, row.skills.empty() ? 0 : 2)
            << "a fifth piece keeps the set";

        // The fifth piece comes off first. Removing part 3 then leaves three pieces, so the set's
        // flags must be gone, while the two flags left out below belong to the pair and last until
        // only one piece remains.
        for (int part = 4; part >= 0; --part) {
            takeOff(row.serial, part);
            if (part == 3) {
                for (bool Hero::*flag : row.flags) {
                    if (flag != &Hero::shieldReady && flag != &Hero::extraMirrorClone) {
                        EXPECT_FALSE(m_hero.*flag) << "three pieces left";
                    }
                }
            }
        }
        // Everything has to return to the starting numbers, which also gives the next suit a bare
        // hero.
        expectSame(HeroNumbers::of(m_hero), bare);
    }
}

TEST_F(SuitEffects, TheSkillSetsRaiseOnlySkillsUnlockedForTheHero) {
    // At level 40 the same four pieces raise all eight skills; here only the first three may
    // change.
    m_hero.level = 6; // skills 0, 1 and 2 are unlocked
    for (int part = 0; part < 4; ++part) {
        wear(piece(1, part));
    }
    for (int type = 0; type < 8; ++type) {
        EXPECT_EQ(skill(type).bonusLevel, type <= 2 ? 2 : 0) << "skill " << type;
    }
}

TEST_F(SuitEffects, EquippingAndUnequippingInAnyOrderGivesTheSameHeroNumbers) {
    // Talents that take shares of the stats sit inside every layer's bracket.
    Player::getInstance()->m_vTalentPoints = {
        TalentPoint(TalentPoint::Attack, TalentPoint::Tier0, 0, 3),
        TalentPoint(TalentPoint::Defence, TalentPoint::Tier0, 0, 2),
        TalentPoint(TalentPoint::Defence, TalentPoint::Tier1, 0, 3),
    };
    // Two pairs compete for the two slots, and a single fifth item adds only its own values.
    const std::vector<E> pieces = {piece(7, E::Weapon, 2, 4), piece(7, E::UpperBody, 1, 10),
                                   piece(1, E::LowerBody, 3, 20), piece(1, E::Flag, 1, 7),
                                   piece(4, E::Decoration, 2, 13)};
    // The worn list is emptied along with the new hero. Bonus levels on skills and assisting
    // heroes are not reset here, so unequipping has to restore them or the next order starts from
    // wrong numbers.
    auto freshHero = [](Hero& hero) {
        hero.level = 27;
        Player::getInstance()->m_vEquipments.clear();
        for (const TalentPoint& talent : Player::getInstance()->m_vTalentPoints) {
            talent.applyEffect(&hero);
        }
    };
    Hero reference;
    freshHero(reference);
    const HeroNumbers bare = HeroNumbers::of(reference);
    for (const E& item : pieces) {
        Player::getInstance()->m_vEquipments.push_back(item);
        E(item).equip(&reference);
    }
    const HeroNumbers dressed = HeroNumbers::of(reference);
    EXPECT_GT(dressed.hp, bare.hp);
    // Taking the talent's own part out leaves the attack including worn items, which is what its
    // 6% share is computed from.
    const int32_t attackWithoutTalent = reference.getAttack() - reference.talentAttack;
    EXPECT_EQ(reference.talentAttack, int32_t(std::roundf(float(attackWithoutTalent) * 0.06f)))
        << "the attack talent follows the worn items";

    std::vector<size_t> order(pieces.size());
    // The order must start sorted, because next_permutation then goes through all 120 arrangements
    // of the five items before it returns false.
    std::iota(order.begin(), order.end(), 0);
    do {
        SCOPED_TRACE(testing::Message()
                     << "order " << order[0] << order[1] << order[2] << order[3] << order[4]);
        Hero hero;
        freshHero(hero);
        auto& worn = Player::getInstance()->m_vEquipments;
        for (size_t index : order) {
            worn.push_back(pieces[index]);
            E(pieces[index]).equip(&hero);
        }
        // Which pair ends up in slot A depends on the order, so the snapshot leaves the slots out
        // and compares only the resulting numbers.
        expectSame(HeroNumbers::of(hero), dressed);
        // Items come off in the order they went on, so the sets break up in varying sequences too.
        for (size_t index : order) {
            const E& item = pieces[index];
            worn.erase(std::find_if(worn.begin(), worn.end(), [&](const E& w) {
                return w.m_eSerial == item.m_eSerial && w.m_eType == item.m_eType;
            }));
            E(item).unEquip(&hero);
        }
        expectSame(HeroNumbers::of(hero), bare);
        EXPECT_EQ(hero.suitBonusSerialA, -1);
        // The first order that fails ends the loop, which keeps one fault from being reported
        // again for the orders after it.
        EXPECT_EQ(hero.suitBonusSerialB, -1);
    } while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
}

TEST_F(SuitEffects, AnItemWithoutAHeroChangesNothing) {
    E item = piece(2, E::Weapon);
    // Both pieces are already in the worn list, so with a hero this would complete the pair and
    // give Selvyne a bonus of 2. Without one even the player's own records must stay unchanged.
    Player::getInstance()->m_vEquipments = {item, piece(2, E::Flag)};
    item.equip(nullptr);
    item.unEquip(nullptr);
    EXPECT_EQ(mentor(Mentor::Selvyne).m_nBonusLv, 0);
}

} // namespace
