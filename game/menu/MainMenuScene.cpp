#include "game/menu/MainMenuScene.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

engine::WeakRef<MainMenuScene> MainMenuScene::s_ptrMainMenuScene;

namespace {

bool anyRewardWaiting() {
    const Player* player = Player::getInstance();
    for (size_t slot = 0; slot < player->m_vAchievements.size(); ++slot) {
        if (player->m_vAchievements[slot].m_nCount == Achievement::targetOf(static_cast<int32_t>(slot))) {
            return true;
        }
    }
    for (size_t type = 0; type < player->m_vMissions.size(); ++type) {
        if (player->m_vMissions[type].m_nCount == Mission::targetOf(static_cast<int32_t>(type))) {
            return true;
        }
    }
    return false;
}

} // namespace

engine::Scene* MainMenuScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainMenuScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

MainMenuScene* MainMenuScene::create() {
    return engine::initAndAutorelease(new MainMenuScene());
}

void MainMenuScene::onExitTransitionDidStart() {
    if (s_ptrMainMenuScene == this) {
        s_ptrMainMenuScene.reset();
    }
    LayerInterface::onExitTransitionDidStart();
}

void MainMenuScene::refreshBookRedSpot() {
    engine::Node* marker = m_ptrBookRedSpot.get();
    if (marker == nullptr) {
        return;
    }
    const auto& marks = Player::getInstance()->BookNewMarks;
    marker->setVisible(std::any_of(marks.begin(), marks.end(), [](bool mark) { return mark; }));
}

bool MainMenuScene::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrMainMenuScene = this;
    m_ptrTitleLayer = TitleLayer::createTitle(this);

    engine::ui::Layout* layout = PlaceholderWidgets::panel("Panel_MainMenu");
    PlaceholderWidgets::button(layout, "MainMenu_EquipmentButton", 400, 60);
    PlaceholderWidgets::button(layout, "MainMenu_MissionButton", 500, 60);
    WidgetBindingTable rows = {
        {&m_ptrPanel_MainMenu, "Panel_MainMenu", m_emptyTouchCallback},
        {&m_ptrMainMenu_EquipmentButton, "MainMenu_EquipmentButton", m_emptyTouchCallback},
        {&m_ptrMainMenu_MissionButton, "MainMenu_MissionButton", m_emptyTouchCallback},
    };
    m_vStageButtons.assign(CHAPTER_COUNT, std::vector<engine::ui::Button*>(STAGE_COUNT, nullptr));
    for (int32_t chapter = 1; chapter <= CHAPTER_COUNT; ++chapter) {
        for (int32_t stage = 1; stage <= STAGE_COUNT; ++stage) {
            const std::string name = "Button_" + Util::TtoS(chapter) + "_" + Util::TtoS(stage);
            PlaceholderWidgets::button(layout, name, 90.f * stage, 140.f + 60.f * chapter);
            rows.push_back({&m_vStageButtons[chapter - 1][stage - 1], name,
                            touchHandler(&MainMenuScene::stageButtonCallback)});
        }
    }
    initLayout(layout, rows);
    layerOffsetAdjustment(layout, "", "Title_Slot.png");
    placeTitleLayer();
    return true;
}

void MainMenuScene::placeTitleLayer() {
    TitleLayer* title = m_ptrTitleLayer.get();
    if (!title || !m_ptrPanel_MainMenu) {
        return;
    }
    // The map shows only the money part of the bar, above everything on the panel.
    title->retain();
    title->removeFromParent();
    m_ptrPanel_MainMenu->addChild(title, 9999);
    title->release();
    title->setPositionY(DESIGN_HEIGHT - title->getContentSize().height);
    for (engine::Node* part :
         std::initializer_list<engine::Node*>{title->m_ptrReturnButton, title->m_ptrTitleName,
                                              title->m_ptrLeftBackGround, title->m_ptrRightBackGround}) {
        if (part) {
            part->setVisible(false);
        }
    }
}

void MainMenuScene::stageButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !sender) {
        return;
    }
    for (int32_t chapter = 1; chapter <= CHAPTER_COUNT; ++chapter) {
        for (int32_t stage = 1; stage <= STAGE_COUNT; ++stage) {
            if (m_vStageButtons[chapter - 1][stage - 1] != sender) {
                continue;
            }
            Util::playSound("Audio/MainMenu/dialog_button");
            Player* player = Player::getInstance();
            player->m_nCurChapter = chapter;
            player->m_nCurStage = stage;
            if (BattlePrepare* prepare = BattlePrepare::create()) {
                addChild(prepare);
            }
            return;
        }
    }
}

void MainMenuScene::refreshEnpowerLayer() {
    if (Enpower* enpower = Enpower::s_ptrEnpower) {
        enpower->refreshFragmentAndCoalLabels();
    }
}

void MainMenuScene::refreshEquipmentLayer() {
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!screen) {
        return;
    }
    if (screen->m_ptrEquipment_DetailPanel) {
        screen->m_ptrEquipment_DetailPanel->setVisible(false);
    }
    screen->refreshSuitPanel();
    if (TitleLayer* title = screen->getTitleLayer()) {
        title->refreshLabel();
    }
}

void MainMenuScene::refreshNewCharacterLayer() {
    if (NewCharacterLayer* screen = NewCharacterLayer::s_ptrNewCharacterLayer) {
        screen->refreshHeroInformation();
    }
}

void MainMenuScene::addRedSpot(engine::Node* button, const engine::Vec2& position) {
    // One marker says it all; adding one per check would pile them up.
    if (!button || button->getChildByName(RED_SPOT_NAME)) {
        return;
    }
    engine::Sprite* spot = engine::Sprite::createWithSpriteFrameName(RED_SPOT_FRAME);
    if (!spot) {
        spot = engine::Sprite::create();
    }
    spot->setPosition(position);
    button->addChild(spot, RED_SPOT_Z_ORDER, RED_SPOT_NAME);
}

void MainMenuScene::isMissionAchievementComplete() {
    if (anyRewardWaiting()) {
        addRedSpot(m_ptrMainMenu_MissionButton, engine::Vec2(75, 80));
    }
}
