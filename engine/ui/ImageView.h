#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A picture. The content size follows the picture unless a size of its own was set (scale-9 or
// ignoreContentAdaptWithSize(false)).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // An empty name removes the picture.
    void loadTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_picture.name; }
    TextureResType getTextureResType() const { return m_picture.type; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9; }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }

    std::string getWidgetDescription() const override;

protected:
    ImageView() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Picture m_picture;
    bool m_bScale9 = false;
    Rect m_capInsets;
};

} // namespace ui
} // namespace engine
