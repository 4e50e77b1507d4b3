/*
 * Runs a battle from its construction to the hand-over to the result screen. init() builds the
 * hero, the playfield, the HUD and the hidden dialogs and starts the timers; the end of the enter
 * transition adds music, sounds, background, forts and tutorials. From then on update() scrolls
 * the field, advances the battle clock and notices a decided battle, while one-second timers
 * report to the field's stage goal. Leaving unloads the sounds and resources. Other code reaches
 * the battle through s_ptrBattleScene.
 */
#include "game/battle/BattleScene.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleCompleteLayer.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattlePause.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/battle/TurnCardLayer.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"

#include <algorithm>
#include <set>

// Not an owning pointer. Set while a scene is initialised and cleared in onExit() or the
// destructor, there only if it still points to that scene, so an old battle cannot wipe out a
// newer one's entry. Null between battles.
BattleScene* BattleScene::s_ptrBattleScene = nullptr;

namespace {

using Stage = StageConfigBaseInfor;

constexpr int PLAYFIELD_Z_ORDER = 5;
constexpr int HUD_Z_ORDER = 6;
constexpr int DIALOG_Z_ORDER = 7;
constexpr int FURY_STREAK_Z_ORDER = 8;
constexpr int VICTORY_MOVEMENT = 3;
// Seconds. The timer callbacks count one per call without looking at the elapsed time, so another
// interval would change the speed of the goals.
constexpr float TIMER_INTERVAL = 1.f;
constexpr const char* DEFEND_TIMER_KEY = "BattleScene::updateDefendTime";
constexpr const char* HOOK_TIMER_KEY = "BattleScene::updateHookBossTime";
// The tutorial overlays: their z-order and name, the steps the battle shows, and the walk-through's
// opening (its delay and its soldiers).
constexpr int GUIDE_Z_ORDER = 9999;
constexpr const char* GUIDE_LAYER_NAME = "GuideLayer";
constexpr Player::GuideStep GUIDE_BATTLE_SPECIAL_ATTACK = 1;
constexpr Player::GuideStep GUIDE_BATTLE_WALKTHROUGH = 6;
constexpr Player::GuideStep GUIDE_SUMMON_MENTOR = 12;
constexpr float WALKTHROUGH_DELAY = 1.2f;
constexpr int WALKTHROUGH_SOLDIERS = 5;

// The fury kill's swipe trail.
constexpr float FURY_STREAK_FADE = 0.3f;
constexpr float FURY_STREAK_MIN_SEGMENT = 3.f;
constexpr float FURY_STREAK_STROKE = 19.f;
const engine::Color3B FURY_STREAK_COLOR(165, 248, 239);
constexpr const char* FURY_STREAK_PICTURE = "Battle/FuryKill.png";

// Finished steps are bits of m_nGuideStep2, numbered from 0: step 6 tests mask 64 and step 12 mask
// 4096.
bool isStepFinished(const Player& player, Player::GuideStep step) {
    return (player.m_nGuideStep2 & (1u << step)) != 0;
}

constexpr const char* BATTLE_MUSIC = "Audio/BattleField/battle_bgm";
constexpr const char* BOSS_MUSIC = "Audio/BattleField/battle_boss_bgm";
constexpr const char* NO_DIALOGUE_MUSIC = "Audio/BattleField/battle_bgm2";

// The bone-animation files of a battle, released in this order when it is left.
const char* const BATTLE_ARMATURE_FILES[] = {
    "UI/Battle/BattleArmature/BattleArmature_3.ExportJson",
    "UI/Battle/FuryKillCartoon/nuzhan.ExportJson",
    "UI/Battle/CallMentor/CallMentor.ExportJson",
    "Battle/vanguards1.ExportJson",
    "Battle/vanguards2.ExportJson",
};

// Null for a chapter without a record; the callers then go on with a hook time of 0 or without
// soldier sounds.
const Stage* selectedChapterRecord() {
    return StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
}

// A new object starts with one reference: a failed init() gives it back at once, a successful one
// leaves it to the autorelease pool, so whoever keeps the hero needs a reference of their own.
Hero* makeHero() {
    auto* made = new Hero();
    if (!made->init()) {
        made->release();
        engine::log("BattleScene: the hero cannot be built");
        return nullptr;
    }
    return engine::autoreleased(made);
}

// A missing fort counts as 1 hit point, so that a bare scene, which builds no forts, does not look
// lost to the clock and the defend timer.
int32_t fortHp(const BattleField& field) {
    return field.heroFort ? field.heroFort->hp : 1;
}

} // namespace

