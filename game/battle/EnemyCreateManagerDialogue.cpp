// The in-battle dialogue: its lines one per tap on the bottom bar, the bars, the camera's swing to the
// boss and back, and the move on to the next wave at its end.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/services/Util.h"
#include "game/stage/StageDialogue.h"

#include <vector>

namespace {

using Stage = StageConfigBaseInfor;

// The line label on the bottom bar.
constexpr int DIALOGUE_LABEL_TAG = 1024;
// One above BAR_Z_ORDER (999), so that the text is drawn over the bar it stands on.
constexpr int DIALOGUE_LABEL_Z_ORDER = 1000;
constexpr float DIALOGUE_FONT_SIZE = 28.f;
// With the left-middle anchor below, the text starts 20 from the left edge at the bar's
// mid-height: the bottom bar spans y 0 to 100 once it has slid in.
const engine::Vec2 DIALOGUE_LABEL_POSITION(20, 50);
const engine::Vec2 DIALOGUE_LABEL_ANCHOR(0, 0.5f);
// The lines spoken with the camera on the boss before it swings back.
constexpr int32_t LINES_AT_THE_BOSS = 2;
// The camera: the boss's place, the short hold without a boss.
const engine::Vec2 DIALOGUE_BOSS_POSITION(3470, 145);
constexpr float NO_BOSS_CAMERA_TIME = 0.05f;
// The bars: size, z-order, the screen's top, the HUD's freeze after they start.
constexpr float BAR_WIDTH = 1800.f;
constexpr float BAR_HEIGHT = 100.f;
constexpr int BAR_Z_ORDER = 999;
constexpr float SCREEN_TOP = 640.f;
constexpr float HUD_FREEZE_DELAY = 0.1f;

// Asked for afresh when a delayed step runs rather than captured, as the field may be gone by
// then. The result can be null.
BattleField* runningField() {
    return BattleScene::runningField();
}

// A closing write of the dialogue's sequences: it applies only from the camera's state, so that a
// state entered meanwhile (an end of the battle, the dialogue's own end) stands.
void backToDialogueState() {
    if (BattleField* field = runningField(); field && field->gameState == BattleField::GAME_STATE_DIALOGUE_CAMERA) {
        field->setGameState(BattleField::GAME_STATE_WAIT_DIALOGUE);
    }
}

void freezeHud(DashBoard& hud, bool frozen) {
    if (frozen) {
        hud.pauseProgressRunning();
    } else {
        hud.resumeProgressRunning();
    }
    // The gauge is frozen apart from the progress, and a HUD without one is accepted.
    if (hud.furyGauge) {
        if (frozen) {
            hud.furyGauge->pause();
        } else {
            hud.furyGauge->resume();
        }
    }
}

} // namespace

void EnemyCreateManager::showDialogueInBattle(bool start) {
    // Lines that run out end the dialogue as the empty marker does.
    const bool pastTheLines = lineIndex < 0 || static_cast<size_t>(lineIndex) >= dialogueLines.size();
    const std::wstring line = pastTheLines ? DIALOGUE_END_REMOVE_BOSS : dialogueLines[static_cast<size_t>(lineIndex)];
    if (line == DIALOGUE_END_KEEP_BOSS || line == DIALOGUE_END_REMOVE_BOSS) {
        stepOverTiggerAndMove2NextWave(line == DIALOGUE_END_REMOVE_BOSS);
        dialogueIndex += 1;
        // Moves past the marker, so that the next call does not meet it again.
        lineIndex += 1;
        return;
    }
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    if (start) {
        // Counts within this dialogue, whereas lineIndex runs on through dialogueLines.
        linesShown = 0;
        setLayerColor2BattleScene(true);
        // cameraIn has not run yet, so cameraTime is not set for this dialogue. The delay is
        // therefore chosen here by the same rule that cameraIn applies.
        const float cameraSeconds = dialogueBoss ? SCROLL_TO_BOSS_TIME : NO_BOSS_CAMERA_TIME;
        // The sequence brackets the swing: cameraIn enters GAME_STATE_DIALOGUE_CAMERA, the delay
        // lasts as long as the scroll, the line appears once the camera has arrived, and the last
        // step goes back to GAME_STATE_WAIT_DIALOGUE.
        scene->runAction(engine::Sequence::create(
            engine::CallFunc::create([this] { cameraIn(); }), engine::DelayTime::create(cameraSeconds),
            engine::CallFunc::create([this] { showLineStep(); }), engine::CallFunc::create(backToDialogueState)));
    } else if (linesShown != LINES_AT_THE_BOSS) {
        showLineStep();
    } else {
        // cameraTime still holds what cameraIn chose, so the way back takes as long as the way in.
        // Without a boss cameraBack does nothing and the line follows after the 0.05 s hold.
        scene->runAction(engine::Sequence::create(
            engine::CallFunc::create([this] { cameraBack(); }), engine::DelayTime::create(cameraTime),
            engine::CallFunc::create([this] { showLineStep(); }), engine::CallFunc::create(backToDialogueState)));
    }
}

