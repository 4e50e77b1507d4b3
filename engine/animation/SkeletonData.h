#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

// A timed event of a skeleton animation with the values the file gives it.
struct SkeletonEvent {
    std::string name;
    float time = 0.f; // seconds from the animation's start
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// One animation of a skeleton: its length and its events in time order.
struct SkeletonAnimationData {
    std::string name;
    float duration = 0.f;              // seconds, unscaled
    std::vector<SkeletonEvent> events; // ascending time; equal times keep the file's order
    std::vector<float> eventTimes;     // the events' times, for the timeline
};

// Loaded skeleton data: a skeleton's size, skins and animations, read from the stand-in skeleton file
// (path + ".json") with its atlas (path + ".atlas"; see assets/README.md, "Skeletons"). Immutable once
// loaded and shared (counted) by every node that plays it. Loading reads files on the calling thread.
class SkeletonData : public Ref {
public:
    // The data of the skeleton file and its atlas (names below the resource root), autoreleased; null when
    // either file is missing or the skeleton file is no JSON object (one line naming the file is logged).
    // Any other problem is logged, one line each, and read as the field's default.
    // `scale` is kept for the caller; it does not change the stored sizes.
    static SkeletonData* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                        float scale);
    // The problems of a skeleton file and its atlas, one line each, without logging them; empty for good
    // files. Good files exist, and the skeleton parses with every field known, of its type and in range.
    static std::vector<std::string> checkFiles(const std::string& skeletonFile, const std::string& atlasFile);

    const std::string& getSkeletonFile() const { return m_strSkeletonFile; }
    float getScale() const { return m_fScale; }
    // The size as the file stores it, in pixels (not multiplied by the scale).
    float getWidth() const { return m_fWidth; }
    float getHeight() const { return m_fHeight; }
    // The skin names, "default" first.
    const std::vector<std::string>& getSkins() const { return m_vSkins; }
    bool hasSkin(const std::string& name) const;
    const std::vector<SkeletonAnimationData>& getAnimations() const { return m_vAnimations; }
    // The animation of that name, or null; valid as long as this data.
    const SkeletonAnimationData* findAnimation(const std::string& name) const;

private:
    friend class SkeletonDataReader;
    SkeletonData() = default;

    std::string m_strSkeletonFile;
    float m_fScale = 1.f;
    float m_fWidth = 0.f;
    float m_fHeight = 0.f;
    std::vector<std::string> m_vSkins;
    std::vector<SkeletonAnimationData> m_vAnimations;
};

} // namespace engine
