/*
 * Exercises the JSON layout reader from end to end: a test writes layout text into the data
 * folder, which is also the resource root, and then reads it back by the same name. checkFile
 * returns the problems as a list of lines, while widgetFromJsonFile builds the widget tree and
 * reports problems on stderr, so the tests capture that stream around a build. The tests cover a
 * layout with every widget kind, a missing file, malformed input, very deep nesting, and repeated
 * builds of a file that changes in between.
 */
#include "engine/ui/LayoutReader.h"
#include "engine/resources/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

using namespace engine::ui;

namespace {

// Layouts read from the test's own data folder.
class LayoutReaderTest : public enginetest::WidgetFixture {
protected:
    // The base fixture is set up first, then the resource root is moved to the data folder, so
    // that a name given to write() is also the name the reader resolves.
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    }
    // Replaces the whole file if it exists. The stream is a temporary that is destroyed at the end
    // of the statement, so the text is flushed and closed before the next line reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(testsupport::dataDir() + "/" + name) << text;
    }
    // Gives null both when no widget has the name and when the one found is not a T, so a null
    // check after it also tests the kind. Only the first match is looked at, which is why names in
    // the test layout are unique.
    template <typename T> T* find(Widget* root, const std::string& name) {
        return dynamic_cast<T*>(Widget::seekWidgetByName(root, name));
    }
};

// These frame sizes come back as widget sizes in the tests: BG becomes 400x300 from panel.png,
// OKButton 120x50 from ok.png and Progress 200x20 from bar.png. Changing a number here means
// changing the matching expectation.
const char* const SHEET = R"({"frames": {"panel.png": {"width": 400, "height": 300},
                                         "ok.png": {"width": 120, "height": 50},
                                         "bar.png": {"width": 200, "height": 20}}})";

// One widget of every kind, with every field of the format somewhere.
const char* const EVERY_KIND = R"({
  "version": 1,
  "spriteSheets": ["ui.plist"],
  "root": {
    "type": "Layout", "name": "Panel_Root", "size": [960, 640], "backgroundColor": [0, 0, 0],
    "backgroundOpacity": 180, "opacity": 200, "cascadeOpacity": true, "touchEnabled": true,
    "children": [
      {"type": "ImageView", "name": "BG", "image": "panel.png", "anchor": [0, 0], "position": [280, 170],
       "children": [
         {"type": "Button", "name": "OKButton", "tag": 12, "normal": "ok.png", "pressed": {"frame": "ok.png"},
          "disabled": {"file": "UI/ok_off.png"}, "title": "OK", "titleFontSize": 24, "titleColor": [255, 255, 0],
          "pressedZoom": true, "zoomScale": 0.2, "position": [200, 40], "zOrder": 5},
         {"type": "Text", "name": "Caption", "text": "Hello", "fontSize": 30, "hAlign": "center",
          "textColor": [10, 20, 30, 40], "color": [255, 0, 0]},
         {"type": "TextAtlas", "name": "Coins", "text": "250", "charMap": "UI/Digits.png", "itemWidth": 18,
          "itemHeight": 24, "startChar": "0", "charOffset": -9},
         {"type": "TextBMFont", "name": "Title", "text": "Go", "fntFile": "UI/Font.fnt"},
         {"type": "LoadingBar", "name": "Progress", "image": "bar.png", "percent": 35, "direction": "right"},
         {"type": "CheckBox", "name": "Music", "background": "ok.png", "cross": "panel.png", "selected": true,
          "visible": false},
         {"type": "TextField", "name": "Code", "placeholder": "Enter", "maxLength": 8, "text": "abc",
          "size": [200, 40]},
         {"type": "ScrollView", "name": "List", "size": [300, 200], "innerSize": [300, 900],
          "direction": "vertical", "scale": 0.5, "rotation": 10,
          "children": [{"type": "Widget", "name": "Row", "size": [300, 90], "enabled": false, "bright": false}]}
       ]}
    ]
  }
})";

} // namespace

