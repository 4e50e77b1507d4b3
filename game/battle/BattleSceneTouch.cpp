// The battle scene's touches: the joystick, the double tap's dash, the flash-kill button, the fury
// kill's swipe, and the taps that move the dialogues on.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"

#include <cmath>

namespace {

constexpr int JOYSTICK_Z_ORDER = 6;
constexpr const char* LEFT_BUTTON_FRAME = "JoyStick_LeftButton.png";
constexpr const char* RIGHT_BUTTON_FRAME = "JoyStick_RightButton.png";
constexpr const char* BACKGROUND_FRAME = "JoyStick_BackGround.png";
constexpr const char* FLASH_KILL_BUTTON_FRAME = "Dash_FlashKillButton.png";
// The flash-kill button's glow: eight frames of 0.04 s, looping, at 1.7 times the button's size.
constexpr const char* FLASH_KILL_EFFECT_PREFIX = "flash_kill_button_effect";
constexpr int FLASH_KILL_EFFECT_FRAMES = 8;
constexpr float FLASH_KILL_EFFECT_FRAME_TIME = 0.04f;
constexpr float FLASH_KILL_EFFECT_SCALE = 1.7f;
// The halves' touch areas reach this far beyond the pictures; the plate and the halves stand apart.
constexpr float JOYSTICK_TOUCH_MARGIN = 50.f;
constexpr float JOYSTICK_GAP = 14.f;
// Seconds a first tap waits for its second; see doubleClickCheck.
constexpr float DOUBLE_TAP_TIME = 0.2f;
constexpr const char* DOUBLE_TAP_KEY = "BattleScene::doubleClickCheck";
// The flash kill's dash: how far ahead it looks, the room it leaves, its speed in px/s.
constexpr int FLASH_KILL_DASH_REACH = 700;
constexpr float FLASH_KILL_DASH_ROOM = 20.f;
constexpr float FLASH_KILL_DASH_SPEED = 4000.f;
// The tutorial: the first battle's lesson (its joystick panels 2 and 3), the walk-through's flash-kill
// panels (5 for a strike, 6 + k for the k-th dash).
constexpr Player::GuideStep GUIDE_BATTLE_SPECIAL_ATTACK = 1;
constexpr int JOYSTICK_PANEL_PHASE_1 = 2;
constexpr int JOYSTICK_PANEL_PHASE_2 = 3;
constexpr int FLASH_KILL_STRIKE_PANEL = 5;
constexpr int FLASH_KILL_DASH_PANEL = 6;

bool isFirstBattleLessonOn() {
    // The lesson is on while its bit is still clear. The step is 1, so the mask is 2: a value of 0
    // or 1 means on, 2 or 3 means done.
    return (Player::getInstance()->m_nGuideStep2 & (1u << GUIDE_BATTLE_SPECIAL_ATTACK)) == 0;
}

// The walk-through's flash-kill lesson runs with its overlay on the battle.
GuideLayer* flashKillLesson() {
    // Null when the lesson isn't due or its overlay has gone; hidePanelAndResume accepts that.
    return GuideLayer::isFlashKillLessonDue() ? GuideLayer::s_ptrGuideLayer.get() : nullptr;
}

void hidePanelAndResume(GuideLayer* guide, int panel) {
    // Without an overlay the director is left as it is, so a pause made for another reason is not
    // ended here.
    if (guide) {
        guide->hidePanel(panel);
        engine::Director::getInstance()->resume();
    }
}

// Where a HUD widget stands in the scene, and its size; the origin and no size without the widget.
struct WidgetPlace {
    engine::Vec2 position;
    engine::Size size;
};
WidgetPlace placeOf(const engine::Node* widget, const engine::Node& scene) {
    if (!widget) {
        return {};
    }
    const engine::Node* holder = widget->getParent();
    // A widget's position is given in its parent's space, so it goes through world space before it
    // is turned into the scene's. A widget without a parent is taken to stand in world space
    // already.
    const engine::Vec2 world = holder ? holder->convertToWorldSpace(widget->getPosition()) : widget->getPosition();
    return {scene.convertToNodeSpace(world), widget->getContentSize()};
}

} // namespace

