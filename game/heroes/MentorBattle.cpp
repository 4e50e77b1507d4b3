// The assisting hero in battle: the AI's step or the joystick, the serial of attacks and skills, damage
// taken, the dismissal blast and the sounds.
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// A sound rule of a kind: in `state` (ANY_SKILL: every skill state) play `entry` (STATE_ENTRY: the
// entry of the state's number - 4) after `delay` seconds.
constexpr int32_t ANY_SKILL = -1;
// Shares the value -1 with ANY_SKILL without a clash: one is compared only with a rule's state,
// the other only with its entry.
constexpr int32_t STATE_ENTRY = -1;
struct SoundRule {
    Mentor::MentorType kind;
    int32_t state;
    int32_t entry;
    // Read only by playSkillStateSound; the event sounds play at once whatever stands here.
    float delay;
};

// The skill events' sounds (kinds without a row play none).
const SoundRule SKILL_EVENT_SOUNDS[] = {
    {Mentor::BovrakChieftain2, ANY_SKILL, STATE_ENTRY, 0.f},
    {Mentor::Theldrin2, ANY_SKILL, STATE_ENTRY, 0.f},
    {Mentor::Elsmere, Mentor::MentorStateSkill2, 2, 0.f},
    {Mentor::Luminar, Mentor::MentorStateSkill1, 1, 0.f},
    {Mentor::Aldren, Mentor::MentorStateSkill1, 1, 0.f},
};

// The sounds of entering a skill state; a delayed one plays the entry of the state the unit is in then.
const SoundRule SKILL_STATE_SOUNDS[] = {
    {Mentor::Orvenko2, ANY_SKILL, STATE_ENTRY, 0.f},
    {Mentor::Theldrin2, Mentor::MentorStateSkill1, 3, 0.f},
    {Mentor::Theldrin2, Mentor::MentorStateSkill1, STATE_ENTRY, 1.9f},
    {Mentor::Vessaran2, ANY_SKILL, STATE_ENTRY, 0.f},
    {Mentor::Selvyne, Mentor::MentorStateSkill1, STATE_ENTRY, 0.3f},
    {Mentor::Selvyne, Mentor::MentorStateSkill2, STATE_ENTRY, 0.f},
    {Mentor::Selvyne, Mentor::MentorStateSkill3, STATE_ENTRY, 0.f},
    {Mentor::Elsmere, Mentor::MentorStateSkill1, 1, 0.f},
    {Mentor::Luminar, Mentor::MentorStateSkill2, STATE_ENTRY, 0.f},
    {Mentor::Luminar, Mentor::MentorStateSkill3, STATE_ENTRY, 0.f},
    {Mentor::Aldren, Mentor::MentorStateSkill2, STATE_ENTRY, 0.f},
    {Mentor::Aldren, Mentor::MentorStateSkill3, STATE_ENTRY, 0.f},
};

// The bear's attack sound, and its second sound this long after.
constexpr float BEAR_SECOND_SOUND_DELAY = 0.4f;
// The blast stands this high on the unit (a share of its content height).
constexpr float DISMISS_BOMB_HEIGHT = 0.8f;

// A range test, so it relies on the three skill states being numbered in a row; a state numbered
// between them would count as a skill too.
bool isSkillState(int32_t state) {
    return state >= Mentor::MentorStateSkill1 && state <= Mentor::MentorStateSkill3;
}

// State 5 reads entry 1, for example. A state below 4 gives a negative index, which playSoundEntry
// passes over in silence.
int32_t stateEntry(int32_t state) {
    return state - 4;
}

} // namespace

// --- the step of a frame

