/*
 * Builds the playback text shared by dumps: the time scale is written in both cases, while the
 * time appears only with a name.
 */
#include "engine/animation/AnimationDescription.h"

#include "engine/scene/Node.h"

namespace engine {

std::string describePlayback(const char* kind, const std::string* name, float time, float timeScale) {
    const std::string scale = Node::describeField("timeScale", timeScale);
    if (name == nullptr) {
        return std::string(" ") + kind + "=none" + scale;
    }
    return Node::describeField(kind, *name) + Node::describeField("time", time) + scale;
}

} // namespace engine
