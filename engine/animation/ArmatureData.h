#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

// A bone of an armature: its name and its position in the armature node's space (pixels).
struct Bone {
    std::string name;
    Vec2 position;
};

// A frame event of a movement: keyed at a frame, on a bone (empty when the file names none).
struct FrameEventData {
    std::string bone;
    std::string name;
    int frame = 0;
};

// One movement of an armature with the file's own length and loop setting.
struct MovementData {
    std::string name;
    int duration = 0; // frames at the file's frame rate
    bool loop = false;
    std::vector<FrameEventData> events; // ascending frame; equal frames keep the file's order
    std::vector<float> eventTimes;      // the events' times in seconds, for the timeline
    float seconds = 0.f;                // the duration in seconds
};

// One armature of an armature file: its content size, bones and movements (index = order in the file).
// Immutable once loaded and shared (counted) by every armature node made from it.
class ArmatureData : public Ref {
public:
    const std::string& getName() const { return m_strName; }
    // The file it came from, as given to the data manager.
    const std::string& getFile() const { return m_strFile; }
    const Size& getContentSize() const { return m_sizeContent; }
    float getFrameRate() const { return m_fFrameRate; }
    const std::vector<Bone>& getBones() const { return m_vBones; }
    const Bone* findBone(const std::string& name) const;
    const std::vector<MovementData>& getMovements() const { return m_vMovements; }
    // The movement of that name, or null; valid as long as this data.
    const MovementData* findMovement(const std::string& name) const;

private:
    friend class ArmatureFileReader;
    ArmatureData() = default;

    std::string m_strName;
    std::string m_strFile;
    Size m_sizeContent;
    float m_fFrameRate = 60.f;
    std::vector<Bone> m_vBones;
    std::vector<MovementData> m_vMovements;
};

} // namespace engine
