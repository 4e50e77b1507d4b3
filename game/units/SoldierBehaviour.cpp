// What a living soldier does: its idle, run and attack steps by kind, the healer's search and heal, the
// summoner's skeletons, the ranged shot, its death with the hero's rewards and the goals, the death
// effects and the flash-kill marks.
#include "game/units/Soldier.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/units/SmallPig.h"

#include <algorithm>
#include <cmath>

namespace {

// The healer stops this far (x difference) from the hero fort.
constexpr float HEALER_STOP_DISTANCE = 800.f;
// The healer heals a unit at this percentage of its hit points or below.
constexpr float HEAL_THRESHOLD_PERCENT = 95.f;
// The summoner casts on draws up to this (of 1 to 100).
constexpr int SUMMON_CHANCE = 25;
// A flash-kill mark is handed out on draws up to this (of 1 to 100).
constexpr int MARK_CHANCE = 25;
// The messenger has escaped once its front reaches this x.
constexpr float MESSENGER_DESTINATION_X = 3800.f;
// Where a summoned skeleton rises, from the summoner.
constexpr float SUMMON_OFFSET_X = -165.f;
constexpr float SUMMON_OFFSET_Y = -130.f;
constexpr int SUMMON_HEIGHT_STEP = 15;

// Hero states in which a marked soldier shows its hint.
bool isHintState(int heroState) {
    return (heroState >= 0 && heroState <= 3) || (heroState >= 7 && heroState <= 10) ||
           (heroState >= 24 && heroState <= 26);
}

// Hero states (2, the attack, and 10) in which its hit can mark a soldier.
bool isMarkingState(int heroState) {
    return heroState == 2 || heroState == 10;
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

bool isReachedStage(int32_t chapter, int32_t stage) {
    const Player* player = Player::getInstance();
    return player->m_nChapter == chapter && player->m_nStage == stage;
}

// Within HEALER_STOP_DISTANCE (x difference) of the hero fort; false without one.
bool isNearHeroFort(const UnitInterface* unit) {
    const BattleField* field = BattleScene::runningField();
    const Fort* fort = field ? field->heroFort.get() : nullptr;
    return fort && unit->getPositionX() - fort->getPositionX() <= HEALER_STOP_DISTANCE;
}

float hpPercent(const UnitInterface* unit) {
    return static_cast<float>(unit->hp) / static_cast<float>(unit->maxHp) * 100.f;
}

void countDailyMission(Mission::DailyMissionType type) {
    std::vector<Mission>& missions = Player::getInstance()->m_vMissions;
    if (type < static_cast<int32_t>(missions.size())) {
        missions[type].dailyMissionCountUp(type);
    }
}

} // namespace

// --- per frame

void Soldier::onUpdate(float dt) {
    UnitInterface::onUpdate(dt);
    const Hero* hero = Hero::s_ptrHero;
    if (hero && hp > 0 && !hero->inFuryKill && hero->flashKillPower >= 1 && isHintState(hero->state)) {
        setHintImage(oneKillState);
    }
}

bool Soldier::handleIdleState() {
    const Hero* hero = Hero::s_ptrHero;
    if (hero && hero->inFuryKill && !BattleScene::isControlledMentorStage()) {
        return true;
    }
    if (soldierType == SummonCinderKin) {
        setState(UnitStateRun, STATE_ANIMATION, true);
        return false;
    }
    if (soldierType == Messenger) {
        const BattleField* field = BattleScene::runningField();
        if (field && field->gameState != BattleField::GAME_STATE_PREPARE) {
            setState(UnitStateRun, STATE_ANIMATION, true);
        }
        return false;
    }
    standingSearch = StandingSearch::Unknown;
    if (UnitInterface::handleIdleState()) {
        return true;
    }
    // The search just made, when nothing has happened since; else a new one.
    const bool standing = standingSearch != StandingSearch::Unknown;
    const bool found = standing ? standingSearch == StandingSearch::Found : findAttackTarget(-1, false);
    standingSearch = StandingSearch::Unknown;
    if (soldierType == Treant) {
        if (found) {
            // After a standing search the attack step would only find, wait and keep the same again.
            return standing ? false : UnitInterface::handleAttackState();
        }
        if (isNearHeroFort(this)) {
            setState(UnitStateIdle, STATE_ANIMATION, true);
            return true;
        }
    } else if (found) {
        return true;
    }
    setState(UnitStateRun, STATE_ANIMATION, true);
    return false;
}

void Soldier::handleRunState(float dt) {
    if (soldierType == SummonCinderKin || soldierType == Messenger) {
        UnitInterface::handleRunState(dt);
        if (soldierType == Messenger) {
            checkAssasinationTargetPosition();
        }
        return;
    }
    if (soldierType == Treant && isNearHeroFort(this)) {
        setState(UnitStateIdle, STATE_ANIMATION, true);
        return;
    }
    UnitInterface::handleRunState(dt);
    handleAttackState();
}

bool Soldier::handleAttackState() {
    const int draw = Util::random(1, 100);
    if (draw > SUMMON_CHANCE || soldierType != Mordenvyl) {
        return UnitInterface::handleAttackState();
    }
    if (!attackReady || !findAttackTarget(-1, false)) {
        return false;
    }
    setState(SOLDIER_STATE_SKILL, ARMATURE_STATE[SOLDIER_STATE_SKILL], true);
    return true;
}

void Soldier::checkAssasinationTargetPosition() {
    if (getPositionX() + halfWidth >= MESSENGER_DESTINATION_X) {
        EnemyCreateManager::getInstance()->targetEscaped = true;
    }
}

// --- targets and hits

bool Soldier::findAttackTarget(int range, bool) {
    if (soldierType != Treant) {
        return UnitInterface::findAttackTarget(range, false);
    }
    return findHealTarget();
}

bool Soldier::findHealTarget() {
    const BattleField* field = BattleScene::runningField();
    if (!field) {
        return false;
    }
    // The living unit in reach with the lowest whole percentage of its hit points, the first listed among
    // equals, and only at the healing threshold or below. One pass: this runs every frame of every healer.
    // The reach first: it rules out most of the list.
    const float x = getPositionX();
    const float reach = static_cast<float>(attackRange);
    UnitInterface* patient = nullptr;
    int lowestPercent = 0;
    for (UnitInterface* unit : isEnemy ? field->enemyUnits : field->allyUnits) {
        // A unit at its full hit points (100 %) is above the threshold; a dead unit still listed until
        // the sweep is past healing; the messenger is never healed.
        if (unit->hp >= unit->maxHp || std::fabs(unit->getPositionX() - x) > reach || unit->hp <= 0 ||
            unit->state == UnitStateDead) {
            continue;
        }
        const float percent = hpPercent(unit);
        if (percent > HEAL_THRESHOLD_PERCENT || (patient && static_cast<int>(percent) >= lowestPercent) ||
            unit->isAssasinationTarget()) {
            continue;
        }
        patient = unit;
        lowestPercent = static_cast<int>(percent);
    }
    if (!patient) {
        return false;
    }
    aimAt(patient);
    return true;
}

void Soldier::attack(float) {
    if (isLuminarBlindEffect()) {
        return;
    }
    switch (soldierType) {
    case Treant:
        healTarget();
        break;
    case Shaman:
    case Archer:
    case Mordenvyl:
    case Ghost:
    case PyrelleChick:
        remoteAttack();
        break;
    default:
        UnitInterface::attack(1.f);
        break;
    }
}

void Soldier::healTarget() {
    if (!findHealTarget()) {
        return;
    }
    auto* patient = dynamic_cast<UnitInterface*>(target.get());
    if (!patient) {
        return;
    }
    patient->healAnimation();
    patient->hp = std::min(patient->hp + attackPower, patient->maxHp);
    patient->showDamageNumber(-attackPower, false);
    patient->setHpBarStatus();
}

void Soldier::remoteAttack() {
    const ProjectileInfo* shot = rangedAttackOf(soldierType);
    if (!shot) {
        return;
    }
    projectileInfo = *shot;
    UnitInterface::remoteAttack();
}

void Soldier::skillAttack() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    Soldier* skeletonSoldier = CreateSoldier(SummonSkeleton);
    if (!skeletonSoldier) {
        return;
    }
    skeletonSoldier->isEndless = isEndless;
    const float height = static_cast<float>(Util::random(-2, 2) * SUMMON_HEIGHT_STEP);
    field->addUnit2BattleField(skeletonSoldier, getPositionX() + SUMMON_OFFSET_X,
                               getPositionY() + SUMMON_OFFSET_Y + height);
    skeletonSoldier->setState(SOLDIER_STATE_RISE, ARMATURE_STATE[SOLDIER_STATE_RISE], false);
}

