// The hero's listener: what its frame events strike and mark, what each loop end leads to, the idle
// variants, the skills' records and sounds, the flash kill's blow and the tutorial's panel; the hero's
// skin. Events are fired at the listener directly; loop ends too, where the animation's own would take
// long.
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "game/heroes/HeroEventHelper.h"
#include "game/heroes/HeroFieldFixture.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/services/RandomScript.h"
#include "support/MenuFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using herotest::event;
using herotest::HeroField;
using herotest::loopEnd;
using S = Soldier;

// Folder for the hero's own sounds. The names in Skill::SOUNDS go to sound() without it.
constexpr const char* SOUNDS = "Audio/BattleField/Hero/";

std::string sound(const std::string& name) {
    return name + ".ogg";
}

class HeroEvents : public HeroField {
protected:
    // The profile's record of `kind`, added when missing.
    static Skill& skillRecord(Skill::SkillType kind) {
        std::vector<Skill>& skills = Player::getInstance()->m_vSkills;
        for (Skill& skill : skills) {
            if (skill.type == kind) {
                return skill;
            }
        }
        skills.emplace_back(kind, 1, -1);
        return skills.back();
    }

    // The hero in `state`, playing that state's animation.
    static void enter(Hero* hero, int32_t state) {
        hero->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
        ASSERT_EQ(hero->state, state);
    }
};

TEST_F(HeroEvents, DuringTheFuryKillNoEventActs) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    S* soldier = grunt(1150, 1000);
    ASSERT_NE(soldier, nullptr);
    // Target, heal flag and whirlwind record are all prepared so that each event fired below would
    // have something to change if the fury kill did not hold it back.
    fighter->flashKillTarget = soldier;
    fighter->flashKillHeal = true;
    Skill& whirl = skillRecord(Skill::WhirlWind);
    // The skill is entered before the fury kill flag goes up. Entering starts the whirl's sound,
    // which is why the recorded audio is cleared before the events.
    enter(fighter, Hero::HeroStateWhirlWind);
    fighter->inFuryKill = true;
    audio()->clearEvents();
    for (const char* name : {"attack1", "attack3", "attackEnd1", "skillAttack", "flashkillAttack",
                             "HeroFlashKillEnable", "laughPanda"}) {
        SCOPED_TRACE(name);
        event(fighter, name);
    }
    EXPECT_EQ(soldier->hp, 1000);
    EXPECT_TRUE(fighter->currentAttackName.empty());
    EXPECT_FALSE(fighter->isHeavyAttack);
    EXPECT_EQ(whirl.eventCount, 0);
    EXPECT_TRUE(whirl.lastEventName.empty());
    EXPECT_FALSE(fighter->flashKillEnabled);
    EXPECT_EQ(fighter->state, Hero::HeroStateWhirlWind);
    EXPECT_TRUE(audio()->getEvents().empty());
}

// "attackEnd1" and "attackEnd2" lower the weapon only with nothing left in reach; any other end just
// marks the blow over.
TEST_F(HeroEvents, AnAttackEndWithAnEnemyInReachKeepsTheAttack) {
    struct Row {
        const char* name;
        bool enemyInReach;
        int32_t state;
    };
    const Row rows[] = {
        {"attackEnd1", true, Hero::UnitStateAttack},
        {"attackEnd1", false, Hero::HeroStateAttack2Idle1},
        {"attackEnd2", false, Hero::HeroStateAttack2Idle2},
        {"attackEnd", false, Hero::UnitStateAttack},
    };
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    S* soldier = grunt(1150, 100000);
    ASSERT_NE(soldier, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.enemyInReach ? " in reach" : " alone"));
        // An earlier row may have moved the soldier away, so it is brought back and the hero
        // starts its next attack by itself.
        soldier->setPositionX(1150);
        runUntil([fighter] { return fighter->state == Hero::UnitStateAttack; }, 120);
        // Cleared so that a true value afterwards can only come from the event.
        fighter->attackFinished = false;
        if (!row.enemyInReach) {
            // Moved after the attack has begun, and no frame runs before the event, so it is the
            // event's own check for enemies that finds nobody in reach.
            soldier->setPositionX(3000);
        }
        event(fighter, row.name);
        EXPECT_EQ(fighter->state, row.state);
        EXPECT_EQ(animationOf(fighter), Hero::ARMATURE_STATE[static_cast<size_t>(row.state)]);
        // The plain "attackEnd" row finishes the blow too but keeps the attack state. Only the row
        // with the soldier in reach leaves the blow unfinished.
        EXPECT_EQ(fighter->attackFinished, !row.enemyInReach);
    }
}

