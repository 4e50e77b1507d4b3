// The demon hunter and its demon form: the two attacks and the change, the demon taking the hunter's
// place, the demon's numbers and its splashing ball.
#include "game/heroes/MentorData.h"
#include "game/heroes/MentorKindField.h"
#include "game/heroes/Vessaran2.h"
#include "game/heroes/VessaranDemon2.h"
#include "game/units/Projectile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using herotest::MentorKindField;
using testsupport::ArenaUnit;

// Plays a summoned hunter through a running battle until it changes, then follows the demon that
// appears until it can be hit. The other two tests put the battle into its prepare state and build
// units directly with createMentor, so the numbers and the splash are checked apart from the
// fight. A demon takes its numbers from the unit passed as createMentor's fifth argument. A null
// there is allowed and leaves the maximum hit points at 0, so the splash test sets the attack
// power itself.
class HunterMentorField : public MentorKindField {
protected:
    HunterMentorField() : MentorKindField(400.f) {}
};

TEST_F(HunterMentorField, ItAttacksTwiceThenChangesOutOfReachAndTheDemonTakesItsPlace) {
    // The reference keeps the hunter alive after it leaves its parent, since the wait on
    // getParent() and the list check below still use it.
    engine::RefPtr<Vessaran2> hunter(summon<Vessaran2>(Mentor::Vessaran2));
    ASSERT_NE(hunter.get(), nullptr);
    // 0.45 x 130 is 58.5, and the cast drops the fraction: 58.
    EXPECT_EQ(hunter->attackRange, static_cast<int32_t>(0.45f * 130.f));
    Soldier* soldier = grunt(hunter->getPositionX() + hunter->halfWidth + 60, 100000);
    ASSERT_NE(soldier, nullptr);
    std::vector<int32_t> states;
    runUntil(
        [&] {
            // A state is noted when it differs from the last one noted, so a state lasting many
            // frames fills one entry. The fourth entry is the second idle, reached after both
            // attacks, and that is when the soldier is moved away.
            if (states.empty() || states.back() != hunter->state) {
                states.push_back(hunter->state);
                if (states.size() == 4) {
                    soldier->setPositionX(hunter->getPositionX() + 600); // out of its reach, still on screen
                }
            }
            return hunter->state == Mentor::MentorStateSkill3;
        },
        framesOf(8.f));
    const std::vector<int32_t> expected = {Mentor::UnitStateAttack, Mentor::UnitStateIdle,
                                           Mentor::UnitStateAttack, Mentor::UnitStateIdle,
                                           Mentor::MentorStateSkill3};
    EXPECT_EQ(states, expected);
    // The large total lets the soldier outlive both hits, and the exact difference shows that the
    // start of the change deals it nothing.
    EXPECT_EQ(soldier->hp, 100000 - 2 * hunter->attackPower);

    engine::RefPtr<VessaranDemon2> demon(onField<VessaranDemon2>());
    ASSERT_NE(demon.get(), nullptr);
    EXPECT_EQ(demon->getPosition(), hunter->getPosition());
    EXPECT_EQ(demon->getLocalZOrder(), hunter->getLocalZOrder());
    EXPECT_EQ(animationOf(demon.get()), "skill3");
    EXPECT_FALSE(listed(field()->allyUnits, demon.get()));
    const int32_t full = demon->hp;
    demon->beAttacked(nullptr, 500, true, 0);
    EXPECT_EQ(demon->hp, full) << "no hit lands while it appears";

    runSeconds(0.1f);
    runFrames(1);
    EXPECT_TRUE(listed(field()->allyUnits, demon.get())) << "listed 0.1 s after its making";
    runUntil([&] { return hunter->getParent() == nullptr; }, framesOf(1.6f));
    EXPECT_FALSE(listed(field()->allyUnits, hunter.get()));
    EXPECT_NE(demon->state, Mentor::MentorStateSkill3) << "its appearance has ended";
    demon->beAttacked(nullptr, 500, false, 0);
    EXPECT_EQ(demon->hp, full - 500) << "hits land once it has appeared";
}

