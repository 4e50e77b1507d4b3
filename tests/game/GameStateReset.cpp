// The game's process-wide state, put back around each test as a fresh process has it (after the
// engine's own reset has ended the director, so every screen has left): the profile, the stage records,
// the generator, the enemy schedule, the skeleton cache, the screens' pointers and the run's flags.
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/development/BattlePrepare.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/development/NewTalent.h"
#include "game/heroes/Hero.h"
#include "game/menu/CoverScene.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "game/shop/BagLayer.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/stage/StageConfig.h"
#include "game/ui/TitleLayer.h"
#include "game/ui/ToastLayer.h"
#include "game/units/UnitInterface.h"
#include "support/TestEnvironment.h"

namespace {

void resetScreenPointers() {
    BattleScene::s_ptrBattleScene = nullptr;
    Hero::s_ptrHero = nullptr;
    BattlePrepare::s_ptrBattlePrepareLayer = nullptr;
    MentorUpgradeLayer::s_ptrMentorUpgradeLayer = nullptr;
    NewCharacterLayer::s_ptrNewCharacterLayer = nullptr;
    NewTalent::s_ptrNewTalent = nullptr;
    BagLayer::s_ptrBag = nullptr;
    Enpower::s_ptrEnpower = nullptr;
    EquipmentLayer::s_ptrEquipmentLayer = nullptr;
    ShopLayer::s_ptrShopLayer = nullptr;
    GuideLayer::s_ptrGuideLayer.reset();
    MainMenuScene::s_ptrMainMenuScene.reset();
    SignLayer::s_ptrSignLayer.reset();
    TitleLayer::s_ptrTitleLayer.reset();
}

void resetGameState() {
    resetScreenPointers();
    *Player::getInstance() = Player();
    StageConfig::getInstance()->rebuildRecords();
    *EnemyCreateManager::getInstance() = EnemyCreateManager();
    Util::resetRandom();
    UnitInterface::s_skeleRendererCache.clear();
    Hero::SPINE_RES.clear();
    LoadingScene::s_vMainMenuResource.clear();
    LoadingScene::s_vBattleResource.clear();
    LoadingScene::s_vMainMenuSpineResource.clear();
    LoadingScene::s_vBattleSpineResource.clear();
    ShopLayer::forgetRunOffers();
    ToastLayer::s_isShowingToastLayer = false;
    CoverScene::s_bMusinOn = false;
    SignLayer::s_SignLayerType = SignLayer::DAILY_SIGN;
    Mission::DAILY_MISSION_REFRESH = false;
}

const bool g_bRegistered = (testsupport::addStateReset(resetGameState), true);

} // namespace
