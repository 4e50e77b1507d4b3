// One frame of the engine's loop over a screen of sprites, each running the same repeat-forever
// move / rotate / fade sequence, beside a plain loop that does the same arithmetic on structs: the
// update alone (the action walk), and the update followed by the render walk.
#include "BenchFrames.h"
#include "BenchPairs.h"
#include "engine/actions/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using bench::kFrame;

constexpr float kScreenWidth = 1136.f;
constexpr float kScreenHeight = 640.f;
constexpr float kSpriteSize = 32.f;

// The sequence every sprite repeats: move right, turn, fade out, move back, turn back, fade in.
enum class Step { Move, Rotate, Fade };
struct SequenceStep {
    Step step;
    float duration; // seconds
    float amount;   // pixels along x, degrees, or the opacity reached
};
constexpr SequenceStep kSequence[] = {
    {Step::Move, 0.5f, 40.f},  {Step::Rotate, 0.5f, 90.f},  {Step::Fade, 0.25f, 100.f},
    {Step::Move, 0.5f, -40.f}, {Step::Rotate, 0.5f, -90.f}, {Step::Fade, 0.25f, 255.f},
};

engine::FiniteTimeAction* makeStep(const SequenceStep& step) {
    switch (step.step) {
    case Step::Move:
        return engine::MoveBy::create(step.duration, engine::Vec2(step.amount, 0.f));
    case Step::Rotate:
        return engine::RotateBy::create(step.duration, step.amount);
    case Step::Fade:
        return engine::FadeTo::create(step.duration, static_cast<uint8_t>(step.amount));
    }
    return nullptr;
}

engine::Vec2 placeOf(int index) {
    return engine::Vec2(static_cast<float>((index * 7) % static_cast<int>(kScreenWidth)),
                        static_cast<float>((index * 3) % static_cast<int>(kScreenHeight)));
}

// The picture every sprite shows; the RefPtr holds its one count.
engine::RefPtr<engine::Texture2D> spriteTexture() {
    engine::RefPtr<engine::Texture2D> texture(
        new engine::Texture2D("bench/sprite.png", engine::Size(kSpriteSize, kSpriteSize)));
    texture->release();
    return texture;
}

// A running scene (bench::startScene's 1136 x 640 view) of `count` sprites each repeating the sequence.
engine::Scene* startSpriteScene(int count, engine::Texture2D* texture) {
    engine::Scene* scene = bench::startScene();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(placeOf(i));
        scene->addChild(sprite);
        std::vector<engine::FiniteTimeAction*> steps;
        for (const SequenceStep& step : kSequence) {
            steps.push_back(makeStep(step));
        }
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
    }
    return scene;
}

void FrameUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const engine::RefPtr<engine::Texture2D> texture = spriteTexture();
    startSpriteScene(count, texture.get());
    bench::measureFrames(state, count);
}

void FrameUpdateAndRender(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const engine::RefPtr<engine::Texture2D> texture = spriteTexture();
    engine::Scene* scene = startSpriteScene(count, texture.get());
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer renderer;
    director->mainLoop(kFrame);
    for (auto _ : state) {
        director->mainLoop(kFrame);
        renderer.clear();
        renderer.render(scene);
        benchmark::DoNotOptimize(renderer.getRecordedDraws().data());
    }
    state.counters["nodes"] = count;
    director->end();
}

// The floor: the sprites' state as plain structs, stepped through the same sequence table.
struct PlainSprite {
    float x = 0.f, y = 0.f;
    float rotation = 0.f; // degrees
    float opacity = 255.f;
    double elapsed = 0.0; // seconds into the current step
    size_t step = 0;
    float stepStart = 0.f; // the value the current step started from (x, rotation or opacity)
};

struct PlainDraw {
    const PlainSprite* sprite;
    float transform[6];
    float quad[4][5]; // x, y, u, v, packed colour
};

float& valueOf(PlainSprite& sprite, Step step) {
    switch (step) {
    case Step::Move:
        return sprite.x;
    case Step::Rotate:
        return sprite.rotation;
    case Step::Fade:
        break;
    }
    return sprite.opacity;
}

