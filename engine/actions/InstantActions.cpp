/*
 * Carries out actions that take no time: calling a function, changing a target's visibility,
 * placing it or removing it. Each does its work in a single `update`, ignoring the progress value,
 * and those that act on a node do nothing without a target. Parameters are stored at creation and
 * read only when the action runs.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->m_function = function;
    return autoreleased(action);
}

CallFunc* CallFunc::clone() const {
    return create(m_function);
}

void CallFunc::update(float) {
    if (m_function) {
        // The function may stop this action and drop the last count of it.
        RefPtr<CallFunc> keep(this);
        std::function<void()> function = m_function;
        function();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = new CallFuncN();
    action->m_function = function;
    return autoreleased(action);
}

CallFuncN* CallFuncN::clone() const {
    return create(m_function);
}

// Does nothing without both a function and a target. `keep` outlives the call, in which the
// function may drop the last reference to this action.
void CallFuncN::update(float) {
    if (m_function && m_pTarget) {
        RefPtr<CallFuncN> keep(this);
        std::function<void(Node*)> function = m_function;
        function(m_pTarget);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}

// Hide is no Show, hence the wider return type.
FiniteTimeAction* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (m_pTarget) {
        m_pTarget->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

FiniteTimeAction* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (m_pTarget) {
        m_pTarget->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

// Flips whatever the visibility is at that moment, so a second toggle undoes the first.
void ToggleVisibility::update(float) {
    if (m_pTarget) {
        m_pTarget->setVisible(!m_pTarget->isVisible());
    }
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->m_vecPosition = position;
    return autoreleased(action);
}

void Place::update(float) {
    if (m_pTarget) {
        m_pTarget->setPosition(m_vecPosition);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_bCleanup = cleanup;
    return autoreleased(action);
}

// Removal comes last and no member is read after it, since clean-up ends the target's actions,
// this one included.
void RemoveSelf::update(float) {
    if (m_pTarget) {
        m_pTarget->removeFromParentAndCleanup(m_bCleanup);
    }
}

} // namespace engine