// Keyed by chapter and stage: {2, 6} is stage 6 of chapter 2. On these stages init() makes no
// hero.
const std::map<std::pair<int32_t, int32_t>, Mentor::MentorType> BattleScene::CONTROL_MENTOR_STAGE_INFOR = {
    {{2, 6}, Mentor::TheldrinBear2},
    {{3, 1}, Mentor::Selvyne},
};
const std::array<int32_t, 6> BattleScene::BATTLE_BG_PLIST_COUNT = {7, 7, 6, 6, 7, 7};
const std::array<std::pair<int32_t, int32_t>, 6> BattleScene::BG_PROSPECT_AND_BACK_HEIGHT = {{
    {530, 299},
    {436, 406},
    {496, 260},
    {420, 400},
    {390, 330},
    {372, 328},
}};
const std::array<std::string, 7> BattleScene::GOAL_SPRITE_NAMES = {
    "normal_mode.png", "solo_boss.png",       "fight_with_ally.png", "escort.png",
    "defend_mode.png", "terminate_enemy.png", "hook_boss.png",
};
const int BattleScene::BACK_OFF_ACTION_TAG = Util::getActionTag("BACK_OFF_ACTION_TAG");
const std::array<const char*, 19> BattleScene::FIXED_BATTLE_SOUNDS = {
    "Audio/BattleField/Battle/battle_begin",
    "Audio/BattleField/Battle/battle_win",
    "Audio/BattleField/Battle/battle_lose",
    "Audio/BattleField/Battle/battle_complete",
    "Audio/BattleField/Battle/battle_turn_card_1",
    "Audio/BattleField/Battle/battle_turn_card_2",
    "Audio/BattleField/Hero/fury_kill_1",
    "Audio/BattleField/Hero/fury_kill_2",
    "Audio/BattleField/Hero/fury_kill_3",
    "Audio/BattleField/Hero/fury_kill_shout",
    "Audio/BattleField/Hero/flash_kill",
    "Audio/BattleField/Mentor/mentor_appear",
    "Audio/BattleField/Mentor/mentor_dismiss_blast",
    "Audio/BattleField/Battle/drink_hp_bottom",
    "Audio/BattleField/Battle/TheVanguards",
    "Audio/BattleField/Battle/TheVanguards_blast",
    "Audio/BattleField/Hero/backWard",
    "Audio/BattleField/Battle/home_be_attacked",
    "Audio/MainMenu/back_button_click",
};

// Out of line: the kept result screen's type is complete only here.
BattleScene::BattleScene() = default;

// Clears the last battle's hero first, because init() sets Hero::s_ptrHero only on stages that
// have one. Returns null when the layer cannot be built, before a scene is made.
engine::Scene* BattleScene::createScene() {
    Hero::s_ptrHero = nullptr;
    auto* layer = new BattleScene();
    if (!layer->init()) {
        layer->release();
        engine::log("BattleScene: the battle cannot be built");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::autoreleased(layer));
    return scene;
}

// Makes a bare scene: initBare() takes the place of init(), so there are no hero, dialogs, timers
// or stage data.
BattleScene* BattleScene::create() {
    return engine::initAndAutorelease(new BattleScene(),
                                      [](BattleScene* scene) { return scene->initBare(); });
}

// The playfield is required and the HUD is optional: without a field it fails, without a HUD it
// goes on.
bool BattleScene::initBare() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrBattleScene = this;
    // A slow motion left over from the last battle ends here.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    battleField = BattleField::create();
    if (!battleField) {
        return false;
    }
    addChild(battleField);
    dashBoard = DashBoard::create();
    if (dashBoard) {
        addChild(dashBoard, HUD_Z_ORDER);
    }
    return true;
}

