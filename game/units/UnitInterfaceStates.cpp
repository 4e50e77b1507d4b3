// The unit's state machine: the per-frame dispatch, the idle, run and attack handlers, the state change
// with its animation speeds, the attack cool-down, the hit reaction, death and removal.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Gorvash.h"
#include "game/heroes/Hero.h"
#include "game/heroes/TheldrinBear2.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"

#include <algorithm>

namespace {

// States above the shared five that the base handles by number.
constexpr int HERO_VICTORY_STATE = 6;
constexpr int HERO_BACK_OFF_STATE = 7;
constexpr int HERO_WHIRL_STATE = 14;
constexpr int HERO_FLASH_KILL_STATE_1 = 22;
constexpr int HERO_FLASH_KILL_STATE_2 = 23;

// A frame step never moves a unit by more than this many seconds' walk.
constexpr float MAX_RUN_STEP = 1.f / 15.f;
// A unit that has run this long may attack at once.
constexpr float RUN_TIME_RESETS_COOL_DOWN = 0.3f;
// Seconds a long hit animation of an enemy is squeezed into.
constexpr float ENEMY_HIT_ANIMATION_TIME = 0.33f;

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// While a flash-kill chance is open the scheduler runs at a scale just off 1.
bool isAtNormalSpeed() {
    return scheduler()->getTimeScale() == 1.f;
}

// An action: a delay, then the function.
engine::Action* after(float seconds, const std::function<void()>& then) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(then));
}

// The animation names setState picks by reference: it runs for every unit on most frames, and mostly
// changes nothing.
const std::string ATTACKED_VARIANT = "attacked2";
const std::string DEAD_VARIANT = "dead3";
const std::string NOTHING_PLAYING = "skill3";
const std::string IDLE_VARIANT_2 = "idle2";
const std::string IDLE_VARIANT_3 = "idle3";

// Animation names are a few letters: compared here rather than through a library call.
bool isSameName(const std::string& a, const std::string& b) {
    const size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* const x = a.data();
    const char* const y = b.data();
    for (size_t i = 0; i < size; ++i) {
        if (x[i] != y[i]) {
            return false;
        }
    }
    return true;
}

// The bear form's skeleton (a boss's) faces the other way: its turns are mirrored.
bool isDrawnMirrored(const UnitInterface* unit) {
    return unit->isMentor && dynamic_cast<const TheldrinBear2*>(unit) != nullptr;
}

} // namespace

float UnitInterface::worldWidth() {
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    return static_cast<float>(scene ? scene->worldWidth : BattleScene::WORLD_WIDTH);
}

// --- per frame

void UnitInterface::onUpdate(float dt) {
    switch (state) {
    case UnitStateIdle:
        switchForwardButtonEffectOff(isHero && isAtNormalSpeed());
        handleIdleState();
        break;
    case UnitStateRun:
    case HERO_BACK_OFF_STATE:
    case HERO_WHIRL_STATE:
        switchForwardButtonEffectOff(isHero && isAtNormalSpeed());
        handleRunState(dt);
        break;
    case UnitStateAttacked:
        switchForwardButtonEffectOff(isHero && isAtNormalSpeed());
        if (isAssasinationTarget()) {
            handleIdleState();
        }
        break;
    case HERO_FLASH_KILL_STATE_1:
    case HERO_FLASH_KILL_STATE_2:
        break;
    default:
        switchForwardButtonEffectOff(isAtNormalSpeed());
        break;
    }
    if (gorvashDebuff) {
        gorvashDebuffTime += dt;
        if (gorvashDebuffTime >= Gorvash::SKILL2_LAST_TIME) {
            gorvashDebuff = false;
            gorvashDebuffTime = 0;
            if (engine::Node* effect = gorvashDebuffEffect.get()) {
                effect->removeFromParent();
            }
            gorvashDebuffEffect.reset();
        }
    }
    if (isHero || controlled) {
        handleRedAlert();
    }
}

void UnitInterface::switchForwardButtonEffectOff(bool when) const {
    if (when && BattleScene::s_ptrBattleScene) {
        BattleScene::s_ptrBattleScene->setForwardButtonEffect(false);
    }
}

void UnitInterface::handleRedAlert() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    // A unit without a maximum has no share of it to warn about.
    if (maxHp <= 0 || static_cast<float>(hp) * 100.f / static_cast<float>(maxHp) > 30.f) {
        scene->hideRedAlert();
    } else {
        scene->showRedAlert();
    }
}

bool UnitInterface::handleIdleState() {
    runTime = 0;
    return handleAttackState();
}