// --- death

void Soldier::deadAfterAttacked() {
    // A soldier flash-killed and hit again, or struck while dying, dies once: its kill, missions,
    // charges and goals count once.
    if (m_bDeathCounted) {
        hp = 0;
        return;
    }
    m_bDeathCounted = true;
    UnitInterface::deadAfterAttacked();
    if (soldierType == Messenger) {
        EnemyCreateManager::getInstance()->targetDead = true;
    }
    if (!BattleScene::isControlledMentorStage()) {
        rewardHero();
    }
    reportDeathGoals();
}

void Soldier::rewardHero() const {
    Hero* hero = Hero::s_ptrHero;
    if (!hero) {
        return;
    }
    if (hero->talentKillHeal != 0.f) {
        hero->addCurrentHP(static_cast<int32_t>(hero->talentKillHeal * static_cast<float>(maxHp)));
    }
    ++hero->killCounter;
    countDailyMission(Mission::KillSoldiers);
    if (soldierType == Shaman) {
        countDailyMission(Mission::KillShamans);
    }
    if (hero->checkKillCounterAndSetFlashKillPower()) {
        showFlashKillPowerParticle();
    }
}

void Soldier::reportDeathGoals() {
    // A pig counts for the soldier it stands in for.
    const auto* pig = dynamic_cast<const SmallPig*>(this);
    const int32_t kind = pig ? pig->getOriginRecord().soldierKind : soldierType;
    const bool elite = pig ? pig->getOriginRecord().elite : isElite;
    if (BattleField* field = BattleScene::runningField()) {
        field->checkStageGoal(StageConfigBaseInfor::GoalKillEnemies, kind, 1);
        field->checkStageGoal(StageConfigBaseInfor::GoalChaseMessenger, kind, 1);
        if (elite) {
            field->checkStageGoal(StageConfigBaseInfor::GoalKillEnemies, ELITE_SOLDIER_KIND, 1);
        }
    }
    if (!pig && elite) {
        hpBarAlwaysShown = false;
    }
}

