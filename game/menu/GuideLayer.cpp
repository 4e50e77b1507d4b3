#include "game/menu/GuideLayer.h"

#include "engine/ui/ImageView.h"
#include "game/profile/Player.h"

engine::WeakRef<GuideLayer> GuideLayer::s_ptrGuideLayer;

namespace {

constexpr Player::GuideStep FIRST_BATTLE_STEP = 1;
constexpr Player::GuideStep FLASH_KILL_STEP = 6;

bool isStepFinished(const Player* player, Player::GuideStep step) {
    return (player->m_nGuideStep2 & (1u << step)) != 0;
}

} // namespace

GuideLayer* GuideLayer::create() {
    return engine::initAndAutorelease(new GuideLayer());
}

bool GuideLayer::isFlashKillLessonDue() {
    const Player* player = Player::getInstance();
    return isStepFinished(player, FIRST_BATTLE_STEP) && !isStepFinished(player, FLASH_KILL_STEP) &&
           player->m_nChapter == 1 && player->m_nStage == 2;
}

void GuideLayer::revealPanel(int panel, const std::string& circlePicture) {
    if (panel < 1 || panel > PANEL_COUNT_MAX) {
        return;
    }
    const size_t index = static_cast<size_t>(panel - 1);
    const std::pair<engine::ui::ImageView*, const std::string> pictures[] = {
        {arrows[index], ARROW_PICTURE},
        {circles[index], circlePicture},
        {guidePictures[index], GUIDE_PICTURE},
    };
    for (const auto& [picture, frame] : pictures) {
        if (picture) {
            picture->loadTexture(frame, engine::ui::TextureResType::PLIST);
        }
    }
    if (stepPanels[index]) {
        stepPanels[index]->setVisible(true);
    }
}
