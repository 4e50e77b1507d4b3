/*
 * Plays a skeleton's animations on numbered tracks and reports starts, ends, completions and timed
 * events to listeners. Entering the scene schedules the update, which scales the frame's dt and
 * moves the tracks without any calls until one has something due; from that track on, the
 * delivering path takes over. Listeners may call back into the node, so each track carries a
 * generation number that changes with its animation, and the delivery compares it after a call
 * before going on. Where members are still needed after a listener returns, a counted reference
 * keeps the node alive.
 */
#include "engine/animation/SkeletonAnimation.h"

#include "engine/animation/AnimationDescription.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

SkeletonAnimation* SkeletonAnimation::createWithRenderer(SkeletonRenderer* renderer) {
    return initAndAutorelease(new SkeletonAnimation(), [renderer](SkeletonAnimation* node) {
        return node->initWithRenderer(renderer);
    });
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale) {
    SkeletonRenderer* renderer = SkeletonRenderer::createWithFile(skeletonFile, atlasFile, scale);
    return renderer == nullptr ? nullptr : createWithRenderer(renderer);
}

bool SkeletonAnimation::initWithRenderer(SkeletonRenderer* renderer) {
    if (renderer == nullptr || !Node::init()) {
        return false;
    }
    m_ptrRenderer = renderer;
    return true;
}

SkeletonData* SkeletonAnimation::getSkeletonData() const {
    // Asked of the renderer on each call and not stored, since an asynchronous load may supply the
    // data later.
    return m_ptrRenderer ? m_ptrRenderer->getSkeletonData() : nullptr;
}

const SkeletonAnimationData* SkeletonAnimation::findAnimation(const std::string& name) const {
    const SkeletonData* data = getSkeletonData();
    return data == nullptr ? nullptr : data->findAnimation(name);
}

// tracks

bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex < 0) {
        log("SkeletonAnimation: skeleton '%s' has no track %d (tracks are numbered from 0)",
            m_ptrRenderer->getSkeletonFile().c_str(), trackIndex);
        return false;
    }
    // Looked up before the track is ended, so a failed call neither changes the track nor calls a
    // listener.
    const SkeletonAnimationData* animation = findAnimation(name);
    if (animation == nullptr) {
        log("SkeletonAnimation: skeleton '%s' has no animation \"%s\"%s; track %d keeps what it plays",
            m_ptrRenderer->getSkeletonFile().c_str(), name.c_str(),
            getSkeletonData() == nullptr ? " (its data is not loaded)" : "", trackIndex);
        return false;
    }
    // The end listener may remove this node, even drop its last owner, before the new animation is set.
    const RefPtr<SkeletonAnimation> keepAlive(this);
    endTrack(trackIndex);
    // The count is read after the end listener has run, as that may have added tracks. Track 0
    // lives outside the vector, so setting track 3 on a fresh node resizes it to 3, giving tracks
    // 1 to 3, with 1 and 2 empty.
    if (static_cast<size_t>(trackIndex) >= trackCount()) {
        m_vOtherTracks.resize(static_cast<size_t>(trackIndex));
    }
    Track& track = trackRef(static_cast<size_t>(trackIndex));
    track.animation = animation;
    track.timeline = AnimationTimeline(animation->duration, loop, &animation->eventTimes);
    // Tells an advanceTrack call in progress on this track that its animation was replaced, even
    // when the same animation was set again.
    ++track.generation;
    if (m_startListener) {
        const StartListener listener = m_startListener; // the listener may replace itself
        listener(trackIndex);
    }
    return true;
}

void SkeletonAnimation::endTrack(int trackIndex) {
    const Track* track = trackAt(trackIndex);
    if (track == nullptr || track->animation == nullptr) {
        return;
    }
    Track& ended = trackRef(static_cast<size_t>(trackIndex));
    // The track is emptied before the listener is called, so a listener that asks for the current
    // animation gets null. An already empty track returned above without a call.
    ended.animation = nullptr;
    ended.timeline = AnimationTimeline();
    ++ended.generation;
    if (m_endListener) {
        // Called through a copy, so the listener may replace itself. No member is used afterwards,
        // which is why clearTrack holds no reference of its own.
        const EndListener listener = m_endListener;
        listener(trackIndex);
    }
}

float SkeletonAnimation::getTrackTime(int trackIndex) const {
    const Track* track = trackAt(trackIndex);
    return track == nullptr ? 0.f : track->timeline.getTime();
}

