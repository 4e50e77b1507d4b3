#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
namespace ui {

// An editable text line. A tap attaches it to the on-screen keyboard (at most one field is attached
// at a time: attaching one detaches the other); the headless keyboard types through `insertText` and
// `deleteBackward`. Lengths count characters (UTF-8 code points). Touch enabled.
class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME = 0, DETACH_WITH_IME = 1, INSERT_TEXT = 2, DELETE_BACKWARD = 3 };
    // (sender, event type); the sender is the field.
    using TextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;
    ~TextField() override;

    // text
    // Replaces the text (cut to the maximum length when one is set); calls no listener.
    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeholder) { m_strPlaceHolder = placeholder; }
    const std::string& getPlaceHolder() const { return m_strPlaceHolder; }
    void setMaxLengthEnabled(bool enabled) { m_bMaxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return m_bMaxLengthEnabled; }
    void setMaxLength(int length) { m_nMaxLength = length; }
    int getMaxLength() const { return m_nMaxLength; }
    void setPasswordEnabled(bool enabled) { m_bPasswordEnabled = enabled; }
    bool isPasswordEnabled() const { return m_bPasswordEnabled; }
    void setFontSize(float size) { m_fFontSize = size; }
    float getFontSize() const { return m_fFontSize; }
    void setFontName(const std::string& name) { m_strFontName = name; }
    const std::string& getFontName() const { return m_strFontName; }
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }

    // keyboard
    void attachWithIME();
    void detachWithIME();
    // Closes the keyboard when this field holds it.
    void didNotSelectSelf() { detachWithIME(); }
    bool isAttachedWithIME() const;
    // The field holding the keyboard, null when none does.
    static TextField* getAttachedField();
    // Typing while attached: appends what fits within the maximum length, then INSERT_TEXT. Ignored
    // while detached or when nothing fits.
    void insertText(const std::string& text);
    // Removes the last character, then DELETE_BACKWARD; ignored while detached or empty.
    void deleteBackward();
    // Replaces the listener (an empty function removes it).
    void addEventListener(const TextFieldCallback& callback) { m_eventCallback = callback; }

    std::string getDescriptionText() const override { return m_strText; }
    std::string getWidgetDescription() const override;

protected:
    TextField() = default;
    void onTouchReleased() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void notify(EventType type);
    size_t remainingLength() const;

    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName;
    float m_fFontSize = 20.f;
    Color4B m_textColor;
    bool m_bMaxLengthEnabled = false;
    int m_nMaxLength = 0;
    bool m_bPasswordEnabled = false;
    TextFieldCallback m_eventCallback;
};

} // namespace ui
} // namespace engine