// What the action walk does for one sprite: advance the time, finish the steps it passed, apply the
// progress of the current one.
void stepPlain(PlainSprite& sprite, float dt) {
    sprite.elapsed += dt;
    for (;;) {
        const SequenceStep& step = kSequence[sprite.step];
        float& value = valueOf(sprite, step.step);
        const double progress = std::min(1.0, sprite.elapsed / step.duration);
        value = step.step == Step::Fade ? sprite.stepStart + (step.amount - sprite.stepStart) * progress
                                        : sprite.stepStart + step.amount * static_cast<float>(progress);
        if (progress < 1.0) {
            return;
        }
        sprite.elapsed -= step.duration;
        sprite.step = (sprite.step + 1) % std::size(kSequence);
        sprite.stepStart = valueOf(sprite, kSequence[sprite.step].step);
    }
}

// What the render walk does for one sprite: its transform (centre anchor, rotation), the visibility of
// its box, and the quad of a visible one.
void drawPlain(const PlainSprite& sprite, std::vector<PlainDraw>& draws) {
    const float radians = -sprite.rotation * 3.14159265f / 180.f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float half = kSpriteSize / 2.f;
    PlainDraw draw{&sprite,
                   {cosine, sine, -sine, cosine, sprite.x - (cosine * half - sine * half),
                    sprite.y - (sine * half + cosine * half)},
                   {}};
    float minX = draw.transform[4], maxX = minX, minY = draw.transform[5], maxY = minY;
    const float corners[4][2] = {{0, 0}, {kSpriteSize, 0}, {0, kSpriteSize}, {kSpriteSize, kSpriteSize}};
    for (const auto& corner : corners) {
        const float x = draw.transform[0] * corner[0] + draw.transform[2] * corner[1] + draw.transform[4];
        const float y = draw.transform[1] * corner[0] + draw.transform[3] * corner[1] + draw.transform[5];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (maxX < 0.f || minX > kScreenWidth || maxY < 0.f || minY > kScreenHeight) {
        return;
    }
    const float colour = sprite.opacity;
    for (int corner = 0; corner < 4; ++corner) {
        draw.quad[corner][0] = corners[corner][0];
        draw.quad[corner][1] = corners[corner][1];
        draw.quad[corner][2] = corner & 1 ? 1.f : 0.f;
        draw.quad[corner][3] = corner & 2 ? 0.f : 1.f;
        draw.quad[corner][4] = colour;
    }
    draws.push_back(draw);
}

std::vector<PlainSprite> plainSprites(int count) {
    std::vector<PlainSprite> sprites(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 place = placeOf(i);
        sprites[static_cast<size_t>(i)].x = sprites[static_cast<size_t>(i)].stepStart = place.x;
        sprites[static_cast<size_t>(i)].y = place.y;
    }
    return sprites;
}

void FloorFrameUpdate(benchmark::State& state) {
    std::vector<PlainSprite> sprites = plainSprites(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (PlainSprite& sprite : sprites) {
            stepPlain(sprite, kFrame);
        }
        benchmark::DoNotOptimize(sprites.data());
        benchmark::ClobberMemory();
    }
}

void FloorFrameUpdateAndRender(benchmark::State& state) {
    std::vector<PlainSprite> sprites = plainSprites(static_cast<int>(state.range(0)));
    std::vector<PlainDraw> draws;
    draws.reserve(sprites.size());
    for (auto _ : state) {
        for (PlainSprite& sprite : sprites) {
            stepPlain(sprite, kFrame);
        }
        draws.clear();
        for (const PlainSprite& sprite : sprites) {
            drawPlain(sprite, draws);
        }
        benchmark::DoNotOptimize(draws.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(FrameUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorFrameUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameUpdateAndRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorFrameUpdateAndRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

const bool g_bPairs = addBenchPairs({
    {"frame update, 1,000 sprites", "FrameUpdate/1000", "FloorFrameUpdate/1000", 6.0, BenchPair::Time::Cpu},
    {"frame update, 10,000 sprites", "FrameUpdate/10000", "FloorFrameUpdate/10000", 0.0,
     BenchPair::Time::Cpu},
    {"frame update, 10,000 beside 1,000 sprites", "FrameUpdate/10000", "FrameUpdate/1000", 10.5,
     BenchPair::Time::Cpu},
    {"update + render, 1,000 sprites", "FrameUpdateAndRender/1000", "FloorFrameUpdateAndRender/1000", 10.0,
     BenchPair::Time::Cpu},
    {"update + render, 10,000 sprites", "FrameUpdateAndRender/10000", "FloorFrameUpdateAndRender/10000", 10.0,
     BenchPair::Time::Cpu},
});

} // namespace
