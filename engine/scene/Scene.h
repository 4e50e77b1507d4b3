#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the director runs; its size is the window size (design resolution).
class Scene : public Node {
public:
    // Autoreleased; null when `init` fails.
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
