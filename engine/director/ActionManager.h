#pragma once

#include "engine/base/RefPtr.h"

#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once a frame (the scheduler calls `update` before any other update).
// Actions are kept per target, in the order they were added; an action added during an update starts
// stepping on the next one, and a removed one is skipped at once and swept after the walk (see the
// frame loop in docs/ARCHITECTURE.md). The manager retains its actions, not their targets: a node removes its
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
        // The number of the first update that steps it; REMOVED, above every update's, once removed.
        static constexpr uint64_t REMOVED = UINT64_MAX;

        RefPtr<Action> action;
        uint64_t firstUpdate = 0;

        bool removed() const { return firstUpdate == REMOVED; }
    };
    // A target's entries in the order they were added. The first lies in the record itself, so the walk
    // over a target running one action (most of them) reads no block besides the record; the others
    // lie on the heap.
    class Entries {
    public:
        size_t size() const { return m_first.action ? 1 + m_vMore.size() : 0; }
        bool empty() const { return !m_first.action; }
        Entry& operator[](size_t i) { return i == 0 ? m_first : m_vMore[i - 1]; }
        const Entry& operator[](size_t i) const { return i == 0 ? m_first : m_vMore[i - 1]; }
        const Entry& first() const { return m_first; }
        size_t laterCount() const { return m_vMore.size(); } // the entries after the first
        void push_back(Entry entry);
        // Drops the removed entries, the others kept in order; the dropped actions are released front to
        // back.
        void eraseRemoved();

    private:
        Entry m_first; // its action null only while there is no entry
        std::vector<Entry> m_vMore;
    };
    // One target's actions. The records lie side by side in m_vTargets, so the frame's walk reads
    // contiguous memory; a record's index changes only in `sweepTargets`.
    struct TargetActions {
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
        Entries actions;
    };

    // Held while a walk over the records runs (the update, a removal that stops actions): sweeping
    // waits until the outermost walk ends, so indices held by a walk stay valid.
    class WalkGuard {
    public:
        explicit WalkGuard(ActionManager& manager) : m_manager(manager) { ++m_manager.m_nWalks; }
        ~WalkGuard() { --m_manager.m_nWalks; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        ActionManager& m_manager;
    };

    // How many records ahead of the one stepping the walk fetches, in a walk over at least FETCHING_WALK
    // records: a shorter one finds its blocks in the cache from the frame before.
    static constexpr size_t FETCH_AHEAD = 4;
    static constexpr size_t FETCHING_WALK = 128;

    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    // Gives the record at `index` to its target, or takes the target's record away (`forget`).
    static void recordIndex(Node* target, size_t index);
    static void forget(Node* target);
    // Steps the entries of record `index` that run in update `update`, until the record stops (removed
    // or paused).
    void stepTarget(size_t index, uint64_t update, float dt);
    // The same for the record's entries after the first, `laterCount` of them when its walk began.
    void stepLaterEntries(size_t index, size_t laterCount, uint64_t update, float dt);
    // Steps entry `entry` of record `index` when it runs in update `update`.
    void stepEntry(size_t index, size_t entry, uint64_t update, float dt);
    // Removes and stops a stepped action that is done, unless its step removed it already.
    void finishEntry(size_t index, size_t entry, Action* action);
    void removeByTag(int tag, Node* target, bool all);
    // Stops and removes the actions of record `index` that `matches` accepts (only the first unless
    // `all`).
    template <typename Match> void removeMatching(size_t index, const Match& matches, bool all);
    void markRemoved(size_t index, size_t entry);
    // Outside a walk, drops the removed entries at once; inside one, when the outermost walk ends.
    void removalMade();
    void sweepEntries();
    void sweepTargets();

    // In order of first action; a target's index, plus one, is its `Node::m_uActionRecord` while its
    // record is not removed (so there is one manager, the director's).
    std::vector<TargetActions> m_vTargets;
    uint64_t m_uUpdate = 0; // the number of the current (or last) update
    int m_nWalks = 0;
    std::vector<size_t> m_vDirtyTargets; // records holding entries marked removed, not yet swept
    // Records marked removed. They stay in place, skipped by the walk, until they make up a quarter of
    // the records; then the end of an update closes the gaps at once. So neither a record emptied every
    // frame nor many at once (a screen closing) moves the records behind them each time.
    size_t m_uRemovedTargets = 0;
};

} // namespace engine