// lineIndex advances after the drawing, so between calls it names the next line, the one
// showDialogueInBattle tests for an end marker. Both counters advance even when nothing could be
// drawn.
void EnemyCreateManager::showLineStep() {
    createDialogueBackground(lineIndex);
    lineIndex += 1;
    linesShown += 1;
}

void EnemyCreateManager::createDialogueBackground(int index) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    // Tested before the old label goes, so an index out of range leaves the current text on the
    // screen.
    if (!scene || index < 0 || static_cast<size_t>(index) >= dialogueLines.size()) {
        return;
    }
    // No pointer to the label is kept; it is found by its tag, and removing it first keeps the
    // lines from piling up.
    scene->removeChildByTag(DIALOGUE_LABEL_TAG);
    engine::Label* label = engine::Label::createWithSystemFont(
        Util::ws2Utf8(dialogueLines[static_cast<size_t>(index)]), "", DIALOGUE_FONT_SIZE);
    label->setAnchorPoint(DIALOGUE_LABEL_ANCHOR);
    label->setPosition(DIALOGUE_LABEL_POSITION);
    scene->addChild(label, DIALOGUE_LABEL_Z_ORDER, DIALOGUE_LABEL_TAG);
}

void EnemyCreateManager::cameraIn() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = runningField();
    if (!scene || !field) {
        return;
    }
    // Stays off for the whole dialogue; stepOverTiggerAndMove2NextWave sets it again.
    field->followCamera = false;
    field->setGameState(BattleField::GAME_STATE_DIALOGUE_CAMERA);
    if (Boss* boss = dialogueBoss.get()) {
        cameraTime = SCROLL_TO_BOSS_TIME;
        field->addUint2BattleFieldWithPosition(boss, DIALOGUE_BOSS_POSITION);
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        // The boss is placed first because its position is read here. The target brings its left
        // edge to mid-screen: on a 960 wide view a boss at x 3470 with halfWidth 100 has its edge
        // at 3370, which gives 480 - 3370 = -2890.
        const float bossLeft = boss->getPositionX() - boss->halfWidth;
        scene->scrollBattleField2PositionByTime(engine::Vec2(width * 0.5f - bossLeft, 0), cameraTime, false);
        return;
    }
    // Without a dialogue boss a boss that changed sides is stood in for by a fresh one of its kind.
    cameraTime = NO_BOSS_CAMERA_TIME;
    // The loop runs over a copy, so units added to the field meanwhile cannot invalidate its
    // iterators.
    for (UnitInterface* unit : std::vector<UnitInterface*>(field->allyUnits)) {
        auto* converted = dynamic_cast<Boss*>(unit);
        if (!converted) {
            continue;
        }
        converted->setVisible(false);
        Boss* standIn = Boss::createBoss(converted->bossType, false);
        if (!standIn) {
            continue;
        }
        // One stand-in is held: a second one takes the first one's place on the field too.
        if (Boss* replaced = dialogueBoss.get()) {
            replaced->removeFromParent();
        }
        // From here on cameraBack finds a dialogue boss and does scroll, in the short time set
        // above.
        dialogueBoss = standIn;
        field->addUint2BattleFieldWithPosition(standIn, converted->getPosition());
    }
}

void EnemyCreateManager::cameraBack() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = runningField();
    if (!scene || !field || !dialogueBoss) {
        return;
    }
    field->setGameState(BattleField::GAME_STATE_DIALOGUE_CAMERA);
    scene->worldWidth = BattleScene::WORLD_WIDTH;
    // Asked for after worldWidth has been put back. Of the pair the second position's x is used; y
    // stays 0.
    const float followX = scene->getScrollBattleFieldPosInfor().second.x;
    scene->scrollBattleField2PositionByTime(engine::Vec2(followX, 0), cameraTime, true);
}