void BattleScene::setTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch for which onTouchBegan returns true belongs to the scene and is followed by the
    // other callbacks; false leaves it to others.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The battle's state has the first say, then the areas in order: left half, flash-kill button,
// right half. Where areas overlap, the earlier one wins. Returns true for touches whose moves and
// end matter later.
bool BattleScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touchEnabled || !battleField) {
        return false;
    }
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    switch (battleField->gameState) {
    case BattleField::GAME_STATE_DIALOGUE_CAMERA:
        return false;
    case BattleField::GAME_STATE_WAIT_DIALOGUE:
        // With a dialogue on, the tap moves it on and does not steer. With none on, the touch goes
        // on to the controls below.
        if (spawner->dialogueOn) {
            spawner->showDialogueInBattle(false);
            return true;
        }
        break;
    case BattleField::GAME_STATE_PREPARE:
        // The tap is used up by the dialogue before the battle, and its moves are not followed.
        showNextPreDialogue();
        return false;
    default:
        break;
    }
    // The touch areas are kept in the scene's own space, so the point must be brought there before
    // it is tested.
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (joyStickLeftRect.containsPoint(point)) {
        setJoyStickDirection(JOYSTICK_LEFT);
    } else if (flashKillButtonRect.containsPoint(point)) {
        // Handled on the press alone: returning false keeps the touch from steering, and it does
        // not count towards a double tap.
        flashKillTouched();
        return false;
    } else if (joyStickRightRect.containsPoint(point)) {
        setJoyStickDirection(JOYSTICK_RIGHT);
    } else {
        // Outside the controls a touch counts just as the start of a fury swipe, which needs a
        // hero under the player's control who is slicing. The mark is cleared so that the swipe
        // begins without an old direction.
        Hero* player = hero.get();
        if (isControlledMentorStage() || !player || !player->furySlicing) {
            return false;
        }
        player->sliceMark = 0;
        return true;
    }
    // Either half leads here and the side isn't recorded, so left followed quickly by right is a
    // double tap as well.
    doubleClickCheck();
    if (isFirstBattleLessonOn()) {
        // Phase 1 hides panel 2, phase 2 hides panel 3, and 0 stands for no panel in other phases.
        const int panel = guidePhase == 1 ? JOYSTICK_PANEL_PHASE_1 : guidePhase == 2 ? JOYSTICK_PANEL_PHASE_2 : 0;
        if (panel != 0) {
            hidePanelAndResume(GuideLayer::s_ptrGuideLayer.get(), panel);
        }
    }
    return true;
}

