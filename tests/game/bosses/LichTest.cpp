/*
 * Puts a lich boss into the test arena and checks its ice shield, the power points behind it and
 * its frost blast. A target in reach raises the shield flag at once, the skill's event adds the
 * picture, and fury slices spend the points until both are gone and the recharge begins. Flag,
 * picture, points and power bar are separate members that have to agree, so the cases check them
 * side by side. Looped cases remove the lich and the allies before the next pass, because the
 * helper for a shielded lich adds a new pair each time.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Zorvuntar.h"
#include "game/units/Fort.h"
#include "game/units/Projectile.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace bosstest;

// The lich at 1500 (front edge 1416; shots reach 400, to an edge at 1016, the frost blast 700) that
// stands where it is. A bystander's front edge is x + 20: at 1000 it is within the shots' reach, at 900
// not.
class Lich : public BossArena {
protected:
    static constexpr float LICH_X = 1500.f;

    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
    }

    // Speed 0 keeps the front edge at 1416, on which the distances in the tests are based.
    Zorvuntar* lichAt(float x = LICH_X) {
        Zorvuntar* lich = kindAt<Zorvuntar>(Boss::ZorvuntarType, x);
        lich->speed = 0;
        return lich;
    }
    // A lich with its shield up and shown: a target came into reach, the skill's event came.
    Zorvuntar* shieldedLich() {
        // Waiting for the picture and not for the flag matters, because the flag is already up
        // while the skill's animation has yet to reach its event. The ally that triggers the
        // shield stays on the field, first in the list if no other was there.
        Zorvuntar* lich = lichAt();
        allyAt(1000, 1000000);
        runUntil([&] { return static_cast<bool>(lich->iceShield); }, framesOf(1.5f));
        return lich;
    }

    // Looks at direct children only and needs the exact frame name; children that are not sprites
    // are passed over.
    static int childrenShowing(const engine::Node* parent, const std::string& frame) {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite && sprite->getSpriteFrameName() == frame ? 1 : 0;
        }
        return count;
    }
    // Damage numbers are recognised by their type, as text atlases directly under the unit.
    static int damageNumbersOn(const engine::Node* unit) {
        int count = 0;
        for (engine::Node* child : unit->getChildren()) {
            count += dynamic_cast<engine::ui::TextAtlas*>(child) ? 1 : 0;
        }
        return count;
    }
    // Each line is searched separately for a part of its text, so two calls that both succeed may
    // have matched different lines.
    static bool dumpHas(const engine::Node* root, const std::string& text) {
        for (const std::string& line : host::dumpTree(root)) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// At 900 the ally's edge is 920, which is 1416 - 920 = 496 px away and outside the 400 px reach;
// at 1000 the gap is 396 px. The flag protects from that first frame, while the picture grows from
// scale 0 after the event and then pulses.
TEST_F(Lich, TheShieldRisesOnTheFirstFrameATargetIsInReachAndShowsOnTheSkillEvent) {
    Zorvuntar* lich = lichAt();
    ArenaUnit* ally = allyAt(900, 1000000);
    runSeconds(1);
    EXPECT_FALSE(lich->shielded) << "no target in reach";
    EXPECT_EQ(lich->powerPoints, 100);
    ally->setPositionX(1000);
    runFrames(1);
    EXPECT_TRUE(lich->shielded) << "the flag at once";
    EXPECT_EQ(lich->getArmatureAnimationName(), "skill1");
    EXPECT_FALSE(lich->iceShield) << "the picture waits for the event";
    EXPECT_FALSE(lich->powerBarBg->isVisible());
    runUntil([&] { return static_cast<bool>(lich->iceShield); }, framesOf(1));
    engine::Sprite* shield = lich->iceShield.get();
    EXPECT_EQ(shield->getParent(), lich);
    EXPECT_EQ(shield->getPosition(), engine::Vec2(0, 127));
    EXPECT_FLOAT_EQ(shield->getScale(), 0.f);
    runSeconds(0.3f);
    EXPECT_NEAR(shield->getScale(), 1.f, 0.06f);
    runSeconds(0.3f);
    EXPECT_NEAR(shield->getScale(), 0.92f, 0.01f) << "pulsing";
    EXPECT_NEAR(shield->getOpacity(), 200, 6);
    EXPECT_TRUE(dumpHas(lich, "wuyao_dun.png"));
    runSeconds(3);
    EXPECT_TRUE(lich->shielded);
    EXPECT_EQ(childrenShowing(lich, "wuyao_dun.png"), 1);
}

// The same three hits land on a shielded and on an unshielded lich. They add up to 500 + 700 + 900
// = 2100 in the second pass and to nothing in the first, where number, hit effect and HUD text
// must stay away as well.
TEST_F(Lich, ShieldedItTakesNothingFromMeleeShotsOrAreaHitsUnshieldedItDoes) {
    for (const bool shield : {true, false}) {
        SCOPED_TRACE(shield ? "shielded" : "unshielded");
        Zorvuntar* lich = shieldedLich();
        if (!shield) {
            // Fifty slices cost 100 points, which breaks a full shield without taking hit points,
            // so the loss counted below comes from the three hits alone.
            lich->beAttackByFuryKill(50);
        }
        ASSERT_EQ(lich->shielded, shield);
        lich->beAttacked(nullptr, 0, false, 0); // the HUD's bar shows this lich
        const std::string hudBefore = dashBoard()->bossHpLabel->getString();

        ArenaUnit* striker = allyAt(1000, 1000);
        striker->attackPower = 500;
        striker->attackRange = 1000;
        striker->isStunned = true; // it strikes this once only
        striker->attack(1.f);
        ArenaUnit* shooter = allyAt(1000, 1000);
        shooter->attackPower = 700;
        shooter->projectileInfo.imageName = "arrow.png";
        shooter->projectileInfo.extraDistance = 700;
        shooter->projectileInfo.flightTime = 0.5f;
        shooter->projectileInfo.type = 1;
        shooter->isStunned = true; // it fires this one shot only
        shooter->remoteAttack();
        // The reference keeps the shot readable after it has struck and left the field.
        const engine::RefPtr<Projectile> shot = field()->projectiles.back();
        runUntil([&] { return shot->used; }, framesOf(1));
        striker->commonSkillAttack(900, 1000, false, 0);

        const int32_t lost = lich->maxHp - lich->hp;
        EXPECT_EQ(lost, shield ? 0 : 500 + 700 + 900);
        EXPECT_EQ(damageNumbersOn(lich) > 0, !shield);
        EXPECT_EQ(lich->getChildByTag(UnitInterface::getAttackedEffectTag()) != nullptr, !shield);
        // The comparison is itself compared with the shield flag: the text must be the same when
        // shielded and different when not.
        EXPECT_EQ(dashBoard()->bossHpLabel->getString() == hudBefore, shield);
        lich->removeNow = true;
        for (UnitInterface* unit : field()->allyUnits) {
            unit->removeNow = true;
        }
        runFrames(1);
    }
}

// A blow that the shield swallows still earns the hero 5 percent of fury, while the same blow on
// the bare lich adds nothing here.
TEST_F(Lich, TheHerosMeleeOnAShieldedLichFillsTheFuryGauge) {
    Zorvuntar* lich = shieldedLich();
    Hero* swordsman = placeHero(1000);
    ASSERT_NE(swordsman, nullptr);
    swordsman->active = false; // it strikes only when told
    swordsman->attackRange = 1000;
    for (const bool shield : {true, false}) {
        SCOPED_TRACE(shield ? "shielded" : "unshielded");
        if (!shield) {
            lich->beAttackByFuryKill(50);
        }
        const float before = dashBoard()->getFuryPercent();
        // The qualified call runs the base class's attack itself, even if the hero's class
        // overrides it.
        swordsman->UnitInterface::attack(1.f);
        EXPECT_FLOAT_EQ(dashBoard()->getFuryPercent() - before, shield ? 5.f : 0.f);
    }
}

// Each slice takes two points and the result stops at 0: 100 - 49 * 2 = 2 keeps the shield, 30 -
// 20 * 2 would be -10 and ends at 0. Points are also lost while the shield is down and recharging,
// and that does not bring it back up.
TEST_F(Lich, FurySlicesWearTheShieldDownTwoPointsEachAndBreakItAtZero) {
    struct Case {
        const char* what;
        int32_t points;
        bool shieldUp;
        int32_t slices;
        int32_t pointsAfter;
        bool shieldedAfter;
    };
    const Case cases[] = {
        {"49 slices on a full shield", 100, true, 49, 2, true},
        {"50 slices on a full shield", 100, true, 50, 0, false},
        {"a shield worn down before", 10, true, 5, 0, false},
        {"recharging, lowered", 30, false, 10, 10, false},
        {"recharging, back to 0", 30, false, 20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zorvuntar* lich = shieldedLich();
        lich->powerPoints = c.points;
        if (!c.shieldUp) {
            // The flag and the picture are lowered separately, since setting the flag alone would
            // leave the sprite on the lich.
            lich->shielded = false;
            lich->removeIceShield();
        }
        lich->furySliceCount = c.slices;
        lich->cyclePosition = 3;
        lich->beAttackByFuryKill(lich->furySliceCount);
        lich->afterFuryAttack();
        EXPECT_EQ(lich->cyclePosition, 3) << "the order keeps its place";
        EXPECT_EQ(lich->powerPoints, c.pointsAfter);
        EXPECT_EQ(lich->shielded, c.shieldedAfter);
        EXPECT_EQ(static_cast<bool>(lich->iceShield), c.shieldedAfter);
        EXPECT_EQ(lich->hp, lich->maxHp) << "the fury kill never takes hit points";
        if (c.pointsAfter == 0) {
            EXPECT_TRUE(lich->powerBarBg->isVisible());
            EXPECT_FLOAT_EQ(lich->powerBar->getPercent(), 0.f);
            EXPECT_TRUE(dumpHas(lich, "vessaran_power_image.png") && dumpHas(lich, " percent=0"));
        }
        lich->removeNow = true;
        for (UnitInterface* unit : field()->allyUnits) {
            unit->removeNow = true;
        }
        runFrames(1);
    }
}

// A full recharge of 100 points in 15 s is about 6.7 points a second: 50 after 7.5 s, just under
// 100 after 14.9 s and full after 15.1 s. Full points alone do not raise the shield; it also needs
// a target in reach.
TEST_F(Lich, ABrokenShieldRechargesInFifteenSecondsAndRisesAgainWithATarget) {
    Zorvuntar* lich = shieldedLich();
    UnitInterface* ally = field()->allyUnits.front();
    ally->setPositionX(300); // out of every reach
    runSeconds(2);
    lich->beAttackByFuryKill(50);
    runSeconds(7.5f);
    EXPECT_NEAR(lich->powerPoints, 50, 1);
    EXPECT_NEAR(lich->powerBar->getPercent(), 50.f, 1.f);
    EXPECT_TRUE(lich->powerBarBg->isVisible()) << "under the health bar";
    EXPECT_LT(lich->powerBarBg->getPositionY(), lich->hpBarBg->getPositionY());
    runSeconds(7.4f);
    EXPECT_LT(lich->powerPoints, 100);
    runSeconds(0.2f);
    EXPECT_EQ(lich->powerPoints, 100);
    runSeconds(1);
    EXPECT_FALSE(lich->shielded) << "no target in reach";
    ally->setPositionX(1000);
    runFrames(1);
    EXPECT_TRUE(lich->shielded);
}

// The blast reaches 700 px from the edge at 1416, so the gaps of 396 and 646 px are hit and the
// one of 746 px is not. Six percent of the full hit points makes 600 of 10000, 3000 of 50000 and
// 6000 of the fort's 100000.
TEST_F(Lich, TheFrostBlastTakesSixPercentOfEachVictimsAndTheFortsFullHitPoints) {
    Zorvuntar* lich = lichAt();
    lich->powerPoints = 0; // no shield to raise first
    lich->attackPower = 1; // the blast does not follow the attack
    // The place in the attack order is set by hand so that the frost blast comes next, without
    // waiting through the steps before it.
    lich->cyclePosition = 5;
    ArenaUnit* near = allyAt(1000, 10000);
    ArenaUnit* far = allyAt(750, 50000); // edge 770: 646 px from the lich's
    ArenaUnit* beyond = allyAt(650, 50000);
    // The sprite frames are loaded before the fort is created, as its picture is taken from them.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "UI/Battle/BattleBG/1/BattleBg1-1.plist");
    Fort* fort = Fort::create(Fort::HeroFortType);
    fort->maxHp = fort->hp = 100000;
    fort->setPosition(900, 64);
    field()->heroFort = fort;
    runUntil([&] { return lich->state == Boss::BossStateSkill2; }, framesOf(1));
    EXPECT_EQ(lich->getArmatureAnimationName(), "skill2");
    // Stopping on the first frame that hurts the near ally means the others and the fort must have
    // been hit on that same frame.
    runUntil([&] { return near->hp < 10000; }, framesOf(1.5f));
    EXPECT_EQ(near->hp, 10000 - 600);
    EXPECT_EQ(far->hp, 50000 - 3000);
    EXPECT_EQ(beyond->hp, 50000);
    EXPECT_EQ(fort->hp, 100000 - 6000);
}

// The shield can be broken between its flag and its event, while there is no picture to remove.
// Cutting the animation to idle must also keep the late event from adding one, and the points
// start to refill as after any break.
TEST_F(Lich, AFuryKillThatCutsTheShieldsRiseShortBreaksNothingAndOneShieldShowsAtATime) {
    Zorvuntar* lich = lichAt();
    allyAt(1000, 1000000);
    runFrames(1);
    ASSERT_TRUE(lich->shielded);
    runSeconds(0.2f);
    lich->setState(UnitInterface::UnitStateIdle, "", true); // the fury kill idles every enemy
    lich->beAttackByFuryKill(50);
    EXPECT_FALSE(lich->shielded);
    EXPECT_FALSE(lich->iceShield);
    runSeconds(1);
    EXPECT_FALSE(lich->iceShield) << "the cut skill shows no picture";
    EXPECT_GT(lich->powerPoints, 0) << "recharging";

    // This lich already shows its shield, so calling the skill again stands for a repeated event;
    // the count of one proves that pictures do not pile up.
    Zorvuntar* second = shieldedLich();
    second->skill();
    EXPECT_EQ(childrenShowing(second, "wuyao_dun.png"), 1) << "a second event replaces the picture";
}

} // namespace
