/*
 * Plays a Skarrith boss through its burrow, spikes, swarm and drain in the test arena and checks
 * states, sprites, positions and hit points after measured spans of game time. A test builds the
 * boss with beetleAt, places units by x, and then either runs frames until the fight reaches a
 * state or sets fields such as the visibility or swarmPhase to start from it. Hiding the boss is
 * what makes it burrowed, and the spikes take the hero's position at the launch, so the hero has
 * to be moved before that. The time steps bracket the moment of an effect: one check just before
 * it, one just after.
 */
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Skarrith.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace bosstest;

// The beetle lord at 1500 (front edge 1362, melee reach 120) that stands where it is; the arena's hero
// (off the lists) is the controlled unit the spikes follow.
class BeetleLord : public BossArena {
protected:
    static constexpr float BEETLE_X = 1500.f;
    static constexpr int SPIKE_DAMAGE = 3450; // 1380 x 2.5
    // The y of a unit standing on the ground; a knocked-up one is above it while it is in the air.
    static constexpr float GROUND_Y = 145.f;

    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
        // Spikes under 600 reach from 350 to 670, so units placed further right stay clear of them
        // until the hero is moved.
        hero()->setPositionX(600);
    }

    // With its speed at 0 the beetle keeps its x, so the distances worked out from it hold for the
    // whole test.
    Skarrith* beetleAt(float x = BEETLE_X) {
        Skarrith* beetle = kindAt<Skarrith>(Boss::SkarrithType, x);
        beetle->speed = 0;
        return beetle;
    }

    // The playfield's children showing the sprite frame `frame`.
    std::vector<engine::Sprite*> picturesOf(const std::string& frame) const {
        // Looks at direct children of the field, not at what hangs below them. The pointers are
        // borrowed: a sprite that has gone after its time leaves its pointer dangling, so ask
        // again after running frames.
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : field()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrameName() == frame) {
                found.push_back(sprite);
            }
        }
        return found;
    }

    static bool dumpHas(const engine::Node* root, const std::string& text) {
        for (const std::string& line : host::dumpTree(root)) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BeetleLord, AfterFourAttacksItBurrowsBurstsFourTimesUnderTheControlledUnitAndComesUp) {
    Skarrith* beetle = beetleAt();
    // The ally's near edge is 1320, 42 px from the beetle's at 1362 and well within its reach of
    // 120, so the standing beetle can strike. The million hit points let the ally outlive the
    // attacks.
    ArenaUnit* ally = allyAt(1300, 1000000);
    runUntil([&] { return beetle->state == Boss::BossStateSkill1; }, framesOf(12));
    EXPECT_EQ(beetle->normalAttackCount, 4) << "four completed attacks first";
    EXPECT_EQ(beetle->getArmatureAnimationName(), "skill1");
    runUntil([&] { return !beetle->isVisible(); }, framesOf(1));
    EXPECT_EQ(beetle->state, UnitInterface::UnitStateIdle);
    EXPECT_NE(host::dumpTree(beetle).front().find(" hidden"), std::string::npos)
        << "the dump shows it burrowed";
    // With a reach of 1000 over a distance of 200, range cannot be the reason why no target is
    // found.
    ally->attackRange = 1000;
    EXPECT_FALSE(ally->findAttackTarget(-1, false)) << "a burrowed beetle lord is no target";

    std::vector<unsigned int> burstFrames;
    std::vector<float> burstXs;
    int lastCount = 0;
    const unsigned int burrowed = frameNumber();
    runUntil(
        [&] {
            // Runs once per frame and sees a burst as a change of burstCount. The test for more
            // than 0 leaves out the reset to 0 when the beetle comes up.
            if (beetle->burstCount != lastCount && beetle->burstCount > 0) {
                burstFrames.push_back(frameNumber());
                const std::vector<engine::Sprite*> marks = picturesOf("skarrithe_warning.png");
                // The mark has to be read in the frame of the burst, as it lives 0.5 s. A missing
                // one gives -1, which fails the comparison with the burst before it.
                burstXs.push_back(marks.empty() ? -1.f : marks.front()->getPositionX());
                hero()->setPositionX(hero()->getPositionX() + 100); // the next burst follows it
            }
            lastCount = beetle->burstCount;
            return beetle->isVisible();
        },
        framesOf(14));
    ASSERT_EQ(burstFrames.size(), 4u);
    // Within a frame: 2.5 s of 1/60 s frames may add up to a hair less.
    EXPECT_NEAR(static_cast<double>(burstFrames[0] - burrowed), framesOf(2.5f), 1);
    for (size_t burst = 1; burst < burstFrames.size(); ++burst) {
        EXPECT_NEAR(static_cast<double>(burstFrames[burst] - burstFrames[burst - 1]), framesOf(2.5f), 1);
        EXPECT_FLOAT_EQ(burstXs[burst], burstXs[burst - 1] + 100) << "the mark stands where the unit stood";
    }
    // Four waits of 2.5 s and this last one of 2.4 s make 12.4 s under the ground, inside the
    // limit of 14 s above.
    EXPECT_NEAR(static_cast<double>(frameNumber() - burstFrames[3]), framesOf(2.4f), 1);
    EXPECT_EQ(beetle->state, Boss::BossStateSkill1End);
    EXPECT_EQ(beetle->getArmatureAnimationName(), "skill1_3");
    EXPECT_EQ(beetle->burstCount, 0);
    runSeconds(3);
    EXPECT_TRUE(beetle->isVisible());
    EXPECT_TRUE(picturesOf("skarrithe_warning.png").empty()) << "never a fifth burst";
    // The count is a running total that the burrow does not reset, so more than four means new
    // attacks.
    EXPECT_GT(beetle->normalAttackCount, 4) << "fighting again";
}

