/*
 * Builds the pause dialog from its layout file and handles its three buttons. Loading binds the
 * named widgets to the members and their touch handlers. Continue hides the dialog for reuse,
 * while the other two replace the running scene with a loading scene. Both of these resume the
 * director last, since a director left paused would hold the next scene still too.
 */
#include "game/battle/BattlePause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// The pressed button stops taking touches, so a second tap in the same frame does nothing.
void loseTouch(engine::Ref* sender) {
    // A null sender, or one that is not a widget, is passed over.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(sender)) {
        widget->setTouchEnabled(false);
    }
}

} // namespace

bool BattlePause::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    return initWidgets();
}

bool BattlePause::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Each row ties a widget's name in the layout to the member that receives it and to its touch
    // handler; the names must match the layout file.
    const WidgetBindingTable rows = {
        {&m_ptrPanel, "Battle_PausePanel", m_emptyTouchCallback},
        {&m_ptrContinueButton, "Battle_ContinueButton", touchHandler(&BattlePause::continueCallback)},
        {&m_ptrAgainButton, "Battle_AgainButton", touchHandler(&BattlePause::againCallback)},
        {&m_ptrMainMenuButton, "Battle_MainMenuButton", touchHandler(&BattlePause::mainMenuCallback)},
    };
    if (!initLayout(layout, rows)) {
        return false; // the reader has logged the path
    }
    // Has to follow initLayout(), which fills m_ptrPanel.
    layerOffsetAdjustment(m_ptrPanel, "", "Title_Slot.png");
    return true;
}

// Does not call loseTouch(): the dialog is shown again at the next pause and its button must still
// work.
void BattlePause::continueCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    setVisible(false);
    engine::Director::getInstance()->resume();
}

void BattlePause::againCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    loseTouch(sender);
    const Player* player = Player::getInstance();
    // Passes the stage as chapter and stage joined by a dash, "2-6" for chapter 2, stage 6.
    JniUtil::startLevel(Util::TtoS(player->m_nCurChapter) + "-" + Util::TtoS(player->m_nCurStage));
    // The battle scene's layer is this dialog's ancestor: held here, it (and this handler's widgets)
    // lives until the handler returns although it leaves its parent now.
    const engine::RefPtr<engine::Ref> self(this);
    const engine::RefPtr<BattleScene> battle(BattleScene::s_ptrBattleScene);
    if (battle) {
        battle->removeFromParent();
    }
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
    director->resume();
}

void BattlePause::mainMenuCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    engine::AudioEngine::getInstance()->stopAllEffects();
    loseTouch(sender);
    // There may be no running field; leaving for the menu goes on without one.
    if (BattleField* field = BattleScene::runningField()) {
        field->setUnitsIdleAfterBattleFinishAndHideProjectiles();
        field->setVisible(false);
    }
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(LoadingScene::createLoadingScene(LoadingScene::RETURN_MAIN_MENU));
    director->resume();
}