// Tries two ways in turn: a strike at once on a target in its oneKillState, then a dash to a
// target further off. Both need at least one point of flashKillPower, which is spent in
// startFlashKill and not here.
void BattleScene::flashKillTouched() {
    Hero* player = hero.get();
    if (isControlledMentorStage() || !player || player->flashKillPower < 1) {
        return;
    }
    GuideLayer* lesson = flashKillLesson();
    bool found = player->findFirstFlashKillTarget();
    if (!found && GuideLayer::isFlashKillLessonDue()) {
        // During the lesson a plain attack target will do when no flash-kill target is found.
        found = player->findAttackTarget(-1, false);
    }
    if (found) {
        // The target may be a unit of another kind, in which case the cast gives null and the
        // strike is passed over.
        auto* soldier = dynamic_cast<Soldier*>(player->target.get());
        // Finding a target is enough to hide the strike panel and resume, even if the checks below
        // turn the strike down and the dash is tried.
        hidePanelAndResume(lesson, FLASH_KILL_STRIKE_PANEL);
        if (soldier && soldier->oneKillState && !player->isUsingSkill()) {
            startFlashKill(*player, *soldier, true);
            return;
        }
    }
    // This search may choose a different target from the one above, so the target is read and cast
    // again afterwards.
    if (!player->flashKillEnabled || !player->findAttackTarget(FLASH_KILL_DASH_REACH, true)) {
        return;
    }
    auto* soldier = dynamic_cast<Soldier*>(player->target.get());
    if (!soldier) {
        return;
    }
    // The room between the hero's right edge and the soldier's left edge, less 20 px. A hero at
    // 200 with half width 30 and a soldier at 600 with half width 40 give 560 - 230 - 20 = 310, a
    // dash of 0.0775 s.
    float gap = (soldier->getPositionX() - soldier->halfWidth) - (player->getPositionX() + player->halfWidth) -
                FLASH_KILL_DASH_ROOM;
    if (lesson) {
        hidePanelAndResume(lesson, FLASH_KILL_DASH_PANEL + walkthroughPanelIndex);
        // Counts the lesson's dashes, so that the first hides panel 6, the second panel 7 and so
        // on.
        walkthroughPanelIndex += 1;
    }
    // Within attack range no dash is needed. For a range of zero or more this also catches a
    // negative gap, which would otherwise give the move a negative time.
    if (gap <= static_cast<float>(player->attackRange)) {
        gap = 0;
    }
    if (gap == 0) {
        startFlashKill(*player, *soldier, false);
        return;
    }
    // The soldier or the scene may go during the dash, so both are held weakly and checked on
    // arrival; a dash that arrives to nothing costs no power. The hero runs the action himself,
    // hence the plain pointer.
    const engine::WeakRef<UnitInterface> struck(soldier);
    const engine::WeakRef<BattleScene> scene(this);
    player->runAction(engine::Sequence::create(
        engine::MoveBy::create(gap / FLASH_KILL_DASH_SPEED, engine::Vec2(gap, 0)),
        engine::CallFunc::create([player, struck, scene] {
            if (BattleScene* running = scene.get(); running && struck.get()) {
                running->startFlashKill(*player, *struck.get(), false);
            }
        })));
}

// Puts the hero into his flash-kill state, names the victim and spends one point of power. atOnce
// marks the strike without a dash, which also sets the scheduler's time scale to 1 and takes down
// the soldier's hint.
void BattleScene::startFlashKill(Hero& player, UnitInterface& soldier, bool atOnce) {
    if (atOnce) {
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    }
    const int32_t state = player.getFlashKillState();
    // The state doubles as the index into ARMATURE_STATE, so getFlashKillState must give a number
    // inside that table.
    player.setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], false);
    player.flashKillTarget = &soldier;
    if (atOnce) {
        soldier.setHintImage(false);
    }
    player.flashKillPower -= 1;
    if (dashBoard) {
        dashBoard->setFlashKillPowerBlock();
    }
}

// While the hero slices, the finger draws swipes; otherwise it slides between the joystick's
// halves. On a controlled mentor stage player is null, so just the joystick part runs.
void BattleScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Hero* player = isControlledMentorStage() ? nullptr : hero.get();
    const bool slicing = player && player->furySlicing;
    // Once the finger has slid off both halves, it can't steer again by sliding back: it has to be
    // lifted first, as onTouchEnded clears the flag.
    if (player && joyStickSlidOff && !slicing) {
        return;
    }
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (slicing) {
        if (furyKillStreak) {
            furyKillStreak->setPosition(point);
        }
        slicePoint = point;
        sliceDelta = touch->getDelta();
        // A swipe is counted when the x movement turns, not on every move. Movements of 5, -3 and
        // -4 count a left swipe at -3 and nothing at -4. A last movement of zero lets either
        // direction count, which is how the first move after a reset starts a swipe.
        if (lastSliceDelta.x >= 0 && sliceDelta.x < 0) {
            player->sliceMark = 1;
            player->sliceFacing = true;
            player->furySwipeId += 1;
        } else if (lastSliceDelta.x <= 0 && sliceDelta.x > 0) {
            player->sliceMark = 2;
            player->sliceFacing = false;
            player->furySwipeId += 1;
        }
        // Kept for the comparison on the next move, so it must follow the tests above.
        lastSliceDelta = sliceDelta;
        return;
    }
    if (joyStickLeftRect.containsPoint(point)) {
        setJoyStickDirection(JOYSTICK_LEFT);
    } else if (joyStickRightRect.containsPoint(point)) {
        setJoyStickDirection(JOYSTICK_RIGHT);
    } else {
        setJoyStickDirection(JOYSTICK_NONE);
        joyStickSlidOff = true;
    }
}

