/*
 * Builds larger actions out of smaller ones: in order, side by side, a set number of times, or
 * without end. A composite starts its inner actions on its own target, hands them its elapsed time
 * as a double, and ends each with update(1) followed by stop. A callback run by an inner action
 * may stop the composite in the middle of an update, so the loops test m_pTarget before they go
 * on. RepeatForever also caches the running step of a sequence it repeats, and has to refresh that
 * cache whenever the sequence moves on.
 */
#include "engine/actions/CompositeActions.h"

#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> result;
    for (const auto& action : actions) {
        result.push_back(action->clone());
    }
    return result;
}

} // namespace

// DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

DelayTime* DelayTime::clone() const {
    return create(m_fDuration);
}

DelayTime* DelayTime::reverse() const {
    // A pause is its own reverse, so a reversed sequence keeps its timing.
    return create(m_fDuration);
}

// Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
}

Sequence* Sequence::createFrom(FiniteTimeAction* const* actions, size_t count) {
    auto* sequence = new Sequence();
    sequence->m_vSteps.reserve(count);
    // Start times are summed in double to keep rounding small over many steps. Steps of 0.5, 0 and
    // 1 seconds start at 0, 0.5 and 0.5, and the total is 1.5.
    double total = 0.0;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* action = actions[i];
        if (!action) {
            continue;
        }
        sequence->m_vSteps.push_back({RefPtr<FiniteTimeAction>(action), total});
        total += action->getDuration();
    }
    sequence->initWithDuration(static_cast<float>(total));
    return autoreleased(sequence);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(first, second);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Step& step : m_vSteps) {
        copies.push_back(step.action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_vSteps.rbegin(); it != m_vSteps.rend(); ++it) {
        FiniteTimeAction* back = it->action->reverse();
        // One step without a reverse makes the whole result null, rather than a sequence with a
        // gap.
        if (!back) {
            log("Sequence::reverse: an action of the sequence has no reverse");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No step is started yet. Each starts when its turn comes, so it sees the target as the steps
    // before it left it; an Animate, for instance, remembers the frame shown at that moment.
    m_uCurrent = 0;
    m_pRunning = nullptr;
}

void Sequence::stop() {
    // Only the running step needs a stop: earlier ones were stopped at their end, and later ones
    // have not started.
    if (m_pRunning) {
        m_pRunning->stop();
    }
    m_pRunning = nullptr;
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    m_dElapsed += dt;
    updateInnerAt(std::max(m_dElapsed, 0.0));
}

bool Sequence::stepAndCheckDone(float dt) {
    step(dt);
    return isDone();
}

void Sequence::update(float t) {
    // The end passes the duration itself, so rounding in the product cannot leave the last step
    // unfinished.
    updateInnerAt(t >= 1.f ? m_fDuration : static_cast<double>(t) * m_fDuration);
}

void Sequence::updateInnerAt(double now) {
    if (now + TIME_TOLERANCE >= m_fDuration || !updateRunningStep(now)) {
        advanceSteps(now);
    }
}

// Ends every step that is due, starts the ones after it and updates the one still in progress, so
// a long frame skips no step. With steps of 0.5 and 1 seconds, a call at 0.7 ends the first,
// starts the second and updates it at 0.2. A step of duration 0 ends in the same pass that starts
// it.
void Sequence::advanceSteps(double now) {
    // The sequence's end (as `isDone` sees it) ends every step, whatever rounding their sum carries.
    const bool atEnd = now + TIME_TOLERANCE >= m_fDuration;
    while (m_pTarget && m_uCurrent < m_vSteps.size()) {
        const Step& step = m_vSteps[m_uCurrent];
        FiniteTimeAction* action = step.action.get();
        if (!m_pRunning) {
            action->startWithTarget(m_pTarget);
            // Set together with the start time, because RepeatForever copies both and measures the
            // step's local time from them.
            m_pRunning = action;
            m_dRunningStart = step.start;
        }
        const double local = now - step.start;
        const double duration = action->getDuration();
        if (!atEnd && duration > 0.0 && local + TIME_TOLERANCE < duration) {
            action->updateAt(local);
            return;
        }
        // The action's end: its callbacks may stop this sequence or remove its target.
        action->update(1.f);
        action->stop();
        m_pRunning = nullptr;
        ++m_uCurrent;
    }
}

// Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
}

Spawn* Spawn::createFrom(FiniteTimeAction* const* actions, size_t count) {
    auto* spawn = new Spawn();
    float longest = 0.f;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* action = actions[i];
        if (!action) {
            continue;
        }
        spawn->m_vActions.emplace_back(action);
        // The spawn lasts as long as its longest action; shorter ones end earlier within it.
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(first, second);
}

Spawn* Spawn::clone() const {
    return create(clones(m_vActions));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : m_vActions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            log("Spawn::reverse: an action of the spawn has no reverse");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag for each action, so that a short one gets its end applied and is stopped once, not
    // again on every later frame.
    m_vFinished.assign(m_vActions.size(), false);
    for (const auto& action : m_vActions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_vActions.size(); ++i) {
        // The size test covers a spawn stopped before its first start, when there are no flags
        // yet.
        if (i < m_vFinished.size() && !m_vFinished[i]) {
            m_vActions[i]->stop();
            m_vFinished[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateInnerAt(t >= 1.f ? m_fDuration : static_cast<double>(t) * m_fDuration);
}

void Spawn::updateInnerAt(double now) {
    const bool atEnd = now + TIME_TOLERANCE >= m_fDuration;
    for (size_t i = 0; i < m_vActions.size() && m_pTarget; ++i) {
        if (m_vFinished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_vActions[i].get();
        const double duration = action->getDuration();
        // With actions of 0.5 and 2 seconds, a call at 0.6 ends the first and updates the second
        // at 0.6; from then on the first is skipped.
        if (!atEnd && duration > 0.0 && now + TIME_TOLERANCE < duration) {
            action->updateAt(now);
            continue;
        }
        // Marked before the update, because a callback in it may stop the spawn, and that stop
        // should leave this action to the call below.
        m_vFinished[i] = true;
        action->update(1.f);
        action->stop();
    }
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    repeat->m_ptrInner = action;
    repeat->m_uTimes = times;
    // Zero times gives a duration of 0: the repeat ends on its first step without starting the
    // inner action.
    repeat->initWithDuration(action ? action->getDuration() * times : 0.f);
    return autoreleased(repeat);
}

Repeat* Repeat::clone() const {
    return create(m_ptrInner ? m_ptrInner->clone() : nullptr, m_uTimes);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = m_ptrInner ? m_ptrInner->reverse() : nullptr;
    return back ? create(back, m_uTimes) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_uDone = 0;
    if (m_ptrInner && m_uTimes > 0) {
        m_ptrInner->startWithTarget(target);
    }
}

void Repeat::stop() {
    // After the last round the inner action has already been stopped by updateInnerAt.
    if (m_ptrInner && m_uDone < m_uTimes) {
        m_ptrInner->stop();
    }
    m_uDone = m_uTimes;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateInnerAt(t >= 1.f ? m_fDuration : static_cast<double>(t) * m_fDuration);
}

void Repeat::updateInnerAt(double now) {
    if (!m_ptrInner) {
        return;
    }
    const double round = m_ptrInner->getDuration();
    const bool atEnd = now + TIME_TOLERANCE >= m_fDuration;
    // One call may end several rounds: with 4 rounds of 0.5 seconds and a time of 1.2, two rounds
    // end and the third is updated at 0.2. At the repeat's end all remaining rounds are run out,
    // whatever rounding the product carries.
    while (m_pTarget && m_uDone < m_uTimes && (atEnd || now + TIME_TOLERANCE >= round * (m_uDone + 1))) {
        m_ptrInner->update(1.f);
        m_ptrInner->stop();
        ++m_uDone;
        // Restarted between rounds only, so the inner action is not left started after the last
        // one.
        if (m_pTarget && m_uDone < m_uTimes) {
            m_ptrInner->startWithTarget(m_pTarget);
        }
    }
    if (m_pTarget && m_uDone < m_uTimes) {
        m_ptrInner->updateAt(now - round * m_uDone);
    }
}

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    repeat->m_ptrInner = action;
    // Cast once here, so that a frame can reach the sequence's running step without a cast. Null
    // for other kinds of action.
    repeat->m_pSequence = dynamic_cast<Sequence*>(action);
    repeat->initWithDuration(action ? action->getDuration() : 0.f);
    return autoreleased(repeat);
}

RepeatForever* RepeatForever::clone() const {
    return create(m_ptrInner ? m_ptrInner->clone() : nullptr);
}

RepeatForever* RepeatForever::reverse() const {
    // The reverse must itself be an interval action to be repeated; otherwise the result is null.
    auto* back = m_ptrInner ? dynamic_cast<ActionInterval*>(m_ptrInner->reverse()) : nullptr;
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_ptrInner) {
        // The round's length is read at the start, so a later change of the inner duration counts
        // only after the repeat is started again.
        m_dRound = m_ptrInner->getDuration();
        m_ptrInner->startWithTarget(target);
    }
    // A sequence that has just started has no running step, so the first frame goes through
    // stepPastRunningStep, which starts one.
    noteRunningStep();
}

void RepeatForever::stop() {
    if (m_ptrInner && m_pTarget) {
        m_ptrInner->stop();
    }
    noteRunningStep();
    ActionInterval::stop();
}

// Copies which step is running and when it began. An inner action that is no sequence counts as a
// single step beginning at 0. Call it after anything that starts, stops or advances the inner
// action, or the next frame updates an outdated step.
void RepeatForever::noteRunningStep() {
    if (m_pSequence) {
        m_pRunningStep = m_pSequence->m_pRunning;
        m_dRunningStart = m_pSequence->m_dRunningStart;
    } else {
        m_pRunningStep = m_ptrInner.get();
        m_dRunningStart = 0.0;
    }
    m_pNextRead = m_pRunningStep;
}

inline bool RepeatForever::updateWithinRunningStep(double now) {
    if (!m_pRunningStep) {
        return false;
    }
    const double local = now - m_dRunningStart;
    const double duration = m_pRunningStep->getDuration();
    if (!(duration > 0.0 && local + TIME_TOLERANCE < duration)) {
        return false;
    }
    m_pRunningStep->updateAt(local);
    return true;
}

void RepeatForever::step(float dt) {
    stepAndCheckDone(dt);
}

bool RepeatForever::stepAndCheckDone(float dt) {
    if (!m_ptrInner || !m_pTarget) {
        // False here too: a repeat without an inner action or target does not report itself done.
        return false;
    }
    // The elapsed time is the time into the current round.
    m_dElapsed += dt;
    // Most frames: short of the round's end and within the running step (the inner action itself, when
    // it is no sequence).
    const double round = m_dRound;
    if (!(round > TIME_TOLERANCE && m_dElapsed + TIME_TOLERANCE < round &&
          updateWithinRunningStep(std::max(m_dElapsed, 0.0)))) {
        stepPastRunningStep();
    }
    return false;
}

void RepeatForever::stepPastRunningStep() {
    const double round = m_dRound;
    // Finished rounds are settled first, so the time used below lies inside a round. When
    // endRounds returns false, the repeat was stopped or the round has no usable length, and
    // nothing is left to update.
    if (!(round > TIME_TOLERANCE && m_dElapsed + TIME_TOLERANCE < round) && !endRounds(round)) {
        return;
    }
    // Short of the round's end, so of a sequence's end too.
    const double now = std::max(m_dElapsed, 0.0);
    if (!m_pSequence) {
        m_ptrInner->updateAt(now);
        return;
    }
    if (!updateWithinRunningStep(now)) {
        m_pSequence->advanceSteps(now);
        noteRunningStep();
    }
}

bool RepeatForever::endRounds(double round) {
    // A round's end hands the rest (a hair less than nothing, when it ended within the tolerance) to the
    // next. A callback may stop the repeat.
    do {
        m_ptrInner->update(1.f);
        // The update has carried a sequence past its last step, so the cached step is out of date.
        noteRunningStep();
        if (!m_pTarget) {
            return false;
        }
        m_ptrInner->stop();
        m_ptrInner->startWithTarget(m_pTarget);
        noteRunningStep();
        // Such a round runs once a frame: the loop's condition could never let it out.
        if (round <= TIME_TOLERANCE) {
            m_dElapsed = 0.0;
            return false;
        }
        m_dElapsed -= round;
        if (!m_pTarget) {
            return false;
        }
    } while (!(round > TIME_TOLERANCE && m_dElapsed + TIME_TOLERANCE < round));
    return true;
}

} // namespace engine