TEST_F(HeroEvents, TheIdleAnimationVariesEveryFifthAndEighthLoopOnTheDraws) {
    Hero* idler = placeHero(1000);
    ASSERT_NE(idler, nullptr);
    runFrames(2);
    ASSERT_EQ(idler->state, Hero::UnitStateIdle);
    // The loops that draw, in order, and the animation after some of the loops (the others play "idle").
    Util::scriptRandom({31, 30, 100, 1, 31, 1, 1, 1, 1, 1, 1, 31});
    struct After {
        int loop;
        const char* animation;
    };
    // Draws fall on loops 5, 8, 10, 15, 16, 20, 24, 25, 30, 32, 35 and 40, one each, and a value
    // above 30 brings the variant. Loop 5 draws 31 and plays "idle2", loop 8 draws 30 and stays,
    // loop 16 draws 31 and plays "idle3". Loop 40 is both a fifth and an eighth: it draws once and
    // the fifth wins.
    const After checks[] = {
        {4, "idle"},  {5, "idle2"},  {6, "idle"},  {8, "idle"},  {10, "idle2"},
        {15, "idle"}, {16, "idle3"}, {17, "idle"}, {39, "idle"}, {40, "idle2"},
    };
    int loop = 0;
    for (const After& check : checks) {
        // Walks through the loops between two checks as well, since each of them counts and may
        // take a draw.
        while (loop < check.loop) {
            ++loop;
            loopEnd(idler);
        }
        SCOPED_TRACE("loop " + std::to_string(loop));
        EXPECT_EQ(animationOf(idler), check.animation);
        EXPECT_EQ(idler->state, Hero::UnitStateIdle);
        EXPECT_EQ(idler->idleLoopCount, loop);
    }
    EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    // An idle request keeps the variant; any other state starts the count again.
    idler->setState(Hero::UnitStateIdle, "", true);
    EXPECT_EQ(animationOf(idler), "idle2");
    idler->setState(Hero::UnitStateRun, "", true);
    EXPECT_EQ(idler->idleLoopCount, 0);
}

TEST_F(HeroEvents, TheVictoryPoseKeepsPlaying) {
    Hero* winner = placeHero(1000);
    ASSERT_NE(winner, nullptr);
    // An enemy within reach and the joystick input below would each pull an ordinary hero out of
    // its state, so both are offered to the pose.
    S* soldier = grunt(1150, 100000);
    ASSERT_NE(soldier, nullptr);
    enter(winner, Hero::HeroStateVictory);
    loopEnd(winner);
    for (Direction direction :
         {BattleScene::JOYSTICK_NONE, BattleScene::JOYSTICK_RIGHT, BattleScene::JOYSTICK_LEFT}) {
        SCOPED_TRACE(direction);
        doubleTap(direction);
        runSeconds(1.6f);
        EXPECT_EQ(winner->state, Hero::HeroStateVictory);
        EXPECT_EQ(animationOf(winner), "shengli");
    }
    // Neither the double taps nor the held direction has moved the hero.
    EXPECT_FLOAT_EQ(winner->getPositionX(), 1000.f);
}

