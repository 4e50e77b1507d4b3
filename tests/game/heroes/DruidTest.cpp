// The druid and its bear form: the vines (the count, the immune boss, the hold and the fade, a pig
// rooted, a unit held twice), the change into the bear, the bear's numbers and its area hit, and the
// steered bear's turns.
#include "game/heroes/MentorData.h"
#include "game/heroes/MentorKindField.h"
#include "game/heroes/Theldrin2.h"
#include "game/heroes/TheldrinBear2.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using herotest::MentorKindField;
using testsupport::ArenaUnit;

// Casts the druid's vines on soldiers, a boss and a pig, follows a druid that fights by itself
// until its bear stands in its place, and checks bears built on their own. The vine tests call
// skill2() directly on a druid with its AI off, so the moment of the cast is fixed and the waits
// after it can be counted from there. The change test lets the battle choose the turns and records
// them. The last two tests create the bear in the prepare state, one from a source druid's numbers
// and one steered, without a source.
class DruidField : public MentorKindField {
protected:
    DruidField() : MentorKindField(300.f) {}

    // A druid standing still at x (its AI off), at `level`.
    Theldrin2* druid(float x, int level = 1) { return summon<Theldrin2>(Mentor::Theldrin2, level, x); }

    // Finds the vines by their tag and also takes any sprite child, so a sprite left on the
    // skeleton without the tag would still show up as a stray.
    static std::vector<engine::Node*> vinesOn(const UnitInterface* unit) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : unit->skeleton->getChildren()) {
            if (child->getTag() == Theldrin2::VINE_TAG || dynamic_cast<engine::Sprite*>(child)) {
                found.push_back(child);
            }
        }
        return found;
    }
};

TEST_F(DruidField, VinesHoldUpToTheCountForTheTablesTimeAnImmuneBossUsingOneThenFade) {
    Theldrin2* caster = druid(400, 5); // skill level 2: two enemies for 2 s
    ASSERT_NE(caster, nullptr);
    const MentorData::TheldrinVinesParam& vines = MentorData::Theldrin_Skill2_Effect[2];
    ASSERT_EQ(vines.enemies, 2);
    Boss* boss = place(testsupport::TestBoss::create(Boss::GorvashType, false, BOSS), 600);
    ASSERT_NE(boss, nullptr);
    boss->setState(Boss::BossStateSkill1, "skill1", true); // in a skill: it cannot be interrupted
    ASSERT_FALSE(boss->canUnitBeInterrupted());
    Soldier* first = grunt(700, 1000);
    Soldier* second = grunt(800, 1000);
    // Placed 200 px past the filter range, measured from the caster's front edge, so distance
    // alone keeps it free.
    Soldier* beyond = grunt(caster->getPositionX() + caster->halfWidth + Mentor::SKILL_ATTACK_RANGE_FILTER_IN + 200,
                            1000);
    ASSERT_TRUE(first && second && beyond);
    // With a speed above zero the run state set below could move it, so an unchanged position
    // shows the hold at work.
    first->speed = 50;
    runFrames(1);
    // The count of two goes to the boss at 600 and the soldier at 700. An immune boss uses up a
    // place without being stunned, so the soldier at 800 stays free although it is in range.
    caster->skill2();
    EXPECT_NE(boss->getChildByTag(Boss::IMMUNE_LABEL_TAG), nullptr);
    EXPECT_FALSE(boss->isStunned);
    EXPECT_TRUE(first->isStunned);
    EXPECT_EQ(first->state, Mentor::UnitStateIdle);
    EXPECT_NE(first->skeleton->getChildByTag(Theldrin2::VINE_TAG), nullptr);
    EXPECT_FALSE(second->isStunned) << "the boss used one of the two";
    EXPECT_FALSE(beyond->isStunned);

    first->setState(Mentor::UnitStateRun, "", true);
    const float heldAt = first->getPositionX();
    // Stops 0.05 s short of the hold's end; the 0.1 s run below then lands 0.05 s past it, which
    // pins the hold to the table's time from both sides.
    runSeconds(vines.holdSeconds - 0.05f);
    EXPECT_TRUE(first->isStunned);
    EXPECT_TRUE(dumpShows(first, "frame=\"tengman")) << "the vines show";
    EXPECT_EQ(first->getPositionX(), heldAt) << "a held enemy does nothing";
    runSeconds(0.1f);
    EXPECT_FALSE(first->isStunned);
    // Taken just after the hold ends, while the vines still hang. The pointer is read again about
    // 0.35 s after the hold and must not be used once the vines have left, by 0.65 s.
    const auto* fading = static_cast<engine::Sprite*>(vinesOn(first).front());
    runSeconds(0.3f);
    EXPECT_LT(fading->getOpacity(), 255) << "the vines fade";
    runSeconds(0.3f);
    EXPECT_TRUE(vinesOn(first).empty()) << "and leave";
}

