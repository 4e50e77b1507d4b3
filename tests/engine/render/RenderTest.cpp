/*
 * Checks the rendering classes by what they record, not by pixels: the uniform values in a program
 * state, the link and uniform-update counts of a program, and the draws a renderer collects. A
 * node's draw fills a quad command and hands it to the renderer, which notes its values in
 * submission order; rendering a scene walks the tree and calls draw on the visible nodes. A render
 * texture offers its draws in the same recorded form. The program and state tests do without a
 * scene, while the others take the director, scene and view size from the fixture.
 */
#include "engine/SceneFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

// The fragment text need not be real shader code here: tests pass words such as "grey" just to get
// programs they can tell apart.
GLProgram* spriteProgram(const char* fragment = "void main() {}") {
    return GLProgram::createWithByteArrays(GLProgram::SPRITE_VERTEX_SHADER_NO_MVP, fragment);
}

class RenderTest : public enginetest::SceneFixture {};

} // namespace

TEST(GLProgramState, KeepsTheLastValueAndTypeOfEachUniform) {
    GLProgramState* state = GLProgramState::create(spriteProgram());
    ASSERT_NE(state, nullptr);
    // The test owns this first count and gives it up after the uniform is set, so the later look
    // at the path works only because the state holds a count of its own.
    auto* texture = new Texture2D("blur.png", Size(64, 32));
    state->setUniformVec2("resolution", {64, 32});
    state->setUniformFloat("blurRadius", 10);
    state->setUniformVec3("u_outlineColor", {1.f, 0.2f, 0.3f});
    state->setUniformVec4("u_tint", {0.1f, 0.2f, 0.3f, 0.4f});
    state->setUniformTexture("u_mask", texture);
    state->setUniformFloat("blurRadius", 12);
    texture->release();

    EXPECT_EQ(state->getUniformValue("resolution")->type, UniformValue::Type::VEC2);
    EXPECT_EQ(state->getUniformValue("resolution")->asVec2(), Vec2(64, 32));
    EXPECT_FLOAT_EQ(state->getUniformValue("blurRadius")->asFloat(), 12) << "setting again replaces";
    EXPECT_EQ(state->getUniformValue("u_outlineColor")->asVec3(), Vec3(1.f, 0.2f, 0.3f));
    EXPECT_EQ(state->getUniformValue("u_tint")->asVec4(), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    const UniformValue* mask = state->getUniformValue("u_mask");
    ASSERT_EQ(mask->type, UniformValue::Type::TEXTURE);
    EXPECT_EQ(mask->texture->getPath(), "blur.png") << "the state keeps the texture alive";
    EXPECT_EQ(mask->textureUnit, 1u);
    // Clearing the texture keeps the entry and its unit, so the uniform still counts in the total
    // below.
    state->setUniformTexture("u_mask", nullptr);
    EXPECT_EQ(state->getUniformValue("u_mask")->textureUnit, 1u) << "a texture uniform keeps its unit";
    EXPECT_EQ(state->getUniformValue("sampleNum"), nullptr);

    // A new type under an old name replaces the entry instead of adding one. The five left are
    // resolution, blurRadius, u_outlineColor, u_tint and u_mask.
    state->setUniformFloat("resolution", 3);
    EXPECT_EQ(state->getUniformValue("resolution")->type, UniformValue::Type::FLOAT);
    EXPECT_EQ(state->getUniformValues().size(), 5u);
}

// Asking twice for the same program gives the same state object, so a uniform set on it is seen by
// everyone who shares it; create is the way to a state of one's own. Both return null for a null
// program.
TEST(GLProgramState, SharedStateIsOnePerProgram) {
    GLProgram* grey = spriteProgram("grey");
    GLProgram* blur = spriteProgram("blur");
    GLProgramState* first = GLProgramState::getOrCreateWithGLProgram(grey);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(grey), first);
    EXPECT_NE(GLProgramState::getOrCreateWithGLProgram(blur), first);
    EXPECT_EQ(first->getGLProgram(), grey);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(nullptr), nullptr);
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
}

