// The main menu's daily pop-ups: the sign-in screen on a new day, the web-cast notice otherwise.
#include "game/menu/MainMenuScene.h"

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
