/*
 * Builds the battle HUD and switches it as a whole, along with the boss bar and the battle's top
 * effects. Control runs from create() through init() to initWidgets(), which binds the layout
 * before anything uses a widget; the timers start last, and the first frame starts the opening
 * cool-downs. Later calls keep no separate readiness flags: whether a cool-down overlay or the
 * fury-ready effect is visible decides which buttons may take touches. The hero is held weakly and
 * the battle scene is reached through its static pointer, so both are tested before use.
 */
#include "game/battle/DashBoard.h"

#include "engine/animation/Armature.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfigBaseInfor.h"

#include <string>

namespace {

constexpr float HP_LABEL_OFFSET = -4.f;
constexpr float COMBO_CHECK_INTERVAL = 3.f;
constexpr float MENTOR_COUNTDOWN_INTERVAL = 1.f;
// Each repeating callback is scheduled under its own key, so the two timers stay distinct on this
// node.
constexpr const char* COMBO_CHECK_KEY = "DashBoard::comboCheck";
constexpr const char* MENTOR_COUNTDOWN_KEY = "DashBoard::mentorAliveCounterDown";
constexpr int FLASH_PIP_COUNT = 7;

// This and the three helpers below accept null, because a widget missing from the layout leaves
// its pointer null; callers need no test of their own.
void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void setGlobalZ(engine::Node* node, float z) {
    if (node) {
        node->setGlobalZOrder(z);
    }
}

void writeNumber(engine::ui::TextAtlas* label, int32_t value) {
    if (label) {
        label->setString(Util::TtoS(value));
    }
}

void setTouch(engine::ui::Widget* widget, bool on) {
    if (widget) {
        widget->setTouchEnabled(on);
    }
}

} // namespace

DashBoard* DashBoard::create() {
    return engine::initAndAutorelease(new DashBoard());
}

bool DashBoard::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    hero = Hero::s_ptrHero;
    // Starting from the present time rather than 0 gives the first combo check, 3 s from now, a
    // real moment to measure the last hit against.
    lastComboCheck = static_cast<int32_t>(engine::Clock::now());
    furyReadyEffect = engine::Sprite::create();
    if (!initWidgets()) {
        return false;
    }
    // Scheduling waits until the widgets are bound, so a layout that fails leaves no callback
    // registered.
    scheduleUpdate();
    schedule([this](float dt) { comboCheck(dt); }, COMBO_CHECK_INTERVAL, COMBO_CHECK_KEY);
    schedule([this](float dt) { mentorAliveCounterDown(dt); }, MENTOR_COUNTDOWN_INTERVAL,
             MENTOR_COUNTDOWN_KEY);
    return true;
}