// The order matters: the spawner reads the stage before its ally and game mode are used, and the
// field exists before the ally is added to it. A missing hero, HUD, pause dialog or card layer is
// tolerated; a missing field fails the whole scene.
bool BattleScene::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_bWholeBattle = true;
    engine::Director* director = engine::Director::getInstance();
    // A slow motion left over from the last battle ends here.
    director->getScheduler()->setTimeScale(1.f);
    preDialogueLines.clear();
    preDialogueIndex = 0;
    if (!isControlledMentorStage()) {
        // makeHero() may return null; hero and Hero::s_ptrHero are then both null and the battle
        // is still built.
        Hero* made = makeHero();
        hero = made;
        Hero::s_ptrHero = made;
    }
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
    s_ptrBattleScene = this;
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    // Has to come before the reads of allyMentorKind and gameMode below, and of bossKind when the
    // sounds are loaded.
    spawner->initStageEnemyInfo();

    dashBoard = DashBoard::create();
    if (dashBoard) {
        addChild(dashBoard, HUD_Z_ORDER);
    }
    battleField = engine::initAndAutorelease(new BattleField());
    if (!battleField) {
        return false;
    }
    // -1 stands for a stage without an ally.
    if (spawner->allyMentorKind != -1) {
        // The ally of the whole battle, at the player's level (there may be no hero on the stage).
        Mentor* ally = Mentor::createMentor(static_cast<Mentor::MentorType>(spawner->allyMentorKind),
                                            Player::getInstance()->m_nHeroLv, 0, true, nullptr, true, false);
        if (ally) {
            battleField->allyMentor = ally;
            battleField->addChild(ally, BattleField::SCENARIO_UNIT_Z_ORDER);
            ally->setVisible(false);
        }
    }
    addChild(battleField, PLAYFIELD_Z_ORDER);
    if (dashBoard) {
        dashBoard->setPosition((director->getVisibleSize().width - dashBoard->getContentSize().width) * 0.5f,
                               0);
    }
    battlePause = engine::initAndAutorelease(new BattlePause());
    if (battlePause) {
        addChild(battlePause, DIALOG_Z_ORDER);
        battlePause->setVisible(false);
    }
    furyKillStreak = engine::MotionStreak::create(FURY_STREAK_FADE, FURY_STREAK_MIN_SEGMENT,
                                                  FURY_STREAK_STROKE, FURY_STREAK_COLOR, FURY_STREAK_PICTURE);
    addChild(furyKillStreak, FURY_STREAK_Z_ORDER);
    // The cards are drawn now, from the profile as the battle starts.
    turnCardLayer = engine::initAndAutorelease(new TurnCardLayer());
    if (turnCardLayer) {
        addChild(turnCardLayer, DIALOG_Z_ORDER);
        turnCardLayer->setVisible(false);
    }
    // Built now so that the frame that ends the battle only opens it.
    m_keptResultScreen = BattleCompleteLayer::createUnopened();
    setTouchListener();
    initJoyStick();
    initPreDialogueContent();
    initBattleArmature();
    preloadRedAlert();

    scheduleUpdate();
    // Defending and fighting beside an ally share one timer, as updateDefendTime() reports both
    // goals. Modes not listed get no timer.
    switch (spawner->gameMode) {
    case Stage::DefendMode:
    case Stage::FightWithAllyMode:
        schedule([this](float dt) { updateDefendTime(dt); }, TIMER_INTERVAL, DEFEND_TIMER_KEY);
        break;
    case Stage::HookBossMode: {
        const Stage* record = selectedChapterRecord();
        // Null when the chapter has no record or the stage no entry; the countdown then starts at
        // 0.
        const int32_t* seconds =
            record ? Stage::perStage(record->vHookBossTime, Player::getInstance()->m_nCurStage) : nullptr;
        hookSeconds = seconds ? *seconds : 0;
        schedule([this](float dt) { updateHookBossTime(dt); }, TIMER_INTERVAL, HOOK_TIMER_KEY);
        break;
    }
    default:
        break;
    }
    if (spawner->gameMode == Stage::SoloBossMode && dashBoard) {
        dashBoard->hideMentorButtons4SoloMode();
    }
    return true;
}

