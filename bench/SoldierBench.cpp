// One battle frame with 40 soldiers a side fighting in one crowd: the playfield's walks (targeting
// sorts the opposing list), the state steps, the skeletons and their hit events. Hit points are high
// enough that nobody dies while it is measured.
#include "BenchFrames.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/units/Soldier.h"

#include <benchmark/benchmark.h>

namespace {

// The kinds of each side, in turn: melee and ranged, as a wave mixes them.
constexpr Soldier::SoldierType kKinds[] = {Soldier::Grunt, Soldier::Raider, Soldier::Archer,
                                           Soldier::CragTitan, Soldier::Infernal};
constexpr int32_t kHitPoints = 100000000;
// The units' sheets, as the battle's loading screen loads them: hit looks, marks, shots, totems, forts.
// The battle's armatures the HUD plays, as the battle's loading screen loads them.
constexpr const char* kBattleArmatures[] = {"UI/Battle/BattleArmature/BattleArmature_3.ExportJson",
                                            "UI/Battle/FuryKillCartoon/nuzhan.ExportJson"};
constexpr const char* kBattleSheets[] = {"Battle/CommonEffect.plist", "Battle/AttackAndEffect1.plist",
                                         "Battle/AttackAndEffect2.plist", "Battle/AttackAndEffect3.plist"};

void placeSide(BattleField* field, int count, bool enemy) {
    for (int i = 0; i < count; ++i) {
        Soldier* soldier = Soldier::CreateSoldier(kKinds[i % 5]);
        if (!soldier) {
            continue;
        }
        soldier->isEnemy = enemy;
        soldier->facing = enemy ? -1 : 1;
        soldier->maxHp = soldier->hp = kHitPoints;
        soldier->attackPower = 1;
        const float x = enemy ? 1900.f + static_cast<float>(i * 6) : 1700.f - static_cast<float>(i * 6);
        field->addUnit2BattleField(soldier, x, static_cast<float>((i % 5) * 10 - 20));
    }
}

void SoldierBattleFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    bench::replayFromSeed();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(GAME_ASSETS_DIR);
    for (const char* sheet : kBattleSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    for (const char* file : kBattleArmatures) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    engine::Scene* scene = bench::startScene();
    for (Soldier::SoldierType kind : kKinds) {
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind]);
    }
    BattleScene* battle = BattleScene::create();
    scene->addChild(battle);
    battle->battleField->gameState = BattleField::GAME_STATE_RUNNING;
    placeSide(battle->battleField, perSide, true);
    placeSide(battle->battleField, perSide, false);
    // Let the crowds meet before measuring.
    for (int frame = 0; frame < 120; ++frame) {
        engine::Director::getInstance()->mainLoop(bench::kFrame);
    }
    bench::measureFrames(state, 2 * perSide);
    UnitInterface::s_skeleRendererCache.clear();
    bench::forgetSeed();
}

} // namespace

BENCHMARK(SoldierBattleFrame)->Arg(40)->Unit(benchmark::kMicrosecond);