// The loop ends that lead back to idle, by state; the skills' records start their next use afresh.
TEST_F(HeroEvents, LoopEndsReturnToIdleAndEndTheSkillInUse) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    // Attacks, hits taken, dashes, suit and skill states all share this one way back to idle.
    const int32_t idleAfter[] = {
        Hero::UnitStateAttack,      Hero::UnitStateAttacked,     Hero::HeroStateDashLeft,
        Hero::HeroStateDashRight,   Hero::HeroStateBrassKnight,  Hero::HeroStatePanda,
        Hero::HeroStatePanda2,      Hero::HeroStateStarColossus, 15,
        Hero::HeroStateSoulSwallow, Hero::HeroStateFlashKill2,   Hero::HeroStateAttack2Idle1,
        Hero::HeroStateAttack2Idle2};
    Skill& soulSwallow = skillRecord(Skill::SoulSwallow);
    S* swallowed = grunt(1150, 1000);
    ASSERT_NE(swallowed, nullptr);
    for (int32_t state : idleAfter) {
        SCOPED_TRACE(Hero::ARMATURE_STATE[static_cast<size_t>(state)]);
        enter(fighter, state);
        // A count of 3 and a soldier switched off are set for every state, so that the end of the
        // Soul Swallow can be told from the others: it alone clears the count and makes the
        // soldier active again.
        soulSwallow.eventCount = 3;
        swallowed->active = false;
        loopEnd(fighter);
        EXPECT_EQ(fighter->state, Hero::UnitStateIdle);
        EXPECT_TRUE(fighter->attackFinished);
        const bool soul = state == Hero::HeroStateSoulSwallow;
        EXPECT_EQ(soulSwallow.eventCount, soul ? 0 : 3);
        EXPECT_EQ(swallowed->active, soul);
    }
    // The states a loop end leaves alone.
    for (int32_t state : {int32_t(Hero::UnitStateRun), int32_t(Hero::HeroStateBackOff)}) {
        // Here the loop simply goes on, and something other than the animation's end has to lead
        // out of the state.
        enter(fighter, state);
        loopEnd(fighter);
        EXPECT_EQ(fighter->state, state);
    }
}

TEST_F(HeroEvents, TheWhirlWindEndsAfterThirtyEventsAndItsLoopSoundStopsHoweverItsStateEnds) {
    Hero* whirler = placeHero(1000);
    ASSERT_NE(whirler, nullptr);
    Skill& whirl = skillRecord(Skill::WhirlWind);
    const std::string whirlSound = sound(Skill::SOUNDS[Skill::WhirlWind][0]);

    enter(whirler, Hero::HeroStateWhirlWind);
    // -1 means that no skill sound is held. The id must be kept while the whirl lasts, as a
    // looping sound has to be stopped explicitly.
    ASSERT_NE(whirler->skillSoundId, -1);
    ASSERT_EQ(audio()->getLoopingEffects().size(), 1u);
    EXPECT_EQ(audio()->getLoopingEffects().front().path, whirlSound);
    // The loop end comes before the event in each round, so the last one inside the loop sees one
    // event fewer than the limit and must not end the skill. The loop end after it sees the full
    // number and does.
    for (int hit = 1; hit <= HeroEventHelper::WHIRL_WIND_EVENTS; ++hit) {
        loopEnd(whirler);
        ASSERT_EQ(whirler->state, Hero::HeroStateWhirlWind) << "after " << hit - 1 << " events";
        event(whirler, "skillAttack");
        EXPECT_EQ(whirl.eventCount, hit);
    }
    EXPECT_EQ(whirl.lastEventName, "skillAttack");
    loopEnd(whirler);
    EXPECT_EQ(whirler->state, Hero::UnitStateIdle);
    EXPECT_EQ(whirl.eventCount, 0);
    EXPECT_EQ(whirler->skillSoundId, -1);
    EXPECT_TRUE(audio()->getLoopingEffects().empty());

    // A win in the middle of the whirl: the victory pose takes over and the loop sound stops with it.
    enter(whirler, Hero::HeroStateWhirlWind);
    ASSERT_EQ(audio()->getLoopingEffects().size(), 1u);
    // No loop end takes part here: changing the state is enough to stop the sound.
    enter(whirler, Hero::HeroStateVictory);
    EXPECT_EQ(whirler->skillSoundId, -1);
    EXPECT_TRUE(audio()->getLoopingEffects().empty());
}

