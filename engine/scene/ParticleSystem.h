#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A particle emitter loaded from a particle file. Headless: no particle is simulated; the system keeps
// its file, emission state and timing. It emits for its duration (for ever when DURATION_INFINITY), then
// stops in the frame the duration is due (as a timer of that length would run); a stopped system with
// auto-remove on leaves its parent (with clean-up) on its next update. The stand-in file may be empty (an
// endless system) or name a duration: the first number after the word "duration" (a property list's
// <key>duration</key><real>0.5</real> or JSON "duration": 0.5).
class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.f;
    // Whether emitted particles follow the system when it moves (headless: kept only).
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // Autoreleased; null (one line logged) when the file is missing.
    static ParticleSystem* create(const std::string& particleFile);
    // A file is read once: what it names is kept by its name and the resource lookup in force, so an
    // effect made again in a later frame reads and looks up no file.
    virtual bool initWithFile(const std::string& particleFile);
    // Forgets the files read (a test that rewrites a particle file).
    static void forgetReadFiles();
    void onEnter() override;
    void update(float dt) override;

    const std::string& getFile() const { return m_strFile; }
    float getDuration() const { return m_fDuration; }
    void setDuration(float seconds) { m_fDuration = seconds; }
    // Seconds emitted since the last reset.
    float getElapsed() const { return static_cast<float>(m_dElapsed); }
    bool isActive() const { return m_bActive; }
    void stopSystem() { m_bActive = false; }
    // Starts emitting again from the beginning.
    void resetSystem();
    bool isAutoRemoveOnFinish() const { return m_bAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_bAutoRemoveOnFinish = autoRemove; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }

protected:
    ParticleSystem() = default;

private:
    std::string m_strFile;
    float m_fDuration = DURATION_INFINITY;
    double m_dElapsed = 0.0; // kept as the scheduler keeps time, so the end is due within its tolerance
    bool m_bActive = true;
    bool m_bAutoRemoveOnFinish = false;
    PositionType m_positionType = PositionType::FREE;
};

// The quad-drawn particle system, the kind the game creates.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Autoreleased; null (one line logged) when the file is missing.
    static ParticleSystemQuad* create(const std::string& particleFile);

protected:
    ParticleSystemQuad() = default;
};

} // namespace engine
