#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/FileUtils.h"

#include <cstdlib>

namespace engine {

namespace {

// The first number after the word "duration", or DURATION_INFINITY.
float durationIn(const std::string& text) {
    const size_t key = text.find("duration");
    if (key == std::string::npos) {
        return ParticleSystem::DURATION_INFINITY;
    }
    const size_t number = text.find_first_of("-0123456789.", key + 8);
    if (number == std::string::npos) {
        return ParticleSystem::DURATION_INFINITY;
    }
    return std::strtof(text.c_str() + number, nullptr);
}

template <typename T> T* created(T* system, const std::string& particleFile) {
    return initAndAutorelease(system, [&particleFile](T* made) { return made->initWithFile(particleFile); });
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& particleFile) {
    return created(new ParticleSystem(), particleFile);
}

bool ParticleSystem::initWithFile(const std::string& particleFile) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(particleFile)) {
        log("ParticleSystem: particle file '%s' not found", particleFile.c_str());
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    m_strFile = particleFile;
    const float duration = durationIn(files->getStringFromFile(particleFile));
    m_fDuration = duration > 0.f ? duration : DURATION_INFINITY;
    return true;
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
        if (m_fDuration != DURATION_INFINITY && m_dElapsed + TIME_TOLERANCE >= m_fDuration) {
            m_bActive = false;
        }
        return;
    }
    if (m_bAutoRemoveOnFinish) {
        removeFromParentAndCleanup(true);
    }
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& particleFile) {
    return created(new ParticleSystemQuad(), particleFile);
}

} // namespace engine
