#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace engine {

// Waits for the duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}
};

// Runs actions one after the other (retained). An instant action runs when its turn comes, even in the
// same frame as the one before it ends. Null entries are skipped, so the conventional trailing
// nullptr is accepted: Sequence::create(move, fade, CallFunc::create(done), nullptr).
class Sequence final : public ActionInterval {
public:
    template <typename... Actions> static Sequence* create(Actions... actions) {
        const std::array<FiniteTimeAction*, sizeof...(Actions)> list{actions...};
        return createFrom(list.data(), list.size());
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool stepAndCheckDone(float dt) override;
    void update(float t) override;

private:
    friend class RepeatForever;

    Sequence() { m_bComposite = true; }
    static Sequence* createFrom(FiniteTimeAction* const* actions, size_t count);
    void updateInnerAt(double elapsed) override;
    // Most frames only move the step that runs on: with `now` short of the sequence's end (by more than
    // TIME_TOLERANCE), applies it when it falls within that step and returns true; otherwise leaves
    // everything to `advanceSteps`.
    bool updateRunningStep(double now) {
        if (!m_pRunning) {
            return false;
        }
        const double local = now - m_dRunningStart;
        const double duration = m_pRunning->getDuration();
        if (duration > 0.0 && local + TIME_TOLERANCE < duration) {
            m_pRunning->updateAt(local);
            return true;
        }
        return false;
    }
    // Starts, ends and moves the steps up to `now`.
    void advanceSteps(double now);

    // One array, so that a step reads each action's start beside the action.
    struct Step {
        RefPtr<FiniteTimeAction> action;
        double start; // seconds from the sequence's start
    };
    std::vector<Step> m_vSteps;
    size_t m_uCurrent = 0;
    // The current step's action once started (held by m_vSteps), and its start; null before it starts,
    // after it ends and once the sequence stops (so never while the target is null).
    FiniteTimeAction* m_pRunning = nullptr;
    double m_dRunningStart = 0.0;
};

// Runs actions together (retained); it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... Actions> static Spawn* create(Actions... actions) {
        const std::array<FiniteTimeAction*, sizeof...(Actions)> list{actions...};
        return createFrom(list.data(), list.size());
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Spawn() { m_bComposite = true; }
    static Spawn* createFrom(FiniteTimeAction* const* actions, size_t count);
    void updateInnerAt(double elapsed) override;

    std::vector<RefPtr<FiniteTimeAction>> m_vActions;
    std::vector<bool> m_vFinished;
};

// Runs an action `times` times in a row (retained).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_ptrInner.get(); }

private:
    Repeat() { m_bComposite = true; }
    void updateInnerAt(double elapsed) override;

    RefPtr<FiniteTimeAction> m_ptrInner;
    unsigned int m_uTimes = 1;
    unsigned int m_uDone = 0;
};

// Runs an interval action again and again until stopped. The time past one round's end carries into the
// next, which starts in the same frame (its time-0 step included); a frame runs as many rounds as it
// holds. A round of no length runs once a frame. The inner action belongs to the repeat while it runs
// (nothing else starts, steps or stops it), and its length is read when the repeat starts.
class RepeatForever final : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool stepAndCheckDone(float dt) override;
    ActionInterval* getInnerAction() const { return m_ptrInner.get(); }

private:
    // Ends the rounds the elapsed time has passed (the round's length given); false when nothing is
    // left to apply this frame: the repeat stopped, or its round has no length.
    bool endRounds(double round);
    // Applies `now` (seconds into the round) to the running step when it falls within it, as
    // Sequence::updateRunningStep has it; false, with nothing applied, when it does not.
    bool updateWithinRunningStep(double now);
    // The frame's step when it leaves the running step: a round's end, a step's end or start.
    void stepPastRunningStep();
    // Takes the running step and its start, after a call that may have changed them.
    void noteRunningStep();

    RefPtr<ActionInterval> m_ptrInner;
    Sequence* m_pSequence = nullptr; // the inner action when it is a sequence, stepped without a virtual call
    double m_dRound = 0.0;           // the inner action's length, seconds
    // The sequence's running step (null when none runs) and its start, kept here so that a frame within
    // that step reads neither the sequence nor its list of steps; an inner action that is no sequence is
    // its own running step, from 0.
    FiniteTimeAction* m_pRunningStep = nullptr;
    double m_dRunningStart = 0.0;
};

} // namespace engine
