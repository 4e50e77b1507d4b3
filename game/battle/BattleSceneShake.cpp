// The battle scene's shakes of the field.
#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"

#include <vector>

namespace {

constexpr int SHAKE_ROUNDS = 6;
constexpr float SHAKE_FIRST_DEPTH = 20.f; // pixels, one less each round
constexpr float SHAKE_FIRST_STEP_TIME = 0.1f;
constexpr float SHAKE_STEP_TIME = 0.05f; // seconds, less SHAKE_STEP_TIME_CUT each round
constexpr float SHAKE_STEP_TIME_CUT = 0.007f;

} // namespace

void BattleScene::shakeWorld() {
    if (!battleField) {
        return;
    }
    std::vector<engine::FiniteTimeAction*> steps;
    for (int round = 0; round < SHAKE_ROUNDS; ++round) {
        const float depth = SHAKE_FIRST_DEPTH - static_cast<float>(round);
        const float stepTime = SHAKE_STEP_TIME - SHAKE_STEP_TIME_CUT * static_cast<float>(round);
        steps.push_back(
            engine::MoveBy::create(round == 0 ? SHAKE_FIRST_STEP_TIME : stepTime, engine::Vec2(0, -depth)));
        steps.push_back(engine::MoveBy::create(stepTime, engine::Vec2(0, depth)));
    }
    battleField->runAction(engine::Sequence::create(steps));
}

void BattleScene::shakeBattleField(int a, int b, int c, float duration) {
    if (!battleField) {
        return;
    }
    const auto step = [duration](int x, int y) {
        return engine::MoveBy::create(duration, engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    };
    battleField->runAction(engine::Sequence::create(step(a, c), step(-a - b, -c), step(b, c)));
}
