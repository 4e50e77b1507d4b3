// The frost mage: the polymorph (its record, the pig's 8 s and the soldier that comes back, the pig that
// dies first, who is never turned), the serial's polymorph turn and the Frostgale.
#include "game/heroes/Elsmere.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/MentorKindField.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using herotest::MentorKindField;

// Casts the mage's polymorph and follows the target through its stages: the soldier leaves the
// field, a pig carrying its record stands in its place, and after POLYMORPH_TIME a new soldier of
// the recorded kind comes back, hidden at first by smoke. The polymorph tests call skill2()
// directly on a mage with its AI off and mostly run a frame before looking at the field's enemy
// list, which both helpers search. The last test covers the Frostgale, whose hits come from
// animation events, so there the skill's state has to play.
class FrostMageField : public MentorKindField {
protected:
    FrostMageField() : MentorKindField(300.f) {}

    // The messenger's skeleton is cached after the base set-up, ahead of the test that creates a
    // messenger.
    void SetUp() override {
        MentorKindField::SetUp();
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Messenger],
                                      Soldier::ARMATURE_SCALE[Soldier::Messenger]);
    }

    // A mage standing still at x (its AI off), at `level`.
    Elsmere* mage(float x, int level = 1) { return summon<Elsmere>(Mentor::Elsmere, level, x); }

    // The pointers are not owned, and a pig leaves when its time is up, so the list has to be
    // asked for again after frames have run.
    std::vector<SmallPig*> pigs() const {
        std::vector<SmallPig*> found;
        for (UnitInterface* enemy : field()->enemyUnits) {
            if (auto* pig = dynamic_cast<SmallPig*>(enemy)) {
                found.push_back(pig);
            }
        }
        return found;
    }

    // Pigs are left out by type, so a pig is not mistaken for a soldier that has come back,
    // whatever its soldierType says.
    std::vector<Soldier*> soldiersOfKind(Soldier::SoldierType kind) const {
        std::vector<Soldier*> found;
        for (UnitInterface* enemy : field()->enemyUnits) {
            auto* soldier = dynamic_cast<Soldier*>(enemy);
            if (soldier && !dynamic_cast<SmallPig*>(enemy) && soldier->soldierType == kind) {
                found.push_back(soldier);
            }
        }
        return found;
    }
};

TEST_F(FrostMageField, APolymorphedSoldierIsAPigFor8SecondsThenAFreshOneComesBackInTheSmoke) {
    Elsmere* caster = mage(400, 5); // skill level 2: 0.9 of the hit points kept
    ASSERT_NE(caster, nullptr);
    Soldier* soldier = grunt(700, 1000);
    ASSERT_NE(soldier, nullptr);
    // The record must hold 400 x 0.9 = 360: the share is taken from what is left, not from the
    // 1000 the soldier started with.
    soldier->hp = 400;
    soldier->isElite = true;
    const int z = soldier->getLocalZOrder();
    runFrames(1);
    caster->skill2();
    runFrames(1);
    EXPECT_FALSE(listed(field()->enemyUnits, soldier)) << "gone without a hit";
    ASSERT_EQ(pigs().size(), 1u);
    SmallPig* pig = pigs().front();
    EXPECT_EQ(pig->getOriginRecord().keptHp, 360);
    EXPECT_EQ(pig->getOriginRecord().soldierKind, Soldier::Grunt);
    EXPECT_TRUE(pig->getOriginRecord().elite);
    EXPECT_EQ(pig->getPosition(), engine::Vec2(700, 145));
    EXPECT_EQ(pig->getLocalZOrder(), z);
    EXPECT_TRUE(dumpShows(field(), "SmallPig"));

    // Checks both sides of the time: 0.1 s before its end no soldier is back, and 0.1 s and a
    // frame later the pig is gone.
    runSeconds(Elsmere::POLYMORPH_TIME - 0.1f);
    EXPECT_TRUE(soldiersOfKind(Soldier::Grunt).empty());
    runSeconds(0.1f);
    runFrames(1);
    EXPECT_TRUE(pigs().empty()) << "the pig leaves";
    const std::vector<Soldier*> back = soldiersOfKind(Soldier::Grunt);
    ASSERT_EQ(back.size(), 1u);
    Soldier* fresh = back.front();
    EXPECT_EQ(fresh->getPosition(), engine::Vec2(700, 145));
    // The kept hit points are capped by the new soldier's own maximum, which may be lower than
    // 360.
    EXPECT_EQ(fresh->hp, std::min(360, fresh->maxHp));
    EXPECT_FALSE(fresh->isElite) << "a plain soldier comes back";
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_TRUE(fresh->isStunned);
    runFrames(2);
    EXPECT_TRUE(dumpShows(field(), "frame=\"AppearSmoke")) << "the smoke plays";
    const float smoke = Elsmere::SMOKE_FRAME_COUNT * Elsmere::SMOKE_FRAME_TIME;
    // The new soldier is held for one and a half smoke lengths. The two frames already run are
    // taken off, so this stops about 0.05 s before the release and the next 0.1 s ends about 0.05
    // s after it.
    runSeconds(smoke * 1.5f - 0.05f - 2 * enginetest::kFrame);
    EXPECT_FALSE(fresh->isVisible()) << "held until half a smoke after the smoke";
    EXPECT_TRUE(fresh->isStunned);
    runSeconds(0.1f);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_FALSE(fresh->isStunned);
}