TEST(GLProgram, FromFilesNeedsBothFilesAndRelinksAfterAReset) {
    FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    std::ofstream(testsupport::dataDir() + "/grey.fsh") << "grey fragment";
    testing::internal::CaptureStderr();
    EXPECT_EQ(GLProgram::createWithFilenames("sprite.vsh", "grey.fsh"), nullptr);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("sprite.vsh"), std::string::npos) << logged;

    // The temporary stream creates the empty file and closes it at the end of the statement, so
    // the file is there for the next line to read.
    std::ofstream(testsupport::dataDir() + "/sprite.vsh");
    GLProgram* program = GLProgram::createWithFilenames("sprite.vsh", "grey.fsh");
    ASSERT_NE(program, nullptr) << "an empty stand-in file is enough";
    EXPECT_EQ(program->getFragmentSource(), "grey fragment");
    EXPECT_TRUE(program->isLinked());

    // A copy taken before the reset, so the text handed back does not depend on what the program
    // keeps after it.
    const std::string fragment = program->getFragmentSource();
    program->reset();
    EXPECT_FALSE(program->isLinked());
    // Passing the sources back in does not link the program. That takes the separate link call,
    // followed by updateUniforms, whereas createWithFilenames has done both by the time it
    // returns; hence the counts of 2 below.
    EXPECT_TRUE(program->initWithByteArrays(GLProgram::SPRITE_VERTEX_SHADER_NO_MVP, fragment));
    EXPECT_FALSE(program->isLinked());
    EXPECT_TRUE(program->link());
    program->updateUniforms();
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(program->getLinkCount(), 2u) << "once when made, once after the reset";
    EXPECT_EQ(program->getUniformUpdateCount(), 2u);
    EXPECT_EQ(program->getFragmentSource(), "grey fragment");
}

// The last command has the lowest z, -2 against 5, and still stays last: the recorder does not
// sort.
TEST_F(RenderTest, RecordsDrawsInSubmissionOrderWithTheirZStateAndBlend) {
    Renderer renderer;
    GLProgramState* own = GLProgramState::create(spriteProgram("own"));
    GLProgramState* effect = GLProgramState::create(spriteProgram("effect"));
    V3F_C4B_T2F_Quad quad;
    QuadCommand before, sprite, after;
    before.init(5.f, nullptr, effect, BlendFunc::ADDITIVE, &quad, 1, AffineTransform::IDENTITY, 1);
    sprite.init(5.f, nullptr, own, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, AffineTransform::IDENTITY, 1);
    after.init(-2.f, nullptr, effect, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1,
               AffineTransform(2, 0, 0, 2, 10, 0), 0);
    renderer.addCommand(&before);
    renderer.addCommand(&sprite);
    renderer.addCommand(&after);

    const std::vector<RecordedDraw>& draws = renderer.getRecordedDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].command, &before);
    EXPECT_EQ(draws[1].command, &sprite);
    EXPECT_EQ(draws[2].command, &after) << "submission order, whatever the z";
    EXPECT_EQ(draws[0].programState.get(), effect);
    EXPECT_EQ(draws[1].programState.get(), own);
    EXPECT_EQ(draws[0].blend, BlendFunc::ADDITIVE);
    EXPECT_FLOAT_EQ(draws[2].globalZOrder, -2.f);
    // Scaled by 2 and moved by 10 in x, the point (1, 1) lands on (2 + 10, 2 + 0).
    EXPECT_EQ(draws[2].transform.apply(Vec2(1, 1)), Vec2(12, 2));
    EXPECT_EQ(draws[2].flags, 0u);

    // Reusing a command after submission changes the object that the record points to, but not the
    // z, state or blend already noted. A node can therefore fill the same command again for each
    // draw.
    sprite.init(7.f, nullptr, effect, BlendFunc::DISABLE, &quad, 1, AffineTransform::IDENTITY, 0);
    EXPECT_FLOAT_EQ(draws[1].globalZOrder, 5.f) << "a record is a copy made at submission";
    renderer.clear();
    EXPECT_TRUE(renderer.getRecordedDraws().empty());
}

