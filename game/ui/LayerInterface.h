#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TitleLayer;

// The base of every screen layer: binds the widgets of a loaded layout into the layer's members by
// name (`initLayout`), adapts a layout designed for 960 x 640 to the screen width, hands the dimming
// shade over to the topmost modal layer, and purges unused textures when a screen goes away.
// Main thread only.
//
// A screen declares its binding table in its `initWidgets`, one row per widget it keeps:
//
//     engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(
//         "UI/MainMenu/SettingLayer/SettingLayer_1.ExportJson");
//     WidgetBindingTable rows = {
//         {&m_ptrShade, "SettingPanel", m_emptyTouchCallback},
//         {&m_ptrBackButton, "Setting_BackButton", touchHandler(&SettingLayer::backButtonCallback)},
//     };
//     if (!initLayout(layout, rows)) {
//         return false; // the reader has logged the path; the screen's init fails and no layer is made
//     }
class LayerInterface : public engine::Layer {
public:
    // (sender, touch event type: 0 began, 1 moved, 2 ended, 3 cancelled)
    using TouchCallback = engine::ui::Widget::TouchEventCallback;

    // One row of a widget-binding table: the member to fill (a pointer to a widget pointer of any widget
    // kind), the widget's name in the layout, and its touch handler (empty: none).
    class WidgetBinding {
    public:
        template <typename T>
        WidgetBinding(T** member, std::string name, TouchCallback callback)
            : m_ptrMember(member), m_store(&storeAs<T>), m_strName(std::move(name)),
              m_callback(std::move(callback)) {
            static_assert(std::is_base_of<engine::ui::Widget, T>::value, "bind a member of a widget kind");
        }

        const std::string& getName() const { return m_strName; }
        const TouchCallback& getCallback() const { return m_callback; }
        // Stores the widget in the member when it is of the member's kind, else null; returns what was
        // stored.
        engine::ui::Widget* store(engine::ui::Widget* widget) const { return m_store(m_ptrMember, widget); }

    private:
        template <typename T> static engine::ui::Widget* storeAs(void* member, engine::ui::Widget* widget) {
            T* typed = dynamic_cast<T*>(widget);
            *static_cast<T**>(member) = typed;
            return typed;
        }

        void* m_ptrMember;
        engine::ui::Widget* (*m_store)(void*, engine::ui::Widget*);
        std::string m_strName;
        TouchCallback m_callback;
    };
    using WidgetBindingTable = std::vector<WidgetBinding>;

    // A node and whether it hugs the left (true) or the right (false) screen edge.
    using EdgeNodes = std::vector<std::pair<engine::Node*, bool>>;

    static constexpr float DESIGN_WIDTH = 960.f;
    static constexpr float DESIGN_HEIGHT = 640.f;
    static constexpr int SHADE_TAG = 65320;
    static constexpr uint8_t SHADE_OPACITY = 180;

    ~LayerInterface() override;
    bool init() override;

    // The shade hand-over: entering, every shade of the ancestor layers up to the first ancestor
    // without one goes transparent; starting to leave, those at opacity 0 go back to 180.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // layout
    // Binds every row in order: the widget of the row's name in the layout tree (root included) goes into
    // the row's member, null when there is none or it is of another kind; a found widget gets a copy of
    // a non-empty callback as its touch-event listener. Then tags `m_ptrShade` (when set), stretches a
    // shade that is the layout root over the whole visible area (it dims and, when touch-enabled, takes
    // every touch beside the 960-wide layout too) and adds the layout as a child. A null layout (not loaded) sets every member to null, adds nothing and returns
    // false; true otherwise.
    bool initLayout(engine::ui::Widget* layout, const WidgetBindingTable& rows);
    // Centres the widget horizontally ((visible width - 960) / 2) at y 0, and puts the header bar, when
    // there is one, at the top of it with the screen's title picture and the slot picture (sprite-frame
    // names; an empty title removes the picture).
    void layerOffsetAdjustment(engine::Node* widget, const std::string& titlePicture,
                               const std::string& slotPicture);
    // Shifts each node toward its screen edge by (visible width - 960) / 2 truncated to whole pixels;
    // null nodes are skipped.
    void configWidgetsPositionX(EdgeNodes nodes);
    // Puts `widget`'s x at reference x + reference width + gap (toRight) or reference x - reference width
    // + gap (not toRight); y is untouched. Nothing happens when either is null.
    void resetWidgetPositionAccording2LeftRight(engine::Node* widget, engine::Node* reference, bool toRight,
                                                int gap);

    engine::ui::Widget* getShade() const { return m_ptrShade; }
    TitleLayer* getTitleLayer() const { return m_ptrTitleLayer.get(); }

protected:
    LayerInterface() = default;

    // A touch callback that calls a member function of this layer's class (T), for a binding row.
    template <typename T>
    TouchCallback touchHandler(void (T::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType)) {
        T* layer = static_cast<T*>(this);
        return [layer, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            (layer->*handler)(sender, type);
        };
    }

    // Always empty: the callback of a row whose widget gets no handler.
    TouchCallback m_emptyTouchCallback;
    // The header bar, made by the screen's init; owned by the widget layerOffsetAdjustment adds it to.
    engine::WeakRef<TitleLayer> m_ptrTitleLayer;
    // The dimming background, bound by the first row of a modal screen; owned by the layout.
    engine::ui::Widget* m_ptrShade = nullptr;
};
