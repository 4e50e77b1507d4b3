// The battle scene's screen effects: the shakes of the field, the flash and the red border.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"

#include <vector>

namespace {

constexpr int SHAKE_ROUNDS = 6;
// With six rounds the depth runs 20, 19, 18, 17, 16 and 15 pixels.
constexpr float SHAKE_FIRST_DEPTH = 20.f; // pixels, one less each round
constexpr float SHAKE_FIRST_STEP_TIME = 0.1f;
constexpr float SHAKE_STEP_TIME = 0.05f; // seconds, less SHAKE_STEP_TIME_CUT each round after the first
// The cut is multiplied by the round's index, so the rounds last 0.043 s a step in round 1 down to
// 0.015 s in round 5. The step time stays above zero up to index 7 (0.001 s); more than eight
// rounds would need a smaller cut.
constexpr float SHAKE_STEP_TIME_CUT = 0.007f;

// The flash's cover.
const engine::Color4B FLASH_COVER_COLOR(0, 0, 0, 130);
constexpr float FLASH_COVER_WIDTH = 10000.f;
constexpr float FLASH_COVER_HEIGHT = 1000.f;
constexpr int FLASH_Z_ORDER = 9999;

constexpr const char* RED_ALERT_PICTURE = "Battle/redalert.png";
constexpr int RED_ALERT_Z_ORDER = 30;
constexpr float RED_ALERT_FADE_TIME = 0.3f;

// The vertical shake's steps, down and back up each round.
engine::FiniteTimeAction* worldShake() {
    // Every call builds new actions, so each node that shakes runs a sequence of its own. Both
    // steps of the six rounds together take about 0.49 s.
    std::vector<engine::FiniteTimeAction*> steps;
    for (int round = 0; round < SHAKE_ROUNDS; ++round) {
        const float depth = SHAKE_FIRST_DEPTH - static_cast<float>(round);
        const float stepTime = round == 0 ? SHAKE_FIRST_STEP_TIME
                                          : SHAKE_STEP_TIME - SHAKE_STEP_TIME_CUT * static_cast<float>(round);
        // The two moves of a round cancel out, which leaves the node where it stood when the round
        // began.
        steps.push_back(engine::MoveBy::create(stepTime, engine::Vec2(0, -depth)));
        steps.push_back(engine::MoveBy::create(stepTime, engine::Vec2(0, depth)));
    }
    return engine::Sequence::create(steps);
}

} // namespace

void BattleScene::shakeWorld() {
    // The far layer shakes here too, unlike in shakeBattleField. Layers that are null are passed
    // over.
    for (engine::Node* node :
         std::vector<engine::Node*>{battleField, prospectLayer, backLayer, middleLayer, frontLayer}) {
        if (node) {
            node->runAction(worldShake());
        }
    }
}

// Sideways each node goes to dx1, swings back past its start to -dx2, and returns. With dx1 = 10
// and dx2 = 6 the x moves are +10, -16 and +6. Each of the three moves lasts the given seconds, so
// the whole takes three times that.
void BattleScene::shakeBattleField(int dx1, int dx2, int dy, float seconds) {
    const auto shake = [=] {
        const float x1 = static_cast<float>(dx1);
        const float x2 = static_cast<float>(dx2);
        const float y = static_cast<float>(dy);
        return engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(x1, y)),
                                        engine::MoveBy::create(seconds, engine::Vec2(-x1 - x2, -y)),
                                        engine::MoveBy::create(seconds, engine::Vec2(x2, y)));
    };
    // The far layer stands still.
    for (engine::Node* node : std::vector<engine::Node*>{battleField, backLayer, middleLayer, frontLayer}) {
        if (node) {
            node->runAction(shake());
        }
    }
}

// Tints a wide translucent cover to a and then to b, the given number of times, and removes it. A
// round lasts twice the period: 3 rounds at 0.1 s take 0.6 s. With no rounds the sequence holds
// just the removal.
void BattleScene::flashScreen(const engine::Color3B& a, float period, int times, const engine::Color3B& b) {
    engine::LayerColor* cover =
        engine::LayerColor::create(FLASH_COVER_COLOR, FLASH_COVER_WIDTH, FLASH_COVER_HEIGHT);
    if (!cover) {
        return;
    }
    addChild(cover, FLASH_Z_ORDER);
    // The steps run on the scene, not on the cover, so they hold it weakly and do nothing if it
    // has gone before they come due.
    const engine::WeakRef<engine::LayerColor> flashed(cover);
    const auto step = [flashed, a, b, period] {
        if (engine::LayerColor* layer = flashed.get()) {
            layer->runAction(engine::Sequence::create(engine::TintTo::create(period, a),
                                                      engine::TintTo::create(period, b)));
        }
    };
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < times; ++i) {
        steps.push_back(engine::CallFunc::create(step));
        // The wait equals the length of both tints, so a round's tints end before the next round
        // starts its own on the same cover.
        steps.push_back(engine::DelayTime::create(2.f * period));
    }
    steps.push_back(engine::CallFunc::create([flashed] {
        if (engine::LayerColor* layer = flashed.get()) {
            layer->removeFromParent();
        }
    }));
    runAction(engine::Sequence::create(steps));
}

// Can be called ahead of time to keep the loading out of the fight; showRedAlert loads the picture
// itself if this has not been done.
void BattleScene::preloadRedAlert() {
    redAlertPicture = engine::TextureCache::getInstance()->addImage(RED_ALERT_PICTURE);
}

void BattleScene::showRedAlert() {
    // The border is built once. Later calls make the same sprite visible again, with no second
    // sprite or pulse added.
    if (redAlert) {
        redAlert->setVisible(true);
        return;
    }
    if (!redAlertPicture) {
        preloadRedAlert();
    }
    // If the picture can't be loaded the sprite stays null, and the next call tries again.
    redAlert = redAlertPicture ? engine::Sprite::createWithTexture(redAlertPicture.get()) : nullptr;
    if (!redAlert) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size& size = redAlert->getContentSize();
    // An empty picture would mean a division by zero. Width and height are scaled apart: a 640 by
    // 480 picture on a 1280 by 720 view gets 2 and 1.5.
    if (size.width > 0 && size.height > 0) {
        redAlert->setScale(visible.width / size.width, visible.height / size.height);
    }
    addChild(redAlert, RED_ALERT_Z_ORDER);
    redAlert->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(RED_ALERT_FADE_TIME), engine::FadeOut::create(RED_ALERT_FADE_TIME))));
    redAlert->setPosition(visible.width * 0.5f, visible.height * 0.5f);
}

void BattleScene::hideRedAlert() {
    if (redAlert) {
        // The sprite stays a child of the scene for the next showRedAlert.
        redAlert->setVisible(false);
    }
}

bool BattleScene::isRedAlertShown() const {
    return redAlert && redAlert->isVisible();
}
