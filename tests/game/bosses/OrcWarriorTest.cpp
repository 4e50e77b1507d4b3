/*
 * Tests the orc warrior's fight: an execution that hits harder the weaker its target is, an order
 * in which a war cry, four attacks and the execution follow each other, and the mark that the cry
 * leaves on opponents. OrcWarrior puts a warrior that stands still on the field, and the tests
 * either call its skills directly or run frames and watch its state. A skill called directly needs
 * its inputs set first: a target for the execution, a reach and a state for the cry. The cry is
 * tried both as an enemy and as a captured warrior.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/bosses/BossFixture.h"
#include "game/bosses/Gorvash.h"
#include "game/profile/Player.h"
#include "game/units/Soldier.h"
#include "game/units/Totem.h"

#include <gtest/gtest.h>

namespace {

using namespace bosstest;

class OrcWarrior : public BossArena {
protected:
    void SetUp() override {
        BossArena::SetUp();
        setGoal(Stage::GoalKillBoss);
    }

    Gorvash* warriorAt(float x) {
        Gorvash* warrior = kindAt<Gorvash>(Boss::GorvashType, x);
        // Standing still keeps its front edge 144 px from x, the point from which the tests count
        // its reach.
        warrior->speed = 0;
        return warrior;
    }

    static engine::Sprite* markOf(const UnitInterface* unit) {
        // Null for a unit without a mark, which is how the tests tell that the cry passed it by.
        return dynamic_cast<engine::Sprite*>(unit->gorvashDebuffEffect.get());
    }
};

TEST_F(OrcWarrior, TheExecutionGrowsAsTheTargetWeakensAndKillsAtAQuarter) {
    struct Case {
        const char* what;
        int32_t hp;     // of 100000
        int32_t damage; // 0: killed outright
    };
    // The damage is 1, 5, 10, 15, 25 and 40 times 78 as the share of hit points left falls. Then
    // the rule switches: 26000 of 100000 still costs 3120, but at 25000 or less the target dies
    // outright.
    const Case cases[] = {
        {"full", 100000, 78},     {"at 95 %", 95000, 390},  {"at 80 %", 80000, 780}, {"at 60 %", 60000, 1170},
        {"at 50 %", 50000, 1950}, {"at 26 %", 26000, 3120}, {"at 25 %", 25000, 0},   {"at 1 hp", 1, 0},
    };
    Gorvash* warrior = warriorAt(1300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaUnit* victim = allyAt(1100, 100000);
        // Lowered after creation, so that the maximum stays 100000 and c.hp is a share of it.
        victim->hp = c.hp;
        warrior->target = victim;
        warrior->skill();
        if (c.damage == 0) {
            EXPECT_EQ(victim->hp, 0);
            EXPECT_EQ(victim->state, UnitInterface::UnitStateDead);
        } else {
            EXPECT_EQ(victim->hp, c.hp - c.damage);
        }
        victim->removeNow = true;
        runFrames(1);
    }
}

TEST_F(OrcWarrior, TheExecutionKillsAFortAtAQuarterAndDoesNothingOnceItsTargetIsGone) {
    Player::getInstance()->m_nCurChapter = 1;
    Player::getInstance()->m_nCurStage = 3;
    // Loaded before createFort(), so that the fort can find its picture.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "UI/Battle/BattleBG/1/BattleBg1-1.plist");
    field()->createFort();
    Fort* fort = field()->heroFort.get();
    // The division rounds down, so the fort is at a quarter or just under it, never above the
    // line.
    fort->hp = fort->maxHp / 4;
    Gorvash* warrior = warriorAt(1300);
    warrior->target = fort;
    warrior->skill();
    EXPECT_LE(fort->hp, 0);

    ArenaUnit* victim = allyAt(1100, 10000);
    warrior->target = victim;
    // The warrior's target does not keep the victim alive: once it is freed the reference reads as
    // empty, and the skill has to cope with having no target.
    victim->removeNow = true;
    runFrames(2); // swept and freed
    warrior->skill();
    EXPECT_FALSE(warrior->target);
}

TEST_F(OrcWarrior, TheBattleOrderCriesAt630ThenAttacksFourTimesAtMeleeReachThenExecutes) {
    // Front edge 1300 - 144; melee reach 0.6 x 170 = 102: a bystander's edge (x + 20) at 1054 or more.
    ArenaUnit* victim = allyAt(1030, 100000);
    Gorvash* warrior = warriorAt(1300);
    runUntil([&] { return warrior->state == Boss::BossStateSkill2; }, framesOf(1));
    EXPECT_EQ(warrior->attackRange, Gorvash::SKILL2_REACH) << "the cry reaches the bystander from afar";
    runUntil([&] { return victim->gorvashDebuff; }, framesOf(2));
    runUntil([&] { return warrior->state == UnitInterface::UnitStateRun; }, framesOf(3));
    EXPECT_EQ(warrior->attackRange, 102) << "too far for a normal attack: it runs";
    // The warrior has no speed, so the victim has to come to it: the edge is now at 1080, 76 px
    // away and within 102.
    victim->setPositionX(1060);
    for (int attack = 1; attack <= 4; ++attack) {
        SCOPED_TRACE(attack);
        // Waiting for the state to begin and then to end makes each round stand for one attack.
        runUntil([&] { return warrior->state == UnitInterface::UnitStateAttack; }, framesOf(3));
        runUntil([&] { return warrior->state != UnitInterface::UnitStateAttack; }, framesOf(2));
    }
    runUntil([&] { return warrior->state == Boss::BossStateSkill1; }, framesOf(3));
    EXPECT_EQ(warrior->attackRange, 102);
}

TEST_F(OrcWarrior, AnAttackShowsTheSlashToItsLeftEvenWhenItMisses) {
    Gorvash* warrior = warriorAt(1300);
    // There is no opponent on the field, so the attack has to miss. The reach is set by hand
    // because the slash's place depends on it: 1300 - 326 = 974.
    warrior->attackRange = 102;
    warrior->attack(1.f);
    engine::RefPtr<engine::Sprite> slash; // kept to look at once it has gone
    for (engine::Node* child : field()->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && sprite->getSpriteFrameName() == "GorVash_AttackEffect.png") {
            slash = sprite;
        }
    }
    ASSERT_TRUE(slash);
    EXPECT_FLOAT_EQ(slash->getPositionX(), 1300 - (102 + 144 + 80));
    EXPECT_FLOAT_EQ(slash->getPositionY(), BattleField::GROUND_Y - 8);
    EXPECT_EQ(slash->getLocalZOrder(), warrior->getLocalZOrder() - 1);
    runSeconds(0.7f);
    EXPECT_EQ(slash->getParent(), nullptr);
}

TEST_F(OrcWarrior, TheWarCryMarksEveryOpponentWithin630TotemsTooReplacingAnOldMark) {
    // Origin 1300 - 144 = 1156; a bystander's edge (x + 20) within 630 of it: x 506 is in, 505 out.
    ArenaUnit* edge = allyAt(506);
    ArenaUnit* beyond = allyAt(505);
    ArenaUnit* near = allyAt(1000);
    Totem* totem = Totem::createTotem(Totem::GuardTotem, false, 800, 0.8f);
    field()->addUnit2BattleField(totem, 900, 0);
    ArenaUnit* enemy = placeBystander(true, 1100, 1000);
    Gorvash* warrior = warriorAt(1300);
    // This one starts out marked, with a plain sprite as its picture, to show that a new cry
    // replaces the mark and does not add a second.
    near->gorvashDebuff = true;
    engine::RefPtr<engine::Sprite> old(engine::Sprite::create());
    near->addChild(old.get());
    near->gorvashDebuffEffect = old.get();

    // No animation runs here, so the reach and state of a cry are put in place before
    // skillAttack() is called.
    warrior->attackRange = Gorvash::SKILL2_REACH;
    warrior->setState(Boss::BossStateSkill2, "skill2", false);
    warrior->skillAttack();

    for (UnitInterface* marked : std::vector<UnitInterface*>{edge, near, totem}) {
        EXPECT_TRUE(marked->gorvashDebuff);
        const engine::Sprite* mark = markOf(marked);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getParent(), marked);
        EXPECT_EQ(mark->getSpriteFrameName(), "gorvash_debuff_image.png");
        EXPECT_FLOAT_EQ(mark->getScale(), 1.6f);
        EXPECT_EQ(mark->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        EXPECT_FLOAT_EQ(mark->getPositionY(), marked->getUnitHeight() - 20);
        ASSERT_EQ(mark->getChildren().size(), 1u);
        const auto* arrow = dynamic_cast<const engine::Sprite*>(mark->getChildren().front());
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getSpriteFrameName(), "gorvash_debuff_arrow.png");
        EXPECT_EQ(arrow->getPosition(), engine::Vec2(mark->getContentSize().width - 22, -6));
    }
    EXPECT_FLOAT_EQ(markOf(edge)->getPositionY(), 180) << "a 200 px skeleton";
    EXPECT_FLOAT_EQ(markOf(totem)->getPositionY(), totem->getContentSize().height - 20) << "no skeleton";
    EXPECT_EQ(old->getParent(), nullptr) << "the old mark's picture goes";
    // Both are the same kind of unit, so equal counts mean that no leftover stays on the one
    // marked twice.
    EXPECT_EQ(near->getChildrenCount(), edge->getChildrenCount());
    EXPECT_FALSE(beyond->gorvashDebuff);
    EXPECT_EQ(markOf(beyond), nullptr);
    EXPECT_FALSE(enemy->gorvashDebuff) << "its own side is not its opponent";
    // In range first, stably.
    EXPECT_EQ(field()->allyUnits.back(), beyond);

    const float bobStart = markOf(edge)->getChildren().front()->getPositionY();
    // After 0.4 s the arrow has to be 8 px above where it started, give or take half a pixel.
    runSeconds(0.4f);
    EXPECT_NEAR(markOf(edge)->getChildren().front()->getPositionY(), bobStart + 8, 0.5f);
}

// A captured warrior cries at the enemies: a soldier's mark sits 20 px below the top of its skeleton,
// like every other unit's; the soldier's taller health-bar height plays no part.
TEST_F(OrcWarrior, TheWarCryMarksASoldierBelowTheTopOfItsSkeleton) {
    // The soldier's skeleton has to be cached before the soldier is created.
    cacheSkeleton(Soldier::SPINE_RES[Soldier::Grunt], Soldier::ARMATURE_SCALE[Soldier::Grunt]);
    Gorvash* warrior = warriorAt(300);
    // One frame runs after this call before the ally list is checked. The warrior now reaches to
    // the right from 300 + 144 = 444, so units at 700 and 800 are well within 630.
    warrior->changeBoss2HeroHelper();
    runFrames(1);
    ASSERT_TRUE(listed(field()->allyUnits, warrior));
    Soldier* soldier = place(Soldier::CreateSoldier(Soldier::Grunt), 700);
    ArenaUnit* enemy = placeBystander(true, 800, 1000);
    ASSERT_NE(soldier, nullptr);

    warrior->attackRange = Gorvash::SKILL2_REACH;
    warrior->setState(Boss::BossStateSkill2, "skill2", false);
    warrior->skillAttack();

    for (const UnitInterface* marked : std::vector<const UnitInterface*>{soldier, enemy}) {
        ASSERT_TRUE(marked->gorvashDebuff);
        ASSERT_NE(markOf(marked), nullptr);
        // The skeleton's own height times the unit's scale gives its top on the field, and the
        // same formula has to hold for soldier and bystander.
        const float skeletonTop = marked->skeleton->getSkeletonData()->getHeight() * marked->armatureScale;
        EXPECT_FLOAT_EQ(markOf(marked)->getPositionY(), skeletonTop - 20);
    }
}

} // namespace