// A skill event out of any skill state finds no record: the shared SKILL_NONE is never written.
TEST_F(HeroEvents, ASkillEventWritesOnlyTheRecordInUse) {
    Hero* caster = placeHero(1000);
    ASSERT_NE(caster, nullptr);
    // The record exists in the profile from here on, so it staying untouched during the plain
    // attack is a real result and not due to a missing entry.
    Skill& rush = skillRecord(Skill::RushKill);
    enter(caster, Hero::UnitStateAttack);
    event(caster, "skillAttackRushKillBegin");
    EXPECT_TRUE(Skill::SKILL_NONE.lastEventName.empty());
    EXPECT_EQ(Skill::SKILL_NONE.eventCount, 0);
    // Outside a skill getUsingSkill still returns an object, the shared SKILL_NONE, whereas
    // usingSkillRecord returns null. Code that writes has to go through the latter.
    EXPECT_EQ(caster->getUsingSkill(), &Skill::SKILL_NONE);
    EXPECT_EQ(caster->usingSkillRecord(), nullptr);
    EXPECT_TRUE(rush.lastEventName.empty());

    // s_vHeroState gives the hero state that belongs to a skill kind, and being in that state is
    // what makes the record the one in use.
    enter(caster, Skill::s_vHeroState[Skill::RushKill]);
    EXPECT_EQ(caster->getUsingSkill(), &rush);
    EXPECT_TRUE(caster->isUsingSkill());
    audio()->clearEvents();
    for (const char* name : {"skillAttackRushKillBegin", "skillAttack", "skillAttackRushKillEnd"}) {
        event(caster, name);
        EXPECT_EQ(rush.lastEventName, name);
    }
    // The begin and end events count like the strike between them, which makes three.
    EXPECT_EQ(rush.eventCount, 3);
    EXPECT_EQ(audio()->countEffectPlays(sound(Skill::SOUNDS[Skill::RushKill][0])), 1u);
    EXPECT_EQ(audio()->countEffectPlays(sound(Skill::SOUNDS[Skill::RushKill][1])), 1u);
}

// Each kind's event sound by the event's number in the use (counted before it is raised).
TEST_F(HeroEvents, SkillEventsSoundByKindAndEventNumber) {
    struct Row {
        Skill::SkillType kind;
        std::vector<std::string> heard; // per event 0, 1, 2; empty: silent
    };
    const auto& table = Skill::SOUNDS;
    // The position in heard is the count before the event. HillMash, for example, plays its first
    // sound for events 0 and 1 and its second for event 2, when two have already been counted.
    const Row rows[] = {
        {Skill::WhirlWind, {"", "", ""}},
        {Skill::MirrorMaster, {table[1][0], "", ""}},
        {Skill::HpTotem, {table[3][0], "", ""}},
        {Skill::VORNASKE, {"", "", table[4][2]}},
        {Skill::HillMash, {table[5][0], table[5][0], table[5][1]}},
        {Skill::SoulSwallow, {"", "", ""}},
        {Skill::HayCutter, {"", table[7][1], ""}},
    };
    Hero* caster = placeHero(1000);
    ASSERT_NE(caster, nullptr);
    for (const Row& row : rows) {
        Skill& record = skillRecord(row.kind);
        enter(caster, Skill::s_vHeroState[row.kind]);
        // The record may carry a count from an earlier use, and the choice of sound depends on it.
        record.eventCount = 0;
        for (size_t number = 0; number < row.heard.size(); ++number) {
            SCOPED_TRACE("kind " + std::to_string(row.kind) + " event " + std::to_string(number));
            // Cleared before every event, so neither the sound of entering the state nor that of
            // the previous event is taken for this one's.
            audio()->clearEvents();
            event(caster, "skillAttack");
            const std::vector<engine::AudioEngine::Event>& played = audio()->getEvents();
            if (row.heard[number].empty()) {
                EXPECT_TRUE(played.empty());
            } else {
                ASSERT_EQ(played.size(), 1u);
                EXPECT_EQ(played.front().path, sound(row.heard[number]));
            }
        }
        // Silent events are counted all the same.
        EXPECT_EQ(record.eventCount, 3);
    }
}

