// The hero's skills in battle, from the skill's state and the skeleton's skill-attack events through the
// hero's listener: the hit windows and damages of each kind, the WhirlWind's thirty hits and their
// effects, the RushKill's single hit and final push, the heal, the HillMash bolt, the mirror clones and
// the SoulSwallow's freeze, pull and release; and the MirrorMaster's menu showcase.
#include "engine/scene/ParticleSystem.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/HeroFieldFixture.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Skill.h"
#include "game/services/RandomScript.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "support/ArenaUnit.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using herotest::event;
using herotest::HeroField;
using herotest::loopEnd;
using testsupport::ArenaUnit;

constexpr float HERO_X = 400.f;
constexpr float ENEMY_HALF_WIDTH = 20.f;
constexpr int32_t ENEMY_HP = 100000;

class SkillField : public HeroField {
protected:
    void SetUp() override {
        HeroField::SetUp();
        caster = placeHero(HERO_X);
        ASSERT_NE(caster, nullptr);
    }
    void TearDown() override {
        Util::scriptRandom({});
        HeroField::TearDown();
    }

    // The profile's record of `kind` at `level`.
    static Skill& record(Skill::SkillType kind, int32_t level = 1) {
        for (Skill& skill : Player::getInstance()->m_vSkills) {
            if (skill.type == kind) {
                skill.level = level;
                return skill;
            }
        }
        Player::getInstance()->m_vSkills.emplace_back(kind, level, -1);
        return Player::getInstance()->m_vSkills.back();
    }

    // The hero plays the kind's skill state, as the HUD's button puts it there.
    // Its skeleton stands still: the test fires the events (the stand-in animation carries its own).
    void cast(Skill::SkillType kind) { castBy(caster, kind); }
    static void castBy(Hero* hero, Skill::SkillType kind) {
        const int32_t state = Skill::s_vHeroState[static_cast<size_t>(kind)];
        hero->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
        ASSERT_EQ(hero->state, state);
        hero->skeleton->setTimeScale(0.f);
    }

    static Fort* fortAt(float x, int32_t hitPoints) {
        Fort* fort = Fort::create(Fort::EnemyFortType);
        fort->maxHp = fort->hp = hitPoints;
        fort->setContentSize(engine::Size(200, 300));
        fort->setPosition(x, 145);
        return fort;
    }

    // A still enemy whose near edge lies `distance` px from x (signed: right of x when positive).
    ArenaUnit* enemyAt(float x, float distance) {
        const float centre = distance >= 0.f ? x + distance + ENEMY_HALF_WIDTH : x + distance - ENEMY_HALF_WIDTH;
        ArenaUnit* unit = placeBystander(true, centre, ENEMY_HP);
        if (unit) {
            unit->halfWidth = ENEMY_HALF_WIDTH;
        }
        return unit;
    }

    static int32_t lost(const UnitInterface* unit) { return unit->maxHp - unit->hp; }

    Hero* caster = nullptr;
};

// At level 1 the WhirlWind's effect is 221: 30 hits of 7 on each enemy whose near edge lies within 150 px
// of the hero on either side.
TEST_F(SkillField, TheWhirlWindStrikesThirtyTimesWithin150PxEitherSide) {
    record(Skill::WhirlWind).eventCount = 0;
    ASSERT_EQ(record(Skill::WhirlWind).getCurrentEffect(), 221);
    ArenaUnit* right = enemyAt(HERO_X, 150.f);
    ArenaUnit* left = enemyAt(HERO_X, -150.f);
    ArenaUnit* beyondRight = enemyAt(HERO_X, 151.f);
    ArenaUnit* beyondLeft = enemyAt(HERO_X, -151.f);
    ASSERT_TRUE(right && left && beyondRight && beyondLeft);
    cast(Skill::WhirlWind);
    for (int hit = 0; hit < 30; ++hit) {
        event(caster, "skillAttack");
    }
    EXPECT_EQ(lost(right), 30 * 7);
    EXPECT_EQ(lost(left), 30 * 7);
    EXPECT_EQ(lost(beyondRight), 0);
    EXPECT_EQ(lost(beyondLeft), 0);
    EXPECT_FALSE(caster->skillHitVariant);
    loopEnd(caster);
    EXPECT_EQ(caster->state, Hero::UnitStateIdle);
    EXPECT_EQ(record(Skill::WhirlWind).eventCount, 0);
}