TEST_F(BeetleLord, TheSpikesHitTheZoneCentred90PxLeftOfThemAndKnockUpWhoIsThere) {
    struct Case {
        float fromSpikes;
        bool hit;
    };
    // The zone reaches 160 px to both sides of its centre: -90 - 160 = -250 and -90 + 160 = 70.
    // With the spikes at 800 that is 550 to 870, and the rows stand 0.1 px inside and outside
    // these edges.
    const Case cases[] = {{-249.9f, true}, {-250.1f, false}, {69.9f, true}, {70.1f, false}, {-90.f, true}};
    const float spikesX = 800;
    hero()->setPositionX(spikesX);
    Skarrith* beetle = beetleAt();
    beetle->setVisible(false); // burrowed: the boss's own frame stands still
    std::vector<ArenaUnit*> allies;
    for (const Case& c : cases) {
        allies.push_back(allyAt(spikesX + c.fromSpikes, 100000));
    }
    // Called directly, it starts one burst at once. The test runs 1.22 s in total, less than the
    // 2.5 s after which the burrowed beetle would burst by itself.
    beetle->launchSpinAttack();
    ASSERT_EQ(picturesOf("skarrithe_warning.png").size(), 1u);
    engine::Sprite* crack = picturesOf("skarrithe_earth0.png").at(0);
    EXPECT_FALSE(crack->isVisible());
    ASSERT_TRUE(beetle->spikeSprite);
    EXPECT_EQ(beetle->spikeSprite->getPosition(), hero()->getPosition() + engine::Vec2(0, -20));
    EXPECT_FLOAT_EQ(beetle->spikeSprite->getScale(), 1.8f);
    EXPECT_TRUE(dumpHas(field(), "skarrithe_warning.png"));
    runSeconds(0.52f);
    EXPECT_TRUE(picturesOf("skarrithe_warning.png").empty()) << "the mark lives 0.5 s";
    EXPECT_TRUE(crack->isVisible());
    // Now 0.87 s after the launch; the next step goes to 0.92 s, so the hit at 0.9 s falls between
    // the two checks.
    runSeconds(0.35f);
    for (size_t i = 0; i < allies.size(); ++i) {
        EXPECT_EQ(allies[i]->hp, 100000) << "nothing before 0.9 s";
    }
    runSeconds(0.05f);
    for (size_t i = 0; i < allies.size(); ++i) {
        SCOPED_TRACE(cases[i].fromSpikes);
        EXPECT_EQ(allies[i]->hp, cases[i].hit ? 100000 - SPIKE_DAMAGE : 100000);
    }
    runSeconds(0.25f);
    for (size_t i = 0; i < allies.size(); ++i) {
        SCOPED_TRACE(cases[i].fromSpikes);
        EXPECT_EQ(allies[i]->getPositionY() > GROUND_Y, cases[i].hit) << "mid-jump";
    }
    runSeconds(0.05f);
    EXPECT_FALSE(beetle->spikeSprite) << "the spikes go 0.25 s after the hit";
}