TEST_F(FrostMageField, ThePolymorphTakesTheSoldierTheGamesGeneratorDraws) {
    Elsmere* caster = mage(400);
    ASSERT_NE(caster, nullptr);
    Soldier* first = grunt(600, 400);
    Soldier* second = grunt(700, 400);
    Soldier* third = grunt(800, 400);
    ASSERT_TRUE(first && second && third);
    runFrames(1);
    // Fisher-Yates from the back: 0 of 0..2 swaps the first and the third, 0 of 0..1 the third and the
    // second, which then stands first.
    Util::scriptRandom({0, 0});
    caster->skill2();
    // The drawn soldier's hit points fall to 0 during the cast itself, so no frame has to run to
    // tell which one was taken.
    EXPECT_EQ(second->hp, 0);
    EXPECT_EQ(first->hp, 400);
    EXPECT_EQ(third->hp, 400);
}

TEST_F(FrostMageField, TheSmokeStandsAboveTheHeroOrWithoutOneAboveThePig) {
    for (const bool withHero : {true, false}) {
        Elsmere* caster = mage(400);
        ASSERT_NE(caster, nullptr);
        ASSERT_NE(grunt(700, 400), nullptr);
        runFrames(1);
        caster->skill2();
        runFrames(1);
        ASSERT_EQ(pigs().size(), 1u);
        // Read now, because the pig has left by the time the smoke's order is compared with it.
        const int pigZ = pigs().front()->getLocalZOrder();
        Hero* const kept = Hero::s_ptrHero;
        // The hero pointer is global. It is cleared just for the frames in which the pig turns
        // back and restored straight after, so the rest of the test finds the hero again.
        if (!withHero) {
            Hero::s_ptrHero = nullptr;
        }
        runSeconds(Elsmere::POLYMORPH_TIME + 0.05f);
        Hero::s_ptrHero = kept;
        const engine::Sprite* puff = nullptr;
        for (const engine::Node* child : field()->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            // rfind at position 0 is a starts-with test, so it matches whichever frame of the
            // smoke is showing.
            if (sprite && sprite->getSpriteFrameName().rfind(Elsmere::SMOKE_FRAMES, 0) == 0) {
                puff = sprite;
            }
        }
        ASSERT_NE(puff, nullptr) << withHero;
        EXPECT_EQ(puff->getLocalZOrder(), (withHero ? kept->getLocalZOrder() : pigZ) + 1) << withHero;
        // Clears the field for the second pass: the mage goes first and the returned soldier a
        // second later, so that pass again has one target and its count of one pig holds.
        caster->removeNow = true;
        runSeconds(1.f);
        for (Soldier* back : soldiersOfKind(Soldier::Grunt)) {
            back->removeNow = true;
        }
        runFrames(2);
    }
}