// Builds the full layout once and then looks up each widget by name, comparing its getters with
// the JSON above. Each lookup is followed by an ASSERT, because the expectations after it
// dereference the pointer.
TEST_F(LayoutReaderTest, BuildsEveryWidgetKindWithItsFields) {
    // The sheet is written before the layout is read, since the layout lists it under spriteSheets
    // and takes its picture sizes from it.
    write("ui.plist", SHEET);
    write("every.ExportJson", EVERY_KIND);
    // The streamed message is evaluated only when the assertion fails, that is when the list has
    // at least one entry, so taking element 0 is within range.
    ASSERT_TRUE(LayoutReader::checkFile("every.ExportJson").empty())
        << LayoutReader::checkFile("every.ExportJson")[0];
    Widget* root = LayoutReader::widgetFromJsonFile("every.ExportJson");
    ASSERT_NE(root, nullptr);

    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel_Root");
    EXPECT_EQ(panel->getContentSize(), engine::Size(960, 640));
    // The JSON gives only a colour and an opacity, so the solid type has to follow from the
    // presence of backgroundColor.
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 180);
    EXPECT_EQ(panel->getOpacity(), 200);
    EXPECT_TRUE(panel->isCascadeOpacityEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());

    auto* bg = find<ImageView>(root, "BG");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), engine::Size(400, 300)) << "an image takes its frame's size";
    EXPECT_EQ(bg->getPosition(), engine::Vec2(280, 170));
    EXPECT_FALSE(bg->isTouchEnabled()) << "images take no touch unless the layout says so";

    auto* ok = find<Button>(root, "OKButton");
    ASSERT_NE(ok, nullptr);
    // Children of an ordinary widget hang directly below it. The row of the scroll view further
    // down is the exception.
    EXPECT_EQ(ok->getParent(), bg);
    EXPECT_EQ(ok->getTag(), 12);
    EXPECT_EQ(ok->getLocalZOrder(), 5);
    EXPECT_EQ(ok->getContentSize(), engine::Size(120, 50));
    // The layout writes its three pictures in three forms: a plain string, an object with "frame"
    // and an object with "file". The getters return the bare name in the last two cases, without
    // saying which form was used.
    EXPECT_EQ(ok->getPressedFile(), "ok.png");
    EXPECT_EQ(ok->getDisabledFile(), "UI/ok_off.png");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_FLOAT_EQ(ok->getTitleFontSize(), 24);
    EXPECT_EQ(ok->getTitleColor(), engine::Color3B(255, 255, 0));
    EXPECT_TRUE(ok->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(ok->getZoomScale(), 0.2f);
    // The layout does not mention touch for this button, so this is the default for the kind, the
    // opposite of the image above.
    EXPECT_TRUE(ok->isTouchEnabled());

    auto* caption = find<Text>(root, "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Hello");
    EXPECT_FLOAT_EQ(caption->getFontSize(), 30);
    EXPECT_EQ(caption->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    // textColor and color are separate fields: the first has four components including alpha and
    // belongs to the text, the second has three and is the colour any widget has. Neither may
    // overwrite the other.
    EXPECT_EQ(caption->getTextColor(), engine::Color4B(10, 20, 30, 40));
    EXPECT_EQ(caption->getColor(), engine::Color3B(255, 0, 0));

    auto* coins = find<TextAtlas>(root, "Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "250");
    EXPECT_EQ(coins->getCharMapFile(), "UI/Digits.png");
    EXPECT_FLOAT_EQ(coins->getCharacterOffset(), -9);
    // Three characters of 18 give 54, and the two gaps between them take off 9 each, so the width
    // is 54 - 18 = 36. The offset must therefore be counted in the size, whatever order the fields
    // are applied in.
    EXPECT_EQ(coins->getContentSize(), engine::Size(36, 24));

    auto* title = find<TextBMFont>(root, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFntFile(), "UI/Font.fnt");

    auto* progress = find<LoadingBar>(root, "Progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->getPercent(), 35);
    EXPECT_EQ(progress->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_EQ(progress->getContentSize(), engine::Size(200, 20));

    auto* music = find<CheckBox>(root, "Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isSelected());
    // The lookup still found this widget, so a search by name does not pass over invisible ones.
    EXPECT_FALSE(music->isVisible());
    EXPECT_EQ(music->getFrontCrossFile(), "panel.png");

    auto* code = find<TextField>(root, "Code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getPlaceHolder(), "Enter");
    EXPECT_EQ(code->getMaxLength(), 8);
    // The layout has no separate switch for the limit; giving maxLength alone must turn it on.
    EXPECT_TRUE(code->isMaxLengthEnabled());
    EXPECT_EQ(code->getString(), "abc");
    EXPECT_EQ(code->getContentSize(), engine::Size(200, 40));

    auto* list = find<ScrollView>(root, "List");
    ASSERT_NE(list, nullptr);
    // The view size and the inner size are separate fields: 300x200 is what shows, and 300x900 is
    // the area that scrolls behind it.
    EXPECT_EQ(list->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(300, 900));
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_FLOAT_EQ(list->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(list->getRotation(), 10);
    Widget* row = find<Widget>(root, "Row");
    ASSERT_NE(row, nullptr);
    // A scroll view puts its layout children into its inner container, so the parent is the
    // container and not the list itself.
    EXPECT_EQ(row->getParent(), list->getInnerContainer());
    EXPECT_FALSE(row->isEnabled());
    EXPECT_FALSE(row->isBright());
}

// A missing file is an ordinary failure: the caller gets null, and the log gets exactly one line
// with the path as it was asked for.
TEST_F(LayoutReaderTest, MissingFileGivesNullAndOneLineNamingIt) {
    testing::internal::CaptureStderr();
    Widget* root = LayoutReader::widgetFromJsonFile("UI/Nowhere/Missing_1.ExportJson");
    // Reading the captured text also ends the capture, so it has to happen before the expectations
    // print anything and before another capture starts.
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    EXPECT_NE(logged.find("UI/Nowhere/Missing_1.ExportJson"), std::string::npos);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}

// Runs each bad text through both entry points. Broken JSON or a missing root object gives no
// widget, while a fault inside a valid root is reported and the widget is built with defaults in
// place of the bad values.
TEST_F(LayoutReaderTest, MalformedFilesAreRefusedOrFallBackToDefaults) {
    // The rows at index 5 (wrong field types) and index 6 (unknown type) are used again after the
    // loop by their position. Add new rows at the end, or adjust those two indexes.
    struct Case {
        const char* label;
        const char* text;
        bool built;       // whether a root widget comes back
        const char* hint; // a word the logged problem contains
    } cases[] = {
        {"truncated JSON", R"({"root": {"type": "Layout", "name": "P")", false, "JSON"},
        {"empty file", "", false, "empty"},
        {"not an object", "[1, 2]", false, "root"},
        {"no root", R"({"version": 1})", false, "root"},
        {"root not an object", R"({"root": "Layout"})", false, "root"},
        {"wrong field types", R"({"root": {"type": "Button", "name": 5, "visible": "yes", "opacity": 300,
           "position": [1], "pressedZoom": 1}})",
         true, "opacity"},
        {"unknown type",
         R"({"root": {"type": "Slider", "name": "S", "children": [{"type": "Text", "name": "T"}]}})", true,
         "Slider"},
        {"unknown field", R"({"root": {"type": "Text", "name": "T", "txet": "typo"}})", true, "txet"},
        {"field of another kind", R"({"root": {"type": "Text", "name": "T", "percent": 5}})", true,
         "percent"},
        {"child not an object", R"({"root": {"type": "Layout", "children": [3, {"type": "Widget"}]}})", true,
         "not an object"},
        {"bad choice", R"({"root": {"type": "ScrollView", "direction": "diagonal"}})", true, "direction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every row reuses the same file name, so the loop also depends on the reader noticing
        // that the content has changed since the last row.
        write("bad.ExportJson", c.text);
        const std::vector<std::string> problems = LayoutReader::checkFile("bad.ExportJson");
        // A fatal check, because problems[0] is read in the failure message below. It ends the
        // whole test, so the rows after a failing one are not run.
        ASSERT_FALSE(problems.empty());
        // The hint may be in any of the lines, since one row can give several problems and their
        // order is not fixed by this test.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
            return line.find(c.hint) != std::string::npos;
        })) << problems[0];
        for (const std::string& line : problems) {
            // Comparing the position with 0 demands the text as a prefix, not merely somewhere in
            // the line.
            EXPECT_EQ(line.find("layout bad.ExportJson: "), 0u) << "every line names the file: " << line;
        }
        testing::internal::CaptureStderr();
        Widget* root = LayoutReader::widgetFromJsonFile("bad.ExportJson");
        const std::string logged = testing::internal::GetCapturedStderr();
        // Whether or not a widget comes back, the build must have logged something: a fallback to
        // defaults is not silent.
        EXPECT_EQ(root != nullptr, c.built);
        EXPECT_FALSE(logged.empty());
    }

    write("types.ExportJson", cases[5].text);
    // The five are the name given as a number, visible as a string, opacity 300 above the 255
    // maximum, a position with one number and pressedZoom given as a number.
    EXPECT_EQ(LayoutReader::checkFile("types.ExportJson").size(), 5u) << "one line for each bad field";
    auto* button = dynamic_cast<Button*>(LayoutReader::widgetFromJsonFile("types.ExportJson"));
    ASSERT_NE(button, nullptr);
    // Each rejected field leaves its default untouched. Opacity, for example, stays at 255 because
    // it was never set, and the same number would result from clamping 300, so the reported
    // problem is what tells the two apart.
    EXPECT_EQ(button->getName(), "");
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getPosition(), engine::Vec2::ZERO);
    EXPECT_FALSE(button->isPressedActionEnabled());

    // A type the reader does not know becomes a plain widget that still takes the common fields,
    // here the name, and its children.
    write("unknown.ExportJson", cases[6].text);
    Widget* plain = LayoutReader::widgetFromJsonFile("unknown.ExportJson");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getName(), "S");
    EXPECT_NE(dynamic_cast<Text*>(Widget::seekWidgetByName(plain, "T")), nullptr) << "its children are kept";
}

