/*
 * Plays two stages of one boss with a single class, told apart by two flags. With both flags clear
 * it only shoots, until a hit takes it to its share of hit points and startTurning() freezes hp,
 * places the bear and sets both. With only transformed set it is the returning druid, which walks
 * skillCycle and can die. With turning set it is merely leaving, so hits and the fury kill take
 * special paths.
 */
#include "game/bosses/Theldrin.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The shot's reach as a multiple of the skeleton scale.
constexpr float SHOT_REACH_FACTOR = 700.f;
// The vines pulse through these scales, one step each.
constexpr float VINE_PULSE[] = {0.9f, 1.f, 1.1f, 1.f};

// The limit is inclusive, and a maximum of 0 answers false instead of dividing by zero.
bool reachesShare(int32_t hitPoints, int32_t maxHitPoints, float share) {
    return maxHitPoints > 0 && static_cast<float>(hitPoints) / static_cast<float>(maxHitPoints) <= share;
}

} // namespace

Theldrin::Theldrin() {
    setKindValues({ARMATURE_SCALE[TheldrinType], 18000, 346, 50, 180.f, SHOT_REACH_FACTOR, 1.2f});
    projectileInfo = {"theldrin_ball.png", 150, 0.4f, 1.1f, -200, 130, 7, {}};
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill2, UnitStateAttack,
                  UnitStateAttack, UnitStateAttack, BossStateSkill2};
}

// --- hits and the change

void Theldrin::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // Tested before the hit is applied: at 13000 of 18000 hp, a hit of 500 would leave 0.694, so
    // the change starts and the base class never sees the blow. Even a killing blow ends here.
    if (!transformed && reachesShare(hp - damage, maxHp, TURN_BEAR_HP_RATE)) {
        startTurning();
        return;
    }
    // The bear has this druid's place: what strikes the leaving druid changes nothing more. It keeps
    // 1 hp, so that the sweep never takes it off before its change is over.
    if (turning) {
        hp = std::max(1, hp - damage);
        return;
    }
    Boss::beAttacked(attacker, damage, showEffect, effect);
    // The base class may take off a different amount than the damage passed in, so the hp really
    // left is tested again.
    if (!transformed && state != UnitStateDead && reachesShare(hp, maxHp, TURN_BEAR_HP_RATE)) {
        startTurning();
    }
}

void Theldrin::deadAfterAttacked() {
    if (transformed) {
        Boss::deadAfterAttacked();
    }
}

void Theldrin::startTurning() {
    // Must come before turn2Bear(), because the bear's constructor copies this druid's hp. With
    // maxHp 18000 both go on from 12600, however hard the hit was.
    hp = static_cast<int32_t>(static_cast<float>(maxHp) * TURN_BEAR_HP_RATE);
    turning = true;
    setUIDashBoardHPBar();
    turn2Bear();
    transformed = true;
}

void Theldrin::turn2Bear() {
    BattleField* field = BattleScene::runningField();
    Boss* bear = field ? createBoss(TheldrinBearType, false) : nullptr;
    if (!bear) {
        return;
    }
    field->addChild(bear, getLocalZOrder());
    bear->setState(BossStateSkill1, ARMATURE_STATE.at(BossStateSkill1), false);
    setState(BossStateSkill1, ARMATURE_STATE.at(BossStateSkill1), false);
    bear->setPosition(getPosition());
    // Enlisted last, when the bear already has its parent, animation and place.
    field->enlistUnit(bear);
}

void Theldrin::beforeFuryAttack() {
    if (turning) {
        leaveFieldAfter(FURY_LEAVE_DELAY);
    }
}

// A leaving druid skips the base class's handling here and only schedules its departure.
void Theldrin::afterFuryAttack() {
    if (turning) {
        leaveFieldAfter(FURY_LEAVE_DELAY);
    } else {
        Boss::afterFuryAttack();
    }
}

// --- attacks

bool Theldrin::handleAttackState() {
    if (!transformed) {
        return UnitInterface::handleAttackState();
    }
    return walkAttackOrder(scaledReach(SHOT_REACH_FACTOR), {{BossStateSkill2, VINE_REACH}}, true);
}

