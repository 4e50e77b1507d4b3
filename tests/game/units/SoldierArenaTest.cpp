/*
 * Soldiers are put through fights, healing, summoning, a messenger's flight, deaths and flash kill
 * marks in a headless battle. Each test places soldiers with hit points and attack of its choice,
 * then either runs frames and lets them act, or calls one step directly, such as handing an event
 * to the unit's event helper. Results are read from the units, the player's mission counts, the
 * current goal and the scene's effects. Player and hero are shared by the cases of a test, so
 * chapter, stage and hero flags are set or put back around each case that changes them.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::ArenaUnit;
using S = Soldier;

// Soldiers fighting in the headless battle on their stand-in skeletons; the battle is running.
class SoldierArena : public testsupport::BattleArena {
protected:
    void SetUp() override {
        BattleArena::SetUp();
        // The skeletons of all soldier kinds are cached up front, as a test may create any kind
        // and a summoner brings in another one during the battle.
        for (int32_t kind = 0; kind < S::SOLDIER_TYPE_COUNT; ++kind) {
            UnitInterface::addSpine2Cache(S::SPINE_RES[kind], S::ARMATURE_SCALE[kind]);
        }
        Player* player = Player::getInstance();
        // The current stage decides whether the hero is steered, and the stage reached decides
        // whether flash kill marks are given. Chapter 1, stage 3 leaves the rewards and the marks
        // on; tests that want them off change these fields.
        player->m_nCurChapter = 1;
        player->m_nCurStage = 3;
        player->m_nChapter = 1;
        player->m_nStage = 3;
        field()->gameState = BattleField::GAME_STATE_RUNNING;
    }

    S* soldier(S::SoldierType kind, float x, int32_t hitPoints = 100, int32_t attack = 10) {
        S* made = S::CreateSoldier(kind);
        EXPECT_NE(made, nullptr);
        if (made) {
            // The numbers are set after CreateSoldier so that they replace the kind's own.
            // Together with an attack of 10 they make blows countable: 100 hit points last for
            // ten.
            made->maxHp = made->hp = hitPoints;
            made->attackPower = attack;
        }
        return place(made, x);
    }

    // A player-side unit that stands where it is put and reaches 150 px.
    ArenaUnit* standingAlly(float x, int32_t hitPoints, int32_t attack) {
        return place(makeUnit(FIGHTER, false, hitPoints,
                              [attack](ArenaUnit& unit) {
                                  unit.speed = 0;
                                  unit.attackPower = attack;
                                  unit.attackRange = 150;
                              }),
                     x);
    }

    std::vector<S*> soldiersOfKind(S::SoldierType kind) const {
        std::vector<S*> found;
        // The enemy list is filtered by class and then by kind, so arena units, which are no
        // Soldiers, drop out. A soldier that is on the playfield but not yet listed is not found.
        for (UnitInterface* unit : field()->enemyUnits) {
            auto* s = dynamic_cast<S*>(unit);
            if (s && s->soldierType == kind) {
                found.push_back(s);
            }
        }
        return found;
    }

    static int32_t missionCount(Mission::DailyMissionType type) {
        // The counts belong to the player and may not start at 0, so a test takes the number
        // beforehand and checks the difference.
        return Player::getInstance()->m_vMissions[type].m_nCount;
    }

    static void event(UnitInterface* unit, const std::string& name) {
        // The event goes straight to the listener that the skeleton would call, so its effect is
        // there when this returns and no frame or animation is needed.
        engine::SkeletonEvent fired;
        fired.name = name;
        unit->eventHelper->eventListener(0, fired);
    }
};

// The side that strikes for 25 needs four blows against 100 hit points, while the other strikes
// for 0, so the outcome does not depend on who comes first. The grunt has to walk in from 300 px
// away.
TEST_F(SoldierArena, AGruntAndAPlayerUnitFightUntilOneOfThemDies) {
    struct Case {
        const char* name;
        int32_t gruntAttack;
        int32_t allyAttack;
        bool gruntDies;
    };
    const Case cases[] = {
        {"the grunt strikes harder", 25, 0, false},
        {"the player's unit strikes harder", 0, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S* grunt = soldier(S::Grunt, 900, 100, c.gruntAttack);
        ArenaUnit* ally = standingAlly(600, 100, c.allyAttack);
        runUntil([&] { return grunt->hp == 0 || ally->hp == 0; }, framesOf(30));
        EXPECT_EQ(grunt->hp == 0, c.gruntDies);
        EXPECT_EQ(ally->hp == 0, !c.gruntDies);
        UnitInterface* dead = c.gruntDies ? static_cast<UnitInterface*>(grunt) : ally;
        UnitInterface* survivor = c.gruntDies ? static_cast<UnitInterface*>(ally) : grunt;
        EXPECT_EQ(dead->state, UnitInterface::UnitStateDead);
        // The state changes with the last blow, but the unit leaves its list one frame later, in
        // the sweep.
        runFrames(1);
        EXPECT_EQ(field()->enemyUnits.empty(), c.gruntDies) << "the dead one is swept";
        survivor->removeNow = true; // clears the field for the next case
        runFrames(1);
        EXPECT_TRUE(field()->enemyUnits.empty() && field()->allyUnits.empty());
    }
}

TEST_F(SoldierArena, AnArchersArrowsKill) {
    ArenaUnit* ally = standingAlly(1100, 30, 0);
    S* archer = soldier(S::Archer, 1500, 100, 10);
    // Without speed the archer cannot close the 400 px, so the damage has to come from its arrows.
    // Three hits of 10 use up the 30 hit points.
    archer->speed = 0;
    runUntil([&] { return ally->hp == 0; }, framesOf(20));
    EXPECT_EQ(ally->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(archer->projectileInfo.imageName, "arrow.png");
}

TEST_F(SoldierArena, AHealerPicksTheMostWoundedLivingSoldierInReachNeverTheMessenger) {
    S* healer = soldier(S::Treant, 1500);
    healer->speed = 0;
    // Of the soldiers within reach the messenger is the most wounded and the dead one has no hit
    // points at all, and the one at 2500 is worse off still but 1000 px away. A choice by hit
    // points alone would take one of these three; the right one is the soldier at 60 %.
    S* scratched = soldier(S::Grunt, 1450, 100);
    S* wounded = soldier(S::Grunt, 1550, 100);
    S* messenger = soldier(S::Messenger, 1480, 100);
    S* dying = soldier(S::Grunt, 1520, 100);
    S* farAway = soldier(S::Grunt, 2500, 100);
    for (S* s : {scratched, wounded, messenger, dying, farAway}) {
        s->speed = 0;
    }
    scratched->hp = 90;
    wounded->hp = 60;
    messenger->hp = 5;
    farAway->hp = 1;
    dying->hp = 0; // dead but still listed until the sweep
    dying->state = UnitInterface::UnitStateDead;

    // The search is called directly and no frame runs in between, so the dead soldier stays listed
    // for all of these checks.
    ASSERT_TRUE(healer->findAttackTarget(-1, false));
    EXPECT_EQ(healer->target.get(), wounded);
    wounded->hp = 100;
    ASSERT_TRUE(healer->findAttackTarget(-1, false));
    EXPECT_EQ(healer->target.get(), scratched);
    scratched->hp = 96;
    EXPECT_FALSE(healer->findAttackTarget(-1, false)) << "above 95 %, the messenger, the dead, out of reach";

    // At 95 of 100 the healer still counts as wounded, whereas the soldier at 96 does not: the
    // limit of 95 % itself is included.
    healer->hp = 95;
    ASSERT_TRUE(healer->findAttackTarget(-1, false));
    EXPECT_EQ(healer->target.get(), healer) << "it heals itself";

    healer->hp = 100;
    wounded->hp = 50;
    // The run stops at the first rise of the hit points, so exactly one healing of the healer's
    // attackPower is seen: 50 + 10 = 60.
    runUntil([&] { return wounded->hp > 50; }, framesOf(5));
    EXPECT_EQ(wounded->hp, 50 + healer->attackPower);
    EXPECT_EQ(messenger->hp, 5);
    EXPECT_EQ(dying->hp, 0);
}

TEST_F(SoldierArena, AHealerWithNobodyToHealWalksTo800PixelsOfTheHeroFortAndStands) {
    // The fort stands at 200, which puts the stopping place at 1000. From 1400 the healer has 400
    // px to walk, and it may pass the mark by less than 2 px, the last part of a step.
    field()->heroFort = Fort::create(Fort::HeroFortType);
    field()->heroFort->maxHp = field()->heroFort->hp = 1000;
    field()->heroFort->setPosition(200, 145);
    S* healer = soldier(S::Treant, 1400);
    runUntil([&] { return healer->state == UnitInterface::UnitStateIdle; }, framesOf(30));
    EXPECT_LE(healer->getPositionX(), 1000.f);
    EXPECT_GT(healer->getPositionX(), 1000.f - 2.f);
    const float stoppedAt = healer->getPositionX();
    runSeconds(2.f);
    EXPECT_EQ(healer->state, UnitInterface::UnitStateIdle);
    EXPECT_FLOAT_EQ(healer->getPositionX(), stoppedAt);
}

TEST_F(SoldierArena, ASummonerRaisesASkeletonThatRisesIdlesAndFights) {
    ArenaUnit* ally = standingAlly(1100, 100000, 0);
    S* summoner = soldier(S::Mordenvyl, 1450);
    summoner->speed = 0;
    summoner->isEndless = true;

    // Ready every time, it casts on about one attack step in four.
    int steps = 0;
    // A step that does not cast starts something else, so idle state and readiness are restored
    // before each try. With a chance of one in four, a hundred misses in a row are practically
    // impossible, and the limit just keeps a broken summoner from looping for ever.
    while (summoner->state != S::SOLDIER_STATE_SKILL && steps < 100) {
        summoner->setState(UnitInterface::UnitStateIdle, "", true);
        summoner->attackReady = true;
        summoner->handleAttackState();
        ++steps;
    }
    ASSERT_EQ(summoner->state, S::SOLDIER_STATE_SKILL);
    EXPECT_EQ(summoner->getArmatureAnimationName(), "skill");
    // The skeleton appears during the cast and not at its start, so frames run until one is
    // listed. It takes the endless flag from its summoner and stands 165 px in front of it, at
    // 1285.
    runUntil([&] { return !soldiersOfKind(S::SummonSkeleton).empty(); }, framesOf(2));
    S* raised = soldiersOfKind(S::SummonSkeleton).front();
    EXPECT_TRUE(raised->isEndless);
    EXPECT_EQ(raised->state, S::SOLDIER_STATE_RISE);
    EXPECT_EQ(raised->getArmatureAnimationName(), "fuhuo");
    EXPECT_FLOAT_EQ(raised->getPositionX(), 1450.f - 165.f);
    runUntil([&] { return raised->state == UnitInterface::UnitStateIdle; }, framesOf(2));
    runUntil([&] { return raised->state == UnitInterface::UnitStateAttack; }, framesOf(10));
    EXPECT_EQ(raised->target.get(), ally);
}

TEST_F(SoldierArena, ASummonerThatIsNotReadyNeverCasts) {
    standingAlly(1100, 100000, 0);
    S* summoner = soldier(S::Mordenvyl, 1450);
    for (int call = 0; call < 200; ++call) {
        // Readiness is taken away before every call, as handling a step may change it. At one cast
        // in four, 200 calls would almost surely cast if readiness were ignored.
        summoner->attackReady = false;
        summoner->handleAttackState();
        ASSERT_NE(summoner->state, S::SOLDIER_STATE_SKILL) << "call " << call;
    }
}

TEST_F(SoldierArena, TheMessengerWaitsForTheBattleRunsOnWhenHitAndReportsItsEscape) {
    // The battle is not running yet, and the messenger, though set to face right, must neither run
    // nor move. Switching the state to running is all that releases it.
    field()->gameState = BattleField::GAME_STATE_PREPARE;
    S* messenger = soldier(S::Messenger, 3600);
    messenger->facing = 1;
    messenger->setState(UnitInterface::UnitStateIdle, "", true);
    runSeconds(1.f);
    EXPECT_EQ(messenger->state, UnitInterface::UnitStateIdle);
    EXPECT_FLOAT_EQ(messenger->getPositionX(), 3600.f);

    field()->gameState = BattleField::GAME_STATE_RUNNING;
    runFrames(2);
    EXPECT_EQ(messenger->state, UnitInterface::UnitStateRun);
    messenger->beAttacked(hero(), 10, true, 0);
    EXPECT_EQ(messenger->state, UnitInterface::UnitStateRun) << "a hit never interrupts the messenger";
    runFrames(2);
    EXPECT_EQ(messenger->state, UnitInterface::UnitStateRun) << "a hit does not stop it";

    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    bool attacked = false;
    runUntil(
        [&] {
            // The condition also remembers whether an attack was seen in any frame, since a look
            // at the state at the end would miss one that had come and gone.
            attacked = attacked || messenger->state == UnitInterface::UnitStateAttack;
            return spawner->targetEscaped;
        },
        framesOf(10));
    // The escape is judged by the front edge, x plus half the width, and not by x. It must have
    // reached 3800 but have passed it by less than 40 / 15, about 2.7 px.
    EXPECT_GE(messenger->getPositionX() + messenger->halfWidth, 3800.f);
    EXPECT_LT(messenger->getPositionX() + messenger->halfWidth, 3800.f + 40.f / 15.f);
    EXPECT_FALSE(attacked) << "it never attacks";
    EXPECT_FALSE(spawner->targetDead);
    // Escape and death are separate flags: the escape leaves targetDead off, and a later kill
    // still sets it.
    messenger->beAttacked(hero(), 100000, true, 0);
    EXPECT_TRUE(spawner->targetDead);
}

TEST_F(SoldierArena, ALoopsEndReturnsToIdleByStateAndResetsTheSkeletonsSpeed) {
    constexpr int STEERED_CHAPTER = 2;
    constexpr int STEERED_STAGE = 6;
    struct Case {
        const char* name;
        S::SoldierType kind;
        int state;
        bool furyKill;
        bool steeredStage;
        int stateAfter;
        float speedAfter;
    };
    // The unit's own animation speed; the skeleton plays at 2.0 until the loop ends.
    const float own = 0.8f;
    const float fury = Hero::FURY_KILL_TIME_SCALE;
    const Case cases[] = {
        {"an attack", S::Grunt, UnitInterface::UnitStateAttack, false, false, UnitInterface::UnitStateIdle,
         own},
        {"a hit", S::Grunt, UnitInterface::UnitStateAttacked, false, false, UnitInterface::UnitStateIdle,
         own},
        {"the summoner's casting", S::Mordenvyl, S::SOLDIER_STATE_SKILL, false, false,
         UnitInterface::UnitStateIdle, own},
        {"a skeleton's rising", S::SummonSkeleton, S::SOLDIER_STATE_RISE, false, false,
         UnitInterface::UnitStateIdle, own},
        {"a run goes on", S::Grunt, UnitInterface::UnitStateRun, false, false, UnitInterface::UnitStateRun,
         own},
        {"an attack in the fury kill", S::Grunt, UnitInterface::UnitStateAttack, true, false,
         UnitInterface::UnitStateIdle, fury},
        {"a run in the fury kill", S::Grunt, UnitInterface::UnitStateRun, true, false,
         UnitInterface::UnitStateRun, fury},
        {"the fury kill on a steered stage", S::Grunt, UnitInterface::UnitStateRun, true, true,
         UnitInterface::UnitStateRun, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steered stage is set before the soldier is made, and the ordinary stage is put back
        // for the other cases.
        Player::getInstance()->m_nCurChapter = c.steeredStage ? STEERED_CHAPTER : 1;
        Player::getInstance()->m_nCurStage = c.steeredStage ? STEERED_STAGE : 3;
        hero()->inFuryKill = false;
        S* unit = soldier(c.kind, 1500);
        unit->timeScale = own;
        // The state is entered with the fury kill off, and the flag is raised afterwards, so what
        // is checked is the end of the loop and not the start of the state.
        unit->setState(c.state, S::ARMATURE_STATE[static_cast<size_t>(c.state)], true);
        ASSERT_EQ(unit->state, c.state);
        hero()->inFuryKill = c.furyKill;
        // 2.0 is neither the unit's own 0.8 nor meant as a result, so a skeleton that still plays
        // at it shows that the speed was not reset.
        unit->skeleton->setTimeScale(2.f);
        unit->eventHelper->loopCompleteListener(0, 1);
        EXPECT_EQ(unit->state, c.stateAfter);
        EXPECT_FLOAT_EQ(unit->skeleton->getTimeScale(), c.speedAfter);
        unit->removeNow = true;
    }
    hero()->inFuryKill = false;
}

TEST_F(SoldierArena, OnlyTheArchersAttackEventsSoundAndOnlyOnScreen) {
    struct Case {
        const char* name;
        S::SoldierType kind;
        float x;
        bool sounds;
    };
    const Case cases[] = {
        {"an archer on screen", S::Archer, 500, true},
        {"an archer beyond the screen", S::Archer, 3000, false},
        {"a grunt on screen", S::Grunt, 500, false},
    };
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S* unit = soldier(c.kind, c.x);
        // Sounds requested while the soldier was made are dropped here, so the count below holds
        // just what the event set off.
        audio->clearEvents();
        event(unit, "attack");
        int played = 0;
        for (const engine::AudioEngine::Event& request : audio->getEvents()) {
            if (request.type == engine::AudioEngine::Event::Type::PlayEffect) {
                EXPECT_EQ(request.path, "Audio/BattleField/Soldier/archer_attack.ogg");
                ++played;
            }
        }
        EXPECT_EQ(played, c.sounds ? 1 : 0);
        unit->removeNow = true;
    }
}

// The sprite child of `unit` showing a frame whose name starts with `prefix`; null when none does.
const engine::Sprite* spriteShowing(const engine::Node* unit, const std::string& prefix) {
    for (engine::Node* child : unit->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        // rfind with a start at 0 can match at the beginning alone, which makes this a test for
        // the prefix.
        if (sprite && sprite->getSpriteFrameName().rfind(prefix, 0) == 0) {
            return sprite;
        }
    }
    return nullptr;
}

TEST_F(SoldierArena, TheDeathEffectAndTheFlashKillBloodPlayTheirFramesAndGo) {
    S* grunt = soldier(S::Grunt, 1500);
    grunt->speed = 0;
    const float scale = S::ARMATURE_SCALE[S::Grunt];
    event(grunt, "showDieEffect");
    runFrames(1);
    // The effect hangs on the soldier, so its position and size are scaled by the kind's skeleton
    // scale. It goes behind the body with order -1.
    const engine::Sprite* effect = spriteShowing(grunt, "die_effect0");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(effect->getPositionX(), 250.f * scale);
    EXPECT_FLOAT_EQ(effect->getPositionY(), 5.f * scale);
    EXPECT_FLOAT_EQ(effect->getScale(), 1.1f * scale);
    // With the first frame this is a little over the effect's 0.24 s.
    runSeconds(0.25f);
    EXPECT_EQ(spriteShowing(grunt, "die_effect0"), nullptr) << "taken off after 0.24 s";

    // The elite flag comes before the event because the size of the blood is chosen when it is
    // made. Its height follows the skeleton scale, but the 1.3 is used as it is.
    grunt->setEliteSoldier();
    event(grunt, "showFlashKillBlood");
    runFrames(1);
    const engine::Sprite* blood = spriteShowing(grunt, "flashkill_blood");
    ASSERT_NE(blood, nullptr);
    EXPECT_FLOAT_EQ(blood->getPositionY(), 130.f * scale);
    EXPECT_FLOAT_EQ(blood->getScale(), 1.3f) << "an elite's blood is larger";
    EXPECT_FLOAT_EQ(blood->getAnchorPoint().y, 0.f);
    // One frame and 0.3 s make about 0.317 s, just short of the eight frames' 0.32 s; another 0.1
    // s is well past it.
    runSeconds(0.3f);
    EXPECT_NE(spriteShowing(grunt, "flashkill_blood"), nullptr) << "its eight frames take 0.32 s";
    runSeconds(0.1f);
    EXPECT_EQ(spriteShowing(grunt, "flashkill_blood"), nullptr) << "it goes at the end of its frames";
}

// Deaths at the hero's hand: its rewards, counted once.
class SoldierDeath : public SoldierArena {
protected:
    void SetUp() override {
        SoldierArena::SetUp();
        // The missions are set up before a test reads their counts, as missionCount looks into the
        // list without a check.
        Player::getInstance()->initAchievementMissionFirstTime();
        heroIcon = battleScene()->dashBoard->heroIcon;
        ASSERT_NE(heroIcon, nullptr);
        // At 100 of 1000 hit points the hero has room to be healed, so the amount can be read off
        // exactly.
        hero()->maxHp = 1000;
        hero()->hp = 100;
    }

    S* killByHero(S::SoldierType kind, int32_t maxHp = 500) {
        S* victim = soldier(kind, 1500, maxHp);
        // The damage equals the full hit points and comes from the hero, so one blow kills and the
        // death counts as his. No frame runs here, and the rewards are given before this returns.
        victim->beAttacked(hero(), maxHp, true, 0);
        EXPECT_EQ(victim->hp, 0);
        return victim;
    }

    size_t powerParticles() const {
        size_t count = 0;
        // The sparks are children of the scene, told apart from other particles by the file they
        // were loaded from.
        for (engine::Node* child : battleScene()->getChildren()) {
            const auto* particle = dynamic_cast<const engine::ParticleSystem*>(child);
            count += particle && particle->getFile() == "Battle/FlashKillPower.plist" ? 1 : 0;
        }
        return count;
    }

    int visiblePips() const {
        int visible = 0;
        for (int pip = 1; pip <= Hero::FLASH_KILL_POWER_MAX; ++pip) {
            // The lit marks are looked up by number, from 1 to the most the hero can hold. One
            // that is not found counts as unlit and is not read.
            const engine::ui::Widget* shown = engine::ui::Widget::seekWidgetByName(
                battleScene()->dashBoard->flashPowerBack, "Dash_FlashPower" + std::to_string(pip));
            visible += shown && shown->isVisible() ? 1 : 0;
        }
        return visible;
    }

    engine::Node* heroIcon = nullptr;
};

TEST_F(SoldierDeath, AKillHealsTheHeroCountsMissionsAndEveryFifthGivesACharge) {
    hero()->talentKillHeal = 0.1f;
    // Starting at 3, the first kill makes 4 and gives nothing; the second makes 5, which is turned
    // into one charge and sets the counter back to 0. The healing is a tenth of each victim's hit
    // points: 100 + 50 + 30 = 180.
    hero()->killCounter = 3;
    const int32_t kills = missionCount(Mission::KillSoldiers);
    const int32_t shamans = missionCount(Mission::KillShamans);

    killByHero(S::Grunt, 500);
    EXPECT_EQ(hero()->hp, 150);
    EXPECT_EQ(hero()->killCounter, 4);
    EXPECT_EQ(hero()->flashKillPower, 0);
    EXPECT_EQ(powerParticles(), 0u);
    EXPECT_EQ(missionCount(Mission::KillSoldiers), kills + 1);
    EXPECT_EQ(missionCount(Mission::KillShamans), shamans);

    // A shaman counts for two missions, the one for soldiers and the one for its kind.
    killByHero(S::Shaman, 300);
    EXPECT_EQ(hero()->hp, 180);
    EXPECT_EQ(hero()->killCounter, 0);
    EXPECT_EQ(hero()->flashKillPower, 1);
    EXPECT_EQ(missionCount(Mission::KillSoldiers), kills + 2);
    EXPECT_EQ(missionCount(Mission::KillShamans), shamans + 1);
    EXPECT_EQ(visiblePips(), 1);
    ASSERT_EQ(powerParticles(), 1u) << "a charge gained flies to the hero icon";
    runSeconds(0.6f);
    EXPECT_EQ(powerParticles(), 0u);
    EXPECT_GT(heroIcon->getScale(), 1.f) << "the icon bounces";
    runSeconds(0.2f);
    EXPECT_FLOAT_EQ(heroIcon->getScale(), 1.f);

    // At the cap the fifth kill still resets the counter, but the charge is not raised and no
    // spark flies.
    hero()->flashKillPower = Hero::FLASH_KILL_POWER_MAX;
    hero()->killCounter = 4;
    killByHero(S::Grunt);
    EXPECT_EQ(hero()->killCounter, 0);
    EXPECT_EQ(hero()->flashKillPower, Hero::FLASH_KILL_POWER_MAX);
    EXPECT_EQ(powerParticles(), 0u) << "no charge to show at the cap";
    EXPECT_EQ(visiblePips(), Hero::FLASH_KILL_POWER_MAX);
}

TEST_F(SoldierDeath, ADeathCountsForItsKindsKillAndChaseGoalsAndForTheElitesOnce) {
    // The common setup caches the soldiers' skeletons but not the pig's.
    UnitInterface::addSpine2Cache(SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
    using Stage = StageConfigBaseInfor;
    struct Case {
        const char* name;
        S::SoldierType kind;
        bool elite;
        bool pigOfAnEliteArcher;
        Stage::StageGoalType goal;
        int32_t goalKind;
        int32_t counted;
    };
    const Case cases[] = {
        {"a grunt, kill goal of grunts", S::Grunt, false, false, Stage::GoalKillEnemies, S::Grunt, 1},
        {"a grunt, chase goal of grunts", S::Grunt, false, false, Stage::GoalChaseMessenger, S::Grunt, 1},
        {"a grunt, kill goal of archers", S::Grunt, false, false, Stage::GoalKillEnemies, S::Archer, 0},
        {"a grunt, kill goal of elites", S::Grunt, false, false, Stage::GoalKillEnemies,
         S::ELITE_SOLDIER_KIND, 0},
        {"an elite grunt, kill goal of elites", S::Grunt, true, false, Stage::GoalKillEnemies,
         S::ELITE_SOLDIER_KIND, 1},
        {"an elite grunt, kill goal of grunts", S::Grunt, true, false, Stage::GoalKillEnemies, S::Grunt, 1},
        {"the messenger, chase goal", S::Messenger, false, false, Stage::GoalChaseMessenger, S::Messenger, 1},
        {"a pig, kill goal of its archer", S::Grunt, false, true, Stage::GoalKillEnemies, S::Archer, 1},
        {"a pig, kill goal of elites", S::Grunt, false, true, Stage::GoalKillEnemies, S::ELITE_SOLDIER_KIND,
         1},
        {"a pig, kill goal of grunts", S::Grunt, false, true, Stage::GoalKillEnemies, S::Grunt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new goal starts without progress, so each case counts its own victim alone.
        field()->curGoal = Stage::StageGoal{c.goal, c.goalKind, 100, nullptr, 0};
        S* victim = nullptr;
        if (c.pigOfAnEliteArcher) {
            SmallPig* pig = SmallPig::create();
            ASSERT_NE(pig, nullptr);
            pig->setOriginRecord({50, S::Archer, true});
            field()->addUnit2BattleField(pig, 1500, 0);
            victim = pig;
        } else {
            victim = soldier(c.kind, 1500, 100);
            if (c.elite) {
                victim->setEliteSoldier();
            }
        }
        // Three deadly strikes, two by blows and one by the flash kill, must add up to one death.
        // A pig is counted as the elite archer in its record and not as a grunt.
        victim->beAttacked(hero(), 100000, true, 0);
        victim->beAttacked(hero(), 100000, true, 0);
        victim->attackedByFlashKill();
        EXPECT_EQ(field()->curGoal.progress, c.counted);
        if (c.elite) {
            EXPECT_FALSE(victim->hpBarAlwaysShown);
        }
        // Two seconds let the body leave before the next case begins.
        runSeconds(2.f);
    }
}

TEST_F(SoldierDeath, QuickChargingTakesFourKills) {
    // With the quick charge the threshold drops from five kills to four, and the counter returns
    // to 0 in the same way.
    hero()->quickFlashKillCharge = true;
    for (int kill = 0; kill < 4; ++kill) {
        killByHero(S::Grunt);
    }
    EXPECT_EQ(hero()->flashKillPower, 1);
    EXPECT_EQ(hero()->killCounter, 0);
}

TEST_F(SoldierDeath, ASoldierDiesOnceWhateverStrikesItAfterwards) {
    hero()->talentKillHeal = 0.1f;
    const int32_t kills = missionCount(Mission::KillSoldiers);
    S* victim = soldier(S::Grunt, 1500, 500);
    // The mark is set so that the flash kill can be seen to clear it.
    victim->setOneKillState(true);
    victim->attackedByFlashKill();
    EXPECT_EQ(victim->hp, 0);
    EXPECT_EQ(victim->state, 8) << "the flash kill's own death";
    EXPECT_EQ(victim->getArmatureAnimationName(), "dead2");
    EXPECT_FALSE(victim->oneKillState);
    EXPECT_EQ(hero()->killCounter, 1);

    // Each of these takes a different way into the death: a blow, a second flash kill and the
    // death step itself. None may heal, count or change the animation again, so the hero stays at
    // 100 + 50.
    victim->beAttacked(hero(), 100, true, 0);
    victim->attackedByFlashKill();
    victim->deadAfterAttacked();
    EXPECT_EQ(victim->hp, 0);
    EXPECT_EQ(victim->state, 8);
    EXPECT_EQ(hero()->killCounter, 1);
    EXPECT_EQ(hero()->hp, 150);
    EXPECT_EQ(missionCount(Mission::KillSoldiers), kills + 1);
}

TEST_F(SoldierDeath, WithoutTheHeroADeathRewardsNobody) {
    struct Case {
        const char* name;
        int32_t chapter;
        int32_t stage;
        bool heroGone;
    };
    // The case without a hero must come last, because the pointer stays null once it has been
    // cleared.
    const Case cases[] = {
        {"a stage where an assisting hero is steered", 2, 6, false},
        {"no hero at all", 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::getInstance()->m_nCurChapter = c.chapter;
        Player::getInstance()->m_nCurStage = c.stage;
        if (c.heroGone) {
            Hero::s_ptrHero = nullptr;
        }
        const int32_t kills = missionCount(Mission::KillSoldiers);
        // At 4 one more counted kill would give a charge and reset the counter, so an unchanged 4
        // shows that nothing was counted. hero() still leads to the arena's hero after the global
        // pointer is gone, and its counter can be read.
        hero()->killCounter = 4;
        field()->curGoal =
            StageConfigBaseInfor::StageGoal{StageConfigBaseInfor::GoalKillEnemies, S::Grunt, 100, nullptr, 0};
        S* victim = soldier(S::Grunt, 1500);
        victim->beAttacked(hero(), 1000, true, 0);
        EXPECT_EQ(victim->state, UnitInterface::UnitStateDead);
        EXPECT_EQ(hero()->killCounter, 4);
        EXPECT_EQ(missionCount(Mission::KillSoldiers), kills);
        EXPECT_EQ(field()->curGoal.progress, 1) << "the goals count all the same";
        runSeconds(1.f);
    }
}

// The "StartOneKill" event's marks for the hero's flash kill.
class SoldierMarks : public SoldierArena {
protected:
    void SetUp() override {
        SoldierArena::SetUp();
        // This meets what a mark needs: a charge to spend, a hero who is attacking, and a soldier
        // last struck by him. The tests then take away one condition at a time.
        hero()->flashKillPower = 1;
        hero()->state = UnitInterface::UnitStateAttack;
        grunt = soldier(S::Grunt, 1500, 1000);
        grunt->speed = 0;
        grunt->lastAttacker = hero();
    }

    // Marks given over `calls` events, the mark taken off again after each.
    int marksOver(int calls) {
        int marks = 0;
        for (int call = 0; call < calls; ++call) {
            event(grunt, "StartOneKill");
            // The mark is counted and then taken off, so that the next event starts from an
            // unmarked soldier.
            marks += grunt->oneKillState ? 1 : 0;
            grunt->setOneKillState(false);
        }
        // A mark slows the scheduler down, so normal speed is restored before the test goes on.
        director->getScheduler()->setTimeScale(1.f);
        return marks;
    }

    S* grunt = nullptr;
};

TEST_F(SoldierMarks, AboutOneEventInFourMarksAndTheChanceClosesASecondLater) {
    // At one in four, 400 events give 100 marks on average with a spread of about 8.7. The bounds
    // lie 40 away on either side, more than four times that spread, so chance alone will hardly
    // break them.
    const int marks = marksOver(400);
    EXPECT_GT(marks, 60);
    EXPECT_LT(marks, 140);

    while (!grunt->oneKillState) {
        event(grunt, "StartOneKill");
    }
    EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), Hero::FLASH_KILL_TIME_SCALE);
    EXPECT_TRUE(battleScene()->isForwardButtonEffectOn());
    runFrames(1);
    EXPECT_TRUE(grunt->hintImage->isVisible()) << "the mark shows while the hero could strike";
    // The two checks lie on either side of one second: marked after about 0.9 s, unmarked 0.2 s
    // later. The time scale returns with the end of the mark, and the hint image follows a frame
    // later.
    runSeconds(0.9f);
    EXPECT_TRUE(grunt->oneKillState);
    runSeconds(0.2f);
    EXPECT_FALSE(grunt->oneKillState);
    EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), 1.f);
    runFrames(1);
    EXPECT_FALSE(grunt->hintImage->isVisible());
}

TEST_F(SoldierMarks, ThornsStruckBackBlockOneMark) {
    // The flag is used up by one event: it blocks the mark and clears itself. Of the hundred
    // events after it about 25 should mark.
    grunt->addOnMark = true;
    event(grunt, "StartOneKill");
    EXPECT_FALSE(grunt->oneKillState);
    EXPECT_FALSE(grunt->addOnMark);
    EXPECT_GT(marksOver(100), 0) << "the next events can mark it";
}

TEST_F(SoldierMarks, NoMarkUnlessTheHeroCouldStrike) {
    struct Case {
        const char* name;
        std::function<void(Hero&)> change;
    };
    const Case cases[] = {
        {"no charge", [](Hero& h) { h.flashKillPower = 0; }},
        {"not attacking", [](Hero& h) { h.state = UnitInterface::UnitStateRun; }},
        {"in the fury kill", [](Hero& h) { h.inFuryKill = true; }},
        {"the heavy third hit", [](Hero& h) { h.isHeavyAttack = true; }},
        {"the suit attack", [](Hero& h) { h.isBrassKnightAttack = true; }},
        {"the first stage reached", [](Hero&) { Player::getInstance()->m_nStage = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One condition is broken at a time and restored below. With all of them met, 100 events
        // would give about 25 marks, so 0 is no accident.
        c.change(*hero());
        EXPECT_EQ(marksOver(100), 0);
        hero()->flashKillPower = 1;
        hero()->state = UnitInterface::UnitStateAttack;
        hero()->inFuryKill = hero()->isHeavyAttack = hero()->isBrassKnightAttack = false;
        Player::getInstance()->m_nStage = 3;
    }
    Hero::s_ptrHero = nullptr;
    EXPECT_EQ(marksOver(100), 0) << "no hero, no mark";
}

TEST_F(SoldierMarks, TheFlashKillLessonMarksEveryTimeAndPausesWithTheTutorialUp) {
    Player* player = Player::getInstance();
    // With this lesson bit set and stage 2 reached, chance plays no part: 20 events give 20 marks.
    // Without a guide layer the game is not paused.
    player->m_nGuideStep2 = 1u << 1;
    player->m_nStage = 2;
    EXPECT_EQ(marksOver(20), 20);
    EXPECT_FALSE(director->isPaused());

    engine::RefPtr<GuideLayer> guide = GuideLayer::create();
    // The tutorial is made known through the global pointer, and the same event now also pauses
    // the director. The pointer is released at the end so that it does not reach into other tests.
    GuideLayer::s_ptrGuideLayer = guide.get();
    event(grunt, "StartOneKill");
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(grunt->oneKillState);
    GuideLayer::s_ptrGuideLayer.reset();
}

TEST_F(SoldierMarks, EventsActByTheFirstKeyTheirNameContains) {
    ArenaUnit* ally = standingAlly(1400, 1000, 0);
    // The target is found first, because the attack event strikes the target the soldier already
    // has.
    ASSERT_TRUE(grunt->findAttackTarget(-1, false));
    ASSERT_EQ(grunt->target.get(), ally);

    // The name holds both skill and Attack, yet it summons and does not strike. The event's name
    // decides this and not the kind, as even a grunt raises a skeleton.
    event(grunt, "skillAttack");
    EXPECT_EQ(ally->hp, 1000) << "a summon, no hit";
    EXPECT_EQ(soldiersOfKind(S::SummonSkeleton).size(), 1u);
    EXPECT_FALSE(grunt->attackReady);

    // Readiness is given back so that the second event can be seen to take it away again. The name
    // merely has to contain the key, so the words around it do no harm.
    grunt->attackReady = true;
    event(grunt, "heavy_attack_2");
    EXPECT_EQ(ally->hp, 1000 - grunt->attackPower);
    EXPECT_FALSE(grunt->attackReady);

    event(grunt, "showDieEffect");
    event(grunt, "Attack");
    EXPECT_EQ(ally->hp, 1000 - grunt->attackPower) << "keys are case-sensitive";
}

} // namespace
