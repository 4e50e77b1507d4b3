#include "engine/director/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto found = m_mapTargets.find(target);
    return found == m_mapTargets.end() ? nullptr : found->second;
}

void ActionManager::update(float dt) {
    m_bUpdating = true;
    const size_t targetCount = m_vTargets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TargetActions& owner = *m_vTargets[t];
        if (owner.removed || owner.paused) {
            continue;
        }
        // An action may remove its own target from the scene; keep it alive until its step ends.
        RefPtr<Node> keepTarget(owner.target);
        const size_t actionCount = owner.actions.size();
        for (size_t i = 0; i < actionCount && !owner.removed && !owner.paused; ++i) {
            if (owner.actions[i].removed || owner.actions[i].fresh) {
                continue;
            }
            RefPtr<Action> action = owner.actions[i].action;
            action->step(dt);
            if (!owner.removed && !owner.actions[i].removed && action->isDone()) {
                action->stop();
                markRemoved(owner, i);
            }
        }
    }
    m_bUpdating = false;
    compact();
}

void ActionManager::compact() {
    for (auto& owner : m_vTargets) {
        auto& actions = owner->actions;
        for (Entry& entry : actions) {
            entry.fresh = false;
        }
        actions.erase(
            std::remove_if(actions.begin(), actions.end(), [](const Entry& e) { return e.removed; }),
            actions.end());
        if (actions.empty() && !owner->removed) {
            owner->removed = true;
            m_mapTargets.erase(owner->target);
        }
    }
    m_vTargets.erase(
        std::remove_if(m_vTargets.begin(), m_vTargets.end(), [](const auto& o) { return o->removed; }),
        m_vTargets.end());
}

void ActionManager::markRemoved(TargetActions& owner, size_t index) {
    owner.actions[index].removed = true;
    if (!m_bUpdating) {
        compact();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    TargetActions* owner = find(target);
    if (!owner) {
        auto created = std::make_unique<TargetActions>();
        created->target = target;
        created->paused = paused;
        owner = created.get();
        m_mapTargets[target] = owner;
        m_vTargets.push_back(std::move(created));
    }
    owner->actions.push_back(Entry{RefPtr<Action>(action), false, m_bUpdating});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    TargetActions* owner = find(action->getOriginalTarget());
    if (!owner) {
        return;
    }
    for (size_t i = 0; i < owner->actions.size(); ++i) {
        if (!owner->actions[i].removed && owner->actions[i].action.get() == action) {
            action->stop();
            markRemoved(*owner, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeByTag(tag, target, true);
}

void ActionManager::removeByTag(int tag, Node* target, bool all) {
    TargetActions* owner = find(target);
    if (!owner) {
        return;
    }
    // By index: stopping an action may add others to the target.
    for (size_t i = 0; i < owner->actions.size(); ++i) {
        if (!owner->actions[i].removed && owner->actions[i].action->getTag() == tag) {
            owner->actions[i].action->stop();
            owner->actions[i].removed = true;
            if (!all) {
                break;
            }
        }
    }
    if (!m_bUpdating) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* owner = find(target);
    if (!owner) {
        return;
    }
    owner->removed = true;
    m_mapTargets.erase(target);
    for (Entry& entry : owner->actions) {
        if (!entry.removed) {
            entry.removed = true;
            entry.action->stop();
        }
    }
    if (!m_bUpdating) {
        compact();
    }
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (const auto& owner : m_vTargets) {
        if (!owner->removed) {
            targets.push_back(owner->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (TargetActions* owner = find(target)) {
        for (const Entry& entry : owner->actions) {
            if (!entry.removed && entry.action->getTag() == tag) {
                return entry.action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetActions* owner = find(target);
    if (!owner) {
        return 0;
    }
    return std::count_if(owner->actions.begin(), owner->actions.end(),
                         [](const Entry& e) { return !e.removed; });
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* owner = find(target)) {
        owner->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* owner = find(target)) {
        owner->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetActions* owner = find(target);
    return owner && owner->paused;
}

} // namespace engine
