#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Moves a progress timer's percentage from a value (its current one for ProgressTo) to another over the
// duration. On a target that is no ProgressTimer it does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    float m_fFrom = 0.f;
    float m_fTo = 100.f;
};

// From the timer's percentage when the action starts; it has no reverse (null).
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

} // namespace engine
