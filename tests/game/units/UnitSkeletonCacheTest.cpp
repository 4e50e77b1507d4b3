/*
 * Checks the shared cache of skeletons that units are built from, keyed by resource path. The
 * tests add entries, clear them with or without keeping those of the chosen assisting heroes, and
 * watch units made before and after. A unit is not made on a path that was never cached, but once
 * made it plays on without the entry. The cache, the hero's path and the Player object are shared
 * by the whole process, so each case sets what it depends on.
 */
#include "engine/resources/FileUtils.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Player.h"
#include "support/BattleArena.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ArenaUnit;

class UnitSkeletonCache : public testsupport::BattleArena {
protected:
    // These values live outside the fixture, so one left set would change what a later test in the
    // same process sees.
    void TearDown() override {
        Hero::SPINE_RES.clear();
        Player::getInstance()->m_vMentorInfos.clear();
        Player::getInstance()->m_bLowDeviceMemory = false;
        BattleArena::TearDown();
    }

    // Paths come in the map's own order and are compared as whole vectors, so an expected list
    // with the right paths in another order fails.
    static std::vector<std::string> cachedPaths() {
        std::vector<std::string> paths;
        for (const auto& entry : UnitInterface::s_skeleRendererCache) {
            paths.push_back(entry.first);
        }
        return paths;
    }

    // Slot 0 and up means the assisting hero is chosen for the dashboard; -1 means it is not.
    static Mentor::BasicInfo mentor(Mentor::MentorType kind, int32_t slot) {
        Mentor::BasicInfo info;
        info.m_eType = kind;
        info.m_nDashBoardIndex = slot;
        return info;
    }
};

TEST_F(UnitSkeletonCache, ASecondAddForANameLoadsNothing) {
    // Relies on the arena having cached FIGHTER already; at() throws if the entry is missing.
    engine::SkeletonRenderer* first = UnitInterface::s_skeleRendererCache.at(FIGHTER).get();
    // Even a changed file and another scale leave the entry as it was.
    testsupport::writeFile(testsupport::dataDir() + "/skeletons", std::string(FIGHTER) + ".json",
                           R"({"width": 1, "height": 1, "animations": {}})");
    // A reload would show as width 1 and scale 2. The entry keeps its pointer, width 100 and scale
    // 1 instead.
    UnitInterface::addSpine2Cache(FIGHTER, 2.f);
    EXPECT_EQ(UnitInterface::s_skeleRendererCache.at(FIGHTER).get(), first);
    EXPECT_FLOAT_EQ(first->getScale(), 1.f);
    EXPECT_FLOAT_EQ(first->getSkeletonData()->getWidth(), 100.f);
}

TEST_F(UnitSkeletonCache, ClearingKeepsTheHerosAndWhenAskedTheChosenAssistingHeroesSkeletons) {
    const std::string hero = "Hero/SteelSage/Qzk";
    const std::string chieftain = Mentor::SPINE_RES[Mentor::BovrakChieftain2];
    const std::string druid = Mentor::SPINE_RES[Mentor::Theldrin2];
    const std::string bear = "Boss/Theldrin/xiong";
    const std::string hunter = Mentor::SPINE_RES[Mentor::Vessaran2];
    const std::string demon = "Boss/Vessaran/vesarin_demon";
    // Cached in every case and in no expected list: a soldier's skeleton is dropped in menu and
    // battle alike.
    const std::string grunt = "Soldier/Grunt/SR";
    const std::string mage = Mentor::SPINE_RES[Mentor::Elsmere];
    const std::string pig = "Hero/Mentor/Elsmere/zhu";
    struct Case {
        const char* name;
        bool keepBattleMentors;
        std::vector<Mentor::BasicInfo> mentors;
        std::vector<std::string> kept; // in key order
    };
    // Both conditions are needed to keep an assisting hero: the flag and a slot. In the second
    // case the druid at slot 1 stays with its bear, while the chieftain at -1 goes.
    const Case cases[] = {
        {"battle: the hero only", false, {mentor(Mentor::Theldrin2, 1)}, {hero}},
        {"menu, the druid chosen: its bear form too",
         true,
         {mentor(Mentor::Theldrin2, 1), mentor(Mentor::BovrakChieftain2, -1)},
         {druid, bear, hero}},
        {"menu, the hunter chosen at slot 0: its demon form too",
         true,
         {mentor(Mentor::Vessaran2, 0)},
         {hunter, demon, hero}},
        {"menu, the chieftain chosen", true, {mentor(Mentor::BovrakChieftain2, 2)}, {chieftain, hero}},
        {"menu, the frost mage chosen: the pig of its spell too",
         true,
         {mentor(Mentor::Elsmere, 1)},
         {mage, pig, hero}},
        {"battle, the frost mage chosen: no pig kept", false, {mentor(Mentor::Elsmere, 1)}, {hero}},
        {"menu, nobody chosen", true, {mentor(Mentor::Theldrin2, -1), mentor(Mentor::Vessaran2, -1)}, {hero}},
    };
    Hero::SPINE_RES = hero;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same nine entries; without the refill, a path dropped by one
        // case would be missing in the next.
        UnitInterface::s_skeleRendererCache.clear();
        for (const std::string& path : {hero, chieftain, druid, bear, hunter, demon, grunt, mage, pig}) {
            cacheSkeleton(path);
        }
        Player::getInstance()->m_vMentorInfos = c.mentors;
        UnitInterface::clearSpineCache(c.keepBattleMentors);
        EXPECT_EQ(cachedPaths(), c.kept);
    }
}

