/*
 * Runs the playfield of a battle: it sets up the controlled unit, barrier and scenario units, then
 * moves units, projectiles and props frame by frame until the result. Units live in an ally and an
 * enemy list, each entry holding one reference taken by enlistUnit and given back by the dead-unit
 * sweep or the destructor. While a list is walked, `m_nWalks` is above zero and newcomers and side
 * changes wait in queues, which joinQueuedUnits empties once the walks are over. Fury slicing,
 * dialogue triggers and the summoning of assisting heroes also work on these units, through the
 * battle scene, its HUD and the profile.
 */
#include "game/battle/BattleField.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Morzekh.h"
#include "game/bosses/VessaranPrisonCar.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "game/units/Fort.h"
#include "game/units/Projectile.h"
#include "game/units/Soldier.h"

#include <algorithm>
#include <cassert>

namespace {

// Effects of a unit live on it and on its children (the skeleton): both levels leave the scene's list.
void forgetTopEffectsOf(const UnitInterface* unit) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    for (engine::Node* child : unit->getChildren()) {
        scene->removeTopEffects(child);
        for (engine::Node* grandchild : child->getChildren()) {
            scene->removeTopEffects(grandchild);
        }
    }
}

// A dead unit without `removeOnDeath` stays listed until something sets `removeNow`, which takes a
// unit out whatever its hp.
bool isFinished(const UnitInterface* unit) {
    return (unit->hp == 0 && unit->removeOnDeath) || unit->removeNow;
}

// The smoke is a child of the unit, so it moves along with it, and it removes itself when its
// animation ends.
void showAppearSmoke(UnitInterface* unit) {
    engine::Sprite* smoke = engine::Sprite::create();
    if (!smoke) {
        return;
    }
    smoke->setPosition(0, 10);
    unit->addChild(smoke);
    smoke->runAction(engine::Sequence::create(Util::CreateAnimationAction(10, "AppearSmoke", 0.06f, false),
                                              engine::RemoveSelf::create()));
}

using Stage = StageConfigBaseInfor;

constexpr float WORLD_WIDTH = 3976.f;
constexpr float WAVE_TICK = 0.1f;
constexpr const char* WAVE_TICK_KEY = "BattleField::checkComingEnemy";
constexpr float BARRIER_SCALE = 0.9f;
constexpr float BARRIER_OFFSET_X = -65.f;
constexpr float BARRIER_Y = 195.f;
const engine::Vec2 SUMMON_ANCHOR(0.5f, 0.13f);
const engine::Vec2 PRISON_CAR_POSITION(3276, 175);
const engine::Vec2 ESCORTED_HERO_POSITION(3076, 145);
constexpr float MESSENGER_OFFSET_X = 200.f;
// Fury slicing: the heavy hit's lock, its sound, the pulse of the HUD's counter, the cover's flash.
constexpr float FURY_SLICE_LOCK_TIME = 0.1f;
constexpr const char* FURY_SLICE_SOUND = "Audio/BattleField/Hero/fury_kill_1";
constexpr int FURY_SLICE_SHAKE = 20;
constexpr float FURY_SLICE_SHAKE_TIME = 0.025f;
constexpr int32_t FURY_SLICE_MISSION_COUNT = 250;
constexpr float SLICE_PULSE_TIME = 0.01f;
constexpr float SLICE_PULSE_SCALE = 1.5f;
constexpr float COVER_FLASH_TIME = 1.f / 24.f;

bool isChosenForBattle(const Mentor::BasicInfo& record) {
    return record.m_nDashBoardIndex != -1;
}

// The pulse ends on the absolute scale 1, so pulses that overlap during quick slicing do not add
// up; a node resting at another scale would be left at 1.
void pulse(engine::Node* node) {
    if (node) {
        node->runAction(engine::Sequence::create(engine::ScaleTo::create(SLICE_PULSE_TIME, SLICE_PULSE_SCALE),
                                                 engine::ScaleTo::create(SLICE_PULSE_TIME, 1.f)));
    }
}

} // namespace