TEST_F(DruidField, ARootedPigKeepsItsRecordAndAUnitHeldTwiceKeepsOneVines) {
    Theldrin2* caster = druid(400);
    ASSERT_NE(caster, nullptr);
    SmallPig* pig = SmallPig::create();
    ASSERT_NE(pig, nullptr);
    pig->setOriginRecord({360, Soldier::Archer, true});
    field()->addChild(pig, BattleField::unitZOrder(0));
    pig->setPosition(700, 145);
    runFrames(1);
    caster->skill2();
    EXPECT_TRUE(pig->isStunned);
    EXPECT_EQ(pig->getUserObject(), nullptr) << "the vines are no user object";
    runSeconds(1.f);
    caster->skill2();
    EXPECT_EQ(vinesOn(pig).size(), 1u) << "a unit held is not held again";
    // Counted from the second cast, so even a hold started by that cast would be over before the
    // stun and the vines are checked.
    runSeconds(MentorData::Theldrin_Skill2_Effect[0].holdSeconds + 1.f);
    EXPECT_FALSE(pig->isStunned);
    EXPECT_TRUE(vinesOn(pig).empty()) << "no stray vines";
    EXPECT_EQ(pig->getOriginRecord().keptHp, 360);
    EXPECT_EQ(pig->getOriginRecord().soldierKind, Soldier::Archer);
    EXPECT_TRUE(pig->getOriginRecord().elite);
}

TEST_F(DruidField, WithOneEnemyItRootsItShootsOnceAndTurnsIntoTheBearThatTakesItsPlace) {
    engine::RefPtr<Theldrin2> caster(summon<Theldrin2>(Mentor::Theldrin2));
    ASSERT_NE(caster.get(), nullptr);
    Soldier* soldier = grunt(caster->getPositionX() + 300, 100000);
    ASSERT_NE(soldier, nullptr);
    std::vector<int32_t> states;
    bool rooted = false;
    runUntil(
        [&] {
            if (states.empty() || states.back() != caster->state) {
                states.push_back(caster->state);
            }
            // Latched, because the soldier may be free again by the time the change starts and the
            // loop ends.
            rooted = rooted || soldier->isStunned;
            return caster->state == Mentor::MentorStateSkill1;
        },
        framesOf(8.f));
    const std::vector<int32_t> expected = {Mentor::MentorStateSkill2, Mentor::UnitStateIdle,
                                           Mentor::UnitStateAttack, Mentor::UnitStateIdle,
                                           Mentor::MentorStateSkill1};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(rooted);
    EXPECT_EQ(soldier->hp, 100000 - caster->attackPower) << "one shot";

    engine::RefPtr<TheldrinBear2> bear(onField<TheldrinBear2>());
    ASSERT_NE(bear.get(), nullptr);
    EXPECT_EQ(bear->getPosition(), caster->getPosition());
    EXPECT_EQ(animationOf(bear.get()), "skill1");
    const int32_t full = bear->hp;
    bear->beAttacked(nullptr, 500, false, 0);
    EXPECT_EQ(bear->hp, full) << "no hit lands while it appears";
    runSeconds(0.1f);
    runFrames(1);
    EXPECT_TRUE(listed(field()->allyUnits, bear.get()));
    // Druid and bear share the field while the change plays. The reference taken at the start
    // keeps the druid readable after it has left its parent.
    runUntil([&] { return caster->getParent() == nullptr; }, framesOf(2.3f));
    EXPECT_FALSE(listed(field()->allyUnits, caster.get()));
    EXPECT_NE(bear->state, Mentor::MentorStateSkill1);
}

