#pragma once

#include "engine/SceneFixture.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace enginetest {

// A running scene plus helpers to touch it and to record widget touch events as "name:type" lines.
class WidgetFixture : public SceneFixture {
protected:
    void touchDown(float x, float y, int id = 1) { director->getOpenGLView()->handleTouchBegan(id, {x, y}); }
    void touchMove(float x, float y, int id = 1) { director->getOpenGLView()->handleTouchMoved(id, {x, y}); }
    void touchUp(float x, float y, int id = 1) { director->getOpenGLView()->handleTouchEnded(id, {x, y}); }
    void touchCancel(float x, float y, int id = 1) {
        director->getOpenGLView()->handleTouchCancelled(id, {x, y});
    }
    void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }

    // Records every event of the widget as "<name>:<type number>".
    void record(engine::ui::Widget* widget) {
        widget->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            auto* from = static_cast<engine::ui::Widget*>(sender);
            events.push_back(from->getName() + ":" + std::to_string(static_cast<int>(type)));
        });
    }

    // A touch-enabled widget of the size with its bottom-left corner at (x, y) in its parent.
    template <typename T = engine::ui::Widget>
    T* makeWidget(const std::string& name, float x, float y, float width, float height) {
        T* widget = T::create();
        widget->setName(name);
        widget->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize({width, height});
        widget->setPosition({x, y});
        widget->setTouchEnabled(true);
        return widget;
    }

    std::vector<std::string> events;
};

} // namespace enginetest
