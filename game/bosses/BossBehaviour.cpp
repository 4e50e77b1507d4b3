// The boss's per-frame decision: idle, run, the attack order the kinds walk, hook mode, state changes.
#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"

#include <algorithm>

namespace {

// The hero's fury kill freezes an idle boss on the stages where the player steers the hero.
bool isFuryKillFreezing() {
    const Hero* hero = Hero::s_ptrHero;
    return !BattleScene::isControlledMentorStage() && hero && hero->inFuryKill;
}

} // namespace

// Only idle and run make decisions here; in other states the boss is left to its animation. The
// sign is checked last, because the handlers above may have just changed the state.
void Boss::onUpdate(float dt) {
    if (state == UnitStateIdle) {
        if (hookIdleMode) {
            handleHookBossIdleState();
        } else {
            handleIdleState();
        }
    } else if (state == UnitStateRun) {
        handleRunState(dt);
    }
    if (state != BossStateSkill1 && state != BossStateSkill2) {
        hideSkillAlert();
    }
}

bool Boss::handleIdleState() {
    if (isFuryKillFreezing()) {
        return false;
    }
    // True from the base step means it has dealt with this frame, so no target is sought.
    if (UnitInterface::handleIdleState()) {
        return true;
    }
    // This only asks whether a target is in reach; choosing and starting the attack is left to the
    // kind's `handleAttackState`. With no target the boss starts running, and later frames go
    // through `handleRunState`.
    if (findAttackTarget(-1, false)) {
        return handleAttackState();
    }
    setState(UnitStateRun, "", true);
    return false;
}

void Boss::handleRunState(float dt) {
    // The step is taken first, so the attack, arrival and follow checks below judge the new
    // position.
    UnitInterface::handleRunState(dt);
    if (!hookIdleMode) {
        handleAttackState();
        return;
    }
    checkHookBossPosition();
    handleHookBossIdleState();
}

namespace {

// The entry of `cycle` at `position`, which wraps to 0 at or past the end; the cycle is not empty.
int32_t entryAt(const std::vector<int32_t>& cycle, int32_t& position) {
    // The wrapped value is written back to the caller's position: in a cycle of 4, position 4
    // becomes 0, and the caller's increment then goes on to 1.
    if (position < 0 || static_cast<size_t>(position) >= cycle.size()) {
        position = 0;
    }
    return cycle[static_cast<size_t>(position)];
}

// The listed reach of a skill entry (rows of state and reach), or `otherwise`.
template <typename SkillReach>
int32_t reachOf(int32_t entry, const std::vector<SkillReach>& skillReaches, int32_t otherwise) {
    const auto listed = std::find_if(skillReaches.begin(), skillReaches.end(),
                                     [entry](const SkillReach& skill) { return skill.state == entry; });
    return listed != skillReaches.end() ? listed->reach : otherwise;
}

} // namespace

bool Boss::walkAttackOrder(int32_t meleeReach, const std::vector<SkillReach>& skillReaches, bool loopSkill) {
    if (skillCycle.empty()) {
        return false;
    }
    // With the order {2, 2, 5} and position 2 the entry is skill 5. Once it starts, the position
    // is 3, and the next call wraps to 0.
    const int32_t entry = entryAt(skillCycle, cyclePosition);
    if (entry < BossStateSkill1) {
        attackRange = meleeReach;
        // The call names the base class on purpose: the kinds' overrides call this walk, so a
        // virtual call would come back here without end.
        if (!UnitInterface::handleAttackState()) {
            return false;
        }
        ++cyclePosition;
        return true;
    }
    // The reach has to be set before the target search, which depends on it. A skill that is not
    // listed keeps the current reach.
    attackRange = reachOf(entry, skillReaches, attackRange);
    if (!findAttackTarget(-1, false)) {
        setState(UnitStateRun, "", true);
        return false;
    }
    if (!attackReady) {
        setState(UnitStateIdle, "", true);
        return false;
    }
    // Clearing the flag stops a second attack from starting at once. This method starts no
    // cool-down of its own for a skill, unlike `walkCooledSkillOrder`.
    attackReady = false;
    setState(entry, ARMATURE_STATE.at(static_cast<size_t>(entry)), loopSkill);
    ++cyclePosition;
    return true;
}

