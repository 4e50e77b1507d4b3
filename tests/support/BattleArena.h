#pragma once

#include "engine/SceneFixture.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "support/ArenaUnit.h"

#include <functional>
#include <string>

namespace testsupport {

// A headless battle to fight in: a BattleScene with its BattleField in the running scene
// (BattleScene::s_ptrBattleScene set), a bare hero object as Hero::s_ptrHero (not on the field; a test
// that fights with the hero puts the real one on the field with `placeHero`), the random
// device and the platform clock fixed (the clock moves with the frames), the source assets with the
// test-only ones (tests/assets) and a folder of the test's own skeletons, the units' sprite sheets
// loaded as the battle loads them ("Battle/CommonEffect.plist", "Battle/AttackAndEffect1.plist" to
// "3"). Frames are 1/60 s through Director::mainLoop.
class BattleArena : public enginetest::SceneFixture {
protected:
    // The test's own skeletons, written and cached by SetUp. The fighter: attack 0.6 s with its "attack"
    // event at 0.2 s, attacked 0.66 s, dead 1 s, 100 x 200 px. The boss: dead 1.5 s, attacked 0.66 s.
    static constexpr const char* FIGHTER = "Test/Arena/fighter";
    static constexpr float FIGHTER_ATTACK_TIME = 0.6f;
    static constexpr float FIGHTER_ATTACK_EVENT_TIME = 0.2f;
    static constexpr float FIGHTER_DEAD_TIME = 1.f;
    static constexpr const char* BOSS = "Test/Arena/boss";
    // The hero's stand-in skeleton, cached at the hero's scale by `placeHero`.
    static constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

    // The random device's fixed value and the clock's start (seconds since 1970).
    static constexpr uint32_t SEED = 20;
    static constexpr time_t START_TIME = 1767225600; // 2026-01-01T00:00:00Z

    void SetUp() override;
    void TearDown() override;

    BattleScene* battleScene() const { return m_pBattleScene; }
    BattleField* field() const { return m_pBattleScene->battleField; }
    Hero* hero() const { return m_ptrHero.get(); }

    // Caches a skeleton of the resource folders at `scale`.
    static void cacheSkeleton(const std::string& path, float scale = 1.f);
    // Writes path + ".json" (`json`) and path + ".atlas" into the test's own folder and caches it.
    static void writeSkeleton(const std::string& path, const std::string& json);

    // A test unit on the cached skeleton, not yet on the field.
    static ArenaUnit* makeUnit(const std::string& skeletonPath, bool enemy, int32_t hitPoints = 100,
                               const std::function<void(ArenaUnit&)>& configure = nullptr);
    // A test unit put on the field at x that stands there and strikes nothing (speed and attack 0).
    ArenaUnit* placeBystander(bool enemy, float x, int32_t hitPoints);
    // The hero as the battle makes it (constructed, then `init` from the profile) on HERO_SKELETON, put
    // on the field at x: it becomes Hero::s_ptrHero, the scene's and the playfield's hero and `hero()`.
    // Null, with the test failed, when it cannot be made.
    Hero* placeHero(float x);
    // Puts the unit on the field at x (its y is 145, the field's ground), as the battle does.
    template <typename Unit> Unit* place(Unit* unit, float x) {
        if (unit) {
            field()->addUnit2BattleField(unit, x, 0);
        }
        return unit;
    }

    // Runs frames of 1/60 s until `done` holds after one (at most `frameLimit`; reaching the limit fails
    // the test). Returns the frames run.
    int runUntil(const std::function<bool()>& done, int frameLimit);
    // The frames of 1/60 s nearest to `seconds`.
    static int framesOf(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }
    // Runs frames for that many seconds.
    void runSeconds(float seconds) { runFrames(framesOf(seconds)); }
    unsigned int frameNumber() const { return director->getTotalFrames(); }

private:
    BattleScene* m_pBattleScene = nullptr; // child of the running scene
    engine::RefPtr<Hero> m_ptrHero;
    std::string m_strHeroSpine; // Hero::SPINE_RES before the test
};

} // namespace testsupport