TEST_F(BeetleLord, MovingAwayBeforeTheHitAvoidsTheSpikes) {
    hero()->setPositionX(800);
    Skarrith* beetle = beetleAt();
    beetle->setVisible(false);
    ArenaUnit* runner = allyAt(800, 100000);
    beetle->launchSpinAttack();
    runSeconds(0.8f);
    // At 0.8 s the runner leaves the zone of 550 to 870, 0.1 s before the hit. Who is hit is thus
    // decided at the hit, not at the launch.
    runner->setPositionX(1100);
    runSeconds(0.2f);
    EXPECT_EQ(runner->hp, 100000);
}

TEST_F(BeetleLord, TheSpikesHitAUnitInASkillButNeitherIdleItNorCutTheSkillShort) {
    Hero* swallower = placeHero(800);
    ASSERT_NE(swallower, nullptr);
    Skarrith* beetle = beetleAt();
    beetle->setVisible(false);
    ArenaUnit* caster = allyAt(780, 100000);
    caster->usingSkill = true;
    // Keeps the unit from going idle by itself, so a change of state could come from the spikes
    // alone.
    caster->idlesAtLoopEnd = false;
    caster->setState(UnitInterface::UnitStateAttack, "", true);
    ArenaUnit* swallowed = placeBystander(true, 1000, 1000);
    // Plays the unit held by the swallow. It becomes active again when the swallow ends properly,
    // which a skill cut short would not show.
    swallowed->active = false;
    swallower->setState(Hero::HeroStateSoulSwallow, Hero::ARMATURE_STATE.at(Hero::HeroStateSoulSwallow),
                        false);
    beetle->launchSpinAttack();
    runSeconds(0.95f);
    EXPECT_EQ(caster->hp, 100000 - SPIKE_DAMAGE) << "hit";
    EXPECT_EQ(caster->state, UnitInterface::UnitStateAttack) << "not idled";
    runSeconds(0.25f);
    EXPECT_FLOAT_EQ(caster->getPositionY(), GROUND_Y) << "not knocked up";
    EXPECT_EQ(swallower->state, Hero::HeroStateSoulSwallow);
    runUntil([&] { return swallower->state != Hero::HeroStateSoulSwallow; }, framesOf(3));
    EXPECT_TRUE(swallowed->active) << "the swallow ends as it began";
}

