/*
 * Turns a tap into a change of selection and keeps five pictures for the looks of the box. Each
 * loader fills one Picture; the background one also sets the content size while the size follows
 * the content. On a tap onTouchReleased flips the flag first and calls the listener second, so
 * that a listener asking isSelected() gets the new state.
 */
#include "engine/ui/CheckBox.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create() {
    return initAndAutorelease(new CheckBox());
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType type) {
    CheckBox* box = create();
    if (box) {
        box->loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled,
                          type);
    }
    return box;
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType type) {
    return create(backGround, "", cross, "", "", type);
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    // The size follows the background picture from the start. The qualified call runs Widget's own
    // version even where a subclass has another.
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType type) {
    loadTextureBackGround(backGround, type);
    loadTextureBackGroundSelected(backGroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backGroundDisabled, type);
    loadTextureFrontCrossDisabled(frontCrossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    // A load that returns false leaves the content size as it was, and so does a size of its own
    // (ignoreContentAdaptWithSize(false)).
    if (m_backGround.load(name, type) && isIgnoreContentAdaptWithSize()) {
        setContentSize(m_backGround.size);
    }
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
    m_backGroundSelected.load(name, type);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    m_frontCross.load(name, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type) {
    m_backGroundDisabled.load(name, type);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type) {
    m_frontCrossDisabled.load(name, type);
}

void CheckBox::onTouchReleased() {
    m_bSelected = !m_bSelected;
    if (m_selectionCallback) {
        // Calls a copy: a listener that replaces or removes itself through addEventListener would
        // otherwise destroy the function that is still running. Nothing of the box is read after
        // the call.
        CheckBoxCallback callback = m_selectionCallback;
        callback(this, m_bSelected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

std::string CheckBox::getWidgetDescription() const {
    std::string description = Widget::getWidgetDescription() + (m_bSelected ? " selected" : " unselected");
    if (!m_backGround.empty()) {
        description += describeField("image", m_backGround.name);
    }
    if (!m_frontCross.empty()) {
        description += describeField("cross", m_frontCross.name);
    }
    return description;
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

// Copies nothing from a model that is no CheckBox. The listener is copied too, so a tap on the
// clone calls the same function, with the clone as sender.
void CheckBox::copySpecialProperties(const Widget* model) {
    const auto* box = dynamic_cast<const CheckBox*>(model);
    if (!box) {
        return;
    }
    m_backGround = box->m_backGround;
    m_backGroundSelected = box->m_backGroundSelected;
    m_frontCross = box->m_frontCross;
    m_backGroundDisabled = box->m_backGroundDisabled;
    m_frontCrossDisabled = box->m_frontCrossDisabled;
    m_bSelected = box->m_bSelected;
    m_selectionCallback = box->m_selectionCallback;
}

} // namespace ui
} // namespace engine