BattleField* BattleField::create() {
    return engine::initAndAutorelease(new BattleField(),
                                      [](BattleField* field) { return field->initBare(); });
}

// The bare field has the hero reference, the stage goal and the frame update, but no controlled
// unit, barrier, scenario units or wave timer. create() builds this kind; init() builds the full
// one.
bool BattleField::initBare() {
    if (!Layer::init()) {
        return false;
    }
    hero = Hero::s_ptrHero;
    gameState = GAME_STATE_PREPARE;
    goalIndex = 0;
    updateCurStageGoal();
    scheduleUpdate();
    return true;
}

// The order matters: `hero` is set first because it is the fallback of getControlledUnit, and the
// controlled unit is placed before the scenario units because an escort stage moves it again.
bool BattleField::init() {
    if (!Layer::init()) {
        return false;
    }
    hero = Hero::s_ptrHero;
    gameState = GAME_STATE_PREPARE;
    const Player* player = Player::getInstance();
    if (BattleScene::isControlledMentorStage()) {
        // `at` throws when the chapter and stage have no entry, so a stage reported as controlled
        // must be listed in this table.
        createControlledUnit(
            BattleScene::CONTROL_MENTOR_STAGE_INFOR.at({player->m_nCurChapter, player->m_nCurStage}));
    } else {
        addControlledUnit(hero.get());
    }
    goalIndex = 0;
    updateCurStageGoal();
    // The summoning animation is made only when at least one assisting hero was chosen. It is kept
    // hidden, and its frame events lead to frameEvent, which brings the summoned hero in.
    if (std::any_of(player->m_vMentorInfos.begin(), player->m_vMentorInfos.end(), isChosenForBattle)) {
        summonArmature = engine::Armature::create(SUMMON_ARMATURE);
        if (summonArmature) {
            addChild(summonArmature, SCENARIO_UNIT_Z_ORDER);
            summonArmature->setAnchorPoint(SUMMON_ANCHOR);
            summonArmature->setVisible(false);
            summonArmature->getAnimation()->setFrameEventCallFunc(
                [this](const engine::Bone*, const std::string& name, int, int) { frameEvent(name); });
        }
    }
    placeBarrier();
    placeScenarioUnits();
    scheduleUpdate();
    schedule([this](float dt) { checkComingEnemy(dt); }, WAVE_TICK, WAVE_TICK_KEY);
    return true;
}

// The stored x is both the end of the world and the base of the picture: for 2000 the world is
// 2000 wide and the sprite stands at 1935. Without an entry for the stage the world keeps its full
// 3976.
void BattleField::placeBarrier() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    const Player* player = Player::getInstance();
    const Stage* record = StageConfig::getInstance()->chapterRecord(player->m_nCurChapter);
    const int32_t* barrierX =
        record ? Stage::byStageList(record->vBarrierStages, record->vBarrierPositions, player->m_nCurStage)
               : nullptr;
    if (!barrierX) {
        if (scene) {
            scene->worldWidth = static_cast<int32_t>(WORLD_WIDTH);
        }
        return;
    }
    barrier = engine::Sprite::create(BARRIER_PICTURE);
    if (barrier) {
        barrier->setScale(BARRIER_SCALE);
        addChild(barrier);
        barrier->setPosition(static_cast<float>(*barrierX) + BARRIER_OFFSET_X, BARRIER_Y);
    }
    if (scene) {
        // Set outside the check on the picture, so the stage is just as short when the sprite
        // cannot be made.
        scene->worldWidth = *barrierX;
    }
}

