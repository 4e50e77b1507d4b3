/*
 * Checks what a ShaderSprite submits for drawing and what its effects hold, by reading recorded
 * draw commands and uniform values instead of pixels. A case makes a sprite on the fixture's 64 by
 * 32 texture and attaches effects: setEffect swaps the program state of the sprite's own draw,
 * while addEffect adds a further draw before or after it. The sprite is then drawn into the
 * fixture's Renderer, which keeps its record until it is cleared. Effects and sprites start out in
 * the autorelease pool, so the cases that check lifetimes use runFrames to empty it at a chosen
 * moment.
 */
#include "game/ui/ShaderSprite.h"

#include "engine/SceneFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/resources/FileUtils.h"
#include "game/ui/Effect.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AffineTransform;
using engine::GLProgramState;
using engine::Renderer;

namespace {

// With this flag draw() tests visibility afresh; with 0 it reuses the answer from the draw before.
constexpr uint32_t kDirty = Renderer::FLAGS_TRANSFORM_DIRTY;

class ShaderSpriteTest : public enginetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Creating the texture with new leaves the fixture owning one reference, which TearDown
        // gives back.
        texture = new engine::Texture2D("UI/Pause/snapshot.png", engine::Size(64, 32));
    }
    void TearDown() override {
        texture->release();
        SceneFixture::TearDown();
    }

    // The sprite belongs to the autorelease pool, so it lasts until the next runFrames unless
    // something else retains it.
    ShaderSprite* makeSprite() { return ShaderSprite::createWithTexture(texture); }

    // The program states of the frame's draws, in submission order.
    std::vector<GLProgramState*> drawnStates(ShaderSprite* sprite, uint32_t flags = kDirty) {
        // Cleared at the start and not at the end, so callers can still inspect the recorded draws
        // after this returns.
        renderer.clear();
        sprite->draw(&renderer, AffineTransform::IDENTITY, flags);
        std::vector<GLProgramState*> states;
        for (const engine::RecordedDraw& draw : renderer.getRecordedDraws()) {
            // The pointers serve to compare identity: two draws match when they use the same state
            // object, not merely equal values.
            states.push_back(draw.programState.get());
        }
        return states;
    }

    engine::Texture2D* texture = nullptr;
    Renderer renderer;
};

TEST_F(ShaderSpriteTest, ExtraEffectsAreDrawnByOrderAroundTheSprite) {
    ShaderSprite* sprite = makeSprite();
    ASSERT_NE(sprite, nullptr);
    // A value other than the default, so the check below shows that the extra draws take over the
    // sprite's order too.
    sprite->setGlobalZOrder(7);
    EXPECT_EQ(drawnStates(sprite).size(), 1u) << "no extra effect: one draw per frame";
    EXPECT_EQ(drawnStates(sprite).size(), 1u);

    EffectGreyScale* after = EffectGreyScale::create();
    EffectGreyScale* first = EffectGreyScale::create();
    EffectGreyScale* atZero = EffectGreyScale::create();
    ASSERT_TRUE(after && first && atZero) << "the grey-scale shader is read from the assets";
    // Added as 3, -2, 0 so that insertion order cannot pass for sorting. The expected sequence is
    // -2, the sprite itself, 0, 3: negative orders go before the sprite, and zero already counts
    // as after it.
    sprite->addEffect(after, 3);
    sprite->addEffect(first, -2);
    sprite->addEffect(atZero, 0);
    EXPECT_EQ(drawnStates(sprite),
              (std::vector<GLProgramState*>{first->getGLProgramState(), sprite->getGLProgramState(),
                                            atZero->getGLProgramState(), after->getGLProgramState()}));
    // These are the four draws left in the renderer by the drawnStates call above.
    for (const engine::RecordedDraw& draw : renderer.getRecordedDraws()) {
        EXPECT_EQ(draw.globalZOrder, 7.f);
        EXPECT_EQ(draw.texture.get(), texture);
        EXPECT_EQ(draw.quadCount, 1u);
        EXPECT_EQ(draw.blend, sprite->getBlendFunc());
    }
    EXPECT_EQ(drawnStates(sprite).size(), 4u) << "each frame submits the same commands again";
}

