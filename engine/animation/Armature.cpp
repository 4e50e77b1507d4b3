#include "engine/animation/Armature.h"

#include "engine/animation/AnimationDescription.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/base/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    return initAndAutorelease(new Armature(),
                              [&name](Armature* armature) { return armature->initWithName(name); });
}

bool Armature::initWithName(const std::string& name) {
    ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (data == nullptr) {
        log("Armature: no loaded armature file holds the armature \"%s\" (add its file to the "
            "ArmatureDataManager first)",
            name.c_str());
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    m_ptrData = data;
    setContentSize(data->getContentSize());
    return true;
}

const std::string& Armature::getArmatureName() const {
    return m_ptrData->getName();
}

const Bone* Armature::getBone(const std::string& name) const {
    return m_ptrData->findBone(name);
}

std::string Armature::describeAnimation() const {
    const MovementData* movement = m_animation.getCurrentMovement();
    return describePlayback("movement", movement == nullptr ? nullptr : &movement->name,
                            m_animation.getCurrentTime(), m_animation.getSpeedScale());
}

// Scheduled on every entry: a removal with clean-up stops the node's update for good.
void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    // A callback may remove this node, even drop its last owner: keep it alive to the end of the step.
    const RefPtr<Armature> keepAlive(this);
    m_animation.update(dt);
}

} // namespace engine