void Mentor::onUpdate(float dt) {
    // An AI unit gets a step only while idle or running. Its attacks and skills are left alone
    // here and return to idle from the loop listener of MentorEventHelper. The base step is not
    // run on this path.
    if (!controlled) {
        if (state == UnitStateIdle) {
            handleHelperIdleState();
        } else if (state == UnitStateRun) {
            handleHelperRunState(dt);
        }
        return;
    }
    // A steered unit finishes its skill first: without this return the joystick, a found target or
    // the fall to idle below would replace the skill state in the next frame.
    if (isUsingSkill()) {
        return;
    }
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        UnitInterface::onUpdate(dt);
        return;
    }
    // The order is the priority: a held joystick makes the unit run even with an enemy in reach,
    // and it looks for a target only once the stick is released.
    if (scene->joyStickDirection != BattleScene::JOYSTICK_NONE) {
        setState(UnitStateRun, "", true);
    } else if (findAttackTarget(-1, false)) {
        // The attack step would search again and find the same: nothing has changed since.
        handleTargetFound();
    } else if (state == UnitStateAttacked) {
        // The attacked state is kept rather than replaced with idle, so its animation can play
        // out; loopCompleteListener then sets idle.
        standingSearch = StandingSearch::NotFound; // what the attack step's search would find again
    } else {
        setState(UnitStateIdle, "", true);
    }
    // Runs last, so that the base step works on the state chosen above in the same frame.
    UnitInterface::onUpdate(dt);
}

void Mentor::handleRunState(float dt) {
    if (controlled) {
        const BattleScene* scene = BattleScene::s_ptrBattleScene;
        // Without a scene there is no stick to read, which counts as a released one: the unit
        // stays where it is.
        const BattleScene::JoyStick_Direction direction =
            scene ? scene->joyStickDirection : BattleScene::JOYSTICK_NONE;
        if (direction == BattleScene::JOYSTICK_NONE) {
            return;
        }
        // Each direction other than left counts as right. The side is set before the base run step
        // below, so that step starts with the new facing.
        facing = direction == BattleScene::JOYSTICK_LEFT ? -1 : 1;
    }
    UnitInterface::handleRunState(dt);
}

// Called when the attack animation reaches its hit event. The target is searched for again at that
// moment, so the blow doesn't depend on the enemy picked when the swing began. The argument is
// ignored: the damage is attackPower.
void Mentor::attack(float) {
    if (!findHelperAttackTarget()) {
        return;
    }
    // The handle is resolved and tested even after a successful search, because it can give a null
    // pointer.
    if (AttackTarget* struck = target.get()) {
        struck->beAttacked(this, attackPower, true, 0);
    }
}

bool Mentor::isUsingSkill() {
    return isSkillState(state);
}

void Mentor::setState(int newState, const std::string& animationName, bool loop) {
    // The state is compared before and after the base call, not with newState. A request that
    // leaves the state as it was plays no sound, so onUpdate may ask for the same state in each
    // frame without restarting one.
    const int32_t before = state;
    UnitInterface::setState(newState, animationName, loop);
    if (state == before) {
        return;
    }
    if (state == UnitStateAttack) {
        playAttackStateSound();
    } else if (isSkillState(state)) {
        playSkillStateSound();
    }
}

// --- the serial

void Mentor::helperWithTarget() {
    // The serial's entry is the state to play next. It is only read here; nextStep4StateSerial
    // moves it on once the attack has really begun.
    const int32_t entry = getMentorSerialState();
    // MentorStateSkill1 gives index 0. The max keeps a lower state from turning into a huge
    // unsigned index.
    const size_t skillIndex = static_cast<size_t>(std::max(entry - MentorStateSkill1, 0));
    // The plain attack must be ruled out by name, since the clamp above can give it index 0 as
    // well. A skill without a reach of its own falls back to attackRange.
    const bool isSkill = entry != UnitStateAttack && skillIndex < skillReach.size();
    const int32_t reach = isSkill ? skillReach[skillIndex] : attackRange;
    // A skill whose reach is SKILL_ATTACK_RANGE_FILTER_IN needs no distance test and counts as in
    // reach wherever the target stands.
    const bool inReach =
        (isSkill && reach == SKILL_ATTACK_RANGE_FILTER_IN) || isTargetInReach(static_cast<float>(reach));
    // Out of reach, the target is dropped and the unit runs on. The serial and attackReady stay
    // untouched, so the same entry is tried with the next target.
    if (!inReach) {
        target.reset();
        setState(UnitStateRun, "", true);
        return;
    }
    if (!attackReady) {
        return; // in reach: waits in its state for the cool-down
    }
    const std::string& animation = ARMATURE_STATE[static_cast<size_t>(entry)];
    setState(entry, animation, true);
    nextStep4StateSerial();
    // Cleared before the cool-down starts, and set again only by the callback at its end.
    attackReady = false;
    // The agility talent plays the attack faster (the listener), so it comes round sooner too.
    const float speedUp = entry == UnitStateAttack && attackSpeedFactor > 0.f ? attackSpeedFactor : 1.f;
    // Only the animation's share is shortened, not the interval. With an animation of 1.2 s, a
    // factor of 1.5 and an interval of 1 s, the next attack is ready after 1.2 / 1.5 + 1 = 1.8 s;
    // a skill of the same length takes 2.2 s.
    runCoolDown(engine::Sequence::create(
        engine::DelayTime::create(getActionDuration(animation) / speedUp + attackInterval),
        engine::CallFunc::create([this] { attackReady = true; })));
}