TEST_F(HunterMentorField, TheDemonTakesTheHuntersNumbersTimesItsSkillLevelsFactor) {
    field()->gameState = BattleField::GAME_STATE_PREPARE; // the numbers alone
    struct Case {
        int hunterLevel;
        int32_t hp;
        int32_t attack;
    };
    // The hunter's level picks the factor, while the demon itself is made at level 1: hunter level
    // 1 gives 1.2 (1000 to 1200, 100 to 120), levels 39 and 40 both give 3.1 (3100 and 310).
    for (const Case& c : {Case{1, 1200, 120}, Case{39, 3100, 310}, Case{40, 3100, 310}}) {
        const engine::RefPtr<Mentor> hunter(
            Mentor::createMentor(Mentor::Vessaran2, c.hunterLevel, 0, false, nullptr, false, false));
        ASSERT_NE(hunter.get(), nullptr);
        hunter->maxHp = hunter->hp = 1000;
        hunter->attackPower = 100;
        hunter->hp = 10; // the maximum counts, not what is left
        const engine::RefPtr<Mentor> demon(
            Mentor::createMentor(Mentor::VessaranDemon2, 1, 0, false, hunter.get(), false, false));
        ASSERT_NE(demon.get(), nullptr);
        EXPECT_EQ(demon->maxHp, c.hp) << c.hunterLevel;
        EXPECT_EQ(demon->hp, c.hp) << c.hunterLevel;
        EXPECT_EQ(demon->attackPower, c.attack) << c.hunterLevel;
        EXPECT_EQ(demon->attackRange, static_cast<int32_t>(0.45f * 650.f));
    }
    const engine::RefPtr<Mentor> alone(
        Mentor::createMentor(Mentor::VessaranDemon2, 1, 0, false, nullptr, false, false));
    ASSERT_NE(alone.get(), nullptr);
    EXPECT_EQ(alone->maxHp, 0) << "without a hunter the base's numbers stay";
}

TEST_F(HunterMentorField, TheDemonsBallHitsTheEnemyStruckAndEveryEnemyWithin100PxOfIt) {
    field()->gameState = BattleField::GAME_STATE_PREPARE;
    const engine::RefPtr<Mentor> demon(
        Mentor::createMentor(Mentor::VessaranDemon2, 1, 0, false, nullptr, false, false));
    ASSERT_NE(demon.get(), nullptr);
    EXPECT_EQ(demon->projectileInfo.type, VessaranDemon2::BALL_TYPE);
    demon->attackPower = 70;
    place(demon.get(), 1000);
    auto bystander = [this](float x, float halfWidth) {
        ArenaUnit* unit = placeBystander(true, x, 1000);
        unit->halfWidth = halfWidth;
        return unit;
    };
    ArenaUnit* struck = bystander(1500, 150); // wider than the splash: hit all the same
    // Reach runs from the struck unit's centre to the other's nearer edge: this one is 140 px away
    // by its centre, but 1640 - 50 - 1500 = 90 lies within 100.
    ArenaUnit* near = bystander(1640, 50);    // near edge 90 px beyond
    ArenaUnit* behind = bystander(1400, 50);  // near edge 50 px before
    ArenaUnit* far = bystander(1700, 50);     // near edge 150 px beyond
    runFrames(1);
    Projectile* ball = Projectile::create(demon.get());
    ASSERT_NE(ball, nullptr);
    ball->hitTarget(struck);
    // 1000 - 70, once: the struck unit does not take the splash on top of the hit, which would
    // leave 860.
    EXPECT_EQ(struck->hp, 930);
    EXPECT_EQ(near->hp, 930);
    EXPECT_EQ(behind->hp, 930);
    EXPECT_EQ(far->hp, 1000);
    EXPECT_TRUE(ball->used);
}

} // namespace
