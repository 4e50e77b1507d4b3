#include "game/battle/BattleScene.h"

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "game/battle/BattleField.h"
#include "game/battle/DashBoard.h"
#include "game/profile/Player.h"

#include <algorithm>

BattleScene* BattleScene::s_ptrBattleScene = nullptr;

namespace {

constexpr int HUD_Z_ORDER = 6;

} // namespace

const std::map<std::pair<int32_t, int32_t>, Mentor::MentorType> BattleScene::CONTROL_MENTOR_STAGE_INFOR = {
    {{2, 6}, Mentor::TheldrinBear2},
    {{3, 1}, Mentor::Selvyne},
};

BattleScene* BattleScene::create() {
    return engine::initAndAutorelease(new BattleScene());
}

bool BattleScene::init() {
    if (!Layer::init()) {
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

void BattleScene::onExit() {
    Layer::onExit();
    if (s_ptrBattleScene == this) {
        s_ptrBattleScene = nullptr;
    }
}

BattleScene::~BattleScene() {
    if (s_ptrBattleScene == this) {
        s_ptrBattleScene = nullptr;
    }
}

bool BattleScene::isControlledMentorStage() {
    const Player* player = Player::getInstance();
    return CONTROL_MENTOR_STAGE_INFOR.count({player->m_nCurChapter, player->m_nCurStage}) > 0;
}

void BattleScene::removeTopEffects(engine::Node* node) {
    topEffects.erase(std::remove_if(topEffects.begin(), topEffects.end(),
                                    [node](const engine::WeakRef<engine::Node>& effect) {
                                        return effect.expired() || effect.get() == node;
                                    }),
                     topEffects.end());
}

void BattleScene::addTopEffect(engine::Node* node) {
    if (node) {
        topEffects.emplace_back(node);
    }
}

bool BattleScene::isEffectLayerShown() const {
    const DialogBoxLayer* dialog = dashBoard ? dashBoard->dialogBoxLayer.get() : nullptr;
    return isVisible() || (dialog && dialog->getParent());
}
