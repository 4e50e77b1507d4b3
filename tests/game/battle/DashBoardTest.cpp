/*
 * Checks the rest of the HUD: the combo, gauge points, hit-point bars, layout, boss display, slot
 * pictures, heals and pause. DashBoardHud uses the board that the arena's battle scene already has
 * and calls its methods directly. HudSetUp instead prepares the profile or stage and then builds a
 * board, because visibility, pictures and positions are settled on building. Presses go through
 * tap to the button callbacks, and their effect is read from the widgets, the profile and the
 * logged events.
 */
#include "game/battle/DashBoard.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/battle/HudFixture.h"
#include "game/bosses/Boss.h"
#include "game/profile/Supply.h"
#include "support/ArenaUnit.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

namespace {

// For behaviour that does not depend on how the board was built, so its tests never rebuild it.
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
    // The first four hits are counted without being shown, which is why the counter opens with "5"
    // and not "1".
    EXPECT_FALSE(hud()->comboCounter->isVisible());
    EXPECT_FALSE(hud()->comboBack->isVisible());
    hud()->showCombo();
    EXPECT_TRUE(hud()->comboCounter->isVisible());
    EXPECT_TRUE(hud()->comboTag->isVisible());
    EXPECT_EQ(hud()->comboCounter->getString(), "5");
    EXPECT_FALSE(hud()->comboFire->isVisible());
    // Loops on the board's own count, so it stops at exactly 30, where the fire takes the tag's
    // place.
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
        // A case that fills the gauge turns the button on, so it is switched off before each one
        // to show what this case alone does.
        hud()->specialAttackButton->setTouchEnabled(false);
        hud()->initFuryKillProgress(DashBoard::FURY_FILL_TIME, c.from);
        runFrames(1);
        hud()->addFuryKillPoint(c.points);
        runFrames(1);
        EXPECT_NEAR(hud()->getFuryPercent(), c.expected, 0.5f);
        // Only reaching the top turns the button on, as 90 + 30 does when cut to 100. The last
        // case starts at 100, so its points change nothing and the button stays off.
        EXPECT_EQ(hud()->specialAttackButton->isTouchEnabled(), c.full && c.from < 100.f);
    }
    // The rest fills at 0.3 s per percent: 80 % needs 6 s more.
    hud()->initFuryKillProgress(0.f, 80.f);
    // Adding 0 points keeps the 80 % as it is; the remaining 20 % then take 20 * 0.3 = 6 s.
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
    // The bar shows a share, 100 / 400 = 25 %, while the label shows the hit points themselves.
    EXPECT_FLOAT_EQ(hud()->heroHpBar->getPercent(), 25.f);
    EXPECT_EQ(hud()->heroHpLabel->getString(), "100");
}

TEST_F(DashBoardHud, ResettingTheTopEffectsDropsTheGoneAndLowersTheRest) {
    engine::Node* kept = engine::Node::create();
    engine::Node* dropped = engine::Node::create();
    field()->addChild(kept);
    field()->addChild(dropped);
    for (engine::Node* node : {kept, dropped}) {
        // A start value other than zero, so that the 0 found at the end can only come from the
        // reset.
        node->setGlobalZOrder(10.5f);
        battleScene()->addTopEffect(node);
    }
    // After the next frame dropped points to a freed node, so only kept is used below. The scene's
    // list must cope with such an entry and remove it.
    dropped->removeFromParent();
    runFrames(1); // released with the frame's pool
    hud()->setTopEffectsGlobalZOrder0();
    ASSERT_EQ(battleScene()->topEffects.size(), 1u);
    EXPECT_EQ(battleScene()->topEffects[0].get(), kept);
    EXPECT_FLOAT_EQ(kept->getGlobalZOrder(), 0.f);
}

// The HUD built over the arena's battle on a first-start profile.
class HudSetUp : public hudtest::Hud {};

