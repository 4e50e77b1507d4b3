/*
 * Follows a battle from its opening lines to its start, and on to the lessons and animations tied
 * to that start. Taps advance the lines, and the tap after the last one sets the field running,
 * plays the opening animation and, once that is over, brings up the controls. Many tests skip the
 * lines by moving the line index to the end and calling showPreDialogue, which takes the same way
 * into the battle. Timed checks run just short of a moment and then just past it, and the lesson
 * checks count unpaused frames because a panel pauses the director.
 */
#include "engine/animation/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/services/Util.h"
#include "support/WholeBattle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* BATTLE_BEGIN_MOVEMENT = "BattleArmature_zhandoukaishi";

class PreBattle : public testsupport::WholeBattle {
protected:
    // Null means that no line is on screen, which the tests use both before the first line and
    // after the last.
    engine::Label* line() const {
        return dynamic_cast<engine::Label*>(scene().getChildByTag(BattleScene::PRE_DIALOGUE_LABEL_TAG));
    }
    // Looking up a tag yields a single child, so a line left behind by its successor would go
    // unseen there. Counting the children shows it.
    int linesOnScreen() const {
        int count = 0;
        for (const engine::Node* child : scene().getChildren()) {
            count += child->getTag() == BattleScene::PRE_DIALOGUE_LABEL_TAG ? 1 : 0;
        }
        return count;
    }
    static std::string utf8(const std::wstring& wide) { return Util::ws2Utf8(wide); }
    bool tapLine() { return touchBegan(engine::Vec2(568, 500)); }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    // Frames until `done`, at most `limit`; false when it never came.
    bool runUntil(const std::function<bool()>& done, int limit) {
        // The condition is checked after a frame, so at least one frame runs even if it holds from
        // the start.
        for (int i = 0; i < limit; ++i) {
            runFrames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PreBattle, TheLinesComeOnePerTapAndTheTapAfterTheLastStartsTheBattle) {
    ASSERT_NE(enterBattle(1, 1), nullptr);
    // A copy, so the expected texts do not depend on what the scene does with its own list later.
    const std::vector<std::wstring> lines = scene().preDialogueLines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(spawner().topBar->isVisible()) << "the bars slide in";
    EXPECT_FALSE(scene().dashBoard->isVisible());
    EXPECT_FALSE(scene().joyStickLeft->isVisible());

    // 0.9 s is just short of the first second and the further 0.15 s makes 1.05 s, just past it.
    // The tap in between must neither advance the index nor bring the line early.
    runSeconds(0.9f);
    EXPECT_EQ(line(), nullptr);
    EXPECT_FALSE(tapLine());
    EXPECT_EQ(scene().preDialogueIndex, 0) << "a tap in the first second does nothing";
    runSeconds(0.15f);
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->getString(), utf8(lines[0]));
    EXPECT_EQ(line()->getPosition(), engine::Vec2(20, 50));
    EXPECT_EQ(line()->getLocalZOrder(), 1000);

    EXPECT_FALSE(tapLine());
    runFrames(1);
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->getString(), utf8(lines[1]));
    // One label after the change of lines shows that the first was taken away and not merely
    // covered.
    EXPECT_EQ(linesOnScreen(), 1);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_PREPARE);

    // No frame runs between this tap and the checks, so the field must be running and the label
    // gone by the time the tap has been handled.
    tapLine();
    EXPECT_EQ(line(), nullptr);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    EXPECT_NE(scene().goalBanner, nullptr);
    runSeconds(0.1f);
    EXPECT_EQ(scene().battleArmature->getAnimation()->getCurrentMovementID(), BATTLE_BEGIN_MOVEMENT);
    EXPECT_EQ(line(), nullptr) << "no new line";
    // The opening animation gets up to 600 frames, or 10 seconds. The controls are checked after
    // it because they come up when it is complete, not when the battle starts.
    ASSERT_TRUE(runUntil([&] { return scene().battleArmature->getAnimation()->isComplete(); }, 600));
    runFrames(2);
    EXPECT_FALSE(scene().battleArmature->isVisible());
    EXPECT_TRUE(scene().dashBoard->isVisible());
    EXPECT_TRUE(scene().joyStickLeft->isVisible());
    EXPECT_TRUE(scene().joyStickRight->isVisible());
    EXPECT_TRUE(scene().joyStickBackground->isVisible());
    EXPECT_FALSE(spawner().topBar->isVisible()) << "the bars slid out";
}

