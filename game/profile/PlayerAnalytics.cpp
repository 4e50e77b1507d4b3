/*
 * Turns a zero-based tutorial step into a one-based named analytics event.
 */
#include "game/profile/Player.h"

#include "game/services/JniUtil.h"

void Player::logGuidStep(int step) {
    JniUtil::eventLog("GuideStep" + std::to_string(step + 1));
}
