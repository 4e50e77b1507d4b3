/*
 * Checks how the battle's camera moves the playfield and the background layers, and the screen
 * effects drawn over them. The camera works by shifting nodes to the left: a unit further right
 * gives a more negative offset, which the playfield takes in full and the background layers by
 * their own shares. Camera steps are made by direct calls, while timed moves, shakes and flashes
 * need frames to be run. Chapter and stage come from the player's singleton, so they have to be
 * chosen before the background is created or a step depends on them.
 */
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/profile/Player.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The camera of the arena's battle, moved by hand (the arena's scene has no frame update), over the
// background of the selected chapter.
class BattleCamera : public testsupport::BattleArena {
protected:
    // The arena is set up first, then the stage is chosen. Tests that need another stage call
    // selectStage again before they use it.
    void SetUp() override {
        BattleArena::SetUp();
        selectStage(3, 3);
    }

    static void selectStage(int chapter, int stage) {
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = stage;
    }

    static float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

    // The steered unit (the arena's hero) at x, then one camera step.
    void followTo(float x) {
        // The position is set first because the step reads it. A free camera reaches its full
        // offset in this one call, with no easing, so checks can follow at once.
        hero()->setPositionX(x);
        battleScene()->scrollBattleField();
    }

    float fieldX() const { return field()->getPositionX(); }
};