// On a screen wider than the layout the pinned widgets move to its edges by (width - 960) / 2.
TEST_F(HudSetUp, PinnedWidgetsMoveToTheScreenEdges) {
    makeHero();
    struct Pinned {
        const char* name;
        // A function for each widget, so that one row can read the same widget from both boards.
        engine::Node* (*of)(DashBoard*);
        // (1136 - 960) / 2 = 88: negative for widgets held to the left edge, positive for the
        // right, 0 for those that stay with the layout.
        float shift; // on the 1136-point screen
    };
    const Pinned pinned[] = {
        {"hero icon", [](DashBoard* b) -> engine::Node* { return b->heroIcon; }, -88.f},
        {"combo fire", [](DashBoard* b) -> engine::Node* { return b->comboFire; }, -88.f},
        {"pips' back", [](DashBoard* b) -> engine::Node* { return b->flashPowerBack; }, -88.f},
        {"boss icon", [](DashBoard* b) -> engine::Node* { return b->bossIcon; }, 88.f},
        {"special attack", [](DashBoard* b) -> engine::Node* { return b->specialAttackButton; }, 88.f},
        {"skill button 2", [](DashBoard* b) -> engine::Node* { return b->skillButton2; }, 88.f},
        {"diamond heal", [](DashBoard* b) -> engine::Node* { return b->hpDiamondButton; }, 88.f},
        {"pause, not pinned", [](DashBoard* b) -> engine::Node* { return b->pauseButton; }, 0.f},
        {"summon button 1, not pinned", [](DashBoard* b) -> engine::Node* { return b->summonButton1; }, 0.f},
    };
    DashBoard* wide = buildHud();
    // Holds the first board so that it outlives the second buildHud; the loop reads from both.
    engine::RefPtr<DashBoard> wideBoard(wide);
    // At 960 points the shift is zero, so the narrow board gives the layout's own positions. The
    // size must change between the two builds, since widgets are placed while building.
    director->getOpenGLView()->setFrameSize(960, 640);
    DashBoard* narrow = buildHud();
    for (const Pinned& p : pinned) {
        SCOPED_TRACE(p.name);
        EXPECT_FLOAT_EQ(p.of(wide)->getPositionX() - p.of(narrow)->getPositionX(), p.shift);
    }
}

TEST_F(HudSetUp, ThePauseButtonHidesOnlyInTheVeryFirstBattle) {
    makeHero();
    Player* player = Player::getInstance();
    struct Case {
        int chapter;
        int stage;
        bool shown;
    };
    // Chapter and stage must both be 1 to hide the button; the other two cases change one of them
    // each. The board is built anew each time because this is settled on building.
    for (const Case& c : {Case{1, 1, false}, Case{1, 2, true}, Case{2, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.chapter) + "-" + std::to_string(c.stage));
        player->m_nChapter = c.chapter;
        player->m_nStage = c.stage;
        EXPECT_EQ(buildHud()->pauseButton->isVisible(), c.shown);
    }
}

TEST_F(HudSetUp, ABossEntryShowsItsIconAndAFullBarAndAConvertedBossHidesThem) {
    makeHero();
    // The kind must be known before buildHud, as it selects the icon's picture from the boss
    // table. The widgets stay hidden until the boss enters.
    EnemyCreateManager::getInstance()->bossKind = 5;
    DashBoard* board = buildHud();
    EXPECT_FALSE(board->bossIcon->isVisible());
    EXPECT_FALSE(board->bossHpBack->isVisible());
    // 30 of 120 would be a quarter of the bar. Showing the boss afterwards fills it to 100 %,
    // whatever it held before.
    board->setBossHpBar(30, 120);
    board->setBossIconAndHpVisible(true);
    EXPECT_TRUE(board->bossIcon->isVisible());
    EXPECT_TRUE(board->bossHpBack->isVisible());
    EXPECT_EQ(board->bossIcon->getTextureFile(), Boss::s_vBossResNames[5]);
    EXPECT_FLOAT_EQ(board->bossHpBar->getPercent(), 100.f);
    board->setBossIconAndHpVisible(false);
    EXPECT_FALSE(board->bossIcon->isVisible());
    EXPECT_FALSE(board->bossHpBack->isVisible());
    EXPECT_FALSE(board->bossBarShown);
}

TEST_F(HudSetUp, TheButtonsShowThePicturesOfTheirSlotsAndAKindWithoutOneStaysHidden) {
    makeHero();
    putSkill(Skill::HayCutter, 2);
    putMentor(Mentor::Luminar, 1);
    Player::getInstance()->m_vMentorInfos.push_back({1, 0, Mentor::TheldrinBear2, 0, false, 2});
    DashBoard* board = buildHud();
    EXPECT_FALSE(board->skillButton1->isVisible());
    EXPECT_EQ(board->skillButton2->getNormalFile(), "Skill_HayCutter.png");
    EXPECT_EQ(board->summonButton1->getNormalFile(), "Mentor_Luminar.png");
    // A filled slot whose kind has no picture is treated like an empty one: no visible button and
    // no overlay.
    EXPECT_FALSE(board->summonButton2->isVisible()) << "the bear has no summon picture";
    EXPECT_EQ(board->summonTimers[1], nullptr);
}

