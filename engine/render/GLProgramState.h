#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/Texture2D.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// The value of one named uniform as last set on a program state.
struct UniformValue {
    enum class Type { FLOAT, VEC2, VEC3, VEC4, TEXTURE };

    Type type = Type::FLOAT;
    float floats[4] = {0.f, 0.f, 0.f, 0.f}; // the first 1..4 are used by FLOAT..VEC4
    RefPtr<Texture2D> texture;              // TEXTURE: the texture, retained (may be null)
    uint32_t textureUnit = 0;               // TEXTURE: the unit it is bound to

    float asFloat() const { return floats[0]; }
    Vec2 asVec2() const { return {floats[0], floats[1]}; }
    Vec3 asVec3() const { return {floats[0], floats[1], floats[2]}; }
    Vec4 asVec4() const { return {floats[0], floats[1], floats[2], floats[3]}; }
};

// A program together with the uniform values a draw uses it with. Values are kept by name; setting a
// name again replaces its value and type. The program is retained. Main thread only.
class GLProgramState : public Ref {
public:
    // A new state for the program (autoreleased), or null for a null program.
    static GLProgramState* create(GLProgram* program);
    // The shared state of the program: created on first use and kept for the life of the process, so
    // every caller passing the same program gets the same state.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);

    GLProgram* getGLProgram() const { return m_ptrProgram.get(); }
    void setGLProgram(GLProgram* program) { m_ptrProgram = program; }

    // uniforms
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    // A texture uniform gets the next free texture unit the first time its name is set.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // The value set under the name, or null when none was set; valid until the next set of that name.
    const UniformValue* getUniformValue(const std::string& name) const;
    const std::map<std::string, UniformValue>& getUniformValues() const { return m_uniforms; }

private:
    explicit GLProgramState(GLProgram* program) : m_ptrProgram(program) {}
    void setFloats(const std::string& name, UniformValue::Type type, const float* values, int count);

    RefPtr<GLProgram> m_ptrProgram;
    std::map<std::string, UniformValue> m_uniforms;
    uint32_t m_uNextTextureUnit = 1; // unit 0 is the sprite's own texture
};

} // namespace engine
