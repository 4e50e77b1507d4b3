#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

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
class Sequence : public ActionInterval {
public:
    template <typename... Actions> static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Sequence() { m_bComposite = true; }
    void updateInnerAt(double elapsed) override;

    // One array, so that a step reads each action's start beside the action.
    struct Step {
        RefPtr<FiniteTimeAction> action;
        double start; // seconds from the sequence's start
    };
    // Starts, ends and moves the steps up to `now`.
    void advanceSteps(double now);

    std::vector<Step> m_vSteps;
    size_t m_uCurrent = 0;
    bool m_bCurrentStarted = false;
};

// Runs actions together (retained); it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... Actions> static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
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
// holds. A round of no length runs once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return m_ptrInner.get(); }

private:
    RefPtr<ActionInterval> m_ptrInner;
};

} // namespace engine
