/*
 * Runs the loading screen: it empties the caches, shows a random unit panel, collects the files
 * the next scene needs and switches once they are loaded. The menu or battle step fills a static
 * list of sheets and a static map of skeletons, then enterScene starts the loads. Sheets report
 * through a callback and skeletons through a flag that update polls, and both raise one counter.
 * When that counter equals the size of both collections and enough frames have passed, update
 * calls switchScene once. An item that cannot be read is counted too, as the switch would
 * otherwise never come.
 */
#include "game/menu/LoadingScene.h"

#include "engine/animation/ArmatureDataManager.h"
#include "engine/app/GLView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/menu/LoadingLayer.h"
#include "game/menu/MainMenuBook.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"

#include <algorithm>
#include <set>

// These four are static and thus outlive a scene; the menu or battle step empties or overwrites
// its own pair before filling it, so nothing from an earlier load is counted.
std::vector<std::string> LoadingScene::s_vMainMenuResource;
std::vector<std::string> LoadingScene::s_vBattleResource;
// Maps a skeleton's path to its scale. As a map it holds each path once, however many units ask
// for it, which keeps the total in update right.
std::map<std::string, float> LoadingScene::s_vMainMenuSpineResource;
std::map<std::string, float> LoadingScene::s_vBattleSpineResource;

namespace {

using Stage = StageConfigBaseInfor;

constexpr float DESIGN_WIDTH = 1136.f;
constexpr float DESIGN_HEIGHT = 640.f;
constexpr const char* TITLE_MUSIC = "Audio/MainMenu/title.ogg";

const char* const MAIN_MENU_SHEETS[] = {"Battle/CommonEffect.png"};
// Loaded on devices with little memory, where the menu's mentor skeletons are left out.
constexpr const char* LOW_MEMORY_SHEET = "Mini/Hero/Mentor/MentorPose.png";
const char* const BATTLE_SHEETS[] = {"Battle/CommonEffect.png", "Battle/AttackAndEffect1.png",
                                     "Battle/AttackAndEffect2.png", "Battle/AttackAndEffect3.png"};
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";
constexpr const char* LOW_MEMORY_HERO_SKELETON = "Mini/Hero/SteelSage/Qzk";
// The assisting heroes the main menu shows (kinds 6 and 7 have no figure there).
const Mentor::MentorType MENU_MENTORS[] = {Mentor::BovrakChieftain2, Mentor::Orvenko2,      Mentor::Theldrin2,
                                           Mentor::Vessaran2,        Mentor::Selvyne,       Mentor::Elsmere,
                                           Mentor::TheldrinBear2,    Mentor::VessaranDemon2};

// The bone-animation files every battle loads, then the summon's and the vanguards' when they are due.
const char* const BATTLE_ARMATURES[] = {"UI/Battle/BattleArmature/BattleArmature_3.ExportJson",
                                        "UI/Battle/FuryKillCartoon/nuzhan.ExportJson"};
constexpr const char* SUMMON_ARMATURE = "UI/Battle/CallMentor/CallMentor.ExportJson";
const char* const VANGUARDS_ARMATURES[] = {"Battle/vanguards1.ExportJson", "Battle/vanguards2.ExportJson"};
// The vanguards come with the mirror skill and more than this many worn pieces of the BrassKnight suit.
constexpr int VANGUARDS_SUIT_PIECES = 3;

// The stages whose boss or soldier skeletons the waves do not name.
struct StageKey {
    int32_t chapter;
    int32_t stage;
};
constexpr StageKey LAST_STAGE{6, 10};
constexpr StageKey CHICK_STAGE{6, 5};
constexpr StageKey DEMON_HUNTER_STAGE{2, 10};

// Compares with the chapter and stage currently selected in Player, so the answer is only right
// after that selection has been made.
bool isStage(const StageKey& key) {
    const Player* player = Player::getInstance();
    return player->m_nCurChapter == key.chapter && player->m_nCurStage == key.stage;
}

// Can yield null, which callers in this file test for before they use the record.
const Stage* selectedRecord() {
    return StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
}

// Falls back to NormalMode when the chapter has no record or the stage has no entry in the list.
int32_t selectedGameMode() {
    const Stage* record = selectedRecord();
    const Stage::GameModeType* mode =
        record ? Stage::perStage(record->vGameModes, Player::getInstance()->m_nCurStage) : nullptr;
    return mode ? *mode : Stage::NormalMode;
}

// emplace leaves an existing entry alone: adding a path twice keeps the first scale and one entry.
void addSkeleton(std::map<std::string, float>& skeletons, const std::string& path, float scale) {
    skeletons.emplace(path, scale);
}

// Kinds arrive as plain numbers from stage records, so one outside the table is dropped instead of
// read out of bounds. Only the length of SPINE_RES is checked; ARMATURE_SCALE has to be at least
// as long.
void addMentorSkeleton(int32_t kind) {
    if (kind >= 0 && static_cast<size_t>(kind) < Mentor::SPINE_RES.size()) {
        addSkeleton(LoadingScene::s_vBattleSpineResource, Mentor::SPINE_RES[static_cast<size_t>(kind)],
                    Mentor::ARMATURE_SCALE[static_cast<size_t>(kind)]);
    }
}

void addBossSkeleton(int32_t kind) {
    if (kind >= 0 && kind < Boss::BOSS_TYPE_COUNT) {
        addSkeleton(LoadingScene::s_vBattleSpineResource, Boss::SPINE_RES[static_cast<size_t>(kind)],
                    Boss::ARMATURE_SCALE[static_cast<size_t>(kind)]);
    }
}

// More than three means at least four: with the mirror skill, four BrassKnight pieces give true
// and three give false.
bool vanguardsDue() {
    const Player* player = Player::getInstance();
    const bool mirror = std::any_of(player->m_vSkills.begin(), player->m_vSkills.end(),
                                    [](const Skill& skill) { return skill.type == Skill::MirrorMaster; });
    const auto brassPieces =
        std::count_if(player->m_vEquipments.begin(), player->m_vEquipments.end(),
                      [](const Equipment& item) { return item.m_eSerial == Equipment::BrassKnight; });
    return mirror && brassPieces > VANGUARDS_SUIT_PIECES;
}

} // namespace

