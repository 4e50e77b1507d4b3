#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Effect.h"

#include <string>
#include <vector>

// A sprite drawn through shader effects: one effect of its own, which replaces the sprite's program
// state, and an ordered list of extra effects, each drawn as an extra copy of the sprite's quad before
// (negative order) or after (order 0 and above) the sprite itself. It retains every effect it holds.
// Main thread only.
class ShaderSprite : public engine::Sprite {
public:
    // Autoreleased; null when the sprite cannot be made (a missing file or frame, a null argument).
    static ShaderSprite* createWithTexture(engine::Texture2D* texture);
    static ShaderSprite* create(const std::string& fileName);
    static ShaderSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Releases the effects it holds.
    ~ShaderSprite() override = default;

    // effects
    // Makes `effect` the sprite's own effect (null: none, the standard sprite program again). Setting the
    // own effect again changes nothing.
    void setEffect(Effect* effect);
    // Adds an extra effect drawn at `order`; entries of equal order have no fixed order among themselves.
    void addEffect(Effect* effect, int order);
    Effect* getEffect() const { return m_ptrOwnEffect.get(); }

    // drawing
    // The program state the sprite itself is drawn with.
    engine::GLProgramState* getGLProgramState() const { return m_ptrGLProgramState.get(); }
    const engine::BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const engine::BlendFunc& blend) { m_blendFunc = blend; }
    // Submits the sprite's draw commands: the negative-order effects (most negative first), the sprite,
    // then the other effects, all at the sprite's global z-order. Nothing when the sprite's box under
    // `transform` is outside the visible area; that test is redone only when `flags` has
    // Renderer::FLAGS_TRANSFORM_DIRTY.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t flags) override;

private:
    struct ExtraEffect {
        int order;
        engine::RefPtr<Effect> effect;
        engine::QuadCommand command;
    };

    ShaderSprite();
    template <typename Init> static ShaderSprite* createWith(Init init);
    void submit(engine::Renderer* renderer, engine::QuadCommand& command, engine::GLProgramState* state,
                const engine::AffineTransform& transform, uint32_t flags);
    void updateQuad();

    std::vector<ExtraEffect> m_effects; // sorted by order
    engine::RefPtr<Effect> m_ptrOwnEffect;

    // what the sprite draws with
    engine::RefPtr<engine::GLProgramState> m_ptrGLProgramState;
    engine::BlendFunc m_blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    engine::V3F_C4B_T2F_Quad m_quad;
    engine::QuadCommand m_quadCommand;
    bool m_bInsideBounds = true;
};