// A skill hit shows its effect: never in the HayCutter, always in the other skills, and in the WhirlWind
// only when a fresh draw of 3..10 divides its event count.
TEST_F(SkillField, OnlySomeWhirlWindHitsShowTheirEffect) {
    struct Row {
        Skill::SkillType kind;
        int32_t eventCount;
        int draw; // 0: no draw made
        bool shown;
    };
    const Row rows[] = {
        {Skill::WhirlWind, 0, 7, true},   {Skill::WhirlWind, 20, 10, true}, {Skill::WhirlWind, 20, 3, false},
        {Skill::WhirlWind, 9, 3, true},   {Skill::WhirlWind, 29, 10, false}, {Skill::HayCutter, 0, 0, false},
        {Skill::VORNASKE, 1, 0, true},    {Skill::RushKill, 5, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " at event " + std::to_string(row.eventCount));
        cast(row.kind);
        record(row.kind).eventCount = row.eventCount;
        Util::scriptRandom(row.draw ? std::vector<int>{row.draw} : std::vector<int>{3});
        EXPECT_EQ(caster->shouldEnemyShowAttackedEffect(), row.shown);
        EXPECT_EQ(Util::scriptedRandomLeft(), row.draw ? 0u : 1u);
        Util::scriptRandom({});
    }
}

// Each kind's window for the event it is at, and its damage at level 1. Distances are to the enemy's
// near edge from the hero's x (the RushKill's ordinary hits: from its front, x + half width). An event
// past a kind's windows uses its last window.
TEST_F(SkillField, EachKindStrikesInTheWindowOfItsEventWithItsShareOfTheEffect) {
    struct Row {
        Skill::SkillType kind;
        const char* name;
        int32_t eventCount;
        float distance;
        int32_t damage; // 0: out of the window
    };
    const Row rows[] = {
        {Skill::WhirlWind, "skillAttack", 12, 150.f, 7},
        {Skill::RushKill, "skillAttackRushKill", 3, 0.f, 1112 / 13},
        {Skill::RushKill, "skillAttackRushKill", 3, 450.f, 1112 / 13},
        {Skill::RushKill, "skillAttackRushKill", 3, 451.f, 0},
        {Skill::RushKill, "skillAttackRushKill", 3, -1.f, 0},
        {Skill::RushKill, "skillAttackRushKillEnd", 12, 450.f, 1112 / 13},
        {Skill::VORNASKE, "skillAttack", 0, -120.f, 71},
        {Skill::VORNASKE, "skillAttack", 0, -121.f, 0},
        {Skill::VORNASKE, "skillAttack", 0, 899.f, 71},
        {Skill::VORNASKE, "skillAttack", 0, 900.f, 0},
        {Skill::VORNASKE, "skillAttack", 1, -303.f, 71},
        {Skill::VORNASKE, "skillAttack", 1, 715.f, 71},
        {Skill::VORNASKE, "skillAttack", 1, 716.f, 0},
        {Skill::VORNASKE, "skillAttack", 2, 300.f, 71},
        {Skill::VORNASKE, "skillAttack", 2, -1.f, 0},
        {Skill::VORNASKE, "skillAttack", 3, 300.f, 71}, // past the windows: the last one
        {Skill::VORNASKE, "skillAttack", 3, 301.f, 0},
        {Skill::HayCutter, "skillAttack", 1, 600.f, 382},
        {Skill::HayCutter, "skillAttack", 2, 600.f, 382},
        {Skill::HayCutter, "skillAttack", 2, 601.f, 0},
        {Skill::SoulSwallow, "skillAttack", 2, 200.f, 472},
        {Skill::SoulSwallow, "skillAttack", 2, 201.f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + row.name + " at event " + std::to_string(row.eventCount) +
                     ", " + std::to_string(row.distance) + " px");
        cast(row.kind);
        record(row.kind).eventCount = row.eventCount;
        const bool fromFront = row.kind == Skill::RushKill && std::string(row.name) != "skillAttackRushKillEnd";
        ArenaUnit* enemy = enemyAt(HERO_X + (fromFront ? caster->halfWidth : 0.f), row.distance);
        ASSERT_NE(enemy, nullptr);
        event(caster, row.name);
        EXPECT_EQ(lost(enemy), row.damage);
        EXPECT_EQ(record(row.kind).eventCount, row.eventCount + 1);
        caster->setState(Hero::UnitStateIdle, "", true);
        enemy->removeNow = true;
        runFrames(1);
    }
}

