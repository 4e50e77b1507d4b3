#pragma once

#include "engine/animation/AnimationTimeline.h"
#include "engine/animation/SkeletonData.h"
#include "engine/animation/SkeletonRenderer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A node playing a skeleton: animations on numbered tracks (track 0 is the main one), a skin, a time
// scale and four listeners. Headless: it keeps the playback state and draws nothing; its content size
// stays zero, so children are placed from the skeleton's origin, and colour, opacity and actions act on
// it as on any node.
//
// Time: while the node runs (part of the running scene, not paused), every frame's scheduler update
// moves each track by the dt it receives (already multiplied by the scheduler's time scale) × the node's
// own time scale. Track 0 first, then the others by number.
//
// Listeners, called on the main thread: start (inside `setAnimation`, after the previous animation's
// end), end (when an animation leaves its track: replaced or cleared), completion (at the end of every
// pass of a looping animation, once for a non-looping one, with the passes completed) and event (each
// timed event, once per pass, in time order, an event at the end time before that pass's completion).
// A listener may set animations, change listeners or remove the node (even its last owner) from inside
// the call: once an animation is replaced, its remaining events of the frame are dropped; once the node
// leaves the running scene, nothing more is delivered.
class SkeletonAnimation : public Node {
public:
    using StartListener = std::function<void(int trackIndex)>;
    using EndListener = std::function<void(int trackIndex)>;
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
    using EventListener = std::function<void(int trackIndex, const SkeletonEvent& event)>;

    // Autoreleased; plays the renderer's data (retaining the renderer). A renderer whose asynchronous load
    // has not finished yet gives a node that shows and plays nothing until it has.
    static SkeletonAnimation* createWithRenderer(SkeletonRenderer* renderer);
    // Reads the files now (a renderer of its own); null when they cannot be loaded (one line logged).
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale);

    bool initWithRenderer(SkeletonRenderer* renderer);

    // data (null while the renderer is unfinished or its load failed)
    SkeletonRenderer* getRenderer() const { return m_ptrRenderer.get(); }
    SkeletonData* getSkeletonData() const;
    // The animation of that name in the data, or null; its duration is in unscaled seconds.
    const SkeletonAnimationData* findAnimation(const std::string& name) const;

    // tracks
    // Replaces the track's animation at once (no mixing): the old one's end, then the new one's start,
    // then it plays from time 0 with the track's next advance (the next frame when set from a listener of
    // that track or of a higher one; within this frame when set on a higher track than the listener's).
    // An animation the data lacks (or no data) leaves the track as it was, logs one line and returns
    // false.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // The animation on the track, or null when none was set; a finished non-looping animation stays
    // until replaced or cleared.
    const SkeletonAnimationData* getCurrentAnimation(int trackIndex = 0) const {
        const Track* track = trackAt(trackIndex);
        return track == nullptr ? nullptr : track->animation;
    }
    // Seconds into the current pass of the track's animation (0 when none).
    float getTrackTime(int trackIndex = 0) const;
    // Passes the track's animation has completed.
    int getTrackLoopCount(int trackIndex = 0) const;
    // Takes the animation off the track (its end listener is called) or off every track.
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    // Puts the skeleton back into its setup pose; the tracks keep their animations and times.
    void setToSetupPose();
    // How many times the setup pose was restored (tests and the host's dump).
    uint32_t getSetupPoseCount() const { return m_uSetupPoseCount; }

    // skins
    // Shows the skin of that name; a name the data lacks leaves the skin as it was, logs one line and
    // returns false.
    bool setSkin(const std::string& name);
    // "default" until another skin is set.
    const std::string& getSkin() const { return m_strSkin; }

    // speed: multiplies the dt of every track (1 normal, 0 frozen; negative counts as 0)
    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // listeners (replacing the previous one; an empty function removes it)
    void setStartListener(StartListener listener) { m_startListener = std::move(listener); }
    void setEndListener(EndListener listener) { m_endListener = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { m_completeListener = std::move(listener); }
    void setEventListener(EventListener listener) { m_eventListener = std::move(listener); }

    // The main track's state for the host's dump: ` animation="idle" time=0.25 timeScale=1`, or
    // ` animation=none timeScale=1`.
    std::string describeAnimation() const;

    void onEnter() override;
    void update(float dt) override;

protected:
    SkeletonAnimation() = default;

private:
    struct Track {
        const SkeletonAnimationData* animation = nullptr; // in the renderer's data
        AnimationTimeline timeline;
        uint32_t generation = 0; // changes whenever the track's animation changes

        // Moves an animation on which nothing is due within `seconds`; false when something is.
        bool advanceQuietly(double seconds) { return animation == nullptr || timeline.advanceQuietly(seconds); }
    };

    size_t trackCount() const { return 1 + m_vOtherTracks.size(); }
    Track& trackRef(size_t trackIndex) { return trackIndex == 0 ? m_mainTrack : m_vOtherTracks[trackIndex - 1]; }
    const Track* trackAt(int trackIndex) const {
        if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= trackCount()) {
            return nullptr;
        }
        return trackIndex == 0 ? &m_mainTrack : &m_vOtherTracks[static_cast<size_t>(trackIndex) - 1];
    }
    // The frame's step of the tracks from `firstTrack` on, calling the listeners of what is due.
    void deliverFrom(size_t firstTrack, float seconds);
    void advanceTrack(size_t trackIndex, float seconds);
    void endTrack(int trackIndex);

    RefPtr<SkeletonRenderer> m_ptrRenderer;
    // Track 0 is held in the node, where the frame's step finds it at once (most skeletons play no
    // other); tracks 1 and up follow by number.
    Track m_mainTrack;
    std::vector<Track> m_vOtherTracks;
    std::string m_strSkin = "default";
    float m_fTimeScale = 1.f;
    uint32_t m_uSetupPoseCount = 0;

    StartListener m_startListener;
    EndListener m_endListener;
    CompleteListener m_completeListener;
    EventListener m_eventListener;
};

} // namespace engine