// Work held back until the enter transition is over. init() must have run before, since the music
// depends on the dialogue lines and the spawner's game mode.
void BattleScene::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    playBackgroundMusic();
    loadEffectSoundInBattle();
    // A bare scene's fight is set up by hand: no background, forts or tutorials.
    if (m_bWholeBattle) {
        showPreDialogue(true);
        createBackground();
        battleField->createFort();
        addGuideLayers();
    }
}

// Adds one overlay at most: the walk-through waits until the special-attack step is finished, and
// the summoning step needs both of those finished. With none of them due, nothing is added.
void BattleScene::addGuideLayers() {
    const Player* player = Player::getInstance();
    const auto done = [player](Player::GuideStep step) { return isStepFinished(*player, step); };
    const auto add = [this](Player::GuideStep step) {
        if (GuideLayer* guide = GuideLayer::createGuideLayer(step)) {
            addChild(guide, GUIDE_Z_ORDER);
            guide->setName(GUIDE_LAYER_NAME);
        }
    };
    if (!done(GUIDE_BATTLE_SPECIAL_ATTACK)) {
        add(GUIDE_BATTLE_SPECIAL_ATTACK);
    } else if (!done(GUIDE_BATTLE_WALKTHROUGH) && player->m_nCurChapter == 1 && player->m_nCurStage == 2) {
        add(GUIDE_BATTLE_WALKTHROUGH);
        // After the delay this reveals the panel, puts the soldiers in at half the visible width
        // and pauses the director last, so that they are already there when everything stops.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(WALKTHROUGH_DELAY), engine::CallFunc::create([] {
                // The overlay may be gone by the time the delay has passed.
                if (GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get()) {
                    guide->revealPanel(1);
                }
                const float x = engine::Director::getInstance()->getVisibleSize().width / 2;
                Soldier::CreateSoldier4GuideLayer(static_cast<int>(x), WALKTHROUGH_SOLDIERS);
                engine::Director::getInstance()->pause();
            })));
    }
    if (isBovrakChieftainCdReady()) {
        add(GUIDE_SUMMON_MENTOR);
    }
}

// battleSounds still holds what loadEffectSoundInBattle() loaded, so the same list is unloaded
// here.
void BattleScene::onExitTransitionDidStart() {
    Util::unLoadSound(battleSounds);
    unLoadRes();
    flashKillEffectAction.reset();
    LayerInterface::onExitTransitionDidStart();
}

void BattleScene::onExit() {
    if (s_ptrBattleScene == this) {
        s_ptrBattleScene = nullptr;
        // A slow motion whose end was due on this scene (a boss's death) would slow the next screens.
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    }
    LayerInterface::onExit();
}

BattleScene::~BattleScene() {
    // Covers a scene that never reached onExit(), such as one whose init() failed after
    // s_ptrBattleScene was set and which createScene() then released.
    if (s_ptrBattleScene == this) {
        s_ptrBattleScene = nullptr;
    }
}

// Hands over the screen built in init() together with its ownership; a second call returns null.
engine::RefPtr<BattleCompleteLayer> BattleScene::takeResultScreen() {
    return std::move(m_keptResultScreen);
}

bool BattleScene::isControlledMentorStage() {
    // Asked several times a frame by every unit: the answer for the last stage asked about is kept.
    static std::pair<int32_t, int32_t> lastStage{0, 0};
    static bool lastAnswer = CONTROL_MENTOR_STAGE_INFOR.count(lastStage) > 0;
    const Player* player = Player::getInstance();
    const std::pair<int32_t, int32_t> stage{player->m_nCurChapter, player->m_nCurStage};
    if (stage != lastStage) {
        lastStage = stage;
        lastAnswer = CONTROL_MENTOR_STAGE_INFOR.count(stage) > 0;
    }
    return lastAnswer;
}

bool BattleScene::isFuryKillRunning() {
    // The hero is tested before it is read, since a battle can run without one; the answer is then
    // false.
    return !isControlledMentorStage() && Hero::s_ptrHero && Hero::s_ptrHero->inFuryKill;
}