// Battle/CommonEffect.png becomes Battle/CommonEffect.plist, so a picture and its frame list must
// share folder and name.
std::string LoadingScene::sheetOf(const std::string& picture) {
    std::string sheet = picture;
    Util::StringReplace(sheet, ".png", ".plist");
    return sheet;
}

// The new layer starts with one reference. On success the autorelease pool takes that over and the
// scene holds its own; on failure release frees the layer, and the caller gets a scene without it.
engine::Scene* LoadingScene::createLoadingScene(LoadingType type) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new LoadingScene(type);
    if (layer->init()) {
        scene->addChild(engine::autoreleased(layer));
    } else {
        layer->release();
    }
    return scene;
}

bool LoadingScene::init() {
    return LayerColor::initWithColor(engine::Color4B(0, 0, 0, 255));
}

// Returning true claims the touch, and as the listener swallows touches, nothing below the loading
// screen receives it.
bool LoadingScene::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// The order matters here. The resolution is set before the panel is made, because the panel reads
// the visible width once; the caches are emptied before the loading sheet is added; and that sheet
// comes before the panel, which looks up its frames by name.
void LoadingScene::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);

    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        // FIXED_HEIGHT keeps 640 units of height and lets the width follow the screen's shape: a
        // screen twice as wide as high gets 1280.
        view->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    Util::setIpadResolution();
    engine::ArmatureDataManager::getInstance()->removeAll();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(LOADING_SHEET);
    initLoadingLayer();
    // The first update comes on a later frame, when the switch below has already filled the lists
    // that update counts.
    scheduleUpdate();

    switch (type) {
    // Only a return to the menu restarts the music; ENTER_MAIN_MENU loads the same files and
    // leaves the sound as it is.
    case RETURN_MAIN_MENU: {
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        audio->stopAllEffects();
        audio->stopBackgroundMusic(false);
        audio->preloadBackgroundMusic(TITLE_MUSIC);
        audio->playBackgroundMusic(TITLE_MUSIC, true);
        // The title track is started either way; with the setting off it runs at volume 0.
        if (!Player::getInstance()->m_bMusicEffect) {
            audio->setBackgroundMusicVolume(0.f);
        }
        enterMainMenu();
        break;
    }
    case ENTER_BATTLE:
        enterBattle();
        break;
    case ENTER_MAIN_MENU:
        enterMainMenu();
        break;
    }
}

