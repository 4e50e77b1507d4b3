/*
 * Edits a UTF-8 text by whole characters and tracks which single field holds the keyboard. Typing
 * and deleting work only on the attached field and report to its listener through notify() after
 * the text has changed. Every path that adds text is cut by remainingLength() and prefixBytes().
 */
#include "engine/ui/TextField.h"

#include "engine/scene/TextMeasure.h"

#include <limits>

namespace engine {
namespace ui {

namespace {

// The field holding the keyboard, if any.
WeakRef<TextField>& attachedField() {
    // A weak reference, so holding the keyboard does not keep a field alive.
    static WeakRef<TextField> field;
    return field;
}

// The byte length of the first `count` characters of a UTF-8 text.
size_t prefixBytes(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character; any other byte starts one. Returning at
        // the start of character number `count` never splits one: in "aéb", a count of 2 gives 3
        // bytes. A larger count gives the whole text.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count) {
                return i;
            }
            ++chars;
        }
    }
    return text.size();
}

} // namespace

TextField* TextField::create() {
    return initAndAutorelease(new TextField());
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    TextField* field = create();
    if (field) {
        field->setPlaceHolder(placeholder);
        field->setFontName(fontName);
        field->setFontSize(fontSize);
    }
    return field;
}

bool TextField::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

TextField::~TextField() {
    // Clears the reference without notify(), which would take a new reference to a field already
    // being destroyed.
    if (attachedField().get() == this) {
        attachedField().reset();
    }
}

size_t TextField::remainingLength() const {
    // A maximum of 0 or less means no limit, even when the limit is enabled.
    if (!m_bMaxLengthEnabled || m_nMaxLength <= 0) {
        return std::numeric_limits<size_t>::max();
    }
    const size_t length = utf8Length(m_strText);
    const auto max = static_cast<size_t>(m_nMaxLength);
    // The text may already exceed a maximum lowered later; the check keeps the unsigned
    // subtraction from wrapping around.
    return length >= max ? 0 : max - length;
}

void TextField::setString(const std::string& text) {
    // remainingLength() counts the current text, so the old one must be gone for the new one to
    // get the full maximum.
    m_strText.clear();
    m_strText = text.substr(0, prefixBytes(text, remainingLength()));
}

size_t TextField::getStringLength() const {
    return utf8Length(m_strText);
}

void TextField::attachWithIME() {
    if (isAttachedWithIME()) {
        return;
    }
    // The previous field detaches first, so its listener hears DETACH_WITH_IME before this one's
    // hears ATTACH_WITH_IME.
    if (TextField* previous = attachedField().get()) {
        previous->detachWithIME();
    }
    attachedField().reset(this);
    notify(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!isAttachedWithIME()) {
        return;
    }
    // Cleared before the notification, so the listener already sees the field as detached.
    attachedField().reset();
    notify(EventType::DETACH_WITH_IME);
}

bool TextField::isAttachedWithIME() const {
    return attachedField().get() == this;
}

TextField* TextField::getAttachedField() {
    return attachedField().get();
}

void TextField::insertText(const std::string& text) {
    if (!isAttachedWithIME()) {
        return;
    }
    const std::string fitting = text.substr(0, prefixBytes(text, remainingLength()));
    if (fitting.empty()) {
        return;
    }
    m_strText += fitting;
    notify(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (!isAttachedWithIME() || m_strText.empty()) {
        return;
    }
    // Erases from the start of the last character, so "aé" loses both bytes of "é". The empty
    // check above keeps the length minus 1 from wrapping.
    m_strText.erase(prefixBytes(m_strText, utf8Length(m_strText) - 1));
    notify(EventType::DELETE_BACKWARD);
}

void TextField::notify(EventType type) {
    if (m_eventCallback) {
        // The listener may release the field or replace m_eventCallback while it runs; the extra
        // reference and the copied function keep both alive until it returns.
        RefPtr<TextField> keepAlive(this);
        TextFieldCallback callback = m_eventCallback;
        callback(this, type);
    }
}

void TextField::onTouchReleased() {
    attachWithIME();
}

std::string TextField::getWidgetDescription() const {
    return Widget::getWidgetDescription() + describeField("placeholder", m_strPlaceHolder) +
           (isAttachedWithIME() ? " attached" : "");
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget* model) {
    const auto* field = dynamic_cast<const TextField*>(model);
    if (!field) {
        return;
    }
    m_strPlaceHolder = field->m_strPlaceHolder;
    m_strFontName = field->m_strFontName;
    m_fFontSize = field->m_fFontSize;
    m_textColor = field->m_textColor;
    m_bMaxLengthEnabled = field->m_bMaxLengthEnabled;
    m_nMaxLength = field->m_nMaxLength;
    m_bPasswordEnabled = field->m_bPasswordEnabled;
    m_eventCallback = field->m_eventCallback;
    // Comes after the length settings because setString() cuts the text by them. The keyboard
    // stays with whichever field holds it.
    setString(field->m_strText);
}

} // namespace ui
} // namespace engine
