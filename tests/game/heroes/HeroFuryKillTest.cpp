// The hero's fury kill on a running battle (the cover, the frozen field, the slices' damage, the
// restoring) and the BrassKnight set's Vanguards.
#include "HeroFieldFixture.h"

#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Zorvuntar.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Skill.h"
#include "support/TestBoss.h"

#include <cstdio>

namespace {

class HeroFuryKill : public herotest::HeroField {
protected:
    // The swipe point on the unit's body, as the battle scene's touches leave it.
    void swipeAcross(const UnitInterface* unit, int swipes) {
        const engine::Vec2 world = unit->getParent()->convertToWorldSpace(unit->getPosition());
        for (int i = 0; i < swipes; ++i) {
            hero()->furySwipeId += 1;
            battleScene()->slicePoint = world + engine::Vec2(0, 40);
            runFrames(1);
        }
        battleScene()->slicePoint = engine::Vec2(-1000, -1000);
    }
    engine::Node* cover() const { return field()->getChildByName(Hero::FURY_KILL_COVER_LAYER_NAME); }
};

// A hero of attack 120 slices three soldiers on screen 6, 0 and 3 times; one off screen holds slices
// from before. Each sliced one on screen takes attack x slices / 12 at the slash; the course lasts the
// swipe phase (9 s and the talent's) and 0.5 s; the gauge restarts where the suit says.
TEST_F(HeroFuryKill, TheSlashDealsEachSlicedEnemyOnScreenItsShareAndTheFieldComesBack) {
    struct Case {
        const char* label;
        int32_t talentSeconds;
        float gaugeStart;
    };
    const Case cases[] = {{"plain", 0, 0.f}, {"three talent seconds and the BrassKnight pair", 3, 20.f}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        TearDown();
        SetUp();
        Hero* player = placeHero(200);
        ASSERT_NE(player, nullptr);
        player->attackPower = 120;
        player->talentFuryKillTime = row.talentSeconds;
        player->furyGaugeStart = row.gaugeStart;
        Soldier* six = grunt(500, 1000);
        Soldier* none = grunt(650, 1000);
        Soldier* three = grunt(800, 1000);
        Soldier* away = grunt(3500, 1000);
        runFrames(2);
        ASSERT_TRUE(six->isUnitInScreen(0) && none->isUnitInScreen(0) && three->isUnitInScreen(0));
        ASSERT_FALSE(away->isUnitInScreen(0));
        away->furySliceCount = 4;

        const unsigned int start = frameNumber();
        player->setFuryKill();
        const engine::Node* darkening = cover();
        ASSERT_NE(darkening, nullptr);
        const int lowest = std::min(
            {six->getLocalZOrder(), none->getLocalZOrder(), three->getLocalZOrder(), away->getLocalZOrder()});
        EXPECT_EQ(darkening->getLocalZOrder(), lowest - 1);
        EXPECT_FALSE(player->isVisible());
        for (const Soldier* unit : {six, none, three, away}) {
            EXPECT_FLOAT_EQ(unit->skeleton->getTimeScale(), Hero::FURY_KILL_TIME_SCALE);
            EXPECT_EQ(unit->state, UnitInterface::UnitStateIdle);
        }
        const int32_t heroHp = player->hp;
        player->beAttacked(six, 500, true, 0);
        EXPECT_EQ(player->hp, heroHp) << "a hit on the hidden hero is dropped";

        player->furySlicing = true; // the HUD's banner has ended
        swipeAcross(six, 6);
        swipeAcross(three, 3);
        EXPECT_EQ(six->furySliceCount, 6);
        EXPECT_EQ(three->furySliceCount, 3);
        EXPECT_EQ(none->furySliceCount, 0);

        const float slicing = DashBoard::FURY_SLICE_TIME + static_cast<float>(row.talentSeconds);
        runUntil([player] { return !player->furySlicing; }, framesOf(slicing + 1.f));
        EXPECT_NEAR(static_cast<float>(frameNumber() - start), static_cast<float>(framesOf(slicing)), 1.f)
            << "the slicing ends 9 s and the talent's after the start";
        runFrames(2);
        for (const Soldier* unit : {six, none, three}) {
            EXPECT_EQ(unit->state, UnitInterface::UnitStateAttacked);
            EXPECT_EQ(unit->skeleton->getColor(), engine::Color3B(233, 11, 11));
        }
        EXPECT_NE(away->skeleton->getColor(), engine::Color3B(233, 11, 11));
        EXPECT_EQ(six->hp, 1000) << "nothing is dealt before the slash";

        runSeconds(0.5f + 13.f / 30.f + 0.02f);
        EXPECT_EQ(six->hp, 1000 - 60);
        EXPECT_EQ(none->hp, 1000);
        EXPECT_EQ(three->hp, 1000 - 30);
        EXPECT_EQ(away->hp, 1000) << "off screen, its slices count for nothing";
        runFrames(2);
        EXPECT_FALSE(player->inFuryKill);
        EXPECT_TRUE(player->isVisible());
        EXPECT_EQ(cover(), nullptr);
        for (const Soldier* unit : {six, none, three, away}) {
            EXPECT_FLOAT_EQ(unit->skeleton->getTimeScale(), unit->timeScale);
            EXPECT_EQ(unit->furySliceId, 0);
        }
        EXPECT_NEAR(battleScene()->dashBoard->getFuryPercent(), row.gaugeStart, 0.5f);
    }
}

// The host's dump tells the fury kill: the dark cover over the field, the hidden hero, the slowed
// skeletons, and after it the HUD's gauge filling again from the suit's start.
TEST_F(HeroFuryKill, TheDumpShowsTheCoverTheHiddenHeroTheSlowedSkeletonsAndTheGauge) {
    Hero* player = placeHero(200);
    ASSERT_NE(player, nullptr);
    player->furyGaugeStart = 20.f;
    Soldier* target = grunt(500, 1000);
    runFrames(2);
    player->setFuryKill();
    runFrames(1);
    const engine::Node* root = battleScene();
    EXPECT_TRUE(dumpShows(root, "LayerColor name=\"FuryKillCoverLayer\" pos=0,0 visible color=0,0,0 "
                                "opacity=160 size=10000x1000"));
    EXPECT_NE(host::dumpTree(player).front().find(" hidden"), std::string::npos);
    EXPECT_NE(host::dumpTree(target->skeleton.get()).front().find("timeScale=0.33"), std::string::npos);

    player->furySlicing = true;
    runUntil([player] { return !player->inFuryKill; }, framesOf(11.f));
    runFrames(1);
    EXPECT_FALSE(dumpShows(root, "FuryKillCoverLayer"));
    EXPECT_NE(host::dumpTree(player).front().find(" visible"), std::string::npos);
    char ownScale[32];
    std::snprintf(ownScale, sizeof ownScale, "timeScale=%g", target->timeScale);
    EXPECT_NE(host::dumpTree(target->skeleton.get()).front().find(ownScale), std::string::npos);
    const std::string gauge = host::dumpTree(battleScene()->dashBoard->furyGauge).front();
    const size_t percent = gauge.find(" percent=");
    ASSERT_NE(percent, std::string::npos) << gauge;
    EXPECT_NEAR(std::stof(gauge.substr(percent + 9)), 20.f, 0.5f) << gauge;
}

// The slices are spent on their strike: a later fury kill without a swipe deals nothing.
TEST_F(HeroFuryKill, ASecondFuryKillDoesNotStrikeWithTheFirstOnesSlices) {
    Hero* player = placeHero(200);
    ASSERT_NE(player, nullptr);
    player->attackPower = 120;
    Soldier* target = grunt(500, 1000);
    runFrames(2);
    player->setFuryKill();
    player->furySlicing = true;
    swipeAcross(target, 6);
    runUntil([player] { return !player->inFuryKill; }, framesOf(11.f));
    ASSERT_EQ(target->hp, 1000 - 60);

    player->setFuryKill();
    player->furySlicing = true;
    runUntil([player] { return !player->inFuryKill; }, framesOf(11.f));
    EXPECT_EQ(target->hp, 1000 - 60);
}

// A boss takes its share and steps its attack order back; the lich counts the slices against its
// shield and keeps its hit points.
TEST_F(HeroFuryKill, ABossStepsBackAfterItsShareAndTheLichTakesItsSlicesOnItsShield) {
    Hero* player = placeHero(200);
    ASSERT_NE(player, nullptr);
    player->attackPower = 120;
    cacheSkeleton(testsupport::TestBoss::SKELETON, testsupport::TestBoss::SCALE);
    testsupport::TestBoss* boss = place(testsupport::TestBoss::create(), 500);
    cacheSkeleton(Boss::SPINE_RES[Boss::ZorvuntarType], Boss::ARMATURE_SCALE[Boss::ZorvuntarType]);
    auto* lich = place(dynamic_cast<Zorvuntar*>(Boss::createBoss(Boss::ZorvuntarType, false)), 800);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(lich, nullptr);
    boss->speed = lich->speed = 0;
    runFrames(2);
    boss->cyclePosition = 3;
    lich->cyclePosition = 3;
    lich->powerPoints = 100;
    player->setFuryKill();
    player->furySlicing = true;
    swipeAcross(boss, 12);
    swipeAcross(lich, 5);
    runUntil([player] { return !player->inFuryKill; }, framesOf(11.f));
    EXPECT_EQ(boss->hp, boss->maxHp - 120);
    EXPECT_EQ(boss->cyclePosition, 2);
    EXPECT_EQ(lich->hp, lich->maxHp);
    EXPECT_EQ(lich->powerPoints, 100 - 2 * 5);
    EXPECT_EQ(lich->cyclePosition, 3);
}

TEST_F(HeroFuryKill, WithoutEnemiesTheCoverLiesAt9997) {
    Hero* player = placeHero(200);
    ASSERT_NE(player, nullptr);
    runFrames(1);
    player->setFuryKill();
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->getLocalZOrder(), 9997);
}