TEST_F(PreBattle, AStageWithoutLinesStartsAtOnceWithoutTheLessonOrTheHint) {
    // With no step marked as done the profile itself still calls for lessons, so their absence
    // comes from the stage.
    Player::getInstance()->m_nGuideStep2 = 0;
    ASSERT_NE(enterBattle(1, 2), nullptr);
    ASSERT_TRUE(scene().preDialogueLines.empty());
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    EXPECT_FALSE(spawner().topBar->isVisible());
    runSeconds(2);
    EXPECT_FALSE(director->isPaused()) << "no lesson follows";
    ASSERT_NE(GuideLayer::s_ptrGuideLayer.get(), nullptr);
    EXPECT_FALSE(GuideLayer::s_ptrGuideLayer->isPanelVisible(1));
    EXPECT_EQ(scene().battleArmature->getAnimation()->getCurrentMovementID(), BATTLE_BEGIN_MOVEMENT);

    // The summon lesson due: its overlay comes, its hint does not.
    Player::getInstance()->m_nGuideStep2 = ALL_TUTORIAL_STEPS & ~(1u << 12);
    Mentor::BasicInfo chieftain;
    chieftain.m_eType = Mentor::BovrakChieftain2;
    chieftain.m_nDashBoardIndex = 1;
    Player::getInstance()->m_vMentorInfos = {chieftain};
    ASSERT_NE(enterBattle(1, 2), nullptr);
    // Without this check the missing hint could simply mean that the lesson was not due.
    ASSERT_TRUE(BattleScene::isBovrakChieftainCdReady());
    ASSERT_NE(GuideLayer::s_ptrGuideLayer.get(), nullptr);
    // On a stage with lines the hint comes after 30 seconds, so 31 seconds would be enough for it
    // to appear here.
    runSeconds(31);
    EXPECT_FALSE(GuideLayer::s_ptrGuideLayer->isPanelVisible(6));
    EXPECT_FALSE(director->isPaused());
}

// The partner beside the player's unit during the lines: on a steered stage always the hero's figure
// (2-6 names kind 2), elsewhere the assisting hero of the stage's kind (2-2: kind 5), shown as a figure.
TEST_F(PreBattle, ThePartnerStandsBesideThePlayersUnitUntilTheBattleStarts) {
    const struct {
        int stage;
        bool heroFigure;
    } cases[] = {{6, true}, {2, false}};
    // The partner's skeleton, as the loading screen caches it.
    UnitInterface::addSpine2Cache(Mentor::SPINE_RES[Mentor::Elsmere], Mentor::ARMATURE_SCALE[Mentor::Elsmere]);
    for (const auto& c : cases) {
        Player::getInstance()->m_nCurChapter = 2;
        Player::getInstance()->m_nCurStage = c.stage;
        // The scene is built but not yet running, so the partner is examined exactly as it was set
        // up, before a frame can move it.
        engine::Scene* battle = BattleScene::createScene();
        ASSERT_NE(battle, nullptr);
        BattleScene& built = *BattleScene::s_ptrBattleScene;
        UnitInterface* partner = built.preDialoguePartner.get();
        ASSERT_NE(partner, nullptr) << c.stage;
        if (c.heroFigure) {
            EXPECT_NE(dynamic_cast<Hero*>(partner), nullptr);
            EXPECT_EQ(Hero::s_ptrHero, nullptr) << "the figure is not the battle's hero";
        } else {
            const auto* mentor = dynamic_cast<const Mentor*>(partner);
            ASSERT_NE(mentor, nullptr);
            EXPECT_EQ(mentor->mentorType, Mentor::Elsmere);
            EXPECT_TRUE(mentor->display);
            EXPECT_FALSE(built.battleField->isOnField(partner)) << "a figure, in no unit list";
        }
        EXPECT_EQ(partner->getParent(), built.battleField) << c.stage;
        EXPECT_EQ(partner->getLocalZOrder(), 9998);
        // The partner stands 190 left of the player's place at a third of the width and 30 below
        // its line, at 145 - 30 = 115.
        EXPECT_EQ(partner->getPosition(), engine::Vec2(visibleWidth() / 3 - 190, 145 - 30)) << c.stage;
        // The raw pointer cannot tell whether the partner still exists once the battle has
        // started, while the weak reference can.
        const engine::WeakRef<UnitInterface> held(partner);
        director->replaceScene(battle);
        runFrames(1);
        // Setting the index to the number of lines makes the next call act as the tap after the
        // last line, so no waiting or tapping is needed.
        built.preDialogueIndex = static_cast<int32_t>(built.preDialogueLines.size());
        built.showPreDialogue(false);
        runFrames(1);
        EXPECT_TRUE(held.expired()) << "gone when the battle starts";
    }
}