bool DashBoard::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Each row ties a member's address to a widget name and a touch handler; display-only widgets
    // get the empty callback. Both summon buttons share one handler, as do both skill buttons, so
    // those handlers must tell the slot from the sender.
    const WidgetBindingTable rows = {
        {&pauseButton, "Dash_PauseButton", touchHandler(&DashBoard::pauseButtonCallback)},
        {&summonButton1, "Dash_SoldierButton1", touchHandler(&DashBoard::soldierButtonCallback)},
        {&summonButton2, "Dash_SoldierButton2", touchHandler(&DashBoard::soldierButtonCallback)},
        {&skillButton1, "Dash_SkillButton1", touchHandler(&DashBoard::skillButtonCallback)},
        {&skillButton2, "Dash_SkillButton2", touchHandler(&DashBoard::skillButtonCallback)},
        {&specialAttackButton, "Dash_SpecialAttackButton",
         touchHandler(&DashBoard::specialAttackButtonCallback)},
        {&heroHpBar, "Dash_HeroHPProgressBar", m_emptyTouchCallback},
        {&bossHpBar, "Dash_BossHPProgressBar", m_emptyTouchCallback},
        {&bossIcon, "Dash_BossIcon", m_emptyTouchCallback},
        {&bossHpBack, "Dash_BossHPBack", m_emptyTouchCallback},
        {&heroHpLabel, "Dash_HeroCurrentHP", m_emptyTouchCallback},
        {&heroMaxHpLabel, "Dash_HeroTotalHP", m_emptyTouchCallback},
        {&bossHpLabel, "Dash_BossCurrentHP", m_emptyTouchCallback},
        {&bossMaxHpLabel, "Dash_BossTotalHP", m_emptyTouchCallback},
        {&heroIcon, "Dash_HeroIcon", m_emptyTouchCallback},
        {&heroHpBack, "Dash_HeroHPBack", m_emptyTouchCallback},
        {&hpBottleButton, "Dash_HPBottleButton", touchHandler(&DashBoard::hpBottleButtonCallback)},
        {&hpDiamondButton, "Dash_HPDiamondButton", touchHandler(&DashBoard::hpDiamondButtonCallback)},
        {&hpBottleCountLabel, "Dash_HPBottleNumberLabel", m_emptyTouchCallback},
        {&hpDiamondLabel, "Dash_HPDiamondLabel", m_emptyTouchCallback},
        {&furySliceBack, "Image_FuryKillBG1", m_emptyTouchCallback},
        {&furySliceCounter, "FuryKillCounter", m_emptyTouchCallback},
        {&furySliceTitle, "FuryKillSlice", m_emptyTouchCallback},
        {&comboBack, "Image_ComboBG", m_emptyTouchCallback},
        {&comboTag, "Image_ComboTag", m_emptyTouchCallback},
        {&comboCounter, "ComboCounter", m_emptyTouchCallback},
        {&summonCountDown1, "Dash_SoldierButton_CountDown1", m_emptyTouchCallback},
        {&summonCountDown2, "Dash_SoldierButton_CountDown2", m_emptyTouchCallback},
        {&flashPowerBack, "Dash_FlashPowerBack", m_emptyTouchCallback},
    };
    // Must precede the first use of `layout` below: a failed layout ends here, and create() then
    // returns null.
    if (!initLayout(layout, rows)) {
        return false;
    }
    setContentSize(layout->getContentSize());
    setBossIconAndHpVisible(false);
    for (engine::ui::TextAtlas* label : {heroHpLabel, heroMaxHpLabel, bossHpLabel, bossMaxHpLabel}) {
        if (label) {
            label->setCharacterOffset(HP_LABEL_OFFSET);
        }
    }
    // Created before the position table below, which lists it with the other combo widgets.
    comboFire = engine::Sprite::create();
    initCombo();
    initFuryKillSlice();
    configWidgetsPositionX({{heroIcon, true},
                            {heroHpBack, true},
                            {bossIcon, false},
                            {bossHpBack, false},
                            {specialAttackButton, false},
                            {skillButton1, false},
                            {skillButton2, false},
                            {hpBottleButton, false},
                            {hpDiamondButton, false},
                            {comboBack, true},
                            {comboTag, true},
                            {comboCounter, true},
                            {comboFire, true},
                            {flashPowerBack, true}});
    configeBossIcon();
    // On a controlled stage `hero` is empty, so the hero's numbers, the button pictures, the
    // overlays and the fury cartoon are all left out here; the timer lists get no entries from
    // this call.
    if (!BattleScene::isControlledMentorStage()) {
        if (const Hero* battleHero = hero.get()) {
            writeNumber(heroHpLabel, battleHero->hp);
            writeNumber(heroMaxHpLabel, battleHero->maxHp);
        }
        loadButtonImage();
        initCD();
        initFuryKillCartoon();
    }
    configHPButtonAndHPDiamondButton(true);
    // The global orders stack the combo display whatever the tree order: back (9), then counter
    // (11), then tag (12) on top.
    setGlobalZ(comboBack, 9);
    setGlobalZ(comboCounter, 11);
    setGlobalZ(comboTag, 12);
    for (int pip = 1; pip <= FLASH_PIP_COUNT; ++pip) {
        // A pip that is missing or of another type is stored as null instead of being skipped, so
        // index i keeps belonging to pip i + 1: "Dash_FlashPower3" sits at index 2.
        flashPowerPips.push_back(dynamic_cast<engine::ui::ImageView*>(
            engine::ui::Widget::seekWidgetByName(layout, "Dash_FlashPower" + std::to_string(pip))));
    }
    const Player* player = Player::getInstance();
    showNode(pauseButton, !(player->m_nChapter == 1 && player->m_nStage == 1));
    return true;
}

void DashBoard::update(float) {
    if (openingCoolDownsStarted) {
        return;
    }
    // Set before the call, so the opening cool-downs start once, on the first frame and not during
    // init().
    openingCoolDownsStarted = true;
    startOpeningCoolDowns();
}

// --- the whole HUD

