/*
 * Plays the end of a battle on stage 1-2, from victory to result screen, by driving the scene by
 * hand: the dialogue is skipped, the win state is set and the end of the victory animation is
 * reported through animationEvent. From there simulated time deals the cards, the first tap grants
 * the stage's first clear and the second hands over to the result screen. The order matters, since
 * each tap needs widgets that the earlier steps have brought up.
 */
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/ui/ImageView.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/TurnCardLayer.h"
#include "game/battle/BattleScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A won battle as the player sees its end: the victory animation, a second later the cards dealt, a tap
// on a back, a tap on the hint.
class WonBattle : public battletest::BattleScreens {};

TEST_F(WonBattle, TheCardsAreDealtAfterTheVictoryAndTheTapGrantsTheFirstClear) {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "UI/Battle/BattleArmature/BattleArmature_3.ExportJson");
    player()->m_nChapter = 1;
    player()->m_nStage = 2;
    player()->m_vMentorInfos.front().m_bLock = true;
    BattleScene* battle = enterBattle(1, 2);
    ASSERT_NE(battle, nullptr);
    battle->preDialogueIndex = static_cast<int32_t>(battle->preDialogueLines.size());
    battle->showPreDialogue(false);
    runSeconds(1);
    auto* cards = dynamic_cast<TurnCardLayer*>(battle->turnCardLayer);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->rewards.front().type, TurnCardLayer::Reward::FRAGMENT) << "1-2's first clear";

    battle->battleField->setGameState(BattleField::GAME_STATE_WIN);
    runFrames(2);
    ASSERT_NE(battle->battleArmature, nullptr);
    battle->animationEvent(battle->battleArmature, engine::MovementEventType::COMPLETE,
                           "BattleArmature_maoxianchenggong");
    // The two waits bracket the one-second delay: after 0.9 seconds the cards are still hidden,
    // after 1.1 they are up.
    runSeconds(0.9f);
    EXPECT_FALSE(cards->isVisible());
    runSeconds(0.2f);
    EXPECT_TRUE(cards->isVisible());
    EXPECT_TRUE(cards->frontImages[0]->isVisible()) << "the faces rise first";
    runSeconds(2.4f);
    EXPECT_TRUE(cards->backImages[1]->isVisible());
    tapWidget(cards->backImages[1]);
    ASSERT_EQ(cards->tappedBack, cards->backImages[1]);
    EXPECT_EQ(player()->m_nStage, 3);
    EXPECT_FALSE(player()->m_vMentorInfos.front().m_bLock);

    takeJavaCalls();
    // The tap takes the cards out of the tree, which may drop the last other reference, so this
    // one keeps them alive for the getParent check.
    const engine::RefPtr<TurnCardLayer> held(cards);
    tapWidget(cards->clickImage);
    const std::vector<std::string> resultThenEvent = {"finishLevel \"1-2\"",
                                                      "setPlayerLevel " + std::to_string(player()->m_nHeroLv),
                                                      "eventLog \"PassStage1_2\""};
    EXPECT_EQ(takeJavaCalls(), resultThenEvent) << "the result screen opens before the event";
    EXPECT_EQ(cards->getParent(), nullptr);
}

} // namespace