void UnitInterface::handleRunState(float dt) {
    dt = std::min(dt, MAX_RUN_STEP);
    engine::Vec2 position(getPositionX() + static_cast<float>(facing * speed) * dt, getPositionY());
    if ((isHero || controlled) && skeleton) {
        const bool keepsFacing = state == HERO_BACK_OFF_STATE || state == HERO_WHIRL_STATE;
        const bool facesRight = facing == 1;
        skeleton->setRotationSkewY(keepsFacing || facesRight != isDrawnMirrored(this) ? 0.f : 180.f);
    }
    getAppropriatePosition(position);
    setPosition(position);
    runTime += dt;
    if (runTime > RUN_TIME_RESETS_COOL_DOWN) {
        if (m_nCoolDownsUnstopped > 0) {
            stopCoolDown();
        }
        attackReady = true;
    }
}

bool UnitInterface::handleAttackState() {
    if (!findAttackTarget(-1, false)) {
        standingSearch = StandingSearch::NotFound;
        return false;
    }
    return handleTargetFound();
}

bool UnitInterface::handleTargetFound() {
    standingSearch = StandingSearch::Unknown;
    if (!isUnitInFrontOfFort()) {
        setStateKeepingSearch(UnitStateRun);
        return false;
    }
    if (attackReady) {
        setState(UnitStateAttack, STATE_ANIMATION, true);
        return true;
    }
    if (!isHero && !isAutoControlled) {
        setStateKeepingSearch(UnitStateIdle);
        return false;
    }
    standingSearch = StandingSearch::Found;
    return false;
}

void UnitInterface::setStateKeepingSearch(int newState) {
    const engine::SkeletonAnimationData* playing = skeleton ? skeleton->getCurrentAnimation(0) : nullptr;
    setState(newState, STATE_ANIMATION, true);
    // The same animation plays on: no animation listener ran, so nothing changed what the search found.
    if ((skeleton ? skeleton->getCurrentAnimation(0) : nullptr) == playing) {
        standingSearch = StandingSearch::Found;
    }
}

bool UnitInterface::isUnitInFrontOfFort() const {
    return getPositionX() <= worldWidth() - 130;
}

// --- state change

int UnitInterface::drawOtherPlainState(int current) {
    std::vector<int> states = {UnitStateAttack, UnitStateIdle, UnitStateRun};
    states.erase(std::remove(states.begin(), states.end(), current), states.end());
    return states[static_cast<size_t>(Util::random(0, 1))];
}

void UnitInterface::setState(int newState, const std::string& animationName, bool loop) {
    if (isInDeathState() || (state == HERO_VICTORY_STATE && isHero)) {
        return;
    }
    if (isSkeletonSkipped()) {
        return;
    }
    const std::string* name = &animationName;
    if (name->empty()) {
        if (newState < 0 || static_cast<size_t>(newState) >= ARMATURE_STATE.size()) {
            return; // only states 0 to 4 have a name of their own
        }
        name = &ARMATURE_STATE[static_cast<size_t>(newState)];
    }
    if (variantAnimation && newState == UnitStateAttacked && isAttacked2Supported()) {
        name = &ATTACKED_VARIANT;
    } else if (variantAnimation && newState == UnitStateDead && isDead3Supported()) {
        name = &DEAD_VARIANT;
    }
    if (newState == UnitStateAttacked) {
        loop = false;
    }
    const engine::SkeletonAnimationData* playing = skeleton ? skeleton->getCurrentAnimation(0) : nullptr;
    const std::string& current = playing && !playing->name.empty() ? playing->name : NOTHING_PLAYING;
    // The animation playing on, the usual case, asks nothing about the idle variants.
    const bool changes = !isSameName(current, *name) &&
                         !(newState == UnitStateIdle &&
                           (isSameName(current, IDLE_VARIANT_2) || isSameName(current, IDLE_VARIANT_3)));
    if (changes) {
        state = newState;
        if (skeleton) {
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, *name, loop);
            if (isHero || controlled) {
                skeleton->setRotationSkewY(isDrawnMirrored(this) ? 180.f : 0.f);
            }
        }
    }
    applyStateTimeScale();
}

void UnitInterface::applyStateTimeScale() {
    const Hero* hero = Hero::s_ptrHero;
    if (state != UnitStateAttacked && state != UnitStateDead) {
        // The death and hit timing leave such a state alone: only the fury kill's pace may apply.
        if (hero && !isHero && hero->inFuryKill && skeleton && !BattleScene::isControlledMentorStage()) {
            skeleton->setTimeScale(Hero::FURY_KILL_TIME_SCALE);
        }
        return;
    }
    if (BattleScene::isControlledMentorStage()) {
        applyDeathAndHitTiming();
        return;
    }
    if (isHero || !hero) {
        return;
    }
    if (!hero->inFuryKill) {
        applyDeathAndHitTiming();
        return;
    }
    if (!skeleton) {
        return;
    }
    if (state == UnitStateAttacked || state == UnitStateDead) {
        skeleton->setTimeScale(isBoss ? timeScale * 0.5f : timeScale);
    } else {
        skeleton->setTimeScale(Hero::FURY_KILL_TIME_SCALE);
    }
}