TEST_F(BattleCamera, TheOffsetKeepsTheSteeredUnitAtAThirdOfTheScreenWithinTheWorld) {
    const float w = visibleWidth();
    // The offset is a third of the width minus x, kept between width - worldWidth and 0. With a
    // width of 960, x = 2000 gives 320 - 2000 = -1680. At x = 3900 the result of -3580 is held at
    // 960 - 3976 = -3016, and a world of 3000 holds x = 2900 at -2040.
    const struct {
        const char* name;
        float x;
        int32_t worldWidth;
        float offset;
    } cases[] = {
        {"at the left end", 100, 3976, 0},           {"at a third of the screen", w / 3, 3976, 0},
        {"in the middle", 2000, 3976, w / 3 - 2000}, {"near the far end", 3900, 3976, w - 3976},
        {"near a barrier", 2900, 3000, w - 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battleScene()->worldWidth = c.worldWidth;
        hero()->setPositionX(c.x);
        const auto [layer, playfield] = battleScene()->getScrollBattleFieldPosInfor();
        EXPECT_FLOAT_EQ(layer.x, c.offset);
        EXPECT_FLOAT_EQ(playfield.x, c.offset);
        followTo(c.x);
        EXPECT_FLOAT_EQ(fieldX(), c.offset);
    }
}

TEST_F(BattleCamera, TheLayersFollowByTheirShareAndKeepTheirHeights) {
    battleScene()->createBackground();
    BattleScene& scene = *battleScene();
    EXPECT_EQ(scene.middleLayer->getPosition(), engine::Vec2(-20, 0)) << "before the first move";
    followTo(2000);
    // With a width of 960 the offset is -1680, which puts the back layer at -1260 and the far
    // layer at -504. The smaller the share, the more distant a layer looks.
    const float offset = visibleWidth() / 3 - 2000;
    EXPECT_FLOAT_EQ(scene.frontLayer->getPositionX(), offset);
    EXPECT_FLOAT_EQ(scene.middleLayer->getPositionX(), offset) << "the start offset is gone";
    EXPECT_FLOAT_EQ(scene.backLayer->getPositionX(), offset * 0.75f);
    EXPECT_FLOAT_EQ(scene.prospectLayer->getPositionX(), offset * 0.3f);
    EXPECT_FLOAT_EQ(scene.prospectLayer->getPositionY(), 496) << "chapter 3's far layer";
    EXPECT_FLOAT_EQ(scene.backLayer->getPositionY(), 260);
    EXPECT_FLOAT_EQ(scene.middleLayer->getPositionY(), 0);
}

TEST_F(BattleCamera, AttackingHoldsTheCameraUnlessTheFireBirdOverridesAndAFuryKillAlwaysHolds) {
    // The states that hold the camera are not one range: 11 and 18 hold it, while 14 between them
    // does not. The override frees an attack but not a fury kill.
    const struct {
        const char* name;
        int state;
        bool overrideOn;
        bool furyKill;
        bool moves;
    } cases[] = {
        {"running", UnitInterface::UnitStateRun, false, false, true},
        {"attacking", UnitInterface::UnitStateAttack, false, false, false},
        {"a suit attack", 11, false, false, false},
        {"a skill", 18, false, false, false},
        {"a skill outside the set", 14, false, false, true},
        {"attacking under the fire bird's override", UnitInterface::UnitStateAttack, true, false, true},
        {"a fury kill", UnitInterface::UnitStateRun, false, true, false},
        {"a fury kill under the override", UnitInterface::UnitStateAttack, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from offset 0. At x = 2000 a free camera gives an offset well below 0,
        // so any value other than 0 after the second step means that it followed.
        followTo(100);
        ASSERT_FLOAT_EQ(fieldX(), 0);
        hero()->state = c.state;
        hero()->inFuryKill = c.furyKill;
        battleScene()->cameraFollowOverride = c.overrideOn;
        followTo(2000);
        EXPECT_EQ(fieldX() != 0, c.moves);
        // An idle hero without a fury kill leaves the camera free, so the next case can bring the
        // field back to 0. The override needs no reset, since each case writes it before its
        // second step.
        hero()->state = UnitInterface::UnitStateIdle;
        hero()->inFuryKill = false;
    }
}

TEST_F(BattleCamera, OnASteeredStageOnlyTheSteeredUnitsAttackHoldsTheCamera) {
    selectStage(3, 1);
    ASSERT_TRUE(BattleScene::isControlledMentorStage());
    testsupport::ArenaUnit* steered = placeBystander(false, 100, 100);
    // From here the camera follows this unit and not the hero, so followTo, which moves the hero,
    // is of no use in this test.
    field()->controlledUnit = steered;
    // State 11 holds the camera for the hero in the test above but not for the steered unit here.
    // The cast makes the first pair an int and a bool, which lets the second be written as plain
    // {11, true}.
    for (const auto& [state, moves] :
         {std::pair{static_cast<int>(UnitInterface::UnitStateAttack), false}, {11, true}}) {
        SCOPED_TRACE(state);
        steered->setPositionX(100);
        steered->state = UnitInterface::UnitStateIdle;
        battleScene()->scrollBattleField();
        steered->state = state;
        steered->setPositionX(2000);
        battleScene()->scrollBattleField();
        EXPECT_EQ(fieldX() != 0, moves);
    }
}

TEST_F(BattleCamera, ATimedMoveTakesEveryNodeToTheOffsetByItsShare) {
    battleScene()->createBackground();
    BattleScene& scene = *battleScene();
    // The shares are those of the stepwise camera: 0.75 * -600 = -450 for the back layer and 0.3 *
    // -600 = -180 for the far one. Halfway only a range is checked, so the test does not depend on
    // the curve of the move. The second run ends at 1.05 s, just past the full second.
    scene.scrollBattleField2PositionByTime(engine::Vec2(-600, 0), 1.f, true);
    runSeconds(0.5f);
    EXPECT_GT(fieldX(), -600);
    EXPECT_LT(fieldX(), 0);
    runSeconds(0.55f);
    EXPECT_FLOAT_EQ(fieldX(), -600);
    EXPECT_FLOAT_EQ(scene.middleLayer->getPositionX(), -600);
    EXPECT_FLOAT_EQ(scene.frontLayer->getPositionX(), -600);
    EXPECT_FLOAT_EQ(scene.backLayer->getPositionX(), -450);
    EXPECT_FLOAT_EQ(scene.prospectLayer->getPositionX(), -180);
    EXPECT_FLOAT_EQ(scene.backLayer->getPositionY(), 260) << "only x moves";
}

TEST_F(BattleCamera, ShakesEndWhereTheyBeganAndTheWorldsShakeTakesItsTime) {
    battleScene()->createBackground();
    BattleScene& scene = *battleScene();
    // A start away from 0 shows that a shake returns each node to where it stood and not to the
    // origin. The middle layer is still at its own start offset of -20, as no camera step has been
    // made.
    field()->setPosition(-300, 0);
    const engine::Vec2 prospect = scene.prospectLayer->getPosition();

    scene.shakeBattleField(20, 10, 0, 0.025f);
    runFrames(2);
    EXPECT_NE(fieldX(), -300) << "it shakes";
    EXPECT_EQ(scene.prospectLayer->getPosition(), prospect) << "the far layer stands still";
    runSeconds(0.2f);
    EXPECT_EQ(field()->getPosition(), engine::Vec2(-300, 0));
    EXPECT_EQ(scene.middleLayer->getPosition(), engine::Vec2(-20, 0));

    scene.shakeWorld();
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(field()->getPositionY(), -20) << "the first drop, 0.1 s";
    EXPECT_FLOAT_EQ(scene.prospectLayer->getPositionY(), prospect.y - 20) << "every layer shakes";
    // The runs add up: 0.1 + 0.37 = 0.47 s, just before the end, and 0.04 s more gives 0.51 s,
    // just after it.
    runSeconds(0.37f);
    EXPECT_EQ(field()->getNumberOfRunningActions(), 1u) << "still shaking at 0.47 s";
    runSeconds(0.04f);
    EXPECT_EQ(field()->getNumberOfRunningActions(), 0u) << "done at 0.49 s";
    EXPECT_EQ(field()->getPosition(), engine::Vec2(-300, 0));
    EXPECT_EQ(scene.prospectLayer->getPosition(), prospect);
}

TEST_F(BattleCamera, TheBackgroundIsFourLayersOfFourPiecesOfTheChaptersSheets) {
    battleScene()->createBackground();
    BattleScene& scene = *battleScene();
    const struct {
        engine::Sprite* layer;
        const char* word;
        int z;
    } layers[] = {{scene.prospectLayer, "prospect", 1},
                  {scene.backLayer, "back", 2},
                  {scene.middleLayer, "middle", 3},
                  {scene.frontLayer, "front", 4}};
    for (const auto& l : layers) {
        SCOPED_TRACE(l.word);
        ASSERT_NE(l.layer, nullptr);
        EXPECT_EQ(l.layer->getParent(), &scene);
        EXPECT_EQ(l.layer->getLocalZOrder(), l.z);
        // Only the far layer uses .jpg pictures. For chapter 3 the names run from
        // "prospect3-1.jpg" for that layer to "front3-4.png" for the last piece of the front one.
        const std::string extension = l.z == 1 ? ".jpg" : ".png";
        EXPECT_EQ(l.layer->getSpriteFrameName(), std::string(l.word) + "3-1" + extension);
        // The layer's sprite is itself the first piece, so its children are pieces 2 to 4.
        ASSERT_EQ(l.layer->getChildrenCount(), 3u);
        int piece = 2;
        for (engine::Node* child : l.layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getSpriteFrameName(),
                      std::string(l.word) + "3-" + std::to_string(piece) + extension);
            // Pieces are placed relative to the layer, one width apart: with a width of 1000 they
            // stand at 1000, 2000 and 3000. Moving the layer therefore moves the whole strip.
            EXPECT_FLOAT_EQ(sprite->getPositionX(),
                            static_cast<float>(piece - 1) * l.layer->getContentSize().width);
            ++piece;
        }
    }
}

TEST_F(BattleCamera, OnlyTheLastStageLoadsChapterFoursExtraSheetFirst) {
    const std::string extra = "UI/Battle/BattleBG/4/BattleBg4-6.plist";
    for (const auto& [stage, loaded] : {std::pair{9, false}, {10, true}}) {
        SCOPED_TRACE(stage);
        // The cache outlives a turn of the loop, so it is emptied first. Otherwise a sheet loaded
        // earlier could pass for one that this call loaded.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        selectStage(6, stage);
        battleScene()->createBackground();
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(extra), loaded);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
            "UI/Battle/BattleBG/6/BattleBg6-7.plist"));
    }
}

