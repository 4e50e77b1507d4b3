#include "engine/crypto/MD5.h"
#include "host/SceneDump.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::ArenaUnit;

// A small fight replayed from the arena's fixed random device: every draw (the hit effects' rotations,
// the damage numbers' places) goes through the game's one generator, seeded at its first draw, and every
// time through the frames. The case runs in its own process, so that first draw is this fight's.
class UnitReplay : public testsupport::BattleArena {
protected:
    // What the fight left: the playfield's tree as the dump shows it (positions, animations with their
    // times, bars, damage texts, effects) and each listed unit's hit points, state and cool-down.
    std::string fieldState() const {
        std::ostringstream state;
        for (const std::string& line : host::dumpTree(field())) {
            state << line << '\n';
        }
        for (const std::vector<UnitInterface*>* list : {&field()->allyUnits, &field()->enemyUnits}) {
            state << "list";
            for (const UnitInterface* unit : *list) {
                state << ' ' << unit->hp << '/' << unit->state << '/' << unit->attackReady;
            }
            state << '\n';
        }
        return state.str();
    }
};

TEST_F(UnitReplay, ASeededFightOfTenSecondsPlaysTheSameFrameByFrame) {
    place(makeUnit(FIGHTER, false, 120, [](ArenaUnit& unit) { unit.attackInterval = 0.3f; }), 500);
    place(makeUnit(FIGHTER, false, 80, [](ArenaUnit& unit) { unit.attackPower = 25; }), 420);
    place(makeUnit(FIGHTER, true, 90, [](ArenaUnit& unit) { unit.attackInterval = 0.2f; }), 900);
    place(makeUnit(FIGHTER, true, 150, [](ArenaUnit& unit) { unit.speed = 80; }), 1050);

    // The state every tenth of a second, so that the passing hit looks and numbers count too.
    std::string trace;
    for (int step = 0; step < 100; ++step) {
        runFrames(6);
        trace += fieldState();
    }
    EXPECT_EQ(engine::md5Hex(trace), "b7661aba46d5c880fa21bdbaf52a206e") << fieldState();
}

} // namespace
