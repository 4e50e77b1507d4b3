/*
 * Scrolls by moving one inner container under the view's clipping: its position runs on each axis
 * from view size minus inner size (zero or negative) up to 0. The jump and scroll calls turn
 * percentages into a position and end in scrollInnerTo(), which places the container at once or
 * schedules stepScroll() to move it over time. Drags go through moveInnerBy(), which ends a
 * running scroll before moving. Child calls are forwarded to the container, so init() has to
 * create it before they can be used.
 */
#include "engine/ui/ScrollView.h"

#include "engine/events/Touch.h"

#include <algorithm>

namespace engine {
namespace ui {

namespace {

// One key for every animated scroll, so unscheduling it stops whichever scroll is running.
const char* const SCROLL_KEY = "ui.ScrollView.scroll";

} // namespace

ScrollView* ScrollView::create() {
    return initAndAutorelease(new ScrollView());
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    m_pInnerContainer = Layout::create();
    // The qualified call makes the container a child of the view itself; the overridden addChild()
    // would try to add the container to itself.
    Layout::addChild(m_pInnerContainer, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// sizes

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container does not exist until Layout::init() has succeeded, so a size set before then
    // only reaches the view.
    if (m_pInnerContainer) {
        // Passing the container its own size again raises it to the new view size where it is
        // smaller: with an inner height of 300, a view made 400 high gives 400. It also returns
        // the container to the top-left corner.
        setInnerContainerSize(m_pInnerContainer->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Taking the larger size keeps minInnerX() and minInnerY() at or below 0, which std::clamp in
    // clampInner() needs as its lower bound.
    m_pInnerContainer->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // Comes after the resize because positionForPercent() reads the new inner size.
    m_pInnerContainer->setPosition(positionForPercent(0.f, 0.f));
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_pInnerContainer->getContentSize();
}

// The leftmost position, at which the right end shows: a view 200 wide over a container 500 wide
// gives -300.
float ScrollView::minInnerX() const {
    return getContentSize().width - getInnerContainerSize().width;
}

// The lowest position, at which the top shows; 0 shows the bottom.
float ScrollView::minInnerY() const {
    return getContentSize().height - getInnerContainerSize().height;
}

Vec2 ScrollView::clampInner(const Vec2& position) const {
    return {std::clamp(position.x, minInnerX(), 0.f), std::clamp(position.y, minInnerY(), 0.f)};
}

// Percentages outside 0 to 100 are clamped. The vertical one is reversed because y grows upwards
// while 0 percent means the top: for heights 100 and 300, minInnerY() is -200, so 0 gives -200, 25
// gives -150 and 100 gives 0.
Vec2 ScrollView::positionForPercent(float horizontal, float vertical) const {
    const float h = std::clamp(horizontal, 0.f, 100.f) / 100.f;
    const float v = std::clamp(vertical, 0.f, 100.f) / 100.f;
    return {minInnerX() * h, minInnerY() * (1.f - v)};
}

// jumps and scrolls

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.f);
}

void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.f);
}

void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0.f);
}

void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100.f);
}

