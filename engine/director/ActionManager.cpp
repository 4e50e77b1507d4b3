#include "engine/director/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    const size_t record = target->m_uActionRecord;
    return record == 0 ? nullptr : &m_vTargets[record - 1];
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    const size_t record = target->m_uActionRecord;
    return record == 0 ? nullptr : &m_vTargets[record - 1];
}

void ActionManager::Entries::push_back(Entry entry) {
    if (empty()) {
        m_first = std::move(entry);
    } else {
        m_vMore.push_back(std::move(entry));
    }
}

void ActionManager::Entries::eraseRemoved() {
    // The steps of std::remove_if and vector::erase, over the entries in order.
    const size_t count = size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if ((*this)[i].removed()) {
            continue;
        }
        if (kept != i) {
            (*this)[kept] = std::move((*this)[i]);
        }
        ++kept;
    }
    if (kept == 0) {
        m_first = Entry{};
        m_vMore.clear();
    } else {
        m_vMore.erase(m_vMore.begin() + static_cast<std::ptrdiff_t>(kept - 1), m_vMore.end());
    }
}

void ActionManager::recordIndex(Node* target, size_t index) {
    target->m_uActionRecord = index + 1;
}

void ActionManager::forget(Node* target) {
    target->m_uActionRecord = 0;
}

// Inline: the walk below runs it for every record of every frame. The record is neither removed nor
// paused when it starts, and holds at least one entry.
inline void ActionManager::stepTarget(size_t index, uint64_t update, float dt) {
    // An action may remove its own target from the scene; keep it alive until its steps end.
    Node* target = m_vTargets[index].target;
    target->retain();
    const size_t laterCount = m_vTargets[index].actions.laterCount();
    stepEntry(index, 0, update, dt);
    if (laterCount > 0) {
        stepLaterEntries(index, laterCount, update, dt);
    }
    target->release();
}

void ActionManager::stepLaterEntries(size_t index, size_t laterCount, uint64_t update, float dt) {
    // By index, the record looked up again after each step: a step may add actions or targets, which can
    // move both the record and its entries, or pause or remove the record, which ends the walk over its
    // entries.
    for (size_t i = 1; i <= laterCount && !m_vTargets[index].removed && !m_vTargets[index].paused; ++i) {
        stepEntry(index, i, update, dt);
    }
}

inline void ActionManager::stepEntry(size_t index, size_t entry, uint64_t update, float dt) {
    // A removed entry's firstUpdate is above every update's.
    const Entry& running = m_vTargets[index].actions[entry];
    if (running.firstUpdate > update) {
        return;
    }
    // Not retained here: the entry holds the action until the sweep, which waits for the walk's end even
    // when the step removes it (the entry may move, the action does not).
    Action* action = running.action.get();
    // The action's own answer first: most are not done, and asking needs no look-up of the record.
    if (action->stepAndCheckDone(dt)) {
        finishEntry(index, entry, action);
    }
}

void ActionManager::finishEntry(size_t index, size_t entry, Action* action) {
    if (!m_vTargets[index].removed && !m_vTargets[index].actions[entry].removed()) {
        markRemoved(index, entry);
        action->stop();
    }
}

void ActionManager::update(float dt) {
    {
        const WalkGuard walk(*this);
        const uint64_t update = ++m_uUpdate;
        // Targets first given an action during the walk are appended behind it and start next frame.
        const size_t targetCount = m_vTargets.size();
        const auto visit = [this, update, dt](size_t t) {
            const TargetActions& owner = m_vTargets[t];
            if (!owner.removed && !owner.paused) {
                stepTarget(t, update, dt);
            }
        };
        // In a long walk, the node and first action of a record a few ahead are fetched while this one
        // steps, and the block that action reads next once it has come, so the walk does not wait on
        // each block in turn. A fetch never faults: a removed record's node, gone perhaps, is harmless
        // here; an entry's action lives until the sweep.
        size_t t = 0;
        const size_t fetchedUntil = targetCount >= FETCHING_WALK ? targetCount - FETCH_AHEAD : 0;
        for (; t < fetchedUntil; ++t) {
            const TargetActions& ahead = m_vTargets[t + FETCH_AHEAD];
            __builtin_prefetch(ahead.target);
            __builtin_prefetch(ahead.actions.first().action.get());
            if (const Action* nearer = m_vTargets[t + FETCH_AHEAD / 2].actions.first().action.get()) {
                __builtin_prefetch(nearer->getNextRead());
            }
            visit(t);
        }
        for (; t < targetCount; ++t) {
            visit(t);
        }
    }
    sweepEntries();
    if (m_uRemovedTargets > 0 && m_uRemovedTargets * 4 >= m_vTargets.size()) {
        sweepTargets();
    }
}

