// The player's hero in battle: its frame step, the add-ons that tick, and the joystick's run, dash and
// back-off.
#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The player's side this crowded starts the Vanguards.
constexpr long VANGUARDS_CROWD = 4;

const char* const BACK_STEP_SOUND = "Audio/BattleField/Hero/backWard";

// A unit of the player's side that counts toward the Vanguards' crowd: no totem, and no second form of
// an assisting hero (kinds 8 and 9), so a form counts once, also while both are listed during its change.
bool countsForVanguards(const UnitInterface* unit) {
    if (unit->isTotem) {
        return false;
    }
    const auto* mentor = unit->isMentor ? dynamic_cast<const Mentor*>(unit) : nullptr;
    return !mentor || (mentor->mentorType != Mentor::TheldrinBear2 && mentor->mentorType != Mentor::VessaranDemon2);
}

} // namespace

void Hero::onUpdate(float dt) {
    if (isAutoControlled) {
        // Attacks, hits and deaths end through the listener, which puts the unit back to idle.
        if (state == UnitStateIdle) {
            handleHelperIdleState();
        } else if (state == UnitStateRun) {
            handleHelperRunState(dt);
        }
    } else {
        handleEquipTalentAddOn(dt);
        handleSoulSwallow();
        setHeroRun();
        UnitInterface::onUpdate(dt);
        createArmature4Vanguards();
    }
    if (bombAttached) {
        countBombDown(dt);
    }
}

void Hero::handleEquipTalentAddOn(float dt) {
    regenTimer += dt;
    if (regenTimer >= REGEN_INTERVAL) {
        regenTimer = 0.f;
        if (talentRegen != 0.f) {
            addCurrentHP(static_cast<int32_t>(talentRegen * static_cast<float>(maxHp)));
        }
    }
    const BattleField* field = BattleScene::runningField();
    if (!vanguardsEnabled || !field) {
        return;
    }
    const long crowd = std::count_if(field->allyUnits.begin(), field->allyUnits.end(), countsForVanguards);
    if (crowd <= VANGUARDS_CROWD) {
        vanguardsTriggered = false;
    } else if (!vanguardsTriggered) {
        vanguardsTriggered = true;
        playVanguards();
    }
}

void Hero::setHeroRun() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (isUsingSkill() || state == HeroStateDashLeft || state == HeroStateDashRight || !scene) {
        return;
    }
    const BattleScene::JoyStick_Direction direction = scene->joyStickDirection;
    if (direction == BattleScene::JOYSTICK_NONE) {
        const bool inReach = findAttackTarget(-1, false);
        if (!inReach && state == UnitStateAttacked) {
            handleAttackState();
        } else if (!inReach && attackFinished) {
            setState(UnitStateIdle, "", true);
        } else {
            if (state == HeroStateBackOff) {
                attackReady = true;
            }
            handleAttackState();
        }
        return;
    }
    facing = direction == BattleScene::JOYSTICK_RIGHT ? 1 : -1;
    if (scene->dashRequested && !scene->tapPending) {
        const bool right = facing == 1;
        const int32_t dashState = right ? HeroStateDashRight : HeroStateDashLeft;
        setState(dashState, ARMATURE_STATE[static_cast<size_t>(dashState)], true);
        scene->dashRequested = false;
        if (state != dashState) {
            return; // a dead or victorious hero does not slide across the field
        }
        engine::Vec2 destination(getPositionX() + static_cast<float>(facing) * DASH_DISTANCE, getPositionY());
        getAppropriatePosition(destination);
        runAction(engine::MoveTo::create(DASH_TIME, destination));
        if (!right) {
            Util::playSound(BACK_STEP_SOUND);
        }
        return;
    }
    if (direction == BattleScene::JOYSTICK_LEFT) {
        if (state == HeroStateBackOff) {
            return;
        }
        if (!backOffReady || state == UnitStateRun) {
            setState(UnitStateRun, "", true);
        } else if (!isUsingSkill()) {
            setBackOff(scene);
        }
        return;
    }
    setState(UnitStateRun, "", true);
}

void Hero::setBackOff(BattleScene* scene) {
    backOffReady = false;
    setState(HeroStateBackOff, ARMATURE_STATE[HeroStateBackOff], true);
    const engine::WeakRef<BattleScene> sceneRef(scene);
    engine::Action* backOff = engine::Sequence::create(
        engine::DelayTime::create(BACK_OFF_TIME), engine::CallFunc::create([this, sceneRef] {
            backOffReady = true;
            // A skill or a flash kill fired meanwhile plays on: the joystick waits for its end.
            const BattleScene* running = sceneRef.get();
            if (running && running->joyStickDirection != BattleScene::JOYSTICK_NONE && !isUsingSkill()) {
                setState(UnitStateRun, ARMATURE_STATE[UnitStateRun], true);
            }
        }));
    backOff->setTag(BattleScene::BACK_OFF_ACTION_TAG);
    runAction(backOff);
}

void Hero::handleRunState(float dt) {
    if (!isAutoControlled) {
        const BattleScene* scene = BattleScene::s_ptrBattleScene;
        if (!scene || scene->joyStickDirection == BattleScene::JOYSTICK_NONE) {
            return; // released: the hero stands
        }
        facing = scene->joyStickDirection == BattleScene::JOYSTICK_RIGHT ? 1 : -1;
    }
    UnitInterface::handleRunState(dt);
}