// The RushKill's ordinary hit takes only the first enemy by left edge (the list is sorted so); its end
// strikes all in the window and pushes them back 170 px, but never a totem or a boss of a hook stage.
TEST_F(SkillField, TheRushKillHitsTheFirstByLeftEdgeAndItsEndPushesBackAllButTotemsAndHookBosses) {
    const float front = HERO_X + caster->halfWidth;
    ArenaUnit* far = enemyAt(front, 300.f);
    ArenaUnit* near = enemyAt(front, 100.f);
    ASSERT_TRUE(far && near);
    cast(Skill::RushKill);
    event(caster, "skillAttackRushKillBegin");
    EXPECT_EQ(lost(near), 85);
    EXPECT_EQ(lost(far), 0);
    EXPECT_EQ(field()->enemyUnits.front(), near);
    EXPECT_TRUE(caster->skillHitVariant);

    ArenaUnit* totem = enemyAt(HERO_X, 200.f);
    ASSERT_NE(totem, nullptr);
    totem->isTotem = true;
    const float nearX = near->getPositionX();
    const float totemX = totem->getPositionX();
    event(caster, "skillAttackRushKillEnd");
    EXPECT_EQ(lost(far), 85);
    EXPECT_EQ(lost(totem), 85);
    runSeconds(0.2f);
    EXPECT_FLOAT_EQ(near->getPositionX(), nearX + 5.f + 170.f) << "the first hit's push, then the end's";
    EXPECT_FLOAT_EQ(totem->getPositionX(), totemX);

    ArenaUnit* boss = enemyAt(HERO_X, 250.f);
    ASSERT_NE(boss, nullptr);
    boss->isBoss = true;
    EXPECT_TRUE(Skill::canUnitHitBack(boss));
    EnemyCreateManager::getInstance()->gameMode = StageConfigBaseInfor::HookBossMode;
    EXPECT_FALSE(Skill::canUnitHitBack(boss));
    EXPECT_TRUE(Skill::canUnitHitBack(near));
    EnemyCreateManager::getInstance()->gameMode = StageConfigBaseInfor::NormalMode;
}

// With no enemy in the window the single hit goes to the enemy fort, when it stands within the window's max.
TEST_F(SkillField, WithNobodyInTheWindowTheRushKillHitsOnlyAFortWithinItsReach) {
    field()->enemyFort = fortAt(2000.f, 1000);
    Fort* fort = field()->enemyFort.get();
    // The fort's distance is from its left side to the hero's x + twice its half width.
    const float reachX = fort->getPositionX() - fort->getContentSize().width / 2 - 2 * caster->halfWidth - 450.f;
    for (const float offset : {-1.f, 0.f}) {
        SCOPED_TRACE(offset);
        caster->setPositionX(reachX + offset);
        const int32_t before = fort->hp;
        cast(Skill::RushKill);
        event(caster, "skillAttackRushKill");
        EXPECT_EQ(fort->hp < before, offset == 0.f); // (off its goal the fort loses 1 a hit)
        caster->setState(Hero::UnitStateIdle, "", true);
    }
}

// The HpTotem heals the hero by its effect; the HillMash's bolt pierces and hits each enemy once for a
// third of its effect.
TEST_F(SkillField, TheHpTotemHealsByItsEffectAndTheHillMashBoltHitsEachEnemyOnceForAThird) {
    caster->hp = caster->maxHp - 1000;
    cast(Skill::HpTotem);
    event(caster, "skillAttack");
    EXPECT_EQ(caster->hp, caster->maxHp - 1000 + 300);

    caster->setState(Hero::UnitStateIdle, "", true);
    ArenaUnit* first = enemyAt(HERO_X, 100.f);
    ArenaUnit* second = enemyAt(HERO_X, 300.f);
    ASSERT_TRUE(first && second);
    cast(Skill::HillMash);
    event(caster, "skillAttack");
    ASSERT_EQ(field()->projectiles.size(), 1u);
    EXPECT_EQ(caster->projectileInfo.type, 13);
    EXPECT_EQ(caster->projectileInfo.imageName, "hero_hill_mash_flash.png");
    runSeconds(0.5f);
    EXPECT_EQ(lost(first), 377 / 3);
    EXPECT_EQ(lost(second), 377 / 3);
}

