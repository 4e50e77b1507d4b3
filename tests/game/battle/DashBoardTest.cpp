#include "game/battle/DashBoard.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

namespace {

class DashBoardHud : public testsupport::BattleArena {
protected:
    DashBoard* hud() const { return battleScene()->dashBoard; }
};

TEST_F(DashBoardHud, TheComboShowsFromTheFifthHitAndTheFireFromTheThirtieth) {
    ASSERT_NE(hud(), nullptr);
    ASSERT_NE(hud()->comboCounter, nullptr);
    for (int hit = 1; hit <= 4; ++hit) {
        hud()->showCombo();
    }
    EXPECT_FALSE(hud()->comboCounter->isVisible());
    EXPECT_FALSE(hud()->comboBack->isVisible());
    hud()->showCombo();
    EXPECT_TRUE(hud()->comboCounter->isVisible());
    EXPECT_TRUE(hud()->comboTag->isVisible());
    EXPECT_EQ(hud()->comboCounter->getString(), "5");
    EXPECT_FALSE(hud()->comboFire->isVisible());
    while (hud()->comboCount < 30) {
        hud()->showCombo();
    }
    EXPECT_EQ(hud()->comboCounter->getString(), "30");
    EXPECT_FALSE(hud()->comboTag->isVisible());
    EXPECT_TRUE(hud()->comboFire->isVisible());
}

TEST_F(DashBoardHud, FuryPointsRaiseTheGaugeUpToFull) {
    ASSERT_NE(hud()->furyGauge, nullptr);
    struct Case {
        const char* name;
        float from;
        int points;
        float expected;
        bool full;
    };
    const Case cases[] = {
        {"raised and filling on", 50.f, 30, 80.f, false},
        {"capped at full", 90.f, 30, 100.f, true},
        {"a full gauge stays full", 100.f, 5, 100.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud()->specialAttackButton->setTouchEnabled(false);
        hud()->initFuryKillProgress(DashBoard::FURY_FILL_TIME, c.from);
        runFrames(1);
        hud()->addFuryKillPoint(c.points);
        runFrames(1);
        EXPECT_NEAR(hud()->getFuryPercent(), c.expected, 0.5f);
        EXPECT_EQ(hud()->specialAttackButton->isTouchEnabled(), c.full && c.from < 100.f);
    }
    // The rest fills at 0.3 s per percent: 80 % needs 6 s more.
    hud()->initFuryKillProgress(0.f, 80.f);
    hud()->addFuryKillPoint(0);
    runSeconds(5.9f);
    EXPECT_FALSE(hud()->specialAttackButton->isTouchEnabled());
    runSeconds(0.2f);
    EXPECT_TRUE(hud()->specialAttackButton->isTouchEnabled());
}

TEST_F(DashBoardHud, TheHerosBarAndNumberFollowItsHitPoints) {
    hero()->maxHp = 400;
    hero()->hp = 100;
    hero()->setDashBoardHpBar();
    EXPECT_FLOAT_EQ(hud()->heroHpBar->getPercent(), 25.f);
    EXPECT_EQ(hud()->heroHpLabel->getString(), "100");
}

TEST_F(DashBoardHud, ResettingTheTopEffectsDropsTheGoneAndLowersTheRest) {
    engine::Node* kept = engine::Node::create();
    engine::Node* dropped = engine::Node::create();
    field()->addChild(kept);
    field()->addChild(dropped);
    for (engine::Node* node : {kept, dropped}) {
        node->setGlobalZOrder(10.5f);
        battleScene()->addTopEffect(node);
    }
    dropped->removeFromParent();
    runFrames(1); // released with the frame's pool
    hud()->setTopEffectsGlobalZOrder0();
    ASSERT_EQ(battleScene()->topEffects.size(), 1u);
    EXPECT_EQ(battleScene()->topEffects[0].get(), kept);
    EXPECT_FLOAT_EQ(kept->getGlobalZOrder(), 0.f);
}

} // namespace
