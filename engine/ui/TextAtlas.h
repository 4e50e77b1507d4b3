#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A label of fixed-size characters cut from a character-map picture: the map holds the characters
// from `startCharMap` on, each `itemWidth` x `itemHeight` pixels. The character offset (pixels,
// negative draws the characters closer) is added between neighbouring characters; the content size
// is n x itemWidth + (n - 1) x offset wide (never below 0) and itemHeight high.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }
    size_t getStringLength() const { return m_strText.size(); }
    void setCharacterOffset(float offset);
    float getCharacterOffset() const { return m_fCharacterOffset; }

    const std::string& getCharMapFile() const { return m_strCharMapFile; }
    int getItemWidth() const { return m_nItemWidth; }
    int getItemHeight() const { return m_nItemHeight; }
    // The first character of the map; '0' by default.
    char getStartChar() const { return m_cStartChar; }
    // The map cell that draws `character`, counted from the first character; -1 for a character before
    // it (a "-" in a digit map starting at "0"), which has no cell: it draws nothing and takes no room.
    int cellOf(char character) const;

    std::string getDescriptionText() const override { return m_strText; }
    std::string getWidgetDescription() const override;

protected:
    TextAtlas() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void updateSize();

    std::string m_strText;
    std::string m_strCharMapFile;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    char m_cStartChar = '0';
    float m_fCharacterOffset = 0.f;
};

} // namespace ui
} // namespace engine
