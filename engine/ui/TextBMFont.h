#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A label drawn with a bitmap font file. The headless platform does not read the font: the content
// size follows the text as a 32-pixel font would (see measureText).
class TextBMFont : public Widget {
public:
    static constexpr float NOMINAL_FONT_SIZE = 32.f;

    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile) { m_strFntFile = fntFile; }
    const std::string& getFntFile() const { return m_strFntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }

    std::string getDescriptionText() const override { return m_strText; }

protected:
    TextBMFont() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string m_strText;
    std::string m_strFntFile;
};

} // namespace ui
} // namespace engine
