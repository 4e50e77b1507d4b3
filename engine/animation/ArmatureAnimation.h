#pragma once

#include "engine/animation/AnimationTimeline.h"
#include "engine/animation/ArmatureData.h"

#include <functional>
#include <string>

namespace engine {

class Armature;

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

// The playback of an armature's movements; owned by its armature node (`Armature::getAnimation`).
// A movement plays with the file's own duration and loop setting (or a loop given to `play`); playing
// replaces the current movement at once. Callbacks, on the main thread: the movement callback on start
// (inside `play`), on every loop end of a looping movement (LOOP_COMPLETE) and at the end of a
// non-looping one (COMPLETE, once; it then holds its last frame); the frame-event callback for each
// frame event, once per pass, in frame order, with the bone, the event name, the keyed frame and the
// frame the playback reached in this step. A callback may play another movement or remove the armature:
// the old movement's remaining events of the frame are then dropped. Main thread only.
class ArmatureAnimation {
public:
    using MovementCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using FrameEventCallback = std::function<void(const Bone* bone, const std::string& eventName,
                                                  int originFrameIndex, int currentFrameIndex)>;

    // playing; `loop` -1 takes the file's setting, 0 plays once, above 0 loops. An unknown name or an
    // index out of range leaves the current movement as it was, logs one line and returns false.
    bool play(const std::string& movementName, int loop = -1);
    bool playWithIndex(int movementIndex, int loop = -1);
    // Takes the movement off: nothing plays and no callback follows.
    void stop();

    // The movement playing (a finished non-looping one stays), or null.
    const MovementData* getCurrentMovement() const { return m_pMovement; }
    // Its name; empty when none.
    const std::string& getCurrentMovementID() const;
    // Seconds into its current pass, and the frame that is.
    float getCurrentTime() const { return m_timeline.getTime(); }
    int getCurrentFrameIndex() const;
    bool isComplete() const { return m_timeline.isFinished(); }
    int getMovementCount() const;

    // speed: multiplies every dt (1 normal; negative counts as 0)
    float getSpeedScale() const { return m_fSpeedScale; }
    void setSpeedScale(float speedScale) { m_fSpeedScale = speedScale; }

    void setMovementEventCallFunc(MovementCallback callback) { m_movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { m_frameEventCallback = std::move(callback); }

    // Moves the playback by dt × the speed scale; the armature calls it from its frame update.
    void update(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* armature) : m_pArmature(armature) {}
    bool start(const MovementData& movement, int loop);

    Armature* m_pArmature;                     // the owner
    const MovementData* m_pMovement = nullptr; // in the armature's data
    AnimationTimeline m_timeline;
    uint32_t m_uGeneration = 0; // changes whenever the movement changes
    float m_fSpeedScale = 1.f;
    MovementCallback m_movementCallback;
    FrameEventCallback m_frameEventCallback;
};

} // namespace engine