// Widgets nested far below the root: the levels up to the limit are built, the deeper ones are one
// problem and skipped, and a very deep file neither exhausts the stack nor takes long.
TEST_F(LayoutReaderTest, NestingBeyondTheLimitIsReportedAndItsWidgetsSkipped) {
    // The widgets are named W0 for the root up to W(levels - 1). With MAX_NESTING + 2 levels the
    // last one is W(MAX_NESTING + 1), the first beyond the limit, so this is the smallest file
    // that goes too deep. The second size tests the cost of a file far beyond it.
    for (const size_t levels : {LayoutReader::MAX_NESTING + 2, size_t{40000}}) {
        SCOPED_TRACE(levels);
        std::string text = R"({"root": )";
        // Each turn opens an object and its children array and leaves both open; the next loop
        // closes them again in the same number, which nests every widget inside the one before.
        for (size_t level = 0; level < levels; ++level) {
            text += R"({"type": "Widget", "name": "W)" + std::to_string(level) + R"(", "children": [)";
        }
        for (size_t level = 0; level < levels; ++level) {
            text += "]}";
        }
        text += "}";
        write("deep.ExportJson", text);
        const std::vector<std::string> problems = LayoutReader::checkFile("deep.ExportJson");
        // One problem is expected for both sizes, so the skipped levels are not reported one by
        // one, even with tens of thousands of them.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("deeper than 512 levels"), std::string::npos)
            << problems[0].substr(0, 200);
        // The capture only keeps the expected report out of the test output. Its text is dropped,
        // because checkFile has already been tested for it.
        testing::internal::CaptureStderr();
        Widget* root = LayoutReader::widgetFromJsonFile("deep.ExportJson");
        testing::internal::GetCapturedStderr();
        ASSERT_NE(root, nullptr);
        const std::string deepest = "W" + std::to_string(LayoutReader::MAX_NESTING);
        // The limit counts from the root as level 0: with a limit of 512, W512 is still built and
        // W513 is not.
        EXPECT_NE(Widget::seekWidgetByName(root, deepest), nullptr);
        EXPECT_EQ(Widget::seekWidgetByName(root, "W" + std::to_string(LayoutReader::MAX_NESTING + 1)),
                  nullptr);
    }
}