// At level 16 with the suit's extra clone: four clones at 0.6, fighting through the AI, gone after 10 s.
TEST_F(SkillField, TheMirrorMasterMakesItsClonesThatFightAndLeaveAfterTheirTime) {
    record(Skill::MirrorMaster, 16);
    caster->extraMirrorClone = true;
    cast(Skill::MirrorMaster);
    event(caster, "skillAttack");
    runFrames(1);
    std::vector<Hero*> clones;
    for (UnitInterface* unit : field()->allyUnits) {
        if (unit != caster) {
            clones.push_back(dynamic_cast<Hero*>(unit));
        }
    }
    ASSERT_EQ(clones.size(), 4u);
    for (const Hero* clone : clones) {
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->maxHp, static_cast<int32_t>(static_cast<float>(caster->maxHp) * 0.6f));
        EXPECT_EQ(clone->attackPower, static_cast<int32_t>(static_cast<float>(caster->attackPower) * 0.6f));
        EXPECT_TRUE(clone->isAutoControlled);
        EXPECT_FALSE(clone->isHero);
        EXPECT_EQ(clone->skeleton->getSkin(), Hero::MIRROR_CLONE_SKIN);
        EXPECT_EQ(clone->getLocalZOrder(), caster->getLocalZOrder() - 1);
    }
    EXPECT_EQ(record(Skill::MirrorMaster).eventCount, 1) << "the clones' making leaves the use counting";

    // A hit on one is shared among them (the AI's units share their losses).
    ArenaUnit* striker = placeBystander(true, HERO_X + 400.f, 100);
    ASSERT_NE(striker, nullptr);
    clones.front()->beAttacked(striker, 40, false, 0);
    EXPECT_LT(clones.back()->hp, clones.back()->maxHp);

    runSeconds(10.2f);
    EXPECT_EQ(field()->allyUnits, (std::vector<UnitInterface*>{caster}));
}

// The SoulSwallow: the first event freezes the enemies on screen and the pull drags each in front of the
// hero; the second clears the marks; the third strikes; the loop end wakes every enemy.
TEST_F(SkillField, TheSoulSwallowFreezesPullsReleasesStrikesAndWakes) {
    ArenaUnit* near = enemyAt(HERO_X, 300.f);
    ArenaUnit* far = enemyAt(HERO_X, 600.f);
    ArenaUnit* offScreen = enemyAt(HERO_X, 3000.f);
    ASSERT_TRUE(near && far && offScreen);
    cast(Skill::SoulSwallow);
    event(caster, "skillAttack");
    EXPECT_TRUE(caster->soulSwallowActive);
    EXPECT_FALSE(near->active);
    EXPECT_FALSE(far->active);
    EXPECT_TRUE(offScreen->active);
    runSeconds(1.f);
    const float spot = HERO_X + caster->halfWidth + ENEMY_HALF_WIDTH + Hero::SOUL_SWALLOW_PULL_GAP;
    EXPECT_FLOAT_EQ(near->getPositionX(), spot);
    EXPECT_FLOAT_EQ(far->getPositionX(), spot);
    EXPECT_TRUE(near->soulSwallowed && far->soulSwallowed);
    EXPECT_FALSE(offScreen->soulSwallowed);
    EXPECT_EQ(near->state, UnitInterface::UnitStateIdle);

    event(caster, "skillAttack");
    EXPECT_FALSE(caster->soulSwallowActive);
    EXPECT_FALSE(near->soulSwallowed || far->soulSwallowed);
    EXPECT_FALSE(near->active) << "frozen until the animation ends";

    event(caster, "skillAttack");
    EXPECT_EQ(lost(near), 472);
    EXPECT_EQ(lost(far), 472);
    EXPECT_EQ(lost(offScreen), 0);

    loopEnd(caster);
    EXPECT_EQ(caster->state, Hero::UnitStateIdle);
    EXPECT_TRUE(near->active && far->active && offScreen->active);
}

