/*
 * Stores uniform values by name for a program and hands out one shared state per program on
 * request. The float setters funnel through one helper, while textures take their own path because
 * they also need a texture unit. Shared states live in a process-wide table that is searched by
 * program pointer.
 */
#include "engine/render/GLProgramState.h"

#include <vector>

namespace engine {

namespace {

// Holding the program as well as the state keeps its address from being reused, so comparing
// pointers cannot match a different, later program.
struct SharedState {
    RefPtr<GLProgram> program;
    RefPtr<GLProgramState> state;
};

std::vector<SharedState>& sharedStates() {
    static std::vector<SharedState> states;
    return states;
}

} // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    for (const SharedState& shared : sharedStates()) {
        if (shared.program.get() == program) {
            return shared.state.get();
        }
    }
    // The new state is already autoreleased; the table's own reference is what keeps it alive
    // after the pool drains.
    GLProgramState* state = create(program);
    sharedStates().push_back({program, state});
    return state;
}

// `count` must be at most 4, the size of the array. Starting from a fresh value leaves unused
// floats at 0 and lets go of a texture previously set under the name.
void GLProgramState::setFloats(const std::string& name, UniformValue::Type type, const float* values,
                               int count) {
    UniformValue value;
    value.type = type;
    for (int i = 0; i < count; ++i) {
        value.floats[i] = values[i];
    }
    m_uniforms[name] = value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    setFloats(name, UniformValue::Type::FLOAT, &value, 1);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    const float values[] = {value.x, value.y};
    setFloats(name, UniformValue::Type::VEC2, values, 2);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    const float values[] = {value.x, value.y, value.z};
    setFloats(name, UniformValue::Type::VEC3, values, 3);
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    const float values[] = {value.x, value.y, value.z, value.w};
    setFloats(name, UniformValue::Type::VEC4, values, 4);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    auto found = m_uniforms.find(name);
    uint32_t unit = 0;
    // Replacing a texture keeps its unit: if "a" took 1 and "b" took 2, setting "a" again stays on
    // 1. A name that held floats in between gets a new unit, as numbers are not handed out twice.
    if (found != m_uniforms.end() && found->second.type == UniformValue::Type::TEXTURE) {
        unit = found->second.textureUnit;
    } else {
        unit = m_uNextTextureUnit++;
    }
    UniformValue value;
    value.type = UniformValue::Type::TEXTURE;
    value.texture = texture;
    value.textureUnit = unit;
    m_uniforms[name] = value;
}

const UniformValue* GLProgramState::getUniformValue(const std::string& name) const {
    auto found = m_uniforms.find(name);
    return found == m_uniforms.end() ? nullptr : &found->second;
}

} // namespace engine
