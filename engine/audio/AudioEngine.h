#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The audio engine of the headless platform: background music and sound effects by path. It plays no
// sound; it keeps the state a real engine would have and, while a reader asks for it (`setRecording`),
// records every request for tests to inspect. Nothing is recorded by default: a run of hundreds of
// battles keeps no growing list. Sounds have no length here: a non-looping effect is recorded and ends at once, a
// looping one plays until it is stopped. Paths are resource paths as the game names them; nothing
// is read from disk. Volumes are 0..1 (clamped). Main thread only.
class AudioEngine {
public:
    // One request, in the order made.
    struct Event {
        enum class Type : uint8_t {
            PreloadMusic,
            PlayMusic,
            StopMusic,
            PauseMusic,
            ResumeMusic,
            PreloadEffect,
            UnloadEffect,
            PlayEffect,
            StopEffect,
            PauseEffect,
            ResumeEffect,
            StopAllEffects,
            PauseAllEffects,
            ResumeAllEffects,
        };
        Type type;
        std::string path;       // music and effect path; empty for the "all" requests and by-id ones
        uint32_t effectId;      // PlayEffect and the by-id requests; 0 otherwise
        bool loop;              // PlayMusic, PlayEffect
        float pitch, pan, gain; // PlayEffect
    };

    // A looping effect that is playing or paused.
    struct Effect {
        uint32_t id;
        std::string path;
        bool paused;
    };

    static AudioEngine* getInstance();

    // background music
    void preloadBackgroundMusic(const std::string& path);
    // Replaces the music playing, if any.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music is playing and not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_fMusicVolume; }
    void setBackgroundMusicVolume(float volume);

    // effects
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Returns the id of the new effect (never 0). pitch: 1 is normal; pan: -1 left .. 1 right; gain 0..1.
    uint32_t playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(uint32_t effectId);
    void pauseEffect(uint32_t effectId);
    void resumeEffect(uint32_t effectId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return m_fEffectsVolume; }
    void setEffectsVolume(float volume);

    // inspection (tests)
    // Records the requests from now on; off (the default) drops what was recorded and records nothing.
    void setRecording(bool recording);
    bool isRecording() const { return m_bRecording; }
    // The requests made since recording started or the record was last cleared.
    const std::vector<Event>& getEvents() const { return m_vEvents; }
    void clearEvents() { m_vEvents.clear(); }
    // Back to the state of a fresh process: no music, no effects, nothing preloaded, full volumes, the
    // first effect id, no record and recording off.
    void reset();
    // The path of the current music (playing or paused); empty when none.
    const std::string& getBackgroundMusicPath() const { return m_strMusicPath; }
    bool isBackgroundMusicPaused() const { return m_bMusicPaused; }
    bool isBackgroundMusicLooping() const { return m_bMusicLoop; }
    const std::vector<Effect>& getLoopingEffects() const { return m_vLoopingEffects; }
    bool isEffectPreloaded(const std::string& path) const { return m_sPreloadedEffects.count(path) > 0; }
    bool isMusicPreloaded(const std::string& path) const { return m_sPreloadedMusic.count(path) > 0; }
    // How many times `path` was played as an effect while recording.
    size_t countEffectPlays(const std::string& path) const;

private:
    AudioEngine() = default;
    void record(Event::Type type, const std::string& path = {}, uint32_t effectId = 0, bool loop = false,
                float pitch = 1.f, float pan = 0.f, float gain = 1.f);
    Effect* findLoopingEffect(uint32_t effectId);

    bool m_bRecording = false;
    std::vector<Event> m_vEvents;
    std::string m_strMusicPath;
    bool m_bMusicLoop = false;
    bool m_bMusicPaused = false;
    float m_fMusicVolume = 1.f;
    float m_fEffectsVolume = 1.f;
    uint32_t m_uNextEffectId = 1;
    std::vector<Effect> m_vLoopingEffects;
    std::set<std::string> m_sPreloadedEffects;
    std::set<std::string> m_sPreloadedMusic;
};

} // namespace engine