// However the SoulSwallow's state ends before its loop does (a death, a stun, a win, the fury kill), the
// marks go and every enemy moves again.
TEST_F(SkillField, LeavingTheSoulSwallowAnyWayWakesTheEnemiesAndClearsTheMarks) {
    struct Exit {
        const char* name;
        std::function<void(Hero&)> leave;
    };
    const Exit exits[] = {
        {"a win", [](Hero& hero) { hero.setState(Hero::HeroStateVictory, "shengli", true); }},
        {"a stun", [](Hero& hero) { hero.setUnitStun(1.f); }},
        {"the fury kill", [](Hero& hero) { hero.setFuryKill(); }},
        {"a death", [](Hero& hero) { hero.setState(Hero::UnitStateDead, "", true); }},
    };
    ArenaUnit* enemy = enemyAt(HERO_X, 300.f);
    ASSERT_NE(enemy, nullptr);
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        Hero* swallower = placeHero(HERO_X);
        ASSERT_NE(swallower, nullptr);
        castBy(swallower, Skill::SoulSwallow);
        record(Skill::SoulSwallow).eventCount = 0;
        event(swallower, "skillAttack");
        runFrames(2);
        ASSERT_TRUE(enemy->soulSwallowed);
        ASSERT_FALSE(enemy->active);
        exit.leave(*swallower);
        EXPECT_FALSE(swallower->soulSwallowActive);
        EXPECT_FALSE(enemy->soulSwallowed);
        EXPECT_TRUE(enemy->active);
        swallower->removeNow = true;
        runFrames(1);
    }
}

// The menu hero's MirrorMaster showcase: one clone at a time beside the hero, gone after 2 s with a sparkle.
class SkillShowcase : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        m_strSpine = Hero::SPINE_RES;
        Hero::SPINE_RES = herotest::HERO_SKELETON;
        UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    }
    void TearDown() override {
        Hero::s_ptrHero = nullptr;
        UnitInterface::s_skeleRendererCache.clear();
        Hero::SPINE_RES = m_strSpine;
        MenuFixture::TearDown();
    }

    std::string m_strSpine;
};

TEST_F(SkillShowcase, TheMirrorMasterShowsOneCloneAtATimeForTwoSeconds) {
    Skill mirror(Skill::MirrorMaster, 1, -1);
    mirror.showSkillInMainMenu(); // no hero shown: nothing
    Hero* shown = engine::initAndAutorelease(new Hero());
    ASSERT_NE(shown, nullptr);
    Hero::s_ptrHero = shown;
    mirror.showSkillInMainMenu(); // a hero without its parent: nothing
    scene->addChild(shown, 5);
    shown->setPosition(300.f, 200.f);

    mirror.showSkillInMainMenu();
    mirror.showSkillInMainMenu();
    const auto clonesShown = [this] {
        const std::vector<engine::Node*>& children = scene->getChildren();
        return std::count_if(children.begin(), children.end(), [](const engine::Node* child) {
            return child->getName() == Skill::MIRROR_MASTER_TAG;
        });
    };
    EXPECT_EQ(clonesShown(), 1);
    auto* clone = scene->getChildByName<Hero*>(Skill::MIRROR_MASTER_TAG);
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->getPositionX(), 500.f);
    EXPECT_EQ(clone->getLocalZOrder(), 6);
    runFrames(114); // 1.9 s
    EXPECT_EQ(clonesShown(), 1);
    runFrames(12); // 2.1 s
    EXPECT_EQ(clonesShown(), 0);
    const std::vector<engine::Node*>& children = scene->getChildren();
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](const engine::Node* child) {
        return dynamic_cast<const engine::ParticleSystemQuad*>(child) && child->getLocalZOrder() == 105;
    }));
    mirror.showSkillInMainMenu();
    EXPECT_EQ(clonesShown(), 1) << "a new one once the last has gone";
}

} // namespace
