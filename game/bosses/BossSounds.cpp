// The boss's sounds: which entry of its type's SOUNDS row a hit, a skill hit or a new skill state plays.
#include "engine/actions/Actions.h"
#include "game/bosses/Boss.h"
#include "game/services/Util.h"

#include <string>
#include <vector>

namespace {

// An entry number that stands for "the boss's state then, minus 4" (entry 1 in state 5, 2 in state 6).
constexpr int BY_STATE = -1;
// The first state whose number names an entry that way.
constexpr int FIRST_SKILL_STATE = Boss::BossStateSkill1;
constexpr int STATE_TO_ENTRY = 4;

// A sound a moment after the cause: `entry` after `delay` seconds.
struct SoundStep {
    float delay;
    int entry;
};

// What a skill hit of a type plays: in `state` only (-1 any), on an event named `event` only (null any).
struct SkillHitRow {
    Boss::BossType type;
    int state;
    const char* event;
    int entry;
};

const SkillHitRow SKILL_HIT_SOUNDS[] = {
    {Boss::BovrakChieftainType, -1, nullptr, BY_STATE},
    {Boss::TheldrinType, -1, nullptr, BY_STATE},
    {Boss::GorvashType, Boss::BossStateSkill2, nullptr, 2},
    {Boss::XalthuunType, -1, "skillAttack1", 2},
    {Boss::PyrelleType, -1, nullptr, BY_STATE},
    {Boss::EmberionType, -1, "skillAttack2", 2},
};

// What entering a state from `fromState` to `toState` plays for a type.
struct SkillStateRow {
    Boss::BossType type;
    int fromState;
    int toState;
    std::vector<SoundStep> steps;
};

const SkillStateRow SKILL_STATE_SOUNDS[] = {
    {Boss::OrvenkoType, 5, 5, {{0.5f, BY_STATE}}},   {Boss::OrvenkoType, 6, 6, {{0.f, 2}}},
    {Boss::OrvenkoType, 7, 10, {{0.f, BY_STATE}}},   {Boss::TheldrinType, 5, 5, {{0.f, 3}, {1.9f, BY_STATE}}},
    {Boss::VessaranType, 5, 5, {{0.f, 1}}},          {Boss::VessaranType, 6, 6, {{0.f, 3}}},
    {Boss::GorvashType, 5, 5, {{0.f, 1}}},           {Boss::MorzekhType, 5, 5, {{0.f, 1}}},
    {Boss::MorzekhType, 6, 6, {{0.f, 2}}},           {Boss::SkarrithType, 5, 5, {{0.f, 1}}},
    {Boss::SkarrithType, 6, 6, {{0.f, 2}}},          {Boss::SkarrithType, 7, 10, {{0.f, BY_STATE}}},
    {Boss::ZorvuntarType, 5, 5, {{0.f, 1}}},         {Boss::ZorvuntarType, 6, 6, {{0.f, 2}}},
    {Boss::ZorvuntarType, 7, 10, {{0.f, BY_STATE}}}, {Boss::NyxarchType, 5, 5, {{0.f, 1}}},
    {Boss::NyxarchType, 6, 6, {{0.f, 2}}},           {Boss::NyxarchType, 7, 10, {{0.f, BY_STATE}}},
    {Boss::XalthuunType, 5, 5, {{0.f, 1}}},          {Boss::XalthuunType, 6, 6, {{0.f, 3}, {0.5f, 4}}},
    {Boss::EmberionType, 10, 10, {{0.f, 3}}},
};

// The second sound of the bear's attack follows the first by this long.
constexpr float BEAR_SMILE_DELAY = 0.4f;

// Plays entry `entry` of the boss's row; an entry the row lacks (a state below the skills, one the kind
// does not use) plays nothing.
void playEntry(const Boss& boss, int entry) {
    if (entry == BY_STATE) {
        if (boss.state < FIRST_SKILL_STATE) {
            return;
        }
        entry = boss.state - STATE_TO_ENTRY;
    }
    const std::vector<std::string>& row = Boss::SOUNDS[boss.bossType];
    if (entry >= 0 && static_cast<size_t>(entry) < row.size()) {
        Util::playSound(row[static_cast<size_t>(entry)], false);
    }
}

// Now, or as an action on the boss that reads its state when it runs.
void playStep(Boss& boss, const SoundStep& step) {
    if (step.delay <= 0.f) {
        playEntry(boss, step.entry);
        return;
    }
    const int entry = step.entry;
    Boss* self = &boss; // the action ends with the boss
    boss.runAction(
        engine::Sequence::create(engine::DelayTime::create(step.delay),
                                 engine::CallFunc::create([self, entry] { playEntry(*self, entry); })));
}

} // namespace

void Boss::playAttackEventSound() {
    playEntry(*this, 0);
    if (bossType == TheldrinBearType) {
        playStep(*this, {BEAR_SMILE_DELAY, 1});
    }
}

void Boss::playSkillEventSound() {
    for (const SkillHitRow& row : SKILL_HIT_SOUNDS) {
        if (row.type != bossType) {
            continue;
        }
        if ((row.state < 0 || row.state == state) && (!row.event || eventName == row.event)) {
            playEntry(*this, row.entry);
        }
        return;
    }
}

void Boss::playSkillStateSound() {
    for (const SkillStateRow& row : SKILL_STATE_SOUNDS) {
        if (row.type == bossType && row.fromState <= state && state <= row.toState) {
            for (const SoundStep& step : row.steps) {
                playStep(*this, step);
            }
            return;
        }
    }
}
