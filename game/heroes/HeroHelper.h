#pragma once

#include "engine/base/Geometry.h"
#include "game/units/UnitInterface.h"

#include <cstdint>

// The small automatic behaviour of a player-side fighter that nobody steers: the hero's mirror clones
// (a Hero with `isAutoControlled`) and the assisting heroes. It keeps up with the hero, picks the nearest
// enemy ahead of it on screen (else the enemy fort), attacks it when in reach and leaves the field when
// its lifetime is over. The unit's own `onUpdate` drives it: `handleHelperIdleState` in state 0,
// `handleHelperRunState` in state 1; the animation listener ends attacks, hits and deaths.
//
// Without a hero (the stages where the player steers an assisting hero) the unit follows the playfield's
// controlled unit, or stands when there is none; no fury kill freezes it; the hero's talents read as 0.
// Pixels and seconds; main thread only.
class HeroHelper : public UnitInterface {
public:
    // A permanent unit's lifetime, seconds: longer than any battle.
    static constexpr int32_t PERMANENT_ALIVE_SECONDS = 65534;
    // The unit runs after a leader more than this far ahead of it.
    static constexpr float FOLLOW_DISTANCE = 100.f;
    // An enemy is chosen up to this far past the screen's right edge.
    static constexpr int32_t TARGET_SCREEN_MARGIN = 150;
    // Where the unit enters: up to this far behind the leader, and this far above or below it.
    static constexpr int32_t ENTRY_BEHIND = 50;
    static constexpr int32_t ENTRY_SPREAD_Y = 10;
    // The dismissal sparkle: its particles, scale and seconds on the field; the unit leaves its parent
    // this long after being dismissed.
    static constexpr const char* DISMISS_PARTICLE = "Hero/Mentor/MentorDismiss.plist";
    static constexpr float DISMISS_PARTICLE_SCALE = 0.75f;
    static constexpr float DISMISS_PARTICLE_TIME = 0.5f;
    static constexpr float DISMISS_REMOVE_DELAY = 0.01f;

    // --- the AI's operations, in slot order
    // The decision of this frame: the run time cleared; nothing during the hero's fury kill; else act on
    // the target chosen now, or follow.
    virtual void handleHelperIdleState();
    // Moves (the class's run step), then decides.
    virtual void handleHelperRunState(float dt);
    // Attacks a target in reach (a unit: its left edge from both half widths behind this unit's right
    // edge to `attackRange` ahead; the fort: its left side at most `attackRange` ahead); else drops it
    // and runs on.
    virtual void helperWithTarget();
    // Runs after a leader more than FOLLOW_DISTANCE ahead (to the right), else idles.
    virtual void helperNoTarget();
    // Sorts the enemy list in place by left edge and takes the first visible enemy on screen (+150)
    // whose left edge is at or past this unit's right edge (not a fire lord in its fire phase); else the
    // enemy fort when it is on screen and standing; else none. True when a target was chosen.
    virtual bool findHelperAttackTarget();
    // Enters the field and starts the lifetime: `aliveSeconds` (PERMANENT_ALIVE_SECONDS when
    // `permanent`), at whose end a living unit is dismissed (an auto-controlled hero unless in state 4 or
    // 5, an assisting hero unless in state 4).
    virtual void initHelper(int aliveSeconds);
    // Places the unit at `getPositionInBattle` (kept inside the field) and enters it into the ally list
    // (queued during a walk). The creator adds it as a child of the playfield.
    virtual void addHelper2BattleField();

    // The leader's position (the hero, else the controlled unit, else the unit's own) plus up to
    // ENTRY_BEHIND px behind and ENTRY_SPREAD_Y px above or below: two draws, x first.
    engine::Vec2 getPositionInBattle() const;
    // An area hit ahead: the enemies in reach (isInSkillRange from the right edge) move to the front of
    // the enemy list (stably) and each takes `attackPower`; with none in reach, the enemy fort does when
    // it is on screen and standing.
    void attackWithGroupInjury();
    // The end of the lifetime: the sparkle (for an assisting hero: its totems gone, the hero's leave heal
    // and, with the hero's blast talent, the blast in place of the sparkle), the unit marked for the
    // playfield's sweep (off its list at the next sweep) and taken off its parent DISMISS_REMOVE_DELAY
    // later.
    void dismissHelper();

    // The unit stays for the whole battle.
    bool permanent = false;

protected:
    HeroHelper() = default;
    // The target lies in `reach` (the test of `helperWithTarget`); false without a target.
    bool isTargetInReach(float reach) const;

private:
    // The unit the AI follows and enters beside: the hero, else the playfield's controlled unit; null
    // when neither exists.
    static const UnitInterface* leader();
    bool isLifetimeOver() const;
    bool isChoosable(const UnitInterface* enemy) const;
};