// Tells whether the summoning tutorial is due: both earlier steps finished, this one not, and the
// profile holds a BovrakChieftain2 whose dash board index is not -1.
bool BattleScene::isBovrakChieftainCdReady() {
    const Player& player = *Player::getInstance();
    if (!isStepFinished(player, GUIDE_BATTLE_SPECIAL_ATTACK) ||
        !isStepFinished(player, GUIDE_BATTLE_WALKTHROUGH) || isStepFinished(player, GUIDE_SUMMON_MENTOR)) {
        return false;
    }
    const auto chieftain = std::find_if(
        player.m_vMentorInfos.begin(), player.m_vMentorInfos.end(),
        [](const Mentor::BasicInfo& record) { return record.m_eType == Mentor::BovrakChieftain2; });
    return chieftain != player.m_vMentorInfos.end() && chieftain->m_nDashBoardIndex != -1;
}

// The order of the checks matters. A finished battle or a dialogue camera stops everything,
// scrolling included; the frame that finds the battle decided still scrolls but no longer advances
// the clock.
void BattleScene::update(float dt) {
    if (!battleField) {
        return;
    }
    BattleField& field = *battleField;
    if (field.gameState == BattleField::GAME_STATE_RESULT ||
        field.gameState == BattleField::GAME_STATE_DIALOGUE_CAMERA) {
        return;
    }
    if (field.followCamera) {
        scrollBattleField();
    }
    if (field.gameState == BattleField::GAME_STATE_WIN || field.gameState == BattleField::GAME_STATE_LOSE) {
        handleBattleEnd(field);
        return;
    }
    if (isBattleClockRunning()) {
        battleTime += dt;
    }
}

// Runs once per battle, because it ends by setting GAME_STATE_RESULT, at which update() returns
// early. A loss opens the result screen at once; a win starts the victory animation instead.
void BattleScene::handleBattleEnd(BattleField& field) {
    for (engine::Node* warning : {field.fortWarning, field.fortWarningHint}) {
        if (warning) {
            warning->setVisible(false);
        }
    }
    hideRedAlert();
    // Must come before the win's runAction() below, which it would otherwise cancel. It also drops
    // a walk-through opening still waiting on this scene, which would pause the director.
    stopAllActions();
    if (field.gameState == BattleField::GAME_STATE_WIN) {
        runAction(engine::CallFunc::create([this] {
            if (battleArmature) {
                battleArmature->setVisible(true);
                battleArmature->getAnimation()->playWithIndex(VICTORY_MOVEMENT);
            }
        }));
    } else {
        BattleCompleteLayer::openOverBattle(BattleField::GAME_STATE_LOSE, DIALOG_Z_ORDER);
    }
    // Set last, since the branch above still reads whether the battle was won or lost.
    field.setGameState(BattleField::GAME_STATE_RESULT);
}

// The clock stands still during dialogue and fury kills, once the steered unit or the hero fort
// has no hit points left, and throughout a controlled-mentor stage. update() checks battleField
// before calling this, so it is not tested here.
bool BattleScene::isBattleClockRunning() const {
    const BattleField& field = *battleField;
    const UnitInterface* player = field.getControlledUnit();
    return !field.dialogueActive &&
           (field.gameState == BattleField::GAME_STATE_RUNNING ||
            field.gameState == BattleField::GAME_STATE_WAIT_DIALOGUE) &&
           !isControlledMentorStage() && !isFuryKillRunning() && player && player->hp > 0 &&
           fortHp(field) > 0;
}

// Each call stands for one second survived. It reports to both timed goals, and checkStageGoal()
// drops a report whose type is not that of the current goal.
void BattleScene::updateDefendTime(float) {
    if (!battleField) {
        return;
    }
    BattleField& field = *battleField;
    // Without a unit to defend with (none steered, no hero) there is nothing to count.
    const UnitInterface* player = field.getControlledUnit();
    if (field.gameState == BattleField::GAME_STATE_PREPARE || isFuryKillRunning() || !player ||
        player->hp <= 0 || fortHp(field) <= 0) {
        return;
    }
    field.checkStageGoal(Stage::GoalDefendTime, 0, 1);
    // battleTime is still 0 during an opening dialogue, so those seconds do not count as
    // protecting the ally.
    if (!EnemyCreateManager::getInstance()->allyDead && battleTime > 0) {
        field.checkStageGoal(Stage::GoalProtectAlly, 0, 1);
    }
}

