/*
 * Gives the escorted cart its picture, hit points, hint and end. The constructor fills the hit
 * points first, because init builds the bar from them. Hits lower hp and update or hide the bar,
 * but do not start the end sequence: that is a separate call to removeAfterDead. Arrival and
 * destruction are passed on as flags on EnemyCreateManager, arrival also as a stage goal report.
 */
#include "game/bosses/VessaranPrisonCar.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

constexpr float BOSS_ENTRY_DELAY = 0.7f;
constexpr float REMOVE_FADE_TIME = 1.5f;
constexpr float SHOWN_BOSS_SCALE = 0.7f;
const engine::Vec2 HP_BAR_POSITION(0, 240);
// The hint: its picture's scale, the text's size, where it stands as shares of the visible size, and
// its pulses.
constexpr float HINT_SCALE = 0.5f;
constexpr float HINT_FONT_SIZE = 38.f;
constexpr float HINT_X_SHARE = 0.5f;
constexpr float HINT_Y_SHARE = 0.75f;
constexpr unsigned int HINT_PULSES = 3;
constexpr float HINT_PULSE_SCALE = 1.2f;
constexpr float HINT_PULSE_STEP_TIME = 0.3f;

} // namespace

VessaranPrisonCar* VessaranPrisonCar::create() {
    return engine::initAndAutorelease(new VessaranPrisonCar());
}

VessaranPrisonCar::VessaranPrisonCar() {
    maxHp = CAR_HP;
    hp = CAR_HP;
}

bool VessaranPrisonCar::init() {
    if (!AttackTarget::init()) {
        return false;
    }
    if (engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(ARMATURE_FILE)) {
        armature = engine::Armature::create(ARMATURE_NAME);
    }
    if (armature) {
        const engine::Bone* bone = armature->getBone(ANCHOR_BONE);
        const engine::Size& size = armature->getContentSize();
        // The anchor is a share of the content size, so the bone's offset is divided by it: a bone
        // at x 50 in a picture 200 wide moves the anchor by 0.25. With an empty size that would
        // divide by zero, so the anchor stays as it was.
        if (bone && size.width > 0 && size.height > 0) {
            armature->setAnchorPoint(
                armature->getAnchorPoint() +
                engine::Vec2(bone->position.x / size.width, bone->position.y / size.height));
        }
        armature->getAnimation()->play("run");
        armature->setScale(ARMATURE_SCALE);
        addChild(armature);
        // Scaling leaves the armature's own content size alone, so the car's is scaled by hand:
        // 500 wide gives 200.
        setContentSize(engine::Size(size.width * ARMATURE_SCALE, size.height * ARMATURE_SCALE));
    } else {
        engine::log("VessaranPrisonCar: no armature %s; the car has no picture", ARMATURE_NAME);
    }
    initHpBar();
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    return true;
}

void VessaranPrisonCar::onExit() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(ARMATURE_FILE);
    AttackTarget::onExit();
}

// --- the bar

void VessaranPrisonCar::initHpBar() {
    hpBar.attach(this, HP_BAR_POSITION, hp, maxHp);
}

void VessaranPrisonCar::setHpBarStatus() {
    hpBar.show(hp, maxHp);
}

// --- hits

bool VessaranPrisonCar::isUnitInScreen(int margin) const {
    const engine::Node* parent = getParent();
    // World x takes in the parent's offset; without a parent the car's own x stands in.
    const float x = parent ? parent->convertToWorldSpace(getPosition()).x : getPositionX();
    return x > 0 && x < engine::Director::getInstance()->getVisibleSize().width + static_cast<float>(margin);
}

void VessaranPrisonCar::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
    // The clamp below keeps hp from going under 0, so a test for exactly 0 is enough.
    if (hp == 0) {
        return;
    }
    hp = std::max(0, hp - damage);
    // Tested before the hp check, so the destroying hit can bring the hint too.
    if (!isUnitInScreen(0)) {
        showHint();
    }
    if (hp > 0) {
        setHpBarStatus();
        return;
    }
    if (hpBar.background) {
        // Stopped first, so that no action still running on the bar can change it afterwards.
        hpBar.background->stopAllActions();
        hpBar.background->setVisible(false);
    }
}