// A messenger is enlisted like other units and so is driven by the list walk. The prison car is
// not enlisted here; it is kept in `prisonCar` and has its own step in update(). In other modes
// nothing is placed.
void BattleField::placeScenarioUnits() {
    const int32_t mode = EnemyCreateManager::getInstance()->gameMode;
    if (mode == Stage::TerminateEnemyMode) {
        Soldier* messenger = Soldier::CreateSoldier(Soldier::Messenger);
        if (!messenger) {
            engine::log("BattleField: the messenger cannot be made");
            return;
        }
        messenger->facing = 1;
        if (messenger->skeleton) {
            messenger->skeleton->setRotationSkewY(180);
        }
        addChild(messenger, SCENARIO_UNIT_Z_ORDER);
        messenger->setPosition(
            engine::Director::getInstance()->getVisibleSize().width * 0.5f + MESSENGER_OFFSET_X, GROUND_Y);
        enlistUnit(messenger);
        messenger->setState(UnitInterface::UnitStateIdle, "", true);
    } else if (mode == Stage::EscortMode) {
        VessaranPrisonCar* car = VessaranPrisonCar::create();
        if (!car) {
            return;
        }
        prisonCar = car;
        addChild(car, SCENARIO_UNIT_Z_ORDER);
        car->setPosition(PRISON_CAR_POSITION);
        // Replaces the start at a third of the screen that addControlledUnit gave, so that the
        // escort begins 200 to the left of the car.
        if (UnitInterface* escort = getControlledUnit()) {
            escort->setPosition(ESCORTED_HERO_POSITION);
        }
    }
}

// Takes null without effect, so callers can pass the result of a failed creation. The unit is a
// child of the field and an entry in a unit list as well; the first draws it, the second gets it
// updated.
void BattleField::addControlledUnit(UnitInterface* unit) {
    if (!unit) {
        return;
    }
    addChild(unit, CONTROLLED_UNIT_Z_ORDER);
    unit->setState(UnitInterface::UnitStateIdle, "", true);
    unit->setPosition(engine::Director::getInstance()->getVisibleSize().width / 3.f, GROUND_Y);
    enlistUnit(unit);
}

void BattleField::createControlledUnit(Mentor::MentorType kind) {
    // Made and dropped: building a hero clears the per-battle marks of the profile's skill records.
    Hero* marksReset = engine::initAndAutorelease(new Hero());
    (void)marksReset;
    // The HUD avatar of each assisting hero a controlled stage steers.
    struct AvatarRow {
        Mentor::MentorType kind;
        const char* picture;
    };
    static const AvatarRow AVATARS[] = {
        {Mentor::Selvyne, "Dash_Selvyne.png"},
        {Mentor::TheldrinBear2, "Dash_TheldrinBear.png"},
    };
    const AvatarRow* avatar = nullptr;
    for (const AvatarRow& row : AVATARS) {
        if (row.kind == kind) {
            avatar = &row;
        }
    }
    // Level and experience come from fixed values, not from the player's record, so progress with
    // this assisting hero makes no difference on such a stage. If the creation fails,
    // `controlledUnit` stays null and getControlledUnit falls back to the hero.
    Mentor* steered = Mentor::createMentor(kind, CONTROLLED_MENTOR_LEVEL, 0, false, nullptr, false, true);
    controlledUnit = steered;
    addControlledUnit(steered);
    DashBoard* hud = BattleScene::runningDashBoard();
    if (hud && steered) {
        if (hud->heroHpLabel) {
            hud->heroHpLabel->setString(Util::TtoS(steered->hp));
        }
        if (hud->heroMaxHpLabel) {
            hud->heroMaxHpLabel->setString(Util::TtoS(steered->maxHp));
        }
    }
    if (hud) {
        // The HUD steers the assisting hero's two skills; summons and the hero's fury are not used.
        hud->hideMentorButtons4SoloMode();
        hud->setup4ControlledMentorStage(kind);
        if (hud->specialAttackButton) {
            hud->specialAttackButton->setVisible(false);
        }
    }
    // A kind without a row in the table keeps whatever picture the HUD icon already has.
    if (hud && hud->heroIcon && avatar) {
        hud->heroIcon->loadTexture(avatar->picture, engine::ui::TextureResType::PLIST);
    }
}

