/*
 * Feeds skeleton events and finished animation passes by hand to a boss's event helper and checks
 * what follows: the next state, hits, casts, signs, sounds and labels. A test puts the boss into a
 * state with enter, then calls fire or completePass, which reach the listeners directly, so no
 * animation has to play up to that point. The order matters because the listeners act on the state
 * the boss is in at the call. Sound plays are counted in the shared audio engine, so its record is
 * cleared before a new count starts.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "game/bosses/BossEventHelper.h"
#include "game/bosses/BossFixture.h"
#include "game/heroes/Luminar.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace bosstest;

class BossEvents : public BossArena {
protected:
    void SetUp() override {
        BossArena::SetUp();
        audio()->clearEvents();
    }
    void TearDown() override {
        // The flag belongs to the shared player, and one test switches it off. Setting it here
        // brings it back even when that test stops early.
        Player::getInstance()->m_bSoundEffect = true;
        BossArena::TearDown();
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    // Counts plays since the last clearEvents, not since the start of the test.
    static size_t plays(const std::string& name) {
        return audio()->countEffectPlays("Audio/BattleField/Boss/" + name + ".ogg");
    }
    // Just the name is filled in, so a case can use an event that the test skeleton's animations
    // do not have.
    static void fire(Boss* boss, const std::string& name) {
        engine::SkeletonEvent event;
        event.name = name;
        boss->eventHelper->eventListener(0, event);
    }
    // Reports the end of a pass at once, without running the skeleton for the length of the
    // animation.
    static void completePass(Boss* boss) { boss->eventHelper->loopCompleteListener(0, 1); }
    // Enters a state with its own name (the test skeleton may lack it: the state number still changes).
    static void enter(Boss* boss, int state) {
        // States up to UnitStateDead are entered with an empty name. For the later ones the name
        // comes from the table, and at() throws if the table has no entry for the state.
        boss->setState(state, state > UnitInterface::UnitStateDead ? Boss::ARMATURE_STATE.at(state) : "",
                       true);
    }
};

TEST_F(BossEvents, ThePassesEndIntoTheNextStateByStateAndType) {
    // What the end of the pass leads to: a state and nothing more; removal within two frames;
    // hiding first and removal within the next half second; or a return to the enemy list.
    enum Then { STATE, LEAVES_AT_ONCE, LEAVES_HIDDEN, RETURNS };
    struct Case {
        const char* name;
        Boss::BossType type;
        int state;
        Then then;
        int next;
        int counted; // normalAttackCount afterwards
    };
    // The first row enters state 2, ends the pass and expects state 0 with one attack counted.
    // Where next equals the entered state, the pass must not move the boss on: it loops, stays as
    // it is or leaves the field in that state.
    const Case cases[] = {
        {"attack", Boss::GorvashType, 2, STATE, 0, 1},
        {"a stagger", Boss::GorvashType, 3, STATE, 0, 0},
        {"skill1 of the demon hunter", Boss::VessaranType, 5, STATE, 7, 0},
        {"skill1 of the warlock", Boss::MorzekhType, 5, STATE, 7, 0},
        {"skill1 of the fire bird", Boss::PyrelleType, 5, STATE, 7, 0},
        {"skill1 of another kind", Boss::GorvashType, 5, STATE, 0, 0},
        {"skill1 of the druid: it transforms", Boss::TheldrinType, 5, LEAVES_AT_ONCE, 5, 0},
        {"skill2 of the demon hunter: it transforms", Boss::VessaranType, 6, LEAVES_AT_ONCE, 6, 0},
        {"skill2 of another kind", Boss::GorvashType, 6, STATE, 0, 0},
        {"skill1_2 loops on", Boss::VessaranType, 7, STATE, 7, 0},
        {"skill1_3", Boss::VessaranType, 8, STATE, 0, 0},
        {"dead2 of the bear: it leaves", Boss::TheldrinBearType, 9, LEAVES_HIDDEN, 9, 0},
        {"dead2 of the demon form: it leaves", Boss::VessaranDemonType, 9, LEAVES_HIDDEN, 9, 0},
        {"dead2 of the druid: it returns", Boss::TheldrinType, 9, RETURNS, 0, 0},
        {"dead2 of another kind", Boss::GorvashType, 9, STATE, 9, 0},
        {"skill3", Boss::EmberionType, 10, STATE, 10, 0},
        {"skill4_1", Boss::EmberionType, 11, STATE, 12, 0},
        {"skill4_2 loops on", Boss::EmberionType, 12, STATE, 12, 0},
        {"skill4_3", Boss::EmberionType, 13, STATE, 0, 0},
    };
    float x = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoss* boss = bossAt(x, c.type);
        boss->speed = 0;
        runFrames(1);
        // Taken before the removal below, which could otherwise drop the last reference and free
        // the boss. For the other rows it stays null, as a strong reference would keep the weak
        // one from ever expiring.
        const engine::RefPtr<TestBoss> firstForm(c.then == RETURNS ? boss
                                                                   : nullptr); // as its second form does
        if (c.then == RETURNS) {
            boss->removeNow = true; // the druid left the list and the field when it changed forms
            runFrames(1);
            ASSERT_FALSE(listed(field()->enemyUnits, boss));
            // Back on the field but not on the enemy list: the end of the pass has to put it
            // there.
            field()->addChild(boss);
        }
        enter(boss, c.state);
        // Tells whether the boss still exists without touching it. Once it has expired, the plain
        // pointer must not be used, which is why the clean-up at the end of the loop asks it
        // first.
        const engine::WeakRef<UnitInterface> alive(boss);
        completePass(boss);
        EXPECT_EQ(boss->state, c.next);
        EXPECT_EQ(boss->normalAttackCount, c.counted);
        switch (c.then) {
        case STATE:
            break;
        case LEAVES_AT_ONCE:
            // Two frames are about 0.033 s, enough for the delay of 0.01 s and the removal after
            // it.
            runFrames(2);
            EXPECT_TRUE(alive.expired()) << "off the list and the field 0.01 s later";
            break;
        case LEAVES_HIDDEN:
            runFrames(2);
            EXPECT_FALSE(boss->isVisible());
            EXPECT_TRUE(listed(field()->enemyUnits, boss));
            runSeconds(0.5f);
            EXPECT_TRUE(alive.expired());
            break;
        case RETURNS:
            runFrames(1);
            EXPECT_TRUE(listed(field()->enemyUnits, boss));
            // The boss was removed earlier through removeNow. If the return left that flag set,
            // the next frame would take it off the list again.
            runFrames(1);
            EXPECT_TRUE(listed(field()->enemyUnits, boss)) << "not swept again";
            break;
        }
        if (!alive.expired()) {
            boss->removeNow = true;
            runFrames(1);
        }
        x += 150;
    }
}

TEST_F(BossEvents, OnlyACompletedAttackCountsAndSkillHitsNeverDo) {
    placeBystander(false, 500, 10000);
    TestBoss* boss = bossAt(700);
    boss->speed = 0;
    enter(boss, UnitInterface::UnitStateAttack);
    fire(boss, "skillAttack2");
    // The attack has hit but its pass has not ended; the pass that ends now is the stagger's, so
    // nothing is counted.
    enter(boss, UnitInterface::UnitStateAttacked);
    completePass(boss);
    EXPECT_EQ(boss->normalAttackCount, 0) << "an attack cut short by a stagger";
    enter(boss, Boss::BossStateSkill2);
    fire(boss, "skillAttack2");
    completePass(boss);
    EXPECT_EQ(boss->normalAttackCount, 0);
    // skillAttack2 was fired twice, once in the attack state and once in skill2, yet it makes one
    // cast of skill2.
    EXPECT_EQ(boss->skill2Casts, 1);
    enter(boss, UnitInterface::UnitStateAttack);
    completePass(boss);
    EXPECT_EQ(boss->normalAttackCount, 1);
}

TEST_F(BossEvents, ThePassesEndAtTheBossesSpeedOrSlowedDuringTheFuryKill) {
    TestBoss* boss = bossAt(1200);
    boss->timeScale = 0.8f;
    enter(boss, UnitInterface::UnitStateAttacked);
    completePass(boss);
    EXPECT_FLOAT_EQ(boss->skeleton->getTimeScale(), 0.8f);
    // Set before the pass ends, because the speed is chosen at that moment: the boss's own 0.8
    // before, the fury kill's scale now.
    hero()->inFuryKill = true;
    enter(boss, UnitInterface::UnitStateAttack);
    completePass(boss);
    EXPECT_FLOAT_EQ(boss->skeleton->getTimeScale(), Hero::FURY_KILL_TIME_SCALE);
}

TEST_F(BossEvents, FrameEventsHitCastSignAndBleedByTheFirstKeyTheirNameContains) {
    ArenaUnit* ally = placeBystander(false, 500, 10000);
    // The boss's front edge is 590 and the ally's 520, a gap of 70 px, well inside the range of
    // 450 set below.
    TestBoss* boss = bossAt(640);
    boss->speed = 0;
    boss->attackRange = 450;

    fire(boss, "attack");
    EXPECT_EQ(ally->hp, 10000 - TestBoss::ATTACK);
    EXPECT_FALSE(boss->attackReady) << "the cool-down runs";

    fire(boss, "showAlert");
    ASSERT_NE(boss->getSkillAlert(), nullptr);
    // Made ready again after the normal hit, so that the check below shows the skill hit starting
    // the cool-down by itself.
    boss->attackReady = true;
    enter(boss, Boss::BossStateSkill1);
    fire(boss, "skillAttack1");
    EXPECT_EQ(boss->eventName, "skillAttack1");
    EXPECT_EQ(boss->skillCasts, 1);
    EXPECT_FALSE(boss->attackReady);
    EXPECT_EQ(boss->getSkillAlert(), nullptr) << "a skill hit takes the sign";

    // The base for the next checks: names without a visual effect must leave the number of
    // children as it is.
    const size_t children = boss->getChildrenCount();
    fire(boss, "skillBegin");
    fire(boss, "hideShield");
    fire(boss, "somethingElse");
    EXPECT_EQ(boss->getChildrenCount(), children);
    fire(boss, "showVessaranBlood");
    ASSERT_EQ(boss->getChildrenCount(), children + 1);
    // A new child goes to the end of the list, so the last one is the blood just added.
    const auto* blood = dynamic_cast<const engine::ParticleSystemQuad*>(boss->getChildren().back());
    ASSERT_NE(blood, nullptr);
    EXPECT_FLOAT_EQ(blood->getScale(), 0.5f);
    EXPECT_EQ(blood->getPosition(), engine::Vec2(75.f, 115.f));
}

TEST_F(BossEvents, ABlindedBossMissesWhenTheRollSaysSoAndOtherwiseHitsAtRatioOne) {
    ArenaUnit* ally = placeBystander(false, 500, 10000);
    TestBoss* boss = bossAt(640);
    boss->luminarBlind = true;
    // The rate is static and outlives this test, so it is put back at the end. The checks between
    // are EXPECTs, which let the test run on to that line after a failure.
    const int32_t rate = Luminar::BLIND_BUFF_RATE;
    Luminar::BLIND_BUFF_RATE = 30;
    // One roll is used up per attack, in this order. A roll up to the rate misses: 30 against 30
    // does, 31 does not.
    Util::scriptRandom({30, 31});
    // The ratio of 2 is passed on purpose: the second attack still takes a single ATTACK, so
    // blindness brings the ratio down to 1.
    boss->attack(2.f);
    EXPECT_EQ(ally->hp, 10000) << "a roll of 30 misses";
    boss->attack(2.f);
    EXPECT_EQ(ally->hp, 10000 - TestBoss::ATTACK) << "a roll of 31 hits, at ratio 1";
    Luminar::BLIND_BUFF_RATE = rate;
}

// --- sounds

TEST_F(BossEvents, HitSoundsPlayOnScreenAndStateSoundsOnARealChange) {
    struct Case {
        const char* name;
        Boss::BossType type;
        float x; // the visible width is 1136: beyond it the boss is off screen
        int state;
        const char* event; // fired in `state`; empty: the state is only entered
        const char* sound;
        size_t count;
    };
    // Position matters to the hit sounds and not to the state sounds: at 1800 the attack is
    // silent, while entering skill1 there still plays once.
    const Case cases[] = {
        {"an attack on screen", Boss::GorvashType, 800, 2, "attack", "gorvash_attack", 1},
        {"an attack off screen", Boss::GorvashType, 1800, 2, "attack", "gorvash_attack", 0},
        {"a skill hit in skill2", Boss::GorvashType, 800, 6, "skillAttack2", "gorvash_skill2", 1},
        {"a skill hit in skill1 of the orc warrior", Boss::GorvashType, 800, 5, "skillAttack1",
         "gorvash_skill2", 0},
        {"a skill hit off screen", Boss::BovrakChieftainType, 1800, 5, "skillAttack1",
         "bovrak_chieftain_skill1", 0},
        {"the chieftain's skill hit by state", Boss::BovrakChieftainType, 800, 6, "skillAttack2",
         "bovrak_chieftain_skill2", 1},
        {"the shielded lord on skillAttack1", Boss::XalthuunType, 800, 5, "skillAttack1", "xalthuun_skill12",
         1},
        {"the shielded lord on skillAttack2", Boss::XalthuunType, 800, 6, "skillAttack2", "xalthuun_skill12",
         0},
        {"the fire lord on skillAttack2", Boss::EmberionType, 800, 6, "skillAttack2", "emberion_skill2", 1},
        {"the fire lord on skillAttack1", Boss::EmberionType, 800, 5, "skillAttack1", "emberion_skill2", 0},
        {"a skill state off screen", Boss::GorvashType, 1800, 5, "", "gorvash_skill1", 1},
        {"the warlock's skill2", Boss::MorzekhType, 800, 6, "", "morzekh_skill2", 1},
        {"the demon hunter's skill2", Boss::VessaranType, 800, 6, "", "vessaran_skill3", 1},
        {"the beetle's skill1_2", Boss::SkarrithType, 800, 7, "", "skarrith_skill3", 1},
        {"the fire lord's skill3", Boss::EmberionType, 800, 10, "", "emberion_skill3", 1},
        {"the druid's skill1 at once", Boss::TheldrinType, 800, 5, "", "theldrin_skill0", 1},
        {"the bear enters a skill: nothing", Boss::TheldrinBearType, 800, 5, "", "bear_smile", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio()->clearEvents();
        TestBoss* boss = bossAt(c.x, c.type);
        boss->speed = 0;
        // The sound of entering the state is counted together with that of the event, so a count
        // of 1 also shows that the two do not both play it.
        enter(boss, c.state);
        if (*c.event) {
            fire(boss, c.event);
        }
        EXPECT_EQ(plays(c.sound), c.count);
        boss->removeNow = true;
        runFrames(1);
    }
}

TEST_F(BossEvents, TheSameStateTwiceIsSilentAndSoundOffPlaysNothing) {
    TestBoss* boss = bossAt(800);
    boss->speed = 0;
    enter(boss, Boss::BossStateSkill1);
    enter(boss, Boss::BossStateSkill1);
    EXPECT_EQ(plays("gorvash_skill1"), 1u);
    Player::getInstance()->m_bSoundEffect = false;
    // Going through idle makes the next entry a real change of state, so its silence comes from
    // the switched-off sound and not from the repeated state.
    enter(boss, UnitInterface::UnitStateIdle);
    enter(boss, Boss::BossStateSkill1);
    fire(boss, "attack");
    EXPECT_EQ(plays("gorvash_skill1"), 1u);
    EXPECT_EQ(plays("gorvash_attack"), 0u);
}

TEST_F(BossEvents, DelayedSoundsReadTheStateWhenTheyPlay) {
    struct Case {
        const char* name;
        Boss::BossType type;
        int entered;
        float delay;
        int stateThen;
        const char* sound;
        size_t count;
    };
    // The far-seer that goes on to skill2 plays that sound twice: once for entering skill2 and
    // once for the delayed sound of skill1, which reads the new state when it is due. Back in
    // idle, the delayed sound finds nothing to play.
    const Case cases[] = {
        {"the bear's smile after its attack", Boss::TheldrinBearType, 2, 0.4f, 2, "bear_smile", 1},
        {"the far-seer still in skill1", Boss::OrvenkoType, 5, 0.5f, 5, "orvenko_skill1", 1},
        {"the far-seer gone on to skill2", Boss::OrvenkoType, 5, 0.5f, 6, "orvenko_skill2", 2},
        {"the far-seer back in idle: nothing", Boss::OrvenkoType, 5, 0.5f, 0, "orvenko_attack", 0},
        {"the druid's skill1 sound", Boss::TheldrinType, 5, 1.9f, 5, "theldrin_skill1", 1},
        {"the shielded lord's second skill2 sound", Boss::XalthuunType, 6, 0.5f, 6, "xalthuun_skill22", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio()->clearEvents();
        TestBoss* boss = bossAt(800, c.type);
        boss->speed = 0;
        boss->hookIdleMode = true; // stands where it is told
        enter(boss, c.entered);
        boss->skeleton->setTimeScale(0.f); // no pass ends: the druid's would transform it
        if (c.entered == UnitInterface::UnitStateAttack) {
            fire(boss, "attack");
        }
        // Stops 0.05 s before the sound is due. The change of state comes here, and the next 0.1 s
        // runs to 0.05 s after it: for a delay of 0.4 s the checks are at 0.35 and 0.45 s.
        runSeconds(c.delay - 0.05f);
        const size_t before = plays(c.sound);
        enter(boss, c.stateThen);
        runSeconds(0.1f);
        EXPECT_EQ(plays(c.sound), c.count) << "before the delay: " << before;
        // The sound must not have played in full too early. For a count of 0 the bound becomes 1,
        // so the early count has to be 0 as well.
        EXPECT_LT(before, std::max<size_t>(c.count, 1));
        boss->removeNow = true;
        runFrames(1);
    }
}

// --- the immune label

TEST_F(BossEvents, OneImmuneLabelAtATimeRises40PxAndGoes) {
    TestBoss* boss = bossAt(800);
    boss->showImmuneLabel();
    boss->showImmuneLabel();
    int labels = 0;
    for (engine::Node* child : boss->getChildren()) {
        // Counted one by one, since getChildByTag returns a single label even if there were two.
        labels += child->getTag() == Boss::IMMUNE_LABEL_TAG ? 1 : 0;
    }
    EXPECT_EQ(labels, 1);
    auto* label = boss->getChildByTag<engine::Label*>(Boss::IMMUNE_LABEL_TAG);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "免疫");
    EXPECT_NE(host::dumpTree(label).front().find("text=\"免疫\""), std::string::npos);
    const float y = label->getPositionY();
    EXPECT_FLOAT_EQ(y, 500.f * TestBoss::SCALE) << "the skeleton's height";
    runSeconds(0.25f);
    // Half of the 0.5 s rise has passed, so half of the 40 px. The next step goes to 0.55 s, when
    // the label has gone.
    EXPECT_NEAR(label->getPositionY(), y + 20.f, 1.f);
    runSeconds(0.3f);
    EXPECT_EQ(boss->getChildByTag(Boss::IMMUNE_LABEL_TAG), nullptr);
    // A label that has run its course must not block the next one.
    boss->showImmuneLabel();
    EXPECT_NE(boss->getChildByTag(Boss::IMMUNE_LABEL_TAG), nullptr);
}

} // namespace
