#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
namespace ui {

// A two-state box. A tap (touch ended inside) flips the selection and then calls the selection
// listener with the new state; setSelected changes the state without calling it. Touch enabled.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    // (sender, event type); the sender is the check box.
    using CheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // pictures; the content size follows the background picture
    void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundFile() const { return m_backGround.name; }
    const std::string& getBackGroundSelectedFile() const { return m_backGroundSelected.name; }
    const std::string& getFrontCrossFile() const { return m_frontCross.name; }
    const std::string& getBackGroundDisabledFile() const { return m_backGroundDisabled.name; }
    const std::string& getFrontCrossDisabledFile() const { return m_frontCrossDisabled.name; }

    // selection
    void setSelected(bool selected) { m_bSelected = selected; }
    bool isSelected() const { return m_bSelected; }
    // Replaces the selection listener (an empty function removes it).
    void addEventListener(const CheckBoxCallback& callback) { m_selectionCallback = callback; }

    std::string getWidgetDescription() const override;

protected:
    CheckBox() = default;
    void onTouchReleased() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Picture m_backGround;
    Picture m_backGroundSelected;
    Picture m_frontCross;
    Picture m_backGroundDisabled;
    Picture m_frontCrossDisabled;
    bool m_bSelected = false;
    CheckBoxCallback m_selectionCallback;
};

} // namespace ui
} // namespace engine
