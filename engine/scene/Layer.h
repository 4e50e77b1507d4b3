#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window grouping node (its size is the window size); screens derive from it.
class Layer : public Node {
public:
    // Autoreleased; null when `init` fails.
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