bool Boss::walkCooledSkillOrder(int32_t meleeReach, int32_t skillReach) {
    if (skillCycle.empty()) {
        return false;
    }
    const int32_t entry = entryAt(skillCycle, cyclePosition);
    const bool skillEntry = entry >= BossStateSkill1;
    attackRange = skillEntry ? skillReach : meleeReach;
    // A skill entry that is not ready or has no target falls through to the base step below, with
    // the skill's reach still set.
    if (skillEntry && attackReady && findAttackTarget(-1, false)) {
        attackReady = false;
        setState(entry, ARMATURE_STATE.at(static_cast<size_t>(entry)), false);
        normalAttackCount = 0;
        // An earlier cool-down left running would set `attackReady` before the new time is up.
        stopCoolDown();
        // The wait uses the "skill2" length whichever skill was entered: 1.5 s of animation and an
        // interval of 2 s make the boss ready after 3.5 s.
        runCoolDown(engine::Sequence::create(
            engine::DelayTime::create(getActionDuration(ARMATURE_STATE.at(BossStateSkill2)) + attackInterval),
            engine::CallFunc::create([this] { attackReady = true; })));
        ++cyclePosition;
        return true;
    }
    // On false the position stays, so the same entry is tried again next time.
    if (!UnitInterface::handleAttackState()) {
        return false;
    }
    ++cyclePosition;
    return true;
}

void Boss::skillOfState() {
    if (state == BossStateSkill1) {
        skill();
    } else if (state == BossStateSkill2) {
        skill2();
    }
}

int32_t Boss::hookAttackOf(const std::vector<int32_t>& hookCycle, int32_t meleeReach,
                           const std::vector<SkillReach>& skillReaches) {
    if (hookCycle.empty()) {
        return UnitStateIdle;
    }
    const int32_t entry = entryAt(hookCycle, cyclePosition);
    // Normal attacks and unlisted skills both get `meleeReach` here, whereas `walkAttackOrder`
    // leaves the reach alone for an unlisted skill.
    attackRange = reachOf(entry, skillReaches, meleeReach);
    return entry;
}

// --- hook mode

void Boss::handleHookBossIdleState() {
    if (findAttackTarget(-1, false)) {
        if (!attackReady) {
            setState(UnitStateIdle, "", true);
            return;
        }
        const int next = getAttackIndex();
        // `getAttackIndex` may have changed `attackRange`, so the target is sought again at the
        // new reach. If none is left, state and position stay as they are.
        if (!findAttackTarget(-1, false)) {
            return;
        }
        setState(next, ARMATURE_STATE.at(static_cast<size_t>(next)), true);
        ++cyclePosition;
        // This has to follow `setState`, because `provoke` times itself by the animation now
        // playing.
        provoke();
        return;
    }
    const BattleField* field = BattleScene::runningField();
    const UnitInterface* controlled = field ? field->getControlledUnit() : nullptr;
    if (controlled && isProvoked) {
        const float bossX = getPositionX();
        const float controlledX = controlled->getPositionX();
        // The gap runs from the boss's left edge to the unit's right edge. Boss at 1000 with half
        // width 60 and unit at 600 with 40 give 940 - 640 = 300, too far to follow; a unit at 620
        // gives 280, which still counts.
        const float gap = (bossX - halfWidth) - (controlledX + controlled->halfWidth);
        if (bossX > controlledX && gap <= HOOK_FOLLOW_GAP) {
            setState(UnitStateRun, "", true);
            return;
        }
    }
    setState(UnitStateIdle, "", true);
}

void Boss::provoke() {
    // A timer left from an earlier attack would end the new provocation too soon. Each attack thus
    // restarts the full time: a 2 s animation gives 14 s.
    stopActionByTag(HOOK_PROVOKED_TAG);
    isProvoked = true;
    engine::Action* timer = engine::Sequence::create(
        engine::DelayTime::create(getActionDuration(getArmatureAnimationName()) + HOOK_PROVOKED_TIME),
        engine::CallFunc::create([this] { isProvoked = false; }));
    timer->setTag(HOOK_PROVOKED_TAG);
    runAction(timer);
}

void Boss::checkHookBossPosition() {
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    // Exactly 700 counts as arrived. The check runs after each hook-mode run step, so a boss that
    // walks back to the right clears the flag again.
    if (getPositionX() > HOOK_DESTINATION_X) {
        spawner->hookBossArrived = false;
        return;
    }
    spawner->hookBossArrived = true;
    if (BattleField* field = BattleScene::runningField()) {
        field->checkStageGoal(StageConfigBaseInfor::GoalLureHookBoss, bossType, 1);
    }
}

// --- state change

void Boss::setState(int newState, const std::string& animationName, bool loop) {
    const bool secondForm = bossType == TheldrinBearType || bossType == VessaranDemonType;
    // The old state has to be read before the base call below overwrites it.
    if (secondForm && state == BossStateDead2 && newState == UnitStateIdle) {
        removeNow = true;
    }
    const int before = state;
    UnitInterface::setState(newState, animationName, loop);
    // The state is compared after the base call, so a change that did not take place, or a
    // repeated call with the same state, plays no sound.
    if (state == before) {
        return;
    }
    if (state == UnitStateAttack) {
        playAttackStateSound();
    } else if (state >= BossStateSkill1 && state <= BossStateSkill3) {
        playSkillStateSound();
    }
}