TEST_F(DruidField, TheBearTakesTheDruidsNumbersTimesItsFactorsAndHitsEveryEnemyInReach) {
    field()->gameState = BattleField::GAME_STATE_PREPARE; // the numbers alone
    const engine::RefPtr<Mentor> source(Mentor::createMentor(Mentor::Theldrin2, 1, 0, false, nullptr, false, false));
    ASSERT_NE(source.get(), nullptr);
    source->maxHp = source->hp = 1000;
    source->attackPower = 100;
    const engine::RefPtr<Mentor> bear(
        Mentor::createMentor(Mentor::TheldrinBear2, 1, 0, false, source.get(), false, false));
    ASSERT_NE(bear.get(), nullptr);
    // In float, 1000 x 1.05 rounds to exactly 1050, as neighbouring floats there lie about 0.00012
    // apart. Truncation therefore costs nothing here, unlike for the attack below.
    EXPECT_EQ(bear->maxHp, 1050);
    EXPECT_EQ(bear->hp, 1050);
    // The float nearest 1.05 lies just below it: 100 x 1.05 truncates to 104.
    EXPECT_EQ(bear->attackPower, 104);

    place(bear.get(), 500);
    // Distances are laid out from the bear's front edge: centres 20 px ahead and 10 px short of
    // the full reach are hit, one 200 px past the reach is not.
    const float front = bear->getPositionX() + bear->halfWidth;
    ArenaUnit* near = placeBystander(true, front + 20, 1000);
    ArenaUnit* alsoNear = placeBystander(true, front + bear->attackRange - 10, 1000);
    ArenaUnit* far = placeBystander(true, front + bear->attackRange + 200, 1000);
    runFrames(1);
    bear->attack(1.f);
    // 1000 - 104 = 896 for both units in reach: the factor 1 deals the full attack power, and the
    // damage is not split between them.
    EXPECT_EQ(near->hp, 1000 - bear->attackPower);
    EXPECT_EQ(alsoNear->hp, 1000 - bear->attackPower);
    EXPECT_EQ(far->hp, 1000);
}

TEST_F(DruidField, ASteeredBearsSkeletonTurnsTheOtherWayRound) {
    Player::getInstance()->m_nCurChapter = 2;
    Player::getInstance()->m_nCurStage = 6;
    ASSERT_TRUE(BattleScene::isControlledMentorStage());
    field()->gameState = BattleField::GAME_STATE_PREPARE;
    const engine::RefPtr<Mentor> bear(
        Mentor::createMentor(Mentor::TheldrinBear2, 25, 0, false, nullptr, false, true));
    ASSERT_NE(bear.get(), nullptr);
    // Without a source druid, a steered bear has a fixed total in place of the multiplied numbers.
    EXPECT_EQ(bear->maxHp, TheldrinBear2::STEERED_HP);
    place(bear.get(), 500);
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    EXPECT_FLOAT_EQ(bear->skeleton->getRotationSkewY(), 180.f) << "a new animation";
    struct Case {
        Direction direction;
        float skew;
    };
    // Right comes first and keeps the starting skew of 180, so the 0 for left can come from
    // nothing but the turn.
    for (const Case& c : {Case{BattleScene::JOYSTICK_RIGHT, 180.f}, Case{BattleScene::JOYSTICK_LEFT, 0.f}}) {
        joystick(c.direction);
        runSeconds(0.2f);
        EXPECT_FLOAT_EQ(bear->skeleton->getRotationSkewY(), c.skew) << c.direction;
    }
}

} // namespace
