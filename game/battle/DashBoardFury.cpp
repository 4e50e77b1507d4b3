// The HUD's fury gauge, the special-attack button and the fury kill's slice panel and cartoon.
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/director/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/units/UnitInterface.h"

namespace {

constexpr float FULL_FURY = 100.f;
constexpr const char* FURY_GAUGE_PICTURE = "Dash_SpecialBack.png";
constexpr const char* FURY_READY_ARMATURE = "BattleArmature_3";
constexpr const char* FURY_CARTOON_ARMATURE = "nuzhan";
constexpr const char* FURY_EFFECT_FRAMES = "FuryKillEffect";
constexpr int FURY_EFFECT_FRAME_COUNT = 10;
constexpr float FURY_EFFECT_FRAME_TIME = 0.04f;
constexpr float FURY_EFFECT_RAISE = 68.f;
constexpr int FURY_CARTOON_Z_ORDER = 65534;
constexpr const char* FURY_SLICE_PICTURE = "FuryKillBG2.png";
constexpr const char* FURY_SHOUT = "Audio/BattleField/Hero/fury_kill_shout";
// The tutorial's finger beside the hero: where it starts, how it sweeps and for how long it stays.
constexpr const char* GUIDE_FINGER_PICTURE = "tutorial_finger.png";
constexpr int GUIDE_FINGER_Z_ORDER = 99999;
const engine::Vec2 GUIDE_FINGER_OFFSET(200, 40);
const engine::Vec2 GUIDE_FINGER_SWEEP(250, 0);
constexpr float GUIDE_FINGER_SWEEP_TIME = 0.5f;
// Each sweep takes 0.5 seconds out and 0.5 back, so 20 would last 20 seconds. The lifetime below
// removes the finger after 8, and the sweeps merely have to outlast it.
constexpr unsigned int GUIDE_FINGER_SWEEPS = 20;
constexpr float GUIDE_FINGER_LIFETIME = 8.f;
constexpr Player::GuideStep GUIDE_BATTLE_SPECIAL_ATTACK = 1;
constexpr int FURY_GUIDE_PANEL = 5;

void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// Looks at the node's own flag and at whether it has a parent, not at the visibility of the nodes
// above it.
bool isShownOnHud(const engine::Node* node) {
    return node && node->getParent() && node->isVisible();
}

} // namespace

// Stacks the fury pieces around the special-attack button: gauge and ready picture one layer below
// it, the effect one above, the armature two above. Without that button nothing is built, and the
// other fury methods find a null gauge.
void DashBoard::initFuryNodes() {
    if (!specialAttackButton) {
        return;
    }
    engine::Sprite* gaugePicture = engine::Sprite::createWithSpriteFrameName(FURY_GAUGE_PICTURE);
    furyGauge = gaugePicture ? engine::ProgressTimer::create(gaugePicture) : nullptr;
    furyReadyBack = engine::Sprite::createWithSpriteFrameName(FURY_GAUGE_PICTURE);
    furyReadyArmature = engine::Armature::create(FURY_READY_ARMATURE);
    const engine::Vec2 at = positionOnHud(specialAttackButton);
    const int z = specialAttackButton->getLocalZOrder();
    if (furyGauge) {
        furyGauge->setType(engine::ProgressTimer::Type::RADIAL);
        furyGauge->setVisible(false);
        furyGauge->setPosition(at);
        addChild(furyGauge, z - 1);
    }
    if (furyReadyBack) {
        furyReadyBack->setPosition(at);
        addChild(furyReadyBack, z - 1);
    }
    // The effect is held by the HUD and only attached here, so it may be absent like the others
    // and is tested too.
    if (furyReadyEffect) {
        furyReadyEffect->setPosition(at + engine::Vec2(0, FURY_EFFECT_RAISE));
        addChild(furyReadyEffect.get(), z + 1);
        furyReadyEffect->runAction(Util::CreateAnimationAction(FURY_EFFECT_FRAME_COUNT, FURY_EFFECT_FRAMES,
                                                               FURY_EFFECT_FRAME_TIME, true));
    }
    if (furyReadyArmature) {
        furyReadyArmature->setPosition(at);
        addChild(furyReadyArmature, z + 2);
        // The armature is the HUD's own child, so the callback can hold a plain this. The cartoon
        // hangs on the scene and needs a weak reference instead.
        furyReadyArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                animationEvent(armature, type, name);
            });
    }
    const Hero* battleHero = hero.get();
    initFuryKillProgress(FURY_FILL_TIME, battleHero ? battleHero->furyGaugeStart : 0.f);
}

