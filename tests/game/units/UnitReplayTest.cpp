#include "engine/crypto/MD5.h"
#include "game/profile/Player.h"
#include "game/units/Soldier.h"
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

    // The field's state every tenth of a second for `seconds`, so that passing hit looks and numbers
    // count too.
    std::string traceOf(int seconds) {
        std::string trace;
        for (int step = 0; step < seconds * 10; ++step) {
            runFrames(6);
            trace += fieldState();
        }
        return trace;
    }
};

TEST_F(UnitReplay, ASeededFightOfTenSecondsPlaysTheSameFrameByFrame) {
    place(makeUnit(FIGHTER, false, 120, [](ArenaUnit& unit) { unit.attackInterval = 0.3f; }), 500);
    place(makeUnit(FIGHTER, false, 80, [](ArenaUnit& unit) { unit.attackPower = 25; }), 420);
    place(makeUnit(FIGHTER, true, 90, [](ArenaUnit& unit) { unit.attackInterval = 0.2f; }), 900);
    place(makeUnit(FIGHTER, true, 150, [](ArenaUnit& unit) { unit.speed = 80; }), 1050);

    const std::string trace = traceOf(10);
    EXPECT_EQ(engine::md5Hex(trace), "d404f20a2306f7f8c068ed6c53b68cc8") << fieldState();
}

// Soldiers draw too: their reach's spread at creation, the summoner's raise, the flash-kill marks.
TEST_F(UnitReplay, ASeededSoldierFightPlaysTheSameFrameByFrame) {
    for (int32_t kind = 0; kind < Soldier::SOLDIER_TYPE_COUNT; ++kind) {
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind]);
    }
    Player* player = Player::getInstance();
    player->m_nCurChapter = player->m_nChapter = 1;
    player->m_nCurStage = player->m_nStage = 3;
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    for (const auto& [kind, x] : {std::pair{Soldier::Grunt, 900.f},
                                  {Soldier::Archer, 1100.f},
                                  {Soldier::Treant, 1200.f},
                                  {Soldier::Mordenvyl, 1300.f}}) {
        place(Soldier::CreateSoldier(kind), x);
    }
    place(makeUnit(FIGHTER, false, 400, [](ArenaUnit& unit) { unit.attackPower = 30; }), 500);
    place(makeUnit(FIGHTER, false, 300, [](ArenaUnit& unit) { unit.attackInterval = 0.4f; }), 420);

    const std::string trace = traceOf(15);
    EXPECT_EQ(engine::md5Hex(trace), "d27641b4a59b2ae5794c5547024f0b0e") << fieldState();
}

} // namespace
