// The hero's blow by event and state (factor and shake), the add-ons of a normal hit and of the frame
// step (life steal, fury points, the summon cut, regeneration, the Vanguards' crowd), and the removal
// after death.
#include "game/battle/DashBoard.h"
#include "game/heroes/HeroFieldFixture.h"
#include "game/heroes/MentorKindField.h"
#include "game/services/RandomScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using herotest::event;
using herotest::HeroField;
using S = Soldier;

class HeroAddOns : public HeroField {
protected:
    // The hero in `state`, playing that state's animation.
    static void enter(Hero* hero, int32_t state) {
        hero->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
        ASSERT_EQ(hero->state, state);
    }
};

// Each blow's factor comes from its event and state, the high-hp talent adds to a normal one; the light
// shake swings the field right and back, the heavy one right, past its start to the left and back; the
// dash's thrust does not shake.
TEST_F(HeroAddOns, TheBlowsFactorAndShakeFollowItsEventAndState) {
    enum Swing { NONE, LIGHT, HEAVY };
    struct Row {
        const char* label;
        int32_t state;
        const char* name;
        float highHpTalent;
        bool fullHp;
        float factor;
        Swing swing;
    };
    const Row rows[] = {
        {"first blow", Hero::UnitStateAttack, "attack1", 0.f, true, 1.f, LIGHT},
        {"third blow", Hero::UnitStateAttack, "attack3", 0.f, true, 1.5f, HEAVY},
        {"dash thrust", Hero::HeroStateDashRight, "attackForward", 0.f, true, 1.2f, NONE},
        {"first blow at full hp", Hero::UnitStateAttack, "attack1", 0.25f, true, 1.25f, LIGHT},
        {"third blow at full hp", Hero::UnitStateAttack, "attack3", 0.25f, true, 1.75f, HEAVY},
        {"first blow hurt", Hero::UnitStateAttack, "attack1", 0.25f, false, 1.f, LIGHT},
    };
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    fighter->criticalRate = 0.f;
    S* soldier = grunt(1150, 1000000);
    ASSERT_NE(soldier, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        soldier->setPositionX(1150);
        fighter->talentHighHpDamage = row.highHpTalent;
        fighter->hp = row.fullHp ? fighter->maxHp : fighter->maxHp * 89 / 100;
        enter(fighter, row.state);
        const int32_t before = soldier->hp;
        const float restX = field()->getPositionX();
        event(fighter, row.name);
        EXPECT_EQ(before - soldier->hp,
                  static_cast<int32_t>(static_cast<float>(fighter->attackPower) * row.factor));

        // The shakes last less than 0.1 s; the animation's own first blow comes at 0.2 s.
        float right = 0.f, left = 0.f;
        for (int frame = 0; frame < 8; ++frame) {
            runFrames(1);
            right = std::max(right, field()->getPositionX() - restX);
            left = std::min(left, field()->getPositionX() - restX);
        }
        EXPECT_NEAR(field()->getPositionX(), restX, 0.01f);
        switch (row.swing) {
        case NONE:
            EXPECT_FLOAT_EQ(right, 0.f);
            EXPECT_FLOAT_EQ(left, 0.f);
            break;
        case LIGHT:
            EXPECT_GT(right, 0.f);
            EXPECT_LE(right, 20.01f);
            EXPECT_GT(left, -0.01f);
            break;
        case HEAVY:
            EXPECT_GT(right, 20.f);
            EXPECT_LE(right, 30.01f);
            EXPECT_LT(left, 0.f);
            EXPECT_GE(left, -15.01f);
            break;
        }
        fighter->setState(Hero::UnitStateIdle, "", true);
    }
}

