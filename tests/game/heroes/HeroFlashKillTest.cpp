// The hero's choice of the soldier a flash kill strikes, and the alternation of its two animations.
#include "game/heroes/HeroFieldFixture.h"

#include <gtest/gtest.h>

namespace {

using herotest::HeroField;

class FlashKillChoice : public HeroField {
protected:
    // A grunt at x; with `marked` it shows the flash-kill hint.
    Soldier* soldierAt(float x, bool marked) {
        Soldier* soldier = grunt(x, 1000);
        if (soldier && marked) {
            soldier->setOneKillState(true);
            soldier->setHintImage(true);
        }
        return soldier;
    }
};

// Something in the hero's own reach opens the choice; the scan then takes the first marked soldier at or
// ahead of the hero within its attack range, never one behind it.
TEST_F(FlashKillChoice, AMarkedSoldierBehindTheHeroIsNeverChosenOneAheadIs) {
    Hero* striker = placeHero(1000);
    ASSERT_NE(striker, nullptr);
    EXPECT_FALSE(striker->findFirstFlashKillTarget()) << "nothing in reach";

    Soldier* plain = soldierAt(1000 + striker->halfWidth + 40, false);
    Soldier* behind = soldierAt(600, true);
    ASSERT_TRUE(plain && behind);
    EXPECT_FALSE(striker->findFirstFlashKillTarget()) << "the only marked soldier stands behind";

    Soldier* ahead = soldierAt(1000 + striker->halfWidth + 60, true);
    ASSERT_NE(ahead, nullptr);
    ASSERT_LE(ahead->getPositionX() + ahead->halfWidth - (1000 + striker->halfWidth),
              static_cast<float>(striker->attackRange));
    EXPECT_TRUE(striker->findFirstFlashKillTarget());
    EXPECT_EQ(striker->target.get(), ahead);
}

TEST_F(FlashKillChoice, FlashKillsPlayTheirTwoAnimationsByTurns) {
    Hero* striker = placeHero(1000);
    ASSERT_NE(striker, nullptr);
    EXPECT_EQ(Hero::ARMATURE_STATE[static_cast<size_t>(striker->getFlashKillState())], "flashkill1");
    EXPECT_EQ(Hero::ARMATURE_STATE[static_cast<size_t>(striker->getFlashKillState())], "flashkill2");
    EXPECT_EQ(Hero::ARMATURE_STATE[static_cast<size_t>(striker->getFlashKillState())], "flashkill1");
    striker->setFlashKillTag();
    EXPECT_EQ(Hero::ARMATURE_STATE[static_cast<size_t>(striker->getFlashKillState())], "flashkill1");
}

} // namespace