TEST_F(HeroEvents, SkillStatesSoundOnEntering) {
    Hero* caster = placeHero(1000);
    ASSERT_NE(caster, nullptr);
    const auto& table = Skill::SOUNDS;
    struct Row {
        int32_t state;
        std::string heard;
        float delay;
    };
    const Row rows[] = {
        {Hero::HeroStateHayCutter, table[Skill::HayCutter][0], 0.f},
        {Hero::HeroStateVORNASKE, table[Skill::VORNASKE][0], 0.f},
        {Hero::HeroStateSoulSwallow, table[Skill::SoulSwallow][0], 0.3f},
        {15, "", 0.f},
        {Hero::HeroStateFlashKill2, "", 0.f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // Passing through idle makes each row a real change of state, and clearing afterwards
        // leaves only what the entering itself plays.
        caster->setState(Hero::UnitStateIdle, "", true);
        audio()->clearEvents();
        enter(caster, row.state);
        // A delayed sound must not be heard at once. The extra 0.05 s puts the check clearly
        // behind the moment it is due.
        if (row.delay > 0.f) {
            EXPECT_TRUE(audio()->getEvents().empty());
            runSeconds(row.delay + 0.05f);
        }
        EXPECT_EQ(audio()->countEffectPlays(sound(row.heard)), row.heard.empty() ? 0u : 1u);
        if (row.heard.empty()) {
            EXPECT_TRUE(audio()->getEvents().empty());
        }
    }
}

// A heavy blow throws back only a living soldier; the messenger, a boss-like unit, a fort stand.
TEST_F(HeroEvents, AHeavyBlowThrowsBackOnlyALivingSoldier) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    // No critical hits, so the damage of the blow does not vary with a roll.
    fighter->criticalRate = 0.f;
    // The victim is made by a function so that it comes onto the field only in its own row and no
    // two victims stand in reach together.
    struct Row {
        const char* label;
        std::function<UnitInterface*()> make;
        bool thrown;
    };
    const Row rows[] = {
        {"a grunt", [this] { return grunt(1150, 100000); }, true},
        {"a grunt the blow kills", [this] { return grunt(1150, 10); }, false},
        {"the messenger",
         [this] {
             S* messenger = S::CreateSoldier(S::Messenger);
             if (messenger) {
                 messenger->maxHp = messenger->hp = 100000;
                 // Without speed the messenger cannot walk, so any change of its position would
                 // have to come from the blow.
                 messenger->speed = 0;
             }
             return place(messenger, 1150);
         },
         false},
        {"another unit", [this] { return placeBystander(true, 1150, 100000); }, false},
    };
    UnitInterface::addSpine2Cache(S::SPINE_RES[S::Messenger], S::ARMATURE_SCALE[S::Messenger]);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        UnitInterface* victim = row.make();
        ASSERT_NE(victim, nullptr);
        runFrames(1);
        enter(fighter, Hero::UnitStateAttack);
        // Taken after the first frame and right before the blow, as the base for measuring the
        // throw.
        const float x = victim->getPositionX();
        const int32_t hp = victim->hp;
        event(fighter, "attack3");
        EXPECT_TRUE(fighter->isHeavyAttack);
        // Makes sure the blow landed, so that a victim which stays where it was has withstood it
        // and was not merely missed.
        EXPECT_LT(victim->hp, hp);
        runSeconds(0.3f);
        const auto* soldier = dynamic_cast<S*>(victim);
        // The distance depends on the soldier's type. A unit that is no soldier has none and has
        // to stay at x anyway.
        const float thrownBy =
            soldier ? static_cast<float>(S::SOLDIER_FALLBACK_DISTANCE[soldier->soldierType]) : 0;
        EXPECT_FLOAT_EQ(victim->getPositionX(), row.thrown ? x + thrownBy : x);
        // Removal happens in the next frame, which is why one is run before the following row
        // places its victim at the same spot.
        victim->removeNow = true;
        runFrames(1);
    }
}

TEST_F(HeroEvents, TheFlashKillsBlowExecutesItsTargetOnlyWhileItLives) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    fighter->flashKillHeal = true;
    const std::string blowSound = sound(std::string(SOUNDS) + "flash_kill");
    enter(fighter, 22);

    // Dead by the time of the blow: nothing.
    S* dead = grunt(1150, 100);
    ASSERT_NE(dead, nullptr);
    fighter->flashKillTarget = dead;
    // Exactly the soldier's 100 hit points, so it is dead while flashKillTarget still points to
    // it.
    dead->beAttacked(nullptr, 100, false, 0);
    // At half its hit points the hero has room to gain, so an unwanted heal would show and the
    // wanted one is not cut off at full.
    fighter->hp = fighter->maxHp / 2;
    const int32_t hurt = fighter->hp;
    event(fighter, "flashkillAttack");
    EXPECT_EQ(audio()->countEffectPlays(blowSound), 0u);
    EXPECT_EQ(fighter->hp, hurt);

    // Gone from the field (and destroyed): nothing.
    S* gone = grunt(1200, 100);
    ASSERT_NE(gone, nullptr);
    fighter->flashKillTarget = gone;
    gone->removeNow = true;
    runFrames(2);
    // The target pointer becomes null by itself once the soldier is gone, so the event has to cope
    // with null as well as with a dead target.
    ASSERT_EQ(fighter->flashKillTarget.get(), nullptr);
    event(fighter, "flashkillAttack");
    EXPECT_EQ(audio()->countEffectPlays(blowSound), 0u);

    // Living: executed, and the suit's add-on heals 2 % of the full hit points.
    S* marked = grunt(1150, 100);
    ASSERT_NE(marked, nullptr);
    fighter->flashKillTarget = marked;
    event(fighter, "flashkillAttack");
    EXPECT_EQ(audio()->countEffectPlays(blowSound), 1u);
    EXPECT_EQ(marked->hp, 0);
    EXPECT_EQ(animationOf(marked), "dead2");
    // The 2 % are cut off to a whole number: full hit points of 2497 would give 49.94 and so heal
    // 49.
    EXPECT_EQ(fighter->hp, hurt + static_cast<int32_t>(static_cast<float>(fighter->maxHp) * 0.02f));
}