// The rectangle from the origin to size is put through the transform and compared with the visible
// area. Moved to x = 1100 it spans 1100 to 1200 and still overlaps 1136; at 1200 it is past the
// edge. Scaled by 4 from x = -300 it reaches 100, where the unscaled one would stop at -200.
TEST_F(RenderTest, VisibilityIsTheOverlapWithTheVisibleArea) {
    Renderer renderer; // the fixture's view shows 1136 x 640
    struct Case {
        const char* label;
        AffineTransform transform;
        Size size;
        bool visible;
    } cases[] = {
        {"inside", AffineTransform::IDENTITY, {100, 100}, true},
        {"overlapping the right edge", AffineTransform(1, 0, 0, 1, 1100, 0), {100, 100}, true},
        {"right of the screen", AffineTransform(1, 0, 0, 1, 1200, 0), {100, 100}, false},
        {"below the screen", AffineTransform(1, 0, 0, 1, 0, -300), {100, 100}, false},
        {"scaled into view", AffineTransform(4, 0, 0, 4, -300, 0), {100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(renderer.checkVisibility(c.transform, c.size), c.visible);
    }
    // The check follows the rectangle set here and no longer the view: x from 60 to 70 is on the
    // screen but outside 0 to 50.
    renderer.setVisibleRect(Rect(0, 0, 50, 50));
    EXPECT_FALSE(renderer.checkVisibility(AffineTransform(1, 0, 0, 1, 60, 0), {10, 10}));
}

// The count is right without stepping a frame, so each raise calls the listener before it returns.
TEST_F(RenderTest, RendererRecreatedEventReachesItsListeners) {
    int heard = 0;
    auto* listener =
        EventListenerCustom::create(Renderer::EVENT_RENDERER_RECREATED, [&](EventCustom*) { ++heard; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    Renderer::raiseRendererRecreated();
    Renderer::raiseRendererRecreated();
    EXPECT_EQ(heard, 2);
    EXPECT_STREQ(Renderer::EVENT_RENDERER_RECREATED, "event_renderer_recreated");
}

namespace {

// A node that submits one quad per draw and writes its name in the log it was given.
class DrawProbe : public Node {
public:
    // The probe is autoreleased, so a parent has to take it before the pool lets go. The log must
    // be set before the first draw, which writes to it unchecked.
    static DrawProbe* create(const std::string& name, int z, std::vector<std::string>* log) {
        auto* probe = new DrawProbe();
        probe->init();
        probe->setName(name);
        probe->setLocalZOrder(z);
        probe->m_pLog = log;
        probe->autorelease();
        return probe;
    }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override {
        m_command.init(getGlobalZOrder(), nullptr, getGLProgramState(), BlendFunc::ALPHA_PREMULTIPLIED,
                       &m_quad, 1, transform, flags);
        renderer->addCommand(&m_command);
        m_pLog->push_back(getName());
    }

private:
    // Command and quad are members, not locals of draw, because the recorded draw keeps a pointer
    // to the command after draw has returned.
    QuadCommand m_command;
    V3F_C4B_T2F_Quad m_quad;
    // Not owned: the vector belongs to the test and must still exist whenever the probe is drawn.
    std::vector<std::string>* m_pLog = nullptr;
};

} // namespace

// A child with negative z is drawn before its parent and the others after it by rising z, whatever
// the order of adding. An invisible node takes its whole subtree with it, so underHidden is
// missing although it is visible itself.
TEST_F(RenderTest, RenderingATreeDrawsVisibleNodesInDrawingOrderWithWorldTransforms) {
    std::vector<std::string> drawn;
    DrawProbe* parent = DrawProbe::create("parent", 0, &drawn);
    DrawProbe* behind = DrawProbe::create("behind", -1, &drawn);
    DrawProbe* front = DrawProbe::create("front", 2, &drawn);
    DrawProbe* middle = DrawProbe::create("middle", 1, &drawn);
    DrawProbe* hidden = DrawProbe::create("hidden", 3, &drawn);
    DrawProbe* underHidden = DrawProbe::create("underHidden", 0, &drawn);
    parent->setPosition({100, 50});
    front->setPosition({10, 0});
    hidden->setVisible(false);
    hidden->addChild(underHidden);
    parent->addChild(front);
    parent->addChild(behind);
    parent->addChild(middle);
    parent->addChild(hidden);
    scene->addChild(parent);
    front->setGLProgramState(GLProgramState::create(spriteProgram()));

    Renderer renderer;
    renderer.render(scene);
    EXPECT_EQ(drawn, (std::vector<std::string>{"behind", "parent", "middle", "front"}));
    ASSERT_EQ(renderer.getRecordedDraws().size(), 4u);
    const RecordedDraw& frontDraw = renderer.getRecordedDraws().back();
    // The front node's origin in the world is its own position plus its parent's: (10 + 100, 0 +
    // 50).
    EXPECT_EQ(frontDraw.transform.apply(Vec2(0, 0)), Vec2(110, 50));
    EXPECT_EQ(frontDraw.programState.get(), front->getGLProgramState());
    // This is the first time the tree is rendered, so the transform counts as changed.
    EXPECT_EQ(frontDraw.flags, Renderer::FLAGS_TRANSFORM_DIRTY);
}

TEST_F(RenderTest, RenderTextureOfTheRunningSceneHasTheVisibleSizeAndItsDraws) {
    std::vector<std::string> drawn;
    scene->addChild(DrawProbe::create("a", 0, &drawn));
    scene->addChild(DrawProbe::create("b", 0, &drawn));
    RenderTexture* snapshot = RenderTexture::createWithRunningScene();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getTexture()->getContentSize(), Size(1136, 640));
    ASSERT_NE(snapshot->getSprite(), nullptr);
    EXPECT_EQ(snapshot->getSprite()->getTexture(), snapshot->getTexture());
    EXPECT_EQ(snapshot->getSprite()->getContentSize(), Size(1136, 640));
    // One draw for each probe; the scene itself adds none.
    EXPECT_EQ(snapshot->getRecordedDraws().size(), 2u);

    snapshot->begin();
    snapshot->end();
    EXPECT_TRUE(snapshot->getRecordedDraws().empty()) << "begin starts a new picture";
    // A texture with no width is refused with null, so callers with computed sizes have to check
    // the result.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}