// The add-ons of a normal hit act whether or not it strikes anything: life steal heals a share of the
// attack; a critical adds the talent's fury points at most once in 10 s; the summon cool-down cut is
// spent on a draw of 15 or less and comes back 10 s later.
TEST_F(HeroAddOns, ANormalHitStealsLifeAddsFuryOnACriticalAndMaySpendTheSummonCut) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    DashBoard* hud = battleScene()->dashBoard;
    ASSERT_NE(hud, nullptr);
    fighter->criticalRate = 0.5f; // a draw of 50 is critical, 51 is not
    fighter->talentLifeSteal = 0.1f;
    fighter->talentFuryPoints = 5;
    fighter->summonCoolDownCut = true;
    const int32_t stolen = static_cast<int32_t>(static_cast<float>(fighter->attackPower) * 0.1f);
    ASSERT_GT(stolen, 0);
    fighter->hp = fighter->maxHp / 2;
    runSeconds(0.2f);
    ASSERT_EQ(fighter->state, Hero::UnitStateIdle);

    struct Blow {
        const char* label;
        std::vector<int> draws; // the critical roll, then the summon cut's draw while it is held
        float waitBefore;       // seconds
        bool furyAdded;
        bool cutHeld;
    };
    const Blow blows[] = {
        {"critical, the cut spent", {50, 15}, 0.f, true, false},
        {"critical within 10 s", {50}, 0.5f, false, false},
        {"plain, after 10 s", {51, 16}, 10.f, false, true},
        {"critical, the cut kept", {50, 16}, 0.f, true, true},
    };
    for (const Blow& blow : blows) {
        SCOPED_TRACE(blow.label);
        runSeconds(blow.waitBefore);
        const int32_t hp = fighter->hp;
        const float fury = hud->getFuryPercent();
        Util::scriptRandom(blow.draws);
        event(fighter, "attack1");
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
        EXPECT_EQ(fighter->hp, hp + stolen);
        EXPECT_FLOAT_EQ(hud->getFuryPercent(), blow.furyAdded ? fury + 5.f : fury);
        EXPECT_EQ(fighter->summonCoolDownCut, blow.cutHeld);
    }
}

TEST_F(HeroAddOns, RegenerationHealsEverySixSeconds) {
    Hero* idler = placeHero(1000);
    ASSERT_NE(idler, nullptr);
    idler->talentRegen = 0.05f;
    idler->hp = idler->maxHp / 2;
    const int32_t hurt = idler->hp;
    const int32_t heal = static_cast<int32_t>(0.05f * static_cast<float>(idler->maxHp));
    runSeconds(5.9f);
    EXPECT_EQ(idler->hp, hurt);
    runSeconds(0.15f);
    EXPECT_EQ(idler->hp, hurt + heal);
    runSeconds(5.8f);
    EXPECT_EQ(idler->hp, hurt + heal);
    runSeconds(0.3f);
    EXPECT_EQ(idler->hp, hurt + 2 * heal);
}

// More than four of the player's units (totems not counted) trigger the Vanguards once; four or fewer
// arm them again.
TEST_F(HeroAddOns, TheVanguardsTriggerOnceWhenThePlayersSideGrowsPastFour) {
    Hero* leader = placeHero(1000);
    ASSERT_NE(leader, nullptr);
    leader->vanguardsEnabled = true;
    std::vector<UnitInterface*> allies;
    for (float x : {800.f, 850.f, 900.f}) {
        allies.push_back(placeBystander(false, x, 100));
    }
    UnitInterface* totem = place(makeUnit(FIGHTER, false, 100,
                                          [](testsupport::ArenaUnit& unit) {
                                              unit.isTotem = true;
                                              unit.speed = 0;
                                              unit.attackPower = 0;
                                          }),
                                 950);
    ASSERT_NE(totem, nullptr);
    runFrames(2);
    EXPECT_FALSE(leader->vanguardsTriggered) << "the hero and three allies; the totem does not count";

    allies.push_back(placeBystander(false, 750, 100));
    runFrames(2);
    EXPECT_TRUE(leader->vanguardsTriggered);

    allies.back()->removeNow = true;
    runFrames(2);
    EXPECT_FALSE(leader->vanguardsTriggered);
}