// Runs at the animation's "Mentor_Appear" frame, so the unit appears in the middle of the effect.
// The HUD tells which kind was summoned, and the profile record of that kind supplies level and
// experience.
void BattleField::frameEvent(const std::string& eventName) {
    if (eventName != "Mentor_Appear") {
        return;
    }
    const DashBoard* hud = BattleScene::runningDashBoard();
    if (!hud) {
        return;
    }
    const int32_t kind = hud->summonedKind;
    const std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    const auto record = std::find_if(records.begin(), records.end(),
                                     [kind](const Mentor::BasicInfo& info) { return info.m_eType == kind; });
    if (record == records.end()) {
        engine::log("BattleField: no record of the summoned assisting hero of kind %d", kind);
        return;
    }
    // The bonus levels count for the summoned unit only; the sum is cut at the maximum and not
    // written back to the record.
    const int level = std::min(record->m_nLv + record->m_nBonusLv, MentorData::MAX_LEVEL);
    Mentor* summoned = Mentor::createMentor(record->m_eType, level, record->m_nExp, false, nullptr, false, false);
    if (!summoned) {
        return;
    }
    // It entered the ally list by its own making.
    addChild(summoned, SCENARIO_UNIT_Z_ORDER);
    if (summonArmature) {
        summoned->setPosition(summonArmature->getPosition());
    }
}

void BattleField::checkComingEnemy(float dt) {
    EnemyCreateManager::getInstance()->onUpdate(dt);
}

// The return value tells update() whether to skip the frame. It is true while a dialogue is on,
// and otherwise only when the condition at `dialogueIndex` holds and the dialogue did not end at
// once. A stage without dialogues, an index past its conditions or an empty condition gives false,
// so the battle runs on.
bool BattleField::triggerDialogue() {
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    if (spawner->dialogueOn) {
        return true;
    }
    const Stage* record = spawner->stageRecord;
    const int32_t position =
        record ? Stage::findStage(record->vDialogueStages, Player::getInstance()->m_nCurStage) : -1;
    // A missing record gives position -1 and leaves here, so the accesses to `record` below need
    // no check of their own.
    if (position < 0 || static_cast<size_t>(position) >= record->vDialogueConditions.size()) {
        return false;
    }
    const std::vector<Stage::Condition>& triggers = record->vDialogueConditions[static_cast<size_t>(position)];
    const size_t index = static_cast<size_t>(spawner->dialogueIndex);
    if (spawner->dialogueIndex < 0 || index >= triggers.size() || !triggers[index] || !triggers[index]()) {
        return false;
    }
    if (!BattleScene::isControlledMentorStage()) {
        // The hero is brought to rest first because the units are not updated while the dialogue
        // is on, and a running action would otherwise stay as it was.
        if (auto* player = dynamic_cast<Hero*>(hero.get())) {
            player->resetHero();
            player->setState(UnitInterface::UnitStateIdle, "", true);
            if (player->hpBarBg) {
                player->hpBarBg->setVisible(false);
            }
        }
    }
    // Raised before the dialogue starts: a first line that is a marker ends it at once and lowers them.
    dialogueActive = true;
    spawner->dialogueOn = true;
    spawner->showDialogueInBattle(true);
    // Read again rather than returned as true: a dialogue that ended inside the call has lowered
    // the flag, and then the battle goes on in this same frame.
    return spawner->dialogueOn;
}

