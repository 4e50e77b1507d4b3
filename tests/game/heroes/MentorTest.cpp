// The assisting heroes: their tables, the factory's numbers, the fight on the helper AI (the state
// serial, the lifetime's end, the death), the steered unit and the animation listener's events.
#include "engine/scene/ParticleSystem.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/MentorFieldFixture.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/MentorEventHelper.h"
#include "game/services/RandomScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using herotest::MentorField;

// --- tables

struct TableCase {
    const char* name;
    int32_t value;
    int32_t expected;
};

// The entries are exact numbers picked from the tables. In the two-index tables the second index
// is the level minus one, so [39] is the row for level 40.
TEST(MentorTables, SpotValuesOfTheLevelAndSkillTables) {
    const TableCase cases[] = {
        {"HP[3][1]", MentorData::HP[3][1], 4629},
        {"HP[3][2]", MentorData::HP[3][2], 5185},
        {"HP[4][1]", MentorData::HP[4][1], 5245},
        {"HP[4][2]", MentorData::HP[4][2], 6291},
        {"HP[0][39]", MentorData::HP[0][39], 30518},
        {"ATTACK[0][39]", MentorData::ATTACK[0][39], 771},
        {"ATTACK[7][0]", MentorData::ATTACK[7][0], 100},
        {"EXP[0][39]", MentorData::EXP[0][39], 974685},
        {"EXP[1][39]", MentorData::EXP[1][39], 1462027},
        {"EXP[2][39]", MentorData::EXP[2][39], 1949369},
        {"EXP[3][39]", MentorData::EXP[3][39], 2436712},
        {"EXP[4][39]", MentorData::EXP[4][39], 2924054},
        {"EXP[5][39]", MentorData::EXP[5][39], 3898739},
        {"EXP[6][39]", MentorData::EXP[6][39], 4873423},
        {"EXP[7][39]", MentorData::EXP[7][39], 5848108},
        {"BovrakChieftain_Skill1_ATK first", MentorData::BovrakChieftain_Skill1_ATK.front(), 234},
        {"BovrakChieftain_Skill1_ATK last", MentorData::BovrakChieftain_Skill1_ATK.back(), 4660},
        {"Orvenko_Skill1_ATK last", MentorData::Orvenko_Skill1_ATK.back(), 5604},
        {"Orvenko totem first heal", MentorData::Orvenko_Skill2_Effect.front().healPoints, 60},
        {"Orvenko totem last fire", MentorData::Orvenko_Skill2_Effect.back().fireAttack, 210},
        {"Theldrin vines last enemies", MentorData::Theldrin_Skill2_Effect.back().enemies, 5},
        {"Selvyne_Skill1_ATK last", MentorData::Selvyne_Skill1_ATK.back(), 15407},
        {"Elsmere_Skill1_ATK last", MentorData::Elsmere_Skill1_ATK.back(), 15562},
        {"Luminar paralyze last damage", MentorData::Luminar_Skill1_Effect.back().damage, 17947},
        {"Luminar blind first damage", MentorData::Luminar_Skill2_Effect.front().damage, 533},
        {"Luminar_Skill3_Effect last", MentorData::Luminar_Skill3_Effect.back(), 19},
        {"Aldren_Skill2_Effect last", MentorData::Aldren_Skill2_Effect.back(), 53477},
        {"Aldren_Skill3_Effect first", MentorData::Aldren_Skill3_Effect.front(), 1718},
    };
    // The loop uses EXPECT and prints the name, so one wrong entry is identified and the rest are
    // still compared.
    for (const TableCase& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
    // The sort check accepts equal neighbours. What it rules out is a threshold lower than the one
    // before it.
    for (const std::vector<int32_t>& row : MentorData::EXP) {
        EXPECT_EQ(row.front(), 0) << "a new assisting hero with no experience is level 1";
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
    }
    // These values need their own struct because TableCase holds int32_t, which would cut 2.4f to
    // 2. The comparison is exact, so a table value must be the same float as the literal.
    const struct {
        const char* name;
        float value;
        float expected;
    } floats[] = {
        {"BovrakChieftain_Skill2_EFFECT last", MentorData::BovrakChieftain_Skill2_EFFECT.back(), 2.4f},
        {"Vessaran_Skill1_Effect first", MentorData::Vessaran_Skill1_Effect.front(), 1.2f},
        {"Elsmere_Skill2_Effect last", MentorData::Elsmere_Skill2_Effect.back(), 0.05f},
        {"Aldren_Skill1_Effect last", MentorData::Aldren_Skill1_Effect.back(), 3.4f},
        {"Theldrin bear last", MentorData::Theldrin_Skill1_Effect.back().attackFactor, 1.81f},
        {"Theldrin vines last hold", MentorData::Theldrin_Skill2_Effect.back().holdSeconds, 6.f},
        {"Luminar blind last rate", MentorData::Luminar_Skill2_Effect.back().blindRate, 0.8f},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
    EXPECT_EQ(Mentor::s_vMentorSkillIcon[3], std::vector<std::string>{"Vessaran_Skill1.png"});
    // The lookup clamps its index at both ends: 45 reads element 39 and -1 reads element 0. The
    // factory case of level 40 with bonus 3 relies on the upper clamp.
    EXPECT_EQ(MentorData::at(MentorData::HP[0], 45), MentorData::HP[0][39]) << "past the row: the last";
    EXPECT_EQ(MentorData::at(MentorData::HP[0], -1), MentorData::HP[0][0]);
}

// --- the factory

TEST_F(MentorField, TheFactorySetsLevelSkillLevelAndTheRowsNumbersWithTheTalents) {
    field()->gameState = BattleField::GAME_STATE_PREPARE; // no lifetime: the numbers alone
    // The row is level - 1 + bonus, clamped to the table: 40 - 1 + 3 = 42 becomes 39. The bonus
    // moves only the row; the skill level follows the plain level as (level - 1) / 2, so level 3
    // gives 1 and level 40 gives 19. An hp talent of 0.1 turns 2750 into 3025, and a steered unit
    // ignores it.
    struct Case {
        const char* name;
        int level;
        int bonus;
        float hpTalent;
        bool controlled;
        int32_t skillLevel;
        int32_t row;
        int32_t hp;
    };
    const Case cases[] = {
        {"level 40 with bonus 3", 40, 3, 0.f, false, 19, 39, MentorData::HP[0][39]},
        {"level 1", 1, 0, 0.f, false, 0, 0, 2750},
        {"level 2", 2, 0, 0.f, false, 0, 1, MentorData::HP[0][1]},
        {"level 3", 3, 0, 0.f, false, 1, 2, MentorData::HP[0][2]},
        {"level 1, bonus 1 read again", 1, 1, 0.f, false, 0, 1, MentorData::HP[0][1]},
        {"hp talent 0.1", 1, 0, 0.1f, false, 0, 0, 3025},
        {"steered: no talents", 1, 0, 0.1f, true, 0, 0, 2750},
    };
    for (const Case& c : cases) {
        // The bonus is not an argument of the factory. It is read from the kind's record when the
        // unit is made, so both it and the talent must be set before the call.
        recordOf(Mentor::BovrakChieftain2).m_nBonusLv = c.bonus;
        hero()->talentMentorHp = c.hpTalent;
        const engine::RefPtr<Mentor> made(
            Mentor::createMentor(Mentor::BovrakChieftain2, c.level, 7, false, nullptr, false, c.controlled));
        ASSERT_NE(made.get(), nullptr) << c.name;
        EXPECT_EQ(made->level, c.level) << c.name;
        EXPECT_EQ(made->skillLevel, c.skillLevel) << c.name;
        EXPECT_EQ(made->exp, 7) << c.name;
        EXPECT_EQ(made->hp, c.hp) << c.name;
        EXPECT_EQ(made->maxHp, c.hp) << c.name;
        // Attack uses the same bonus-shifted row as the health, but the hp talent must leave it
        // unchanged.
        EXPECT_EQ(made->attackPower, MentorData::ATTACK[0][static_cast<size_t>(c.row)]) << c.name;
        EXPECT_EQ(made->facing, 1) << c.name;
        EXPECT_FLOAT_EQ(made->skeleton->getRotationSkewY(), 180.f) << c.name;
        EXPECT_FALSE(listed(field()->allyUnits, made.get())) << "made before the battle runs: " << c.name;
    }
    // Type 10 is outside the kinds the factory can make, and it must answer with null instead of a
    // default unit.
    EXPECT_EQ(Mentor::createMentor(static_cast<Mentor::MentorType>(10), 1, 0, false, nullptr, false, false),
              nullptr);
    // Dropping Aldren's cached skeleton makes the creation fail.
    UnitInterface::s_skeleRendererCache.erase(Mentor::SPINE_RES[Mentor::Aldren]);
    EXPECT_EQ(Mentor::createMentor(Mentor::Aldren, 1, 0, false, nullptr, false, false), nullptr)
        << "a unit whose making failed is not handed out";
    // The product is truncated to a whole number: a visible width of 1000 would give 733.33,
    // stored as 733.
    EXPECT_EQ(Mentor::SKILL_ATTACK_RANGE_FILTER_IN,
              static_cast<int32_t>(engine::Director::getInstance()->getVisibleSize().width * 2.2f / 3.f));
}

// --- the fight

// A kind that attacks, then casts its first skill on any target, counting the casts.
class CastingMentor : public Mentor {
public:
    // The static_cast holds because the object handed to completeMentor was created here as a
    // CastingMentor.
    static CastingMentor* make(bool permanent = false) {
        auto* made = new CastingMentor();
        // The serial is the order in which the AI plays its states, starting again after the last
        // one. skillReach has one entry for the one skill in the serial.
        made->stateSerial = {UnitStateAttack, MentorStateSkill1};
        made->skillReach = {SKILL_ATTACK_RANGE_FILTER_IN};
        return static_cast<CastingMentor*>(
            completeMentor(made, Mentor::Selvyne, 1, 0, false, permanent, false));
    }
    // The override deals no damage, so health an enemy loses to this unit comes from its attacks
    // alone.
    void skill() override { ++casts; }
    int casts = 0;
};

// Fixture for the fights. It writes a skeleton with known durations and event times for the kind
// the test units use, and puts a hero at x 1000, so the tests can work out their expected times
// and positions.
class MentorFight : public MentorField {
protected:
    void SetUp() override {
        MentorField::SetUp();
        // The attack event comes 0.2 s into a 0.5 s animation, and skillAttack1 halfway through a
        // 1 s one. The waits and hit counts in the tests below depend on these times.
        writeSkeleton(Mentor::SPINE_RES[Mentor::Selvyne], R"({
          "width": 100, "height": 200,
          "animations": {
            "idle": {"duration": 1}, "run": {"duration": 1},
            "attack": {"duration": 0.5, "events": [{"time": 0.2, "name": "attack"}]},
            "attacked": {"duration": 0.5}, "dead": {"duration": 1},
            "skill1": {"duration": 1, "events": [{"time": 0.5, "name": "skillAttack1"}]}
          }
        })");
        leader = placeHero(1000);
        ASSERT_NE(leader, nullptr);
        // The hero stays out of the fight, so the losses measured on enemies are the mentor's
        // work.
        leader->active = false;
    }

    // Summoned while the battle runs, entering just behind the hero.
    CastingMentor* summon(bool permanent = false) {
        // The draws are scripted before the unit is made and added, so that its entry is the same
        // on each run.
        Util::scriptRandom({0, 0});
        CastingMentor* made = CastingMentor::make(permanent);
        EXPECT_NE(made, nullptr);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed creation
        // is reported above and then guarded here.
        if (made) {
            field()->addChild(made, BattleField::unitZOrder(0));
            // Round numbers replace the kind's own range and speed, so that distances and times
            // are easy to work out.
            made->attackRange = 100;
            made->speed = 200;
        }
        return made;
    }

    // Looks only at the field's direct children, so an effect that has finished and been removed
    // is no longer counted.
    std::vector<const engine::ParticleSystemQuad*> particlesNamed(const std::string& file) const {
        std::vector<const engine::ParticleSystemQuad*> found;
        for (const engine::Node* child : field()->getChildren()) {
            const auto* particles = dynamic_cast<const engine::ParticleSystemQuad*>(child);
            if (particles && particles->getFile() == file) {
                found.push_back(particles);
            }
        }
        return found;
    }

    Hero* leader = nullptr;
};

TEST_F(MentorFight, ItJoinsFollowsPlaysItsSerialWhenReadyCastsOnTheEventAndReturnsToIdle) {
    engine::RefPtr<CastingMentor> mentor(summon());
    ASSERT_NE(mentor.get(), nullptr);
    runFrames(1);
    EXPECT_TRUE(listed(field()->allyUnits, mentor.get()));
    // The entry point lies from 0 to 50 px behind the hero, here x 950 to 1000.
    EXPECT_LE(mentor->getPositionX(), leader->getPositionX());
    EXPECT_GE(mentor->getPositionX(), leader->getPositionX() - 50);

    // At 300 px behind the hero it is too far away and must run to catch up.
    mentor->setPositionX(700);
    runFrames(1);
    EXPECT_EQ(mentor->state, Mentor::UnitStateRun) << "follows the hero";
    // It stops about 100 px short of the hero. From x 700 that is roughly 200 px, or 1 s at speed
    // 200, well inside the frame limit.
    runUntil([&] { return mentor->state == Mentor::UnitStateIdle; }, 120);
    EXPECT_GE(mentor->getPositionX(), leader->getPositionX() - 101);

    // The enemy stands 50 px ahead, inside the range of 100, and has enough health to outlive the
    // whole serial.
    Soldier* soldier = grunt(mentor->getPositionX() + 50, 100000);
    ASSERT_NE(soldier, nullptr);
    std::vector<int32_t> states;
    runUntil(
        [&] {
            // A state is stored only when it differs from the last one stored, so the list holds
            // the transitions and not one entry per frame.
            if (states.empty() || states.back() != mentor->state) {
                states.push_back(mentor->state);
            }
            return states.size() == 6;
        },
        framesOf(4.f));
    const std::vector<int32_t> expected = {Mentor::UnitStateAttack, Mentor::UnitStateIdle,
                                           Mentor::MentorStateSkill1, Mentor::UnitStateIdle,
                                           Mentor::UnitStateAttack, Mentor::UnitStateIdle};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(mentor->casts, 1);
    // Both attacks have passed their hit event by the time the sixth state begins. The skill
    // between them takes nothing.
    EXPECT_EQ(soldier->hp, 100000 - 2 * mentor->attackPower);
}

TEST_F(MentorFight, TheAgilityTalentPlaysTheAttackFasterAndBringsTheNextEntrySooner) {
    for (const float agility : {0.f, 0.5f}) {
        // The talent has to be set before the summoning, because the speed factor is already
        // expected on the new unit.
        hero()->talentMentorAgility = agility;
        engine::RefPtr<CastingMentor> mentor(summon());
        ASSERT_NE(mentor.get(), nullptr);
        EXPECT_FLOAT_EQ(mentor->attackSpeedFactor, 1.f + agility);
        Soldier* soldier = grunt(mentor->getPositionX() + 50, 100000);
        ASSERT_NE(soldier, nullptr);
        runUntil([&] { return mentor->state == Mentor::UnitStateAttack; }, 60);
        EXPECT_FLOAT_EQ(mentor->skeleton->getTimeScale(), 1.f + agility) << agility;
        // With a talent of 0.5 the 0.5 s animation takes 0.5 / 1.5 = 0.33 s. The skill must follow
        // within two frames of that, so a fixed pause between entries would fail here.
        const float attackTime = mentor->skeleton->findAnimation("attack")->duration / (1.f + agility);
        const int attackFrames =
            runUntil([&] { return mentor->state == Mentor::MentorStateSkill1; }, framesOf(2.f));
        EXPECT_NEAR(attackFrames, framesOf(attackTime), 2) << agility;
        EXPECT_FLOAT_EQ(mentor->skeleton->getTimeScale(), 1.f) << "a skill plays at the unit's own speed";
        // Both units must be gone before the next pass, or the new mentor could fight the old
        // soldier.
        mentor->removeNow = soldier->removeNow = true;
        runFrames(2);
    }
}

TEST_F(MentorFight, TheDumpShowsItsAnimationBarAndDamageNumbers) {
    engine::RefPtr<CastingMentor> mentor(summon());
    ASSERT_NE(mentor.get(), nullptr);
    // Losing 300 of 1000 leaves 700, which the bar shows as 70 percent.
    mentor->hp = mentor->maxHp = 1000;
    mentor->beAttacked(nullptr, 300, true, 0);
    runFrames(1);
    EXPECT_TRUE(dumpShows(mentor.get(), "CastingMentor"));
    EXPECT_TRUE(dumpShows(mentor.get(), "animation=\"attacked\""));
    EXPECT_TRUE(dumpShows(mentor.get(), "percent=70"));
    EXPECT_TRUE(dumpShows(mentor.get(), "text=\"300\""));
}

TEST_F(MentorFight, AtItsAliveTimeItIsDismissedAndTheBlastTalentHitsEveryEnemyWithin300Px) {
    for (const bool blast : {false, true}) {
        hero()->talentMentorDismissBomb = blast;
        // The talent is added to a lifetime of 20 s, so -15 shortens it.
        hero()->talentMentorAliveTime = -15; // 5 s
        // The reference keeps the unit readable after the field has removed it, which the checks
        // on its parent and health need.
        engine::RefPtr<CastingMentor> mentor(summon());
        ASSERT_NE(mentor.get(), nullptr);
        mentor->attackPower = 70;
        const float x = mentor->getPositionX();
        Soldier* near = grunt(x - 290, 1000);
        Soldier* far = grunt(x + 400, 1000);
        // Inactive enemies keep their places, 290 px and 400 px from the entry point, on either
        // side of the blast's limit.
        near->active = far->active = false;
        runSeconds(5.f);
        runFrames(2);
        EXPECT_EQ(mentor->getParent(), nullptr) << blast;
        EXPECT_FALSE(listed(field()->allyUnits, mentor.get())) << blast;
        // The blast's particle replaces the ordinary one, so exactly one of the two is expected in
        // each pass.
        EXPECT_EQ(particlesNamed(HeroHelper::DISMISS_PARTICLE).size(), blast ? 0u : 1u) << blast;
        EXPECT_EQ(particlesNamed(Mentor::DISMISS_BOMB_PARTICLE).size(), blast ? 1u : 0u) << blast;
        // The blast deals the mentor's attack power: 1000 - 70 = 930.
        EXPECT_EQ(near->hp, blast ? 930 : 1000) << blast;
        EXPECT_EQ(far->hp, 1000) << blast;
        near->removeNow = far->removeNow = true;
        // The first pass's dismissal particle must be gone by the second count, which expects
        // none.
        runSeconds(1.f);
    }
}

TEST_F(MentorFight, KilledItHealsTheHeroByTheLeaveTalentButNotOnASteeredStage) {
    for (const bool steeredStage : {false, true}) {
        Player* player = Player::getInstance();
        // Chapter 2, stage 6 is a steered stage and chapter 1, stage 3 is not; the ASSERT below
        // confirms both.
        player->m_nCurChapter = steeredStage ? 2 : 1;
        player->m_nCurStage = steeredStage ? 6 : 3;
        ASSERT_EQ(BattleScene::isControlledMentorStage(), steeredStage);
        leader->talentMentorLeaveHeal = 0.1f;
        leader->talentMentorDamageCut = 0.5f;
        // Low health leaves room for the heal, so a cap at the maximum cannot hide it.
        leader->hp = 10;
        engine::RefPtr<CastingMentor> mentor(summon(true));
        ASSERT_NE(mentor.get(), nullptr);
        mentor->hp = mentor->maxHp = 1000;
        // The flag sits on a shared singleton. Clearing it first means that only this death can
        // set it.
        EnemyCreateManager::getInstance()->allyDead = false;
        mentor->beAttacked(nullptr, 800, false, 0);
        // A cut of 0.5 turns 800 into 400 and leaves 600; without it 200 remain. The next hit of
        // 5000 kills in both cases, even when halved.
        EXPECT_EQ(mentor->hp, steeredStage ? 200 : 600) << "the damage cut, not on a steered stage";
        mentor->beAttacked(nullptr, 5000, false, 0);
        EXPECT_TRUE(EnemyCreateManager::getInstance()->allyDead) << "the permanent ally fell";
        // The dead unit stays on the field while its 1 s death animation plays, so the heal is
        // checked only after its removal.
        runUntil([&] { return mentor->getParent() == nullptr; }, framesOf(5.f));
        EXPECT_EQ(leader->hp, steeredStage ? 10 : 10 + static_cast<int32_t>(0.1f * leader->maxHp))
            << steeredStage;
    }
    // Later tests share this singleton and must not see a fallen ally.
    EnemyCreateManager::getInstance()->allyDead = false;
}

TEST_F(MentorFight, ASteeredUnitMovesWithTheJoystickAndStandsWithout) {
    // A unit made while the battle runs enters behind the hero. Making it beforehand lets the test
    // place it at x 500 itself.
    field()->gameState = BattleField::GAME_STATE_PREPARE;
    const engine::RefPtr<Mentor> steered(
        Mentor::createMentor(Mentor::Selvyne, 25, 0, false, nullptr, false, true));
    ASSERT_NE(steered.get(), nullptr);
    steered->speed = 200;
    place(steered.get(), 500);
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    joystick(BattleScene::JOYSTICK_RIGHT);
    runSeconds(0.5f);
    EXPECT_EQ(steered->state, Mentor::UnitStateRun);
    EXPECT_EQ(steered->facing, 1);
    // Half a second at speed 200 is about 100 px, to x 600, so the limit of 550 leaves room for a
    // late start.
    EXPECT_GT(steered->getPositionX(), 550.f);
    joystick(BattleScene::JOYSTICK_LEFT);
    const float turned = steered->getPositionX();
    runSeconds(0.5f);
    EXPECT_EQ(steered->facing, -1);
    EXPECT_LT(steered->getPositionX(), turned);
    joystick(BattleScene::JOYSTICK_NONE);
    // The released joystick gets two frames to take effect before the resting position is noted;
    // after that the position must not change at all.
    runFrames(2);
    const float stood = steered->getPositionX();
    runSeconds(0.5f);
    EXPECT_EQ(steered->state, Mentor::UnitStateIdle);
    EXPECT_EQ(steered->getPositionX(), stood);
}

// --- the listener

// A kind that counts what the listener calls.
class CountingMentor : public Mentor {
public:
    static CountingMentor* make() {
        return static_cast<CountingMentor*>(
            completeMentor(new CountingMentor(), Mentor::Selvyne, 1, 0, false, false, false));
    }
    // These overrides replace the real operations with a note of their name, so the list shows
    // which calls came, in what order, and whether one came twice.
    void attack(float) override { calls.push_back("attack"); }
    void skill() override { calls.push_back("skill"); }
    void skill2() override { calls.push_back("skill2"); }
    void skill3() override { calls.push_back("skill3"); }
    void showAttackInMainMenu() override { calls.push_back("attack preview"); }
    void showSkillInMainMenu() override { calls.push_back("skill preview"); }
    std::vector<std::string> calls;
};

TEST_F(MentorField, EventNamesCallTheirOperationInBattleAndThePreviewsOutside) {
    field()->gameState = BattleField::GAME_STATE_PREPARE;
    struct Case {
        const char* name;
        const char* inBattle;
        const char* inMenu;
    };
    // Names match by containing the word, in exact case: xattackY counts as attack, while Attack
    // matches nothing. This also keeps skillAttack1 from setting off a plain attack. Without a
    // number skillAttack calls nothing in battle, but still shows the skill preview in the menus.
    const Case cases[] = {
        {"attack", "attack", "attack preview"},
        {"xattackY", "attack", "attack preview"},
        {"skillAttack1", "skill", "skill preview"},
        {"skillAttack2", "skill2", "skill preview"},
        {"skillAttack3", "skill3", "skill preview"},
        {"skillAttack", "", "skill preview"},
        {"showVessaranBlood", "", ""},
        {"Attack", "", ""},
    };
    for (const Case& c : cases) {
        for (const bool battle : {true, false}) {
            // A new unit for each case starts with an empty call list.
            const engine::RefPtr<CountingMentor> mentor(CountingMentor::make());
            ASSERT_NE(mentor.get(), nullptr);
            // The listener tells battle from menus by this global pointer. It is nulled only
            // around the call and put back before the checks, and the ASSERT above cannot leave it
            // null.
            BattleScene* scene = BattleScene::s_ptrBattleScene;
            if (!battle) {
                BattleScene::s_ptrBattleScene = nullptr;
            }
            engine::SkeletonEvent event;
            event.name = c.name;
            mentor->eventHelper->eventListener(0, event);
            BattleScene::s_ptrBattleScene = scene;
            const std::string expected = battle ? c.inBattle : c.inMenu;
            // The whole list is compared, so an additional call fails as well as a missing one.
            EXPECT_EQ(mentor->calls, expected.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{expected})
                << c.name << (battle ? " in battle" : " in the menus");
        }
    }
    // This event calls no operation, so its effect is looked for among the unit's children. The
    // unit is made as Selvyne, which shows that the listener does not check the kind.
    const engine::RefPtr<CountingMentor> hunter(CountingMentor::make());
    engine::SkeletonEvent blood;
    blood.name = "showVessaranBlood";
    hunter->eventHelper->eventListener(0, blood);
    bool shown = false;
    for (const engine::Node* child : hunter->getChildren()) {
        const auto* particles = dynamic_cast<const engine::ParticleSystemQuad*>(child);
        // File and position must match on the same child; the position is relative to the unit.
        shown = shown || (particles && particles->getFile() == MentorEventHelper::VESSARAN_BLOOD_PARTICLE &&
                          particles->getPosition() == engine::Vec2(75, 115));
    }
    EXPECT_TRUE(shown);
}

} // namespace