void Soldier::showFlashKillPowerParticle() const {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    engine::Node* icon = scene && scene->dashBoard ? scene->dashBoard->heroIcon : nullptr;
    const engine::Node* parent = getParent();
    if (!icon || !parent) {
        return;
    }
    engine::ParticleSystemQuad* power = engine::ParticleSystemQuad::create("Battle/FlashKillPower.plist");
    if (!power) {
        return;
    }
    const engine::Vec2 start = scene->convertToNodeSpace(
        parent->convertToWorldSpace(getPosition() + engine::Vec2(0, getUnitHeight() * 0.5f)));
    const engine::Vec2 end =
        scene->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    power->setScale(0.4f);
    power->setPosition(start);
    // The unsigned angle between the two position vectors.
    const float lengths = end.length() * start.length();
    const float cosine =
        lengths > 0 ? std::clamp((end.x * start.x + end.y * start.y) / lengths, -1.f, 1.f) : 1.f;
    power->setRotation(std::acos(cosine) * 180.f / 3.1416f);
    scene->addChild(power, 99999);
    engine::WeakRef<engine::Node> iconRef(icon);
    power->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, end), engine::CallFunc::create([iconRef] {
            if (engine::Node* hudIcon = iconRef.get()) {
                hudIcon->stopAllActions();
                hudIcon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.3f),
                                                            engine::ScaleTo::create(0.15f, 1.f)));
            }
        }),
        engine::RemoveSelf::create()));
}