// The BrassKnight four-piece Vanguards: made hidden once the mirror skill and the assisting heroes are
// enough; a fifth unit of the player's side plays them once; the strike hits every enemy on screen and
// the enemy fort in reach; the movement's end hides them.
class Vanguards : public HeroFuryKill {
protected:
    void SetUp() override {
        HeroFuryKill::SetUp();
        auto* armatures = engine::ArmatureDataManager::getInstance();
        armatures->addArmatureFileInfo("Battle/vanguards1.ExportJson");
        armatures->addArmatureFileInfo("Battle/vanguards2.ExportJson");
    }
    // A hero with the Vanguards whose mirror skill is unlocked at `level`.
    Hero* vanguardsHero(int32_t level) {
        Hero* player = placeHero(200);
        if (!player) {
            return nullptr;
        }
        player->vanguardsEnabled = true;
        player->level = 40;
        for (Skill& skill : Player::getInstance()->m_vSkills) {
            if (skill.type == Skill::MirrorMaster) {
                skill.level = level;
            }
        }
        return player;
    }
    // The number of mirror clones and assisting heroes of the profile at mirror level `level`.
    static int crewAt(int32_t level) {
        return HeroData::MirrorMaster_EFFECT[static_cast<size_t>(level - 1)].cloneCount +
               static_cast<int>(Player::getInstance()->m_vMentorInfos.size());
    }
};