void BattleScene::updateHookBossTime(float) {
    if (!battleField || battleField->curGoal.goalType != Stage::GoalLureHookBoss) {
        return;
    }
    // Stops at 0 instead of going negative: 2, 1, 0, 0. Reaching 0 has no effect here beyond the
    // refreshed text.
    hookSeconds = std::max(hookSeconds - 1, 0);
    updateCurGoalText();
}

// A solo boss stage takes the boss music with or without dialogue; other stages are told apart by
// whether there are dialogue lines. The constants carry no extension, so ".ogg" is added once for
// whichever was picked.
void BattleScene::playBackgroundMusic() {
    std::string path = BATTLE_MUSIC;
    if (EnemyCreateManager::getInstance()->gameMode == Stage::SoloBossMode) {
        path = BOSS_MUSIC;
    } else if (preDialogueLines.empty()) {
        path = NO_DIALOGUE_MUSIC;
    }
    path += ".ogg";
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(path);
    audio->playBackgroundMusic(path, true);
}

// Gathers the sounds of the soldier kinds in this stage's waves, those of its boss and the fixed
// ones, then loads them together. The list is cleared first so that a repeated call does not pile
// up names.
void BattleScene::loadEffectSoundInBattle() {
    battleSounds.clear();
    const Stage* record = selectedChapterRecord();
    const std::set<int32_t> kinds =
        record ? record->waveUnitKinds(Player::getInstance()->m_nCurStage) : std::set<int32_t>();
    for (int32_t kind : kinds) {
        // The kind is used as an index into Soldier::SOUNDS, so one outside the table is skipped.
        if (kind >= 0 && kind < Soldier::SOLDIER_TYPE_COUNT) {
            const std::vector<std::string>& sounds = Soldier::SOUNDS[static_cast<size_t>(kind)];
            battleSounds.insert(battleSounds.end(), sounds.begin(), sounds.end());
        }
    }
    // The silent kinds' empty names go only together with a boss's sounds.
    const int32_t boss = EnemyCreateManager::getInstance()->bossKind;
    if (boss != EnemyCreateManager::NO_BOSS && boss >= 0 && boss < Boss::BOSS_TYPE_COUNT) {
        const std::vector<std::string>& sounds = Boss::SOUNDS[static_cast<size_t>(boss)];
        battleSounds.insert(battleSounds.end(), sounds.begin(), sounds.end());
        battleSounds.erase(std::remove(battleSounds.begin(), battleSounds.end(), std::string()),
                           battleSounds.end());
    }
    battleSounds.insert(battleSounds.end(), FIXED_BATTLE_SOUNDS.begin(), FIXED_BATTLE_SOUNDS.end());
    Util::loadSound(battleSounds);
}

void BattleScene::unLoadRes() {
    const std::vector<std::string>& shared = LoadingScene::s_vMainMenuResource;
    for (const std::string& sheet : LoadingScene::s_vBattleResource) {
        // Sheets the main menu also uses stay loaded; removing them would take their frames away
        // from the menu.
        if (std::find(shared.begin(), shared.end(), sheet) != shared.end()) {
            continue;
        }
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(LoadingScene::sheetOf(sheet));
    }
    for (const char* file : BATTLE_ARMATURE_FILES) {
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
    }
    UnitInterface::clearSpineCache(false);
}

void BattleScene::removeTopEffects(engine::Node* node) {
    topEffects.erase(std::remove_if(topEffects.begin(), topEffects.end(),
                                    [node](const engine::WeakRef<engine::Node>& effect) {
                                        // Drops entries whose node is already gone along with the
                                        // given one, so the list cleans itself as it is used. With
                                        // null, just the expired entries go.
                                        return effect.expired() || effect.get() == node;
                                    }),
                     topEffects.end());
}

void BattleScene::addTopEffect(engine::Node* node) {
    if (node) {
        // Held weakly: the list does not keep the effect alive. A node added twice is listed
        // twice, and removeTopEffects() removes both entries.
        topEffects.emplace_back(node);
    }
}

bool BattleScene::isEffectLayerShown() const {
    // A dialog box counts as shown as long as it has a parent, even if this scene itself is
    // hidden. Without a HUD, only the scene's own visibility decides.
    const DialogBoxLayer* dialog = dashBoard ? dashBoard->dialogBoxLayer.get() : nullptr;
    return isVisible() || (dialog && dialog->getParent());
}
