#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture the headless platform knows by its file and size only: no pixels are decoded or uploaded.
// Sprites take their content size from it. Main thread only.
class Texture2D : public Ref {
public:
    // A new texture has a count of one, owned by the caller (the texture cache, for the ones it loads).
    Texture2D(std::string path, const Size& pixelSize);

    // The size of a stand-in picture: from the header of a PNG file, or from a JSON object
    // {"width": W, "height": H}. False when the bytes are neither (see assets/README.md).
    static bool readImageSize(const std::vector<uint8_t>& bytes, Size& pixelSize);

    // The full path the texture was loaded from (its key in the texture cache).
    const std::string& getPath() const { return m_strPath; }
    // Width and height in pixels.
    const Size& getContentSize() const { return m_pixelSize; }
    int getPixelsWide() const { return static_cast<int>(m_pixelSize.width); }
    int getPixelsHigh() const { return static_cast<int>(m_pixelSize.height); }

private:
    std::string m_strPath;
    Size m_pixelSize;
};

} // namespace engine