void ActionManager::markRemoved(size_t index, size_t entry) {
    m_vTargets[index].actions[entry].firstUpdate = Entry::REMOVED;
    m_vDirtyTargets.push_back(index);
}

void ActionManager::removalMade() {
    if (m_nWalks == 0) {
        sweepEntries();
    }
}

void ActionManager::sweepEntries() {
    // Only the records that lost an entry: a frame in which nothing ended costs nothing here.
    for (const size_t index : m_vDirtyTargets) {
        TargetActions& owner = m_vTargets[index];
        owner.actions.eraseRemoved();
        if (owner.actions.empty() && !owner.removed) {
            owner.removed = true;
            ++m_uRemovedTargets;
            forget(owner.target);
        }
    }
    m_vDirtyTargets.clear();
}

void ActionManager::sweepTargets() {
    m_uRemovedTargets = 0;
    const auto isRemoved = [](const TargetActions& owner) { return owner.removed; };
    const auto first = std::find_if(m_vTargets.begin(), m_vTargets.end(), isRemoved);
    const size_t moved = static_cast<size_t>(first - m_vTargets.begin());
    m_vTargets.erase(std::remove_if(first, m_vTargets.end(), isRemoved), m_vTargets.end());
    for (size_t i = moved; i < m_vTargets.size(); ++i) {
        recordIndex(m_vTargets[i].target, i);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    TargetActions* owner = find(target);
    if (!owner) {
        recordIndex(target, m_vTargets.size());
        m_vTargets.push_back(TargetActions{target, paused, false, {}});
        owner = &m_vTargets.back();
    }
    // Added during an update, it steps from the next one; added between updates, in the next one.
    owner->actions.push_back(Entry{RefPtr<Action>(action), m_uUpdate + 1});
    action->startWithTarget(target);
}

template <typename Match> void ActionManager::removeMatching(size_t index, const Match& matches, bool all) {
    {
        const WalkGuard walk(*this);
        // By index, the record looked up again each time: stopping an action may add others.
        for (size_t i = 0; i < m_vTargets[index].actions.size(); ++i) {
            const Entry& entry = m_vTargets[index].actions[i];
            if (entry.removed() || !matches(*entry.action)) {
                continue;
            }
            RefPtr<Action> action = entry.action;
            markRemoved(index, i);
            action->stop();
            if (!all) {
                break;
            }
        }
    }
    removalMade();
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // By the target's address only: the action may outlive the node it ran on.
    const Node* target = action->getOriginalTarget();
    for (size_t index = 0; index < m_vTargets.size(); ++index) {
        if (!m_vTargets[index].removed && m_vTargets[index].target == target) {
            removeMatching(
                index, [action](const Action& each) { return &each == action; }, false);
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
    if (target && target->m_uActionRecord != 0) {
        removeMatching(
            target->m_uActionRecord - 1, [tag](const Action& each) { return each.getTag() == tag; }, all);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || target->m_uActionRecord == 0) {
        return;
    }
    const size_t index = target->m_uActionRecord - 1;
    // Gone from the node at once: an action stopped here may give the node a new one.
    forget(target);
    m_vTargets[index].removed = true;
    ++m_uRemovedTargets;
    removeMatching(
        index, [](const Action&) { return true; }, true);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (const TargetActions& owner : m_vTargets) {
        if (!owner.removed) {
            targets.push_back(owner.target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetActions* owner = find(target)) {
        for (size_t i = 0; i < owner->actions.size(); ++i) {
            const Entry& entry = owner->actions[i];
            if (!entry.removed() && entry.action->getTag() == tag) {
                return entry.action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* owner = find(target);
    if (!owner) {
        return 0;
    }
    size_t running = 0;
    for (size_t i = 0; i < owner->actions.size(); ++i) {
        running += owner->actions[i].removed() ? 0 : 1;
    }
    return running;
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
    const TargetActions* owner = find(target);
    return owner && owner->paused;
}

} // namespace engine
