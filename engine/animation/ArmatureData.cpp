/*
 * Looks up an armature's bones and movements by exact name, scanning them in stored order, so the
 * first of two equal names is the one returned.
 */
#include "engine/animation/ArmatureData.h"

namespace engine {

const Bone* ArmatureData::findBone(const std::string& name) const {
    for (const Bone& bone : m_vBones) {
        if (bone.name == name) {
            return &bone;
        }
    }
    return nullptr;
}

const MovementData* ArmatureData::findMovement(const std::string& name) const {
    for (const MovementData& movement : m_vMovements) {
        if (movement.name == name) {
            return &movement;
        }
    }
    return nullptr;
}

} // namespace engine
