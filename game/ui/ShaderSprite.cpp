/*
 * Draws a sprite as a stack of copies of one quad, each with its own shader program state. The
 * factories build the sprite with the standard state; setEffect swaps that state, and addEffect
 * inserts further passes into a list kept sorted by order. On each visible draw the shared quad is
 * rebuilt first, then one command per pass is submitted from the lowest order up, with the
 * sprite's own pass between the negative orders and the rest.
 */
#include "game/ui/ShaderSprite.h"

#include "engine/render/GLProgram.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t RESERVED_EFFECTS = 2;

// The state of the standard sprite program, shared by every sprite drawn without an effect of its own.
engine::GLProgramState* standardSpriteState() {
    // Built on the first call and held for the rest of the run, so all sprites without an effect
    // share one program.
    static const engine::RefPtr<engine::GLProgram> program =
        engine::GLProgram::createWithByteArrays(engine::GLProgram::SPRITE_VERTEX_SHADER_NO_MVP, "");
    return engine::GLProgramState::getOrCreateWithGLProgram(program.get());
}

} // namespace

// Starting with the standard state means that the sprite can be drawn before setEffect is ever
// called.
ShaderSprite::ShaderSprite() : m_ptrGLProgramState(standardSpriteState()) {
    m_effects.reserve(RESERVED_EFFECTS);
}

// Runs the given init on a new sprite, which starts with one reference. Success hands that
// reference to the autorelease pool; failure releases it, which destroys the sprite, and returns
// null.
template <typename Init> ShaderSprite* ShaderSprite::createWith(Init init) {
    auto* sprite = new ShaderSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

ShaderSprite* ShaderSprite::createWithTexture(engine::Texture2D* texture) {
    if (!texture) {
        return nullptr;
    }
    return createWith([texture](ShaderSprite* sprite) { return sprite->initWithTexture(texture); });
}

ShaderSprite* ShaderSprite::create(const std::string& fileName) {
    return createWith([&fileName](ShaderSprite* sprite) { return sprite->initWithFile(fileName); });
}

ShaderSprite* ShaderSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    return createWith([frame](ShaderSprite* sprite) { return sprite->initWithSpriteFrame(frame); });
}

void ShaderSprite::setEffect(Effect* effect) {
    // This also covers null when no effect is set, since both sides are then null.
    if (effect == m_ptrOwnEffect.get()) {
        return;
    }
    if (effect) {
        // The effect learns its target before its program state is read below; keep this order, as
        // the state may depend on the target.
        effect->setTarget(this);
    }
    m_ptrOwnEffect = effect;
    m_ptrGLProgramState = effect ? effect->getGLProgramState() : standardSpriteState();
}

void ShaderSprite::addEffect(Effect* effect, int order) {
    if (!effect) {
        return;
    }
    engine::RefPtr<Effect> retained(effect);
    effect->setTarget(this);
    m_effects.push_back({order, retained, engine::QuadCommand()});
    // The list must stay sorted because draw splits it at the first order that is not negative.
    // Adding orders 2, -1 and 0 gives -1, 0, 2, which draws as -1, sprite, 0, 2.
    std::sort(m_effects.begin(), m_effects.end(),
              [](const ExtraEffect& a, const ExtraEffect& b) { return a.order < b.order; });
}

void ShaderSprite::draw(engine::Renderer* renderer, const engine::AffineTransform& transform,
                        uint32_t flags) {
    // An unmoved sprite reuses the last visibility result. The flag starts as true, so a sprite is
    // drawn until a first test says otherwise.
    if (flags & engine::Renderer::FLAGS_TRANSFORM_DIRTY) {
        m_bInsideBounds = renderer->checkVisibility(transform, getContentSize());
    }
    if (!m_bInsideBounds) {
        return;
    }
    // Must come before any submit, since each command is given a pointer to m_quad.
    updateQuad();
    auto entry = m_effects.begin();
    for (; entry != m_effects.end() && entry->order < 0; ++entry) {
        submit(renderer, entry->command, entry->effect->getGLProgramState(), transform, flags);
    }
    submit(renderer, m_quadCommand, m_ptrGLProgramState.get(), transform, flags);
    // Continues with the same iterator, so no effect is drawn twice or left out; with no negative
    // orders it starts at the first entry.
    for (; entry != m_effects.end(); ++entry) {
        submit(renderer, entry->command, entry->effect->getGLProgramState(), transform, flags);
    }
}

void ShaderSprite::submit(engine::Renderer* renderer, engine::QuadCommand& command,
                          engine::GLProgramState* state, const engine::AffineTransform& transform,
                          uint32_t flags) {
    command.init(getGlobalZOrder(), getTexture(), state, m_blendFunc, &m_quad, 1, transform, flags);
    // The renderer receives the command's address, so each pass uses a command stored in the
    // sprite and not a local one.
    renderer->addCommand(&command);
}

void ShaderSprite::updateQuad() {
    const engine::Size& size = getContentSize();
    const engine::Color3B color = getDisplayedColor();
    const engine::Color4B tint(color.r, color.g, color.b, getDisplayedOpacity());
    // The region the frame shows in its texture (a sheet holds many frames), flips applied.
    float left = 0.f, right = 1.f, bottom = 1.f, top = 0.f;
    const engine::Texture2D* texture = getTexture();
    // Without a texture of nonzero size the whole 0 to 1 range is kept, which also avoids a
    // division by zero.
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const engine::Rect& region = getTextureRect();
        const float wide = static_cast<float>(texture->getPixelsWide());
        const float high = static_cast<float>(texture->getPixelsHigh());
        // Pixels become fractions of the texture. In a 1024 x 512 sheet, a region from (256, 128)
        // to (384, 256) gives left 0.25, right 0.375, top 0.25 and bottom 0.5.
        left = region.getMinX() / wide;
        right = region.getMaxX() / wide;
        top = region.getMinY() / high; // texture rows run top to bottom
        bottom = region.getMaxY() / high;
    }
    // A flip swaps only texture coordinates; the corners stay where they are, so the sprite's box
    // does not change.
    if (isFlippedX()) {
        std::swap(left, right);
    }
    if (isFlippedY()) {
        std::swap(top, bottom);
    }
    m_quad.bl = {engine::Vec3(0, 0, 0), tint, {left, bottom}};
    m_quad.br = {engine::Vec3(size.width, 0, 0), tint, {right, bottom}};
    m_quad.tl = {engine::Vec3(0, size.height, 0), tint, {left, top}};
    m_quad.tr = {engine::Vec3(size.width, size.height, 0), tint, {right, top}};
}
