// Submitting the draws of shader sprites each frame: a screen of greyed buttons, each sprite with its own
// effect and two extra effects (one drawn below, one above). The sprites keep their draw commands, so a
// frame re-initialises them and allocates nothing of its own; the time is per frame.
#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "game/ui/Effect.h"
#include "game/ui/ShaderSprite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void ShaderSpriteFrame(benchmark::State& state) {
    const int spriteCount = static_cast<int>(state.range(0));
    engine::Director::getInstance()->setOpenGLView(
        engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1136, 640)));
    engine::RefPtr<engine::Texture2D> texture =
        new engine::Texture2D("UI/Buttons.png", engine::Size(128, 64));
    texture->release(); // the RefPtr holds the one count
    std::vector<engine::RefPtr<ShaderSprite>> sprites;
    for (int i = 0; i < spriteCount; ++i) {
        ShaderSprite* sprite = ShaderSprite::createWithTexture(texture.get());
        sprite->setEffect(EffectGreyScale::create());
        sprite->addEffect(EffectBlur::create(10, 5), -1);
        sprite->addEffect(EffectGreyScale::create(), 1);
        sprites.push_back(sprite);
    }
    engine::Renderer renderer;
    const engine::AffineTransform transform(1, 0, 0, 1, 100, 100);
    uint32_t flags = engine::Renderer::FLAGS_TRANSFORM_DIRTY;
    for (auto _ : state) {
        renderer.clear();
        for (const engine::RefPtr<ShaderSprite>& sprite : sprites) {
            sprite->draw(&renderer, transform, flags);
        }
        flags = 0;
        benchmark::DoNotOptimize(renderer.getRecordedDraws().data());
    }
    state.counters["sprites"] = spriteCount;
    state.counters["draws"] = static_cast<double>(renderer.getRecordedDraws().size());
}
BENCHMARK(ShaderSpriteFrame)->Arg(10)->Arg(50);

} // namespace
