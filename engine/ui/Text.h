#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A text label. Its content size follows the text (see measureText) unless a text area size is set,
// which the content size then keeps.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }
    // Characters, not bytes.
    size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return m_fFontSize; }
    void setFontName(const std::string& name) { m_strFontName = name; }
    const std::string& getFontName() const { return m_strFontName; }
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { m_hAlignment = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment) { m_vAlignment = alignment; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlignment; }
    // A non-zero area fixes the content size; zero lets it follow the text again.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return m_textAreaSize; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    std::string getDescriptionText() const override { return m_strText; }

protected:
    Text() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void updateSize();

    std::string m_strText;
    std::string m_strFontName;
    float m_fFontSize = 20.f;
    Color4B m_textColor;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;
    Size m_textAreaSize;
};

} // namespace ui
} // namespace engine
