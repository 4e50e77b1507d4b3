#pragma once

#include "engine/animation/ArmatureAnimation.h"
#include "engine/animation/ArmatureData.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A node showing one armature of a loaded armature file. Its content size is the armature's; it plays
// nothing until a movement is played. Headless: it keeps the playback state and draws nothing; colour,
// opacity, actions and children act on it as on any node.
//
// Time: while the node runs (part of the running scene, not paused), every frame's scheduler update
// moves the movement by the dt it receives (already multiplied by the scheduler's time scale) × the
// animation's speed scale.
class Armature : public Node {
public:
    // Autoreleased; null (one line logged) when no loaded armature file holds the name. The node keeps
    // the armature's data (counted) for its life.
    static Armature* create(const std::string& name);
    bool initWithName(const std::string& name);

    const std::string& getArmatureName() const;
    ArmatureData* getArmatureData() const { return m_ptrData.get(); }
    // The playback; owned by the node.
    ArmatureAnimation* getAnimation() { return &m_animation; }
    const ArmatureAnimation* getAnimation() const { return &m_animation; }
    // The bone of that name (position in this node's space), or null; valid as long as the node.
    const Bone* getBone(const std::string& name) const;

    // The movement's state for the host's dump: ` movement="run" time=0.25 timeScale=1`, or
    // ` movement=none timeScale=1`.
    std::string describeAnimation() const;

    void onEnter() override;
    void update(float dt) override;

protected:
    Armature() : m_animation(this) {}

private:
    RefPtr<ArmatureData> m_ptrData;
    ArmatureAnimation m_animation;
};

} // namespace engine