TEST_F(Vanguards, AreMadeHiddenOnlyWithACrewOfMoreThanFour) {
    int32_t small = 0;
    int32_t large = 0;
    for (int32_t level = 1; level <= HeroData::MAX_SKILL_LEVEL; ++level) {
        if (crewAt(level) <= 4) {
            small = level;
        } else if (large == 0) {
            large = level;
        }
    }
    ASSERT_GT(large, 0) << "no mirror level gives the crew";
    if (small > 0) {
        Hero* player = vanguardsHero(small);
        ASSERT_NE(player, nullptr);
        runFrames(2);
        EXPECT_FALSE(player->vanguardsFigureA);
        TearDown();
        SetUp();
    }
    Hero* player = vanguardsHero(large);
    ASSERT_NE(player, nullptr);
    runFrames(2);
    ASSERT_TRUE(player->vanguardsFigureA);
    ASSERT_TRUE(player->vanguardsFigureB);
    EXPECT_EQ(player->vanguardsFigureA->getParent(), field());
    EXPECT_EQ(player->vanguardsFigureA->getLocalZOrder(), 65534);
    const engine::Sprite* front = battleScene()->frontLayer; // the bare battle has no background layers
    EXPECT_EQ(player->vanguardsFigureB->getLocalZOrder(), front ? front->getLocalZOrder() : 0);
    EXPECT_FALSE(player->vanguardsFigureA->isVisible());
    EXPECT_FALSE(player->vanguardsFigureB->isVisible());
}