// A frame of a sprite sheet is a region of the sheet's picture: the shader sprite and its extra effects
// draw that region, flips applied, as the plain sprite of the same frame does.
TEST_F(ShaderSpriteTest, DrawsOnlyTheRegionOfItsFrameLikeAPlainSprite) {
    // The RefPtr takes its own reference, so the one that came from new is released right away and
    // the sheet goes when the case ends.
    engine::RefPtr<engine::Texture2D> sheet(new engine::Texture2D("UI/Sheet.png", engine::Size(128, 64)));
    sheet->release();
    // In fractions of the 128 by 64 sheet this region runs from 32/128 = 0.25 to 96/128 = 0.75
    // across, and from 16/64 = 0.25 to 48/64 = 0.75 down. A draw of the whole sheet would run from
    // 0 to 1 and fail.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(sheet.get(), engine::Rect(32, 16, 64, 32));
    const std::pair<bool, bool> flips[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& [flipX, flipY] : flips) {
        engine::Sprite* plain = engine::Sprite::createWithSpriteFrame(frame);
        ShaderSprite* shaded = ShaderSprite::createWithSpriteFrame(frame);
        // Gives a second draw ahead of the sprite's own, so the region is checked for an extra
        // effect as well.
        shaded->addEffect(EffectGreyScale::create(), -1);
        // The cast gives both list entries one type, which the braced list in a range-for needs.
        for (engine::Sprite* sprite : {plain, static_cast<engine::Sprite*>(shaded)}) {
            sprite->setFlippedX(flipX);
            sprite->setFlippedY(flipY);
        }
        // The plain sprite supplies only the expected quad. Clearing the renderer afterwards drops
        // its command, so the two draws counted below are the shaded sprite's.
        plain->draw(&renderer, AffineTransform::IDENTITY, kDirty);
        const engine::V3F_C4B_T2F_Quad& expected = plain->getQuad();
        renderer.clear();
        shaded->draw(&renderer, AffineTransform::IDENTITY, kDirty);
        ASSERT_EQ(renderer.getRecordedDraws().size(), 2u);
        for (const engine::RecordedDraw& draw : renderer.getRecordedDraws()) {
            const engine::V3F_C4B_T2F_Quad& quad = *draw.command->getQuads();
            // Corners are compared one by one: a flip keeps the same set of texture coordinates
            // and only moves them between corners, so comparing the set would miss it.
            for (const auto& [got, want] :
                 {std::make_pair(quad.bl, expected.bl), std::make_pair(quad.br, expected.br),
                  std::make_pair(quad.tl, expected.tl), std::make_pair(quad.tr, expected.tr)}) {
                EXPECT_FLOAT_EQ(got.texCoords.u, want.texCoords.u) << "flip x " << flipX << " y " << flipY;
                EXPECT_FLOAT_EQ(got.texCoords.v, want.texCoords.v) << "flip x " << flipX << " y " << flipY;
                EXPECT_EQ(got.vertices, want.vertices);
            }
        }
    }
}

TEST_F(ShaderSpriteTest, VisibilityIsTestedOnlyWhenTheTransformChanged) {
    ShaderSprite* sprite = makeSprite();
    // An identity transform moved 5000 to the left, far beyond the width of a 64 wide sprite.
    const AffineTransform away(1, 0, 0, 1, -5000, 0);
    renderer.clear();
    sprite->draw(&renderer, away, kDirty);
    EXPECT_TRUE(renderer.getRecordedDraws().empty()) << "outside the visible area";
    // The sprite would be in view here, but no flag says that it moved, so the earlier "hidden"
    // answer is kept. Code that moves a sprite must pass the dirty flag or it may stay undrawn.
    sprite->draw(&renderer, AffineTransform::IDENTITY, 0);
    EXPECT_TRUE(renderer.getRecordedDraws().empty())
        << "the kept answer stands while the transform is unchanged";
    sprite->draw(&renderer, AffineTransform::IDENTITY, kDirty);
    EXPECT_EQ(renderer.getRecordedDraws().size(), 1u);
}

// An effect that counts the times it is attached.
class CountingEffect : public Effect {
public:
    static CountingEffect* create() { return createEffect<CountingEffect>(); }
    // Borrows the grey-scale shader to get a real program state, which the case compares with the
    // sprite's.
    bool init() { return initGLProgramState(EffectGreyScale::SHADER_FILE); }
    // Notes the call and then passes it to the base class, so attaching still works as usual. A
    // call with null would be listed as well.
    void setTarget(ShaderSprite* sprite) override {
        targets.push_back(sprite);
        Effect::setTarget(sprite);
    }
    std::vector<ShaderSprite*> targets;
};

