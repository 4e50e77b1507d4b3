/*
 * Keeps shader source texts and tracks linking without compiling anything. Both factories run the
 * same sequence: take the sources, link, update the uniforms, then hand the program to the
 * autorelease pool. Loading from files ends in the same initialiser as loading from strings, once
 * both files are known to exist.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

const char* const GLProgram::SPRITE_VERTEX_SHADER_NO_MVP = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
    auto* program = new GLProgram();
    program->initWithByteArrays(vertexSource, fragmentSource);
    program->link();
    program->updateUniforms();
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* program = new GLProgram();
    if (!program->initWithFilenames(vertexFile, fragmentFile)) {
        // Not autoreleased yet, so the count from `new` must be given back here or the program
        // would leak.
        program->release();
        return nullptr;
    }
    program->link();
    program->updateUniforms();
    program->autorelease();
    return program;
}

bool GLProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
    m_vertexSource = vertexSource;
    m_fragmentSource = fragmentSource;
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    // Both files are checked before either is read, so a missing one leaves the current sources
    // and linked state unchanged.
    for (const std::string* file : {&vertexFile, &fragmentFile}) {
        if (!files->isFileExist(*file)) {
            log("GLProgram: shader file '%s' not found below the resource root", file->c_str());
            return false;
        }
    }
    return initWithByteArrays(files->getStringFromFile(vertexFile), files->getStringFromFile(fragmentFile));
}

// The link and uniform-update counts stay, so they run on across a reset and a new link.
void GLProgram::reset() {
    m_vertexSource.clear();
    m_fragmentSource.clear();
    m_bLinked = false;
}

// Counts every call, including one on a program that is already linked.
bool GLProgram::link() {
    m_bLinked = true;
    ++m_uLinkCount;
    return true;
}

void GLProgram::updateUniforms() {
    ++m_uUniformUpdateCount;
}

} // namespace engine
