// A hero built from the profile: its numbers, the worn items and talents it puts on again, its heal.
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/profile/Player.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using E = Equipment;

// SetUp caches the skeleton under this path and buildHero hands the same path to the hero, so the
// two uses have to change together.
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// The other constructor arguments are fixed, so two pieces made here differ only in serial and
// body part, the two things the suit count and the later list comparison look at.
E piece(E::Serial serial, E::Type part) {
    return E(serial, part, false, 0, 1, 0, 0);
}

class HeroBuild : public testsupport::BattleArena {
protected:
    // The profile is a singleton that outlives a test, so it is put back to its first-time state
    // here. Each test then writes only the fields it is about before building a hero.
    void SetUp() override {
        BattleArena::SetUp();
        Player::getInstance()->initPlayerFirstTime();
        cacheSkeleton(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    }

    // A hero made as the battle and the menus make it: constructed, then init.
    static Hero* buildHero() {
        auto* made = new Hero();
        // Set between construction and init, because init runs inside initAndAutorelease below and
        // has to find the path already in place.
        made->skeletonRes = HERO_SKELETON;
        return engine::initAndAutorelease(made);
    }

    DashBoard* hud() const { return battleScene()->dashBoard; }
};

TEST_F(HeroBuild, TakesItsNumbersFromTheProfilesLevelAndExperience) {
    // savedLevel is also the expected level and talent point total. Level 0 therefore shows that
    // only the lookup of the numbers falls back to the first row, while the level itself is kept
    // as saved.
    struct Row {
        const char* label;
        int32_t savedLevel, savedExp;
        int32_t hp, attack, defence;
        float criticalRate;
    };
    const Row rows[] = {
        {"level 1", 1, 0, 2497, 66, 100, 0.01f},
        {"level 40", 40, 1705698, 9907, 261, 880, 0.4f},
        {"a damaged save's level 0 reads the first row", 0, 5, 2497, 66, 100, 0.01f},
    };
    Player& player = *Player::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The profile has to be written before the build, since the hero copies level and
        // experience from it while it is being made. Every row builds a fresh hero for that
        // reason.
        player.m_nHeroLv = row.savedLevel;
        player.m_nHeroExp = row.savedExp;
        Hero* hero = buildHero();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->level, row.savedLevel);
        EXPECT_EQ(hero->talentPointTotal, row.savedLevel);
        EXPECT_EQ(hero->exp, row.savedExp);
        EXPECT_EQ(hero->maxHp, row.hp);
        EXPECT_EQ(hero->hp, row.hp);
        EXPECT_EQ(hero->attackPower, row.attack);
        EXPECT_EQ(hero->defence, row.defence);
        EXPECT_FLOAT_EQ(hero->criticalRate, row.criticalRate);
        EXPECT_FLOAT_EQ(hero->criticalHit, 2.f);
        EXPECT_FLOAT_EQ(hero->attackSpeedFactor, 1.f);
        EXPECT_FLOAT_EQ(hero->halfWidth, 52.f);
        EXPECT_EQ(hero->attackRange, 123);
        EXPECT_EQ(hero->speed, 300);
        EXPECT_EQ(hero->flashKillPower, Hero::FLASH_KILL_POWER_MAX);
        EXPECT_EQ(hero->killCounter, 0);
        // With nothing worn both suit slots hold -1, which stands for no suit.
        EXPECT_EQ(hero->suitBonusSerialA, -1);
        EXPECT_EQ(hero->suitBonusSerialB, -1);
    }
}

