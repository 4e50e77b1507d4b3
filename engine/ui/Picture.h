#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A picture a widget shows, as named: a sprite-sheet frame or a file. The headless platform keeps
// the name and the pixel size only.
struct Picture {
    std::string name; // empty: no picture
    TextureResType type = TextureResType::LOCAL;
    Size size; // pixels; zero when the picture was not found

    // Looks the picture up (the sprite-frame cache for PLIST, the texture cache for LOCAL); a missing
    // one keeps its name, gets a zero size and is logged by the cache. Returns whether it was found.
    bool load(const std::string& pictureName, TextureResType resType);
    bool empty() const { return name.empty(); }
};

} // namespace ui
} // namespace engine
