/*
 * Builds the two forts of a battle from the stage record and strikes them through beAttacked(),
 * then reads hit points, looks, shaking, the combo and the goal. What a hit costs depends on the
 * field's current goal and on whether the battle scene is switching goals, so tests set these
 * before they strike. The fall of the enemy fort travels back to the field as goal progress and
 * can end the battle. Looks, tints and flags also depend on earlier hits and on time, so the order
 * of hits and of the frames run between them matters.
 */
#include "game/units/Fort.h"
#include "engine/platform/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/battle/DashBoard.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"
#include "host/SceneDump.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Stage = StageConfigBaseInfor;
using testsupport::ArenaUnit;

class Forts : public testsupport::BattleArena {
protected:
    void SetUp() override {
        BattleArena::SetUp();
        // Chapter and stage select the record that createFort() reads, and the picture sheet holds
        // the forts' frames, so both have to be in place before that call.
        Player::getInstance()->m_nCurChapter = 1;
        Player::getInstance()->m_nCurStage = 3;
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("UI/Battle/BattleBG/1/BattleBg1-1.plist");
        field()->createFort();
        // The enemy fort's own goal: its hits count in full.
        field()->curGoal = {Stage::GoalDestroyEnemyFort, 0, 0, nullptr, 0};
    }

    // Returns a plain pointer to what the field holds. createFort() puts new forts there, so fetch
    // it again after each call.
    Fort* fort(Fort::FortType type) const {
        return (type == Fort::HeroFortType ? field()->heroFort : field()->enemyFort).get();
    }

    // Sets the full and the current value together, so that shares such as a half or 5 % are easy
    // to work out. Nothing is redrawn by it.
    static Fort* withHitPoints(Fort* made, int32_t hitPoints) {
        made->maxHp = made->hp = hitPoints;
        return made;
    }

    // Gives -1 when no look is visible, and fails the test when more than one is.
    static int shownLook(const Fort* made) {
        int shown = -1;
        for (int look = 0; look < 3; ++look) {
            if (made->looks[static_cast<size_t>(look)]->isVisible()) {
                EXPECT_EQ(shown, -1) << "one look at a time";
                shown = look;
            }
        }
        return shown;
    }

    // A hit that shakes tints the look pure red, any other hit a pale red. Ask right after the
    // hit, before the tint fades back to white.
    static bool shookAtTheHit(const Fort* made) {
        return made->currentLook->getColor() == engine::Color3B(255, 0, 0);
    }
};

TEST_F(Forts, TheFieldBuildsBothFortsOfTheChapterFromTheStageRecord) {
    const Stage* chapter1 = StageConfig::getInstance()->vChapterConfigs[0];
    // The lists count from 0, so stage 3 is entry 2.
    EXPECT_EQ(fort(Fort::HeroFortType)->hp, chapter1->vHeroFortHp[2]);
    EXPECT_EQ(fort(Fort::EnemyFortType)->maxHp, chapter1->vEnemyFortHp[2]);
    EXPECT_EQ(fort(Fort::HeroFortType)->getPosition(), engine::Vec2(-15, 24));
    EXPECT_EQ(fort(Fort::EnemyFortType)->getPosition(), engine::Vec2(3976, 35));
    EXPECT_EQ(fort(Fort::HeroFortType)->looks[0]->getSpriteFrameName(), "HeroFort1-1.png");
    EXPECT_EQ(fort(Fort::EnemyFortType)->looks[2]->getSpriteFrameName(), "EnemyFort1-3.png");
    ASSERT_NE(fort(Fort::HeroFortType)->pillar.get(), nullptr);
    EXPECT_EQ(fort(Fort::HeroFortType)->pillar->getLocalZOrder(), 9999);
    EXPECT_EQ(fort(Fort::HeroFortType)->fireBox1->getSpriteFrameName(), "HeroFireBox1-1.png");

    // A stage beyond the record's lists reads the last one.
    Player::getInstance()->m_nCurStage = 25;
    engine::RefPtr<Fort> beyond = Fort::create(Fort::EnemyFortType);
    EXPECT_EQ(beyond->hp, chapter1->vEnemyFortHp.back());
}

