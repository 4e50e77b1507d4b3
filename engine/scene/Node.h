#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Scheduler.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class GLProgramState;
class Renderer;
class Scene;
class Touch;

// A node of the scene graph. It owns (retains) its children, kept sorted by local z-order and then by
// order of arrival; that is also their drawing order (lower z first, the parent between its negative and
// its other children). Position, anchor point and content size are in pixels in the parent's space;
// rotation and skew in degrees (clockwise). Opacity and colour apply to this node only unless
// cascading is turned on, in which case children multiply in their parent's displayed value.
// A node runs (its updates, callbacks, actions and listeners are live) while it is part of the running
// scene and not paused. Main thread only.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Autoreleased; null when `init` fails.
    static Node* create();
    virtual bool init();
    ~Node() override;

    // description (tests and the host's dump)
    // The class name of the most derived type, without the engine or an anonymous namespace ("Sprite",
    // "BattleScene").
    virtual std::string getDescription() const;
    // The text the node shows, if it is a text node; empty otherwise.
    virtual std::string getDescriptionText() const { return {}; }
    // One item of a description, led by a space: ` key="text"` (quotes, backslashes and line breaks
    // escaped, so that a dump line stays one line), or ` key=number` (%g).
    static std::string describeField(const std::string& key, const std::string& text);
    static std::string describeField(const std::string& key, float value);

    // tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Detaches the child (and releases it); `cleanup` also stops its actions and callbacks for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // Changes the child's z-order; it then comes after its siblings of the same z-order.
    virtual void reorderChild(Node* child, int localZOrder);
    // The first direct child with the tag or name, or null (not retained for the caller).
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    template <typename T> T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    const std::vector<Node*>& getChildren() const { return m_vChildren; }
    size_t getChildrenCount() const { return m_vChildren.size(); }
    Node* getParent() const { return m_pParent; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    // identity
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }
    const std::string& getName() const { return m_strName; }
    void setName(const std::string& name) { m_strName = name; }
    // Untyped pointer the node carries for its owner; not owned.
    void* getUserData() const { return m_pUserData; }
    void setUserData(void* userData) { m_pUserData = userData; }
    // An object the node retains for its owner until replaced or the node dies.
    Ref* getUserObject() const { return m_ptrUserObject.get(); }
    void setUserObject(Ref* userObject) { m_ptrUserObject = userObject; }

    // order
    int getLocalZOrder() const { return m_nLocalZOrder; }
    virtual void setLocalZOrder(int localZOrder);
    float getGlobalZOrder() const { return m_fGlobalZOrder; }
    // Nodes with a higher global z-order are drawn, and touched, above the others.
    void setGlobalZOrder(float globalZOrder) { m_fGlobalZOrder = globalZOrder; }
    // The order of arrival among siblings of the same z-order.
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

    // geometry
    const Vec2& getPosition() const { return m_vecPosition; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_vecPosition.x; }
    float getPositionY() const { return m_vecPosition.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_vecPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_vecPosition.x, y)); }
    // Anchor point in units of the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    const Vec2& getAnchorPoint() const { return m_vecAnchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchorPoint) { m_vecAnchorPoint = anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the bottom-left corner instead of the anchor point.
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }
    void setIgnoreAnchorPointForPosition(bool ignore) { m_bIgnoreAnchorPointForPosition = ignore; }
    const Size& getContentSize() const { return m_sizeContent; }
    virtual void setContentSize(const Size& size) { m_sizeContent = size; }

    // Scale factors; `getScale` is the x factor. The one-factor setter is virtual so that a node can hold
    // its scale to limits; the actions set both factors through the two-factor one.
    float getScale() const { return m_fScaleX; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    void setScaleX(float scaleX) { m_fScaleX = scaleX; }
    void setScaleY(float scaleY) { m_fScaleY = scaleY; }
    // Rotation in the plane, degrees clockwise; `setRotation` sets both rotation skews.
    float getRotation() const { return m_fRotationSkewX; }
    void setRotation(float degrees);
    float getRotationSkewX() const { return m_fRotationSkewX; }
    float getRotationSkewY() const { return m_fRotationSkewY; }
    void setRotationSkewX(float degrees) { m_fRotationSkewX = degrees; }
    void setRotationSkewY(float degrees) { m_fRotationSkewY = degrees; }
    // Rotation about the x, y (card turns) and z axes in degrees; z is the plane rotation. The turn
    // about x and y is seen face-on: it shortens the node by the cosine of the angle.
    Vec3 getRotation3D() const { return {m_fRotationX3D, m_fRotationY3D, m_fRotationSkewX}; }
    void setRotation3D(const Vec3& degrees);
    float getSkewX() const { return m_fSkewX; }
    float getSkewY() const { return m_fSkewY; }
    void setSkewX(float degrees) { m_fSkewX = degrees; }
    void setSkewY(float degrees) { m_fSkewY = degrees; }

    // transforms (pixels)
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (the box around it when rotated).
    Rect getBoundingBox() const;

    // look
    bool isVisible() const { return m_bVisible; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    uint8_t getOpacity() const { return m_uOpacity; }
    virtual void setOpacity(uint8_t opacity) { m_uOpacity = opacity; }
    // The opacity drawn: this node's, times its parent's displayed opacity if the parent cascades.
    uint8_t getDisplayedOpacity() const;
    const Color3B& getColor() const { return m_colColor; }
    virtual void setColor(const Color3B& color) { m_colColor = color; }
    Color3B getDisplayedColor() const;
    bool isCascadeOpacityEnabled() const { return m_bCascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_bCascadeOpacity = enabled; }
    bool isCascadeColorEnabled() const { return m_bCascadeColor; }
    void setCascadeColorEnabled(bool enabled) { m_bCascadeColor = enabled; }

    // drawing: only when a test or the host renders a frame (Renderer::render), never in the frame loop
    // Submits this node's draw commands (not its children's); `transform` maps node space to the world,
    // `flags` carries Renderer::FLAGS_TRANSFORM_DIRTY when the transform may have changed. The base
    // draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);
    // The program state the node draws with (retained); null until set.
    GLProgramState* getGLProgramState() const { return m_ptrGLProgramState.get(); }
    virtual void setGLProgramState(GLProgramState* state);

    // life cycle: onEnter on joining the running scene (parents before children), then
    // onEnterTransitionDidFinish; onExitTransitionDidStart then onExit on leaving it. Overrides call
    // the base first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its children's actions and callbacks for good (removal with clean-up).
    virtual void cleanup();
    bool isRunning() const { return m_bRunning; }

    // actions
    // Runs the action on this node (retained by the action manager until done); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // scheduling: callbacks of a node that is not running wait until it runs
    // Calls `update(dt)` every frame, in priority order (lower first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls the callback every `interval` seconds (every frame for 0), `repeat` more times after the
    // first (REPEAT_FOREVER), the first time after `delay`; keyed for unscheduling.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // The same for a member function of this node's class: schedule(&BattleField::checkComingEnemy, 0.1f).
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0.f, unsigned int repeat = REPEAT_FOREVER,
                  float delay = 0.f) {
        scheduleSelector(toSelector(selector), interval, repeat, delay);
    }
    template <typename T> void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleSelector(toSelector(selector), 0.f, 0, delay);
    }
    template <typename T> void unschedule(void (T::*selector)(float)) {
        unscheduleSelector(toSelector(selector));
    }
    template <typename T> bool isScheduled(void (T::*selector)(float)) const {
        return isSelectorScheduled(toSelector(selector));
    }
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions, updates, callbacks and event listeners (not its children's).
    // While paused, the actions and callbacks it is given afterwards wait too, until it is resumed.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const { return m_pScheduler; }
    ActionManager* getActionManager() const { return m_pActionManager; }
    EventDispatcher* getEventDispatcher() const { return m_pEventDispatcher; }

protected:
    Node();

private:
    template <typename T> static SEL_SCHEDULE toSelector(void (T::*selector)(float)) {
        static_assert(std::is_base_of<Node, T>::value, "schedule a member function of a node class");
        return static_cast<SEL_SCHEDULE>(selector);
    }
    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    bool isSelectorScheduled(SEL_SCHEDULE selector) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    // Whether what the node is given now starts paused: outside the running scene, or paused.
    bool waitsToRun() const;

    // tree
    Node* m_pParent = nullptr;      // not owned
    std::vector<Node*> m_vChildren; // retained
    int m_nLocalZOrder = 0;
    unsigned int m_uOrderOfArrival = 0;
    float m_fGlobalZOrder = 0.f;

    // identity
    int m_nTag = INVALID_TAG;
    std::string m_strName;
    void* m_pUserData = nullptr;
    RefPtr<Ref> m_ptrUserObject;

    // geometry
    Vec2 m_vecPosition;
    Vec2 m_vecAnchorPoint;
    Size m_sizeContent;
    bool m_bIgnoreAnchorPointForPosition = false;
    float m_fScaleX = 1.f;
    float m_fScaleY = 1.f;
    float m_fRotationSkewX = 0.f;
    float m_fRotationSkewY = 0.f;
    float m_fRotationX3D = 0.f;
    float m_fRotationY3D = 0.f;
    float m_fSkewX = 0.f;
    float m_fSkewY = 0.f;

    // look
    bool m_bVisible = true;
    uint8_t m_uOpacity = 255;
    Color3B m_colColor = Color3B::WHITE;
    bool m_bCascadeOpacity = false;
    bool m_bCascadeColor = false;
    RefPtr<GLProgramState> m_ptrGLProgramState;

    // life
    bool m_bRunning = false;
    bool m_bPaused = false; // by `pause`, until `resume`
    bool m_bTransitionFinished = false;
    Scheduler* m_pScheduler = nullptr;             // the director's; outlives every node
    ActionManager* m_pActionManager = nullptr;     // the director's
    EventDispatcher* m_pEventDispatcher = nullptr; // the director's
    // The action manager's record of this node's actions, plus one (0: none), kept on the node so that
    // finding a node's actions (stopping them every frame, say) needs no look-up.
    friend class ActionManager;
    size_t m_uActionRecord = 0;
    // How many of the dispatcher's listeners are attached to this node, so that a node without any
    // (most of them) is entered, left and destroyed without a walk over every listener.
    friend class EventDispatcher;
    size_t m_uEventListeners = 0;
};

// Calls `visit(node)` for every node of the tree under `root` (root included) in drawing order: a
// node's children of negative z-order, the node, its other children. The visitor must not change the
// tree.
template <typename Visitor> void visitInDrawingOrder(Node* root, const Visitor& visit) {
    const std::vector<Node*>& children = root->getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
        visitInDrawingOrder(*child, visit);
    }
    visit(root);
    for (; child != children.end(); ++child) {
        visitInDrawingOrder(*child, visit);
    }
}

} // namespace engine