// Restarts the gauge from a given percentage and returns the button to its charging look: visible
// but locked, with the ready pieces hidden. Filling ends in onFuryFull.
void DashBoard::initFuryKillProgress(float seconds, float fromPercent) {
    if (!furyGauge) {
        return;
    }
    // Without this an earlier run would go on beside the new one and could call onFuryFull too
    // soon.
    furyGauge->stopAllActions();
    furyGauge->setVisible(true);
    furyGauge->setPercentage(fromPercent);
    furyGauge->runAction(
        engine::Sequence::create(engine::ProgressFromTo::create(seconds, fromPercent, FULL_FURY),
                                 engine::CallFunc::create([this] { onFuryFull(); })));
    if (specialAttackButton) {
        specialAttackButton->setVisible(true);
        specialAttackButton->setTouchEnabled(false);
    }
    showNode(furyReadyEffect.get(), false);
    showNode(furyReadyBack, false);
    showNode(furyReadyArmature, false);
    // Comes after the button was locked, so the remembered state is false here.
    saveFuryKillPreState();
}

// Swaps the gauge for the ready pieces and unlocks the button. furyReadyEffect is not shown here,
// and as long as it is hidden a press does not start the fury kill.
void DashBoard::onFuryFull() {
    if (furyReadyArmature) {
        furyReadyArmature->setVisible(true);
        furyReadyArmature->getAnimation()->playWithIndex(0);
    }
    showNode(furyReadyBack, true);
    showNode(furyGauge, false);
    if (specialAttackButton) {
        specialAttackButton->setTouchEnabled(true);
    }
}

// Adds points by restarting the fill from the raised value. A full gauge ignores them.
void DashBoard::addFuryKillPoint(int points) {
    const float now = getFuryPercent();
    if (!furyGauge || now >= FULL_FURY) {
        return;
    }
    // The remaining time is scaled so that the speed stays the same: 40 percent plus 10 points
    // continues from 50 with half of FURY_FILL_TIME. A sum above 100 is cut to 100 with a run of 0
    // seconds, which still passes through onFuryFull.
    const float raised = now + static_cast<float>(points);
    if (raised > FULL_FURY) {
        initFuryKillProgress(0.f, FULL_FURY);
    } else {
        initFuryKillProgress((FULL_FURY - raised) * FURY_FILL_TIME / FULL_FURY, raised);
    }
}

float DashBoard::getFuryPercent() const {
    // A HUD without a gauge reads as 0. The full gauge is only hidden, so it keeps reading 100
    // until the next restart.
    return furyGauge ? furyGauge->getPercentage() : 0.f;
}

// A missing button is remembered as not touchable.
void DashBoard::saveFuryKillPreState() {
    specialTouchableBeforeFury = specialAttackButton && specialAttackButton->isTouchEnabled();
}

// --- the press

void DashBoard::specialAttackButtonCallback(engine::Ref*, TouchType type) {
    if (!isBattlePressAccepted(type)) {
        return;
    }
    // The first accepted press finishes the tutorial step, lets the director run again and shows
    // the finger, so this branch is not meant to repeat once the step is finished.
    if (!GuideLayer::isStepFinished(GUIDE_BATTLE_SPECIAL_ATTACK)) {
        if (GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get()) {
            guide->hidePanel(FURY_GUIDE_PANEL);
        }
        GuideLayer::finishStep(GUIDE_BATTLE_SPECIAL_ATTACK);
        engine::Director::getInstance()->resume();
        showGuideFinger();
    }
    if (isShownOnHud(furyReadyEffect.get())) {
        startFuryKill();
    }
    if (Achievement* achievement = Achievement::ofProfile(Achievement::FURY_KILL_NUM_SLOT)) {
        achievement->furyKillNumAchievement();
    }
}