namespace {

// Everything the reader sets on a widget, and its widget children, as one text.
std::string describe(const Widget* widget) {
    // The numbers go through std::to_string, which prints six decimals, so two trees that differ
    // by less than that compare as equal.
    const engine::Size size = widget->getContentSize();
    const engine::Color3B color = widget->getColor();
    std::string text =
        widget->getName() + " tag " + std::to_string(widget->getTag()) + " at " +
        std::to_string(widget->getPositionX()) + "," + std::to_string(widget->getPositionY()) + " anchor " +
        std::to_string(widget->getAnchorPoint().x) + "," + std::to_string(widget->getAnchorPoint().y) +
        " size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " scale " +
        std::to_string(widget->getScaleX()) + "," + std::to_string(widget->getScaleY()) + " rotation " +
        std::to_string(widget->getRotation()) + " z " + std::to_string(widget->getLocalZOrder()) +
        " visible " + std::to_string(widget->isVisible()) + " opacity " +
        std::to_string(widget->getOpacity()) + " colour " + std::to_string(color.r) + "," +
        std::to_string(color.g) + "," + std::to_string(color.b) + " cascade " +
        std::to_string(widget->isCascadeOpacityEnabled()) + " touch " +
        std::to_string(widget->isTouchEnabled()) + " enabled " + std::to_string(widget->isEnabled()) +
        " bright " + std::to_string(widget->isBright()) + widget->getWidgetDescription() + " {";
    // Children that are not widgets are left out. The braces keep the nesting visible, so the same
    // widgets arranged in another way give a different text.
    for (const engine::Node* child : widget->getChildren()) {
        if (const auto* below = dynamic_cast<const Widget*>(child)) {
            text += " " + describe(below);
        }
    }
    return text + " }";
}

} // namespace

