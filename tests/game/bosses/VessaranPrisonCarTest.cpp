/*
 * Checks the cart of an escort stage: how it is built on its armature, when it rolls, how it
 * reaches its goal and what happens when it is hit or destroyed. The cart is both a child of the
 * field and the field's prisonCar, and it reports its arrival or loss through flags on the shared
 * spawner. Hits out of sight raise a hint on the battle scene. Its destruction starts a timed
 * sequence in which two bosses appear, the cart fades and its armature file is unloaded.
 */
#include "game/bosses/VessaranPrisonCar.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Vessaran.h"
#include "game/bosses/VessaranDemon.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The escort's cart on the field as an escort stage places it (z 9997), the demon hunter's skeletons
// cached for the bosses it brings. The stand-in armature is 360 x 240 with its bone "qc-yz" at (150, 20);
// "dead" lasts 0.9 s. The visible width is the design's 1136 px.
class PrisonCar : public BossArena {
protected:
    void SetUp() override {
        BossArena::SetUp();
        // Both skeletons are needed by the cart's destruction, which shows the two bosses at once.
        for (const Boss::BossType type : {Boss::VessaranType, Boss::VessaranDemonType}) {
            cacheSkeleton(Boss::SPINE_RES[type], Boss::ARMATURE_SCALE[type]);
        }
        // The spawner is reached through getInstance and outlives a single test, so flags left by
        // an earlier one are cleared.
        EnemyCreateManager::getInstance()->carArrived = false;
        EnemyCreateManager::getInstance()->carDestroyed = false;
    }

    VessaranPrisonCar* carAt(float x) {
        VessaranPrisonCar* car = VessaranPrisonCar::create();
        EXPECT_NE(car, nullptr);
        if (car) {
            field()->addChild(car, BattleField::SCENARIO_UNIT_Z_ORDER);
            car->setPosition(x, 175);
            // As a child the cart is drawn and updated, while this reference makes it the field's
            // current cart. A second call replaces the reference and leaves the first cart on the
            // field.
            field()->prisonCar = car;
        }
        return car;
    }

    engine::Node* hint() const { return battleScene()->getChildByTag(VessaranPrisonCar::HINT_TAG); }

    // The bosses shown on the field (the playfield's children that are bosses).
    std::vector<Boss*> shownBosses() const {
        std::vector<Boss*> found;
        // The bosses that the destroyed cart brings are not on the enemy list, so they are looked
        // up among the field's children.
        for (engine::Node* child : field()->getChildren()) {
            if (auto* boss = dynamic_cast<Boss*>(child)) {
                found.push_back(boss);
            }
        }
        return found;
    }

