#include "game/battle/DashBoard.h"

#include "engine/actions/Actions.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The combo shows from this hit on, and the fire replaces its tag from the second count on.
constexpr int COMBO_SHOWN_FROM = 5;
constexpr int COMBO_FIRE_FROM = 30;
constexpr float COMBO_COUNTER_OFFSET = -6.f;
constexpr float HP_LABEL_OFFSET = -4.f;
constexpr float FULL_FURY = 100.f;

int32_t wallClockSeconds() {
    return static_cast<int32_t>(engine::Clock::now());
}

// A pulse: up to `peak` and back to 1 in two 0.02 s steps.
engine::Action* pulse(float peak) {
    return engine::Sequence::create(engine::ScaleTo::create(0.02f, peak),
                                    engine::ScaleTo::create(0.02f, 1.f));
}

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

} // namespace

DashBoard* DashBoard::create() {
    return engine::initAndAutorelease(new DashBoard());
}

bool DashBoard::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    const WidgetBindingTable rows = {
        {&pauseButton, "Dash_PauseButton", m_emptyTouchCallback},
        {&summonButton1, "Dash_SoldierButton1", m_emptyTouchCallback},
        {&summonButton2, "Dash_SoldierButton2", m_emptyTouchCallback},
        {&skillButton1, "Dash_SkillButton1", m_emptyTouchCallback},
        {&skillButton2, "Dash_SkillButton2", m_emptyTouchCallback},
        {&specialAttackButton, "Dash_SpecialAttackButton", m_emptyTouchCallback},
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
        {&hpBottleButton, "Dash_HPBottleButton", m_emptyTouchCallback},
        {&hpDiamondButton, "Dash_HPDiamondButton", m_emptyTouchCallback},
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
    if (!initLayout(layout, rows)) {
        return false;
    }
    setContentSize(layout->getContentSize());
    hero = Hero::s_ptrHero;
    lastComboCheck = wallClockSeconds();
    for (engine::ui::TextAtlas* label : {heroHpLabel, heroMaxHpLabel, bossHpLabel, bossMaxHpLabel}) {
        if (label) {
            label->setCharacterOffset(HP_LABEL_OFFSET);
        }
    }
    initCombo();
    if (!BattleScene::isControlledMentorStage()) {
        if (const Hero* battleHero = hero.get()) {
            writeNumber(heroHpLabel, battleHero->hp);
            writeNumber(heroMaxHpLabel, battleHero->maxHp);
        }
        initFuryGauge();
    }
    return true;
}

// --- boss bar

void DashBoard::setBossHpBar(int32_t hp, int32_t maxHp) {
    writeNumber(bossHpLabel, hp);
    writeNumber(bossMaxHpLabel, maxHp);
    if (bossHpBar && maxHp > 0) {
        bossHpBar->setPercent(static_cast<float>(hp) / static_cast<float>(maxHp) * 100.f);
    }
}

void DashBoard::configeBossIcon() {
    const int32_t kind = EnemyCreateManager::getInstance()->bossKind;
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
        configeBossIcon();
    }
    showNode(bossIcon, show);
    showNode(bossHpBack, show);
    bossBarShown = show;
}

// --- combo

void DashBoard::initCombo() {
    showNode(comboBack, false);
    showNode(comboTag, false);
    showNode(comboCounter, false);
    if (comboCounter) {
        comboCounter->setCharacterOffset(COMBO_COUNTER_OFFSET);
        comboCounter->setString("20");
    }
    comboFire = engine::Sprite::create();
    if (comboTag && comboTag->getParent() && comboFire) {
        comboTag->getParent()->addChild(comboFire, comboTag->getLocalZOrder());
        comboFire->setPosition(comboTag->getPositionX(),
                               comboTag->getPositionY() + comboTag->getContentSize().height / 2);
        comboFire->runAction(Util::CreateAnimationAction(10, "ComboFire", 0.04f, true));
    }
    showNode(comboFire, false);
    setGlobalZ(comboBack, 9);
    setGlobalZ(comboCounter, 11);
    setGlobalZ(comboTag, 12);
}

void DashBoard::showCombo() {
    ++comboCount;
    if (comboCount < COMBO_SHOWN_FROM) {
        return;
    }
    showNode(comboBack, true);
    showNode(comboTag, true);
    showNode(comboCounter, true);
    writeNumber(comboCounter, comboCount);
    if (comboTag) {
        comboTag->runAction(pulse(1.1f));
    }
    if (comboCounter) {
        comboCounter->runAction(pulse(1.5f));
    }
    if (comboCount >= COMBO_FIRE_FROM) {
        showNode(comboTag, false);
        showNode(comboFire, true);
    }
}

// --- fury gauge

void DashBoard::initFuryGauge() {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("Dash_SpecialBack.png");
    furyGauge = picture ? engine::ProgressTimer::create(picture) : nullptr;
    if (!furyGauge) {
        return;
    }
    furyGauge->setType(engine::ProgressTimer::Type::RADIAL);
    furyGauge->setVisible(false);
    if (specialAttackButton) {
        const engine::Node* holder = specialAttackButton->getParent();
        furyGauge->setPosition(
            convertToNodeSpace(holder ? holder->convertToWorldSpace(specialAttackButton->getPosition())
                                      : specialAttackButton->getPosition()));
        addChild(furyGauge, specialAttackButton->getLocalZOrder() - 1);
    } else {
        addChild(furyGauge);
    }
}

void DashBoard::initFuryKillProgress(float seconds, float fromPercent) {
    if (!furyGauge) {
        return;
    }
    furyGauge->stopAllActions();
    furyGauge->setVisible(true);
    furyGauge->setPercentage(fromPercent);
    furyGauge->runAction(
        engine::Sequence::create(engine::ProgressFromTo::create(seconds, fromPercent, FULL_FURY),
                                 engine::CallFunc::create([this] { onFuryFull(); })));
}

void DashBoard::onFuryFull() {
    if (furyGauge) {
        furyGauge->setVisible(false);
    }
    if (specialAttackButton) {
        specialAttackButton->setTouchEnabled(true);
    }
}

void DashBoard::addFuryKillPoint(int points) {
    const float now = getFuryPercent();
    if (now >= FULL_FURY) {
        return;
    }
    const float raised = now + static_cast<float>(points);
    if (raised > FULL_FURY) {
        initFuryKillProgress(0.f, FULL_FURY);
    } else {
        initFuryKillProgress((FULL_FURY - raised) * FURY_FILL_TIME / FULL_FURY, raised);
    }
}

float DashBoard::getFuryPercent() const {
    return furyGauge ? furyGauge->getPercentage() : 0.f;
}

// --- top effects

void DashBoard::setTopEffectsGlobalZOrder0() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    // The list holds weak references: a node gone since it was entered reads null and leaves.
    scene->removeTopEffects(nullptr);
    for (const engine::WeakRef<engine::Node>& effect : scene->topEffects) {
        if (engine::Node* node = effect.get()) {
            node->setGlobalZOrder(0);
        }
    }
}