TEST_F(PreBattle, TheArmaturesEventsPlayTheirSoundsWhereverTheNameHoldsThem) {
    ASSERT_NE(enterBattle(1, 1), nullptr);
    const char* const begin = "Audio/BattleField/Battle/battle_begin.ogg";
    const char* const complete = "Audio/BattleField/Battle/battle_complete.ogg";
    // A name counts when it contains the key anywhere, as in "start_battleBegin_2", but the case
    // must match: "battlebegin" plays nothing.
    const struct {
        const char* event;
        size_t begins;
        size_t completes;
    } cases[] = {
        {"battleBegin", 1, 0},        {"start_battleBegin_2", 1, 0}, {"battleSuccess", 0, 1},
        {"xbattleSuccess", 0, 1},     {"battlebegin", 0, 0},         {"other", 0, 0},
    };
    for (const auto& c : cases) {
        // The audio engine's counts run on from case to case and include earlier plays, so each
        // case compares the difference and not the total.
        const size_t beginsBefore = audio().countEffectPlays(begin);
        const size_t completesBefore = audio().countEffectPlays(complete);
        scene().frameEvent(nullptr, c.event, 0, 0);
        EXPECT_EQ(audio().countEffectPlays(begin) - beginsBefore, c.begins) << c.event;
        EXPECT_EQ(audio().countEffectPlays(complete) - completesBefore, c.completes) << c.event;
    }
}

TEST_F(PreBattle, TheVictoryOpensTheCardsASecondAfterItsAnimationAndABossEntryOnlyHides) {
    ASSERT_NE(enterBattle(1, 1), nullptr);
    field().setGameState(BattleField::GAME_STATE_WIN);
    runFrames(2);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RESULT);
    engine::Armature* armature = scene().battleArmature;
    EXPECT_TRUE(armature->isVisible());
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "BattleArmature_maoxianchenggong");

    // The card sound is counted before the animation ends, so the later check for one more play is
    // tied to the cards opening.
    const size_t flips = audio().countEffectPlays("Audio/BattleField/Battle/battle_turn_card_1.ogg");
    // The end of the animation is reported by hand, which fixes the moment the delay starts. After
    // 0.9 s the armature is still there, and after 1.1 s it is gone and the sound has played once.
    scene().animationEvent(armature, engine::MovementEventType::COMPLETE, "BattleArmature_maoxianchenggong");
    runSeconds(0.9f);
    EXPECT_TRUE(armature->isVisible());
    runSeconds(0.2f);
    EXPECT_FALSE(armature->isVisible());
    EXPECT_EQ(audio().countEffectPlays("Audio/BattleField/Battle/battle_turn_card_1.ogg"), flips + 1);

    // The armature is shown and the HUD hidden on purpose: the boss's entry has to change the
    // first and leave the second, unlike the battle's opening animation, which brings the HUD up.
    armature->setVisible(true);
    scene().dashBoard->setVisible(false);
    scene().animationEvent(armature, engine::MovementEventType::COMPLETE, "boss");
    runFrames(2);
    EXPECT_FALSE(armature->isVisible());
    EXPECT_FALSE(scene().dashBoard->isVisible()) << "a boss's entry shows nothing";
}

