#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

// A list of sprite frames (retained) shown one after the other, each for `delayPerUnit` seconds, the
// whole list `loops` times.
class Animation : public Ref {
public:
    // Autoreleased.
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.f, unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame over the whole picture file; a missing file logs one line and adds nothing.
    void addSpriteFrameWithFile(const std::string& filename);
    // The frame of that name in the sprite-frame cache; a missing name logs one line and adds nothing.
    void addSpriteFrameWithName(const std::string& frameName);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_vFrames; }

    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    void setDelayPerUnit(float seconds) { m_fDelayPerUnit = seconds; }
    unsigned int getLoops() const { return m_uLoops; }
    void setLoops(unsigned int loops) { m_uLoops = loops > 0 ? loops : 1; }
    // Whether the sprite shows its former frame again when the animation ends.
    bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    // One loop's length in seconds.
    float getDuration() const { return m_fDelayPerUnit * static_cast<float>(m_vFrames.size()); }
    Animation* clone() const;

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> m_vFrames;
    float m_fDelayPerUnit = 0.f;
    unsigned int m_uLoops = 1;
    bool m_bRestoreOriginalFrame = false;
};

// Plays an animation (retained) on a sprite target; on any other node it does nothing.
class Animate : public ActionInterval {
public:
    // Autoreleased; null when the animation is null.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return m_ptrAnimation.get(); }

private:
    RefPtr<Animation> m_ptrAnimation;
    RefPtr<SpriteFrame> m_ptrOriginalFrame;
    int m_nShownFrame = -1;
};

} // namespace engine
