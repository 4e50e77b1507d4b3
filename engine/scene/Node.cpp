/*
 * Implements the scene tree: a node retains its children, keeps them sorted by local z order,
 * combines transforms up the parent chain and passes life-cycle calls down. Actions, timers and
 * listeners live in the director's managers, with the node as their target. Actions and timers
 * added while a node is off stage or paused start paused; onEnter resumes them and onExit pauses
 * them again. Walks that call into children go over a retained snapshot, since such a call may
 * change the tree.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {

// One counter serves the whole program, so arrival numbers can be compared across parents.
// Reordering a child also takes a new number.
unsigned int s_uGlobalOrderOfArrival = 0;

float radians(float degrees) {
    return degrees * 3.14159265358979323846f / 180.f;
}

// A copy of the children that keeps each alive while callbacks run: a callback may remove siblings.
// Most nodes have a few children or none: those are held in place, so a walk allocates nothing.
// Released in the children's order, as a vector of counted pointers would release them.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_uCount(children.size()) {
        // Up to 8 children stay in the in-place array that m_pNodes points to by default; a ninth
        // moves the whole list to the heap.
        if (m_uCount > IN_PLACE) {
            m_pMore = std::make_unique<Node*[]>(m_uCount);
            m_pNodes = m_pMore.get();
        }
        std::copy(children.begin(), children.end(), m_pNodes);
        for (Node* child : *this) {
            child->retain();
        }
    }
    ~ChildSnapshot() {
        for (Node* child : *this) {
            child->release();
        }
    }
    // A copied snapshot would point into the other one's in-place array and release the same
    // children a second time.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    Node* const* begin() const { return m_pNodes; }
    Node* const* end() const { return m_pNodes + m_uCount; }

private:
    static constexpr size_t IN_PLACE = 8;
    Node* m_aInPlace[IN_PLACE];
    std::unique_ptr<Node*[]> m_pMore; // more children than fit in place
    Node** m_pNodes = m_aInPlace;
    size_t m_uCount;
};

} // namespace

Node* Node::create() {
    return initAndAutorelease(new Node());
}

Node::Node() {
    Director* director = Director::getInstance();
    m_pScheduler = director->getScheduler();
    m_pActionManager = director->getActionManager();
    m_pEventDispatcher = director->getEventDispatcher();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // The managers know the node by its address, so an entry left behind could reach a node that
    // no longer exists.
    m_pActionManager->removeAllActionsFromTarget(this);
    m_pScheduler->unscheduleAllForTarget(this);
    m_pEventDispatcher->removeEventListenersForTarget(this);
    for (Node* child : m_vChildren) {
        // A child retained elsewhere outlives this node, so its parent link is cleared before the
        // release.
        child->m_pParent = nullptr;
        child->release();
    }
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

void Node::setGLProgramState(GLProgramState* state) {
    m_ptrGLProgramState = state;
}

std::string Node::getDescription() const {
    // Since Node has virtual methods, this names the object's actual derived class, not Node.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangled text is allocated with malloc, so it needs free, which accepts the null of a
    // failed call.
    std::free(demangled);
    // The prefixes are stripped in this order, once each, so "engine::(anonymous namespace)::Foo"
    // becomes "Foo".
    for (const char* prefix : {"engine::", "(anonymous namespace)::"}) {
        const std::string text(prefix);
        if (name.compare(0, text.size(), text) == 0) {
            name.erase(0, text.size());
        }
    }
    return name;
}

std::string Node::describeField(const std::string& key, const std::string& text) {
    // The leading space lets fields be appended one after another. Quotes and backslashes are
    // escaped and a newline becomes \n, so a value stays on one line and its closing quote can be
    // told apart.
    std::string item = " " + key + "=\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            item += '\\';
            item += c;
        } else if (c == '\n') {
            item += "\\n";
        } else {
            item += c;
        }
    }
    return item + "\"";
}

std::string Node::describeField(const std::string& key, float value) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    return " " + key + "=" + number;
}

// tree

void Node::addChild(Node* child) {
    if (child) {
        addChild(child, child->m_nLocalZOrder);
    }
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    // A node has a single parent link, so it may sit in only one child list at a time.
    if (child->m_pParent) {
        log("Node::addChild: '%s' already has a parent; remove it from there first",
            child->m_strName.c_str());
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    // The child is retained, linked and inserted before onEnter, so its own onEnter can already
    // reach its parent and scene.
    child->retain();
    child->m_pParent = this;
    insertChild(child, localZOrder);
    if (m_bRunning) {
        child->onEnter();
        // If this node's own transition is still under way, the child is told later, by the walk
        // in onEnterTransitionDidFinish.
        if (m_bTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->m_nTag = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->m_strName = name;
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->m_nLocalZOrder = localZOrder;
    child->m_uOrderOfArrival = ++s_uGlobalOrderOfArrival;
    // upper_bound places the child after siblings of equal order: adding 0 to children ordered 0,
    // 0, 1 puts it at index 2. Insertion keeps the list sorted without a separate sort.
    auto at = std::upper_bound(m_vChildren.begin(), m_vChildren.end(), localZOrder,
                               [](int z, const Node* sibling) { return z < sibling->m_nLocalZOrder; });
    m_vChildren.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto found = std::find(m_vChildren.begin(), m_vChildren.end(), child);
    if (found != m_vChildren.end()) {
        detachChild(static_cast<size_t>(found - m_vChildren.begin()), cleanup);
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = m_vChildren[index];
    if (m_bRunning) {
        // The exit calls and cleanup run while the child is still attached, so they can use its
        // parent.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit calls may have changed the children.
    auto found = std::find(m_vChildren.begin(), m_vChildren.end(), child);
    // A callback has already removed the child, and that removal gave up this node's count;
    // releasing again would drop a count held by someone else.
    if (found == m_vChildren.end()) {
        return;
    }
    m_vChildren.erase(found);
    // The link is cleared before the release, which may delete the child.
    child->m_pParent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The temporary snapshot lives until the loop ends, so the children stay valid throughout. The
    // parent test skips those that a callback has already removed or moved elsewhere.
    for (Node* child : ChildSnapshot(m_vChildren)) {
        if (child->m_pParent == this) {
            removeChild(child, cleanup);
        }
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) {
        // This may release the last count on the node, so no member may be touched after the call.
        m_pParent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto found = std::find(m_vChildren.begin(), m_vChildren.end(), child);
    if (found == m_vChildren.end()) {
        return;
    }
    // Only the place in the list changes: the count, the parent link and the running state stay.
    // Setting the same order again still moves the child behind its equals.
    m_vChildren.erase(found);
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int localZOrder) {
    // The parent makes the change because its list must stay sorted. Without a parent the number
    // is just stored, and addChild without an order uses it later.
    if (m_pParent) {
        m_pParent->reorderChild(this, localZOrder);
    } else {
        m_nLocalZOrder = localZOrder;
    }
}

// Looks at direct children only. When several share a tag, the first in z order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_vChildren) {
        if (child->m_nTag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_vChildren) {
        if (child->m_strName == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_pParent) {
        root = root->m_pParent;
    }
    // Null when the topmost ancestor is not a Scene, as in a detached subtree. A scene finds
    // itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// geometry

void Node::setPosition(const Vec2& position) {
    m_vecPosition = position;
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) of 200 by 100 gives (100, 50).
    return {m_vecAnchorPoint.x * m_sizeContent.width, m_vecAnchorPoint.y * m_sizeContent.height};
}

void Node::setScale(float scaleX, float scaleY) {
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
}

void Node::setRotation(float degrees) {
    m_fRotationSkewX = degrees;
    m_fRotationSkewY = degrees;
}

void Node::setRotation3D(const Vec3& degrees) {
    m_fRotationX3D = degrees.x;
    m_fRotationY3D = degrees.y;
    // The z angle is the ordinary rotation in the plane; x and y only narrow the node in
    // getNodeToParentTransform.
    setRotation(degrees.z);
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = m_vecPosition;
    if (m_bIgnoreAnchorPointForPosition) {
        // This offsets the anchor shift applied below, so the position places the local origin
        // instead of the anchor point.
        origin += anchor;
    }
    // A turn out of the plane is shown as a flat narrowing without perspective: 60 degrees about
    // the y axis halves the width and 90 degrees reduces it to zero.
    const float scaleX = m_fScaleX * std::cos(radians(m_fRotationY3D));
    const float scaleY = m_fScaleY * std::cos(radians(m_fRotationX3D));
    // The sign is flipped so that positive degrees turn clockwise when y points up. Equal angles
    // give a pure rotation; different ones slant the axes against each other.
    const float rx = -radians(m_fRotationSkewX);
    const float ry = -radians(m_fRotationSkewY);
    const AffineTransform rotateScale(std::cos(ry) * scaleX, std::sin(ry) * scaleX, -std::sin(rx) * scaleY,
                                      std::cos(rx) * scaleY, origin.x, origin.y);
    const AffineTransform skew(1.f, std::tan(radians(m_fSkewY)), std::tan(radians(m_fSkewX)), 1.f, 0.f, 0.f);
    const AffineTransform fromAnchor(1.f, 0.f, 0.f, 1.f, -anchor.x, -anchor.y);
    // Read from right to left: a point is shifted so the anchor lies at zero, then skewed, scaled,
    // rotated and moved to the origin. Another order would make the node turn about a point other
    // than its anchor.
    return rotateScale.concat(skew).concat(fromAnchor);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = m_pParent; ancestor; ancestor = ancestor->m_pParent) {
        // Each ancestor is put on the outside, so the nearest parent applies first and the root
        // last.
        transform = ancestor->getNodeToParentTransform().concat(transform);
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor point instead of the local origin: in a 200 by 100 node anchored at
    // its centre, the local point (100, 50) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates and covers this node's content size, not its
    // children.
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, m_sizeContent));
}

// look

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's, and the parent's value already includes its own
    // ancestors. An opacity of 128 under a parent showing 128 gives 128 * 128 / 255 = 64.
    if (m_pParent && m_pParent->m_bCascadeOpacity) {
        return static_cast<uint8_t>(m_uOpacity * m_pParent->getDisplayedOpacity() / 255);
    }
    return m_uOpacity;
}

Color3B Node::getDisplayedColor() const {
    // Works per channel as the opacity does, so a white parent leaves the colour unchanged.
    if (m_pParent && m_pParent->m_bCascadeColor) {
        const Color3B parent = m_pParent->getDisplayedColor();
        return {static_cast<uint8_t>(m_colColor.r * parent.r / 255),
                static_cast<uint8_t>(m_colColor.g * parent.g / 255),
                static_cast<uint8_t>(m_colColor.b * parent.b / 255)};
    }
    return m_colColor;
}

// life cycle

void Node::onEnter() {
    // Cleared first, so a child added during the walk is not told that the transition has
    // finished.
    m_bTransitionFinished = false;
    // Set before the walk, so addChild enters a child added by a callback at once.
    m_bRunning = true;
    resume();
    for (Node* child : ChildSnapshot(m_vChildren)) {
        // The running test skips a child that a callback removed and added again, since addChild
        // has already entered it.
        if (child->m_pParent == this && !child->m_bRunning) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so that addChild itself notifies children added by a callback; the
    // snapshot does not contain them.
    m_bTransitionFinished = true;
    for (Node* child : ChildSnapshot(m_vChildren)) {
        if (child->m_pParent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Only passes the call down: the node keeps running until onExit.
void Node::onExitTransitionDidStart() {
    for (Node* child : ChildSnapshot(m_vChildren)) {
        if (child->m_pParent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared before the walk, so a child added by an exit callback is not entered.
    m_bRunning = false;
    pause();
    for (Node* child : ChildSnapshot(m_vChildren)) {
        if (child->m_pParent == this && child->m_bRunning) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Drops actions and timers for the whole subtree. A node removed without cleanup keeps them
    // paused and continues when it is added to a running parent. Listeners are not removed here
    // but in the destructor.
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : ChildSnapshot(m_vChildren)) {
        child->cleanup();
    }
}

void Node::pause() {
    // Affects this node alone, not its children. The flag is kept as well, so that actions and
    // timers added during the pause also start paused.
    m_bPaused = true;
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
    m_pEventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    // onEnter comes through here too, so a pause made before the node enters does not last beyond
    // that.
    m_bPaused = false;
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
    m_pEventDispatcher->resumeEventListenersForTarget(this);
}

// actions

bool Node::waitsToRun() const {
    return !m_bRunning || m_bPaused;
}

Action* Node::runAction(Action* action) {
    // The action is handed back so the caller can keep or tag it in the same expression.
    m_pActionManager->addAction(action, this, waitsToRun());
    return action;
}

void Node::stopAllActions() {
    m_pActionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    m_pActionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    m_pActionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    m_pActionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_pActionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return m_pActionManager->getNumberOfRunningActionsInTarget(this);
}

// scheduling

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda captures nothing; the node travels as the untyped target and is cast back, after
    // which the virtual update reaches the derived class.
    m_pScheduler->scheduleUpdate(this, priority, waitsToRun(),
                                 [](void* node, float dt) { static_cast<Node*>(node)->update(dt); });
}

void Node::unscheduleUpdate() {
    m_pScheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    // The other keyed overloads end here. The key together with this node identifies the timer,
    // and unschedule and isScheduled need the same pair.
    m_pScheduler->schedule(callback, this, interval, repeat, delay, waitsToRun(), key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single run, after the delay.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    m_pScheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return m_pScheduler->isScheduled(key, this);
}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    // Here the method pointer takes the place of the string key, so the same selector must be
    // given to unscheduleSelector.
    m_pScheduler->schedule(selector, this, interval, repeat, delay, waitsToRun());
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) {
    m_pScheduler->unschedule(selector, this);
}

bool Node::isSelectorScheduled(SEL_SCHEDULE selector) const {
    return m_pScheduler->isScheduled(selector, this);
}

void Node::unscheduleAllCallbacks() {
    m_pScheduler->unscheduleAllForTarget(this);
}

} // namespace engine
