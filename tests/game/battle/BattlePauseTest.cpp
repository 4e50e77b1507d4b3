/*
 * Takes a running battle through its pause dialog and checks the three ways out: going on,
 * starting the stage again and returning to the main menu. The setup enters a replay, gets past
 * its opening lines, pauses through the HUD and then records the save count and drains the logged
 * platform calls. From that point a test taps one button and compares the battle, the director and
 * the next screen with what they should be. Leaving or continuing must not grant progress, and the
 * shared check at the end of the tests compares against the recorded state.
 */
#include "game/battle/BattlePause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/TurnCardLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/units/UnitInterface.h"
#include "game/battle/BattleScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A running replay of 1-1 (a stage with a story comic; the very first battle has no pause button) paused
// through the HUD's pause button.
class PauseDialog : public battletest::BattleScreens {
protected:
    void SetUp() override {
        BattleScreens::SetUp();
        // The profile stands at stage 2 while stage 1 is entered, which makes the battle a replay.
        // The same values, chapter 1 and stage 2, are what the final check expects to find
        // unchanged.
        player()->m_nStage = 2;
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Grunt], Soldier::ARMATURE_SCALE[Soldier::Grunt]);
        battle = enterBattle(1, 1);
        ASSERT_NE(battle, nullptr);
        // The pre-battle lines tapped away: the battle starts and its HUD takes touches.
        battle->preDialogueIndex = static_cast<int32_t>(battle->preDialogueLines.size());
        battle->showPreDialogue(false);
        runSeconds(1);
        pause = dynamic_cast<BattlePause*>(battle->battlePause);
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(battle->dashBoard, nullptr);
        tapWidget(battle->dashBoard->pauseButton);
        runSeconds(0.5f);
        ASSERT_TRUE(director->isPaused());
        ASSERT_TRUE(pause->isVisible());
        // Entering the battle may already have logged calls. Draining them here, and counting the
        // saves last, leaves the tests with what happens after the pause.
        takeJavaCalls();
        savesBefore = saves;
    }

    // What the battle must not have done when it was left: grant, save or report.
    void expectNothingGrantedNorReported(const std::vector<std::string>& javaCalls) {
        EXPECT_EQ(saves, savesBefore);
        EXPECT_EQ(player()->m_nChapter, 1);
        EXPECT_EQ(player()->m_nStage, 2);
        for (const std::string& call : javaCalls) {
            // find returns 0 when the text begins with "startLevel", so that is the one kind of
            // call let through. An empty list passes too, as a battle that merely goes on need not
            // log a thing.
            EXPECT_EQ(call.find("startLevel"), 0u) << call;
        }
    }

    BattleScene* battle = nullptr;
    BattlePause* pause = nullptr;
    int savesBefore = 0;
};

TEST_F(PauseDialog, ItAndTheCardsAreMadeHiddenAboveTheHud) {
    EXPECT_EQ(pause->getParent(), battle);
    EXPECT_EQ(pause->getLocalZOrder(), 7);
    auto* cards = dynamic_cast<TurnCardLayer*>(battle->turnCardLayer);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->getParent(), battle);
    EXPECT_EQ(cards->getLocalZOrder(), 7);
    EXPECT_FALSE(cards->isVisible());
    // The rewards exist before the battle is decided, though the layer that shows them stays
    // hidden.
    EXPECT_EQ(cards->rewards.size(), 3u) << "drawn as the battle starts";
    EXPECT_NE(pause->m_ptrContinueButton, nullptr);
    EXPECT_NE(pause->m_ptrAgainButton, nullptr);
    EXPECT_NE(pause->m_ptrMainMenuButton, nullptr);
    ASSERT_NE(pause->m_ptrPanel, nullptr);
    // A wide screen centres the 960-wide panel.
    EXPECT_FLOAT_EQ(pause->m_ptrPanel->getPositionX(), (1136.f - 960.f) / 2);
}