// The first battle's lesson, after its lines: each panel after its delay of unpaused game time, each
// holding the game until the player goes on (here: the test resumes it).
TEST_F(PreBattle, TheFirstBattlesPanelsComeOnUnpausedTimeAndAPausedGameHoldsThem) {
    Player* player = Player::getInstance();
    player->m_nGuideStep2 = 0;
    player->m_vSkills = {Skill(Skill::WhirlWind, 1, 1)}; // a skill button for the skill panel
    ASSERT_NE(enterBattle(1, 1), nullptr);
    // 1.1 s takes the test past the first second, in which a tap would be ignored. The two taps
    // then pass the two lines of 1-1.
    runSeconds(1.1f);
    tapLine();
    runFrames(1);
    tapLine();
    ASSERT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
    ASSERT_NE(guide, nullptr);

    // The rows stand in order of appearance, which is why panel 7 comes before 4. The times are
    // seconds since the battle started, not gaps between panels.
    const struct {
        int panel;
        float at;
    } panels[] = {{1, 1.2f}, {2, 4.3f}, {3, 5.1f}, {7, 7.1f}, {4, 18.2f}, {5, 30.7f}};
    // The counter lives outside the loop because the expected times add up over the whole lesson.
    // Panel 2, for example, is due at 4.3 s in total, 3.1 s after panel 1.
    int unpaused = 0;
    for (const auto& p : panels) {
        for (int i = 0; i < 3000 && !guide->isPanelVisible(p.panel); ++i) {
            // The pause is read before the frame runs, so the frame in which a panel appears still
            // counts and the paused ones after it do not.
            unpaused += director->isPaused() ? 0 : 1;
            runFrames(1);
        }
        ASSERT_TRUE(guide->isPanelVisible(p.panel)) << "panel " << p.panel;
        // The tolerance is one and a half frames, 0.025 s, which leaves room for rounding but not
        // for a panel that is two frames late.
        EXPECT_NEAR(static_cast<float>(unpaused) / 60.f, p.at, 1.5f / 60.f) << "panel " << p.panel;
        // Half a second passes with the panel up. It is not added to the count, so if the lesson's
        // timers ran on during a pause, the next panel would come too early.
        runFrames(30);
        EXPECT_TRUE(director->isPaused()) << "panel " << p.panel;
        guide->hidePanel(p.panel);
        director->resume();
    }
    EXPECT_EQ(scene().guidePhase, 2);
}

TEST_F(PreBattle, TheSkillPanelWaitsForNoSkillButtonThatIsNotThere) {
    Player* player = Player::getInstance();
    player->m_nGuideStep2 = 0;
    for (Skill& skill : player->m_vSkills) {
        // An index of -1 keeps a skill off the dashboard, so the battle has no button for the
        // skill panel to point at.
        skill.dashBoardIndex = -1;
    }
    ASSERT_NE(enterBattle(1, 1), nullptr);
    // 1-1 has two lines, so index 2 is past the last one and the call starts the battle at once,
    // before the first line was due.
    scene().preDialogueIndex = 2;
    scene().showPreDialogue(false);
    runSeconds(1.1f);
    EXPECT_EQ(scene().getChildByTag(BattleScene::PRE_DIALOGUE_LABEL_TAG), nullptr)
        << "the first line, due after the battle started, shows nothing";
    GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
    ASSERT_NE(guide, nullptr);
    // 20 * 60 frames are 20 seconds, added to the 1.1 s already run. That is beyond the 18.2 s at
    // which panel 4 appears when there is a skill button. Pauses by the other panels are lifted
    // right away, so they cost no game time.
    for (int i = 0; i < 20 * 60; ++i) {
        runFrames(1);
        if (director->isPaused()) {
            director->resume();
        }
    }
    EXPECT_FALSE(guide->isPanelVisible(4));
    runFrames(2);
    EXPECT_FALSE(director->isPaused());
}

TEST_F(PreBattle, TheSummonHintComesThirtySecondsInOnlyWithTheChieftainsButtonShown) {
    Player* player = Player::getInstance();
    player->m_nGuideStep2 = ALL_TUTORIAL_STEPS & ~(1u << 12);
    Mentor::BasicInfo chieftain;
    chieftain.m_nLv = 1;
    chieftain.m_eType = Mentor::BovrakChieftain2;
    chieftain.m_nDashBoardIndex = 1;
    player->m_vMentorInfos = {chieftain};
    // Both rounds use the same profile and differ in nothing but the button's visibility, which
    // therefore decides whether the hint comes.
    for (const bool buttonShown : {true, false}) {
        ASSERT_NE(enterBattle(1, 1), nullptr);
        ASSERT_TRUE(BattleScene::isBovrakChieftainCdReady());
        GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
        ASSERT_NE(guide, nullptr);
        scene().dashBoard->summonButton1->setVisible(buttonShown);
        scene().preDialogueIndex = 2;
        scene().showPreDialogue(false);
        // 29.9 s and then 0.2 s more straddle the 30 second mark, so the hint can be neither early
        // nor late by more than a tenth or so.
        runSeconds(29.9f);
        EXPECT_FALSE(guide->isPanelVisible(6));
        runSeconds(0.2f);
        EXPECT_EQ(guide->isPanelVisible(6), buttonShown);
        EXPECT_EQ(director->isPaused(), buttonShown);
        // In the first round the hint has paused the director. Left that way, it would hold up the
        // frames of the second round.
        director->resume();
    }
}

} // namespace
