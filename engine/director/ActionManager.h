#pragma once

#include "engine/base/RefPtr.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once a frame (the scheduler calls `update` before any other update).
// Actions are kept per target, in the order they were added; an action added during a frame starts
// stepping on the next one. The manager retains its actions, not their targets: a node removes its
// actions when it is destroyed. Main thread only.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void update(float dt);

    // Starts the action on the target; a paused manager entry keeps it waiting until resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The first running action of the target with the tag, or null. Not retained for the caller.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

private:
    struct Entry {
        RefPtr<Action> action;
        bool removed = false;
        bool fresh = false; // added during the current update: steps from the next one
    };
    struct TargetActions {
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
        std::vector<Entry> actions;
    };

    TargetActions* find(const Node* target) const;
    void markRemoved(TargetActions& owner, size_t index);
    void removeByTag(int tag, Node* target, bool all);
    void compact();

    std::vector<std::unique_ptr<TargetActions>> m_vTargets; // in order of first action
    std::unordered_map<const Node*, TargetActions*> m_mapTargets;
    bool m_bUpdating = false;
};

} // namespace engine