TEST_F(HeroEvents, TheFlashKillWindowOpensWithTheButtonsLightAndTheLessonShowsItsNextPanel) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    Player* player = Player::getInstance();
    player->m_nChapter = 1;
    player->m_nStage = 2;
    player->m_nGuideStep2 = 1u << 1; // the first battle's lesson done, the walk-through not
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "UI/MainMenu/GuideLayer/GuideLayer.plist");
    engine::RefPtr<GuideLayer> guide(GuideLayer::create());
    ASSERT_NE(guide.get(), nullptr);
    // The battle reaches the lesson through this static pointer. It does not keep the layer alive,
    // so it is set back to null at the end of the test.
    GuideLayer::s_ptrGuideLayer = guide.get();
    const size_t panel = 7; // panel 6 + the one closed so far
    battleScene()->walkthroughPanelIndex = 1;
    // Panels count from 1 and the arrays from 0, so panel 7 sits at index 6. Its neighbour at
    // index 5 is built too, to catch a panel chosen one too low.
    for (size_t index : {panel - 2, panel - 1}) {
        guide->stepPanels[index] = engine::ui::Widget::create();
        // Both start hidden, so a visible panel can only be the event's doing.
        guide->stepPanels[index]->setVisible(false);
        guide->arrows[index] = engine::ui::ImageView::create();
        guide->circles[index] = engine::ui::ImageView::create();
        guide->guidePictures[index] = engine::ui::ImageView::create();
        guide->addChild(guide->stepPanels[index]);
        guide->addChild(guide->arrows[index]);
        guide->addChild(guide->circles[index]);
        guide->addChild(guide->guidePictures[index]);
    }

    event(fighter, "HeroFlashKillEnable");
    EXPECT_TRUE(fighter->flashKillEnabled);
    EXPECT_TRUE(battleScene()->isForwardButtonEffectOn());
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(guide->stepPanels[panel - 1]->isVisible());
    EXPECT_FALSE(guide->stepPanels[panel - 2]->isVisible());
    EXPECT_EQ(guide->arrows[panel - 1]->getTextureFile(), GuideLayer::ARROW_PICTURE);
    EXPECT_EQ(guide->circles[panel - 1]->getTextureFile(), GuideLayer::CIRCLE_PICTURE);
    EXPECT_EQ(guide->guidePictures[panel - 1]->getTextureFile(), GuideLayer::GUIDE_PICTURE);
    // The lesson stops the director until the player goes on. Nothing here closes the panel, so
    // the test resumes it by hand and the later check for no pause starts from a running director.
    engine::Director::getInstance()->resume();

    event(fighter, "HeroFlashKillDisable");
    EXPECT_FALSE(fighter->flashKillEnabled);

    // The walk-through done: the window opens, no panel, no pause.
    player->m_nGuideStep2 |= 1u << 6;
    // Hidden again by hand, since the first event left it visible and the check below must see
    // whether the second one shows it.
    guide->stepPanels[panel - 1]->setVisible(false);
    event(fighter, "HeroFlashKillEnable");
    EXPECT_TRUE(fighter->flashKillEnabled);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(guide->stepPanels[panel - 1]->isVisible());
    GuideLayer::s_ptrGuideLayer = nullptr;
}