// Shows a finger sweeping beside the hero. It is a child of the battlefield, not of the HUD, and
// starts from the hero's position at this moment without following it.
void DashBoard::showGuideFinger() {
    BattleField* field = BattleScene::runningField();
    const Hero* battleHero = hero.get();
    engine::Sprite* finger =
        field && battleHero ? engine::Sprite::createWithSpriteFrameName(GUIDE_FINGER_PICTURE) : nullptr;
    if (!finger) {
        return;
    }
    field->addChild(finger, GUIDE_FINGER_Z_ORDER);
    finger->setPosition(battleHero->getPosition() + GUIDE_FINGER_OFFSET);
    // Sweeping and the timed removal run side by side; one after the other, the finger would stay
    // until all its sweeps were done.
    finger->runAction(engine::Spawn::create(
        engine::Repeat::create(
            engine::Sequence::create(engine::MoveBy::create(GUIDE_FINGER_SWEEP_TIME, GUIDE_FINGER_SWEEP),
                                     engine::MoveBy::create(GUIDE_FINGER_SWEEP_TIME, -GUIDE_FINGER_SWEEP)),
            GUIDE_FINGER_SWEEPS),
        engine::Sequence::create(engine::DelayTime::create(GUIDE_FINGER_LIFETIME),
                                 engine::RemoveSelf::create())));
}

// Clears the screen, puts the hero into the fury kill and opens the slice panel.
void DashBoard::startFuryKill() {
    Util::playSound(FURY_SHOUT);
    if (furyCartoon) {
        furyCartoon->setVisible(true);
        furyCartoon->getAnimation()->playWithIndex(0);
    }
    // Must come before the hero starts and the panel opens, because it sets the slice counts of
    // the hero and the enemies to 0.
    resetScreenInFuryKill(false);
    if (Hero* battleHero = hero.get()) {
        battleHero->setFuryKill();
    }
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->resetFuryKillStat();
    }
    showFuryKillSlice();
    showNode(furyReadyEffect.get(), false);
    showNode(furyReadyBack, false);
    showNode(specialAttackButton, false);
    // Skill and summon cool-downs stand still from here on; resumeProgressRunning is the
    // counterpart that sets them going again.
    pauseProgressRunning();
}

// --- the slice panel and the cartoon

void DashBoard::initFuryKillSlice() {
    showNode(furySliceBack, false);
    showNode(furySliceCounter, false);
    showNode(furySliceTitle, false);
    // On a controlled stage the timer is not created, and showFuryKillSlice then leaves the whole
    // panel hidden.
    if (BattleScene::isControlledMentorStage() || !furySliceBack || !furySliceBack->getParent()) {
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(FURY_SLICE_PICTURE);
    furySliceTimer = picture ? engine::ProgressTimer::create(picture) : nullptr;
    if (!furySliceTimer) {
        return;
    }
    furySliceTimer->setType(engine::ProgressTimer::Type::BAR);
    // A midpoint at the bottom and a change rate in y alone make the bar grow upwards at full
    // width.
    furySliceTimer->setMidpoint(engine::Vec2(0, 0));
    furySliceTimer->setBarChangeRate(engine::Vec2(0, 1));
    furySliceTimer->setPosition(furySliceBack->getPosition());
    furySliceTimer->setVisible(false);
    // One layer below the counter, so the number is drawn over the bar.
    furySliceBack->getParent()->addChild(furySliceTimer,
                                         furySliceCounter ? furySliceCounter->getLocalZOrder() - 1 : 0);
}

// Opens the panel and lets the bar fill once over the slice time, which the hero's talent
// lengthens by its value in seconds. The end of that run hides all four pieces again.
void DashBoard::showFuryKillSlice() {
    if (!furySliceTimer) {
        return;
    }
    const Hero* battleHero = hero.get();
    furySliceTimer->setVisible(true);
    showNode(furySliceBack, true);
    showNode(furySliceCounter, true);
    if (furySliceCounter) {
        // The count is read once, at opening; this method does not follow later slices.
        furySliceCounter->setString(Util::TtoS(battleHero ? battleHero->sliceCount : 0));
    }
    showNode(furySliceTitle, true);
    const float seconds =
        FURY_SLICE_TIME + static_cast<float>(battleHero ? battleHero->talentFuryKillTime : 0);
    furySliceTimer->runAction(engine::Sequence::create(engine::ProgressFromTo::create(seconds, 0.f, 100.f),
                                                       engine::CallFunc::create([this] {
                                                           showNode(furySliceTimer, false);
                                                           showNode(furySliceBack, false);
                                                           showNode(furySliceCounter, false);
                                                           showNode(furySliceTitle, false);
                                                       })));
}

// Prepares the cartoon hidden in the middle of the visible area, so startFuryKill only has to show
// and play it. Without a scene furyCartoon stays null, which startFuryKill tests.
void DashBoard::initFuryKillCartoon() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    furyCartoon = scene ? engine::Armature::create(FURY_CARTOON_ARMATURE) : nullptr;
    if (!furyCartoon) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    scene->addChild(furyCartoon, FURY_CARTOON_Z_ORDER);
    furyCartoon->setPosition(visible.width / 2, visible.height / 2);
    furyCartoon->setVisible(false);
    // The cartoon lives on the scene: a HUD gone before it hears nothing more.
    const engine::WeakRef<DashBoard> board(this);
    furyCartoon->getAnimation()->setMovementEventCallFunc(
        [board](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
            if (DashBoard* live = board.get()) {
                live->animationEvent(armature, type, name);
            }
        });
}

