#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

namespace ui {

// A picture a widget shows, as named: a sprite-sheet frame or a file, with what was found of it.
struct Picture {
    std::string name; // empty: no picture
    TextureResType type = TextureResType::LOCAL;
    Size size;                 // pixels; zero when the picture was not found
    RefPtr<SpriteFrame> frame; // PLIST: the frame found
    RefPtr<Texture2D> texture; // LOCAL: the texture found

    // Looks the picture up (the sprite-frame cache for PLIST, the texture cache for LOCAL); a missing
    // one keeps its name, gets a zero size and is logged by the cache. Returns whether it was found.
    bool load(const std::string& pictureName, TextureResType resType);
    bool empty() const { return name.empty(); }
    // Shows the picture found on the sprite; a picture not found leaves the sprite as it is.
    void applyTo(Sprite* sprite) const;
};

} // namespace ui
} // namespace engine