// The assisting heroes' second forms (kinds 8 and 9) are no more of the crowd than totems: a bear or a
// demon beside three assisting heroes makes no fifth, and a druid or a demon hunter changing form, both
// forms listed while the change plays, counts once.
class VanguardsCrowd : public herotest::MentorKindField {};

TEST_F(VanguardsCrowd, SecondFormsDoNotCountAndAFormChangingCountsOnce) {
    using M = Mentor;
    enum Change { NONE, UNDER_WAY, DONE }; // of the first one summoned
    struct Row {
        const char* label;
        std::vector<M::MentorType> kinds;
        Change change;
        size_t listed; // the hero included
        bool triggered;
    };
    const Row rows[] = {
        {"three assisting heroes and a bear", {M::Theldrin2, M::BovrakChieftain2, M::Orvenko2, M::Selvyne}, DONE, 5,
         false},
        {"three assisting heroes and a demon", {M::Vessaran2, M::BovrakChieftain2, M::Orvenko2, M::Selvyne}, DONE, 5,
         false},
        {"four assisting heroes", {M::BovrakChieftain2, M::Orvenko2, M::Selvyne, M::Elsmere}, NONE, 5, true},
        {"a druid turning beside two", {M::Theldrin2, M::BovrakChieftain2, M::Orvenko2}, UNDER_WAY, 5, false},
        {"a demon hunter turning beside two", {M::Vessaran2, M::BovrakChieftain2, M::Orvenko2}, UNDER_WAY, 5, false},
        {"a druid turning beside three", {M::Theldrin2, M::BovrakChieftain2, M::Orvenko2, M::Selvyne}, UNDER_WAY, 6,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TearDown();
        SetUp();
        leader->active = true;
        leader->vanguardsEnabled = true;
        float x = 300.f;
        std::vector<Mentor*> summoned;
        for (M::MentorType kind : row.kinds) {
            summoned.push_back(summon<Mentor>(kind, 1, x));
            x += 60.f;
        }
        ASSERT_TRUE(std::all_of(summoned.begin(), summoned.end(), [](const Mentor* unit) { return unit; }));
        if (row.change != NONE) {
            const engine::WeakRef<Mentor> source(summoned.front());
            const int32_t turn = source->mentorType == M::Theldrin2 ? M::MentorStateSkill1 : M::MentorStateSkill3;
            source->setState(turn, M::ARMATURE_STATE[static_cast<size_t>(turn)], false);
            if (row.change == DONE) {
                runUntil([&] { return source.expired() || !source->getParent(); }, framesOf(3.f));
            }
        }
        runSeconds(0.2f);
        ASSERT_EQ(field()->allyUnits.size(), row.listed);
        EXPECT_EQ(leader->vanguardsTriggered, row.triggered);
    }
}

// A dead hero waits out "dead" (a mirror clone "dead2" too), fades out in a second and leaves its parent.
TEST_F(HeroAddOns, ADeadHeroLeavesItsParentAfterItsDeathAndAFade) {
    struct Row {
        const char* label;
        bool clone;
    };
    for (const Row& row : {Row{"the player's hero", false}, Row{"a mirror clone", true}}) {
        SCOPED_TRACE(row.label);
        Hero* fallen = placeHero(1000);
        ASSERT_NE(fallen, nullptr);
        fallen->isAutoControlled = row.clone;
        float wait = fallen->getActionDuration("dead");
        if (row.clone) {
            wait += fallen->getActionDuration("dead2");
        }
        ASSERT_GT(wait, 0.f);
        fallen->removeAfterDead();
        runSeconds(wait + 0.9f);
        EXPECT_NE(fallen->getParent(), nullptr);
        EXPECT_LT(fallen->skeleton->getOpacity(), 255);
        runSeconds(0.2f);
        EXPECT_EQ(fallen->getParent(), nullptr);
    }
}

} // namespace