TEST_F(Forts, LooksWorsenPastAHalfAndASixthOneStepAHit) {
    struct LookCase {
        const char* name;
        std::vector<int> hits; // damage of each hit on 1000 hit points
        int look;              // shown afterwards
        const char* pillarFrame;
    };
    // With 1000 hit points the half is 500 and counts as reached, while 501 does not. A sixth is
    // about 166.7, so 1000 - 500 - 334 = 166 is past it. A drop from 600 to 100 passes both marks
    // but moves one look only; the next hit, even of 1, brings the second.
    const LookCase cases[] = {
        {"at 501", {499}, 0, "HeroFortPillar1-1.png"},
        {"at 500", {500}, 1, "HeroFortPillar1-2.png"},
        {"at 500, then 166", {500, 334}, 2, "HeroFortPillar1-3.png"},
        {"600 to 100 in one hit: look 1 only", {400, 500}, 1, "HeroFortPillar1-2.png"},
        {"then a later hit brings look 2", {400, 500, 1}, 2, "HeroFortPillar1-3.png"},
    };
    for (const LookCase& lookCase : cases) {
        SCOPED_TRACE(lookCase.name);
        // New forts for each case, since the looks only advance from what earlier hits left
        // behind.
        field()->createFort();
        Fort* hero = withHitPoints(fort(Fort::HeroFortType), 1000);
        const engine::Vec2 pillarAt = hero->pillar->getPosition();
        for (int damage : lookCase.hits) {
            hero->beAttacked(nullptr, damage, true, 0);
        }
        EXPECT_EQ(shownLook(hero), lookCase.look);
        EXPECT_EQ(hero->currentLook, hero->looks[static_cast<size_t>(lookCase.look)]);
        EXPECT_EQ(hero->pillar->getSpriteFrameName(), lookCase.pillarFrame);
        // The fire box pictures skip number 2: look 0 uses 1, look 1 uses 3 and look 2 uses 4.
        const std::string fireBox = lookCase.look == 0
                                        ? "HeroFireBox1-1.png"
                                        : "HeroFireBox1-" + std::to_string(lookCase.look + 2) + ".png";
        EXPECT_EQ(hero->fireBox1->getSpriteFrameName(), fireBox);
        // Only the last look moves the pillar, and from where it stood before the first hit.
        EXPECT_EQ(hero->pillar->getPosition(),
                  lookCase.look == 2 ? pillarAt + engine::Vec2(-91, -88) : pillarAt);
    }
}

TEST_F(Forts, EveryHitTakesOneHitPointWhileAGoalSwitchesOrTheEnemyFortIsNotTheGoal) {
    struct RuleCase {
        const char* name;
        Fort::FortType type;
        Stage::StageGoalType goal;
        bool switching;
        int32_t lost; // of a hit of 300
    };
    const RuleCase cases[] = {
        {"hero fort, kill goal", Fort::HeroFortType, Stage::GoalKillEnemies, false, 300},
        {"hero fort while a goal switches", Fort::HeroFortType, Stage::GoalKillEnemies, true, 1},
        {"enemy fort, kill goal", Fort::EnemyFortType, Stage::GoalKillEnemies, false, 1},
        {"enemy fort, its own goal", Fort::EnemyFortType, Stage::GoalDestroyEnemyFort, false, 300},
        {"enemy fort, its own goal, switching", Fort::EnemyFortType, Stage::GoalDestroyEnemyFort, true, 1},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.name);
        // The same two forts serve all the cases, so hit points are filled up again, and the
        // attacked flag is lowered below to show what this hit alone does.
        Fort* target = withHitPoints(fort(rule.type), 1000);
        field()->curGoal.goalType = rule.goal;
        battleScene()->goalBannerBusy = rule.switching;
        target->isAttacked = false;
        target->beAttacked(nullptr, 300, true, 0);
        // A reduced hit still costs 1, leaving 999, and still raises the attacked flag.
        EXPECT_EQ(target->hp, 1000 - rule.lost);
        EXPECT_TRUE(target->isAttacked);
    }
}

