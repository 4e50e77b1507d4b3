// The main menu's daily pop-ups (the sign-in screen on a new day, the web-cast notice otherwise) and
// the lucky wheel's red spot.
#include "game/menu/MainMenuScene.h"

#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "game/menu/LuckyWheel.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"

void MainMenuScene::openDailyPopUp() {
    Player* player = Player::getInstance();
    if (player->m_bNewDay) {
        player->m_bNewDay = false;
        // The flight waits for the sign-in screen to close; without one the map would stay blocked.
        if (!openSignLayer(SignLayer::DAILY_SIGN, player->m_nLoginCounter, SignLayer::NAME)) {
            moveCloud2RightPos();
        }
        Mission::refreshDailyMissions(); // saves
        return;
    }
    if (SignLayer::isWebCastDue()) {
        openSignLayer(SignLayer::WEB_CAST, 0, "");
    }
}

bool MainMenuScene::openSignLayer(int32_t kind, int32_t day, const std::string& name) {
    SignLayer::s_SignLayerType = kind;
    SignLayer* layer = SignLayer::createSignLayer(day);
    if (!layer) {
        return false;
    }
    addChild(layer, SignLayer::Z_ORDER, name);
    return true;
}

void MainMenuScene::updateLuckyWheel(float) {
    static const engine::Vec2 WHEEL_RED_SPOT_POSITION(70, 75);
    engine::ui::Button* button = m_ptrMainMenu_LuckyDiskButton;
    const time_t now = engine::Clock::now();
    std::tm local{};
    if (!button || !localtime_r(&now, &local)) {
        return;
    }
    const Player* player = Player::getInstance();
    const int32_t window = LuckyWheel::windowKeyOf(local.tm_hour);
    const bool spent = player->m_nWheelClickDate == local.tm_mday && player->m_nWheelClickClock == window;
    if (window == 0 || spent) {
        button->removeChildByName(RED_SPOT_NAME);
    } else {
        addRedSpot(button, WHEEL_RED_SPOT_POSITION);
    }
}
