#pragma once

#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts it on its target, steps it
// once a frame with the frame's scaled dt, and stops and drops it once it is done. An action runs on one
// target at a time; `clone` makes a fresh copy for another node. The target is not retained: a node
// stops its actions when it is destroyed. Main thread only.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    // Binds the action to its target and resets its progress.
    virtual void startWithTarget(Node* target);
    // Detaches the action; its target stays as it is.
    virtual void stop();
    // Advances the action by dt seconds.
    virtual void step(float dt);
    // Steps the action and tells whether it is done now: the action manager's one call a frame for each
    // running action. A kind whose answer is known (a repeat forever) or whose step and answer are its
    // own (a sequence) gives it without a second virtual call.
    virtual bool stepAndCheckDone(float dt) {
        step(dt);
        return isDone();
    }
    // Applies the state at progress t (0 = start, 1 = end; an easing may overshoot).
    virtual void update(float t);

    // A hint for the action manager's walk, which fetches it a little ahead: the block besides this action
    // that the next step reads first (a repeat's running step), or null. Nothing reads through it.
    const void* getNextRead() const { return m_pNextRead; }
    Node* getTarget() const { return m_pTarget; }
    Node* getOriginalTarget() const { return m_pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    Action() = default;

    const void* m_pNextRead = nullptr; // see getNextRead
    Node* m_pTarget = nullptr;         // not owned; null once stopped
    Node* m_pOriginalTarget = nullptr; // not owned
    int m_nTag = INVALID_TAG;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one, where the kind has one; null otherwise.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    // Applies the state `elapsed` seconds after the start; within TIME_TOLERANCE of the duration (or past
    // it) is the end. The composite actions hand their time on this way, in double, so that a step deep
    // into a long sequence is due in the same frame as a timer of that length. Inline and not virtual:
    // the frame's walk runs it for every running action, and only a composite needs more than `update`.
    void updateAt(double elapsed) {
        if (m_bComposite) {
            updateInnerAt(elapsed);
        } else {
            update(progressAt(elapsed));
        }
    }
    // The progress `elapsed` seconds after the start: 1 within TIME_TOLERANCE of the duration or past it.
    float progressAt(double elapsed) const {
        const double duration = m_fDuration;
        return duration > 0.0 && elapsed + TIME_TOLERANCE < duration ? static_cast<float>(elapsed / duration)
                                                                     : 1.f;
    }

protected:
    // A composite (sequence, spawn, repeat) sets `m_bComposite` and hands the time to its inner actions here.
    virtual void updateInnerAt(double elapsed) { update(progressAt(elapsed)); }

    float m_fDuration = 0.f;
    bool m_bComposite = false;
};

// An action that happens at once (duration 0): it acts on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_bDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    bool m_bDone = false;
};

// An action spread over its duration: every step adds dt to the elapsed time (a double) and applies
// the state at that time. A duration of 0 completes on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(m_dElapsed); }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float duration);

    double m_dElapsed = 0.0;
};

} // namespace engine