TEST_F(Vanguards, AFifthUnitPlaysThemOnceTheirStrikeHitsTheScreenAndTheFortAndTheirEndHidesThem) {
    int32_t level = HeroData::MAX_SKILL_LEVEL;
    ASSERT_GT(crewAt(level), 4);
    Hero* player = vanguardsHero(level);
    ASSERT_NE(player, nullptr);
    Soldier* near = grunt(600, 20000);
    Soldier* far = grunt(3500, 20000);
    runFrames(2);
    ASSERT_TRUE(player->vanguardsFigureA);
    std::vector<testsupport::ArenaUnit*> crowd;
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(placeBystander(false, 150.f + 10.f * static_cast<float>(i), 1000));
    }
    audio()->clearEvents();
    runFrames(1);
    EXPECT_TRUE(player->vanguardsFigureA->isVisible());
    EXPECT_TRUE(player->vanguardsFigureB->isVisible());
    EXPECT_EQ(audio()->countEffectPlays("Audio/BattleField/Battle/TheVanguards.ogg"), 1u);

    // The strike, as the figure's frame event delivers it: the enemies on screen, not the fort far off.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "UI/Battle/BattleBG/1/BattleBg1-1.plist");
    field()->createFort();
    ASSERT_NE(field()->enemyFort.get(), nullptr);
    const int32_t fortHp = field()->enemyFort->hp;
    player->frameEvent4Vanguards(nullptr, "vanguards", 45, 45);
    EXPECT_EQ(near->hp, 20000 - 5000);
    EXPECT_EQ(far->hp, 20000);
    EXPECT_EQ(field()->enemyFort->hp, fortHp) << "the fort stands out of reach";
    // Near the fort the strike reaches it.
    player->setPositionX(field()->enemyFort->getPositionX() - 400.f);
    player->frameEvent4Vanguards(nullptr, "vanguards", 45, 45);
    EXPECT_LT(field()->enemyFort->hp, fortHp);
    player->setPositionX(200.f);

    player->animationEvent4Vanguards(player->vanguardsFigureA.get(), engine::MovementEventType::COMPLETE,
                                     "vanguards1");
    EXPECT_FALSE(player->vanguardsFigureA->isVisible());
    EXPECT_FALSE(player->vanguardsFigureB->isVisible());

    runFrames(2);
    EXPECT_FALSE(player->vanguardsFigureA->isVisible()) << "the crowd still stands: they play once";
    crowd.back()->hp = 0;
    runFrames(3);
    EXPECT_FALSE(player->vanguardsTriggered) << "back to four re-arms them";
}

} // namespace
