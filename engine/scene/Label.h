#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A text in a system font (or a bitmap font file). Headless: nothing is rendered; the content size is
// the dimensions when set, else an estimate from the text (half the font size per ASCII character, the
// full size per other character, 1.2 font sizes per line). UTF-8 text. Anchor at the centre.
class Label : public Node {
public:
    // Autoreleased.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null (one line logged) when the font file is missing.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT);

    bool init() override;
    std::string getDescriptionText() const override { return m_strText; }

    const std::string& getString() const { return m_strText; }
    virtual void setString(const std::string& text);
    const std::string& getSystemFontName() const { return m_strFontName; }
    void setSystemFontName(const std::string& font) { m_strFontName = font; }
    float getSystemFontSize() const { return m_fFontSize; }
    void setSystemFontSize(float fontSize);
    const std::string& getBMFontFilePath() const { return m_strBMFontFile; }

    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setAlignment(TextHAlignment hAlignment) { m_hAlignment = hAlignment; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { m_hAlignment = hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { m_vAlignment = vAlignment; }
    // The box the text is laid out in; zero for a box that fits the text.
    const Size& getDimensions() const { return m_sizeDimensions; }
    void setDimensions(float width, float height);

    const Color4B& getTextColor() const { return m_colText; }
    void setTextColor(const Color4B& color) { m_colText = color; }
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2));
    void disableEffects();
    bool isOutlineEnabled() const { return m_nOutlineSize > 0; }
    bool isShadowEnabled() const { return m_bShadow; }

protected:
    Label() = default;

private:
    void updateContentSize();

    std::string m_strText;
    std::string m_strFontName;
    std::string m_strBMFontFile;
    float m_fFontSize = 12.f;
    Size m_sizeDimensions;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;
    Color4B m_colText;
    Color4B m_colOutline;
    int m_nOutlineSize = 0;
    bool m_bShadow = false;
    Color4B m_colShadow;
    Size m_sizeShadowOffset;
};

} // namespace engine