// The combo check keeps a combo only above five hits with the last hit 1 to 3 s after the last check.
TEST_F(HudSetUp, TheComboCheckKeepsOnlyACountAboveFiveHitIntoSinceTheLastCheck) {
    makeHero();
    DashBoard* board = buildHud();
    struct Case {
        const char* name;
        int lastCheck;
        int lastHit;
        int hits;
        bool kept;
    };
    // The last hit less the last check gives 3, 1, 0 and 4 s in the first four rows, and only 3
    // and 1 keep the combo. The fifth row has 3 s but too few hits: five are enough to show a
    // combo, not to keep it.
    const Case cases[] = {
        {"hits at 10 .. 12 after a check at 9", 9, 12, 6, true},
        {"the last hit a second after", 9, 10, 6, true},
        {"the last hit in the check's own second", 9, 9, 6, false},
        {"the last hit 4 s after", 9, 13, 6, false},
        {"five hits", 9, 12, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kept combo leaves its count behind, so each case starts again from zero.
        board->comboCount = 0;
        for (int hit = 0; hit < c.hits; ++hit) {
            board->showCombo();
        }
        // Both times are set after the hits, so that whatever the hits stored is overwritten.
        board->lastComboCheck = c.lastCheck;
        board->lastHitTime = c.lastHit;
        board->comboCheck(3.f);
        EXPECT_EQ(board->comboCounter->isVisible(), c.kept);
        EXPECT_EQ(board->comboCount, c.kept ? c.hits : 0);
        EXPECT_FALSE(board->comboFire->isVisible());
        // Each check leaves the current second behind as the start of the next interval, whether
        // the combo was kept or not.
        EXPECT_EQ(board->lastComboCheck, static_cast<int32_t>(engine::Clock::now()))
            << "the wall clock's second";
    }
    // At 30 hits a kept combo shows the fire, not the tag.
    while (board->comboCount < 30) {
        board->showCombo();
    }
    // 11 - 9 = 2 s lies within the kept range, so this check has only to choose between fire and
    // tag.
    board->lastComboCheck = 9;
    board->lastHitTime = 11;
    board->comboCheck(3.f);
    EXPECT_TRUE(board->comboFire->isVisible());
    EXPECT_FALSE(board->comboTag->isVisible());
}

TEST_F(HudSetUp, HealBottlesHealFullyUntilTheLastThenTheDiamondHealShows) {
    Hero* battleHero = makeHero();
    Player* player = Player::getInstance();
    // Coal lies between the bottles to show that the label counts by type: 3 of the 4 supplies.
    player->m_vSupplies = {Supply(Supply::HealBottle), Supply(Supply::Coal), Supply(Supply::HealBottle),
                           Supply(Supply::HealBottle)};
    DashBoard* board = buildHud();
    EXPECT_TRUE(board->hpBottleButton->isVisible());
    EXPECT_FALSE(board->hpDiamondButton->isVisible());
    EXPECT_EQ(board->hpBottleCountLabel->getString(), "3");

    battleHero->hp = battleHero->maxHp;
    tap(&DashBoard::hpBottleButtonCallback, board, board->hpBottleButton);
    EXPECT_EQ(Supply::countOf(player->m_vSupplies, Supply::HealBottle), 3) << "full hp: no bottle used";
    // Empties the list, so that each press below is compared with its own events only.
    takeEvents();
    for (const char* left : {"2", "1"}) {
        // The hero is hurt again before each press, since a bottle is not used at full hit points.
        // The count goes from 3 to 2 and then to 1.
        battleHero->hp = battleHero->maxHp / 2;
        const std::string before = saved();
        tap(&DashBoard::hpBottleButtonCallback, board, board->hpBottleButton);
        EXPECT_EQ(battleHero->hp, battleHero->maxHp);
        EXPECT_EQ(board->hpBottleCountLabel->getString(), left);
        EXPECT_NE(saved(), before);
        EXPECT_EQ(takeEvents(), std::vector<std::string>{"eventLog \"Use_Hp_Bottom\""});
    }
    // The last bottle: with none left, the two heal buttons change places and the label shows the
    // price in diamonds.
    battleHero->hp = 1;
    tap(&DashBoard::hpBottleButtonCallback, board, board->hpBottleButton);
    EXPECT_FALSE(board->hpBottleButton->isVisible());
    EXPECT_TRUE(board->hpDiamondButton->isVisible());
    EXPECT_EQ(board->hpDiamondLabel->getString(), "10");
    // Used bottles are taken out of the list, not just marked, and the coal among them stays.
    ASSERT_EQ(player->m_vSupplies.size(), 1u);
    EXPECT_EQ(player->m_vSupplies[0].m_eType, Supply::Coal);
}

TEST_F(HudSetUp, TheDiamondHealCostsTenAndNeedsThem) {
    Hero* battleHero = makeHero();
    Player* player = Player::getInstance();
    player->m_vSupplies.clear();
    DashBoard* board = buildHud();
    struct Case {
        int diamonds;
        int after;
        bool healed;
    };
    // 25 - 10 = 15 pays for a heal. With 9, one short of the price, neither the diamonds nor the
    // hit points change and no event is logged.
    for (const Case& c : {Case{25, 15, true}, Case{9, 9, false}}) {
        SCOPED_TRACE(c.diamonds);
        player->m_nDiamond = c.diamonds;
        battleHero->hp = battleHero->maxHp / 2;
        takeEvents();
        tap(&DashBoard::hpDiamondButtonCallback, board, board->hpDiamondButton);
        EXPECT_EQ(player->m_nDiamond, c.after);
        EXPECT_EQ(battleHero->hp == battleHero->maxHp, c.healed);
        EXPECT_EQ(takeEvents().size(), c.healed ? 1u : 0u);
    }
}

TEST_F(HudSetUp, OnAControlledStageTheRefillsHealTheSteeredUnit) {
    Hero* battleHero = makeHero();
    Player* player = Player::getInstance();
    player->m_nDiamond = 50;
    testsupport::ArenaUnit* steered = place(makeUnit(hudtest::HUD_ARCHER, false, 400), 700);
    field()->controlledUnit = steered;
    DashBoard* board = buildHud();
    steered->hp = 100;
    // The hero is hurt too, so a heal that went to the wrong one would show in its hit points. The
    // steered unit goes from 100 to its full 400.
    battleHero->hp = battleHero->maxHp / 2;
    const int heroHp = battleHero->hp;
    tap(&DashBoard::hpBottleButtonCallback, board, board->hpBottleButton);
    EXPECT_EQ(steered->hp, 400);
    EXPECT_EQ(battleHero->hp, heroHp);
}

TEST_F(HudSetUp, ThePauseShowsTheDialogOnceAndPausesAMomentLater) {
    makeHero();
    DashBoard* board = buildHud();
    // A plain node takes the dialog's place, as only its visibility matters to the pause button.
    // It starts hidden, which the first press needs.
    engine::Node* dialog = engine::Node::create();
    dialog->setVisible(false);
    battleScene()->addChild(dialog, 7);
    battleScene()->battlePause = dialog;
    field()->gameState = BattleField::GAME_STATE_RESULT; // the pause takes no state into account
    tap(&DashBoard::pauseButtonCallback, board, board->pauseButton);
    EXPECT_TRUE(dialog->isVisible());
    // The press shows the dialog at once, but the director stops only within the next two frames.
    EXPECT_FALSE(director->isPaused());
    runFrames(2);
    EXPECT_TRUE(director->isPaused());
    // The director must run again, or the frames for the second press would not advance.
    director->resume();
    const size_t actions = board->getNumberOfRunningActions();
    // Five frames are about 0.083 s, longer than the guard. The second press is then refused
    // because the dialog is showing, not because it came too soon.
    runFrames(5); // the click guard's 0.05 s
    tap(&DashBoard::pauseButtonCallback, board, board->pauseButton);
    EXPECT_LE(board->getNumberOfRunningActions(), actions) << "a second press while the dialog shows";
    runFrames(2);
    // A second delayed pause would have stopped the director by now.
    EXPECT_FALSE(director->isPaused());
}

} // namespace