// Places this unit where the first ally of fromKind stands, else at the source, else where it
// already is, and enlists it after a delay. Outside a running battle it does nothing.
void Mentor::enterInPlaceOf(MentorType fromKind, const Mentor* source) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const std::vector<UnitInterface*>& allies = field->allyUnits;
    const auto first = std::find_if(allies.begin(), allies.end(), [fromKind](const UnitInterface* unit) {
        // The isMentor flag is tested first, so the cast is tried only on units that claim to be
        // mentors.
        const auto* mentor = unit->isMentor ? dynamic_cast<const Mentor*>(unit) : nullptr;
        return mentor && mentor->mentorType == fromKind;
    });
    engine::Vec2 position = first != allies.end() ? (*first)->getPosition()
                            : source                ? source->getPosition()
                                                    : getPosition();
    getAppropriatePosition(position);
    setPosition(position);
    runAction(engine::Sequence::create(engine::DelayTime::create(SECOND_FORM_ENLIST_DELAY),
                                       engine::CallFunc::create([this] {
                                           // The field is asked for again instead of captured,
                                           // because the battle may have ended during the delay.
                                           if (BattleField* running = BattleScene::runningField()) {
                                               running->enlistUnit(this);
                                           }
                                       })));
}

// Makes the new form with this unit as its source, puts it on the field at this unit's z-order and
// starts changeState. That state also picks the animation name, so it must be a valid index into
// ARMATURE_STATE. The old unit isn't removed here.
void Mentor::bringSecondForm(MentorType form, int32_t changeState) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    Mentor* made = createMentor(form, 1, 0, false, this, false, false);
    if (!made) {
        return;
    }
    field->addChild(made, getLocalZOrder());
    made->setState(changeState, ARMATURE_STATE[static_cast<size_t>(changeState)], false);
}

// --- damage

void Mentor::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // The damage cut applies only outside the stages where the mentor is steered. The product is
    // cut to a whole number: 50 damage with a cut of 0.25 gives 37.5, so 37 goes on to the base.
    const bool steeredStage = BattleScene::isControlledMentorStage();
    const Hero* hero = Hero::s_ptrHero;
    if (!steeredStage && hero && hero->talentMentorDamageCut != 0.f) {
        damage = static_cast<int>(static_cast<float>(damage) * (1.f - hero->talentMentorDamageCut));
    }
    UnitInterface::beAttacked(attacker, damage, showEffect, effect);
    const BattleField* field = BattleScene::runningField();
    // Comes after the base call, so the bar is drawn from the hit points left by this hit, and
    // only for the unit the player steers.
    if (steeredStage && field && field->controlledUnit.get() == this) {
        setDashBoardHpBar();
    }
    // Only the loss of a permanent unit is reported. Further hits on a dead one set the same flag
    // again, which changes nothing.
    if (hp <= 0 && permanent) {
        EnemyCreateManager::getInstance()->allyDead = true;
    }
}