// Tests the slice point against the enemies on screen. An enemy counts once per swipe, because
// countFurySlice stamps it with the swipe's id; the next id makes it countable again. The heavy
// hit with its sound and shake is rarer: one lock shared by all enemies allows it once in 0.1 s.
void BattleField::updateEnemyUnitsFurySlice(float) {
    Hero* slicer = dynamic_cast<Hero*>(hero.get());
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (BattleScene::isControlledMentorStage() || !slicer || !slicer->furySlicing || !scene) {
        return;
    }
    // Walks a copy, since the hit and the state change below may reorder or extend the list and
    // upset a loop running over it directly.
    for (UnitInterface* unit : std::vector<UnitInterface*>(enemyUnits)) {
        if (!unit->isUnitInScreen(0)) {
            continue;
        }
        const engine::Vec2 world = unit->getParent()
                                       ? unit->getParent()->convertToWorldSpace(unit->getPosition())
                                       : unit->getPosition();
        const engine::Size& size = unit->getContentSize();
        // The area is centred on the unit's x and rises from its y: a unit at world (500, 200)
        // sized 80 by 120 covers 460 to 540 across and 200 to 320 up. World coordinates are used
        // because the slice point is compared in them.
        const engine::Rect touchArea(world.x - size.width * 0.5f, world.y, size.width, size.height);
        if (!touchArea.containsPoint(scene->slicePoint) || unit->furySliceId == slicer->furySwipeId) {
            continue;
        }
        if (!furySliceLock) {
            unit->variantAnimation = slicer->variantAnimation;
            unit->beAttacked(slicer, 0, true, 0);
            unit->setState(UnitInterface::UnitStateAttacked, "", true);
            furySliceLock = true;
            Util::playSound(FURY_SLICE_SOUND);
            scene->shakeBattleField(FURY_SLICE_SHAKE, 0, 0, FURY_SLICE_SHAKE_TIME);
            runAction(engine::Sequence::create(engine::DelayTime::create(FURY_SLICE_LOCK_TIME),
                                               engine::CallFunc::create([this] { furySliceLock = false; })));
        }
        countFurySlice(*unit, *slicer);
    }
}

// Counts the slice on the unit and on the hero, then passes the hero's total to the mission, the
// HUD and the achievement. The stamp with the swipe id must be set here, or the same swipe would
// count again on the next frame.
void BattleField::countFurySlice(UnitInterface& unit, Hero& slicer) {
    unit.showAttackedEffect(0, 0);
    unit.furySliceCount += 1;
    unit.furySliceId = slicer.furySwipeId;
    slicer.sliceCount += 1;
    Player* player = Player::getInstance();
    // Strictly above the limit: slice 250 does nothing yet, 251 is the first to count up, and
    // later slices call it again.
    if (slicer.sliceCount > FURY_SLICE_MISSION_COUNT) {
        // The size checks here and at the achievements skip a profile whose list is too short for
        // the slot, instead of reading past its end.
        if (player->m_vMissions.size() > Mission::FurySlice250) {
            player->m_vMissions[Mission::FurySlice250].dailyMissionCountUp(Mission::FurySlice250);
        }
    }
    if (DashBoard* hud = BattleScene::runningDashBoard()) {
        if (hud->furySliceCounter) {
            hud->furySliceCounter->setString(Util::TtoS(slicer.sliceCount));
        }
        pulse(hud->furySliceCounter);
        pulse(hud->furySliceBack);
        pulse(hud->furySliceTitle);
    }
    if (auto* cover = getChildByName<engine::LayerColor*>(Hero::FURY_KILL_COVER_LAYER_NAME)) {
        cover->runAction(engine::Sequence::create(engine::TintTo::create(COVER_FLASH_TIME, 200, 200, 200),
                                                  engine::TintTo::create(COVER_FLASH_TIME, 0, 0, 0)));
    }
    if (player->m_vAchievements.size() > Achievement::FURY_SLICE_SLOT) {
        player->m_vAchievements[Achievement::FURY_SLICE_SLOT].furyKillCountAchievement(slicer.sliceCount);
    }
}

// The hero is left out, so his state is not touched here. Projectiles are only hidden and stay in
// their list; update() no longer moves them once the battle has its result.
void BattleField::setUnitsIdleAfterBattleFinishAndHideProjectiles() {
    for (UnitInterface* unit : allyUnits) {
        if (!unit->isHero) {
            unit->setState(UnitInterface::UnitStateIdle, "", true);
            unit->setHintImage(false);
        }
    }
    for (UnitInterface* unit : enemyUnits) {
        unit->setState(UnitInterface::UnitStateIdle, "", true);
        unit->setHintImage(false);
        if (auto* warlock = dynamic_cast<Morzekh*>(unit)) {
            warlock->removeLinkAndHandEffect();
        }
    }
    for (const engine::RefPtr<Projectile>& shot : projectiles) {
        shot->setVisible(false);
    }
}