void VessaranPrisonCar::showHint() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    // The tag marks a hint still on show; RemoveSelf at its end makes room for the next.
    if (!scene || scene->getChildByTag(HINT_TAG)) {
        return;
    }
    engine::Sprite* hint = Util::createFrameSprite("hookbosshint_back.png");
    if (!hint) {
        return;
    }
    hint->setScale(HINT_SCALE);
    if (engine::Label* text = engine::Label::createWithSystemFont(HINT_TEXT, "", HINT_FONT_SIZE)) {
        const engine::Size& size = hint->getContentSize();
        text->setPosition(size.width * 0.5f, size.height * 0.5f);
        hint->addChild(text);
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    scene->addChild(hint, HINT_Z_ORDER, HINT_TAG);
    hint->setPosition(visible.width * HINT_X_SHARE, visible.height * HINT_Y_SHARE);
    // ScaleTo targets are absolute: the first pulse grows from 0.5 to 1.2, and each ends at 1, not
    // at HINT_SCALE. Three pulses of 0.6 s keep the hint up for 1.8 s.
    engine::FiniteTimeAction* pulse =
        engine::Sequence::create(engine::ScaleTo::create(HINT_PULSE_STEP_TIME, HINT_PULSE_SCALE),
                                 engine::ScaleTo::create(HINT_PULSE_STEP_TIME, 1.f));
    hint->runAction(
        engine::Sequence::create(engine::Repeat::create(pulse, HINT_PULSES), engine::RemoveSelf::create()));
}

// --- arrival and destruction

void VessaranPrisonCar::checkCarPosition() {
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    if (getPositionX() > ARRIVAL_X) {
        spawner->carArrived = false;
        return;
    }
    spawner->carArrived = true;
    if (BattleField* field = BattleScene::runningField()) {
        field->checkStageGoal(StageConfigBaseInfor::GoalEscortPrisonCar, 0, 1);
    }
}

void VessaranPrisonCar::removeAfterDead() {
    // Call this once per car: a repeat stops the sequence below and starts it over, delaying the
    // bosses or bringing a second pair.
    stopAllActions();
    EnemyCreateManager::getInstance()->carDestroyed = true;
    if (armature) {
        armature->getAnimation()->play("dead");
    }
    // The sequence runs on the car itself, so the captured pointer is used only while the car
    // exists.
    const auto bossesEnter = [this] {
        engine::Node* field = getParent();
        if (!field) {
            return;
        }
        for (Boss::BossType kind : {Boss::VessaranType, Boss::VessaranDemonType}) {
            Boss* boss = Boss::createBoss(kind, false);
            if (!boss) {
                continue;
            }
            boss->setScale(SHOWN_BOSS_SCALE);
            field->addChild(boss, getLocalZOrder());
            boss->setPosition(getPositionX(), BattleField::GROUND_Y);
            boss->setState(Boss::BossStateSkill3, Boss::ARMATURE_STATE.at(Boss::BossStateSkill3), false);
            // Only the demon form is sent to idle, after a delay as long as its entry animation.
            if (kind == Boss::VessaranDemonType) {
                const float entry = boss->getActionDuration(Boss::ARMATURE_STATE.at(Boss::BossStateSkill3));
                boss->runAction(engine::Sequence::create(
                    engine::DelayTime::create(entry), engine::CallFunc::create([boss] {
                        boss->setState(UnitInterface::UnitStateIdle, "", true);
                    })));
            }
        }
    };
    // The bosses appear at 0.7 s, before the fade starts; the car is gone at 2.2 s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(BOSS_ENTRY_DELAY), engine::CallFunc::create(bossesEnter),
        engine::FadeOut::create(REMOVE_FADE_TIME), engine::RemoveSelf::create(true)));
}
