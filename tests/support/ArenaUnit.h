#pragma once

#include "game/units/EventHelper.h"
#include "game/units/UnitInterface.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A fighting unit for the arena until the soldiers exist: the base behaviour, a run that stops once an
// opponent is in reach, and a small listener: "attack" hits the target and starts the cool-down, the end
// of an attack or hit animation's pass returns to idle. It records what it saw.
class ArenaUnit : public UnitInterface {
public:
    // Autoreleased, initialised on the cached skeleton `skeletonPath` after `configure` ran on it; null
    // when that is not cached.
    static ArenaUnit* create(const std::string& skeletonPath, bool enemy, int32_t hitPoints = 100,
                             const std::function<void(ArenaUnit&)>& configure = nullptr);

    void onUpdate(float dt) override;
    void handleRunState(float dt) override;
    bool isAttacked2Supported() override { return attacked2Supported; }
    bool isDead2Supported() override { return dead2Supported; }
    bool isDead3Supported() override { return dead3Supported; }
    bool isUsingSkill() override { return usingSkill; }

    // The end of an attack or hit animation's pass returns it to idle.
    bool idlesAtLoopEnd = true;
    bool attacked2Supported = false;
    bool dead2Supported = false;
    bool dead3Supported = false;
    bool usingSkill = false; // stands for a skill that runs (a hero's soul swallow)

    // Run at the start of each onUpdate (a test's hook into the middle of the playfield's walk).
    std::function<void(ArenaUnit&)> onEachUpdate;
    // Director frame numbers at which the "attack" event arrived.
    std::vector<unsigned int> attackFrames;
    // Passes completed, by animation name ("attack:1").
    std::vector<std::string> completions;
    int updates = 0;

protected:
    ArenaUnit() = default;
};

// The listener of ArenaUnit.
class ArenaEventHelper : public EventHelper {
public:
    explicit ArenaEventHelper(ArenaUnit* unit) : EventHelper(unit), m_pArenaUnit(unit) {}

    void endListener(int) override {}
    void loopCompleteListener(int trackIndex, int loopCount) override;
    void eventListener(int trackIndex, const engine::SkeletonEvent& event) override;

private:
    ArenaUnit* m_pArenaUnit;
};

} // namespace testsupport