// Gives back the references the lists still hold, including those of units queued but not yet
// joined. The projectiles need no loop, as their list holds counted pointers.
BattleField::~BattleField() {
    // The battle's pictures that nothing shows any more go with the playfield.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    for (std::vector<UnitInterface*>* list : {&allyUnits, &enemyUnits, &m_vQueuedUnits}) {
        for (UnitInterface* unit : *list) {
            unit->release();
        }
    }
    for (std::vector<AttackTarget*>* props : {&weaponProps, &eggProps}) {
        for (AttackTarget* prop : *props) {
            prop->release();
        }
    }
}

UnitInterface* BattleField::getControlledUnit() const {
    UnitInterface* steered = controlledUnit.get();
    return steered ? steered : hero.get();
}

// Enemies go first, and the queue is emptied after their walk, so an ally that joins during it is
// updated in this same frame, while an enemy that joins during the allies' walk waits for the
// next. The win check follows all movement and sees the frame's final state. While waiting for a
// dialogue the frame is skipped only if one is really on.
void BattleField::update(float dt) {
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (gameState == GAME_STATE_RESULT || gameState == GAME_STATE_WIN || gameState == GAME_STATE_LOSE ||
        (scene && scene->battleOver)) {
        return;
    }
    if (gameState == GAME_STATE_WAIT_DIALOGUE && triggerDialogue()) {
        return;
    }
    updateUnits(dt, enemyUnits);
    updateUnits(dt, allyUnits);
    updateEnemyUnitsFurySlice(dt);
    updateProjectiles(projectiles);
    updateVessaranWeapon(dt);
    updatePyrelleEgg(dt);
    updateVessaranPrisonCar(dt);
    checkWinLose();
    showMyFortBeAttackedWarnning();
    hideMyFortBeAttackedWarnning();
}

void BattleField::updateUnits(float dt, std::vector<UnitInterface*>& list) {
    assert(m_nWalks == 0 && "a unit list is walked inside another walk");
    // The units sort the lists in place while they update; the walk follows the order it started with.
    // Every pointer stays live: nothing leaves a list before the sweep below.
    // The copy's room is kept from walk to walk: the walks never nest.
    std::vector<UnitInterface*>& walk = m_vUnitWalk;
    walk.assign(list.begin(), list.end());
    ++m_nWalks;
    for (UnitInterface* unit : walk) {
        if (!unit->isStunned && unit->active) {
            unit->onUpdate(dt);
        }
    }
    --m_nWalks;
    assert(list.size() == walk.size() && "a unit list grew or shrank while it was walked");
    walk.clear(); // no unit pointer outlives the frame; the room stays
    // Runs after the counter is back at zero, since changeUnitSide would otherwise put the side
    // changes straight back into the queue. The sweep comes last, so it also covers units that
    // have just joined this list.
    joinQueuedUnits();
    removeDeadUnits(list);
}

// The finished units are copied out first because `remove_if` leaves no usable values behind the
// new end. They leave the list before their removal code runs, so whatever that code does, it
// finds the list without them. The list's reference goes last, as the unit may be destroyed with
// it.
void BattleField::removeDeadUnits(std::vector<UnitInterface*>& list) {
    assert(m_nWalks == 0 && "the sweep runs only between walks");
    std::vector<UnitInterface*> finished;
    std::copy_if(list.begin(), list.end(), std::back_inserter(finished), isFinished);
    if (finished.empty()) {
        return;
    }
    list.erase(std::remove_if(list.begin(), list.end(), isFinished), list.end());
    for (UnitInterface* unit : finished) {
        forgetTopEffectsOf(unit);
        if (unit->removeNow) {
            unit->removeFromParent();
        } else {
            unit->removeAfterDead();
        }
        unit->release();
    }
}

// A lower y gives a higher order, so units nearer the bottom cover those behind: y 100 gives 7598,
// y 50 gives 7648. Below zero the base is larger, and -20 gives 9927.
int BattleField::unitZOrder(float y) {
    return static_cast<int>((y < 0 ? 9907.f : 7698.f) - y);
}