TEST_F(BattleCamera, TheRedBorderIsMadeOnceAndHidingLeavesItPulsing) {
    BattleScene& scene = *battleScene();
    EXPECT_FALSE(scene.isRedAlertShown());
    scene.showRedAlert();
    engine::Sprite* border = scene.redAlert;
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getLocalZOrder(), 30);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The picture is stretched on each axis by itself, so scale times content size has to equal
    // the visible size.
    EXPECT_FLOAT_EQ(border->getScaleX() * border->getContentSize().width, visible.width) << "over the screen";
    EXPECT_FLOAT_EQ(border->getScaleY() * border->getContentSize().height, visible.height);
    scene.hideRedAlert();
    // Hiding keeps both the node and its running action, so the second show can use the same
    // border again.
    EXPECT_FALSE(scene.isRedAlertShown());
    EXPECT_EQ(border->getNumberOfRunningActions(), 1u) << "its pulse goes on";
    scene.showRedAlert();
    EXPECT_TRUE(scene.isRedAlertShown());
    EXPECT_EQ(scene.redAlert, border) << "one border";
}

TEST_F(BattleCamera, AFlashTintsItsCoverAndTakesItAwayAfterItsSteps) {
    BattleScene& scene = *battleScene();
    // The count is taken before the flash, so the checks do not depend on how many nodes the arena
    // has already put in the scene.
    const size_t children = scene.getChildrenCount();
    scene.flashScreen(engine::Color3B(255, 0, 0), 1.f / 12.f, 3, engine::Color3B(255, 255, 255));
    ASSERT_EQ(scene.getChildrenCount(), children + 1);
    auto* cover = dynamic_cast<engine::LayerColor*>(scene.getChildren().back());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 9999);
    EXPECT_EQ(cover->getOpacity(), 130);
    // Four frames are about 0.067 s, less than the first period of 1/12 s, so the tint is still on
    // its way to red and green has stayed at 0.
    runFrames(4);
    EXPECT_GT(cover->getColor().r, 0) << "on its way to the first colour";
    EXPECT_EQ(cover->getColor().g, 0);
    runFrames(23); // 0.45 s
    EXPECT_EQ(scene.getChildrenCount(), children + 1) << "three steps of two periods: 0.5 s";
    // These frames bring the total to 33, or 0.55 s, which is past the end at 3 * 2 / 12 = 0.5 s,
    // and the cover has to be gone.
    runFrames(6);
    EXPECT_EQ(scene.getChildrenCount(), children);
}

} // namespace