// A layout file is parsed and checked once: building it again gives the same widgets, a file changed since
// is read anew, a bad one reports its problems at every build, and a sheet gone since is reported.
TEST_F(LayoutReaderTest, ALayoutBuiltAgainIsAlikeAndAChangedFileIsReadAnew) {
    write("ui.plist", SHEET);
    write("again.ExportJson", EVERY_KIND);
    Widget* first = LayoutReader::widgetFromJsonFile("again.ExportJson");
    ASSERT_NE(first, nullptr);
    // The description is taken as text before the second build, so a build that altered the first
    // tree could not hide a difference.
    const std::string built = describe(first);
    Widget* again = LayoutReader::widgetFromJsonFile("again.ExportJson");
    ASSERT_NE(again, nullptr);
    // A second build must give a new tree and not the first one again, or two users of a layout
    // would share their widgets.
    EXPECT_NE(again, first);
    EXPECT_EQ(describe(again), built);

    // The same name is rewritten straight after a build, so the reader has to see the change even
    // within a short time.
    write("again.ExportJson", R"({"root": {"type": "Text", "name": "Changed", "text": "new"}})");
    Widget* changed = LayoutReader::widgetFromJsonFile("again.ExportJson");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getName(), "Changed");

    write("again.ExportJson", R"({"root": {"type": "Text", "name": "T", "txet": "typo"}})");
    // The file stays unchanged between the two turns, so the second build shows that the problems
    // are repeated when the layout is already known.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        testing::internal::CaptureStderr();
        EXPECT_NE(LayoutReader::widgetFromJsonFile("again.ExportJson"), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("txet"), std::string::npos);
    }

    write("again.ExportJson", EVERY_KIND);
    // This build with the sheet in place has to succeed first; only then does removing the sheet
    // test a layout that is already known but whose sheet has disappeared.
    ASSERT_NE(LayoutReader::widgetFromJsonFile("again.ExportJson"), nullptr);
    std::remove((testsupport::dataDir() + "/ui.plist").c_str());
    testing::internal::CaptureStderr();
    // The layout file itself is unchanged here, so the sheets must be looked up at each build.
    // Their loss is reported, but the widget tree is still built.
    EXPECT_NE(LayoutReader::widgetFromJsonFile("again.ExportJson"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sprite sheet 'ui.plist' not found"),
              std::string::npos);
}
