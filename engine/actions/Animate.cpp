/*
 * Shows a list of sprite frames on a sprite by mapping progress to a frame index. Animation holds
 * the frames and their timing, and Animate plays it. Starting remembers the sprite's present
 * frame, each update swaps the picture when the index changes, and stopping can put the remembered
 * frame back.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Animation

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    animation->m_vFrames.reserve(frames.size());
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are dropped, so a list with gaps plays shorter: the duration counts the frames
    // that were kept.
    if (frame) {
        m_vFrames.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture) {
        addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    }
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Animation: no sprite frame '%s'; add its sheet to the sprite-frame cache first",
            frameName.c_str());
        return;
    }
    addSpriteFrame(frame);
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list but shares the frames in it, so adding a frame to the copy leaves this
    // animation alone.
    copy->m_vFrames = m_vFrames;
    copy->m_fDelayPerUnit = m_fDelayPerUnit;
    copy->m_uLoops = m_uLoops;
    copy->m_bRestoreOriginalFrame = m_bRestoreOriginalFrame;
    return copy;
}

// Animate

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        return nullptr;
    }
    auto* action = new Animate();
    action->m_ptrAnimation = animation;
    // The length is fixed here: 4 frames of 0.1 s with 2 loops last 0.8 s. Frames added to the
    // animation afterwards change the index mapping but not this length.
    action->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    action->autorelease();
    return action;
}

Animate* Animate::clone() const {
    return create(m_ptrAnimation->clone());
}

Animate* Animate::reverse() const {
    const auto& frames = m_ptrAnimation->getFrames();
    Animation* reversed = Animation::create();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        reversed->addSpriteFrame(it->get());
    }
    reversed->setDelayPerUnit(m_ptrAnimation->getDelayPerUnit());
    reversed->setLoops(m_ptrAnimation->getLoops());
    reversed->setRestoreOriginalFrame(m_ptrAnimation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update after a start sets a frame even if the action ran
    // before.
    m_nShownFrame = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    m_ptrOriginalFrame = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    // Must come before the base stop, which clears the target. A second stop finds neither target
    // nor remembered frame and restores nothing.
    auto* sprite = dynamic_cast<Sprite*>(m_pTarget);
    if (sprite && m_ptrAnimation->getRestoreOriginalFrame() && m_ptrOriginalFrame) {
        sprite->setSpriteFrame(m_ptrOriginalFrame.get());
    }
    m_ptrOriginalFrame.reset();
    ActionInterval::stop();
}

// Most frames show the picture already shown: the target is asked whether it is a sprite only on a change.
void Animate::update(float t) {
    const auto& frames = m_ptrAnimation->getFrames();
    if (frames.empty()) {
        return;
    }
    const unsigned int loops = m_ptrAnimation->getLoops();
    // With 4 frames and 2 loops, t = 0.6 gives fmod(1.2, 1) = 0.2 and index 0, early in the second
    // loop. At t = 1 the fmod would wrap to 0 and show the first frame again, so the end is taken
    // as 1, and the min below brings index 4 back to 3.
    float inLoop = t >= 1.f ? 1.f : std::fmod(std::max(0.f, t) * static_cast<float>(loops), 1.f);
    const int count = static_cast<int>(frames.size());
    const int index = std::min(count - 1, static_cast<int>(inLoop * static_cast<float>(count)));
    if (index == m_nShownFrame) {
        return;
    }
    auto* sprite = dynamic_cast<Sprite*>(m_pTarget);
    if (!sprite) {
        return;
    }
    m_nShownFrame = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

} // namespace engine
