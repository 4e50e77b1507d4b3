/*
 * Plays the dialogues that interrupt a running battle, from the marker that halts the waves to the
 * ending that lets them go on. A marker puts the field into its waiting state; once no enemy
 * stands, the spawner starts the dialogue, the camera travels to the boss, and touches bring up
 * line after line until an end marker or the end of the list. The tests steer this through the
 * spawner's wave, trigger and line state, and read the result from the scene's label, the field's
 * state and the two bars. A test that needs the halt to last puts an enemy on the field before it
 * reaches the marker.
 */
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "game/bosses/Boss.h"
#include "game/services/Util.h"
#include "game/stage/StageDialogue.h"
#include "support/WholeBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int LINE_TAG = 1024;
// One point serves for all touches: where the screen is touched makes no difference to the
// dialogue.
const engine::Vec2 ANYWHERE(568, 500);

// Chapter 1 stage 2's two dialogues (four lines and "", five lines and ""), each after a marker wave and
// all enemies dead; its dialogue boss stands at 3470 for the camera. The waves' soldiers are not made
// here (their skeletons are not loaded): a test holds the field with a standing boss of its own.
class InBattleDialogue : public testsupport::WholeBattle {
protected:
    static constexpr Boss::BossType BOSS_KIND = Boss::BovrakChieftainType;

    void SetUp() override {
        WholeBattle::SetUp();
        // The skeleton is loaded before the battle is entered, because the boss figures made in
        // these tests are of this kind.
        UnitInterface::addSpine2Cache(Boss::SPINE_RES[BOSS_KIND], Boss::ARMATURE_SCALE[BOSS_KIND]);
        ASSERT_NE(enterBattle(1, 2), nullptr);
        ASSERT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
        ASSERT_NE(spawner().dialogueBoss.get(), nullptr);
    }
    // A boss standing on the field that strikes nothing: the enemies are not all dead while it stands.
    Boss* standingBoss(bool enemy, float x) {
        Boss* boss = Boss::createBoss(BOSS_KIND, false);
        // ASSERT cannot be used in a function that returns a value, so a failed creation is
        // recorded here and null goes back to the caller.
        EXPECT_NE(boss, nullptr);
        if (boss) {
            // The side decides the boss's part: an enemy holds the dialogue back, while one on the
            // hero's side lets it start at once.
            boss->isEnemy = enemy;
            boss->speed = 0;
            boss->attackPower = 0;
            field().addUnit2BattleField(boss, x, 0);
        }
        return boss;
    }
    // Runs the waves up to the next marker (their triggers all due) and stops there.
    void reachMarker() {
        spawner().waveClock = 100;
        // The limit of 120 frames turns a marker that never comes into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 120 && field().gameState != BattleField::GAME_STATE_WAIT_DIALOGUE; ++i) {
            runFrames(1);
        }
        ASSERT_EQ(field().gameState, BattleField::GAME_STATE_WAIT_DIALOGUE);
    }
    std::string lineOnScreen() const {
        // An empty result means either no label under this tag or a label without text; the tests
        // treat both as no line shown.
        const auto* label = dynamic_cast<const engine::Label*>(scene().getChildByTag(LINE_TAG));
        return label ? label->getString() : std::string();
    }
    std::string line(int index) const { return Util::ws2Utf8(spawner().dialogueLines[static_cast<size_t>(index)]); }
    // The held field let go, the dialogue starts on the next frame and its camera reaches the boss.
    void startDialogue(Boss* holder) {
        holder->removeNow = true;
        runFrames(3);
        ASSERT_TRUE(spawner().dialogueOn);
        // The camera needs about 1 s to reach the boss, and the first line appears only then.
        runSeconds(1.05f);
    }
};