TEST_F(FrostMageField, APigKilledBeforeItsTimeNeverTurnsBack) {
    for (const float killedAt : {4.f, Elsmere::POLYMORPH_TIME - 0.1f}) {
        Elsmere* caster = mage(400);
        ASSERT_NE(caster, nullptr);
        Soldier* soldier = grunt(700, 400);
        ASSERT_NE(soldier, nullptr);
        runFrames(1);
        caster->skill2();
        runFrames(1);
        ASSERT_EQ(pigs().size(), 1u) << killedAt;
        SmallPig* pig = pigs().front();
        runSeconds(killedAt);
        pig->beAttacked(nullptr, 100000, false, 0);
        // Both cases end 1 s after the pig's full time, so a turn back still pending would have
        // happened by now. With 8 s the waits are 4 + 5 and 7.9 + 1.1.
        runSeconds(Elsmere::POLYMORPH_TIME - killedAt + 1.f);
        EXPECT_TRUE(soldiersOfKind(Soldier::Grunt).empty()) << killedAt;
        caster->removeNow = true;
        runFrames(2);
    }
}

TEST_F(FrostMageField, BossesAndTheMessengerAreNeverPolymorphedAndAStandingPigMakesTheTurnAnAttack) {
    Elsmere* caster = mage(400);
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->getMentorSerialState(), Mentor::UnitStateAttack) << "no enemy";
    Boss* boss = place(testsupport::TestBoss::create(Boss::GorvashType, false, BOSS), 800);
    ASSERT_NE(boss, nullptr);
    runFrames(1);
    EXPECT_EQ(caster->getMentorSerialState(), Mentor::UnitStateAttack) << "a boss alone";
    Soldier* messenger = place(Soldier::CreateSoldier(Soldier::Messenger), 700);
    ASSERT_NE(messenger, nullptr);
    runFrames(1);
    // Cast with just a boss and a messenger as enemies, it must find no target and leave both as
    // they are.
    caster->skill2();
    runFrames(1);
    EXPECT_TRUE(pigs().empty());
    EXPECT_EQ(boss->hp, boss->maxHp);
    EXPECT_TRUE(listed(field()->enemyUnits, messenger));

    Soldier* soldier = grunt(600, 400);
    ASSERT_NE(soldier, nullptr);
    runFrames(1);
    EXPECT_EQ(caster->getMentorSerialState(), Mentor::MentorStateSkill2);
    caster->skill2();
    runFrames(1);
    EXPECT_EQ(pigs().size(), 1u);
    // A new soldier is added so that the attack turn below comes from the standing pig and not
    // from a lack of targets.
    grunt(650, 400);
    runFrames(1);
    EXPECT_EQ(caster->getMentorSerialState(), Mentor::UnitStateAttack) << "one pig at a time";
}

TEST_F(FrostMageField, EachFrostgaleEventHitsEveryEnemyWithin850PxForAnEighthOfTheTable) {
    Elsmere* caster = mage(400);
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->getSkillEffect(), MentorData::Elsmere_Skill1_ATK[0] / 8);
    EXPECT_EQ(caster->getNextSkillEffect(), MentorData::Elsmere_Skill1_ATK[1] / 8);
    const float front = caster->getPositionX() + caster->halfWidth;
    // Offsets count from the mage's front edge: 800 lies inside the 850 px and 1000 outside.
    Soldier* near = grunt(front + 800, 10000);
    Soldier* far = grunt(front + 1000, 10000);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    near->active = far->active = false;
    runFrames(1);
    // Goes through setState because the animation's events deal the hits. The 1.5 s lets all three
    // pass, so the near soldier loses three eighths of the table's value.
    caster->setState(Mentor::MentorStateSkill1, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1], false);
    runSeconds(1.5f);
    const int events = 3; // the stand-in's "skill1" carries three
    EXPECT_EQ(near->hp, 10000 - events * caster->getSkillEffect());
    EXPECT_EQ(far->hp, 10000);
}

} // namespace