TEST_F(BeetleLord, AtAFifthOfItsHitPointsItReleasesTheSwarmAndBurrowsNoMore) {
    struct Case {
        int32_t hpAfter;
        bool swarm;
    };
    // The threshold is a fifth of 60000 and belongs to the swarm's side: 12000 releases it, 12001
    // does not.
    const Case cases[] = {{12001, false}, {12000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hpAfter);
        Skarrith* beetle = beetleAt();
        beetle->beAttacked(nullptr, beetle->hp - c.hpAfter, false, 0);
        ASSERT_EQ(beetle->hp, c.hpAfter);
        EXPECT_EQ(beetle->state == Boss::BossStateSkill2, c.swarm);
        beetle->removeNow = true;
        runFrames(1);
    }

    Skarrith* beetle = beetleAt();
    ArenaUnit* ally = allyAt(1300, 1000000);
    beetle->cyclePosition = 4; // the burrow is next
    // Leaves 10000 hit points, below the threshold, so the swarm takes the place of the burrow
    // that was next.
    beetle->beAttacked(nullptr, 50000, false, 0);
    EXPECT_EQ(beetle->getArmatureAnimationName(), "skill2");
    runUntil([&] { return beetle->swarmPhase; }, framesOf(1));
    engine::Sprite* swarm = nullptr;
    for (engine::Node* child : beetle->getChildren()) {
        // The hit point bar's background is a sprite child too and has to be left out to find the
        // swarm.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite != beetle->hpBarBg) {
            swarm = sprite;
        }
    }
    ASSERT_NE(swarm, nullptr);
    EXPECT_FLOAT_EQ(swarm->getScale(), 2.4f);
    EXPECT_EQ(swarm->getPosition(), engine::Vec2(-15, 100));
    runUntil([&] { return beetle->state != Boss::BossStateSkill2; }, framesOf(1));
    beetle->beAttacked(nullptr, 10, false, 0);
    EXPECT_NE(beetle->state, Boss::BossStateSkill2) << "once out, the swarm is not released again";
    runUntil([&] { return beetle->state == UnitInterface::UnitStateAttack; }, framesOf(2));
    runSeconds(8);
    EXPECT_TRUE(beetle->isVisible()) << "no more burrows";
    EXPECT_NE(beetle->state, Boss::BossStateSkill1);
    EXPECT_LT(ally->hp, 1000000);
}

TEST_F(BeetleLord, TheDrainTakes8PercentOfEachCurrentHpAndHealsTheTotalUpToItsMaximum) {
    struct Case {
        int32_t missing;
        int32_t hpAfter;
    };
    // The big ally loses 80 of 1000. From 59900 the beetle rises to 59980; from 59950 it would
    // reach 60030 and stops at 60000.
    const Case cases[] = {{100, 60000 - 100 + 80}, {50, 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Skarrith* beetle = beetleAt();
        beetle->swarmPhase = true;
        beetle->hp = beetle->maxHp - c.missing;
        // Both allies are over 700 px from the beetle's front edge, out of its melee reach, so
        // what they lose is the drain's doing.
        ArenaUnit* small = allyAt(500, 12);
        ArenaUnit* big = allyAt(600, 1000);
        runSeconds(3.45f);
        EXPECT_EQ(big->hp, 1000);
        runSeconds(0.1f);
        EXPECT_EQ(small->hp, 12) << "8 % of 12 is 0";
        EXPECT_EQ(big->hp, 920);
        EXPECT_EQ(beetle->hp, c.hpAfter);
        EXPECT_EQ(dashBoard()->bossHpLabel->getString(), std::to_string(c.hpAfter));
        // Expected in both rows: the number shows the total drained, even where the maximum lets
        // just 50 of it count.
        EXPECT_TRUE(dumpHas(beetle, "\"-80\"")) << "the heal's number";
        for (UnitInterface* unit : {static_cast<UnitInterface*>(beetle), static_cast<UnitInterface*>(small),
                                    static_cast<UnitInterface*>(big)}) {
            unit->removeNow = true;
        }
        runFrames(1);
    }
}

TEST_F(BeetleLord, TheDrainPausesWhileItIsBurrowed) {
    Skarrith* beetle = beetleAt();
    beetle->swarmPhase = true;
    ArenaUnit* ally = allyAt(1200, 1000); // out of the spikes' zone under the hero at 600
    beetle->setVisible(false);
    // Past the 3.5 s at which the drain strikes while the beetle is above the ground.
    runSeconds(3.6f);
    EXPECT_EQ(ally->hp, 1000);
}

TEST_F(BeetleLord, ABeetleLordKilledUnderTheGroundBurstsNoMore) {
    Skarrith* beetle = beetleAt();
    beetle->setVisible(false);
    beetle->beAttacked(nullptr, beetle->hp, false, 0); // an area hit still reaches it there
    ASSERT_EQ(beetle->state, UnitInterface::UnitStateDead);
    // Just past the 2.5 s after which a living burrowed beetle would burst for the first time.
    runSeconds(2.6f);
    EXPECT_EQ(beetle->burstCount, 0);
    EXPECT_TRUE(picturesOf("skarrithe_warning.png").empty());
}

} // namespace