void Mentor::strikeAround(int32_t reach, int damage) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float x = getPositionX();
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    // Reorders the field's own enemy list: those in reach move to the front, and both groups keep
    // their inner order. With B and D in reach, A B C D becomes B D A C.
    const auto inReach = std::stable_partition(enemies.begin(), enemies.end(), [&](const UnitInterface* unit) {
        return isInSkillRange2(unit, x, reach);
    });
    // The hits walk a copy: deaths and what they bring wait for the walk's end.
    const std::vector<UnitInterface*> struck(enemies.begin(), inReach);
    // Must stay in scope until the loop is over, since its lifetime marks the walk.
    const BattleField::ListWalk walk(field);
    for (UnitInterface* unit : struck) {
        unit->beAttacked(this, damage, true, 0);
    }
}

void Mentor::dismissBomb() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float x = getPositionX();
    engine::ParticleSystemQuad* blast = engine::ParticleSystemQuad::create(DISMISS_BOMB_PARTICLE);
    // The blow doesn't depend on the particle: enemies are struck even if the effect could not be
    // created.
    strikeAround(DISMISS_BOMB_RANGE, attackPower);
    if (blast) {
        const Hero* hero = Hero::s_ptrHero;
        // One above the hero, or above this unit when there is no hero, so the blast is drawn in
        // front.
        const float z = (hero ? hero->getGlobalZOrder() : getGlobalZOrder()) + 1.f;
        blast->setPosition(x, getContentSize().height * DISMISS_BOMB_HEIGHT);
        // A child of the field, not of this unit, so the blast can outlast the dismissed unit; its
        // own action removes it.
        field->addChild(blast, static_cast<int>(z));
        blast->runAction(engine::Sequence::create(engine::DelayTime::create(DISMISS_BOMB_TIME),
                                                  engine::RemoveSelf::create()));
    }
    Util::playSound(DISMISS_BOMB_SOUND);
    if (BattleScene::s_ptrBattleScene) {
        BattleScene::s_ptrBattleScene->shakeWorld();
    }
}

// --- sounds

void Mentor::playSoundEntry(int32_t index) const {
    // An index outside the kind's row or an empty name means silence, so callers may pass an entry
    // without checking that the kind has it.
    const std::vector<std::string>& row = soundsOf(mentorType);
    if (index < 0 || static_cast<size_t>(index) >= row.size() || row[static_cast<size_t>(index)].empty()) {
        return;
    }
    Util::playSound(row[static_cast<size_t>(index)]);
}

void Mentor::playSkillSoundLater(float seconds) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this] {
                                           // Checked when the delay ends: a unit that has left its
                                           // skills by then plays nothing.
                                           if (isSkillState(state)) {
                                               playSoundEntry(stateEntry(state));
                                           }
                                       })));
}

void Mentor::playAttackEventSound() {
    playSoundEntry(0);
    if (mentorType == TheldrinBear2) {
        // Unlike the delayed skill sounds, the second sound doesn't look at the state, so it plays
        // even if the attack has ended.
        runAction(engine::Sequence::create(engine::DelayTime::create(BEAR_SECOND_SOUND_DELAY),
                                           engine::CallFunc::create([this] { playSoundEntry(1); })));
    }
}

// Elsmere, Luminar and Aldren split their skills between this table and the one for entering a
// state, so none of their skills sounds twice. When adding a row, look at both tables.
void Mentor::playSkillEventSound() {
    for (const SoundRule& rule : SKILL_EVENT_SOUNDS) {
        if (rule.kind == mentorType && (rule.state == ANY_SKILL || rule.state == state)) {
            playSoundEntry(rule.entry == STATE_ENTRY ? stateEntry(state) : rule.entry);
        }
    }
}

// Runs through all the rows without stopping at a match, so one skill can have several sounds.
// Theldrin2 entering skill 1 plays entry 3 at once and the state's own entry 1.9 s later.
void Mentor::playSkillStateSound() {
    for (const SoundRule& rule : SKILL_STATE_SOUNDS) {
        if (rule.kind != mentorType || (rule.state != ANY_SKILL && rule.state != state)) {
            continue;
        }
        if (rule.delay > 0.f) {
            // A delayed rule's entry is not passed on: the later sound is taken from the state, so
            // only STATE_ENTRY makes sense in such a row.
            playSkillSoundLater(rule.delay);
        } else {
            playSoundEntry(rule.entry == STATE_ENTRY ? stateEntry(state) : rule.entry);
        }
    }
}
