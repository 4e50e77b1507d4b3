// The boss skeleton's events and loop ends.
#include "game/bosses/BossEventHelper.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Nyxarch.h"
#include "game/bosses/Pyrelle.h"
#include "game/bosses/Xalthuun.h"
#include "game/heroes/Hero.h"

#include <algorithm>

namespace {

// --- frame events

void onAttack(Boss& boss) {
    // The hit lands first, then the cooldown tag is set; the sound comes last and is skipped for a
    // boss off screen, which still deals its damage.
    boss.attack(1.f);
    boss.setCDTagAfterAttack();
    if (boss.isUnitInScreen(0)) {
        boss.playAttackEventSound();
    }
}

void onSkillAttack(Boss& boss) {
    boss.setCDTagAfterAttack();
    if (boss.isUnitInScreen(0)) {
        // Which sound plays depends on the boss's state and eventName, so it is picked before
        // skillAttack runs the kind's own code, which may change either.
        boss.playSkillEventSound();
    }
    boss.skillAttack();
    boss.hideSkillAlert();
}

// The shields of the shielded demon lord (type 9); for every other type these events do nothing.
void showShield(Boss& boss, bool show) {
    // The type is tested before the cast, so bosses of other types take the null branch without a
    // dynamic_cast.
    if (auto* lord = boss.bossType == Boss::XalthuunType ? dynamic_cast<Xalthuun*>(&boss) : nullptr) {
        lord->setVisible4Shield(show);
    }
}

void onSkillBegin(Boss& boss) {
    showShield(boss, true);
}

void onHideShield(Boss& boss) {
    showShield(boss, false);
}

void onShowAlert(Boss& boss) {
    boss.showSkillAlert();
}

constexpr float VESSARAN_BLOOD_SCALE = 0.5f;
// An offset in the boss's own coordinates, because the effect is added as its child and moves with
// it.
const engine::Vec2 VESSARAN_BLOOD_POSITION(75.f, 115.f);

void onShowVessaranBlood(Boss& boss) {
    engine::ParticleSystemQuad* blood =
        engine::ParticleSystemQuad::create("Boss/Vessaran/vesarinBlood.plist");
    // If the effect cannot be created the boss fights on without it.
    if (!blood) {
        return;
    }
    blood->setScale(VESSARAN_BLOOD_SCALE);
    blood->setPosition(VESSARAN_BLOOD_POSITION);
    boss.addChild(blood);
}

// The keys in the order they are tried: the first key the event's name contains (case-sensitive)
// decides, so "skillAttack" is no "attack".
struct EventRow {
    const char* key;
    void (*handle)(Boss&);
};

// Matching by containment lets numbered events share a handler: "skillAttack1" fails on "attack"
// because of its capital A, then matches "skillAttack". The number is not lost, since
// playSkillEventSound compares the whole stored name.
const EventRow EVENTS[] = {
    {"attack", onAttack},         {"skillAttack", onSkillAttack}, {"skillBegin", onSkillBegin},
    {"hideShield", onHideShield}, {"showAlert", onShowAlert},     {"showVessaranBlood", onShowVessaranBlood},
};

// --- loop ends

// Seconds before a boss leaving the field is taken off, and before a leaving second form is.
constexpr float LEAVE_DELAY = 0.01f;
constexpr float SECOND_FORM_LEAVE_TIME = 0.5f;

engine::FiniteTimeAction* after(float seconds) {
    return engine::DelayTime::create(seconds);
}

void enterState(Boss& boss, int state) {
    // States past the basic ones are named from ARMATURE_STATE, so state 5 passes "skill1", while
    // idle passes an empty name. A number beyond the table makes at() throw std::out_of_range.
    const std::string& name = state > UnitInterface::UnitStateDead
                                  ? Boss::ARMATURE_STATE.at(static_cast<size_t>(state))
                                  : std::string();
    boss.setState(state, name, true);
}

void toIdle(Boss& boss) {
    enterState(boss, UnitInterface::UnitStateIdle);
}

void countAttackThenIdle(Boss& boss) {
    // Counted when the pass ends, so an attack cut short by another state does not bring the next
    // skill closer. BovrakChieftain compares this count with ATTACKS_BEFORE_SKILL and zeroes it
    // when its stomp starts.
    ++boss.normalAttackCount;
    toIdle(boss);
}

void toSkill1Loop(Boss& boss) {
    // COMPLETIONS has no row for the loop state, so further passes change nothing and the loop
    // repeats until something other than this listener leaves it.
    enterState(boss, Boss::BossStateSkill1Loop);
}

void toIdleWithoutWalls(Boss& boss) {
    toIdle(boss);
    if (auto* bird = dynamic_cast<Pyrelle*>(&boss)) {
        bird->removeFireWall();
    }
}

void toSkill4Loop(Boss& boss) {
    enterState(boss, Boss::BossStateSkill4Loop);
}

void transform(Boss& boss) {
    BossEventHelper::beforeTransform(&boss);
}

void toShade(Boss& boss) {
    if (auto* lord = dynamic_cast<Nyxarch*>(&boss)) {
        lord->replaceByShade(Nyxarch::SHADE_LEAVE_DELAY);
    }
}

void secondFormLeaves(Boss& boss) {
    Boss* self = &boss; // the action ends with the boss
    // Hidden after 0.01 s and taken off the field about 0.51 s after the animation ends.
    boss.runAction(engine::Sequence::create(after(LEAVE_DELAY), engine::Hide::create(),
                                            after(SECOND_FORM_LEAVE_TIME),
                                            engine::CallFunc::create([self] { self->leaveField(); })));
}

void firstFormReturns(Boss& boss) {
    if (BattleField* field = BattleScene::runningField()) {
        // Cleared before enlisting, so the returning form does not enter the list still marked for
        // removal. Without a running field both steps are skipped, yet the boss still goes idle.
        boss.removeNow = false; // it left the list that way when it changed forms
        field->enlistUnit(&boss);
    }
    toIdle(boss);
}

// What the end of a pass in `state` leads to, for the listed types (none listed: any type). The first
// row that matches decides; a state without a row changes nothing.
struct CompletionRow {
    int state;
    std::vector<Boss::BossType> types;
    void (*then)(Boss&);
};

// Rows naming types must stand before the open row of the same state, which would otherwise hide
// them. Theldrin ending skill1 passes the first Skill1 row and transforms at the second; Gorvash
// matches neither and goes idle at the third. Dead2 has no open row, so other types stay as they
// are.
const CompletionRow COMPLETIONS[] = {
    {UnitInterface::UnitStateAttack, {}, countAttackThenIdle},
    {UnitInterface::UnitStateAttacked, {}, toIdle},
    {Boss::BossStateSkill1, {Boss::VessaranType, Boss::MorzekhType, Boss::PyrelleType}, toSkill1Loop},
    {Boss::BossStateSkill1, {Boss::TheldrinType}, transform},
    {Boss::BossStateSkill1, {}, toIdle},
    {Boss::BossStateSkill2, {Boss::VessaranType}, transform},
    {Boss::BossStateSkill2, {Boss::NyxarchType}, toShade},
    {Boss::BossStateSkill2, {}, toIdle},
    {Boss::BossStateSkill1End, {Boss::PyrelleType}, toIdleWithoutWalls},
    {Boss::BossStateSkill1End, {}, toIdle},
    {Boss::BossStateDead2, {Boss::TheldrinBearType, Boss::VessaranDemonType}, secondFormLeaves},
    {Boss::BossStateDead2, {Boss::TheldrinType, Boss::VessaranType}, firstFormReturns},
    {Boss::BossStateSkill4Begin, {}, toSkill4Loop},
    {Boss::BossStateSkill4End, {}, toIdle},
};

const CompletionRow* completionOf(const Boss& boss) {
    for (const CompletionRow& row : COMPLETIONS) {
        if (row.state == boss.state && (row.types.empty() || std::find(row.types.begin(), row.types.end(),
                                                                       boss.bossType) != row.types.end())) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<std::string>& BossEventHelper::eventKeys() {
    // Built from EVENTS on the first call, so the published keys cannot drift from the table that
    // decides.
    static const std::vector<std::string> keys = eventKeysOf(EVENTS);
    return keys;
}

void BossEventHelper::eventListener(int, const engine::SkeletonEvent& event) {
    auto* boss = dynamic_cast<Boss*>(unit);
    if (!boss) {
        return;
    }
    // Stored before the handler runs, because the skill sound rows test it; a name without a row
    // is stored too.
    boss->eventName = event.name;
    if (const EventRow* row = decidingEventRow(EVENTS, event.name)) {
        row->handle(*boss);
    }
}

void BossEventHelper::loopCompleteListener(int, int) {
    auto* boss = dynamic_cast<Boss*>(unit);
    if (!boss) {
        return;
    }
    // The row is looked up once, from the state the pass ended in, so a handler that changes the
    // state does not set off a second transition.
    if (const CompletionRow* row = completionOf(*boss)) {
        row->then(*boss);
    }
    if (!boss->skeleton) {
        return;
    }
    const Hero* hero = Hero::s_ptrHero;
    // A missing hero counts as no fury kill, and so does a stage where a mentor is controlled; the
    // boss then runs at its own timeScale.
    const bool slowed = !BattleScene::isControlledMentorStage() && hero && hero->inFuryKill;
    boss->skeleton->setTimeScale(slowed ? Hero::FURY_KILL_TIME_SCALE : boss->timeScale);
}

void BossEventHelper::beforeTransform(Boss* boss) {
    // The short delay lets the skeleton's loop-end callback return before the boss leaves the
    // field.
    boss->leaveFieldAfter(LEAVE_DELAY);
}