void ScrollView::jumpToPercentVertical(float percent) {
    // The other axis keeps its present position, so a scroll that was moving it stops where it
    // stands.
    scrollInnerTo({m_pInnerContainer->getPositionX(), positionForPercent(0.f, percent).y}, 0.f, false);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollInnerTo({positionForPercent(percent, 0.f).x, m_pInnerContainer->getPositionY()}, 0.f, false);
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    scrollInnerTo(positionForPercent(percent.x, percent.y), 0.f, false);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0.f, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.f, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    scrollInnerTo({m_pInnerContainer->getPositionX(), positionForPercent(0.f, percent).y}, seconds,
                  attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    scrollInnerTo({positionForPercent(percent, 0.f).x, m_pInnerContainer->getPositionY()}, seconds,
                  attenuated);
}

// Ends the scroll in progress first, so two never compete for the position. The new one starts
// from wherever the container is now, even halfway through the old one.
void ScrollView::scrollInnerTo(const Vec2& target, float seconds, bool attenuated) {
    unschedule(SCROLL_KEY);
    m_bScrolling = false;
    // Returning here for zero or negative times also keeps stepScroll() from dividing by zero.
    if (seconds <= 0.f) {
        m_pInnerContainer->setPosition(clampInner(target));
        return;
    }
    m_bScrolling = true;
    m_bAttenuated = attenuated;
    m_fScrollTime = seconds;
    m_fScrollElapsed = 0.f;
    m_scrollFrom = m_pInnerContainer->getPosition();
    // With both ends in range, every position between them is in range too, so stepScroll() need
    // not clamp.
    m_scrollTo = clampInner(target);
    schedule([this](float dt) { stepScroll(dt); }, SCROLL_KEY);
}

void ScrollView::stepScroll(float dt) {
    m_fScrollElapsed += dt;
    // Capped at 1 so that a long last frame lands on the target instead of passing it.
    float t = std::min(m_fScrollElapsed / m_fScrollTime, 1.f);
    if (m_bAttenuated) {
        const float rest = 1.f - t;
        // Cubic ease-out: at half the time t becomes 1 - 0.125 = 0.875, so a scroll from -200 to 0
        // already stands at -25.
        t = 1.f - rest * rest * rest;
    }
    m_pInnerContainer->setPosition(m_scrollFrom + (m_scrollTo - m_scrollFrom) * t);
    if (m_fScrollElapsed >= m_fScrollTime) {
        m_bScrolling = false;
        unschedule(SCROLL_KEY);
    }
}

// The inverse of positionForPercent(): y = -150 with a minimum of -200 gives (1 - 0.75) x 100 =
// 25. A minimum of 0 means there is nothing to scroll and would divide by zero.
float ScrollView::getScrolledPercentVertical() const {
    const float minY = minInnerY();
    return minY == 0.f ? 0.f : (1.f - m_pInnerContainer->getPositionY() / minY) * 100.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float minX = minInnerX();
    return minX == 0.f ? 0.f : m_pInnerContainer->getPositionX() / minX * 100.f;
}

// dragging

void ScrollView::moveInnerBy(const Vec2& delta) {
    // Takes only the parts of the movement that the direction allows; with NONE the step stays
    // empty.
    Vec2 step;
    if (m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH) {
        step.x = delta.x;
    }
    if (m_direction == Direction::VERTICAL || m_direction == Direction::BOTH) {
        step.y = delta.y;
    }
    // A movement across the allowed axis returns before the unschedule, so it does not interrupt
    // an animated scroll.
    if (step == Vec2::ZERO) {
        return;
    }
    // The drag takes over from an animated scroll, whose next step would otherwise overwrite the
    // dragged position.
    unschedule(SCROLL_KEY);
    m_bScrolling = false;
    m_pInnerContainer->setPosition(clampInner(m_pInnerContainer->getPosition() + step));
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    moveInnerBy(touch->getDelta());
}

// Drags on a widget inside the view arrive here and move the container just as onTouchMoved()
// does. Events of every type then go on to the base class.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (type == TouchEventType::MOVED) {
        moveInnerBy(touch->getDelta());
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

// children

void ScrollView::addChild(Node* child, int localZOrder) {
    m_pInnerContainer->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Only direct children of the container are removed from it; any other node, and null, is left
    // to the base class.
    if (child && child->getParent() == m_pInnerContainer) {
        m_pInnerContainer->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildren() {
    m_pInnerContainer->removeAllChildren();
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_pInnerContainer->removeAllChildrenWithCleanup(cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const {
    return m_pInnerContainer->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return m_pInnerContainer->getChildrenCount();
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return m_pInnerContainer->getChildByName(name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return m_pInnerContainer->getChildByTag(tag);
}

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    m_pInnerContainer->removeChildByName(name, cleanup);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    m_pInnerContainer->removeChildByTag(tag, cleanup);
}

// description and copy

std::string ScrollView::getWidgetDescription() const {
    return Layout::getWidgetDescription() + describeField("scrolledX", getScrolledPercentHorizontal()) +
           describeField("scrolledY", getScrolledPercentVertical());
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

// Order matters: the view size comes first because it is the lower limit for the inner size, and
// the position last because both size calls reset it to the top-left corner. A scroll in progress
// is not copied.
void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    const auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) {
        return;
    }
    m_direction = view->m_direction;
    m_bBounceEnabled = view->m_bBounceEnabled;
    m_bInertiaEnabled = view->m_bInertiaEnabled;
    setContentSize(view->getContentSize());
    setInnerContainerSize(view->getInnerContainerSize());
    m_pInnerContainer->setPosition(view->m_pInnerContainer->getPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    const auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) {
        Layout::copyClonedWidgetChildren(model);
        return;
    }
    // Walks the children of the model's container, not the container itself, since init() has
    // already given the clone its own. Nodes that are not widgets are left out.
    for (Node* child : view->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            addChild(widget->clone(), widget->getLocalZOrder(), widget->getName());
        }
    }
}

} // namespace ui
} // namespace engine