// Two suits at two pieces each: serial 4's first piece is worn first, but serial 2's second piece comes
// before serial 4's, so serial 2 holds slot A.
TEST_F(HeroBuild, WearsTheProfilesItemsAgainInOrderAndPutsTheTalentsOnOverThem) {
    Player& player = *Player::getInstance();
    player.m_nHeroLv = 20;
    // Panda is serial 2 and MonkeyKing serial 4. The third piece completes the Panda pair and the
    // fourth the MonkeyKing pair, so reordering this list would swap slots A and B and break the
    // checks below.
    player.m_vEquipments = {piece(E::MonkeyKing, E::Weapon), piece(E::Panda, E::UpperBody),
                            piece(E::Panda, E::Flag), piece(E::MonkeyKing, E::UpperBody)};
    player.m_vTalentPoints = {
        TalentPoint(TalentPoint::Attack, TalentPoint::Tier0, 0, 3),  // attack + 6 %
        TalentPoint(TalentPoint::Defence, TalentPoint::Tier0, 0, 2), // HP + 4 %
        TalentPoint(TalentPoint::Defence, TalentPoint::Tier1, 0, 1), // defence + 5 %
    };
    // Copies, taken before the build, because the hero puts on its items and talents from these
    // very lists and the test later compares them with what is left.
    const std::vector<E> worn = player.m_vEquipments;
    const std::vector<TalentPoint> talents = player.m_vTalentPoints;

    Hero* hero = buildHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->suitBonusSerialA, E::Panda);
    EXPECT_EQ(hero->suitBonusSerialB, E::MonkeyKing);
    // The tables start at level 1, so level 20 reads row 19.
    const int32_t row = 19;
    // Without these two guards, items that gave nothing would still satisfy the suit formulas
    // below, as the bonus would then be a share of the table value alone.
    ASSERT_GT(hero->equipHp, 0);
    ASSERT_GT(hero->equipAttack, 0);
    // Each suit's share is taken of the table value plus the items together and then rounded: 30 %
    // of the hit points for slot A, 10 % of the attack for slot B.
    EXPECT_EQ(hero->suitHpBonusA, std::lround(float(HeroData::HP[row] + hero->equipHp) * 0.3f));
    EXPECT_EQ(hero->suitAttackBonusB, std::lround(float(HeroData::ATTACK[row] + hero->equipAttack) * 0.1f));
    EXPECT_EQ(hero->suitHpBonusB + hero->suitAttackBonusA + hero->suitDefenceBonusA + hero->suitDefenceBonusB,
              0);

    // The talents' percentages apply on top of items and suit bonus, so the bases include both.
    // Defence gets no suit bonus here, hence its shorter sum.
    const int32_t attackBase = HeroData::ATTACK[row] + hero->equipAttack + hero->suitAttackBonusB;
    const int32_t hpBase = HeroData::HP[row] + hero->equipHp + hero->suitHpBonusA;
    const int32_t defenceBase = HeroData::Defence[row] + hero->equipDefence;
    // Attack is rounded while hit points and defence are cut off. A base of 260 gives 15.6, which
    // is 16 for attack but would be 15 by truncation.
    EXPECT_EQ(hero->talentAttack, std::lround(float(attackBase) * 0.06f));
    EXPECT_EQ(hero->talentHp, int32_t(float(hpBase) * 0.04f));
    EXPECT_EQ(hero->talentDefence, int32_t(float(defenceBase) * 0.05f));

    EXPECT_EQ(hero->attackPower, attackBase + hero->talentAttack);
    EXPECT_EQ(hero->maxHp, hpBase + hero->talentHp);
    EXPECT_EQ(hero->hp, hero->maxHp);
    EXPECT_EQ(hero->defence, defenceBase + hero->talentDefence);

    // The lists end as they were, and the next hero made from them (the battle's after the menu's)
    // gets the same numbers: no set is switched on twice.
    ASSERT_EQ(player.m_vEquipments.size(), worn.size());
    for (size_t i = 0; i < worn.size(); ++i) {
        EXPECT_EQ(player.m_vEquipments[i].m_eSerial, worn[i].m_eSerial) << i;
        EXPECT_EQ(player.m_vEquipments[i].m_eType, worn[i].m_eType) << i;
    }
    EXPECT_EQ(player.m_vTalentPoints, talents);
    Hero* next = buildHero();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->maxHp, hero->maxHp);
    EXPECT_EQ(next->attackPower, hero->attackPower);
    EXPECT_EQ(next->defence, hero->defence);
    EXPECT_EQ(next->suitBonusSerialA, E::Panda);
    EXPECT_EQ(next->suitBonusSerialB, E::MonkeyKing);
}

TEST_F(HeroBuild, AHealIsCappedAtFullAndADeadHeroGainsNothing) {
    struct Case {
        const char* label;
        int32_t state, hp, amount;
        int32_t expectedHp;
    };
    const Case cases[] = {
        {"a heal", UnitInterface::UnitStateIdle, 100, 50, 150},
        {"capped at full", UnitInterface::UnitStateAttack, 390, 50, 400},
        {"dying", UnitInterface::UnitStateDead, 0, 50, 0},
        {"dead", 5, 0, 50, 0},
    };
    Hero* shown = hero();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One arena hero serves all the cases, so full hit points, current ones and state are all
        // written anew for each.
        shown->maxHp = 400;
        shown->hp = c.hp;
        shown->state = c.state;
        // Brings the bar and label to the case's starting value first. The dead rows would
        // otherwise still show the 400 left by the row before them.
        shown->setDashBoardHpBar();
        shown->addCurrentHP(c.amount);
        EXPECT_EQ(shown->hp, c.expectedHp);
        // The bar counts in percent, and with 400 as full that is a quarter of the hit points: 150
        // gives 37.5.
        EXPECT_FLOAT_EQ(hud()->heroHpBar->getPercent(), float(c.expectedHp) / 4.f);
        EXPECT_EQ(hud()->heroHpLabel->getString(), std::to_string(c.expectedHp));
    }
}

} // namespace
