/*
 * Times a particle effect by the duration its file names. Both factories run initWithFile, which
 * takes the duration from a shared cache or else from the file's text. Entering the scene
 * schedules update, which sums frame time until the duration is due, goes inactive, and on a later
 * call removes the node if auto-remove is on.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/FileUtils.h"

#include <cstdlib>
#include <unordered_map>

namespace engine {

namespace {

// The first number after the word "duration", or DURATION_INFINITY.
float durationIn(const std::string& text) {
    const size_t key = text.find("duration");
    if (key == std::string::npos) {
        return ParticleSystem::DURATION_INFINITY;
    }
    // The search starts past the eight letters of the word, so in `"duration": 0.5` it skips the
    // quote, colon and space and stops at the 0.
    const size_t number = text.find_first_of("-0123456789.", key + 8);
    if (number == std::string::npos) {
        return ParticleSystem::DURATION_INFINITY;
    }
    return std::strtof(text.c_str() + number, nullptr);
}

// The durations of the particle files read, by lookup key (`fileKey`).
std::unordered_map<std::string, float>& readFiles() {
    static std::unordered_map<std::string, float> files;
    return files;
}

// A name stands for the same file while the resource root and the search paths stay.
std::string fileKey(const FileUtils& files, const std::string& particleFile) {
    std::string key = files.getResourceRoot();
    for (const std::string& searchPath : files.getSearchPaths()) {
        // The separators keep apart lists that would otherwise join alike: paths "a", "bc" and
        // "ab", "c" give different keys.
        key += '\0';
        key += searchPath;
    }
    key += '\n';
    key += particleFile;
    return key;
}

// The duration the file names; false (one line logged) when there is no such file.
bool readDuration(const std::string& particleFile, float& duration) {
    FileUtils* files = FileUtils::getInstance();
    std::string key = fileKey(*files, particleFile);
    const auto known = readFiles().find(key);
    if (known != readFiles().end()) {
        duration = known->second;
        return true;
    }
    if (!files->isFileExist(particleFile)) {
        log("ParticleSystem: particle file '%s' not found", particleFile.c_str());
        return false;
    }
    std::string text;
    const bool read = files->getStringFromFile(particleFile, text);
    duration = durationIn(text);
    // A failed read is not kept, so the next creation tries the file again.
    if (read) {
        readFiles().emplace(std::move(key), duration);
    }
    return true;
}

template <typename T> T* created(T* system, const std::string& particleFile) {
    return initAndAutorelease(system, [&particleFile](T* made) { return made->initWithFile(particleFile); });
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& particleFile) {
    return created(new ParticleSystem(), particleFile);
}

bool ParticleSystem::initWithFile(const std::string& particleFile) {
    float duration = DURATION_INFINITY;
    if (!readDuration(particleFile, duration) || !Node::init()) {
        return false;
    }
    m_strFile = particleFile;
    // Zero and negative values become endless, so a file naming 0 never stops by itself.
    m_fDuration = duration > 0.f ? duration : DURATION_INFINITY;
    return true;
}

void ParticleSystem::forgetReadFiles() {
    readFiles().clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    m_bActive = true;
    m_dElapsed = 0.0;
}

void ParticleSystem::update(float dt) {
    if (m_bActive) {
        m_dElapsed += dt;
        // Summed frame times can fall just short of the duration; the tolerance saves an extra
        // frame. With 0.5 seconds and frames of 0.25, the second update stops emission and the
        // third may remove the node.
        if (m_fDuration != DURATION_INFINITY && m_dElapsed + TIME_TOLERANCE >= m_fDuration) {
            m_bActive = false;
        }
        return;
    }
    if (m_bAutoRemoveOnFinish) {
        // This can release the last reference, so no member may be used after it.
        removeFromParentAndCleanup(true);
    }
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& particleFile) {
    return created(new ParticleSystemQuad(), particleFile);
}

} // namespace engine