TEST_F(Forts, AHitOfNoDamageLeavesTheAttackedFlagButShowsTheBarAndTints) {
    Fort* hero = fort(Fort::HeroFortType);
    hero->beAttacked(nullptr, 0, true, 0);
    EXPECT_FALSE(hero->isAttacked);
    ASSERT_NE(hero->hpBarBack.get(), nullptr);
    EXPECT_TRUE(hero->hpBarBack->isVisible());
    // Pale red, so this hit did not shake: the fort was built just before and has not had its two
    // quiet seconds.
    EXPECT_EQ(hero->currentLook->getColor(), engine::Color3B(255, 200, 200));
    runSeconds(0.2f);
    EXPECT_EQ(hero->currentLook->getColor(), engine::Color3B::WHITE) << "tinted back in 0.1 s";
    runSeconds(3.f);
    EXPECT_FALSE(hero->hpBarBack->isVisible()) << "the bar shows for 3 s";
}

TEST_F(Forts, ItShakesAfterTwoQuietSecondsUnderHitsLessThanTheResetApartAndAtFivePercent) {
    Fort* hero = withHitPoints(fort(Fort::HeroFortType), 1000);
    std::vector<bool> shakes;
    runSeconds(2.05f); // quiet since it was built
    // The hits fall at 0, 1.05, 2.1, 3.15 and 4.2 s. Counted from the last shake, the second is
    // only 1.05 s away and stays still, while the third is 2.1 s away and shakes, and so on in
    // turn.
    for (int hit = 0; hit < 5; ++hit) {
        hero->beAttacked(nullptr, 10, true, 0);
        shakes.push_back(shookAtTheHit(hero));
        runSeconds(1.05f);
    }
    // The reset waits 1.5 s after each hit and never ends: the timer counts from the last shake.
    EXPECT_EQ(shakes, (std::vector<bool>{true, false, true, false, true}));
    // The share is taken of the full 1000, not of the 950 left, of which 49 would be more than 5
    // %.
    hero->beAttacked(nullptr, 49, true, 0);
    EXPECT_FALSE(shookAtTheHit(hero)) << "4.9 %, a second after a shake";
    runFrames(1);
    hero->beAttacked(nullptr, 50, true, 0);
    EXPECT_TRUE(shookAtTheHit(hero)) << "5 % always shakes";
    // The timer is reset 1.5 s after the hit; the flag clears once it has run 2.5 s more.
    runSeconds(3.9f);
    EXPECT_TRUE(hero->isAttacked);
    runSeconds(0.2f);
    EXPECT_FALSE(hero->isAttacked);
}

TEST_F(Forts, TheHerosHitsOnAFortCountIntoTheCombo) {
    DashBoard* hud = battleScene()->dashBoard;
    ASSERT_NE(hud, nullptr);
    ArenaUnit* soldier = makeUnit(FIGHTER, true);
    // A soldier's hit on the hero's own fort leaves the combo alone.
    fort(Fort::HeroFortType)->beAttacked(soldier, 10, true, 0);
    EXPECT_EQ(hud->comboCount, 0);
    fort(Fort::EnemyFortType)->beAttacked(hero(), 10, true, 0);
    EXPECT_EQ(hud->comboCount, 1);
    // No frame runs between the hit and this line, so the time stored at the hit is compared with
    // the same moment, cut to whole units.
    EXPECT_EQ(hud->lastHitTime, static_cast<int32_t>(engine::Clock::now()));
}