TEST_F(HeroEvents, TheBrassKnightsBlowSoundsFromItsOwnEventAndThePandaLaughs) {
    // The suit is read while the hero is made, so it has to be in the profile before placeHero.
    Player::getInstance()->m_eHeroSuit = Equipment::BrassKnight;
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    enter(fighter, Hero::HeroStateBrassKnight);
    audio()->clearEvents();
    // Strike and sound are separate events in this attack: the first only marks the blow and stays
    // silent, the second plays the sound.
    event(fighter, "attackBrassKnight");
    EXPECT_TRUE(fighter->isBrassKnightAttack);
    EXPECT_TRUE(audio()->getEvents().empty());
    event(fighter, "attackBrassKnightSound");
    EXPECT_EQ(audio()->countEffectPlays(sound(std::string(SOUNDS) + "attackBrassKnight")), 1u);
    event(fighter, "laughPanda");
    event(fighter, "laughPanda2");
    // Both laugh events were fired but this sound is counted once, so the two do not simply share
    // it.
    EXPECT_EQ(audio()->countEffectPlays(sound(std::string(SOUNDS) + "laughPanda")), 1u);
}

// The hero of the menus: the same listener, without a battle.
class HeroInMenu : public testsupport::MenuFixture {
protected:
    // SPINE_RES is a static that heroes made here rely on, so its value is saved, replaced by the
    // test skeleton and cached before any hero is made.
    void SetUp() override {
        MenuFixture::SetUp();
        m_strSpine = Hero::SPINE_RES;
        Hero::SPINE_RES = herotest::HERO_SKELETON;
        UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    }
    // Undoes SetUp in reverse around the base class: the global hero pointer and the cached
    // skeletons go first, then the real path returns, so later tests find neither a stale hero nor
    // the test skeleton.
    void TearDown() override {
        Hero::s_ptrHero = nullptr;
        UnitInterface::s_skeleRendererCache.clear();
        Hero::SPINE_RES = m_strSpine;
        MenuFixture::TearDown();
    }

    // Each call makes the new hero the global one, while an earlier hero stays a child of the
    // scene. The result may be null, so callers check it.
    Hero* makeHero() {
        Hero* made = engine::initAndAutorelease(new Hero());
        if (made) {
            scene->addChild(made);
            Hero::s_ptrHero = made;
        }
        return made;
    }

private:
    std::string m_strSpine;
};

TEST_F(HeroInMenu, AnAttackEventSoundsButStrikesNothing) {
    Hero* shown = makeHero();
    ASSERT_NE(shown, nullptr);
    shown->setState(Hero::UnitStateAttack, "", true);
    audio()->clearEvents();
    // One draw is laid out as bait: a blow would roll for a critical hit and use it up.
    Util::scriptRandom({50});
    event(shown, "attack1");
    EXPECT_EQ(Util::scriptedRandomLeft(), 1u); // no critical roll: no blow
    // Empties the script, so the unused draw does not reach a later roll.
    Util::scriptRandom({});
    EXPECT_EQ(audio()->countEffectPlays(sound(std::string(SOUNDS) + "attack1")), 1u);
    EXPECT_EQ(shown->currentAttackName, "attack1");
    event(shown, "attackEnd1");
    // In battle with no enemy in reach this event would lower the weapon. Without a battle the
    // attack state simply stays.
    EXPECT_EQ(shown->state, Hero::UnitStateAttack);
}

// The skin follows the worn suit; a saved serial without a suit changes nothing.
TEST_F(HeroInMenu, TheSkinFollowsTheSuitAndASerialWithoutOneChangesNothing) {
    player()->m_eHeroSuit = Equipment::MossHermit;
    Hero* shown = makeHero();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->skeleton->getSkin(), "Qzk_03");
    // The second argument decides whether the suit is also written to the profile: with false only
    // the look changes, with true both do.
    shown->setSkin(Equipment::Panda, false);
    EXPECT_EQ(shown->skeleton->getSkin(), "Qzk_02");
    EXPECT_EQ(player()->m_eHeroSuit, Equipment::MossHermit);
    shown->setSkin(Equipment::StarColossus, true);
    EXPECT_EQ(player()->m_eHeroSuit, Equipment::StarColossus);

    // No suit has this serial, so even with saving asked for, the skin and the profile both keep
    // the values from the call before.
    shown->setSkin(static_cast<Equipment::Serial>(42), true);
    EXPECT_EQ(shown->skeleton->getSkin(), "Qzk_07");
    EXPECT_EQ(player()->m_eHeroSuit, Equipment::StarColossus);
    player()->m_eHeroSuit = static_cast<Equipment::Serial>(-1); // a damaged save
    Hero* another = makeHero();
    ASSERT_NE(another, nullptr);
    // The hero is still made, and the bad serial is neither corrected nor replaced in the profile.
    EXPECT_EQ(player()->m_eHeroSuit, static_cast<Equipment::Serial>(-1));
}

} // namespace
