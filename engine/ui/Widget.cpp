/*
 * Implements the base widget: touch handling, the look that follows from its state, cloning, and
 * depth-first search by name or tag. A touch comes in through the listener's lambdas, is accepted
 * or refused in onTouchBegan, and then each phase stores its location, updates the highlight and
 * goes through dispatchTouchEvent to the parent widget, the callback and the release hook, in that
 * order. The enabled, bright and highlighted flags meet in updateLook, which picks one of three
 * look hooks for a derived kind to fill in. Cloning runs through virtual hooks, so a derived kind
 * supplies its own instance and fields.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

namespace {

// The first widget of the tree under `root` (root included, depth first) that matches; widget
// children only.
template <typename Matches> Widget* seekWidget(Widget* root, const Matches& matches) {
    // This also ends the search at a child that is not a widget: the cast below gives null, so
    // widgets nested under a plain node are not found.
    if (!root) {
        return nullptr;
    }
    if (matches(*root)) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekWidget(dynamic_cast<Widget*>(child), matches)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Widget* Widget::create() {
    return initAndAutorelease(new Widget());
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Widget::~Widget() {
    // Takes the listener out of the dispatcher, which would otherwise go on holding it. In a
    // destructor the call resolves to Widget's own version, so an override in a derived kind does
    // not run here.
    setTouchEnabled(false);
}

// touch

void Widget::setTouchEnabled(bool enabled) {
    // Without this check a second enable would register another listener and overwrite the pointer
    // needed to remove the first.
    if (enabled == m_bTouchEnabled) {
        return;
    }
    m_bTouchEnabled = enabled;
    if (enabled) {
        m_ptrTouchListener = EventListenerTouchOneByOne::create();
        // The flag may have been set while there was no listener, so it is handed over at
        // creation.
        m_ptrTouchListener->setSwallowTouches(m_bSwallowTouches);
        // The dispatcher holds the listener by its own count: the handlers reach the widget only while
        // it lives.
        WeakRef<Widget> self(this);
        m_ptrTouchListener->onTouchBegan = [self](Touch* touch, Event* event) {
            Widget* widget = self.get();
            return widget && widget->onTouchBegan(touch, event);
        };
        m_ptrTouchListener->onTouchMoved = [self](Touch* touch, Event* event) {
            if (Widget* widget = self.get()) {
                widget->onTouchMoved(touch, event);
            }
        };
        m_ptrTouchListener->onTouchEnded = [self](Touch* touch, Event* event) {
            if (Widget* widget = self.get()) {
                widget->onTouchEnded(touch, event);
            }
        };
        m_ptrTouchListener->onTouchCancelled = [self](Touch* touch, Event* event) {
            if (Widget* widget = self.get()) {
                widget->onTouchCancelled(touch, event);
            }
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_ptrTouchListener.get(), this);
    } else if (m_ptrTouchListener) {
        // Removal comes before the reset, because the pointer is what tells the dispatcher which
        // listener to drop.
        getEventDispatcher()->removeEventListener(m_ptrTouchListener.get());
        m_ptrTouchListener.reset();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_bSwallowTouches = swallow;
    if (m_ptrTouchListener) {
        m_ptrTouchListener->setSwallowTouches(swallow);
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Working in the widget's own space takes its position, scale and rotation into account, as
    // well as those of its ancestors. The rectangle starts at the origin whatever the anchor: a
    // 100 x 40 widget covers local (0, 0) to (100, 40).
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Climbs by Node, so a plain node in between does not end the walk. Ancestors that are not
    // layouts, or have clipping off, are passed over; with no clipping layout above, the answer is
    // true.
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        auto* layout = dynamic_cast<Layout*>(ancestor);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    Widget* parent = getParentWidget();
    // The climb stops at a parent that is not a widget, or at a widget with propagation off. The
    // sender stays the widget that was touched, at whatever height the event is seen.
    if (parent && m_bPropagateTouchEvents) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

bool Widget::isVisibleInTree() const {
    // A node keeps its own visible flag when an ancestor is hidden, so the whole chain has to be
    // checked.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    // Refusing here means no event is sent and no state changes. The listener stays registered
    // while the widget is disabled or hidden, so this check is what turns the touch away.
    if (!m_bEnabled || !isVisibleInTree() || !hitTest(location) || !isClippingParentContainsPoint(location)) {
        return false;
    }
    // Stored before the dispatch, so that a callback can already read the position.
    m_touchBeganPosition = location;
    setHighlighted(true);
    dispatchTouchEvent(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    m_touchMovePosition = touch->getLocation();
    // setHighlighted ignores an unchanged value, so the look hook runs when the touch crosses the
    // edge and not on each move.
    setHighlighted(hitTest(m_touchMovePosition) && isClippingParentContainsPoint(m_touchMovePosition));
    dispatchTouchEvent(TouchEventType::MOVED, touch);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    m_touchEndPosition = touch->getLocation();
    const bool inside = hitTest(m_touchEndPosition) && isClippingParentContainsPoint(m_touchEndPosition);
    setHighlighted(false);
    dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED, touch);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    m_touchEndPosition = touch->getLocation();
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED, touch);
}

void Widget::dispatchTouchEvent(TouchEventType type, Touch* touch) {
    // A listener may remove this widget (a back button closing its screen): keep it alive to the end.
    RefPtr<Widget> keepAlive(this);
    Widget* parent = getParentWidget();
    // The parent hears of the event before the widget's own callback does.
    if (parent && m_bPropagateTouchEvents) {
        parent->interceptTouchEvent(type, this, touch);
    }
    if (m_touchEventCallback) {
        // Calls a copy, since the callback may replace or clear m_touchEventCallback and so
        // destroy the function that is still running.
        TouchEventCallback callback = m_touchEventCallback;
        callback(this, type);
    }
    if (type == TouchEventType::ENDED) {
        onTouchReleased();
    }
}

Widget* Widget::getParentWidget() const {
    return dynamic_cast<Widget*>(getParent());
}

// state

void Widget::setEnabled(bool enabled) {
    // The touch listener is left alone; onTouchBegan reads the flag at the next touch.
    m_bEnabled = enabled;
    updateLook();
}

void Widget::setBright(bool bright) {
    m_bBright = bright;
    m_brightStyle = bright ? BrightStyle::NORMAL : BrightStyle::NONE;
    updateLook();
}

void Widget::setBrightStyle(BrightStyle style) {
    m_brightStyle = style;
    // Keeps the highlight flag in step with the style. The reverse does not hold: setHighlighted
    // leaves m_brightStyle as it was.
    m_bHighlighted = style == BrightStyle::HIGHLIGHT;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_bHighlighted) {
        return;
    }
    m_bHighlighted = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // Disabled or grey wins over highlighted, so a grey widget that still takes touches shows no
    // pressed look.
    if (!m_bEnabled || !m_bBright) {
        onPressStateChangedToDisabled();
    } else if (m_bHighlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_bIgnoreSize = ignore;
}

Vec2 Widget::getWorldPosition() const {
    return convertToWorldSpace(getAnchorPointInPoints());
}

// copy

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyProperties(const Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setUserData(model->getUserData());
    setLocalZOrder(model->getLocalZOrder());
    setGlobalZOrder(model->getGlobalZOrder());
    setAnchorPoint(model->getAnchorPoint());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setPosition(model->getPosition());
    setScale(model->getScaleX(), model->getScaleY());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setVisible(model->isVisible());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    m_bIgnoreSize = model->m_bIgnoreSize;
    setContentSize(model->getContentSize());
    copySpecialProperties(model);
    // The kind's fields may have resized the widget to its picture; the model's size holds.
    if (!m_bIgnoreSize) {
        setContentSize(model->getContentSize());
    }
    m_bSwallowTouches = model->m_bSwallowTouches;
    m_bPropagateTouchEvents = model->m_bPropagateTouchEvents;
    // Comes after the swallow flag is copied, because enabling passes that flag to the new
    // listener.
    setTouchEnabled(model->m_bTouchEnabled);
    m_touchEventCallback = model->m_touchEventCallback;
    // The fields are written directly so that the look is refreshed once, at the end; setBright
    // would also overwrite the style. The highlight is not among them, so a widget cloned in
    // mid-press does not take the pressed state from here.
    m_bEnabled = model->m_bEnabled;
    m_bBright = model->m_bBright;
    m_brightStyle = model->m_brightStyle;
    updateLook();
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            // clone() brings the child's own widget children along, which makes the copy
            // recursive.
            addChild(widget->clone(), widget->getLocalZOrder(), widget->getName());
        }
    }
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

// description

std::string Widget::getWidgetDescription() const {
    // A touchable, disabled widget gives " touchable disabled", leading space included.
    std::string description;
    if (m_bTouchEnabled) {
        description += " touchable";
    }
    if (!m_bEnabled) {
        description += " disabled";
    }
    if (!m_bBright) {
        description += " grey";
    }
    return description;
}

// search

Widget* Widget::seekWidgetByName(Widget* root, const std::string& name) {
    // Capturing the name by reference is fine because the search ends before this call returns.
    return seekWidget(root, [&name](const Widget& widget) { return widget.getName() == name; });
}

Widget* Widget::seekWidgetByTag(Widget* root, int tag) {
    return seekWidget(root, [tag](const Widget& widget) { return widget.getTag() == tag; });
}

} // namespace ui
} // namespace engine