TEST_F(InBattleDialogue, TheFirstDialoguePlaysWithTheCameraOnTheBossThenBackAndItsEndLoadsTheNextWave) {
    Boss* holder = standingBoss(true, 1500);
    reachMarker();
    EXPECT_EQ(spawner().curTrigger, -1);
    runSeconds(0.5f);
    EXPECT_FALSE(spawner().dialogueOn) << "an enemy still stands";
    EXPECT_FALSE(spawner().topBar->isVisible());

    holder->removeNow = true;
    runFrames(3);
    EXPECT_TRUE(spawner().dialogueOn);
    EXPECT_TRUE(field().dialogueActive);
    EXPECT_TRUE(spawner().topBar->isVisible()) << "the bars slide in";
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_DIALOGUE_CAMERA);
    EXPECT_FALSE(field().followCamera);
    Boss* figure = spawner().dialogueBoss.get();
    EXPECT_EQ(figure->getParent(), &field());
    EXPECT_EQ(figure->getPosition(), engine::Vec2(3470, 145));
    EXPECT_FALSE(touchBegan(ANYWHERE)) << "touches wait while the camera moves";
    // 0.9 s is still within the camera's move; 0.15 s more makes 1.05 s and the line is there.
    runSeconds(0.9f);
    EXPECT_EQ(lineOnScreen(), "");
    runSeconds(0.15f);
    EXPECT_EQ(lineOnScreen(), line(0));
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_WAIT_DIALOGUE);
    // The field is shifted so that the boss's middle lies at the centre of the view. With a view
    // 1136 wide and a half width of 100, that is 568 - 3370 = -2802.
    EXPECT_FLOAT_EQ(field().getPositionX(), visibleWidth() * 0.5f - (3470 - figure->halfWidth));

    EXPECT_TRUE(touchBegan(ANYWHERE));
    EXPECT_EQ(lineOnScreen(), line(1)) << "line 2 at once, still at the boss";
    // The third line belongs to the hero's side, so this touch starts the camera's way back and
    // the line waits until it has arrived.
    EXPECT_TRUE(touchBegan(ANYWHERE));
    runFrames(1);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_DIALOGUE_CAMERA) << "the camera swings back";
    EXPECT_EQ(scene().worldWidth, 3976);
    runSeconds(1.05f);
    EXPECT_EQ(lineOnScreen(), line(2));
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_WAIT_DIALOGUE);
    touchBegan(ANYWHERE);
    EXPECT_EQ(lineOnScreen(), line(3));

    // A weak reference, taken before the ending touch makes the spawner drop its pointer, can show
    // that nothing else keeps the figure alive.
    const engine::WeakRef<Boss> shown(figure);
    touchBegan(ANYWHERE); // the "" marker
    EXPECT_EQ(lineOnScreen(), "");
    EXPECT_FALSE(spawner().dialogueOn);
    EXPECT_FALSE(field().dialogueActive);
    EXPECT_TRUE(field().followCamera);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    EXPECT_EQ(spawner().dialogueBoss.get(), nullptr);
    EXPECT_EQ(field().barrier, nullptr);
    // The marker stood at wave 8, so the ending moves on to wave 9. Four lines and their end
    // marker used up entries 0 to 4, and the second dialogue begins at 5.
    EXPECT_EQ(spawner().waveIndex, 9);
    EXPECT_EQ(spawner().curTrigger, 18);
    EXPECT_EQ(spawner().lineIndex, 5);
    EXPECT_EQ(spawner().dialogueIndex, 1);
    runSeconds(0.6f);
    EXPECT_TRUE(shown.expired()) << "the boss figure is freed";
    EXPECT_FALSE(spawner().topBar->isVisible()) << "the bars slid out";

    // A new enemy keeps the second dialogue from starting, so the halt at wave 10 can be observed.
    standingBoss(true, 1500);
    reachMarker();
    EXPECT_EQ(spawner().waveIndex, 10) << "the next marker halts the waves again";
}

TEST_F(InBattleDialogue, ASpaceEndingKeepsTheBossFigureAndTheBarrier) {
    // Entry 4 is the end marker of the first dialogue; the lines before it stay as they are.
    spawner().dialogueLines[4] = DIALOGUE_END_KEEP_BOSS;
    Boss* holder = standingBoss(true, 1500);
    reachMarker();
    startDialogue(holder);
    for (int i = 0; i < 3; ++i) {
        touchBegan(ANYWHERE);
        runSeconds(1.1f);
    }
    touchBegan(ANYWHERE);
    EXPECT_FALSE(spawner().dialogueOn);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    ASSERT_NE(spawner().dialogueBoss.get(), nullptr);
    EXPECT_EQ(spawner().dialogueBoss->getPosition(), engine::Vec2(3470, 145));
    EXPECT_NE(field().barrier, nullptr);
}

TEST_F(InBattleDialogue, AGoalMetWhileTheMarkerPendsSwitchesWhenTheDialogueEnds) {
    Boss* holder = standingBoss(true, 1500);
    reachMarker();
    runFrames(6);
    // Called directly in place of a met goal, while the marker is reached but the enemy still
    // holds the dialogue back.
    scene().switchToNextGoal();
    EXPECT_TRUE(scene().goalMetPending);
    EXPECT_EQ(field().goalIndex, 0) << "not before the dialogue ends";
    startDialogue(holder);
    // Three touches for the remaining lines and a fourth for the end marker, which also performs
    // the postponed switch.
    for (int i = 0; i < 4; ++i) {
        touchBegan(ANYWHERE);
        runSeconds(1.1f);
    }
    ASSERT_FALSE(spawner().dialogueOn);
    EXPECT_EQ(field().goalIndex, 1);
}

