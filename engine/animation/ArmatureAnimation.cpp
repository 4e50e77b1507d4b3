#include "engine/animation/ArmatureAnimation.h"

#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The frame a time falls in, 0 to the movement's last frame; within TIME_TOLERANCE of a frame counts as
// reached, as it does for the frame events keyed there. Computed wide: a time at a high frame rate or at
// the end of a very long movement lies beyond int before it is clamped.
int frameAt(float seconds, float frameRate, int lastFrame) {
    const double frame = std::floor((static_cast<double>(seconds) + TIME_TOLERANCE) * frameRate);
    return static_cast<int>(std::clamp(frame, 0.0, static_cast<double>(lastFrame)));
}

} // namespace

bool ArmatureAnimation::play(const std::string& movementName, int loop) {
    const MovementData* movement = m_pArmature->getArmatureData()->findMovement(movementName);
    if (movement == nullptr) {
        log("ArmatureAnimation: armature '%s' has no movement \"%s\"; it keeps what it plays",
            m_pArmature->getArmatureName().c_str(), movementName.c_str());
        return false;
    }
    return start(*movement, loop);
}

bool ArmatureAnimation::playWithIndex(int movementIndex, int loop) {
    const std::vector<MovementData>& movements = m_pArmature->getArmatureData()->getMovements();
    if (movementIndex < 0 || static_cast<size_t>(movementIndex) >= movements.size()) {
        log("ArmatureAnimation: armature '%s' has no movement %d (it has %zu); it keeps what it plays",
            m_pArmature->getArmatureName().c_str(), movementIndex, movements.size());
        return false;
    }
    return start(movements[static_cast<size_t>(movementIndex)], loop);
}

bool ArmatureAnimation::start(const MovementData& movement, int loop) {
    m_pMovement = &movement;
    m_timeline =
        AnimationTimeline(movement.seconds, loop < 0 ? movement.loop : loop > 0, &movement.eventTimes);
    ++m_uGeneration;
    if (m_movementCallback) {
        const MovementCallback callback = m_movementCallback; // the callback may replace itself
        callback(m_pArmature, MovementEventType::START, movement.name);
    }
    return true;
}

void ArmatureAnimation::stop() {
    m_pMovement = nullptr;
    m_timeline = AnimationTimeline();
    ++m_uGeneration;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return m_pMovement == nullptr ? none : m_pMovement->name;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (m_pMovement == nullptr) {
        return 0;
    }
    return frameAt(m_timeline.getTime(), m_pArmature->getArmatureData()->getFrameRate(),
                   m_pMovement->duration);
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(m_pArmature->getArmatureData()->getMovements().size());
}

void ArmatureAnimation::update(float dt) {
    double remaining = dt * std::max(m_fSpeedScale, 0.f);
    // Most frames nothing is due: the time moves on and nobody is called.
    if (m_pMovement == nullptr || m_timeline.advanceQuietly(remaining)) {
        return;
    }
    const uint32_t generation = m_uGeneration;
    const float frameRate = m_pArmature->getArmatureData()->getFrameRate();
    AnimationTimeline::Occurrence occurrence;
    while (m_pMovement != nullptr) {
        // The frame this step reaches in the current pass, for the frame events on the way.
        const MovementData& movement = *m_pMovement;
        const int reached = frameAt(m_timeline.timeAfter(remaining), frameRate, movement.duration);
        if (!m_timeline.advance(remaining, occurrence)) {
            return;
        }
        if (occurrence.kind == AnimationTimeline::OccurrenceKind::EVENT) {
            if (m_frameEventCallback) {
                const FrameEventData& event = movement.events[occurrence.eventIndex];
                const FrameEventCallback callback = m_frameEventCallback;
                callback(m_pArmature->getBone(event.bone), event.name, event.frame, reached);
            }
        } else if (m_movementCallback) {
            const MovementCallback callback = m_movementCallback;
            callback(m_pArmature,
                     m_timeline.isLoop() ? MovementEventType::LOOP_COMPLETE : MovementEventType::COMPLETE,
                     movement.name);
        }
        if (!m_pArmature->isRunning() || m_uGeneration != generation) {
            return;
        }
    }
}

} // namespace engine