void BattleScene::onTouchEnded(engine::Touch*, engine::Event*) {
    setJoyStickDirection(JOYSTICK_NONE);
    joyStickSlidOff = false;
    resetFuryKillStat();
}

void BattleScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled touch is treated as a lifted finger; otherwise the hero would keep the last
    // direction.
    onTouchEnded(touch, event);
}

// Places the controls by the dashboard's widgets, so the dashboard must already stand in its final
// place. Without one, the places come back as the origin with no size.
void BattleScene::initJoyStick() {
    joyStickBackground = Util::createFrameSprite(BACKGROUND_FRAME);
    joyStickLeft = Util::createFrameSprite(LEFT_BUTTON_FRAME);
    joyStickRight = Util::createFrameSprite(RIGHT_BUTTON_FRAME);
    for (engine::Sprite* picture : {joyStickBackground, joyStickLeft, joyStickRight}) {
        addChild(picture, JOYSTICK_Z_ORDER);
    }
    // Needs the pictures to exist, as it brings both halves to their normal scale.
    setJoyStickDirection(JOYSTICK_NONE);

    const WidgetPlace skill1 = placeOf(dashBoard ? dashBoard->skillButton1 : nullptr, *this);
    const WidgetPlace skill2 = placeOf(dashBoard ? dashBoard->skillButton2 : nullptr, *this);
    const WidgetPlace bottle = placeOf(dashBoard ? dashBoard->hpBottleButton : nullptr, *this);
    flashKillButton = Util::createFrameSprite(FLASH_KILL_BUTTON_FRAME);
    addChild(flashKillButton, JOYSTICK_Z_ORDER);
    flashKillButton->setPosition(skill1.position.x, bottle.position.y);
    const engine::Size button = flashKillButton->getContentSize();
    // The button stands at the centre of this area, which onTouchBegan tests whether or not the
    // button is visible.
    flashKillButtonRect = engine::Rect(skill1.position.x - button.width / 2, bottle.position.y - button.height / 2,
                                       button.width, button.height);
    flashKillEffect = engine::Sprite::create();
    flashKillEffect->setScale(FLASH_KILL_EFFECT_SCALE);
    flashKillEffect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // As a child of the button, the glow is hidden and shown along with it.
    flashKillButton->addChild(flashKillEffect);
    flashKillEffect->setPosition(button.width / 2, button.height / 2);
    // The looping animation is just made and kept here; setForwardButtonEffect runs it.
    flashKillEffectAction = Util::CreateAnimationAction(FLASH_KILL_EFFECT_FRAMES, FLASH_KILL_EFFECT_PREFIX,
                                                        FLASH_KILL_EFFECT_FRAME_TIME, true);
    flashKillButton->setVisible(false);

    // The plate's left margin mirrors the second skill button's margin on the right.
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const engine::Size left = joyStickLeft->getContentSize();
    // With a view 1280 wide and the second skill button centred at 1180 and 80 wide, its right
    // edge is at 1220 and the margin is 60.
    const float margin = std::trunc(width - (skill2.position.x + skill2.size.width * 0.5f));
    const float bottom = std::trunc(skill2.position.y - skill2.size.height * 0.5f);
    // The distance between the centres of the two halves, cut to whole pixels: a plate 200 wide
    // gives 214.
    const int gap = static_cast<int>(joyStickBackground->getContentSize().width + JOYSTICK_GAP);
    const float y = bottom + left.height / 2;
    const float leftX = margin + left.width / 2;
    joyStickLeft->setPosition(leftX, y);
    joyStickRight->setPosition(leftX + static_cast<float>(gap), y);
    joyStickBackground->setPosition(leftX + static_cast<float>(gap / 2), y);
    // Chosen so that the two areas meet midway between the halves without overlap. With margin 60,
    // halves 100 wide and a gap of 214, leftX is 110 and this is 207: the left area covers 10 to
    // 217, the right one 217 to 424, which is 50 beyond the right picture's edge.
    const float halfWidth = left.width / 2 + JOYSTICK_TOUCH_MARGIN + static_cast<float>(gap) / 2;
    const float height = left.height + 2 * JOYSTICK_TOUCH_MARGIN;
    joyStickLeftRect = engine::Rect(margin - JOYSTICK_TOUCH_MARGIN, bottom - JOYSTICK_TOUCH_MARGIN, halfWidth, height);
    joyStickRightRect = engine::Rect(leftX + static_cast<float>(gap) / 2, bottom - JOYSTICK_TOUCH_MARGIN, halfWidth,
                                     height);
}

