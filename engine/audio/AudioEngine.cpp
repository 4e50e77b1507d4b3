/*
 * Keeps the state of music and effects in memory and, while recording is on, a log of the requests
 * made; no sound is produced here. Looping effects are listed until stopped, whereas one-shot
 * effects get just an id and a log entry. Stop, pause and resume are logged even when nothing
 * matches them, and volume changes are not logged.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::record(Event::Type type, const std::string& path, uint32_t effectId, bool loop, float pitch,
                         float pan, float gain) {
    if (!m_bRecording) {
        return;
    }
    m_vEvents.push_back(Event{type, path, effectId, loop, pitch, pan, gain});
}

void AudioEngine::setRecording(bool recording) {
    m_bRecording = recording;
    // Switching recording off also discards the log, so read the events first. clear() alone would
    // keep the vector's memory, hence the shrink request.
    if (!recording) {
        m_vEvents.clear();
        m_vEvents.shrink_to_fit();
    }
}

// Assigns a fresh engine over the existing one, so pointers from getInstance() stay valid while
// the log, the recording flag and the id counter return to their initial values.
void AudioEngine::reset() {
    *this = AudioEngine();
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    m_sPreloadedMusic.insert(path);
    record(Event::Type::PreloadMusic, path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    m_strMusicPath = path;
    m_bMusicLoop = loop;
    // Starting a track replaces the current one directly, even a paused one, and logs no StopMusic
    // for it.
    m_bMusicPaused = false;
    record(Event::Type::PlayMusic, path, 0, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // Both the erase and the log entry need the current path, so it is cleared after them.
    if (releaseData) {
        m_sPreloadedMusic.erase(m_strMusicPath);
    }
    record(Event::Type::StopMusic, m_strMusicPath);
    m_strMusicPath.clear();
    m_bMusicLoop = false;
    m_bMusicPaused = false;
}

void AudioEngine::pauseBackgroundMusic() {
    // With no track set the flag stays false, though the request is still logged.
    m_bMusicPaused = !m_strMusicPath.empty();
    record(Event::Type::PauseMusic, m_strMusicPath);
}

void AudioEngine::resumeBackgroundMusic() {
    m_bMusicPaused = false;
    record(Event::Type::ResumeMusic, m_strMusicPath);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return !m_strMusicPath.empty() && !m_bMusicPaused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Out-of-range values are pulled to the nearest limit: 1.5 becomes 1 and -0.2 becomes 0.
    m_fMusicVolume = std::clamp(volume, 0.f, 1.f);
}

void AudioEngine::preloadEffect(const std::string& path) {
    m_sPreloadedEffects.insert(path);
    record(Event::Type::PreloadEffect, path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    m_sPreloadedEffects.erase(path);
    record(Event::Type::UnloadEffect, path);
}

uint32_t AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    const uint32_t effectId = m_uNextEffectId++;
    // The unsigned counter wraps to 0 after 4294967295 and is moved on to 1.
    if (m_uNextEffectId == 0) {
        m_uNextEffectId = 1; // 0 is never an id
    }
    // One-shot effects are not remembered, so pausing or stopping their id changes no state and
    // just adds a log entry.
    if (loop) {
        m_vLoopingEffects.push_back(Effect{effectId, path, false});
    }
    record(Event::Type::PlayEffect, path, effectId, loop, pitch, pan, gain);
    return effectId;
}

// The pointer leads into m_vLoopingEffects, so use it before the list is changed. It is null for
// one-shot, stopped and unknown ids.
AudioEngine::Effect* AudioEngine::findLoopingEffect(uint32_t effectId) {
    const auto found = std::find_if(m_vLoopingEffects.begin(), m_vLoopingEffects.end(),
                                    [effectId](const Effect& effect) { return effect.id == effectId; });
    return found == m_vLoopingEffects.end() ? nullptr : &*found;
}

void AudioEngine::stopEffect(uint32_t effectId) {
    // An id that is not in the list removes nothing, so stopping twice is harmless to the state.
    m_vLoopingEffects.erase(
        std::remove_if(m_vLoopingEffects.begin(), m_vLoopingEffects.end(),
                       [effectId](const Effect& effect) { return effect.id == effectId; }),
        m_vLoopingEffects.end());
    record(Event::Type::StopEffect, {}, effectId);
}

void AudioEngine::pauseEffect(uint32_t effectId) {
    if (Effect* effect = findLoopingEffect(effectId)) {
        effect->paused = true;
    }
    record(Event::Type::PauseEffect, {}, effectId);
}

void AudioEngine::resumeEffect(uint32_t effectId) {
    if (Effect* effect = findLoopingEffect(effectId)) {
        effect->paused = false;
    }
    record(Event::Type::ResumeEffect, {}, effectId);
}

void AudioEngine::stopAllEffects() {
    m_vLoopingEffects.clear();
    record(Event::Type::StopAllEffects);
}

void AudioEngine::pauseAllEffects() {
    // Changes the effects looping now; one started later begins unpaused.
    for (Effect& effect : m_vLoopingEffects) {
        effect.paused = true;
    }
    record(Event::Type::PauseAllEffects);
}

void AudioEngine::resumeAllEffects() {
    for (Effect& effect : m_vLoopingEffects) {
        effect.paused = false;
    }
    record(Event::Type::ResumeAllEffects);
}

void AudioEngine::setEffectsVolume(float volume) {
    m_fEffectsVolume = std::clamp(volume, 0.f, 1.f);
}

// Counts from the log, so plays made while recording was off are missing and the result is 0 once
// recording is switched off. Paths must match exactly.
size_t AudioEngine::countEffectPlays(const std::string& path) const {
    return static_cast<size_t>(std::count_if(m_vEvents.begin(), m_vEvents.end(), [&path](const Event& event) {
        return event.type == Event::Type::PlayEffect && event.path == path;
    }));
}

} // namespace engine
