#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/render/GLProgramState.h"

#include <string>

class ShaderSprite;

// A sprite shader effect: a GL program state built from the standard sprite vertex shader and a
// fragment shader file. It rebuilds its program whenever the renderer reports it was recreated
// ("event_renderer_recreated"), keeping the uniform values already set. Effects are reference counted;
// a ShaderSprite retains those it draws with. Main thread only.
class Effect : public engine::Ref {
public:
    ~Effect() override;

    // Called by a sprite each time the effect is attached to it (own or extra effect): the moment to set
    // the uniforms that depend on the target. The base does nothing.
    virtual void setTarget(ShaderSprite* sprite);

    // Null until the program state was built; owned by the effect.
    engine::GLProgramState* getGLProgramState() const { return m_ptrGLProgramState.get(); }
    const std::string& getFragmentSource() const { return m_fragmentSource; }

protected:
    Effect();
    // Reads the fragment shader file (a resource name) and builds the program state from it. False when
    // the file is missing (logged by the file reader, naming it) or no state was obtained.
    bool initGLProgramState(const std::string& fragmentFile);

    // Builds the effect in two phases: an autoreleased effect when `init` succeeds, else null.
    template <typename T, typename... Args> static T* createEffect(Args... args) {
        T* effect = new T();
        if (effect->init(args...)) {
            effect->autorelease();
            return effect;
        }
        delete effect;
        return nullptr;
    }

private:
    void rebuildProgram();

    engine::RefPtr<engine::GLProgramState> m_ptrGLProgramState;
    std::string m_fragmentSource;
    engine::RefPtr<engine::EventListenerCustom> m_ptrRendererRecreatedListener; // registered while alive
};

// A blur over the target's texture: uniforms "resolution" (the texture's size in pixels), "blurRadius"
// and "sampleNum", set when the effect is attached.
class EffectBlur : public Effect {
public:
    static constexpr const char* SHADER_FILE = "UI/Misc/Shader/blurEffect.fsh";

    static EffectBlur* create(float radius, float sampleNum) {
        return createEffect<EffectBlur>(radius, sampleNum);
    }
    bool init(float radius, float sampleNum);
    void setTarget(ShaderSprite* sprite) override;
    // Stored only: the shader gets the value when the effect is next attached.
    void setBlurRadius(float radius) { m_blurRadius = radius; }
    void setBlurSampleNum(float sampleNum) { m_blurSampleNum = sampleNum; }

private:
    friend class Effect;
    EffectBlur() = default;

    float m_blurRadius = 0.f;
    float m_blurSampleNum = 0.f;
};

// Draws the target in shades of grey (disabled buttons).
class EffectGreyScale : public Effect {
public:
    static constexpr const char* SHADER_FILE = "UI/Misc/Shader/greyScale.fsh";

    static EffectGreyScale* create() { return createEffect<EffectGreyScale>(); }
    bool init();

private:
    friend class Effect;
    EffectGreyScale() = default;
};

// Outlines the target: uniforms "u_outlineColor" (1.0, 0.2, 0.3), "u_radius" 0.01, "u_threshold" 1.75.
class EffectOutline : public Effect {
public:
    static constexpr const char* SHADER_FILE = "Shader/example_outline.fsh";

    static EffectOutline* create() { return createEffect<EffectOutline>(); }
    bool init();

private:
    friend class Effect;
    EffectOutline() = default;
};