    static bool dumpHas(const engine::Node* root, const std::string& text) {
        const std::vector<std::string> lines = host::dumpTree(root);
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(PrisonCar, StandsOnItsArmaturesBoneRollingWithItsBarAndTheDumpShowsBoth) {
    VessaranPrisonCar* car = carAt(3276);
    ASSERT_NE(car->armature, nullptr);
    // The anchor is the bone's place as a share of the armature's size, which puts that bone on
    // the cart's own position.
    EXPECT_EQ(car->armature->getAnchorPoint(), engine::Vec2(150.f / 360.f, 20.f / 240.f));
    EXPECT_FLOAT_EQ(car->armature->getScale(), 0.4f);
    // The armature's size at its scale: 360 x 0.4 = 144 and 240 x 0.4 = 96.
    EXPECT_EQ(car->getContentSize(), engine::Size(144, 96));
    EXPECT_EQ(car->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    ASSERT_NE(car->hpBar.background, nullptr);
    EXPECT_EQ(car->hpBar.background->getPosition(), engine::Vec2(0, 240));
    car->beAttacked(nullptr, 2500, true, 0);
    // 2500 lost leaves three quarters, which fits a cart of 10000 hp.
    EXPECT_FLOAT_EQ(car->hpBar.fill->getPercent(), 75.f);
    EXPECT_TRUE(dumpHas(car, "movement=\"run\""));
    EXPECT_TRUE(dumpHas(car, "percent=75"));
}

TEST_F(PrisonCar, RollsLeft25PxASecondOnlyWhileTheBattleRunsAndNoFuryKill) {
    struct Case {
        const char* name;
        BattleField::GameState state;
        bool furyKill;
        float moved;
    };
    const Case cases[] = {
        {"the battle runs", BattleField::GAME_STATE_RUNNING, false, 25.f},
        {"still in preparation", BattleField::GAME_STATE_PREPARE, false, 0.f},
        {"the hero's fury kill runs", BattleField::GAME_STATE_RUNNING, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VessaranPrisonCar* car = carAt(3276);
        field()->setGameState(c.state);
        // Assigned in every case, so the value of one case does not reach the next.
        hero()->inFuryKill = c.furyKill;
        runSeconds(1.f);
        EXPECT_NEAR(3276.f - car->getPositionX(), c.moved, 0.01f);
        car->removeFromParent();
        runFrames(1);
    }
}

TEST_F(PrisonCar, AtX750ItHasArrivedAndMeetsTheEscortGoalOnce) {
    setGoal(Stage::GoalEscortPrisonCar, 3, 1);
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    // Set in advance, so that the clearing by the check at x 751 can be seen.
    spawner->carArrived = true;
    VessaranPrisonCar* car = carAt(751);
    car->checkCarPosition();
    EXPECT_FALSE(spawner->carArrived) << "right of 750 the flag is cleared";
    field()->setGameState(BattleField::GAME_STATE_RUNNING);
    // The last pixel takes 1 / 25 = 0.04 s, well inside the limit of 0.1 s.
    runUntil([car] { return car->getPositionX() <= 750.f; }, framesOf(0.1f));
    EXPECT_TRUE(spawner->carArrived);
    EXPECT_EQ(field()->goalIndex, 1);
    // The cart stays at or left of 750, so its check keeps finding it arrived. The goal must not
    // move on a second time.
    runFrames(10);
    EXPECT_EQ(field()->goalIndex, 1) << "the reports of the next frames count for nothing more";
}

TEST_F(PrisonCar, AnEnemyUnitInReachStrikesIt) {
    VessaranPrisonCar* car = carAt(600);
    // d = (705 - 20) - 600 = 85 within the reach less 15.
    ArenaUnit* enemy = makeUnit(FIGHTER, true, 1000, [](ArenaUnit& unit) {
        unit.speed = 0;
        unit.halfWidth = 20;
        unit.attackRange = 100;
        unit.attackPower = 30;
    });
    place(enemy, 705);
    // Stops at the first loss of hp, so exactly one strike of 30 is expected.
    runUntil([car] { return car->hp < VessaranPrisonCar::CAR_HP; }, framesOf(2.f));
    EXPECT_EQ(car->hp, VessaranPrisonCar::CAR_HP - 30);
    EXPECT_EQ(enemy->target.get(), car);
}

TEST_F(PrisonCar, AHitOutOfSightShowsOneHintUntilItHasPulsedThreeTimes) {
    // x 500 lies inside the visible 1136 px, while 3276 below lies far outside.
    VessaranPrisonCar* near = carAt(500);
    near->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(hint(), nullptr) << "a hit in sight shows none";

    VessaranPrisonCar* far = carAt(3276);
    far->beAttacked(nullptr, 10, true, 0);
    ASSERT_NE(hint(), nullptr);
    const engine::Node* shown = hint();
    EXPECT_EQ(shown->getLocalZOrder(), VessaranPrisonCar::HINT_Z_ORDER);
    EXPECT_EQ(static_cast<const engine::Sprite*>(shown)->getSpriteFrameName(), "hookbosshint_back.png");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(shown->getPosition(), engine::Vec2(visible.width * 0.5f, visible.height * 0.75f));
    ASSERT_EQ(shown->getChildren().size(), 1u);
    EXPECT_EQ(static_cast<const engine::Label*>(shown->getChildren().front())->getString(),
              "囚车正在受到攻击！");
    EXPECT_TRUE(dumpHas(battleScene(), "囚车正在受到攻击！"));
    // The three pulses last 1.8 s. The second hit falls at 0.5 s, and the hint is still there at
    // 1.75 s and gone at 1.85 s, so that hit did not start the pulses anew.
    runSeconds(0.5f);
    far->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(hint(), shown) << "one hint at a time";
    int hints = 0;
    // Counted by hand, since a lookup by tag returns a single child and would not show a second
    // hint.
    for (const engine::Node* child : battleScene()->getChildren()) {
        hints += child->getTag() == VessaranPrisonCar::HINT_TAG;
    }
    EXPECT_EQ(hints, 1);
    runSeconds(1.25f);
    EXPECT_NE(hint(), nullptr);
    runSeconds(0.1f); // three pulses of 0.6 s
    EXPECT_EQ(hint(), nullptr);
    far->beAttacked(nullptr, 10, true, 0);
    EXPECT_NE(hint(), nullptr) << "the next hit out of sight shows a new one";
    EXPECT_EQ(far->hp, VessaranPrisonCar::CAR_HP - 30);
}

TEST_F(PrisonCar, DestroyedItBringsBothBossesFadesOutAndUnloadsItsArmature) {
    VessaranPrisonCar* car = carAt(2000);
    const engine::WeakRef<VessaranPrisonCar> gone(car);
    field()->setGameState(BattleField::GAME_STATE_RUNNING);
    // More than the cart has, so the hp must stop at 0 and not go below.
    car->beAttacked(nullptr, VessaranPrisonCar::CAR_HP + 5, true, 0);
    EXPECT_EQ(car->hp, 0);
    EXPECT_FALSE(car->hpBar.background->isVisible());
    car->beAttacked(nullptr, 100, true, 0);
    EXPECT_EQ(car->hp, 0) << "a destroyed car takes no more hits";
    // The spawner's flag, the field's reference and the "dead" animation are checked after the
    // next frame.
    runFrames(1);
    EXPECT_TRUE(EnemyCreateManager::getInstance()->carDestroyed);
    EXPECT_EQ(field()->prisonCar.get(), nullptr);
    EXPECT_TRUE(dumpHas(car, "movement=\"dead\""));
    // Noted now because the bosses must appear at this x, and the cart is freed before the test
    // ends.
    const float x = car->getPositionX();
    // The bosses are due about 0.7 s after the removal: none at 0.68 s, both at 0.72 s.
    runSeconds(0.68f);
    EXPECT_TRUE(shownBosses().empty());
    runSeconds(0.04f);
    const std::vector<Boss*> bosses = shownBosses();
    ASSERT_EQ(bosses.size(), 2u);
    EXPECT_NE(dynamic_cast<Vessaran*>(bosses[0]), nullptr);
    EXPECT_NE(dynamic_cast<VessaranDemon*>(bosses[1]), nullptr);
    for (Boss* boss : bosses) {
        EXPECT_FLOAT_EQ(boss->getScale(), 0.7f);
        EXPECT_EQ(boss->getPosition(), engine::Vec2(x, 145));
        EXPECT_EQ(boss->getLocalZOrder(), BattleField::SCENARIO_UNIT_Z_ORDER);
        EXPECT_EQ(boss->state, Boss::BossStateSkill3);
        EXPECT_FALSE(listed(field()->enemyUnits, boss)) << "shown, not fought";
    }
    runSeconds(1.42f); // 2.15 s after the removal: the fade and the demon's "skill3" near their ends
    EXPECT_EQ(bosses[1]->state, Boss::BossStateSkill3);
    ASSERT_FALSE(gone.expired());
    EXPECT_LT(car->getOpacity(), 30);
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isFileLoaded(VessaranPrisonCar::ARMATURE_FILE));
    // At about 2.25 s the demon's 1.5 s of "skill3", begun near 0.7 s, are over. The cart is gone
    // by then too, and its armature file is unloaded with it and not earlier.
    runSeconds(0.1f);
    EXPECT_EQ(bosses[1]->state, UnitInterface::UnitStateIdle) << "the demon idles after its \"skill3\"";
    EXPECT_EQ(bosses[0]->state, Boss::BossStateSkill3);
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(VessaranPrisonCar::ARMATURE_FILE));
}

} // namespace
