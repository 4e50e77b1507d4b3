/*
 * Builds sprite effects from fragment shader files and feeds them their uniforms. An effect's init
 * has to succeed before anything else is called on it, because it creates the program state that
 * the uniform setters dereference. Fixed values are set once at init, while those that depend on
 * the sprite wait for setTarget. The fragment source stays in memory, so when the renderer is
 * recreated the program is compiled again without reading the file.
 */
#include "game/ui/Effect.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "game/ui/ShaderSprite.h"

namespace {

// Before every scene-graph listener, so programs are whole again before anything draws.
constexpr int RENDERER_RECREATED_PRIORITY = -1;

} // namespace

Effect::Effect() {
    // The listener calls back into this effect; the destructor removes it before the effect is gone.
    m_ptrRendererRecreatedListener = engine::EventListenerCustom::create(
        engine::Renderer::EVENT_RENDERER_RECREATED, [this](engine::EventCustom*) { rebuildProgram(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_ptrRendererRecreatedListener.get(), RENDERER_RECREATED_PRIORITY);
}

Effect::~Effect() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
        m_ptrRendererRecreatedListener.get());
}

void Effect::setTarget(ShaderSprite*) {}

bool Effect::initGLProgramState(const std::string& fragmentFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fragmentFile);
    // Returning here leaves the source and the state untouched, so after a missing file
    // getGLProgramState() still gives null on a new effect.
    if (path.empty()) {
        files->getStringFromFile(fragmentFile); // logs the missing file by name
        return false;
    }
    const std::string source = files->getStringFromFile(path);
    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(engine::GLProgram::SPRITE_VERTEX_SHADER_NO_MVP, source);
    m_fragmentSource = source;
    // Each effect has a program of its own, so its state is its own too and goes with the effect.
    m_ptrGLProgramState = engine::GLProgramState::create(program);
    return static_cast<bool>(m_ptrGLProgramState);
}

void Effect::rebuildProgram() {
    // The constructor registers the listener before init has built a state, so null here means
    // there is nothing to rebuild yet.
    if (!m_ptrGLProgramState) {
        return;
    }
    // The program object is refilled rather than replaced, so the state keeps pointing to it.
    // Uniform locations exist only once a program is linked, hence updateUniforms comes last.
    engine::GLProgram* program = m_ptrGLProgramState->getGLProgram();
    program->reset();
    program->initWithByteArrays(engine::GLProgram::SPRITE_VERTEX_SHADER_NO_MVP, m_fragmentSource);
    program->link();
    program->updateUniforms();
}

bool EffectBlur::init(float radius, float sampleNum) {
    if (!initGLProgramState(SHADER_FILE)) {
        return false;
    }
    m_blurRadius = radius;
    m_blurSampleNum = sampleNum;
    return true;
}

void EffectBlur::setTarget(ShaderSprite* sprite) {
    engine::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
    // A 256 x 128 pixel texture gives (256, 128); a null sprite or one without a texture gives (0,
    // 0).
    const engine::Vec2 resolution = texture ? engine::Vec2(static_cast<float>(texture->getPixelsWide()),
                                                           static_cast<float>(texture->getPixelsHigh()))
                                            : engine::Vec2::ZERO;
    getGLProgramState()->setUniformVec2("resolution", resolution);
    getGLProgramState()->setUniformFloat("blurRadius", m_blurRadius);
    getGLProgramState()->setUniformFloat("sampleNum", m_blurSampleNum);
}

bool EffectGreyScale::init() {
    return initGLProgramState(SHADER_FILE);
}

bool EffectOutline::init() {
    if (!initGLProgramState(SHADER_FILE)) {
        return false;
    }
    getGLProgramState()->setUniformVec3("u_outlineColor", engine::Vec3(1.0f, 0.2f, 0.3f));
    getGLProgramState()->setUniformFloat("u_radius", 0.01f);
    getGLProgramState()->setUniformFloat("u_threshold", 1.75f);
    return true;
}