void UnitInterface::applyDeathAndHitTiming() {
    if (state == UnitStateDead && (isBoss || isAssasinationTarget())) {
        if (isBoss) {
            EnemyCreateManager::getInstance()->bossDead = true;
        }
        // The whole battle plays in slow motion while it dies. The way back runs on the battle scene,
        // which outlives the unit: a unit taken off the field early must not leave the game slowed down.
        scheduler()->setTimeScale(Boss::BOSS_DIE_TIME_SCALE);
        engine::Node* runner = BattleScene::s_ptrBattleScene
                                   ? static_cast<engine::Node*>(BattleScene::s_ptrBattleScene)
                                   : static_cast<engine::Node*>(this);
        runner->runAction(
            after(getActionDuration(ARMATURE_STATE[UnitStateDead]), [] { scheduler()->setTimeScale(1.f); }));
    } else if (state == UnitStateAttacked && isEnemy && skeleton &&
               getArmatureAnimationName() == ARMATURE_STATE[UnitStateAttacked]) {
        const float duration = getActionDuration(ARMATURE_STATE[UnitStateAttacked]);
        if (duration > ENEMY_HIT_ANIMATION_TIME) {
            skeleton->setTimeScale(duration / ENEMY_HIT_ANIMATION_TIME);
        }
    }
}

float UnitInterface::getActionDuration(const std::string& animationName) {
    constexpr float NO_ANIMATION = 0.01f;
    if (!skeleton) {
        return NO_ANIMATION;
    }
    if ((isBoss && animationName == ARMATURE_STATE[UnitStateDead]) || isAssasinationTarget()) {
        timeScale = Boss::BOSS_DIE_TIME_SCALE;
    }
    const engine::SkeletonAnimationData* animation = skeleton->findAnimation(animationName);
    return animation ? animation->duration / timeScale : NO_ANIMATION;
}

// --- attack cycle

void UnitInterface::setCDTagAfterAttack() {
    attackReady = false;
    stopCoolDown();
    runCoolDown(after(getActionDuration(ARMATURE_STATE[UnitStateAttack]) + attackInterval,
                      [this] { attackReady = true; }));
}

void UnitInterface::runCoolDown(engine::Action* coolDown) {
    coolDown->setTag(ATTACK_COOL_DOWN_TAG);
    ++m_nCoolDownsUnstopped;
    runAction(coolDown);
}

void UnitInterface::stopCoolDown() {
    stopActionByTag(ATTACK_COOL_DOWN_TAG);
    if (m_nCoolDownsUnstopped > 0) {
        --m_nCoolDownsUnstopped;
    }
}

void UnitInterface::setAttackedState(int damage) {
    if (damage < 1) {
        return;
    }
    interruptible = false;
    if (!isUsingSkill()) {
        setState(UnitStateAttacked, STATE_ANIMATION, true);
        attackReady = true;
        if (auto* boss = isBoss ? dynamic_cast<Boss*>(this) : nullptr) {
            boss->hideSkillAlert();
        }
    }
    runAction(after(hitStaggerTime, [this] { interruptible = true; }));
}

void UnitInterface::deadAfterAttacked() {
    const bool flashKilled = hp == -999 && isOneKill;
    hp = 0;
    setHintImage(false);
    if (flashKilled && isDead2Supported()) {
        setState(Soldier::SOLDIER_STATE_DEAD2, Soldier::ARMATURE_STATE[Soldier::SOLDIER_STATE_DEAD2], false);
    } else {
        setState(UnitStateDead, STATE_ANIMATION, false);
    }
}

void UnitInterface::removeAfterDead() {
    for (engine::Node* holder :
         {static_cast<engine::Node*>(this), static_cast<engine::Node*>(skeleton.get())}) {
        if (auto* effect = holder ? dynamic_cast<engine::Node*>(holder->getUserObject()) : nullptr) {
            effect->removeFromParent();
        }
    }
    runAction(
        engine::Sequence::create(engine::DelayTime::create(getActionDuration(getArmatureAnimationName())),
                                 engine::CallFunc::create([this] {
                                     if (skeleton) {
                                         skeleton->runAction(engine::FadeOut::create(1.f));
                                     }
                                 }),
                                 engine::DelayTime::create(1.f), engine::RemoveSelf::create()));
}

void UnitInterface::resetInMainMenu() {
    stopAllActions();
    setState(UnitStateIdle, STATE_ANIMATION, true);
    setVisible(true);
}
