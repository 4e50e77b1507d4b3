// The battle's camera: the background's four layers and the offset that moves them and the playfield
// under the fixed screen, after the steered unit or to a place in a given time.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr int32_t CHAPTER_COUNT = 6;
// The layers, far to near: their word in the frame names, their z and whether their pictures are JPEG.
struct BackgroundLayerRow {
    const char* word;
    int zOrder;
    bool jpeg;
};
const BackgroundLayerRow BACKGROUND_LAYERS[] = {
    {"prospect", 1, true},
    {"back", 2, false},
    {"middle", 3, false},
    {"front", 4, false},
};
constexpr int BACKGROUND_PIECES = 4;
// The middle and front layers start this far left, until the camera first moves.
constexpr float NEAR_LAYER_START_X = -20.f;
// Chapter 6 stage 10 also shows chapter 4's sheet 6, loaded before its own.
constexpr int32_t EXTRA_SHEET_CHAPTER = 6;
constexpr int32_t EXTRA_SHEET_STAGE = 10;
constexpr const char* EXTRA_SHEET = "UI/Battle/BattleBG/4/BattleBg4-6.plist";

// The steered unit at this share of the screen's width; past it the camera follows.
constexpr float FOLLOW_SHARE = 1.f / 3.f;
constexpr float FAR_END_SHARE = 0.6666666f;

// The states in which the camera holds still while the unit attacks: the hero's attack, its three suit
// attacks and two skills, and the steered assisting hero's attack.
const std::set<int32_t> HERO_CAMERA_STOP_STATES = {2, 10, 11, 13, 17, 18};
const std::set<int32_t> CONTROLLED_CAMERA_STOP_STATES = {2};

int32_t clampedChapter() {
    return std::clamp(Player::getInstance()->m_nCurChapter, 1, CHAPTER_COUNT);
}

std::string pieceName(const BackgroundLayerRow& layer, int32_t chapter, int piece) {
    return std::string(layer.word) + std::to_string(chapter) + "-" + std::to_string(piece) +
           (layer.jpeg ? ".jpg" : ".png");
}

} // namespace

void BattleScene::createBackground() {
    const Player* player = Player::getInstance();
    const int32_t chapter = player->m_nCurChapter;
    const size_t c = static_cast<size_t>(clampedChapter() - 1);
    const std::pair<int32_t, int32_t> heights = BG_PROSPECT_AND_BACK_HEIGHT[c];
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (chapter == EXTRA_SHEET_CHAPTER && player->m_nCurStage == EXTRA_SHEET_STAGE) {
        frames->addSpriteFramesWithFile(EXTRA_SHEET);
    }
    for (int32_t sheet = 1; sheet <= BATTLE_BG_PLIST_COUNT[c]; ++sheet) {
        const std::string number = std::to_string(chapter);
        frames->addSpriteFramesWithFile("UI/Battle/BattleBG/" + number + "/BattleBg" + number + "-" +
                                        std::to_string(sheet) + ".plist");
    }
    engine::Sprite** members[] = {&prospectLayer, &backLayer, &middleLayer, &frontLayer};
    const engine::Vec2 starts[] = {
        {0, static_cast<float>(heights.first)},
        {0, static_cast<float>(heights.second)},
        {NEAR_LAYER_START_X, 0},
        {NEAR_LAYER_START_X, 0},
    };
    for (size_t i = 0; i < std::size(BACKGROUND_LAYERS); ++i) {
        engine::Sprite* layer = Util::createFrameSprite(pieceName(BACKGROUND_LAYERS[i], chapter, 1));
        *members[i] = layer;
        if (layer) {
            layer->setAnchorPoint(engine::Vec2::ZERO);
            layer->setPosition(starts[i]);
            addChild(layer, BACKGROUND_LAYERS[i].zOrder);
        }
    }
    for (int piece = 2; piece <= BACKGROUND_PIECES; ++piece) {
        for (size_t i = 0; i < std::size(BACKGROUND_LAYERS); ++i) {
            engine::Sprite* layer = *members[i];
            engine::Sprite* next = Util::createFrameSprite(pieceName(BACKGROUND_LAYERS[i], chapter, piece));
            if (!layer || !next) {
                continue;
            }
            next->setAnchorPoint(engine::Vec2::ZERO);
            layer->addChild(next);
            next->setPosition(static_cast<float>(piece - 1) * layer->getContentSize().width, 0);
        }
    }
}

std::pair<engine::Vec2, engine::Vec2> BattleScene::getScrollBattleFieldPosInfor() const {
    const engine::Vec2 layerPosition = middleLayer ? middleLayer->getPosition() : engine::Vec2::ZERO;
    const engine::Vec2 fieldPosition = battleField ? battleField->getPosition() : engine::Vec2::ZERO;
    const UnitInterface* target = battleField ? battleField->getControlledUnit() : nullptr;
    if (!target) {
        return {layerPosition, fieldPosition};
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const float world = static_cast<float>(worldWidth);
    const float x = target->getPositionX();
    float offset = 0;
    if (x <= width * FOLLOW_SHARE) {
        offset = 0;
    } else if (x < world - width * FAR_END_SHARE) {
        offset = width * FOLLOW_SHARE - x;
    } else {
        offset = width - world;
    }
    return {engine::Vec2(offset, layerPosition.y), engine::Vec2(offset, fieldPosition.y)};
}

void BattleScene::scrollBattleField() {
    if (!battleField) {
        return;
    }
    const UnitInterface* target = battleField->getControlledUnit();
    if (!target) {
        return;
    }
    bool mayMove = false;
    if (isControlledMentorStage()) {
        mayMove = CONTROLLED_CAMERA_STOP_STATES.count(target->state) == 0;
    } else {
        mayMove = !isFuryKillRunning() &&
                  (HERO_CAMERA_STOP_STATES.count(target->state) == 0 || cameraFollowOverride);
    }
    if (!mayMove) {
        return;
    }
    const auto [layer, field] = getScrollBattleFieldPosInfor();
    for (engine::Sprite* nearLayer : {frontLayer, middleLayer}) {
        if (nearLayer) {
            nearLayer->setPosition(layer);
        }
    }
    if (backLayer) {
        backLayer->setPosition(layer.x * BACK_LAYER_OFFSET_RATIO, backLayer->getPositionY());
    }
    if (prospectLayer) {
        prospectLayer->setPosition(layer.x * PROSPECT_LAYER_OFFSET_RATIO, prospectLayer->getPositionY());
    }
    battleField->setPosition(field);
}

void BattleScene::scrollBattleField2PositionByTime(const engine::Vec2& target, float seconds, bool) {
    const auto moveTo = [seconds](engine::Node* node, float x) {
        if (node) {
            node->runAction(engine::MoveTo::create(seconds, engine::Vec2(x, node->getPositionY())));
        }
    };
    moveTo(battleField, target.x);
    moveTo(frontLayer, target.x);
    moveTo(middleLayer, target.x);
    moveTo(backLayer, target.x * BACK_LAYER_OFFSET_RATIO);
    moveTo(prospectLayer, target.x * PROSPECT_LAYER_OFFSET_RATIO);
}