// Stores the direction even without a hero, then updates the pictures and the hero's backing off.
// Left lets a back-off go on, while right and none end it and make it ready again.
void BattleScene::setJoyStickDirection(JoyStick_Direction direction) {
    joyStickDirection = direction;
    Hero* player = isControlledMentorStage() ? nullptr : hero.get();
    const auto scale = [this](float leftScale, float rightScale) {
        if (joyStickLeft) {
            joyStickLeft->setScale(leftScale);
        }
        if (joyStickRight) {
            joyStickRight->setScale(rightScale);
        }
    };
    const auto endBackOff = [player] {
        if (player) {
            player->stopActionByTag(BACK_OFF_ACTION_TAG);
            player->backOffReady = true;
        }
    };
    switch (direction) {
    case JOYSTICK_LEFT:
        scale(JOYSTICK_CLICK_SCALE, 1.f);
        break;
    case JOYSTICK_RIGHT:
        scale(1.f, JOYSTICK_CLICK_SCALE);
        endBackOff();
        break;
    case JOYSTICK_NONE:
        // Letting go during a fury slice leaves the pictures and the back-off as they are; the
        // direction has already been cleared.
        if (player && player->furySlicing) {
            break;
        }
        scale(1.f, 1.f);
        endBackOff();
        break;
    }
}

void BattleScene::setJoyStickVisible(bool visible) {
    // Hides just the pictures: the touch areas go on working, and the flash-kill button has its
    // own switch.
    for (engine::Node* picture : {joyStickLeft, joyStickRight, joyStickBackground}) {
        if (picture) {
            picture->setVisible(visible);
        }
    }
}

void BattleScene::doubleClickCheck() {
    // The second tap in time asks for the dash. The timer is left running and finds no tap pending
    // when it fires, so the request survives it.
    if (tapPending) {
        tapPending = false;
        dashRequested = true;
        return;
    }
    // A timer from an earlier double tap may still be running. With taps at 0, 0.1 and 0.15 s it
    // would fire at 0.2 and drop the third tap after 0.05 s; restarted, it fires at 0.35.
    unschedule(DOUBLE_TAP_KEY);
    scheduleOnce([this](float dt) { doubleClickCheck(dt); }, DOUBLE_TAP_TIME, DOUBLE_TAP_KEY);
    tapPending = true;
}

void BattleScene::doubleClickCheck(float) {
    // The timer's end: a tap still pending stayed single, so it is forgotten together with any
    // dash request.
    if (tapPending) {
        tapPending = false;
        dashRequested = false;
    }
}

void BattleScene::resetFuryKillStat() {
    if (Hero* player = isControlledMentorStage() ? nullptr : hero.get()) {
        player->sliceMark = 0;
    }
    // With the last movement at zero, the next swipe counts from its first sideways move,
    // whichever way it goes.
    lastSliceDelta = engine::Vec2();
    sliceDelta = engine::Vec2();
    slicePoint = engine::Vec2();
}

void BattleScene::setForwardButtonEffect(bool on) {
    m_bForwardButtonEffect = on;
    if (flashKillButton) {
        flashKillButton->setVisible(on);
    }
    if (!flashKillEffect) {
        return;
    }
    // Most units ask this every frame with the effect long stopped: the action manager is asked only
    // while the effect's animation may run.
    if (m_bFlashKillEffectMayRun) {
        // The same action object is run again below, so its earlier run has to be stopped first. A
        // call with true while the glow plays therefore starts it afresh.
        flashKillEffect->stopAllActions();
        m_bFlashKillEffectMayRun = false;
    }
    if (on && flashKillEffectAction) {
        flashKillEffect->runAction(flashKillEffectAction.get());
        m_bFlashKillEffectMayRun = true;
    }
}