// Here `y` is measured from the ground line: the drawing order uses it as given, the position adds
// GROUND_Y. Totems keep the state they came with, and soldiers other than summoned skeletons
// appear in smoke.
void BattleField::addUnit2BattleField(UnitInterface* unit, float x, float y) {
    if (!unit->isTotem) {
        unit->setState(UnitInterface::UnitStateRun, "", true);
    }
    addChild(unit, unitZOrder(y));
    const auto* soldier = dynamic_cast<const Soldier*>(unit);
    if (soldier && soldier->soldierType != Soldier::SummonSkeleton) {
        showAppearSmoke(unit);
    }
    unit->setPosition(x, y + GROUND_Y);
    enlistUnit(unit);
}

// Only adds and places the unit, at the position as given without the ground offset. It does not
// enlist it, so a unit brought in this way alone is not updated by the list walks.
void BattleField::addUint2BattleFieldWithPosition(UnitInterface* unit, const engine::Vec2& position) {
    if (!unit->getParent()) {
        addChild(unit, 99990);
    }
    unit->setPosition(position);
}

// A unit already listed or queued is ignored, so a second call neither doubles the entry nor takes
// a second reference. The reference is taken before queuing, which keeps the newcomer alive until
// it joins.
void BattleField::enlistUnit(UnitInterface* unit) {
    if (!unit || isListed(unit)) {
        return;
    }
    unit->retain();
    if (m_nWalks > 0) {
        m_vQueuedUnits.push_back(unit);
    } else {
        (unit->isEnemy ? enemyUnits : allyUnits).push_back(unit);
    }
}

bool BattleField::isListed(const UnitInterface* unit) const {
    for (const std::vector<UnitInterface*>* list : {&allyUnits, &enemyUnits, &m_vQueuedUnits}) {
        if (std::find(list->begin(), list->end(), unit) != list->end()) {
            return true;
        }
    }
    return false;
}

// Expects `isEnemy` to be changed already: it looks in the list opposite to the flag and moves the
// unit from there. If the unit is not found, because it is not listed or was turned twice, nothing
// changes. The list's reference moves along, so none is taken or given back.
void BattleField::changeUnitSide(UnitInterface* unit) {
    if (!unit) {
        return;
    }
    if (m_nWalks > 0) {
        m_vSideChanges.emplace_back(unit);
        return;
    }
    std::vector<UnitInterface*>& other = unit->isEnemy ? allyUnits : enemyUnits;
    const auto listed = std::find(other.begin(), other.end(), unit);
    if (listed == other.end()) {
        return;
    }
    other.erase(listed);
    (unit->isEnemy ? enemyUnits : allyUnits).push_back(unit);
}

void BattleField::joinQueuedUnits() {
    // Both queues are swapped into locals first, so that anything added to them meanwhile does not
    // disturb these loops.
    std::vector<engine::WeakRef<UnitInterface>> sideChanges;
    sideChanges.swap(m_vSideChanges);
    // The waiting changes hold weak references, so a unit destroyed in between comes out as null
    // and is skipped. A unit that is still queued is found in neither list, and the loop below
    // files it by its current side.
    for (const engine::WeakRef<UnitInterface>& changed : sideChanges) {
        changeUnitSide(changed.get());
    }
    std::vector<UnitInterface*> queued;
    queued.swap(m_vQueuedUnits);
    for (UnitInterface* unit : queued) {
        (unit->isEnemy ? enemyUnits : allyUnits).push_back(unit);
    }
}

// Marks a walk over the lists for as long as the object lives, so that code reached from the loop
// queues its changes. Walks of this kind may nest, but none may be open when updateUnits starts,
// which asserts a count of zero.
BattleField::ListWalk::ListWalk(BattleField* field) : m_ptrField(field) {
    if (field) {
        ++field->m_nWalks;
    }
}

BattleField::ListWalk::~ListWalk() {
    BattleField* field = m_ptrField.get();
    // Only the outermost walk empties the queues; an inner one just lowers the count. Dead units
    // are not swept here but after the next walk of updateUnits over their list.
    if (field && --field->m_nWalks == 0) {
        field->joinQueuedUnits();
    }
}