void Theldrin::attack(float) {
    remoteAttack();
}

void Theldrin::skillAttack() {
    skillOfState();
}

// --- the vines

bool Theldrin::mayBeHeld(UnitInterface* unit) const {
    // Holding a unit idle would cut its skill short; a dead unit stays dead; one hold at a time.
    const bool free = unit->skeleton && unit->state != UnitStateDead && unit->hp > 0 &&
                      !unit->isUsingSkill() && !unit->skeleton->getChildByTag(VINE_TAG);
    // The reach is measured from the druid's right edge. The skeleton test above also lets
    // holdWithVines() use the skeleton without checking it again.
    return free && isInSkillRange(unit, getPositionX() + halfWidth, VINE_REACH);
}

void Theldrin::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // A reference, so the sort and the partition reorder the field's own list and not a copy.
    std::vector<UnitInterface*>& units = field->allyUnits;
    // Ordered by left edge: a unit at x = 400 with half width 50 (350) comes before one at 380
    // with half width 10 (370).
    std::stable_sort(units.begin(), units.end(), [](const UnitInterface* a, const UnitInterface* b) {
        return a->getPositionX() - a->halfWidth < b->getPositionX() - b->halfWidth;
    });
    // A stable partition keeps that order among the units that may be held, so the leftmost of
    // them are taken. With four holdable units the first three are held; with none the count is 0.
    const auto heldEnd = std::stable_partition(units.begin(), units.end(),
                                               [this](UnitInterface* unit) { return mayBeHeld(unit); });
    const auto count = std::min(VINE_HOLDS, static_cast<size_t>(heldEnd - units.begin()));
    const std::vector<UnitInterface*> held(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count));
    for (UnitInterface* unit : held) {
        holdWithVines(unit);
    }
}

void Theldrin::holdWithVines(UnitInterface* unit) {
    engine::Sprite* vine = engine::Sprite::create();
    // Checked before the unit is touched, so no unit is stunned without a release being scheduled.
    if (!vine) {
        return;
    }
    unit->setState(UnitStateIdle, "", true);
    unit->isStunned = true;
    vine->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    unit->skeleton->addChild(vine, 0, VINE_TAG);
    unit->setUserObject(vine);
    // Each release takes its own vine, whatever the unit holds by then.
    const engine::WeakRef<engine::Sprite> own(vine);
    // The release is an action of the held unit, which therefore still exists when the callback
    // uses the raw pointer.
    unit->runAction(engine::Sequence::create(
        engine::DelayTime::create(VINE_HOLD_TIME), engine::CallFunc::create([unit, own] {
            unit->isStunned = false;
            engine::Sprite* sprite = own.get();
            if (!sprite) {
                return;
            }
            // The unit may carry another object by now, and that one must stay.
            if (unit->getUserObject() == sprite) {
                unit->setUserObject(nullptr);
            }
            // Dropping the tag at once lets mayBeHeld() accept the unit again while the old vine
            // is still fading, which takes 0.5 + 0.51 = 1.01 s until removal.
            sprite->setTag(engine::Node::INVALID_TAG);
            sprite->runAction(engine::Sequence::create(engine::FadeOut::create(VINE_FADE_TIME),
                                                       engine::DelayTime::create(VINE_REMOVE_DELAY),
                                                       engine::RemoveSelf::create()));
        })));
    growVines(vine);
}

void Theldrin::growVines(engine::Sprite* vines) {
    engine::FiniteTimeAction* grow =
        Util::CreateAnimationAction(VINE_FRAME_COUNT, VINE_FRAMES, VINE_FRAME_TIME, false);
    // Three frames of 0.083 s grow for 0.249 s and the wait adds 0.259 s, so the pulse starts at
    // about 0.51 s. Each pulse then takes 4 x 0.2 = 0.8 s.
    vines->runAction(engine::Sequence::create(
        grow, engine::DelayTime::create(grow->getDuration() + 0.01f), engine::CallFunc::create([vines] {
            std::vector<engine::FiniteTimeAction*> steps;
            for (const float scale : VINE_PULSE) {
                steps.push_back(engine::ScaleTo::create(VINE_PULSE_STEP_TIME, scale));
            }
            vines->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
        })));
}