TEST_F(PauseDialog, ContinueGoesOnFromTheSameFrame) {
    // Both values are read while the director is paused, so a reset or a skipped stretch on
    // resuming would show up as a difference before the next frame runs.
    const float clock = battle->battleTime;
    const engine::Vec2 heroAt = battle->battleField->getControlledUnit()->getPosition();
    tapWidget(pause->m_ptrContinueButton);
    EXPECT_FALSE(pause->isVisible());
    EXPECT_FALSE(director->isPaused());
    EXPECT_FLOAT_EQ(battle->battleTime, clock) << "nothing is reset or skipped";
    EXPECT_EQ(battle->battleField->getControlledUnit()->getPosition(), heroAt);
    runFrames(1);
    EXPECT_GT(battle->battleTime, clock);
    EXPECT_EQ(BattleScene::s_ptrBattleScene, battle);
    expectNothingGrantedNorReported(takeJavaCalls());
}

TEST_F(PauseDialog, AgainLogsTheStageAndLoadsItWithoutTheComic) {
    // The dialog goes with the battle's layer once its handler returns: the second tap lands where the
    // button stood.
    const engine::Size size = pause->m_ptrAgainButton->getContentSize();
    const engine::Vec2 button = pause->m_ptrAgainButton->convertToWorldSpace({size.width / 2, size.height / 2});
    tap(button.x, button.y);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(BattleScene::s_ptrBattleScene, nullptr) << "the battle's layer left its scene";
    tap(button.x, button.y);
    const std::vector<std::string> calls = takeJavaCalls();
    // Comparing the whole list catches a repeated entry: a second tap that got through would log
    // "startLevel" twice.
    EXPECT_EQ(calls, std::vector<std::string>{"startLevel \"1-1\""}) << "a second tap does nothing";
    runFrames(1);
    auto* loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr) << "1-1 has a comic, but a replay goes straight to the loading screen";
    EXPECT_EQ(loading->type, LoadingScene::ENTER_BATTLE);
    expectNothingGrantedNorReported(calls);
}

TEST_F(PauseDialog, MainMenuSilencesTheBattleAndIdlesItsUnits) {
    // Back in the fight until the first enemy walks in, then paused again.
    tapWidget(pause->m_ptrContinueButton);
    runSeconds(0.1f); // the pause button's double-tap guard ends
    BattleField* field = battle->battleField;
    // The limit of 60 * 30 frames is 30 seconds of play. If no enemy has come by then, the
    // assertion below ends the test instead of the loop running on.
    for (int frame = 0; frame < 60 * 30 && field->enemyUnits.empty(); ++frame) {
        runFrames(1);
    }
    ASSERT_FALSE(field->enemyUnits.empty());
    UnitInterface* enemy = field->enemyUnits.front();
    // The enemy is made to run first, so that finding it idle after the tap is the work of leaving
    // and not the state it happened to be in.
    enemy->setState(UnitInterface::UnitStateRun, "", true);
    tapWidget(battle->dashBoard->pauseButton);
    runSeconds(0.5f);
    ASSERT_TRUE(director->isPaused());
    takeJavaCalls();
    // The test starts a looping sound of its own, since a loop does not end by itself and must be
    // stopped by the button.
    audio()->playEffect("Audio/BattleField/Battle/home_be_attacked", true);
    ASSERT_FALSE(audio()->getLoopingEffects().empty());

    tapWidget(pause->m_ptrMainMenuButton);
    EXPECT_TRUE(audio()->getLoopingEffects().empty());
    EXPECT_EQ(enemy->state, UnitInterface::UnitStateIdle);
    EXPECT_FALSE(battle->battleField->isVisible());
    EXPECT_FALSE(director->isPaused());
    runFrames(1);
    auto* loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, LoadingScene::RETURN_MAIN_MENU);
    expectNothingGrantedNorReported(takeJavaCalls());
}

} // namespace