void Soldier::showDieEffect() {
    engine::Sprite* effect = engine::Sprite::create();
    if (!effect) {
        return;
    }
    effect->setScale(DIE_EFFECT_SCALE[soldierType] * armatureScale);
    effect->setPosition(static_cast<float>(DIE_EFFECT_OFFSETX[soldierType]) * armatureScale,
                        static_cast<float>(DIE_EFFECT_OFFSETY[soldierType]) * armatureScale);
    addChild(effect, -1);
    effect->runAction(Util::CreateAnimationAction(9, "die_effect0", 0.025f, false));
    engine::WeakRef<engine::Node> effectRef(effect);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.24f), engine::CallFunc::create([effectRef] {
                                     if (engine::Node* shown = effectRef.get()) {
                                         shown->removeFromParent();
                                     }
                                 })));
}

void Soldier::showFlashKillBlood() {
    engine::Sprite* blood = engine::Sprite::create();
    if (!blood) {
        return;
    }
    blood->setScale(isElite ? 1.3f : 1.f);
    blood->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    blood->setPosition(0, armatureScale * 130.f);
    addChild(blood);
    blood->runAction(engine::Sequence::create(Util::CreateAnimationAction(8, "flashkill_blood", 0.04f, false),
                                              engine::RemoveSelf::create()));
}

// --- flash-kill marks

void Soldier::attackedByFlashKill() {
    if (m_bDeathCounted || hp <= 0 || state == UnitStateDead) {
        return; // a soldier already dead cannot die again
    }
    hp = -999;
    if (hpBarBg) {
        hpBarBg->setVisible(false);
    }
    setOneKillState(false);
    setHintImage(false);
    setFlashKillImage();
    deadAfterAttacked();
}

void Soldier::startOneKill() {
    const bool lessonDue = GuideLayer::isFlashKillLessonDue();
    if (lessonDue && GuideLayer::s_ptrGuideLayer) {
        engine::Director::getInstance()->pause();
    }
    Hero* hero = Hero::s_ptrHero;
    if (!hero) {
        return;
    }
    const UnitInterface* attacker = lastAttacker.get();
    if (attacker && attacker->isHero && addOnMark) {
        addOnMark = false; // the hero's thorns struck it back: no mark this time
        return;
    }
    if (Util::random(1, 100) > MARK_CHANCE && !lessonDue) {
        return;
    }
    if (hero->flashKillPower < 1 || !isMarkingState(hero->state) || hero->inFuryKill ||
        isReachedStage(1, 1) || hero->isHeavyAttack || hero->isBrassKnightAttack) {
        return;
    }
    setOneKillState(true);
    scheduler()->setTimeScale(Hero::FLASH_KILL_TIME_SCALE);
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    scene->setForwardButtonEffect(true);
    // The chance closes on the battle scene, which outlives the soldier.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(Hero::FLASH_KILL_SLOWDOWN_TIME),
                                              engine::CallFunc::create([] {
                                                  scheduler()->setTimeScale(1.f);
                                                  const BattleField* field = BattleScene::runningField();
                                                  if (!field) {
                                                      return;
                                                  }
                                                  for (UnitInterface* unit : field->enemyUnits) {
                                                      if (auto* soldier = dynamic_cast<Soldier*>(unit)) {
                                                          soldier->setOneKillState(false);
                                                      }
                                                  }
                                              })));
}
