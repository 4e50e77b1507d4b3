#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

// A shader program stand-in: keeps the vertex and fragment source texts and counts links. Nothing is
// compiled (the platform is headless); a program made from files only requires the files to exist.
// Main thread only.
class GLProgram : public Ref {
public:
    // The standard sprite vertex shader: position, texture coordinate and colour attributes, no
    // model-view-projection uniform (vertices arrive in world space).
    static const char* const SPRITE_VERTEX_SHADER_NO_MVP;

    // creation: initialised, linked and with its uniforms updated; autoreleased. From files: null when
    // a file is missing (logged, naming it).
    static GLProgram* createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource);
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

    // Replaces both sources (a stand-in may be empty); `link` makes them the program's. True.
    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
    // Reads both files through FileUtils; false (logged, naming the file) when one is missing.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

    // Forgets the sources and the linked state, as after losing the GL context.
    void reset();
    // Links the program from its current sources; always succeeds (nothing is compiled).
    bool link();
    // Re-reads the uniform locations after a link; counted for tests.
    void updateUniforms();

    // inspection
    const std::string& getVertexSource() const { return m_vertexSource; }
    const std::string& getFragmentSource() const { return m_fragmentSource; }
    bool isLinked() const { return m_bLinked; }
    uint32_t getLinkCount() const { return m_uLinkCount; }
    uint32_t getUniformUpdateCount() const { return m_uUniformUpdateCount; }

protected:
    GLProgram() = default;

private:
    std::string m_vertexSource;
    std::string m_fragmentSource;
    bool m_bLinked = false;
    uint32_t m_uLinkCount = 0;
    uint32_t m_uUniformUpdateCount = 0;
};

} // namespace engine