TEST_F(UnitSkeletonCache, ASkeletonPlaysOnAfterItsEntryIsCleared) {
    ArenaUnit* unit = place(makeUnit(FIGHTER, false), 400);
    unit->setState(UnitInterface::UnitStateAttack, "", true);
    UnitInterface::clearSpineCache(false);
    ASSERT_EQ(UnitInterface::s_skeleRendererCache.count(FIGHTER), 0u);

    // Two attack loops and a little more, all played with the entry gone. Attack events, a
    // completion and the height show that the skeleton needs nothing from the cache any more.
    runSeconds(2 * FIGHTER_ATTACK_TIME + 0.05f);
    EXPECT_FALSE(unit->attackFrames.empty()) << "its events still arrive";
    EXPECT_EQ(unit->completions.front(), "attack:1");
    EXPECT_FLOAT_EQ(unit->getUnitHeight(), 200.f) << "its data is still there";
}

TEST_F(UnitSkeletonCache, AUnitOnAnUncachedSkeletonIsNotMade) {
    testing::internal::CaptureStderr();
    ArenaUnit* unit = ArenaUnit::create("Test/Arena/never-loaded", true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(unit, nullptr);
    // One newline means exactly one log line, which must also name the path.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Test/Arena/never-loaded"), std::string::npos) << log;
}

TEST_F(UnitSkeletonCache, AnAssistingHeroInAMenuOfALowMemoryDeviceHasNoSkeleton) {
    Player::getInstance()->m_bLowDeviceMemory = true;
    auto asMentor = [](ArenaUnit& unit) {
        unit.isMentor = true;
        // What getUnitHeight falls back on without a skeleton: 120 here, against 200 from the
        // skeleton in battle.
        unit.setContentSize(engine::Size(80, 120));
    };
    BattleScene::s_ptrBattleScene = nullptr; // a menu
    ArenaUnit* inMenu = ArenaUnit::create(FIGHTER, false, 100, asMentor);
    ASSERT_NE(inMenu, nullptr);
    EXPECT_FALSE(inMenu->skeleton);
    EXPECT_FLOAT_EQ(inMenu->getUnitHeight(), 120.f) << "its content height";
    inMenu->setState(UnitInterface::UnitStateRun, "", true);
    EXPECT_EQ(inMenu->state, UnitInterface::UnitStateIdle) << "it plays no state";
    // With no animation to measure, a fixed 0.01 s is returned, so the duration is still above
    // zero.
    EXPECT_FLOAT_EQ(inMenu->getActionDuration("dead"), 0.01f);

    // The low-memory flag stays on and the unit is set up the same way, so the battle scene alone
    // makes the difference.
    BattleScene::s_ptrBattleScene = battleScene();
    ArenaUnit* inBattle = ArenaUnit::create(FIGHTER, false, 100, asMentor);
    ASSERT_NE(inBattle, nullptr);
    EXPECT_TRUE(inBattle->skeleton);
    EXPECT_FLOAT_EQ(inBattle->getUnitHeight(), 200.f);
}

TEST_F(UnitSkeletonCache, ASkeletonThatOutlivesItsUnitCallsNothingOfIt) {
    engine::RefPtr<engine::SkeletonAnimation> skeleton;
    {
        // Not placed on the field, so only the pool holds the unit and one frame is enough to free
        // it. The RefPtr outside the block keeps the skeleton alive.
        ArenaUnit* unit = makeUnit(FIGHTER, false);
        unit->setState(UnitInterface::UnitStateAttack, "", true);
        skeleton = unit->skeleton;
        runFrames(1); // the pool lets the unit go
    }
    skeleton->removeFromParent();
    scene->addChild(skeleton.get());
    runSeconds(2 * FIGHTER_ATTACK_TIME); // its "attack" events and completions reach no listener
    // Two finished loops prove that completions were really raised after the unit had gone.
    EXPECT_EQ(skeleton->getTrackLoopCount(0), 2);
}

} // namespace