TEST_F(ShaderSpriteTest, OwnEffectIsAttachedOnceRetainedOnceAndReleasedWhenReplaced) {
    ShaderSprite* sprite = makeSprite();
    // Remembered because removing the effect at the end must bring back this very state.
    GLProgramState* standard = sprite->getGLProgramState();
    ASSERT_NE(standard, nullptr);
    engine::RefPtr<CountingEffect> own = CountingEffect::create();
    // The count still includes the pool's reference, so no frame may run before the last
    // comparison with it; the first runFrames comes after that.
    const uint32_t count = own->getReferenceCount();

    // The second call is the one under test: it must neither attach nor retain again, so one
    // target is listed and the count rises by 1, not 2.
    sprite->setEffect(own.get());
    sprite->setEffect(own.get());
    EXPECT_EQ(own->targets, (std::vector<ShaderSprite*>{sprite}))
        << "setting it again does not attach it again";
    EXPECT_EQ(own->getReferenceCount(), count + 1);
    EXPECT_EQ(sprite->getGLProgramState(), own->getGLProgramState());
    // The sprite's own effect takes over its single draw; unlike addEffect it adds none.
    EXPECT_EQ(drawnStates(sprite), (std::vector<GLProgramState*>{own->getGLProgramState()}));

    EffectGreyScale* next = EffectGreyScale::create();
    sprite->setEffect(next);
    EXPECT_EQ(own->getReferenceCount(), count) << "the replaced effect is released";
    EXPECT_EQ(sprite->getEffect(), next);
    sprite->setEffect(nullptr);
    EXPECT_EQ(sprite->getGLProgramState(), standard);

    engine::RefPtr<CountingEffect> extra = CountingEffect::create();
    runFrames(1); // only the RefPtr holds it now
    const uint32_t extraCount = extra->getReferenceCount();
    {
        // The inner block ends the sprite's life before the final check, which needs the sprite's
        // reference to the effect to be gone.
        engine::RefPtr<ShaderSprite> held = makeSprite();
        held->addEffect(extra.get(), 1);
        EXPECT_EQ(extra->targets, (std::vector<ShaderSprite*>{held.get()}));
        EXPECT_EQ(extra->getReferenceCount(), extraCount + 1);
        runFrames(1); // the pool lets go of the sprite: the RefPtr holds the last count
    }
    EXPECT_EQ(extra->getReferenceCount(), extraCount) << "a destroyed sprite releases its listed effects";
}

TEST_F(ShaderSpriteTest, FactoriesGiveNullForWhatCannotBeShown) {
    EXPECT_EQ(ShaderSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(ShaderSprite::createWithTexture(nullptr), nullptr);
    // Captured only to keep the expected load error out of the test output; the text is dropped,
    // since the null result is what matters.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShaderSprite::create("UI/NoSuchPicture.png"), nullptr);
    testing::internal::GetCapturedStderr();

    // The frame starts at x = 10 in its picture and is 90 by 40; the sprite must take its content
    // size from the frame, not from the picture.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create("Button_Ok.png", "UI/Buttons.png", engine::Rect(10, 0, 90, 40), {90, 40});
    ShaderSprite* sprite = ShaderSprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(90, 40));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
}

TEST_F(ShaderSpriteTest, BlurTakesItsUniformsWhenAttached) {
    EffectBlur* blur = EffectBlur::create(10, 5);
    ASSERT_NE(blur, nullptr);
    ShaderSprite* sprite = makeSprite();
    // Attaching is the step that fills the uniforms: the resolution comes from this sprite's 64 by
    // 32 texture, the radius 10 and sample number 5 from create().
    sprite->setEffect(blur);
    GLProgramState* state = blur->getGLProgramState();
    EXPECT_EQ(state->getUniformValue("resolution")->asVec2(), engine::Vec2(64, 32)) << "the texture's pixels";
    EXPECT_FLOAT_EQ(state->getUniformValue("blurRadius")->asFloat(), 10);
    EXPECT_FLOAT_EQ(state->getUniformValue("sampleNum")->asFloat(), 5);
    EXPECT_EQ(state->getGLProgram()->getVertexSource(), engine::GLProgram::SPRITE_VERTEX_SHADER_NO_MVP);
    EXPECT_NE(state->getGLProgram()->getFragmentSource().find("blurRadius"), std::string::npos);

    blur->setBlurRadius(3);
    blur->setBlurSampleNum(2);
    EXPECT_FLOAT_EQ(state->getUniformValue("blurRadius")->asFloat(), 10) << "stored only";
    // Adding the effect to another sprite counts as attaching it again, so radius 3 and sample
    // number 2 are now written. The program state belongs to the effect, so the first sprite,
    // which still uses it, draws with the new values too.
    makeSprite()->addEffect(blur, 1);
    EXPECT_FLOAT_EQ(state->getUniformValue("blurRadius")->asFloat(), 3)
        << "reaches the shader when attached again";
    EXPECT_FLOAT_EQ(state->getUniformValue("sampleNum")->asFloat(), 2);
}