void DashBoard::setAllDashBoardButtonTouchable(bool on) {
    setVisible(on);
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->setJoyStickVisible(on);
    }
    // A visible ready effect stands for a full fury gauge. Without it the button is left as it is,
    // so showing the HUD again cannot enable it early.
    if (!BattleScene::isControlledMentorStage() && furyReadyEffect && furyReadyEffect->getParent() &&
        furyReadyEffect->isVisible()) {
        setTouch(specialAttackButton, on);
    }
    for (int slot = 0; slot < 2; ++slot) {
        // The list may be shorter than two or hold null for an empty slot; either way the button
        // is left alone.
        const engine::ProgressTimer* timer =
            slot < static_cast<int>(summonTimers.size()) ? summonTimers[slot] : nullptr;
        // A visible overlay means the cool-down still runs. Enabling the button then would allow a
        // press before the time is up; the cool-down's own end makes it touchable.
        if (timer && !timer->isVisible()) {
            setTouch(summonButton(slot), on);
        }
    }
    for (int slot = 0; slot < 2; ++slot) {
        const engine::ProgressTimer* timer =
            slot < static_cast<int>(skillTimers.size()) ? skillTimers[slot] : nullptr;
        if (timer && !timer->isVisible()) {
            setTouch(skillButton(slot), on);
        }
    }
    for (engine::ui::Button* refill : {hpBottleButton, hpDiamondButton}) {
        if (refill && refill->isVisible()) {
            refill->setTouchEnabled(on);
        }
    }
    setTouch(pauseButton, on);
    if (EnemyCreateManager::getInstance()->gameMode == StageConfigBaseInfor::SoloBossMode) {
        hideMentorButtons4SoloMode();
    }
}

void DashBoard::animationEvent(engine::Armature* armature, engine::MovementEventType type,
                               const std::string&) {
    if (type != engine::MovementEventType::COMPLETE || !armature) {
        return;
    }
    // Both armatures report to this handler and are told apart by pointer; an event from another
    // armature changes nothing.
    if (armature == furyReadyArmature) {
        furyReadyArmature->setVisible(false);
        showNode(furyReadyEffect.get(), true);
    } else if (armature == furyCartoon) {
        furyCartoon->setVisible(false);
        // Looked up only now, because the hero may have gone while the cartoon played; then no
        // slicing starts.
        if (Hero* battleHero = hero.get()) {
            battleHero->furySlicing = true;
        }
    }
}

bool DashBoard::isBattlePressAccepted(TouchType type) {
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    // The order matters: scene and battle field are tested for null here, before the game state is
    // read through them.
    if (type != TouchType::ENDED || !scene || !scene->battleField || scene->battleOver) {
        return false;
    }
    const int32_t state = scene->battleField->gameState;
    return state != BattleField::GAME_STATE_WIN && state != BattleField::GAME_STATE_LOSE &&
           state != BattleField::GAME_STATE_RESULT;
}

// --- boss bar

void DashBoard::setBossHpBar(int32_t hp, int32_t maxHp) {
    writeNumber(bossHpLabel, hp);
    writeNumber(bossMaxHpLabel, maxHp);
    // A maximum of 0 would divide by zero, so the bar then keeps its last value while the labels
    // are still written. The casts keep the fraction: 750 of 3000 gives 0.25, shown as 25 percent,
    // where integer division would give 0.
    if (bossHpBar && maxHp > 0) {
        bossHpBar->setPercent(static_cast<float>(hp) / static_cast<float>(maxHp) * 100.f);
    }
}

void DashBoard::configeBossIcon() {
    const int32_t kind = EnemyCreateManager::getInstance()->bossKind;
    // The range test keeps the kind a valid index into the name table. Outside it the old picture
    // stays, yet the bar is still filled below.
    if (bossIcon && kind >= 0 && kind < Boss::BOSS_TYPE_COUNT) {
        bossIcon->loadTexture(Boss::s_vBossResNames[static_cast<size_t>(kind)],
                              engine::ui::TextureResType::PLIST);
    }
    if (bossHpBar) {
        bossHpBar->setPercent(100.f);
    }
}

void DashBoard::setBossIconAndHpVisible(bool show) {
    if (show) {
        // Runs before the nodes appear, so the icon is current when first seen. It also resets the
        // bar to 100 percent, so a boss that is already hurt needs setBossHpBar() after this call,
        // not before.
        configeBossIcon();
    }
    showNode(bossIcon, show);
    showNode(bossHpBack, show);
    bossBarShown = show;
}

// --- top effects

void DashBoard::setTopEffectsGlobalZOrder0() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    // The list holds weak references: a node gone since it was entered reads null and leaves.
    scene->removeTopEffects(nullptr);
    // Gone entries were removed before this loop and not inside it, since erasing while iterating
    // could invalidate the iteration.
    for (const engine::WeakRef<engine::Node>& effect : scene->topEffects) {
        if (engine::Node* node = effect.get()) {
            node->setGlobalZOrder(0);
        }
    }
}
