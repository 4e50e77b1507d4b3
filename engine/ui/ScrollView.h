#pragma once

#include "engine/ui/Layout.h"

#include <string>
#include <vector>

namespace engine {
namespace ui {

// A clipping panel that shows part of a larger inner container and scrolls it by dragging (on the
// view or on any widget inside it) and by the jump and scroll calls. Children added to the view go
// into the inner container; positions inside it are measured from its bottom-left corner. The inner
// container is never smaller than the view. Percentages: vertically 0 shows the top, 100 the bottom;
// horizontally 0 shows the left end, 100 the right end. Touch enabled.
class ScrollView : public Layout {
public:
    enum class Direction { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    // Resizes the inner container (at least the view's size) and shows its top-left corner.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return m_pInnerContainer; }
    // The view's own size; the inner container grows with it when smaller.
    void setContentSize(const Size& size) override;

    // jumps (at once)
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // scrolls over `seconds` of scene time (at once for 0 or less); attenuated ones slow down at the end
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    // Where the inner container stands, as percentages (0 when it cannot scroll that way).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void setBounceEnabled(bool enabled) { m_bBounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bBounceEnabled; }
    // Stored only: a drag stops where the finger is lifted.
    void setInertiaScrollEnabled(bool enabled) { m_bInertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_bInertiaEnabled; }

    // the children are those of the inner container
    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    std::string getWidgetDescription() const override;

protected:
    ScrollView() = default;
    void onTouchMoved(Touch* touch, Event* event) override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    float minInnerX() const;
    float minInnerY() const;
    Vec2 clampInner(const Vec2& position) const;
    Vec2 positionForPercent(float horizontal, float vertical) const;
    void moveInnerBy(const Vec2& delta);
    void scrollInnerTo(const Vec2& target, float seconds, bool attenuated);
    void stepScroll(float dt);

    Layout* m_pInnerContainer = nullptr; // a child of the view
    Direction m_direction = Direction::VERTICAL;
    bool m_bBounceEnabled = false;
    bool m_bInertiaEnabled = true;

    // an animated scroll in progress
    bool m_bScrolling = false;
    bool m_bAttenuated = false;
    float m_fScrollTime = 0.f;
    float m_fScrollElapsed = 0.f;
    Vec2 m_scrollFrom;
    Vec2 m_scrollTo;
};

} // namespace ui
} // namespace engine