TEST_F(ShaderSpriteTest, OutlineSetsItsFixedUniforms) {
    EffectOutline* outline = EffectOutline::create();
    ASSERT_NE(outline, nullptr);
    // No sprite is involved: these values are in place once create() returns, whereas the blur
    // waits to be attached.
    GLProgramState* state = outline->getGLProgramState();
    EXPECT_EQ(state->getUniformValue("u_outlineColor")->asVec3(), engine::Vec3(1.0f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(state->getUniformValue("u_radius")->asFloat(), 0.01f);
    EXPECT_FLOAT_EQ(state->getUniformValue("u_threshold")->asFloat(), 1.75f);
}

TEST_F(ShaderSpriteTest, ARecreatedRendererRebuildsTheProgramsAndKeepsTheUniforms) {
    ShaderSprite* sprite = makeSprite();
    EffectBlur* blur = EffectBlur::create(10, 5);
    EffectGreyScale* grey = EffectGreyScale::create();
    sprite->setEffect(blur);
    // One effect is the sprite's own and the other an extra, so the rebuild is checked for both
    // ways of attaching.
    sprite->addEffect(grey, -1);
    engine::GLProgram* program = blur->getGLProgramState()->getGLProgram();
    const std::string fragment = program->getFragmentSource();
    const uint32_t links = program->getLinkCount();
    const uint32_t greyLinks = grey->getGLProgramState()->getGLProgram()->getLinkCount();
    const std::vector<GLProgramState*> before = drawnStates(sprite);

    // The link counts are read straight after this call, so the effects must rebuild their
    // programs while the event is being raised, not in a later frame.
    Renderer::raiseRendererRecreated();
    EXPECT_GT(program->getLinkCount(), links);
    EXPECT_GT(grey->getGLProgramState()->getGLProgram()->getLinkCount(), greyLinks);
    EXPECT_GT(program->getUniformUpdateCount(), 0u);
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(program->getFragmentSource(), fragment);
    EXPECT_EQ(program->getVertexSource(), engine::GLProgram::SPRITE_VERTEX_SHADER_NO_MVP);
    // The values are still there without a new setEffect, so a sprite need not attach its effects
    // again after the renderer is recreated.
    EXPECT_FLOAT_EQ(blur->getGLProgramState()->getUniformValue("blurRadius")->asFloat(), 10);
    EXPECT_EQ(blur->getGLProgramState()->getUniformValue("resolution")->asVec2(), engine::Vec2(64, 32));
    // The same state objects in the same order: the grey-scale draw at -1 first, then the sprite
    // with its blur.
    EXPECT_EQ(drawnStates(sprite), before) << "draws as before";
}

TEST_F(ShaderSpriteTest, AnEffectGoneAwayNoLongerHearsTheRenderer) {
    engine::GLProgram* program = nullptr;
    {
        engine::RefPtr<EffectGreyScale> grey = EffectGreyScale::create();
        program = grey->getGLProgramState()->getGLProgram();
        // Keeps the program alive after its effect is destroyed, so its link count can still be
        // read; the release at the end balances it.
        program->retain();
        // Empties the pool inside the block, leaving the RefPtr as the effect's last holder, so
        // the closing brace destroys it.
        runFrames(1);
    }
    // Read once the effect is gone. An effect that was still listening would link the program
    // again and raise this count.
    const uint32_t links = program->getLinkCount();
    Renderer::raiseRendererRecreated();
    EXPECT_EQ(program->getLinkCount(), links);
    program->release();
}

TEST_F(ShaderSpriteTest, AMissingShaderFileFailsTheEffect) {
    // The shader files are not found under the test data folder, so the root must be switched
    // before an effect is created.
    engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    testing::internal::CaptureStderr();
    // A failed load gives null from create(), so callers must check the result before attaching
    // it.
    EXPECT_EQ(EffectGreyScale::create(), nullptr);
    EXPECT_EQ(EffectBlur::create(10, 5), nullptr);
    EXPECT_EQ(EffectOutline::create(), nullptr);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(EffectGreyScale::SHADER_FILE), std::string::npos) << logged;
    EXPECT_NE(logged.find(EffectBlur::SHADER_FILE), std::string::npos) << logged;
}

} // namespace
