/*
 * Sets up a repeatable battle and offers helpers to fill it with units and run it frame by frame.
 * SetUp fixes randomness and time, points the file lookup at the test folders, loads sheets and
 * skeletons, and then creates the scene around a bare hero. Skeletons must be cached before a unit
 * is made on them. Hero::s_ptrHero, Hero::SPINE_RES, the skeleton cache and the search paths are
 * shared by the whole process, so TearDown puts them back or clears them.
 */
#include "support/BattleArena.h"

#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/units/UnitInterface.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace testsupport {

namespace {

std::string ownSkeletonsDir() {
    return dataDir() + "/skeletons";
}

// The attack, event and dead times must agree with the FIGHTER_ constants of BattleArena, which
// tests use to work out frames.
const char* const FIGHTER_JSON = R"({
  "width": 100, "height": 200,
  "animations": {
    "idle": {"duration": 1}, "idle2": {"duration": 1}, "run": {"duration": 0.8},
    "attack": {"duration": 0.6, "events": [{"time": 0.2, "name": "attack"}]},
    "attacked": {"duration": 0.66}, "attacked2": {"duration": 0.5},
    "dead": {"duration": 1}, "dead2": {"duration": 1.2}, "dead3": {"duration": 0.9}
  }
})";

// Its attack carries no event, so the arena's listener never strikes for a unit on this skeleton.
const char* const BOSS_JSON = R"({
  "width": 300, "height": 400,
  "animations": {
    "idle": {"duration": 1}, "run": {"duration": 1}, "attack": {"duration": 1},
    "attacked": {"duration": 0.66}, "dead": {"duration": 1.5}
  }
})";

// The units' sheets, as the battle's loading screen loads them: hit looks, marks, shots, totems, forts.
const char* const UNIT_SHEETS[] = {"Battle/CommonEffect.plist", "Battle/AttackAndEffect1.plist",
                                   "Battle/AttackAndEffect2.plist", "Battle/AttackAndEffect3.plist"};

} // namespace

void BattleArena::SetUp() {
    engine::RandomDevice::setFixedValue(SEED);
    engine::Clock::setFixedTime(START_TIME);
    engine::Clock::setFixedMonotonic(0);
    engine::Clock::setFollowFrames(true);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assetsDir());
    // The paths must be set before any skeleton is cached, because the lookup of the files written
    // below goes through them.
    files->setSearchPaths({ownSkeletonsDir(), std::string(GAME_TESTS_DIR) + "/assets"});
    for (const char* sheet : UNIT_SHEETS) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    SceneFixture::SetUp();
    writeSkeleton(FIGHTER, FIGHTER_JSON);
    writeSkeleton(BOSS, BOSS_JSON);

    // Saved because `placeHero` overwrites this static; TearDown restores it.
    m_strHeroSpine = Hero::SPINE_RES;
    m_ptrHero = new Hero();
    // `new` starts with one count and the pointer adds a second, so one is given back.
    m_ptrHero->release(); // the arena's pointer holds the only count
    Hero::s_ptrHero = m_ptrHero.get();
    *EnemyCreateManager::getInstance() = EnemyCreateManager();
    m_pBattleScene = BattleScene::create();
    ASSERT_NE(m_pBattleScene, nullptr);
    m_pBattleScene->hero = m_ptrHero.get();
    scene->addChild(m_pBattleScene);
    runFrames(1);
}

// The scene fixture is torn down first, while the hero and the cached skeletons still exist. The
// static hero pointer is cleared before the last count held here is dropped, so it never points at
// a freed hero.
void BattleArena::TearDown() {
    SceneFixture::TearDown();
    UnitInterface::s_skeleRendererCache.clear();
    Hero::s_ptrHero = nullptr;
    m_ptrHero.reset();
    Hero::SPINE_RES = m_strHeroSpine;
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::Clock::useSystemClocks();
    engine::RandomDevice::clearFixedValue();
}

void BattleArena::cacheSkeleton(const std::string& path, float scale) {
    UnitInterface::addSpine2Cache(path, scale);
    // A failed assertion only leaves this function; the caller goes on.
    ASSERT_EQ(UnitInterface::s_skeleRendererCache.count(path), 1u) << path;
}

void BattleArena::writeSkeleton(const std::string& path, const std::string& json) {
    writeFile(ownSkeletonsDir(), path + ".json", json);
    writeFile(ownSkeletonsDir(), path + ".atlas", "");
    cacheSkeleton(path);
}

// The skeleton is cached and named in Hero::SPINE_RES before the hero is initialised. All holders
// of the hero pointer are then switched to the new one before it is placed, so none of them keeps
// the bare hero.
Hero* BattleArena::placeHero(float x) {
    cacheSkeleton(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    Hero::SPINE_RES = HERO_SKELETON;
    Hero* made = engine::initAndAutorelease(new Hero());
    EXPECT_NE(made, nullptr) << "the hero cannot be made on " << HERO_SKELETON;
    if (!made) {
        return nullptr;
    }
    Hero::s_ptrHero = made;
    m_ptrHero = made; // the bare hero goes
    battleScene()->hero = made;
    field()->hero = made;
    return place(made, x);
}

ArenaUnit* BattleArena::makeUnit(const std::string& skeletonPath, bool enemy, int32_t hitPoints,
                                 const std::function<void(ArenaUnit&)>& configure) {
    ArenaUnit* unit = ArenaUnit::create(skeletonPath, enemy, hitPoints, configure);
    // Only records the failure: null is still returned, and `place` passes it through without
    // touching the field.
    EXPECT_NE(unit, nullptr) << skeletonPath;
    return unit;
}

ArenaUnit* BattleArena::placeBystander(bool enemy, float x, int32_t hitPoints) {
    return place(makeUnit(FIGHTER, enemy, hitPoints,
                          [](ArenaUnit& unit) {
                              unit.speed = 0;
                              unit.attackPower = 0;
                          }),
                 x);
}

// The condition is checked after each frame, not before the first, so at least one frame runs even
// if it already holds, and the smallest successful result is 1.
int BattleArena::runUntil(const std::function<bool()>& done, int frameLimit) {
    for (int frame = 1; frame <= frameLimit; ++frame) {
        director->mainLoop(enginetest::kFrame);
        if (done()) {
            return frame;
        }
    }
    ADD_FAILURE() << "still not done after " << frameLimit << " frames";
    return frameLimit;
}

} // namespace testsupport
