// One battle frame with six hero clones under the helper AI against sixty soldiers: each clone that
// idles or runs sorts the whole enemy list and picks its target every frame. Hit points are high enough
// that nobody dies while it is measured.
#include "BenchFrames.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/units/Soldier.h"

#include <benchmark/benchmark.h>

namespace {

// Sets up a battle by hand, runs it for a while untimed and then measures further frames with
// bench::measureFrames. The leader and the clones come from one factory and differ by a single
// flag, while the enemies are spread over a fixed pattern, so the layout is the same on each call.
// The setup goes from resources to skeleton cache to battle scene to units, because each stage
// uses what the one before has loaded. The leader pointer and the skeleton cache are static and
// outlive a call, so they are reset at the end.
constexpr const char* kHeroSkeleton = "Hero/SteelSage/Qzk";
constexpr int32_t kHitPoints = 100000000;
constexpr int kClones = 6;
constexpr int kEnemies = 60;
// placeEnemies indexes this with a literal i % 5, so a change in the number of kinds has to be
// made there too. Sixty enemies give twelve of each kind.
constexpr Soldier::SoldierType kKinds[] = {Soldier::Grunt, Soldier::Raider, Soldier::Archer,
                                           Soldier::CragTitan, Soldier::Infernal};
constexpr const char* kBattleArmatures[] = {"UI/Battle/BattleArmature/BattleArmature_3.ExportJson",
                                            "UI/Battle/FuryKillCartoon/nuzhan.ExportJson"};
constexpr const char* kBattleSheets[] = {"Battle/CommonEffect.plist", "Battle/AttackAndEffect1.plist",
                                         "Battle/AttackAndEffect2.plist", "Battle/AttackAndEffect3.plist"};

// Both flags are set before init runs, so init already sees them; hit points are set after it, so
// that they replace whatever init assigned. Returns null when init fails.
Hero* makeHero(bool autoControlled) {
    auto* hero = new Hero();
    hero->isAutoControlled = autoControlled;
    hero->removeOnDeath = autoControlled;
    hero = engine::initAndAutorelease(hero);
    if (hero) {
        hero->maxHp = hero->hp = kHitPoints;
    }
    return hero;
}

// x runs from 1900 to 1900 + 59 * 7 = 2313. Kind and row both follow i % 5, so each kind keeps its
// own row: Grunt at -20, Raider at -10, up to Infernal at 20. A soldier that cannot be created
// leaves its place empty.
void placeEnemies(BattleField* field) {
    for (int i = 0; i < kEnemies; ++i) {
        Soldier* soldier = Soldier::CreateSoldier(kKinds[i % 5]);
        if (!soldier) {
            continue;
        }
        soldier->maxHp = soldier->hp = kHitPoints;
        soldier->attackPower = 1;
        field->addUnit2BattleField(soldier, 1900.f + static_cast<float>(i * 7),
                                   static_cast<float>((i % 5) * 10 - 20));
    }
}

void HelperAiFrame(benchmark::State& state) {
    // The root comes first because the sheets and armatures below are named by relative paths.
    engine::FileUtils::getInstance()->setResourceRoot(GAME_ASSETS_DIR);
    for (const char* sheet : kBattleSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    for (const char* file : kBattleArmatures) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    engine::Scene* scene = bench::startScene();
    Player::getInstance()->initPlayerFirstTime();
    Hero::SPINE_RES = kHeroSkeleton;
    UnitInterface::addSpine2Cache(kHeroSkeleton, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    for (Soldier::SoldierType kind : kKinds) {
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind]);
    }
    BattleScene* battle = BattleScene::create();
    scene->addChild(battle);
    BattleField* field = battle->battleField;
    field->gameState = BattleField::GAME_STATE_RUNNING;
    // The player's hero leads from behind; the clones enter beside it and go for the crowd.
    Hero* leader = makeHero(false);
    // The scene, the field and the static pointer all have to name the same leader.
    Hero::s_ptrHero = leader;
    battle->hero = leader;
    field->hero = leader;
    field->addControlledUnit(leader);
    leader->setPositionX(1500.f);
    for (int i = 0; i < kClones; ++i) {
        if (Hero* clone = makeHero(true)) {
            field->addChild(clone, BattleField::unitZOrder(0.f));
            clone->initHelper(100000);
        }
    }
    placeEnemies(field);
    // These 120 frames pass before timing starts, which keeps the entrance of the clones out of
    // the figure.
    for (int frame = 0; frame < 120; ++frame) {
        engine::Director::getInstance()->mainLoop(bench::kFrame);
    }
    bench::measureFrames(state, kClones + kEnemies);
    // The library can call this function several times in one process, so neither the old leader
    // nor cached skeletons may carry over into the next call.
    Hero::s_ptrHero = nullptr;
    UnitInterface::s_skeleRendererCache.clear();
}

} // namespace

BENCHMARK(HelperAiFrame)->Unit(benchmark::kMicrosecond);