TEST_F(Forts, TheEnemyFortsFallReportsItsGoalOnceAndTheHeroFortsNothing) {
    Fort* hero = withHitPoints(fort(Fort::HeroFortType), 100);
    // More damage than hit points; the value stops at 0 and does not go negative.
    hero->beAttacked(nullptr, 500, true, 0);
    EXPECT_EQ(hero->hp, 0);
    EXPECT_EQ(field()->curGoal.progress, 0);

    Fort* enemy = withHitPoints(fort(Fort::EnemyFortType), 100);
    // Counted before the fall, so that exactly the debris is measured.
    const size_t children = field()->getChildrenCount();
    enemy->beAttacked(nullptr, 500, true, 0);
    // Strikes a fort that has already fallen. It must add neither progress nor debris, or the goal
    // would count twice.
    enemy->beAttacked(nullptr, 500, true, 0);
    EXPECT_EQ(enemy->hp, 0);
    EXPECT_EQ(field()->curGoal.progress, 1);
    EXPECT_EQ(field()->goalIndex, 1) << "met: the goal index rises once";
    EXPECT_EQ(field()->getChildrenCount(), children + 2)
        << "one fall's two debris pieces: the second hit is ignored";
}

TEST_F(Forts, AfterAKillGoalTheEnemyFortKeepsItsLastHitPointUntilItsOwnGoalIsCurrent) {
    // Chapter 1 stage 3: kill soldiers, then destroy the enemy fort.
    field()->goalIndex = 0;
    // Loads the goal from the stage record in place of the one the fixture set.
    field()->updateCurStageGoal();
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalKillEnemies);
    Fort* enemy = fort(Fort::EnemyFortType);
    const int32_t maxHp = enemy->maxHp;
    // Each hit costs 1 under a kill goal, so maxHp - 1 hits bring the fort down to 1. The one hit
    // more would make it fall, and shows that the last point is held.
    for (int32_t hit = 0; hit < maxHp; ++hit) {
        enemy->beAttacked(nullptr, maxHp, true, 0);
    }
    EXPECT_EQ(enemy->hp, 1) << "its fall could not count now";

    for (int32_t kill = 0; kill < field()->curGoal.targetCount; ++kill) {
        field()->checkStageGoal(Stage::GoalKillEnemies, 0, 1);
    }
    // The index moves on as soon as the kills are complete, while the new goal takes effect only
    // after the switch. In between, the fort is still protected.
    ASSERT_EQ(field()->goalIndex, 1);
    EXPECT_TRUE(battleScene()->isGoalSwitching());
    enemy->beAttacked(nullptr, maxHp, true, 0);
    EXPECT_EQ(enemy->hp, 1) << "the fort's goal is not shown yet";

    // Waits at most 300 frames, five seconds at 60 a second.
    runUntil([&] { return !battleScene()->isGoalSwitching(); }, 5 * 60);
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort);
    // One point of damage is enough, as one hit point is left; the fall now counts and completes
    // the stage.
    enemy->beAttacked(nullptr, 1, true, 0);
    EXPECT_EQ(enemy->hp, 0);
    EXPECT_EQ(field()->goalIndex, 2);
    EXPECT_TRUE(battleScene()->battleOver) << "it was the stage's last goal";
}

TEST_F(Forts, TheDumpShowsTheLookAndTheBar) {
    Fort* enemy = withHitPoints(fort(Fort::EnemyFortType), 1000);
    // 1000 - 600 leaves 400: 40 % for the bar, and past the half, so the second picture.
    enemy->beAttacked(nullptr, 600, true, 0);
    runFrames(1);
    std::vector<std::string> lines = host::dumpTree(enemy);
    const std::vector<std::string> bar = host::dumpTree(enemy->hpBarBack.get());
    // Joins the dumps of fort and bar, so each search covers both and a failure prints everything.
    lines.insert(lines.end(), bar.begin(), bar.end());
    const std::string all = testing::PrintToString(lines);
    EXPECT_NE(all.find("EnemyFort1-2.png"), std::string::npos) << all;
    EXPECT_NE(all.find("percent=40"), std::string::npos) << all;
}

} // namespace