int SkeletonAnimation::getTrackLoopCount(int trackIndex) const {
    const Track* track = trackAt(trackIndex);
    return track == nullptr ? 0 : track->timeline.getLoopCount();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    endTrack(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    const RefPtr<SkeletonAnimation> keepAlive(this); // an end listener may drop the last owner
    // The count is read again on each turn because an end listener may add tracks.
    for (size_t index = 0; index < trackCount(); ++index) {
        endTrack(static_cast<int>(index));
    }
}

void SkeletonAnimation::setToSetupPose() {
    ++m_uSetupPoseCount;
}

// skins

bool SkeletonAnimation::setSkin(const std::string& name) {
    const SkeletonData* data = getSkeletonData();
    if (data == nullptr || !data->hasSkin(name)) {
        log("SkeletonAnimation: skeleton '%s' has no skin \"%s\"%s; the skin stays \"%s\"",
            m_ptrRenderer->getSkeletonFile().c_str(), name.c_str(),
            data == nullptr ? " (its data is not loaded)" : "", m_strSkin.c_str());
        return false;
    }
    m_strSkin = name;
    return true;
}

// frame

// Scheduled on every entry: a removal with clean-up stops the node's update for good.
void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (!isRunning()) {
        return;
    }
    // A negative scale freezes the tracks instead of running them backwards; a dt of 0.02 at scale
    // 0.5 moves them by 0.01 s.
    const float seconds = dt * std::max(m_fTimeScale, 0.f);
    // Most frames nothing is due on any track: the times move on and nobody is called.
    if (!m_mainTrack.advanceQuietly(seconds)) {
        deliverFrom(0, seconds);
        return;
    }
    for (size_t other = 0; other < m_vOtherTracks.size(); ++other) {
        if (!m_vOtherTracks[other].advanceQuietly(seconds)) {
            // Element `other` is track `other` + 1. If element 1 has something due, delivery
            // starts at track 2; tracks 0 and 1 have already taken this frame's step and must not
            // take it twice.
            deliverFrom(other + 1, seconds);
            return;
        }
    }
}

void SkeletonAnimation::deliverFrom(size_t firstTrack, float seconds) {
    // A listener may remove this node, even drop its last owner: keep it alive to the end of the frame's
    // delivery.
    const RefPtr<SkeletonAnimation> keepAlive(this);
    // Both conditions are checked anew for each track: a listener may add a higher track, which
    // then still moves in this frame, or take the node out of the running scene, which ends the
    // delivery.
    for (size_t index = firstTrack; index < trackCount() && isRunning(); ++index) {
        advanceTrack(index, seconds);
    }
}

// Handles one occurrence per turn, with the unused time carried on in `remaining`. A looping
// animation of 0.5 s at time 0.4, moved by 0.7 s, completes two passes and ends 0.1 s into the
// next.
void SkeletonAnimation::advanceTrack(size_t trackIndex, float seconds) {
    const uint32_t generation = trackRef(trackIndex).generation;
    double remaining = seconds;
    AnimationTimeline::Occurrence occurrence;
    // Tracks may be added by a listener: index again after every call.
    while (trackRef(trackIndex).animation != nullptr &&
           trackRef(trackIndex).timeline.advance(remaining, occurrence)) {
        const int track = static_cast<int>(trackIndex);
        if (occurrence.kind == AnimationTimeline::OccurrenceKind::EVENT) {
            if (m_eventListener) {
                const EventListener listener = m_eventListener;
                listener(track, trackRef(trackIndex).animation->events[occurrence.eventIndex]);
            }
        } else if (m_completeListener) {
            const CompleteListener listener = m_completeListener;
            listener(track, occurrence.loopCount);
        }
        // Checked after each occurrence: the rest of the step belonged to the old animation and
        // must not be spent on its successor.
        if (!isRunning() || trackRef(trackIndex).generation != generation) {
            return;
        }
    }
}

std::string SkeletonAnimation::describeAnimation() const {
    const Track* track = trackAt(0);
    // An empty main track is described by a null name, with the time scale still given.
    if (track == nullptr || track->animation == nullptr) {
        return describePlayback("animation", nullptr, 0.f, m_fTimeScale);
    }
    return describePlayback("animation", &track->animation->name, track->timeline.getTime(), m_fTimeScale);
}

} // namespace engine