TEST_F(InBattleDialogue, ADialogueOpeningOnAMarkerEndsAtOnceWithoutBars) {
    spawner().dialogueLines[0] = DIALOGUE_END_REMOVE_BOSS;
    Boss* holder = standingBoss(true, 1500);
    reachMarker();
    // Not done through startDialogue, which asserts that a dialogue is on; this one is already
    // over when the frames have run.
    holder->removeNow = true;
    runFrames(2);
    EXPECT_FALSE(spawner().dialogueOn);
    EXPECT_FALSE(field().dialogueActive);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    EXPECT_EQ(spawner().waveIndex, 9);
    runSeconds(0.6f);
    EXPECT_FALSE(spawner().topBar->isVisible());
    EXPECT_FALSE(spawner().bottomBar->isVisible());
}

TEST_F(InBattleDialogue, LinesThatRunOutEndTheDialogue) {
    // Only entry 0 remains, with no end marker after it, so the next touch runs past the list.
    spawner().dialogueLines = {spawner().dialogueLines[0]};
    Boss* holder = standingBoss(true, 1500);
    reachMarker();
    startDialogue(holder);
    EXPECT_EQ(lineOnScreen(), line(0));
    touchBegan(ANYWHERE);
    EXPECT_FALSE(spawner().dialogueOn);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    EXPECT_EQ(spawner().dialogueBoss.get(), nullptr) << "ended as the empty marker ends it";
}

TEST_F(InBattleDialogue, AMarkerReachedAsTheBattleStartsStillBringsItsDialogue) {
    // A new battle whose start writes "running" 0.05 s after it begins: a marker reached before then
    // keeps its halt.
    ASSERT_NE(enterBattle(1, 2), nullptr);
    // Sets by hand what reachMarker leaves behind: the first marker's wave, no trigger and the
    // waiting state. Going through the waves would take longer than the 0.05 s in question.
    spawner().waveIndex = 8;
    spawner().curTrigger = -1;
    field().setGameState(BattleField::GAME_STATE_WAIT_DIALOGUE);
    runSeconds(0.2f);
    EXPECT_TRUE(spawner().dialogueOn);
    EXPECT_NE(field().gameState, BattleField::GAME_STATE_RUNNING);
    runSeconds(1);
    EXPECT_EQ(field().gameState, BattleField::GAME_STATE_WAIT_DIALOGUE);
    EXPECT_EQ(lineOnScreen(), line(0));
}

TEST_F(InBattleDialogue, WithoutADialogueBossOneFreshStandInStandsForTheConvertedBosses) {
    // Without its prepared figure the spawner has to make one from the bosses on the field. Both
    // are on the hero's side, so they do not delay the dialogue.
    spawner().dialogueBoss.reset();
    Boss* first = standingBoss(false, 1200);
    Boss* second = standingBoss(false, 1400);
    reachMarker();
    runFrames(2);
    ASSERT_TRUE(spawner().dialogueOn);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    Boss* standIn = spawner().dialogueBoss.get();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->getPosition(), second->getPosition());
    EXPECT_EQ(standIn->getParent(), &field());
    int standIns = 0;
    for (const engine::Node* child : field().getChildren()) {
        const auto* boss = dynamic_cast<const Boss*>(child);
        standIns += boss && boss != first && boss != second ? 1 : 0;
    }
    EXPECT_EQ(standIns, 1) << "the first stand-in left the field and was let go";
    runSeconds(0.1f);
    EXPECT_EQ(field().getPositionX(), 0) << "the camera stays";
}

TEST_F(InBattleDialogue, ANewBattleMakesItsOwnBars) {
    // Held weakly, since a strong reference would itself keep the old battle's bar alive.
    const engine::WeakRef<engine::LayerColor> oldBar(spawner().topBar.get());
    ASSERT_NE(enterBattle(1, 1), nullptr); // its pre-battle lines slide the bars in
    runFrames(2);
    EXPECT_TRUE(oldBar.expired());
    ASSERT_NE(spawner().topBar.get(), nullptr);
    EXPECT_EQ(spawner().topBar->getParent(), &scene());
    EXPECT_EQ(spawner().bottomBar->getParent(), &scene());
    EXPECT_TRUE(spawner().topBar->isVisible());
    EXPECT_EQ(spawner().topBar->getLocalZOrder(), 999);
}

} // namespace
