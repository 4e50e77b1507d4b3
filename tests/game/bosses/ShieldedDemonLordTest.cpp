/*
 * Tests the shielded demon lord's storm, which kills opponents standing away from its two shields
 * and costs those beside one 1000, even when the hero is in a skill or a fury kill. The shields
 * are made hidden on the lord's first update, then placed anew and shown when the storm begins, so
 * frames have to run before a test can look at them. Their places come from random draws, which
 * the tests script in that order. Skills called directly cover the hero's states and a lord that
 * has changed sides.
 */
#include "engine/scene/Sprite.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Xalthuun.h"
#include "game/services/RandomScript.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace bosstest;

class ShieldedDemonLord : public BossArena {
protected:
    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
    }

    Xalthuun* lordAt(float x) {
        // The shields' places are measured from the lord's x, so it must not walk.
        Xalthuun* lord = kindAt<Xalthuun>(Boss::XalthuunType, x);
        lord->speed = 0;
        return lord;
    }

    // Where the shields stand for draws of `leftSteps` and `rightSteps` hundreds of pixels.
    static float leftShieldX(const Xalthuun* lord, int leftSteps) {
        // A draw of 3 puts the shield 300 px further out than two half widths from the lord; the
        // right one mirrors this.
        return lord->getPositionX() - 2.f * lord->halfWidth - 100.f * static_cast<float>(leftSteps);
    }
    static float rightShieldX(const Xalthuun* lord, int rightSteps) {
        return lord->getPositionX() + 2.f * lord->halfWidth + 100.f * static_cast<float>(rightSteps);
    }

    static bool shieldsShown(const Xalthuun* lord) {
        const engine::Sprite* sprites[] = {lord->leftShield.get(), lord->rightShield.get(),
                                           lord->leftShieldBottom.get(), lord->rightShieldBottom.get()};
        // True only if all four are visible, so false means that at least one is hidden. The loop
        // does not stop early, so each missing sprite gets reported.
        bool shown = true;
        for (const engine::Sprite* sprite : sprites) {
            EXPECT_NE(sprite, nullptr);
            shown = shown && sprite && sprite->isVisible();
        }
        return shown;
    }

    std::vector<const engine::Sprite*> lightnings() const {
        std::vector<const engine::Sprite*> found;
        for (engine::Node* child : field()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The left shield is drawn at 9999 too, so the draw order alone would not do; the
            // anchor at the right edge is needed to pick out the bolts.
            if (sprite && sprite->getAnchorPoint() == engine::Vec2(1.f, 0.5f) &&
                sprite->getLocalZOrder() == 9999) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

TEST_F(ShieldedDemonLord, TheStormKillsOutsideTheShieldsStrikesInsideFor1000AndFiftyPixelsOffIsOutside) {
    // The first update makes the shields (draws 5, 5); "skillBegin" places them anew (3, 2).
    Util::scriptRandom({5, 5, 3, 2});
    Xalthuun* lord = lordAt(1500);
    // Worked out from the third and fourth draws, 3 and 2, since the first two are spent on the
    // places where the shields are made.
    const float left = leftShieldX(lord, 3);
    const float right = rightShieldX(lord, 2);
    struct Case {
        const char* what;
        float x;
        bool survives;
    };
    // The bound is strict: 49 px from a shield still shelters, 50 px does not. The last two rows
    // show that being far from the lord or right beside it is no help.
    const Case cases[] = {
        {"on the left shield", left, true},
        {"49 px inside it", left + 49.f, true},
        {"exactly 50 px off it", left - 50.f, false},
        {"on the right shield", right, true},
        {"far from both", 300.f, false},
        {"next to the boss", 1500.f, false},
    };
    std::vector<ArenaUnit*> units;
    for (const Case& c : cases) {
        units.push_back(allyAt(c.x, 100000));
        EXPECT_FALSE(lord->isEnemyInShield(units.back())) << c.what << ": no shields yet";
    }
    ArenaUnit* enemy = placeBystander(true, 1200, 100000);
    lord->cyclePosition = 2; // the storm

    runUntil([&] { return lord->state == Boss::BossStateSkill1 && shieldsShown(lord); }, framesOf(2));
    EXPECT_FLOAT_EQ(lord->leftShield->getPositionX(), left);
    EXPECT_FLOAT_EQ(lord->rightShield->getPositionX(), right);
    EXPECT_FLOAT_EQ(lord->leftShield->getPositionY(), lord->getPositionY() - 35);
    EXPECT_FLOAT_EQ(lord->rightShieldBottom->getPositionY(), lord->getPositionY() - 25);
    // The last unit is the one at the lord's own x, which has to die. The checks below expect the
    // whole strike to be done by the frame in which it is hurt.
    runUntil([&] { return units.back()->hp < 100000; }, framesOf(1));

    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(units[i]->hp, cases[i].survives ? 100000 - Xalthuun::STORM_SHIELDED_DAMAGE : 0);
    }
    EXPECT_EQ(enemy->hp, 100000) << "its own side is spared";
    const std::vector<const engine::Sprite*> bolts = lightnings();
    ASSERT_EQ(bolts.size(), units.size()) << "one lightning a unit";
    // The bolts in the order of the list the storm walked (the units sort it as they fight): each
    // stretched to its unit, tilted one way for even counts and the other for odd ones, facing its unit.
    ASSERT_EQ(field()->allyUnits.size(), bolts.size()) << "the dead are swept in the next frame";
    size_t atTheBoss = 0;
    for (size_t i = 0; i < bolts.size(); ++i) {
        SCOPED_TRACE(i);
        const UnitInterface* unit = field()->allyUnits[i];
        // Positive for a unit on the lord's left: at x 300 it is 1200, a scale of 1200 / 980 or
        // about 1.22, with no turn. On the right it is negative, and the bolt, which extends left
        // from its anchor, is turned by 180.
        const float gap = 1500.f - unit->getPositionX();
        EXPECT_FLOAT_EQ(bolts[i]->getScaleX(), std::fabs(gap) / 980.f);
        EXPECT_EQ(bolts[i]->getPosition(), lord->getPosition() + engine::Vec2(-40, 80));
        const float tilt = bolts[i]->getRotationSkewX();
        EXPECT_TRUE(i % 2 == 0 ? tilt >= 0 && tilt <= 5 : tilt <= 0 && tilt >= -5) << tilt;
        EXPECT_FLOAT_EQ(bolts[i]->getRotationSkewY(), gap < 0 ? 180 + tilt : tilt) << "faces its unit";
        atTheBoss += bolts[i]->getScaleX() == 0.f ? 1 : 0;
    }
    EXPECT_EQ(atTheBoss, 1u) << "a unit at the boss's x gets a bolt of no length";
    runSeconds(0.55f);
    EXPECT_TRUE(lightnings().empty());
}

TEST_F(ShieldedDemonLord, TheShieldsAreMadeOnTheFirstUpdateShownInTheStormOnlyAndHiddenOnDeath) {
    // The storm's 4 and 3 differ from the first update's 5 and 5, so shields left at their old
    // places would be 100 and 200 px off.
    Util::scriptRandom({5, 5, 4, 3});
    ArenaUnit* ally = allyAt(1100, 100000);
    Xalthuun* lord = lordAt(1500);
    EXPECT_FALSE(lord->shieldsCreated);
    lord->cyclePosition = 2;
    // This one update makes the shields and leaves them hidden, although the storm is next in the
    // order.
    runFrames(1);
    ASSERT_TRUE(lord->shieldsCreated);
    EXPECT_FALSE(shieldsShown(lord));
    EXPECT_FLOAT_EQ(lord->leftShield->getScale(), Xalthuun::SHIELD_SCALE);
    EXPECT_EQ(lord->leftShield->getLocalZOrder(), 9999);
    EXPECT_EQ(lord->rightShieldBottom->getLocalZOrder(), 9997);
    EXPECT_EQ(lord->rightShieldBottom->getSpriteFrameName(), "shieldbottom.png");

    runUntil([&] { return shieldsShown(lord); }, framesOf(1));
    EXPECT_EQ(lord->state, Boss::BossStateSkill1);
    EXPECT_FLOAT_EQ(lord->leftShield->getPositionX(), leftShieldX(lord, 4)) << "placed anew";
    EXPECT_FLOAT_EQ(lord->rightShieldBottom->getPositionX(), rightShieldX(lord, 3));
    bool dumped = false;
    for (const std::string& line : host::dumpTree(field())) {
        // The space before the word keeps "invisible" from matching.
        dumped = dumped || (line.find("shieldbottom.png") != std::string::npos &&
                            line.find(" visible") != std::string::npos);
    }
    EXPECT_TRUE(dumped) << "the dump shows a shown shield";
    // "hideShield" comes at 1.26 s of the 1.4 s "skill1".
    runUntil([&] { return !shieldsShown(lord); }, framesOf(1.3f));
    // The event comes 0.14 s before the animation ends, so it is the event that hides the shields
    // and not the end of the storm.
    EXPECT_EQ(lord->state, Boss::BossStateSkill1);

    // Leaving the storm early hides them in the next frame.
    lord->setVisible4Shield(true);
    // The "hideShield" event does not come this way, so the next update has to notice that the
    // storm was left.
    lord->setState(UnitInterface::UnitStateAttacked, "", false);
    runFrames(1);
    EXPECT_FALSE(shieldsShown(lord));

    // A death during the storm hides them at once.
    lord->setState(UnitInterface::UnitStateIdle, "", true);
    lord->setState(Boss::BossStateSkill1, "skill1", true);
    lord->setVisible4Shield(true);
    // No frame runs between this blow and the check, so the death itself has to hide them.
    lord->beAttacked(ally, 1000000, true, 0);
    EXPECT_EQ(lord->state, UnitInterface::UnitStateDead);
    EXPECT_FALSE(shieldsShown(lord));
}

TEST_F(ShieldedDemonLord, TheStormStrikesAHeroInASkillOrItsFuryKillWhichSparesItFromOtherHits) {
    Xalthuun* lord = lordAt(1500);
    Hero* player = hero();
    player->setPositionX(900);
    // The hero has to be enlisted to be among the units that the skill strikes.
    field()->enlistUnit(player);
    struct Case {
        const char* what;
        bool furyKill;
        int32_t heroState;
        int32_t lordState;
        bool struck;
    };
    // The first two rows strike in spite of the fury kill or the skill, the next two are spared by
    // those same conditions, and the last shows that the attack does strike when neither holds.
    const Case cases[] = {
        {"fury kill, the storm", true, Hero::UnitStateIdle, Boss::BossStateSkill1, true},
        {"skill, the storm", false, Hero::HeroStateWhirlWind, Boss::BossStateSkill1, true},
        {"fury kill, its second skill", true, Hero::UnitStateIdle, Boss::BossStateSkill2, false},
        {"skill, its attack", false, Hero::HeroStateWhirlWind, Boss::UnitStateAttack, false},
        {"neither, its attack", false, Hero::UnitStateIdle, Boss::UnitStateAttack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->maxHp = player->hp = 100000;
        player->inFuryKill = c.furyKill;
        // Both states are written straight into the fields and no frame runs, so nothing alters
        // them before skill() reads them. No update has made the shields either, so a strike takes
        // all 100000.
        player->state = c.heroState;
        lord->state = c.lordState;
        lord->skill();
        EXPECT_EQ(player->hp, c.struck ? 0 : 100000);
    }
}

TEST_F(ShieldedDemonLord, ACapturedLordStormsTheEnemiesAndBlastsFor200Within750) {
    ArenaUnit* ally = allyAt(1000, 100000);
    ArenaUnit* enemy = placeBystander(true, 1200, 100000);
    Xalthuun* lord = lordAt(1500);
    // The ally's x is 500 px from the lord's, inside the blast's 750, and it loses 200 while the
    // lord's own side loses nothing.
    lord->skill2();
    EXPECT_EQ(ally->hp, 100000 - Xalthuun::BLAST_DAMAGE) << "the blast does not follow the attack";
    EXPECT_EQ(enemy->hp, 100000);

    lord->isEnemy = false;
    lord->isConverted = true;
    lord->facing = 1;
    // The side, the flag and the facing are set before the lord changes lists. No shields exist
    // here, so the enemy dies instead of losing 1000.
    field()->changeUnitSide(lord);
    lord->skill();
    EXPECT_EQ(enemy->hp, 0);
    EXPECT_EQ(ally->hp, 100000 - Xalthuun::BLAST_DAMAGE) << "its new side is spared";
}

} // namespace