void EnemyCreateManager::stepOverTiggerAndMove2NextWave(bool removeProps) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = runningField();
    if (scene) {
        // Set before the pending goal is handled, so that a goal met during the dialogue is
        // switched now.
        scene->goalSwitchAllowed = true;
        // The switch raises the goal index itself.
        if (scene->goalMetPending) {
            scene->switchToNextGoal();
        }
        scene->removeChildByTag(DIALOGUE_LABEL_TAG);
    }
    if (field) {
        // The default for the next wave. It must come before the load, because a wave that opens
        // with a dialogue overrides it below.
        field->setGameState(BattleField::GAME_STATE_RUNNING);
        field->dialogueActive = false;
    }
    waveIndex += 1;
    // Past the last wave nothing is loaded and the field stays in the running state.
    if (static_cast<size_t>(waveIndex) < waveTriggers.size()) {
        loadWave(static_cast<size_t>(waveIndex));
        if (curTrigger == static_cast<int32_t>(Stage::DIALOGUE_TRIGGER) && field) {
            field->setGameState(BattleField::GAME_STATE_WAIT_DIALOGUE);
        }
    }
    if (removeProps && dialogueBoss) {
        dialogueBoss->removeFromParent();
        dialogueBoss.reset();
    }
    // The bars are weak references and may have gone with their scene.
    if (topBar || bottomBar) {
        setLayerColor2BattleScene(false);
    }
    if (!field) {
        // Cleared on this way out too, so the manager does not stay in a dialogue when the field
        // is gone.
        dialogueOn = false;
        return;
    }
    if (removeProps && field->barrier) {
        field->barrier->removeFromParent();
        // The raw pointer would dangle once the node has left the tree.
        field->barrier = nullptr;
    }
    field->followCamera = true;
    dialogueOn = false;
    for (UnitInterface* unit : field->allyUnits) {
        // Brings back the bosses that cameraIn hid; showing a visible one changes nothing.
        if (unit->isBoss) {
            unit->setVisible(true);
        }
    }
}

void EnemyCreateManager::initLayerColor() {
    // Emptied first, so that without a scene they do not point at bars of an earlier battle.
    topBar.reset();
    bottomBar.reset();
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    for (engine::WeakRef<engine::LayerColor>* bar : {&topBar, &bottomBar}) {
        engine::LayerColor* made = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), BAR_WIDTH, BAR_HEIGHT);
        // Made hidden and without a position; setLayerColor2BattleScene places the bars when it
        // shows them.
        made->setVisible(false);
        scene->addChild(made, BAR_Z_ORDER);
        *bar = made;
    }
}

void EnemyCreateManager::setLayerColor2BattleScene(bool show) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    DashBoard* hud = scene ? scene->dashBoard : nullptr;
    engine::LayerColor* top = topBar.get();
    engine::LayerColor* bottom = bottomBar.get();
    // Showing moves the top bar from 640 down to 540 and the bottom bar from -100 up to 0. Hiding
    // covers the same distances backwards.
    const float slide = show ? -BAR_HEIGHT : BAR_HEIGHT;
    if (show) {
        if (hud) {
            // The action runs on the HUD itself, so it does not outlive the captured pointer. The
            // buttons are locked at once below, the freeze follows 0.1 s later.
            hud->runAction(engine::Sequence::create(engine::DelayTime::create(HUD_FREEZE_DELAY),
                                                    engine::CallFunc::create([hud] { freezeHud(*hud, true); })));
        }
        if (top && bottom) {
            // MoveBy is relative, so the start is set anew for each show; otherwise a slide broken
            // off midway would leave the bars displaced.
            top->setPosition(0, SCREEN_TOP);
            bottom->setPosition(0, -BAR_HEIGHT);
        }
    } else if (hud) {
        freezeHud(*hud, false);
    }
    const std::pair<engine::LayerColor*, float> moves[] = {{top, slide}, {bottom, -slide}};
    for (const auto& [bar, dy] : moves) {
        if (!bar) {
            continue;
        }
        engine::FiniteTimeAction* move = engine::MoveBy::create(LAYER_COLOR_DROP_DOWN_TIME, engine::Vec2(0, dy));
        if (show) {
            bar->setVisible(true);
            bar->runAction(move);
        } else {
            // Hide comes after the move, or the bar would vanish before it slides out.
            bar->runAction(engine::Sequence::create(move, engine::Hide::create()));
        }
    }
    if (hud) {
        hud->setAllDashBoardButtonTouchable(!show);
    }
    if (scene) {
        scene->setGoalBackGroundVisible(!show);
    }
}