// Hides the HUD for a fury kill with false and brings it back with true. The slice counts are set
// to 0 both ways, so a caller that needs them must read them before the call.
void DashBoard::resetScreenInFuryKill(bool show) {
    if (BattleField* field = BattleScene::runningField()) {
        for (UnitInterface* enemy : field->enemyUnits) {
            enemy->furySliceCount = 0;
        }
    }
    if (Hero* battleHero = hero.get()) {
        battleHero->sliceCount = 0;
    }
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->setJoyStickVisible(show);
    }
    for (int slot = 0; slot < 2; ++slot) {
        const bool summonTimer =
            slot < static_cast<int>(summonTimers.size()) && summonTimers[static_cast<size_t>(slot)];
        const bool skillTimer =
            slot < static_cast<int>(skillTimers.size()) && skillTimers[static_cast<size_t>(slot)];
        // Buttons return only on slots that have an overlay, so empty slots and the buttons hidden
        // for solo mode stay hidden. The size tests matter because the lists can still be empty.
        showNode(summonButton(slot), show && summonTimer);
        showNode(skillButton(slot), show && skillTimer);
    }
    for (const std::vector<engine::ProgressTimer*>* timers : {&skillTimers, &summonTimers}) {
        for (engine::ProgressTimer* timer : *timers) {
            // An overlay whose run has reached 0 is passed over, so finished cool-downs do not
            // reappear over usable buttons.
            if (timer && timer->isRunning() && timer->getPercentage() > 0.f) {
                timer->setVisible(show);
                showNode(dynamic_cast<engine::Node*>(timer->getUserObject()), show);
            }
        }
    }
    showNode(hpBottleButton, show);
    showNode(hpDiamondButton, show);
    showNode(flashPowerBack, show);
    // The lines above have just shown both refill buttons; this call settles which one stays, by
    // the bottles left.
    if (show) {
        configHPButtonAndHPDiamondButton(false);
    }
    showNode(pauseButton, show);
    showNode(heroIcon, show);
    showNode(heroHpBack, show);
    // The boss pieces return only if the boss bar was in use, so battles without one do not gain
    // an empty bar.
    showNode(bossIcon, show && bossBarShown);
    showNode(bossHpBack, show && bossBarShown);
    // The combo is only hidden here, never shown again. Its count is kept, and the next counted
    // hit or a check that keeps the combo brings the pieces back.
    if (!show) {
        showNode(comboBack, false);
        showNode(comboTag, false);
        showNode(comboCounter, false);
        showNode(comboFire, false);
    }
}
