/*
 * Drives the demon lord's shade, from its creation with given hit points to the report of its
 * death. The state handlers choose between running and attacking, and the listener turns the
 * skeleton's strike events into hits and its loop ends into the next state. A hero's fury kill
 * holds the idle handler and slows the skeleton.
 */
#include "game/bosses/DarkBlade.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The fury kill holds the enemies on the stages where the player steers the hero.
bool isFuryKillHolding() {
    const Hero* hero = Hero::s_ptrHero;
    return !BattleScene::isControlledMentorStage() && hero && hero->inFuryKill;
}

// The strikes: the events of the hero's "attack", each with the hero's sound of its name.
const char* const STRIKES[] = {"attack1", "attack2", "attack3"};
const std::string STRIKE_SOUND_FOLDER = "Audio/BattleField/Hero/";

} // namespace

DarkBlade::DarkBlade() {
    isEnemy = true;
    facing = -1;
    skeletonRes = Hero::SPINE_RES;
    armatureScale = Hero::HERO_ARMATURE_SCALE_IN_BATTLE;
    halfWidth = HALF_WIDTH;
    attackRange = REACH;
    speed = SPEED;
    attackInterval = 0.f;
    hitStaggerTime = HIT_STAGGER_TIME;
    interruptible = true;
    attackReady = true;
    // The listener keeps a pointer back to this shade, which owns it.
    eventHelper = std::make_unique<DarkBladeEventHelper>(this);
}

DarkBlade* DarkBlade::createDarkBlade(int hp, int maxHp, int attack) {
    auto* blade = new DarkBlade();
    // hp and maxHp are separate, so a shade can start wounded: 400 of 1000 stays 400 of 1000.
    blade->maxHp = maxHp;
    blade->hp = hp;
    blade->attackPower = attack;
    return engine::initAndAutorelease(blade);
}

bool DarkBlade::init() {
    if (!UnitInterface::init()) {
        return false;
    }
    skeleton->setSkin(SKIN);
    // In Spine a new skin does not replace attachments already shown; resetting to the setup pose
    // brings in the skin's own.
    skeleton->setToSetupPose();
    // A 180 degree skew mirrors the skeleton horizontally, matching the facing of -1.
    skeleton->setRotationSkewY(180.f);
    return true;
}

void DarkBlade::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                           BeAttackedEffectType effect) {
    UnitInterface::beAttacked(attacker, damage, showEffect, effect);
    // Runs after the base class has handled the hit, so the bar shows the resulting hp; without a
    // running HUD only the bar is skipped.
    if (DashBoard* dashBoard = BattleScene::runningDashBoard()) {
        dashBoard->setBossHpBar(hp, maxHp);
    }
}

bool DarkBlade::handleIdleState() {
    if (isFuryKillHolding()) {
        return false;
    }
    if (UnitInterface::handleIdleState()) {
        return true;
    }
    // Reached when the base handler started nothing: with no target found the shade runs,
    // otherwise it stays idle until it can strike.
    if (!findAttackTarget(-1, false)) {
        setState(UnitStateRun, "", true);
    }
    return false;
}

void DarkBlade::handleRunState(float dt) {
    UnitInterface::handleRunState(dt);
    // Checked after each running step, so the shade can attack as soon as a target comes within
    // reach.
    handleAttackState();
}

void DarkBlade::reportDeath() {
    BattleField* field = BattleScene::runningField();
    // With no running field the flag stays unset, so a later call can still report the death.
    if (m_bDeathReported || !field) {
        return;
    }
    m_bDeathReported = true;
    field->checkStageGoal(StageConfigBaseInfor::GoalKillBoss, Boss::NyxarchType, 1);
    field->checkStageGoal(StageConfigBaseInfor::GoalSoloBoss, Boss::NyxarchType, 1);
}

// --- the listener

const std::vector<std::string>& DarkBladeEventHelper::eventKeys() {
    static const std::vector<std::string> keys(std::begin(STRIKES), std::end(STRIKES));
    return keys;
}

void DarkBladeEventHelper::eventListener(int, const engine::SkeletonEvent& event) {
    const std::vector<std::string>& strikes = eventKeys();
    // Names are compared whole, unlike the boss's events: "attack2" strikes, plain "attack" does
    // not.
    if (std::find(strikes.begin(), strikes.end(), event.name) == strikes.end()) {
        return;
    }
    Util::playSound(STRIKE_SOUND_FOLDER + event.name, false);
    m_pBlade->attack(1.f);
}

void DarkBladeEventHelper::loopCompleteListener(int, int) {
    const int state = m_pBlade->state;
    if (state == UnitInterface::UnitStateAttack || state == UnitInterface::UnitStateAttacked) {
        m_pBlade->setState(UnitInterface::UnitStateIdle, "", true);
    } else if (state == UnitInterface::UnitStateDead) {
        // Called after each pass of "dead"; reportDeath's flag keeps the goals from counting it
        // twice.
        m_pBlade->reportDeath();
    }
    if (m_pBlade->skeleton) {
        m_pBlade->skeleton->setTimeScale(isFuryKillHolding() ? Hero::FURY_KILL_TIME_SCALE
                                                             : m_pBlade->timeScale);
    }
}
