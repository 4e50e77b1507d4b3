/*
 * Drives the engine's widgets from host scripts, end to end: script text is parsed against the
 * command table, run by a ScriptRunner, and judged by the lines it prints and the listeners it
 * sets off. The Director is a singleton, so its view, running scene and event listeners are shared
 * state outside the fixture. The widget tests build a scene, hand it to the director and run one
 * frame before a script acts on it.
 */
#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextField.h"
#include "host/Script.h"
#include "host/ScriptCommands.h"
#include "host/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine::ui;

namespace {

class HostWidgetTest : public testing::Test {
protected:
    void SetUp() override {
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 960, 640)));
    }

    // Returns what the script printed, one entry per line without its newline; a silent script
    // gives an empty vector. Capture starts after parsing, so the timeline holds the run's output
    // alone. A parse error is a non-fatal failure: whatever is in `lines` still runs.
    std::vector<std::string> timelineOf(const std::string& script) {
        std::vector<host::ScriptLine> lines;
        std::string error;
        EXPECT_TRUE(host::parseScript(script, "test", host::scriptCommandTable(), lines, error)) << error;
        testing::internal::CaptureStdout();
        runner.run(lines);
        std::istringstream out(testing::internal::GetCapturedStdout());
        std::vector<std::string> timeline;
        for (std::string line; std::getline(out, line);) {
            timeline.push_back(line);
        }
        return timeline;
    }

    engine::Director* director = engine::Director::getInstance();
    host::ScriptRunner runner;
};

} // namespace

TEST_F(HostWidgetTest, TapReachesWidgetsThroughTheDispatcherAndDumpShowsTheirState) {
    engine::Scene* scene = engine::Scene::create();
    Layout* panel = Layout::create();
    panel->setName("Panel");
    panel->setContentSize({960, 640});
    Button* back = Button::create("Back.png", "Back_Down.png", "", TextureResType::PLIST);
    back->setName("BackButton");
    // The size is fixed by hand so that the area a tap must hit does not depend on the image.
    back->ignoreContentAdaptWithSize(false);
    back->setContentSize({100, 50});
    back->setPosition({100, 100});
    CheckBox* music = CheckBox::create("Off.png", "On.png", TextureResType::PLIST);
    music->setName("Music");
    music->ignoreContentAdaptWithSize(false);
    music->setContentSize({40, 40});
    music->setPosition({300, 300});
    LoadingBar* bar = LoadingBar::create();
    bar->setName("Bar");
    bar->setPercent(35);
    bar->setBright(false);
    panel->addChild(back);
    panel->addChild(music);
    panel->addChild(bar);
    scene->addChild(panel);
    director->runWithScene(scene);
    runner.runFrames(1);
    int taps = 0;
    // One touch can report several event types; counting ENDED alone makes a completed tap count
    // once.
    back->addTouchEventListener([&](engine::Ref*, Widget::TouchEventType type) {
        taps += type == Widget::TouchEventType::ENDED ? 1 : 0;
    });

    // The taps print nothing, so the timeline is the dump alone, indented two spaces per level of
    // the tree. `selected` on the check box is the trace of its tap, and `grey` comes from
    // setBright(false).
    EXPECT_EQ(
        timelineOf("tap BackButton\ntap Music\ndump\n"),
        (std::vector<std::string>{
            "dump Scene pos=0,0 visible",
            "dump   ui::Layout name=\"Panel\" pos=0,0 visible",
            "dump     ui::Button name=\"BackButton\" pos=100,100 visible touchable image=\"Back.png\"",
            "dump     ui::CheckBox name=\"Music\" pos=300,300 visible touchable selected image=\"Off.png\" "
            "cross=\"On.png\"",
            "dump     ui::LoadingBar name=\"Bar\" pos=0,0 visible grey percent=35",
        }));
    EXPECT_EQ(taps, 1);
}

TEST_F(HostWidgetTest, ScriptCanRaiseTheRendererRecreatedEvent) {
    int heard = 0;
    director->getEventDispatcher()->addCustomEventListener(engine::Renderer::EVENT_RENDERER_RECREATED,
                                                           [&](engine::EventCustom*) { ++heard; });
    // The returned timeline is not needed, but the parse check inside timelineOf still guards the
    // spelling of the command.
    timelineOf("renderer-recreated\nrenderer-recreated\n");
    EXPECT_EQ(heard, 2);
}

// `type` writes into the field a tap gave the keyboard, as the phone's keyboard does; with no field
// holding it the line fails.
TEST_F(HostWidgetTest, TypeWritesIntoTheFieldThatHoldsTheKeyboard) {
    engine::Scene* scene = engine::Scene::create();
    TextField* field = TextField::create();
    field->setName("Code");
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize({200, 40});
    field->setPosition({300, 300});
    scene->addChild(field);
    director->runWithScene(scene);
    runner.runFrames(1);
    std::vector<TextField::EventType> heard;
    field->addEventListener([&](engine::Ref*, TextField::EventType type) { heard.push_back(type); });

    const std::vector<std::string> before = timelineOf("type ABC\n");
    // Fatal on a wrong count, because the next line indexes the first entry.
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], "expect failed type ABC: no text field holds the keyboard");
    // An empty timeline means both lines succeeded. The text runs to the end of the line, inner
    // space included.
    EXPECT_EQ(timelineOf("tap Code\ntype AB C\n"), std::vector<std::string>{});
    EXPECT_EQ(field->getString(), "AB C");
    // The four characters arrive as one INSERT_TEXT, after the attach made by the tap.
    EXPECT_EQ(heard, (std::vector<TextField::EventType>{TextField::EventType::ATTACH_WITH_IME,
                                                        TextField::EventType::INSERT_TEXT}));
    // The keyboard is given up after `heard` was compared, so an event from letting go cannot
    // upset the list.
    field->detachWithIME();
}
