#pragma once

#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "support/BattleArena.h"
#include "support/TestBoss.h"

#include <algorithm>
#include <vector>

namespace bosstest {

using testsupport::ArenaUnit;
using testsupport::TestBoss;
using Stage = StageConfigBaseInfor;

// The arena with the test boss kind's skeleton cached and a hero-side unit that stands and strikes
// nothing. Geometry: the test boss's front edge is x - 50; a bystander's is x + 20.
class BossArena : public testsupport::BattleArena {
protected:
    void SetUp() override {
        BattleArena::SetUp();
        cacheSkeleton(TestBoss::SKELETON, TestBoss::SCALE);
    }

    TestBoss* bossAt(float x, Boss::BossType type = Boss::GorvashType, bool isHook = false) {
        TestBoss* boss = TestBoss::create(type, isHook);
        EXPECT_NE(boss, nullptr);
        return place(boss, x);
    }
    ArenaUnit* allyAt(float x, int32_t hitPoints = 10000) { return placeBystander(false, x, hitPoints); }
    // A boss kind made by the factory on its stand-in skeleton (cached as the loading scene caches it),
    // on the field at x.
    template <typename Kind> Kind* kindAt(Boss::BossType type, float x, bool isHook = false) {
        cacheSkeleton(Boss::SPINE_RES[type], Boss::ARMATURE_SCALE[type]);
        auto* boss = dynamic_cast<Kind*>(Boss::createBoss(type, isHook));
        EXPECT_NE(boss, nullptr);
        return place(boss, x);
    }

    void setGoal(Stage::StageGoalType type, int32_t kind = Stage::ANY_BOSS_KIND, int32_t count = 5) {
        field()->curGoal = {type, kind, count, nullptr, 0};
    }

    static bool listed(const std::vector<UnitInterface*>& list, const UnitInterface* unit) {
        return std::find(list.begin(), list.end(), unit) != list.end();
    }
    DashBoard* dashBoard() const { return battleScene()->dashBoard; }

    // What the hero's fury kill does to the enemies: every one stands idle and each boss hears the hook
    // of the kill's beginning (`before`) or of the strike at its end.
    void furyKillBegins(bool before = true) {
        hero()->inFuryKill = true;
        const std::vector<UnitInterface*> enemies = field()->enemyUnits;
        for (UnitInterface* enemy : enemies) {
            enemy->setState(UnitInterface::UnitStateIdle, "", true);
            if (auto* boss = dynamic_cast<Boss*>(enemy)) {
                if (before) {
                    boss->beforeFuryAttack();
                } else {
                    boss->afterFuryAttack();
                }
            }
        }
    }
};

} // namespace bosstest