void LoadingScene::initLoadingLayer() {
    // Must follow the order of LoadingLayer's kind numbers, which start at 1: kind 3 takes
    // NAME_LISTS[2], the boss names, and the panel then calls showBoss.
    static const std::vector<std::string>* const NAME_LISTS[] = {
        &MainMenuBook::s_vHeroName, &MainMenuBook::s_vMentorName, &MainMenuBook::s_vBossName,
        &MainMenuBook::s_vSoldierName};
    const int kind = Util::random(1, 4);
    const std::vector<std::string>& names = *NAME_LISTS[kind - 1];
    // Picks from index 0 to size - 1, so no list may be empty. The kind is drawn first, so a unit
    // in a short list comes up more often than one in a long list.
    const std::string& name = names[static_cast<size_t>(Util::random(0, static_cast<int>(names.size()) - 1))];
    panel = LoadingLayer::createLoadingLayer(true, kind, name);
    if (panel) {
        addChild(panel, PANEL_Z_ORDER);
    }
}

// With enough memory this gives 1 sheet, 8 mentors, the pig and the hero, a total of 11 if all
// paths differ; with low memory 2 sheets and the hero, a total of 3.
void LoadingScene::enterMainMenu() {
    s_vMainMenuResource.assign(std::begin(MAIN_MENU_SHEETS), std::end(MAIN_MENU_SHEETS));
    const bool lowMemory = Player::getInstance()->m_bLowDeviceMemory;
    if (lowMemory) {
        // Hero::SPINE_RES is shared by the whole program and has to be set before it is added to
        // the map below. enterBattle does not touch it.
        Hero::SPINE_RES = LOW_MEMORY_HERO_SKELETON;
        s_vMainMenuResource.push_back(LOW_MEMORY_SHEET);
    } else {
        Hero::SPINE_RES = HERO_SKELETON;
    }
    s_vMainMenuSpineResource.clear();
    if (!lowMemory) {
        for (Mentor::MentorType kind : MENU_MENTORS) {
            addSkeleton(s_vMainMenuSpineResource, Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
        addSkeleton(s_vMainMenuSpineResource, SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
    }
    addSkeleton(s_vMainMenuSpineResource, Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    // Used for both ways into the menu, since enterScene only distinguishes ENTER_BATTLE from the
    // rest.
    enterScene(RETURN_MAIN_MENU);
}

// The map is cleared before the three steps that add to it, and enterScene comes last because it
// walks the finished lists. The armature files are not in those lists, so they play no part in the
// count that update waits for.
void LoadingScene::enterBattle() {
    s_vBattleResource.assign(std::begin(BATTLE_SHEETS), std::end(BATTLE_SHEETS));
    s_vBattleSpineResource.clear();
    loadBattleSoldier();
    loadBattleBoss();
    loadBattleMentors();
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const char* file : BATTLE_ARMATURES) {
        armatures->addArmatureFileInfo(file);
    }
    const std::vector<Mentor::BasicInfo>& mentors = Player::getInstance()->m_vMentorInfos;
    // A dashboard index of -1 marks a mentor who is not taken along; one mentor with another index
    // is enough to need the summon animation.
    if (std::any_of(mentors.begin(), mentors.end(),
                    [](const Mentor::BasicInfo& record) { return record.m_nDashBoardIndex != -1; })) {
        armatures->addArmatureFileInfo(SUMMON_ARMATURE);
    }
    if (vanguardsDue()) {
        for (const char* file : VANGUARDS_ARMATURES) {
            armatures->addArmatureFileInfo(file);
        }
    }
    enterScene(ENTER_BATTLE);
}

// Gathers the kinds in a set, so one that is both in the waves and added by a rule counts once.
// Without a stage record the set starts empty, yet the rules for fixed stages still add theirs.
void LoadingScene::loadBattleSoldier() {
    const Stage* record = selectedRecord();
    std::set<int32_t> kinds =
        record ? record->waveUnitKinds(Player::getInstance()->m_nCurStage) : std::set<int32_t>();
    if (kinds.count(Soldier::Mordenvyl) > 0) {
        kinds.insert(Soldier::SummonSkeleton); // the necromancer raises skeletons
    }
    if (isStage(LAST_STAGE)) {
        kinds.insert(Soldier::SummonCinderKin);
    }
    if (isStage(CHICK_STAGE)) {
        kinds.insert(Soldier::PyrelleChick);
    }
    if (selectedGameMode() == Stage::TerminateEnemyMode) {
        kinds.insert(Soldier::Messenger);
    }
    // This value in the wave data is no soldier kind and must not reach the table lookup; bosses
    // are added by loadBattleBoss.
    kinds.erase(Stage::NEXT_BOSS_KIND);
    for (int32_t kind : kinds) {
        if (kind >= 0 && kind < Soldier::SOLDIER_TYPE_COUNT) {
            addSkeleton(s_vBattleSpineResource, Soldier::SPINE_RES[static_cast<size_t>(kind)],
                        Soldier::ARMATURE_SCALE[static_cast<size_t>(kind)]);
        }
    }
}

// The two fixed stages are handled first and return, so the stage record is read only for the
// others.
void LoadingScene::loadBattleBoss() {
    if (isStage(LAST_STAGE)) {
        // Walks the enum from the first to the last named type, both included, so the set loaded
        // depends on the order of Boss's enumerators.
        for (int32_t kind = Boss::GorvashType; kind <= Boss::EmberionType; ++kind) {
            addBossSkeleton(kind);
        }
        return;
    }
    if (isStage(DEMON_HUNTER_STAGE)) {
        addBossSkeleton(Boss::VessaranType);
        addBossSkeleton(Boss::VessaranDemonType);
        return;
    }
    const Stage* record = selectedRecord();
    const auto* kinds = record ? Stage::byStageList(record->vBossStages, record->vBossTypes,
                                                    Player::getInstance()->m_nCurStage)
                               : nullptr;
    if (!kinds || kinds->empty()) {
        return;
    }
    // Only the first boss of the stage's list is loaded, plus the second form of the two bosses
    // that have one below.
    const Boss::BossType first = kinds->front();
    addBossSkeleton(first);
    if (first == Boss::TheldrinType) {
        addBossSkeleton(Boss::TheldrinBearType);
    } else if (first == Boss::VessaranType) {
        addBossSkeleton(Boss::VessaranDemonType);
    }
}

// Mentors come from up to four sources: the dashboard, the stage's ally, the dialogue partner and
// the mentor the player steers. The same mentor may come from several, which the map reduces to
// one entry.
void LoadingScene::loadBattleMentors() {
    for (const Mentor::BasicInfo& record : Player::getInstance()->m_vMentorInfos) {
        if (record.m_nDashBoardIndex != -1) {
            addMentorSkeleton(record.m_eType);
            loadExtraMentor(record.m_eType);
        }
    }
    const Stage* record = selectedRecord();
    const int32_t stage = Player::getInstance()->m_nCurStage;
    if (record && selectedGameMode() == Stage::FightWithAllyMode) {
        if (const int32_t* ally = Stage::byStageList(record->vAllyStages, record->vAllyMentorTypes, stage)) {
            addMentorSkeleton(*ally);
            loadExtraMentor(static_cast<Mentor::MentorType>(*ally));
        }
    }
    if (const int32_t* partner = record ? Stage::perStage(record->vPreDialogueMentors, stage) : nullptr) {
        // Here -1 stands for no partner. The partner gets his own skeleton only, without the extra
        // one loaded for mentors who fight.
        if (*partner != -1) {
            addMentorSkeleton(*partner);
        }
    }
    if (BattleScene::isControlledMentorStage()) {
        const Player* player = Player::getInstance();
        // at throws for a missing key, so the lookup relies on the check above being true only for
        // stages in this table.
        const Mentor::MentorType steered =
            BattleScene::CONTROL_MENTOR_STAGE_INFOR.at({player->m_nCurChapter, player->m_nCurStage});
        addMentorSkeleton(steered);
        loadExtraMentor(steered);
    }
}

// Adds the skeleton a mentor needs besides his own: the pig for Elsmere, the bear for Theldrin2,
// the demon for Vessaran2.
void LoadingScene::loadExtraMentor(Mentor::MentorType kind) {
    switch (kind) {
    case Mentor::Elsmere:
        addSkeleton(s_vBattleSpineResource, SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
        break;
    case Mentor::Theldrin2:
        addMentorSkeleton(Mentor::TheldrinBear2);
        break;
    case Mentor::Vessaran2:
        addMentorSkeleton(Mentor::VessaranDemon2);
        break;
    default:
        break;
    }
}

// Starts all loads and makes sure each item is counted exactly once. A skeleton already cached is
// only flagged, a new one is started, and one missing from the cache after the attempt is counted
// here.
void LoadingScene::enterScene(LoadingType family) {
    const bool battle = family == ENTER_BATTLE;
    const std::map<std::string, float>& skeletonMap =
        battle ? s_vBattleSpineResource : s_vMainMenuSpineResource;
    int32_t& counted = battle ? battleLoadedCount : mainMenuLoadedCount;
    for (const auto& [path, scale] : skeletonMap) {
        const auto cached = UnitInterface::s_skeleRendererCache.find(path);
        if (cached != UnitInterface::s_skeleRendererCache.end()) {
            // Flagging it as complete lets update count it like a freshly loaded one; without this
            // a second visit would wait for it forever.
            cached->second->setLoadCompleted(true);
            continue;
        }
        UnitInterface::addSpine2Cache(path, scale);
        if (UnitInterface::s_skeleRendererCache.count(path) == 0) {
            // Unreadable: nothing will ever complete it, so it counts as done now.
            engine::log("LoadingScene: skeleton '%s' could not be read; counted as loaded", path.c_str());
            counted += 1;
        }
    }
    const std::vector<std::string>& sheetList = battle ? s_vBattleResource : s_vMainMenuResource;
    // The callback can arrive after this scene is gone. The weak reference then yields null and
    // the result is dropped, while a captured this would dangle.
    const engine::WeakRef<LoadingScene> self(this);
    for (const std::string& sheet : sheetList) {
        engine::TextureCache::getInstance()->addImageAsync(sheet, [self](engine::Texture2D* texture) {
            if (LoadingScene* scene = self.get()) {
                scene->plistResourceLoaded(texture);
            }
        });
    }
}

// Registers the frames before raising the counter, so they exist by the time the total is reached.
void LoadingScene::plistResourceLoaded(engine::Texture2D* texture) {
    if (texture) {
        createSpriteFrameFromTexture2D(texture, sheets());
    } else {
        engine::log("LoadingScene: a sheet's picture could not be read; counted as loaded");
    }
    loadedCount() += 1;
}

// The callback delivers a texture without its name, so the sheet is found by comparing that
// pointer with the cached texture of each listed path. The cache is asked by full path, hence the
// lookup through FileUtils.
void LoadingScene::createSpriteFrameFromTexture2D(engine::Texture2D* texture,
                                                  const std::vector<std::string>& sheetList) {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& sheet : sheetList) {
        const engine::Texture2D* cached =
            engine::TextureCache::getInstance()->getTextureForKey(files->fullPathForFilename(sheet));
        if (!texture || cached != texture) {
            continue;
        }
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetOf(sheet), texture);
    }
}

// The total is checked before finished skeletons are collected, so one completed in this frame can
// trigger the switch in the next at the earliest.
void LoadingScene::update(float) {
    const int32_t total = static_cast<int32_t>(sheets().size() + skeletons().size());
    // The test is for equality, so an item counted twice would overshoot the total and the switch
    // would not come.
    if (loadedCount() == total && !switched) {
        if (frameCounter <= SETTLE_FRAMES) {
            // While everything is loaded but the settling time runs, the counter goes up here and
            // again at the end: 10 becomes 12 in one frame. If it is already past SETTLE_FRAMES,
            // the switch comes at once.
            frameCounter += 1;
        } else {
            // Set before switching, so later updates of this scene do not switch again.
            switched = true;
            loadedCount() = 0;
            switchScene();
        }
    }
    for (const auto& entry : skeletons()) {
        const auto cached = UnitInterface::s_skeleRendererCache.find(entry.first);
        if (cached == UnitInterface::s_skeleRendererCache.end() || !cached->second->isLoadCompleted()) {
            continue;
        }
        // Cleared at once, as this flag is what gets a skeleton counted; left on, it would add one
        // every frame.
        cached->second->setLoadCompleted(false);
        loadedCount() += 1;
        cached->second->finishLoading();
    }
    frameCounter += 1;
    setProgress();
}

// If the battle cannot be built, this scene keeps running; switched is already true by then, so no
// second attempt follows.
void LoadingScene::switchScene() {
    engine::Director* director = engine::Director::getInstance();
    if (!isBattleFamily()) {
        director->replaceScene(MainMenuScene::createScene());
        return;
    }
    if (engine::Scene* battle = BattleScene::createScene()) {
        director->replaceScene(battle);
    } else {
        engine::log("LoadingScene: the battle could not be built; the loading screen stays");
    }
}

// The bar follows the frame counter, not the loaded share: frames up to 4 show 5 %, frame 50 shows
// 50 %, and past 100 it stays full even if files are still loading. Without a panel or bar there
// is nothing to set.
void LoadingScene::setProgress() {
    engine::ui::LoadingBar* bar = panel ? panel->progressBar : nullptr;
    if (!bar) {
        return;
    }
    if (frameCounter > 100) {
        bar->setPercent(100);
    } else if (frameCounter <= 4) {
        bar->setPercent(5);
    } else {
        bar->setPercent(static_cast<float>(frameCounter));
    }
}
